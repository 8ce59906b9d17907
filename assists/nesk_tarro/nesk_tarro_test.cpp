// nesk_tarro through its module, for the probe fighter (the owner) against the template fighter (the
// target), whose height the tests set on each frame: the edges of the 10 px margin, the record that only moves
// up, the kill of a drained target and a second call whose record starts afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/nesk_tarro.so";

struct NeskTarro {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // Calls the assist with the target at the height `y(f)` on each root frame f of the call, set before the
  // frame's scripts, and steps until the call has ended.
  void callWith(const std::function<double(int)>& y) {
    target().setY(y(2));
    k.call();
    for (int f = 3; f <= 400 && k.ended().empty(); ++f) {
      target().setY(y(f));
      k.h.step();
    }
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
  }
  double fy() { return k.root->get("fy").number(); }
};

TEST(NeskTarro, TheSetterDefinesTheOneMoveNesktarro) {
  NeskTarro n;
  EXPECT_EQ(n.k.definedMoves(), Strings{"nesktarro 1 10 0 0 0 1 false"});
  EXPECT_EQ(n.k.root->currentFrame(), 1);
}

// The target launched to -100 on frame 2 and then held at one height from frame 3 on: more than 10 px below
// the record costs 2 on every frame of 3 to 301; 10 px exactly or less costs nothing; above it, the record
// moves up and nothing is lost.
TEST(NeskTarro, MoreThanTenBelowTheHighestPointCostsTwoAFrameAndTenExactlyCostsNothing) {
  struct Case {
    const char* name;
    double heldAt;  // the height from frame 3 on
    bool costs;
    double fyAfter;
  };
  const Case cases[] = {
      {"10 px below", -90, false, -100},       {"10.5 px below", -89.5, true, -100},
      {"on the floor", 0, true, -100},         {"level with the record", -100, false, -100},
      {"0.5 px above", -100.5, false, -100.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NeskTarro n;
    n.callWith([&](int f) { return f == 2 ? -100 : c.heldAt; });
    EXPECT_EQ(n.k.ownFramesOfText("loseHp 2"), c.costs ? frames(3, 301) : Ints{});
    EXPECT_EQ(n.target().hp(), c.costs ? 1000 - 598 : 1000) << "at most 598 in one call";
    EXPECT_EQ(n.fy(), c.fyAfter);
    EXPECT_EQ(n.k.ownFramesOfText("finish"), Ints{304});
    EXPECT_EQ(n.k.ended(), "finish");
    n.k.expectNoScriptError();
  }
}

// The record follows the target up, never down: a target that rises to -200 on frame 50 and comes back to
// -150 loses from the first frame it is more than 10 px below -200 until it rises to within 10 px again.
TEST(NeskTarro, TheRecordOnlyMovesUpAndTheLossFollowsIt) {
  NeskTarro n;
  n.callWith([](int f) {
    if (f < 50) return 0.0;
    if (f < 60) return -200.0 + (f - 50);  // -200 up to -191: within 10 px
    if (f < 80) return -150.0;
    return -195.0;  // back within 10 px
  });
  EXPECT_EQ(n.k.ownFramesOfText("loseHp 2"), frames(60, 79));
  EXPECT_EQ(n.fy(), -200);
}

TEST(NeskTarro, ATargetOnTheFloorThroughoutLosesNothing) {
  NeskTarro n;
  n.callWith([](int) { return 0.0; });
  EXPECT_EQ(n.k.ownFramesOfText("loseHp 2"), Ints{});
  EXPECT_EQ(n.k.ownFramesOfText("finish"), Ints{304});
  EXPECT_EQ(n.target().hp(), 1000);
}

// A target drained to 0 (one hit point left, or two) or at 0 already: the kill on that same frame of the
// span, then the hurt hold of 307 and 308 and finish() on 312, not on 304.
TEST(NeskTarro, ATargetAtZeroSendsTheCallToTheHurtHoldOnThatFrame) {
  struct Case {
    const char* name;
    double hp;
    Ints costs;
    int killAt;
  };
  const Case cases[] = {
      {"1 left", 1, {3}, 3},
      {"2 left", 2, {3}, 3},
      {"3 left", 3, {3, 4}, 4},
      {"at 0 already, on the floor", 0, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NeskTarro n;
    n.target().setHp(c.hp);
    const bool falls = !c.costs.empty();
    n.callWith([&](int f) { return f == 2 && falls ? -100 : 0; });
    EXPECT_EQ(n.k.ownFramesOfText("loseHp 2"), c.costs);
    EXPECT_EQ(n.target().hp(), 0) << "never below 0";
    EXPECT_EQ(n.k.ownFramesOfText("gotoAndPlay \"kill\""), Ints{c.killAt});
    EXPECT_EQ(n.k.ownFramesOfText("gotoAndStop \"被打\""), Ints{307});
    EXPECT_EQ(n.k.ownFramesOfText("isAllowBeHit=true"), (Ints{307, 308}));
    EXPECT_EQ(n.k.ownFramesOfText("finish"), Ints{312});
    EXPECT_EQ(n.k.ended(), "finish");
    n.k.expectNoScriptError();
  }
}

// A second call takes its record on its own frame 2: the highest point of the first call is forgotten.
TEST(NeskTarro, ASecondCallRecordsTheTargetsHeightAfresh) {
  NeskTarro n;
  n.callWith([](int f) { return f == 10 ? -300.0 : -50.0; });
  EXPECT_EQ(n.fy(), -300);
  EXPECT_EQ(n.k.ownFramesOfText("loseHp 2").size(), 291u) << "below -290 from frame 11 to 301";
  n.target().setHp(1000);
  n.callWith([](int) { return -50.0; });
  EXPECT_EQ(n.k.h.events("assist_called").size(), 2u);
  EXPECT_EQ(n.fy(), -50);
  EXPECT_EQ(n.k.ownFramesOfText("loseHp 2"), Ints{});
  EXPECT_EQ(n.k.ownFramesOfText("finish"), Ints{304});
}

}  // namespace
