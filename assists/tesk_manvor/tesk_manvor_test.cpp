// tesk_manvor through its module, for the probe fighter (the owner, x -150, facing right) against the
// template fighter (the target): the walk from frame 32 and its halt on both sides of 100 px, the turn after a
// target that crosses over, the kill when the stone touches, and frame 1's stop of the motion and the walk.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/tesk_manvor.so";
constexpr const char* kWalk = "teskManvor";
constexpr double kHigh = -400;  // a target this far up is out of the stone's reach at any distance

struct TeskManvor {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  bool walking() { return k.root->hasFrameHandler(kWalk); }
  // Keeps the target high up at the start of every frame, at `x` when given.
  void holdHigh(std::optional<double> x = std::nullopt) {
    k.h.match().onFrameStart([this, x](engine::Match&) {
      target().setY(kHigh);
      if (x) target().setX(*x);
    });
  }
  // What the walk did on the match frame on which the call showed frame `f` (its handler runs before the
  // frame's scripts), the roads left out.
  Strings walked(int f) { return k.did(f, 1); }
};

const Strings kStep{"setDirectToTarget", "move 4,0", "setHitTarget \"stone\",\"kill\""};
const Strings kHalt{"move 0,0", "gotoAndPlay \"loop\"", "setHitTarget \"stone\",\"kill\""};

TEST(TeskManvor, TheSetterDefinesTheOneMoveTeskmanvorAndFrameOneStopsTheAssist) {
  TeskManvor d;
  Strings rows;
  for (const auto* e : d.k.definitions()) rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, Strings{"teskmanvor 1 10 0 0 0 1 false"});
  EXPECT_EQ(d.k.ownFramesOf("move"), std::vector<int>{1});
  EXPECT_FALSE(d.walking());
}

TEST(TeskManvor, FromTheFightersStartItWalksFrom32UntilTheStoneTouchesThenKillsAndFinishesNineFramesLater) {
  TeskManvor d;
  d.k.call();
  d.k.runTo(31);
  EXPECT_TRUE(d.walking());
  EXPECT_TRUE(d.k.framesOf("move 4,0").empty()) << "started on 31, first run on 32";
  const double x31 = d.k.root->x;
  d.k.runTo(32);
  EXPECT_EQ(d.walked(32), kStep);
  EXPECT_EQ(d.k.root->x, x31 + 4);
  for (int i = 0; i < 200 && d.k.ended().empty(); ++i) d.k.h.step();
  ASSERT_EQ(d.k.ended(), "finish");
  // The touch: the stone reaches the target's hurt box once the two are less than 150 px apart.
  const auto touches = d.k.h.events("hit_target");
  ASSERT_EQ(touches.size(), 1u);
  const int touch = static_cast<int>(touches[0]->frame - d.k.callFrame) + 2;
  EXPECT_EQ(d.k.framesOf("move 4,0").back(), touch) << "it walked up to the frame of the touch";
  for (int f : d.k.framesOf("move 0,0")) EXPECT_GE(f, touch + 9) << "never nearer than 100: never halted, only rested";
  // On that frame, after the engine's touch: the walk removed, hit points 0, the body held; no second arming.
  EXPECT_EQ(d.k.did(touch), (Strings{"hp=0", "gotoAndStop \"被打\"", "isAllowBeHit=true"}));
  EXPECT_EQ(d.k.framesOf("isAllowBeHit=true"), std::vector<int>{touch});
  EXPECT_EQ(d.k.ownFramesOf("finish"), std::vector<int>{82});
  EXPECT_EQ(d.k.framesOf("finish"), std::vector<int>{touch + 9});
  EXPECT_EQ(d.k.framesOf("setHitTarget \"stone\",\"kill\"").back(), touch) << "the last watch, on the touch frame";
  EXPECT_FALSE(d.walking());
  EXPECT_EQ(d.target().hp(), 0);
  EXPECT_EQ(d.k.opp->bodyClip()->currentLabel(), "被打");
  d.k.h.step();
  EXPECT_EQ(d.k.ownFramesOf("move").back(), 1) << "back on frame 1: stopped";
  d.k.expectNoScriptError();
}

TEST(TeskManvor, ItHaltsWithin100PxOnTheXAxisWhateverTheHeightAndWalksOnlyBeyond) {
  struct Case {
    double dx;
    Strings first, second;  // the walk's first two runs
  };
  const Case cases[] = {
      {100, kHalt, kHalt},
      {-100, kHalt, kHalt},
      {101, kStep, kHalt},  // 4 px nearer: 97
      {104.5, kStep, kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    TeskManvor d;
    d.holdHigh(d.k.owner->motion.x() + c.dx);
    d.k.call();
    d.k.runTo(33);
    EXPECT_EQ(d.walked(32), c.first);
    EXPECT_EQ(d.walked(33), c.second);
    // Halted, the clip starts "loop" again on every frame, and no kill comes while the stone is out of reach.
    d.k.runTo(120);
    EXPECT_TRUE(d.k.h.events("hit_target").empty());
    EXPECT_TRUE(d.walking());
    EXPECT_EQ(d.k.ended(), "");
    EXPECT_EQ(d.target().hp(), 1000);
    d.k.expectNoScriptError();
  }
}

TEST(TeskManvor, FarOffItCyclesFromLoopTo60AndATargetThatCrossesOverIsFollowedTheOtherWay) {
  TeskManvor d;
  const double right = d.k.owner->motion.x() + 300;
  double at = right;
  d.k.h.match().onFrameStart([&](engine::Match&) {
    d.target().setY(kHigh);
    d.target().setX(at);
  });
  d.k.call();
  d.k.runTo(70);
  EXPECT_EQ(d.k.ownFramesOf("gotoAndPlay", "loop"), std::vector<int>{60}) << "the cycle's jump back";
  EXPECT_EQ(d.k.root->currentFrame(), 42);  // 61 to 70 as the call counts are 32 to 41, then on
  const double before = d.k.root->x;
  at = before - 300;  // the target passes to the other side
  d.k.runTo(75);
  EXPECT_EQ(d.k.root->x, before - 4 * 5) << "turned and walking the other way";
  EXPECT_EQ(d.k.root->scaleX, -1);
  d.k.expectNoScriptError();
}

TEST(TeskManvor, ACallEndedByTheEngineLeavesTheAssistStoppedAndNoWalkRunning) {
  TeskManvor d;
  d.holdHigh();
  d.k.call();
  d.k.runTo(50);
  ASSERT_TRUE(d.walking());
  std::shared_ptr<display::Clip> root = d.k.owner->attackers.assistRoot();
  d.k.h.match().removeAssist(1);
  EXPECT_FALSE(root->hasFrameHandler(kWalk));
  EXPECT_EQ(d.k.ownFramesOf("move").back(), 1) << "frame 1 ran: the motion stopped";
  d.k.expectNoScriptError();
}

}  // namespace
