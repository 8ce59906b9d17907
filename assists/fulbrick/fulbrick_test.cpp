// fulbrick through its module, for the probe fighter (the owner, x -150, facing right) against the template
// fighter (the target): the frames of a call, the one knock-away on the first contact of frames 52 to 64,
// contact outside them, the turn that knocks the target away from the owner, and a second call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/fulbrick.so";
// How far in front of the owner (where the assist stands) the target stands: inside the reach of the check
// clip (360 px in front of the assist, and the target's hurt box is 60 px wide), or beyond it.
constexpr double kInReach = 150, kOutOfReach = 420;

struct Fulbrick {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // Calls the assist with the target put, at the start of each frame of the call, where `at` says for the
  // call's frame (nothing: left where it is).
  void call(std::function<std::optional<double>(int)> at = {}) {
    if (at) {
      k.h.match().onFrameStart([this, at](engine::Match& m) {
        const int f = static_cast<int>(m.frame() + 1 - k.callFrame) + 2;
        if (k.callFrame == 0 || f < 2 || f > 80) return;
        if (auto x = at(f)) target().setX(*x);
      });
    }
    k.call();
  }
  void callToEnd(std::function<std::optional<double>(int)> at = {}) {
    call(std::move(at));
    for (int i = 0; i < 100 && k.ended().empty(); ++i) k.h.step();
    k.h.step();
  }
  // The call frames on which the knock-away's calls were made: turned, knocked flying, screen shaken.
  std::vector<int> knocks() { return k.framesOf("hurtFly -70,3", 2); }
};

TEST(Fulbrick, DefinesNoMoveGhostStepsFrom2To51AndFinishesOn80) {
  Fulbrick d;
  EXPECT_TRUE(d.k.definitions().empty());
  const double owner = d.k.owner->motion.x();
  d.callToEnd([owner](int) { return owner + kOutOfReach; });
  EXPECT_EQ(d.k.did(2, 1), (Strings{"ghostStep", "endShadow"}));
  EXPECT_EQ(d.k.did(51, 1), Strings{"endGhostStep"});
  EXPECT_EQ(d.k.framesOf("finish"), std::vector<int>{80});
  EXPECT_EQ(d.k.ended(), "finish");
  EXPECT_TRUE(d.knocks().empty()) << "no contact: nothing happens to the target";
  for (const auto& e : d.k.h.trace().entries())
    EXPECT_FALSE(e.clip == d.k.root->name() && e.recvSide == 2 && e.isSet()) << "no hit points, no field written";
  d.k.expectNoScriptError();
}

TEST(Fulbrick, TheFirstContactOfFrames52To64KnocksTheTargetAwayOnceAndContactOutsideThemDoesNothing) {
  struct Case {
    const char* name;
    int from, to;  // the call frames on which the target stands in reach
    std::vector<int> knocks;
  };
  const Case cases[] = {
      {"in reach throughout", 2, 80, {52}}, {"from frame 60 on", 60, 80, {60}}, {"on frame 64 only", 64, 64, {64}},
      {"before 52 only", 40, 51, {}},       {"after 64 only", 65, 70, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fulbrick d;
    const double owner = d.k.owner->motion.x();
    d.callToEnd([&](int f) -> std::optional<double> {
      if (!d.knocks().empty()) return std::nullopt;  // knocked away: left to fly
      return owner + (f >= c.from && f <= c.to ? kInReach : kOutOfReach);
    });
    EXPECT_EQ(d.knocks(), c.knocks);
    if (!c.knocks.empty()) {
      // In order: turned, knocked flying backwards, the screen shaken; on that one frame.
      const int f = c.knocks[0];
      EXPECT_EQ(d.k.did(f, 0), (Strings{"setDirectToTarget", "hurtFly -70,3", "shake 3,3"}));
    }
    EXPECT_EQ(d.k.framesOf("finish"), std::vector<int>{80});
    d.k.expectNoScriptError();
  }
}

TEST(Fulbrick, TheTargetIsTurnedToTheOwnerFirstSoItFliesAwayFromTheOwnerWhicheverWayItFaced) {
  for (int facing : {-1, 1}) {
    SCOPED_TRACE(facing);
    Fulbrick d;
    d.target().setX(d.k.owner->motion.x() + kInReach);
    d.call();
    d.k.runTo(50);
    d.k.h.play(2, "砍1");  // in a move, the target does not turn by itself
    d.target().setDirect(facing);
    d.k.runTo(52);
    ASSERT_EQ(d.knocks(), std::vector<int>{52});
    EXPECT_EQ(d.target().direct(), -1) << "facing the owner, on its left";
    const double x52 = d.target().x();
    d.k.runTo(58);
    EXPECT_GT(d.target().x(), x52 + 30) << "knocked away from the owner";
  }
}

TEST(Fulbrick, EachCallKnocksOnceAgainAndAFrameWithoutTheTargetsHurtBoxDoesNothing) {
  Fulbrick d;
  const double owner = d.k.owner->motion.x();
  d.target().setX(owner + kInReach);
  display::Clip* body = d.k.opp->bodyClip();
  auto box = body->removeChild(*body->childByName("bdmn"));
  d.call();
  d.k.runTo(52);
  EXPECT_TRUE(d.knocks().empty()) << "no hurt box on frame 52: no test";
  body->addChild(box);
  d.k.runTo(81);
  EXPECT_EQ(d.knocks(), std::vector<int>{53});
  d.k.h.step(60);  // the target lands and stands again
  d.target().setX(owner + kInReach);
  d.callToEnd();
  EXPECT_EQ(d.knocks(), std::vector<int>{52}) << "frame 2 of the next call cleared tembroled";
  EXPECT_EQ(d.k.h.events("assist_called").size(), 2u);
  d.k.expectNoScriptError();
}

}  // namespace
