// pelvast_fel_drosk through its module, for the probe fighter (the owner) against the template fighter (the
// target): the barrage hit window frame by frame (which frames find a hit, when the handler is on, what it
// re-arms, the energy it takes and its floor), the heavy blow that the window ignores, and a second call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_api/names.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/pelvast_fel_drosk.so";
constexpr const char* kHandler = "speedUpHandler";

struct Barrage {
  assistkit::Kit k{testkit::movie(kFile)};
  Ints handlerOn;  // the root frames after whose scripts the handler was registered

  api::Fighter& target() { return k.target(); }
  // The target out of the blows' reach, with that much energy (and as much at most); only the hits that a
  // test forces land.
  explicit Barrage(double energy = 1000) {
    k.opp->gauges.startEnergy(energy);
    target().setX(k.owner->motion.x() + 600 * k.owner->motion.direct());
  }
  // The blow of root frame f lands in that frame's engine step (the next frame's question finds it).
  void hitOn(int from, int to) { k.h.match().touch(1, "feldrosk0", from, to); }
  void callToEnd(const std::function<void(int)>& beforeFrame = {}) {
    k.call();
    if (k.root->hasFrameHandler(kHandler)) handlerOn.push_back(2);
    for (int f = 3; f <= 300 && k.ended().empty(); ++f) {
      if (beforeFrame) beforeFrame(f);
      k.h.step();
      if (k.root->hasFrameHandler(kHandler)) handlerOn.push_back(k.root->currentFrame());
    }
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
  }
  int energyWrites() {
    int n = 0;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.isSet() && e.set == "energy" && e.frame >= k.callFrame) ++n;
    return n;
  }
};

TEST(PelvastFelDrosk, TheSetterDefinesTheBarrageAndTheHeavyBlowInThatOrder) {
  Barrage b;
  EXPECT_EQ(b.k.definedMoves(), (Strings{"feldrosk0 5 2 0.25 0 1000 0 false", "feldrosk 30 3 5 0 0 1 false"}));
  EXPECT_EQ(b.k.root->currentFrame(), 1);
}

// Every barrage frame asks once; a frame that finds a hit keeps the handler on and takes 4 energy, a frame
// that finds none switches it off; frame 172 leaves it off; the call ends on 219 in every case.
TEST(PelvastFelDrosk, EachBarrageFrameThatFindsAHitKeepsTheHandlerOnAndTakesFourEnergy) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> hits;  // frames whose engine step a blow lands in
    Ints on;                                // the frames after whose scripts the handler is registered
  };
  const Case cases[] = {
      {"no hit", {}, {}},
      {"a hit found on every barrage frame", {{67, 170}}, frames(68, 171)},
      {"found on 80 and 82, not on 81", {{79, 79}, {81, 81}}, {80, 82}},
      {"found on 171 only: frame 172 ends it", {{170, 170}}, {171}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Barrage b;
    for (auto [from, to] : c.hits) b.hitOn(from, to);
    b.callToEnd();
    EXPECT_EQ(b.k.ownFramesOf("justHit", "feldrosk0"), frames(68, 171));
    EXPECT_EQ(b.handlerOn, c.on);
    EXPECT_FALSE(b.k.root->hasFrameHandler(kHandler));
    EXPECT_EQ(b.energyWrites(), static_cast<int>(c.on.size()));
    EXPECT_EQ(b.target().energy(), 1000 - 4.0 * static_cast<double>(c.on.size())) << "416 at most";
    EXPECT_EQ(b.k.ownFramesOfText("finish"), Ints{219});
    EXPECT_EQ(b.k.ended(), "finish");
    b.k.expectNoScriptError();
  }
}

// While the handler is on it re-arms a target being hit (action state 21) on each frame it runs, and writes
// nothing to a target in any other state: the handler registered by frame 100 runs first on 101 and last
// on 111, whose script, finding no hit, removes it.
TEST(PelvastFelDrosk, TheHandlerReArmsOnlyATargetThatIsBeingHit) {
  struct Case {
    const char* name;
    int heldState;  // written at the start of every frame; -1: as the hits leave it
    size_t writes;
  };
  for (const Case& c : {Case{"being hit", -1, 11}, Case{"standing", api::action_state::standing, 0},
                        Case{"guarding", api::action_state::guarding, 0}}) {
    SCOPED_TRACE(c.name);
    Barrage b;
    b.hitOn(99, 109);
    b.callToEnd([&](int) {
      if (c.heldState >= 0) b.target().setActionState(c.heldState);
    });
    EXPECT_EQ(b.handlerOn, frames(100, 110));
    EXPECT_EQ(b.k.ownFramesOfText("isAllowBeHit=true").size(), c.writes);
  }
}

// Energy never goes below 0: a target with 6 left loses 4, then the last 2.
TEST(PelvastFelDrosk, TheEnergyTakenStopsAtZero) {
  Barrage b(6);
  b.hitOn(79, 81);
  b.callToEnd();
  EXPECT_EQ(b.handlerOn, (Ints{80, 81, 82}));
  EXPECT_EQ(b.energyWrites(), 3);
  EXPECT_EQ(b.target().energy(), 0);
}

// The heavy blow lands with its own figures and changes nothing of the window: it is never asked for.
TEST(PelvastFelDrosk, TheHeavyBlowIsNeverAskedForAndTakesNoEnergy) {
  Barrage b;
  b.k.h.match().touch(1, "feldrosk", 175, 180);
  b.callToEnd();
  EXPECT_EQ(b.k.hitsDealt(), Strings{"feldrosk 30"});
  EXPECT_TRUE(b.k.ownFramesOf("justHit", "feldrosk").empty());
  EXPECT_TRUE(b.handlerOn.empty());
  EXPECT_EQ(b.target().energy(), 1000);
}

// Within reach, the blows connect by themselves on every frame of the barrage (each pushes the target back a
// little: 200 px away it stays within reach to the end); a second call runs the same schedule with the same
// figures.
TEST(PelvastFelDrosk, WithinReachTheBarrageConnectsOnEveryFrameCallAfterCall) {
  Barrage b;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    b.k.h.step(100);  // the target is up again after the heavy blow of the call before
    b.target().setX(b.k.owner->motion.x() + 200 * b.k.owner->motion.direct());
    b.target().setEnergy(1000);
    b.target().setHp(1000);
    b.handlerOn.clear();
    const size_t hitsBefore = b.k.h.events("hit").size();
    b.callToEnd();
    EXPECT_EQ(b.handlerOn, frames(68, 171));
    EXPECT_EQ(b.target().energy(), 1000 - 416);
    EXPECT_EQ(b.k.h.events("hit").size() - hitsBefore, 104u + 1) << "104 blows and the heavy one";
    b.k.expectNoScriptError();
  }
}

// Taken away by the engine in the middle of the barrage, the assist leaves nothing running on the target.
TEST(PelvastFelDrosk, TakenAwayMidBarrageItsHandlerEndsWithIt) {
  Barrage b;
  b.hitOn(67, 170);
  b.k.call();
  b.k.runTo(100);
  ASSERT_TRUE(b.k.root->hasFrameHandler(kHandler));
  std::shared_ptr<display::Clip> kept = b.k.owner->attackers.assistRoot();  // the removed root, for the reads
  b.k.h.match().removeAssist(1);
  EXPECT_FALSE(b.k.root->hasFrameHandler(kHandler));
  const size_t writes = b.k.ownFramesOfText("isAllowBeHit=true").size();
  b.k.h.step(20);
  EXPECT_EQ(b.k.ownFramesOfText("isAllowBeHit=true").size(), writes);
}

}  // namespace
