// The time erase's pieces on their own: the erase clip runs as an attacker clip of the probe fighter against
// the template fighter; the passage and the inside-erase body are built as rows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "routines/families/time_erase.hpp"
#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

struct Kit {
  Harness h;
  Side* owner = &h.load(1, testkit::kProbe);
  Side* opp = &h.load(2, kTemplate);
  std::uint64_t first = 0;  // the display frame on which the clip showed its frame 1

  // Starts a clip of the row as the probe's attacker and steps once: the clip shows its frame 1.
  void spawn(const routines::StandingLockStop& row) {
    auto clip = std::dynamic_pointer_cast<display::Clip>(
        routines::attackerClipOf(routines::standingLockTimeline(row), "test::Erase")());
    clip->setName("erase");
    owner->bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*owner->mc).addAttacker("erase");
    h.step();
    first = h.match().frame();
  }
  // What the clip did on its frame `clipFrame` to side `recvSide` (0: either).
  std::vector<std::string> did(int clipFrame, int recvSide = 2) {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == "erase" && (e.isCall() || e.isSet()) && e.frame == first + clipFrame - 1 &&
          (recvSide == 0 || e.recvSide == recvSide))
        out.push_back(testkit::bare(e));
    return out;
  }
  bool shiting() { return owner->root->get("shiting").isTrue(); }
};

}  // namespace

TEST(EraseClip, MarksTheOwnerLocksTheOpponentUnderGravity163TimesThenLandsItAndSwitchesTheOwnerBack) {
  Kit k;
  k.h.play(2, "砍1");
  k.spawn(routines::eraseStop());
  std::vector<int> marked, runs;
  double heightAtLock = 0;
  for (int f = 2; f <= 170; ++f) {
    k.h.step();
    if (f == 3) k.opp->motion.setY(-80);  // the opponent in the air when the lock begins
    if (f == 4) heightAtLock = k.opp->motion.y();
    if (k.shiting()) marked.push_back(f);
  }
  for (int f = 1; f <= 170; ++f)
    if (!k.did(f).empty() && k.did(f)[0] == "isApplyG true") runs.push_back(f);
  EXPECT_EQ(marked, testkit::range(2, 166));
  EXPECT_EQ(runs, testkit::range(4, 166)) << "163 runs, each with the opponent's gravity on";
  EXPECT_LT(heightAtLock, 0);
  EXPECT_EQ(k.opp->motion.y(), 0) << "the opponent caught in the air fell while locked";
  EXPECT_EQ(k.did(167, 0), (std::vector<std::string>{"shiting=false", "gotoAndPlay \"落地\"", "doZarvu 2"}));
  EXPECT_EQ(k.did(168, 0), std::vector<std::string>{"removeSelf"});
  EXPECT_TRUE(k.did(169, 0).empty() && k.did(170, 0).empty()) << "nothing after the clip is gone";
  EXPECT_FALSE(k.shiting());
}

// A stop that leaves the fight before its end frame makes the end it did not: the owner's flag false, the
// opponent's gravity on, and the owner switched to the end's form frame unless it shows it already.
TEST(StandingLockStop, AClipThatLeavesTheFightEarlyClearsTheFlagRestoresGravityAndSwitchesTheOwnerBack) {
  struct Case {
    const char* what;
    routines::StandingLockStop row;
    std::vector<std::string> undo;
  };
  const Case cases[] = {
      // The probe shows root frame 2, the erase's end form: no switch.
      {"the erase clip", routines::eraseStop(), {"shiting=false", "isApplyG true"}},
      {"heavenQUENTH's stop, ending on root frame 3", {}, {"shiting=false", "doZarvu 3", "isApplyG true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k;
    k.spawn(c.row);
    k.h.step(49);  // clip frame 50
    ASSERT_TRUE(k.shiting());
    std::shared_ptr<engine::AttackerImpl> clip = testkit::liveAttacker(*k.owner, "erase");
    ASSERT_NE(clip, nullptr);
    const size_t removedAt = k.h.trace().entries().size();
    clip->clip->removeFromParent();
    k.h.step(3);
    EXPECT_EQ(testkit::droppedOf(k.h, "erase").first, "removed");
    EXPECT_FALSE(k.shiting());
    EXPECT_TRUE(k.owner->root->get("shiting").isBool());
    // What the watch did (the probe's form 3 then sets itself up), and nothing of the kind afterwards.
    auto undoCalls = [&](size_t from) {
      std::vector<std::string> out;
      for (size_t i = from; i < k.h.trace().entries().size(); ++i) {
        const engine::TraceEntry& e = k.h.trace().entries()[i];
        if (e.side == 1 && (e.set == "shiting" || e.call == "doZarvu" || e.call == "isApplyG"))
          out.push_back(testkit::bare(e));
      }
      return out;
    };
    EXPECT_EQ(undoCalls(removedAt), c.undo);
    const size_t entries = k.h.trace().entries().size();
    k.h.step(5);
    EXPECT_TRUE(undoCalls(entries).empty()) << "the watch runs once";
  }
}

// ---- the passage and the inside-erase body ---------------------------------------------------------------

TEST(ErasePassage, ARowOutOfOrderIsAnErrorNamingTheFrame) {
  struct Case {
    routines::ErasePassage row;
    const char* says;
  };
  const Case cases[] = {
      {{.start = 76, .shakeEnd = 76}, "the shake ends on frame 76, not after it starts"},
      {{.start = 76, .shakeEnd = 89, .switchAt = 70}, "the switch on frame 70 does not come after the start"},
      {{.child = ""}, "no erase clip to add"},
  };
  for (const Case& c : cases) {
    try {
      routines::erasePassage(c.row);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(InsideEraseBody, TheCanonicalCopyCarriesTheRingAndTheShortCopyIdlesOn213AndHoldsEarlier) {
  const std::set<int> common = {38, 46, 47, 48, 74, 80, 129, 134, 153, 165, 166};
  auto frames = [](const routines::InsideEraseBody& row) {
    return testkit::scriptedFrames(*routines::insideEraseBody(row).timeline("test"));
  };
  std::set<int> canonical = common, shortCopy = common;
  for (int f : {213, 216, 217, 220, 221, 224, 225, 228, 229, 232, 233, 236, 237, 240, 249, 277}) canonical.insert(f);
  for (int f : {213, 235, 263}) shortCopy.insert(f);
  EXPECT_EQ(frames({.className = "A"}), canonical);
  EXPECT_EQ(frames({.className = "B", .zhao1Ring = false, .lostPose = 235, .wonPose = 263}), shortCopy);

  const auto body = routines::insideEraseBody({.className = "A"}).timeline("test");
  EXPECT_EQ(body->totalFrames(), 277);
  EXPECT_EQ(body->placementAt(api::member::bdmn, 1), nullptr) << "no hurt box";
  for (const char* label : {"站立", "走", "超必杀2", "招1", "u2", "u3", "u4", "u5", "u6", "u7", "落地", "被打", "击飞"})
    EXPECT_NE(body->frameOf(label), 0) << label;

  for (routines::InsideEraseBody bad : {routines::InsideEraseBody{.className = "C", .lostPose = 240},
                                        routines::InsideEraseBody{.className = "C", .lostPose = 260, .wonPose = 260}})
    EXPECT_THROW(routines::insideEraseBody(bad), std::invalid_argument);
}
