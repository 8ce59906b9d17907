// lanvish through its module, for the probe fighter (the owner, where the assist stands: x -150 on the
// floor) against the template fighter (the target): the range square of frame 59 on both sides of 222 px,
// the press of frames 60 to 216 on a grounded, an airborne and a jumping target, a target on its landing
// label (Morvallo_Keddis's body has one), the end on 216, and a call that ends early.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/lanvish.so";
constexpr const char* kMorvallo = "assets/fighter/Morvallo_Keddis.so";
constexpr const char* kPress = "shit";

struct Lanvish {
  assistkit::Kit k;
  Lanvish() : k(testkit::movie(kFile)) {}
  explicit Lanvish(const char* target) : k(testkit::movie(kFile), target) {}

  api::Fighter& target() { return k.target(); }
  double assistX() const { return k.owner->motion.x(); }
  bool pressing() { return k.root->hasFrameHandler(kPress); }
  // Calls the assist and plays to its frame 58, then puts the target at dx, dy from the assist for frame 59's
  // test.
  void callWithTargetAt(double dx, double dy) {
    k.call();
    k.runTo(58);
    target().setX(assistX() + dx);
    target().setY(dy);
  }
  // The writes that the root made to the target on match frame f ("x=-50", "y=0"), in order.
  Strings wrote(std::uint64_t f) {
    Strings out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.frame == f && e.recvSide == 2 && e.isSet())
        out.push_back(write(e.set, e.value.get<double>()));
    return out;
  }
  static std::string write(const std::string& field, double v) {
    std::ostringstream s;
    s << field << "=" << v;
    return s.str();
  }
  // The call frames (as the call counts them) on which the root wrote to the target.
  std::vector<int> writeFrames() {
    std::vector<int> out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.recvSide == 2 && e.isSet() && e.frame >= k.callFrame &&
          (out.empty() || out.back() != static_cast<int>(e.frame - k.callFrame) + 2))
        out.push_back(static_cast<int>(e.frame - k.callFrame) + 2);
    return out;
  }
};

TEST(Lanvish, DefinesNoMoveAndRestsOnFrameOne) {
  Lanvish d;
  EXPECT_TRUE(d.k.definitions().empty());
  EXPECT_EQ(d.k.root->currentFrame(), 1);
  EXPECT_FALSE(d.pressing());
}

TEST(Lanvish, Frame59PressesATargetInsideTheSquareOf222AndSendsAnyOtherToTheEnding) {
  struct Case {
    double dx, dy;
    bool inRange;
  };
  const Case cases[] = {
      {221, 0, true},    {222, 0, false},    {-221, 0, true},    {-222, 0, false}, {0, -221, true}, {0, -222, false},
      {221, -221, true}, {222, -221, false}, {221, -222, false}, {300, 0, false},  // the fighters' start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Lanvish d;
    d.callWithTargetAt(c.dx, c.dy);
    d.k.runTo(59);
    EXPECT_EQ(d.k.root->get("fx").number(), d.assistX() + c.dx) << "the hold position, recorded first";
    EXPECT_EQ(d.k.root->get("fy").number(), c.dy);
    EXPECT_EQ(d.pressing(), c.inRange);
    EXPECT_EQ(d.k.ownFramesOf("gotoAndPlay", "shit"), c.inRange ? std::vector<int>{} : std::vector<int>{59});
    for (int i = 0; i < 300 && d.k.ended().empty(); ++i) d.k.h.step();
    EXPECT_EQ(d.k.ended(), "finish");
    EXPECT_EQ(d.k.ownFramesOf("finish"), std::vector<int>{224});
    if (!c.inRange) {
      EXPECT_TRUE(d.writeFrames().empty()) << "out of range the target is never touched";
    }
    d.k.expectNoScriptError();
  }
}

TEST(Lanvish, AGroundedTargetIsPutBackOnItsFrame59PlaceOnEveryFrameFrom60To216AndOnlyItsPlaceIsWritten) {
  Lanvish d;
  d.callWithTargetAt(100, 0);
  const double holdX = d.assistX() + 100;
  d.k.runTo(99);
  d.target().setX(holdX + 40);  // pushed away, between two frames of the press
  d.k.runTo(100);
  EXPECT_EQ(d.wrote(d.k.matchFrameOf(100)), (Strings{Lanvish::write("x", holdX), "y=0"}));
  EXPECT_EQ(d.target().x(), holdX);
  d.k.runTo(216);
  EXPECT_FALSE(d.pressing()) << "removed on 216, after its last run";
  d.k.runTo(224);
  EXPECT_EQ(d.writeFrames(), assistkit::frames(60, 216)) << "157 runs";
  // Nothing but the target's place: no action of the target is touched.
  for (const auto& e : d.k.h.trace().entries())
    if (e.clip == d.k.root->name() && e.recvSide == 2) {
      EXPECT_TRUE(e.set == "x" || e.set == "y") << assistkit::text(e);
    }
  d.target().setX(holdX + 40);
  d.k.h.step(3);
  EXPECT_EQ(d.target().x(), holdX + 40) << "free after the press";
  d.k.expectNoScriptError();
}

TEST(Lanvish, AnAirborneTargetIsDrivenDown20PxAFrameOnItsOwnFallAndHeldWhereItLanded) {
  Lanvish d;
  d.callWithTargetAt(50, -150);
  d.k.runTo(59);
  ASSERT_TRUE(d.pressing());
  int airborne = 0;
  for (int f = 60; f <= 100; ++f) {
    const bool inAir = d.target().isInAir();
    const double before = d.target().y();
    d.k.runTo(f);
    const Strings w = d.wrote(d.k.matchFrameOf(f));
    if (inAir) {
      ++airborne;
      EXPECT_EQ(w, Strings{Lanvish::write("y", before + 20)}) << "frame " << f;
      EXPECT_EQ(d.k.root->get("fy").number(), before + 20) << "followed";
    } else {
      // Landed: held on the place of its last airborne frame (the template's body has no landing label).
      ASSERT_EQ(w.size(), 2u) << "frame " << f;
      EXPECT_EQ(w[1], Lanvish::write("y", d.k.root->get("fy").number()));
    }
  }
  EXPECT_GT(airborne, 2);
  EXPECT_LT(airborne, 10) << "pressed down faster than it falls";
  EXPECT_FALSE(d.target().isInAir());
  d.k.expectNoScriptError();
}

TEST(Lanvish, ATargetThatJumpsWhileHeldIsPressedDownAndHeldAgainAndOneKnockedFlyingLandsAndGetsUp) {
  Lanvish d;
  d.callWithTargetAt(100, 0);
  d.k.runTo(99);
  d.k.h.match().press(2, api::Slot::jump);
  d.k.runTo(130);
  int pushes = 0;
  for (int f = 100; f <= 130; ++f) {
    const Strings w = d.wrote(d.k.matchFrameOf(f));
    if (w.size() == 1) ++pushes;  // an airborne frame: y only
  }
  EXPECT_GE(pushes, 1) << "pressed on its airborne frames";
  EXPECT_FALSE(d.target().isInAir());
  EXPECT_EQ(d.target().x(), d.assistX() + 100) << "held again after it landed";
  // Knocked flying under the press: pushed down past the floor, it still lands, lies and stands up.
  static_cast<api::FighterMcCtrler&>(*d.k.opp->mc).hurtFly(-5, -3);
  d.k.runTo(216);
  EXPECT_EQ(d.k.opp->actionState(), api::action_state::standing);
  d.k.expectNoScriptError();
}

TEST(Lanvish, ATargetOnItsLandingLabelSettlesFreelyAndIsHeldWhereItSettled) {
  Lanvish d(kMorvallo);
  d.callWithTargetAt(100, 0);
  d.k.runTo(99);
  d.k.h.play(2, "落地");  // its landing label, frames 462 to 473, then it stands
  d.k.runTo(100);
  ASSERT_EQ(d.k.opp->bodyClip()->currentLabel(), "落地");
  d.target().setX(d.assistX() + 60);  // where it settles
  d.k.runTo(101);
  EXPECT_TRUE(d.wrote(d.k.matchFrameOf(101)).empty()) << "followed, not moved";
  EXPECT_EQ(d.k.root->get("fx").number(), d.assistX() + 60);
  d.k.runTo(120);
  EXPECT_NE(d.k.opp->bodyClip()->currentLabel(), "落地");
  EXPECT_EQ(d.target().x(), d.assistX() + 60) << "held on the place it settled on";
  d.k.expectNoScriptError();
}

TEST(Lanvish, ThePressEndsOn216EvenWithTheTargetInTheAirAndACallEndedEarlyLeavesNoPress) {
  {
    SCOPED_TRACE("held high up to the end");
    Lanvish d;
    d.callWithTargetAt(50, -200);
    d.k.h.match().onFrameStart([&d](engine::Match&) {
      if (d.k.h.match().frame() <= d.k.matchFrameOf(218)) d.target().setY(-200);
    });
    d.k.runTo(218);
    EXPECT_EQ(d.writeFrames().back(), 216);
    EXPECT_FALSE(d.pressing());
  }
  {
    SCOPED_TRACE("the engine takes the assist away on frame 100");
    Lanvish d;
    d.callWithTargetAt(100, 0);
    d.k.runTo(100);
    ASSERT_TRUE(d.pressing());
    std::shared_ptr<display::Clip> root = d.k.owner->attackers.assistRoot();
    d.k.h.match().removeAssist(1);
    EXPECT_FALSE(root->hasFrameHandler(kPress)) << "frame 1 removed it";
    const double free = d.target().x() + 40;
    d.target().setX(free);
    d.k.h.step(5);
    EXPECT_EQ(d.target().x(), free);
  }
}

}  // namespace
