// pelvast_vel_mora_a through its module, for the probe fighter (the owner) against the template fighter (the
// target): the frame table of a call, the release by the label the target shows on frame 55, and a target
// that the owner hits while time stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/pelvast_vel_mora_a.so";
constexpr const char* kShine = "shine 16764159";  // 0xFFCCFF

// One run of the pause freeze on the target.
const Strings& kHold = assistkit::kPauseFreezeRun;

Strings concat(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PelvastVelMoraA, ACallHoldsTheTargetFromFrame20To55ReleasesItShinesTwiceAndRemovesItselfOn64) {
  assistkit::Kit k(testkit::movie(kFile));
  for (const auto* e : k.h.calls("defineAction")) EXPECT_NE(e->recv, "AssisterCtrler") << "the assist defines no move";
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    k.call();
    k.runTo(64);
    EXPECT_EQ(k.framesOf(kShine), (std::vector<int>{19, 55}));
    EXPECT_EQ(k.framesOf("stop", 2), frames(20, 55)) << "36 runs";
    EXPECT_EQ(k.did(20), kHold);
    EXPECT_EQ(k.did(55), concat(kHold, {"idle"})) << "the last run, then from standing to standing";
    EXPECT_TRUE(k.did(56).empty());
    EXPECT_EQ(k.framesOf("removeSelf"), std::vector<int>{64});
    EXPECT_EQ(k.ended(), "removeSelf");
    EXPECT_TRUE(k.framesOf("isApplyG false").empty()) << "gravity is never touched";
    EXPECT_FALSE(k.root->hasFrameHandler("velMoraHandler"));
    k.h.step();
  }
  EXPECT_TRUE(k.h.events("script_stopped").empty());
}

TEST(PelvastVelMoraA, TheReleaseSendsOnlyTheStandingSetToStandingAndPlaysEveryOtherLabelOnWhereItIs) {
  struct Case {
    const char* label;  // what the target's body shows from frame 50 on
    bool held;          // the freeze holds it there
    const char* release;
  };
  const Case cases[] = {
      {"走", true, "idle"},
      {"砍1", true, "gotoAndPlay *"},   // the move plays on from the frame it was held on
      {"防御", true, "gotoAndPlay *"},  // no guard test: not sent to standing
      {"击飞_起", true, "gotoAndPlay *"},
      {"起身", true, "gotoAndPlay *"},
      {"被打", false, "gotoAndPlay *"},  // left alone by the freeze, played on where it is
      {"击飞_弹", false, "gotoAndPlay *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    assistkit::Kit k(testkit::movie(kFile));
    k.call();
    k.runTo(49);
    k.opp->playLabel(c.label, false);
    const int at = k.opp->bodyClip()->currentFrame();
    k.runTo(55);
    Strings release = k.did(55);
    if (c.held) {
      ASSERT_EQ(release.size(), kHold.size() + 1);
      EXPECT_EQ(Strings(release.begin(), release.end() - 1), kHold);
    } else {
      ASSERT_EQ(release.size(), 1u);
    }
    if (release.back() == "gotoAndPlay " + std::to_string(at)) release.back() = "gotoAndPlay *";
    EXPECT_EQ(release.back(), c.release);
    EXPECT_EQ(k.framesOf("stop", 2).size(), c.held ? 36u : 30u);
  }
}

TEST(PelvastVelMoraA, AHitTargetPlaysThePlainReactionIsLeftAloneInItAndIsHeldAgainOnceItStands) {
  assistkit::Kit k(testkit::movie(kFile));
  k.opp->fighter->setX(k.owner->fighter->x() + 60);
  k.opp->mc->setHurtAction("招21");  // the template's counter, armed before time stops
  k.call();
  k.runTo(20);
  EXPECT_EQ(k.opp->action->hurtAction(), "被打") << "the first frozen frame disarms it";
  k.runTo(27);
  k.h.match().touch(1, "k1atm", 13, 15);
  k.h.play(1, "砍1");
  k.runTo(55);
  ASSERT_EQ(k.h.events("hit").size(), 1u);
  const int hitAt = static_cast<int>(k.h.events("hit").front()->frame - k.callFrame) + 2;
  const std::vector<int> held = k.framesOf("stop", 2);
  // Held up to the hit, not while it shows "被打", held again from the frame after it stands.
  std::vector<int> gap;
  for (int f = 20; f <= 55; ++f)
    if (std::find(held.begin(), held.end(), f) == held.end()) gap.push_back(f);
  ASSERT_FALSE(gap.empty());
  EXPECT_EQ(gap.front(), hitAt + 1) << "the hit plays the plain reaction, which the freeze leaves alone";
  EXPECT_EQ(gap.back() - gap.front() + 1, static_cast<int>(gap.size())) << "one stretch";
  EXPECT_EQ(held.back(), 55);
  EXPECT_EQ(k.h.events("hurt").front()->fields["label"], "被打");
}

}  // namespace
