// drumvel_requiem through its module, for the probe fighter (the owner) against the template fighter (the
// target): the path chosen by the owner's share of hit points on both sides of a quarter, the opening strike's
// frames, the barrage window without energy, the requiem's knock-down, get-up and raises, and a knock-down
// that the engine cuts short by taking the assist away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/names.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/drumvel_requiem.so";
constexpr const char* kHandler = "speedUpHandler";

struct Requiem {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  engine::AssisterImpl& engineSide() { return *k.owner->attackers.assister(); }
  // The owner at hp of hpMax; the target out of reach of the hit areas, so that only the hits a test
  // reports count.
  explicit Requiem(double hp = 1000, double hpMax = 1000) {
    k.owner->gauges.setHpMax(hpMax);
    k.owner->fighter->setHp(hp);
    target().setX(k.owner->motion.x() + 600 * k.owner->motion.direct());
  }
  // Steps the call to its end; `before(f)` runs before root frame f's scripts (as the root shows it).
  void callToEnd(const std::function<void(int)>& before = {}) {
    k.call();
    for (int i = 0; i < 500 && k.ended().empty(); ++i) {
      if (before) before(k.root->currentFrame() + 1);
      k.h.step();
    }
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
  }
  Ints ended(const char* how) { return k.ownFramesOf(how, {}, "", from); }
  size_t from = 0;  // the trace entry where the last call's expectations start
  void mark() { from = k.h.trace().entries().size(); }
};

TEST(DrumvelRequiem, TheSetterDefinesItsFourMovesInOrder) {
  Requiem r;
  EXPECT_EQ(r.k.definedMoves(), (Strings{"drumvel0 30 6 1 0 1000 0 false", "drumvel1 2 1 0 0 1000 0 false",
                                         "drumvel2 50 1 5 0 0 1 false", "requiem 0 10 0 0 0 0 false"}));
}

// A quarter of the owner's hit points or less takes the requiem path (frame 2 goes to "requiem", the call
// ends on 400); more takes the barrage path, which, with no opening strike landing, ends on 20. The share is
// a fraction, never a whole-number quotient.
TEST(DrumvelRequiem, AQuarterOfTheOwnersHitPointsOrLessTakesTheRequiemPath) {
  struct Case {
    double hp, hpMax;
    bool requiem;
  };
  for (const Case& c :
       {Case{250, 1000, true}, Case{251, 1000, false}, Case{249.5, 1000, true}, Case{250.5, 1000, false},
        Case{1, 4, true}, Case{2, 7, false}, Case{1, 1000, true}, Case{999, 1000, false}}) {
    SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.hpMax));
    Requiem r(c.hp, c.hpMax);
    r.callToEnd();
    EXPECT_EQ(r.k.ownFramesOf("gotoAndPlay", "requiem"), c.requiem ? Ints{2} : Ints{});
    EXPECT_EQ(r.ended("finish"), c.requiem ? Ints{400} : Ints{20});
    EXPECT_EQ(r.k.ended(), "finish");
    EXPECT_EQ(r.k.ownFramesOf("justHit", "drumvel0"), c.requiem ? Ints{} : (Ints{12, 13, 14}));
    r.k.expectNoScriptError();
  }
}

TEST(DrumvelRequiem, ThePathIsChosenOnFrameTwoOnly) {
  Requiem r(251);
  r.callToEnd([&](int f) {
    if (f == 3) r.k.owner->fighter->setHp(100);
  });
  EXPECT_EQ(r.k.ownFramesOf("gotoAndPlay", "requiem"), Ints{});
  EXPECT_EQ(r.ended("finish"), Ints{20});
}

// The opening strike counts when frame 12, 13 or 14 finds it: the barrage follows and the call ends on 143.
// Found no earlier than frame 15, it is too late: the call ends on 20.
TEST(DrumvelRequiem, TheOpeningStrikeCountsOnlyWhenFrames12To14FindIt) {
  struct Case {
    int reportedBefore;  // the root frame whose question is the first to find the strike; 0: none
    bool barrage;
  };
  for (const Case& c : {Case{12, true}, Case{13, true}, Case{14, true}, Case{15, false}, Case{0, false}}) {
    SCOPED_TRACE("found first on " + std::to_string(c.reportedBefore));
    Requiem r;
    r.callToEnd([&](int f) {
      if (f == c.reportedBefore) r.engineSide().hitWith("drumvel0");
    });
    EXPECT_EQ(r.ended("finish"), c.barrage ? Ints{143} : Ints{20});
    EXPECT_EQ(r.k.ownFramesOf("justHit", "drumvel1"), c.barrage ? frames(23, 129) : Ints{});
    EXPECT_FALSE(r.k.root->hasFrameHandler(kHandler));
  }
}

// Each call starts with the flag false: after a call whose strike landed, a call whose strike misses ends on 20.
TEST(DrumvelRequiem, EachCallStartsWithTheStrikeNotLanded) {
  Requiem r;
  r.callToEnd([&](int f) {
    if (f == 12) r.engineSide().hitWith("drumvel0");
  });
  ASSERT_EQ(r.ended("finish"), Ints{143});
  r.mark();
  r.callToEnd();
  EXPECT_EQ(r.ended("finish"), Ints{20});
}

// The barrage is the window of the barrage assist on "drumvel1" over frames 23 to 129, which never touches the
// target's energy: a hit found on every frame keeps the handler on until 130.
TEST(DrumvelRequiem, TheBarrageKeepsTheHandlerOnWhileItHitsAndLeavesTheEnergyAlone) {
  Requiem r;
  r.target().setX(r.k.owner->motion.x() + 200 * r.k.owner->motion.direct());  // within reach
  Ints on;
  r.callToEnd([&](int f) {
    if (r.k.root->hasFrameHandler(kHandler)) on.push_back(f - 1);
  });
  EXPECT_EQ(on, frames(23, 129));
  EXPECT_FALSE(r.k.root->hasFrameHandler(kHandler));
  EXPECT_EQ(r.target().energy(), 100);
  for (const auto& e : r.k.h.trace().entries())
    EXPECT_FALSE(e.clip == r.k.root->name() && e.isSet() && e.set == "energy") << "frame " << *e.clipFrame;
  EXPECT_EQ(r.k.hitsDealt().front(), "drumvel0 30");
  EXPECT_EQ(r.k.hitsDealt().size(), 1u + 107 + 1) << "the strike, a blow on each barrage frame, the heavy blow";
  EXPECT_TRUE(r.k.ownFramesOf("justHit", "drumvel2").empty());
  EXPECT_EQ(r.ended("finish"), Ints{143});
}

// The requiem, wherever the target is: the figure onto it on 174, the knock-down on 181, the target down on
// "被打" and then "击飞_倒" until 395, where it gets up with its own two raises; the owner's are untouched.
TEST(DrumvelRequiem, TheRequiemKnocksTheTargetDownAndRaisesItWhenItGetsUp) {
  struct Case {
    const char* name;
    double gap, y;
    int state;
  };
  for (const Case& c : {Case{"far away", 700, 0, 0}, Case{"in the air", 300, -120, 0},
                        Case{"guarding", 200, 0, api::action_state::guarding}}) {
    SCOPED_TRACE(c.name);
    Requiem r(250);
    r.target().setX(r.k.owner->motion.x() + c.gap * r.k.owner->motion.direct());
    r.target().setY(c.y);
    r.target().setActionState(c.state);
    std::string labelAt200, labelAt394;
    r.callToEnd([&](int f) {
      if (f == 175) {
        const api::Fighter& t = r.target();
        EXPECT_EQ(r.k.root->x, t.x() + 50 * t.direct()) << "onto the target";
      }
      if (f == 200) labelAt200 = r.k.opp->bodyClip()->currentLabel();
      if (f == 395) labelAt394 = r.k.opp->bodyClip()->currentLabel();
    });
    EXPECT_EQ(r.k.didOwn(174), Strings{"moveToTarget 50,0"});
    EXPECT_EQ(r.k.didOwn(181),
              (Strings{"shake 10,10,3000", "T idle", "T stopMove", "T dashStop", "T endAct", "T actionState=13",
                       R"(T goFrame "被打",false,0,{"name":"击飞_倒","delay":20,"isPlay":false})"}));
    EXPECT_EQ(labelAt200, "被打");
    EXPECT_EQ(labelAt394, "击飞_倒");
    EXPECT_EQ(r.k.didOwn(395), (Strings{R"(T goFrame "击飞_起")", "T attackUp 0.5,5", "T speedUp 0.5,5"}));
    EXPECT_EQ(r.ended("finish"), Ints{400});
    EXPECT_TRUE(r.k.ownFramesOf("justHit").empty());
    EXPECT_DOUBLE_EQ(r.k.opp->gauges.attackRateNow(), 1.5);
    EXPECT_DOUBLE_EQ(r.k.opp->gauges.speedRateNow(), 1.5);
    EXPECT_DOUBLE_EQ(r.k.owner->gauges.attackRateNow(), 1);
    EXPECT_DOUBLE_EQ(r.k.owner->gauges.speedRateNow(), 1);
    r.k.h.step(60);
    EXPECT_EQ(r.k.opp->bodyClip()->currentLabel(), api::label::standing) << "up again";
    r.k.expectNoScriptError();
  }
}

// Taken away between the knock-down and the get-up, the assist does not leave the target held down: the hold
// ends with the call, and the engine lets the target recover from its hurt pose, without the raises. Frame 1,
// run once more, sends the target nowhere; taken away before the knock-down or after the get-up, nothing is
// left to release.
TEST(DrumvelRequiem, TakenAwayWhileTheTargetIsDownItLetsTheTargetGetUp) {
  struct Case {
    int removedAt;  // the root frame after which the engine takes the assist away
    bool released;  // the engine ends a hold that the call left
  };
  for (const Case& c : {Case{190, true}, Case{394, true}, Case{180, false}, Case{396, false}}) {
    SCOPED_TRACE("removed after frame " + std::to_string(c.removedAt));
    Requiem r(100);
    r.k.call();
    while (r.k.root->currentFrame() < c.removedAt) r.k.h.step();
    const size_t before = r.k.h.calls("goFrame").size();
    r.k.h.match().removeAssist(1);
    EXPECT_EQ(r.k.h.calls("goFrame").size(), before) << "frame 1 sends the target nowhere";
    r.k.h.step();
    const auto ends = r.k.h.events("hold_ended");
    ASSERT_EQ(ends.size(), c.released ? 1u : 0u);
    if (c.released) {
      EXPECT_EQ(ends.back()->side, 2);
      EXPECT_EQ(ends.back()->fields["then"], "hurt");
    }
    r.k.h.step(80);
    EXPECT_EQ(r.k.opp->bodyClip()->currentLabel(), api::label::standing);
    EXPECT_EQ(r.k.h.calls("attackUp").size(), c.removedAt >= 395 ? 1u : 0u);
  }
}

}  // namespace
