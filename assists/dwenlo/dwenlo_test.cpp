// dwenlo through its module, for the probe fighter (the owner, on the left facing right) against the template
// fighter (the target): the frames on which the cloud can cost hit points, the figures of a whole field, the
// kill of a drained target, and a second call that runs as the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/dwenlo.so";
constexpr const char* kHurt = "被打";

// How far in front of the owner the target stands: in the cloud from its first frame, at the fighters' start
// (the cloud reaches it as it rolls out), beyond the cloud's reach.
constexpr double kClose = 50, kStart = 300, kOutOfReach = 550;

struct Dwenlo {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // The target `gap` in front of the owner, with `hp` of as many hit points at most.
  void targetAt(double gap, double hp, double hpMax = 1000) {
    k.opp->gauges.setHpMax(hpMax);
    target().setHp(hp);
    target().setX(k.owner->motion.x() + gap);
  }
  // Calls the assist and steps until the call has ended, and once more: the root rests on frame 1 again.
  void callToEnd() {
    k.call();
    for (int i = 0; i < 400 && k.ended().empty(); ++i) k.h.step();
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
  }
};

TEST(Dwenlo, TheSetterDefinesTheOneMoveNesktarro) {
  Dwenlo d;
  EXPECT_EQ(d.k.definedMoves(), Strings{"nesktarro 1 10 0 0 0 1 false"});
  EXPECT_EQ(d.k.root->currentFrame(), 1);
}

TEST(Dwenlo, TheCloudCostsTwentyOnEachFrameOfContactFrom19To319) {
  struct Case {
    const char* name;
    double gap, hp;
    std::vector<int> costs;  // the frames that cost 20
  };
  const Case cases[] = {
      // In the cloud on every frame from 2 to 330: only 19 to 319 cost, 301 frames and 6,020 hit points; one
      // more and the target outlasts the field.
      {"in contact on every frame", kClose, 6021, frames(19, 319)},
      // At the fighters' start the cloud reaches the target as it rolls out, on frame 30, and holds it.
      {"at the start", kStart, 6021, frames(30, 319)},
      {"out of reach", kOutOfReach, 6021, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dwenlo d;
    d.targetAt(c.gap, c.hp, 7000);
    d.callToEnd();
    EXPECT_EQ(d.k.ownFramesOfText("loseHp 20"), c.costs);
    EXPECT_EQ(d.target().hp(), c.hp - 20.0 * static_cast<double>(c.costs.size()));
    EXPECT_TRUE(d.k.ownFramesOfText("gotoAndPlay \"kill\"").empty());
    EXPECT_EQ(d.k.ownFramesOfText("finish"), std::vector<int>{322});
    EXPECT_EQ(d.k.ended(), "finish");
    EXPECT_EQ(d.k.root->currentFrame(), 1);
    d.k.expectNoScriptError();
  }
}

TEST(Dwenlo, ATargetDrainedOrAlreadyAtZeroIsKilledOnThatFrameOfTheSpan) {
  struct Case {
    const char* name;
    double gap, hp;
    std::vector<int> costs;
    int killAt;  // the frame of the span that sends the call to "kill"
  };
  const Case cases[] = {
      // At 0 when the span begins: the kill on frame 19, with or without contact.
      {"at 0, in contact", kClose, 0, {19}, 19},
      {"at 0, out of reach", kOutOfReach, 0, {}, 19},
      // 20 or fewer in contact: the rest goes on that frame (never below 0), and the kill starts there.
      {"15 left", kClose, 15, {19}, 19},
      {"20 left", kClose, 20, {19}, 19},
      {"40 left", kClose, 40, {19, 20}, 20},
      // Exactly what a whole field costs: the last frame of the span takes the last 20.
      {"6020 left", kClose, 6020, frames(19, 319), 319},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dwenlo d;
    d.targetAt(c.gap, c.hp, 7000);
    d.callToEnd();
    EXPECT_EQ(d.k.ownFramesOfText("loseHp 20"), c.costs);
    EXPECT_EQ(d.target().hp(), 0);
    EXPECT_EQ(d.k.ownFramesOfText("gotoAndPlay \"kill\""), std::vector<int>{c.killAt});
    // The kill without its hit-point write: the body held, armed twice, then finish() on 330, not on 322.
    EXPECT_EQ(d.k.didOwn(325), (Strings{"T gotoAndStop \"被打\"", "T isAllowBeHit=true"}));
    EXPECT_EQ(d.k.didOwn(326), Strings{"T isAllowBeHit=true"});
    EXPECT_EQ(d.k.ownFramesOfText("finish"), std::vector<int>{330});
    EXPECT_EQ(d.k.ended(), "finish");
    EXPECT_EQ(d.k.opp->bodyClip()->currentLabel(), kHurt);
    for (int f = c.killAt + 1; f <= 324; ++f) EXPECT_TRUE(d.k.didOwn(f).empty()) << "frame " << f;
    d.k.expectNoScriptError();
  }
}

TEST(Dwenlo, ATargetBroughtToZeroByOthersOutsideTheCloudIsKilledOnTheNextFrameOfTheSpan) {
  Dwenlo d;
  d.targetAt(kOutOfReach, 1000);
  d.k.call();
  d.k.runTo(100);
  d.target().setHp(0);  // as the owner's attacks would, between two frames of the span
  d.callToEnd();
  EXPECT_TRUE(d.k.ownFramesOfText("loseHp 20").empty());
  EXPECT_EQ(d.k.ownFramesOfText("gotoAndPlay \"kill\""), std::vector<int>{101});
  EXPECT_EQ(d.k.ownFramesOfText("finish"), std::vector<int>{330});
}

TEST(Dwenlo, AFrameWithoutTheTargetsHurtBoxCostsNothingAndSkipsItsZeroTest) {
  // A target at 0 in the cloud, whose body has lost its hurt box "bdmn" for frames 19 to 99: those frames
  // stop at the missing box, before the loss and the zero test; frame 100 finds the box again and kills.
  Dwenlo d;
  d.targetAt(kClose, 0);
  display::Clip* body = d.k.opp->bodyClip();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->childByName("bdmn"), nullptr);
  auto box = body->removeChild(*body->childByName("bdmn"));
  d.k.call();
  d.k.runTo(99);
  EXPECT_TRUE(d.k.ownFramesOfText("loseHp 20").empty());
  EXPECT_TRUE(d.k.ownFramesOfText("gotoAndPlay \"kill\"").empty());
  body->addChild(box);
  d.callToEnd();
  EXPECT_EQ(d.k.ownFramesOfText("loseHp 20"), std::vector<int>{100});
  EXPECT_EQ(d.k.ownFramesOfText("gotoAndPlay \"kill\""), std::vector<int>{100});
  EXPECT_EQ(d.k.ownFramesOfText("finish"), std::vector<int>{330});
  d.k.expectNoScriptError();
}

TEST(Dwenlo, ASecondCallRunsTheSameSpanWithTheSameNumbers) {
  Dwenlo d;
  d.targetAt(kStart, 6000, 7000);
  d.callToEnd();
  const std::vector<int> first = d.k.ownFramesOfText("loseHp 20");
  EXPECT_EQ(d.target().hp(), 200);
  d.targetAt(kStart, 6000, 7000);
  d.callToEnd();
  EXPECT_EQ(d.k.h.events("assist_called").size(), 2u);
  EXPECT_EQ(d.k.ownFramesOfText("loseHp 20"), first);
  EXPECT_EQ(d.target().hp(), 200);
  EXPECT_EQ(d.k.ownFramesOfText("finish"), std::vector<int>{322});
  d.k.expectNoScriptError();
}

}  // namespace
