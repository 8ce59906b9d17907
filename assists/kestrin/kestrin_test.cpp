// kestrin through its module, for the probe fighter (the owner) against the template fighter (the target,
// 300 px away, out of the strike's reach): the draw on both sides of 0.05, the kill frames, and the counter
// that a miss leaves behind, with its waiting, its firing and its life beyond the call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/kestrin.so";
constexpr const char* kCounter = "luckyKestrin";

struct Kestrin {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // Calls the assist with its draw fixed, and steps until the call has ended and the root rests again.
  void callWith(double draw) {
    k.h.match().forceDraws({draw});
    const size_t before = k.h.events("assist_ended").size();
    k.call();
    for (int i = 0; i < 200 && k.h.events("assist_ended").size() == before; ++i) k.h.step();
    ASSERT_GT(k.h.events("assist_ended").size(), before) << "the call did not end";
    k.h.step();
  }
  bool counterWaits() { return k.root->hasFrameHandler(kCounter); }
  // What the root did on match frame `f`, in order, the roads left out: "T " leads what went to the target,
  // "A " what went to the assist's own controllers.
  Strings did(std::uint64_t f) {
    Strings out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.frame == f && (e.isCall() || e.isSet()) && !assistkit::isRoad(e) &&
          e.call != "getVoiceCtrl")
        out.push_back((e.recvSide == 2 ? "T " : "A ") + e.recv + "." + assistkit::text(e));
    return out;
  }
  // The match frames on which the root made that call or write on the target.
  std::vector<std::uint64_t> framesOf(const std::string& what) {
    std::vector<std::uint64_t> out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.recvSide == 2 && (e.isCall() || e.isSet()) && assistkit::text(e) == what)
        out.push_back(e.frame);
    return out;
  }
};

TEST(Kestrin, TheSetterDefinesTheOneMoveKestrin) {
  Kestrin d;
  Strings rows;
  for (const auto* e : d.k.definitions()) rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, Strings{"kestrin 1 10 0 0 0 1 true"});
  EXPECT_EQ(d.k.root->currentFrame(), 1);
  EXPECT_FALSE(d.counterWaits());
}

TEST(Kestrin, ADrawBelowFivePerCentKillsOnFrames66And67AndAnyOtherArmsTheCounterAndPlaysTheMiss) {
  struct Case {
    double draw;
    bool kills;
  };
  // The edge: 0.05 itself misses, 0.0499 kills.
  const Case cases[] = {{0, true}, {0.0499, true}, {0.05, false}, {0.5, false}, {0.9999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    Kestrin d;
    d.callWith(c.draw);
    EXPECT_EQ(d.k.ownFramesOf("gotoAndPlay", "kill"), c.kills ? std::vector<int>{32} : std::vector<int>{});
    EXPECT_EQ(d.k.ownFramesOf("gotoAndPlay", "miss"), c.kills ? std::vector<int>{} : std::vector<int>{65});
    EXPECT_EQ(d.counterWaits(), !c.kills) << "only a miss leaves the counter";
    EXPECT_TRUE(d.k.hitsDealt().empty()) << "the strike never reached the target: the draw alone decides";
    if (c.kills) {
      // The kill whatever the strike did: shine 0, hit points 0, the body held on 被打 and armed; armed again.
      // The jump from frame 32 takes effect after its script, so frame 66 runs in that displayed frame.
      const std::uint64_t kill = d.framesOf("hp=0").at(0);
      EXPECT_EQ(d.did(kill),
                (Strings{"A AssisterCtrler.gotoAndPlay \"kill\"", "A EffectCtrler.shine 0", "T Fighter.hp=0",
                         "T FighterMcCtrler.gotoAndStop \"被打\"", "T Fighter.isAllowBeHit=true"}));
      EXPECT_EQ(d.did(kill + 1), Strings{"T Fighter.isAllowBeHit=true"});
      EXPECT_EQ(d.k.ownFramesOf("shine"), std::vector<int>{66});
      EXPECT_EQ(d.target().hp(), 0);
      EXPECT_EQ(d.k.opp->bodyClip()->currentLabel(), "被打");
    } else {
      EXPECT_TRUE(d.framesOf("gotoAndStop \"被打\"").empty());
      EXPECT_EQ(d.target().hp(), 1000);
    }
    // Neither path ends the call: it plays out back to frame 1.
    EXPECT_EQ(d.k.ended(), "played out");
    EXPECT_TRUE(d.k.ownFramesOf("finish").empty());
    EXPECT_TRUE(d.k.ownFramesOf("removeSelf").empty());
    EXPECT_EQ(d.k.root->currentFrame(), 1);
    d.k.expectNoScriptError();
  }
}

TEST(Kestrin, TheCounterEndsThePresentationOnEveryFrameAndFiresOnANormalAttackSkillSpecialOrSuperOnly) {
  const int states[] = {0, 10, 11, 12, 13, 14, 15, 16, 20, 21};
  for (int state : states) {
    SCOPED_TRACE(state);
    Kestrin d;
    d.callWith(0.5);
    ASSERT_TRUE(d.counterWaits());
    // Waiting between calls, on frame 1: the presentation is ended on every frame, nothing else.
    const std::uint64_t from = d.k.h.match().frame() + 1;
    d.k.h.step(5);
    for (std::uint64_t f = from; f < from + 5; ++f)
      EXPECT_EQ(d.did(f), Strings{"T EffectCtrler.endBisha"}) << "frame " << f;
    d.target().setActionState(state);
    const std::uint64_t test = d.k.h.match().frame() + 1;
    d.k.h.step();
    const bool fires = state >= 10 && state <= 13;
    if (fires) {
      // Ended before the test, then the shine, the action ended, knocked backwards, the voice; then gone.
      EXPECT_EQ(d.did(test), (Strings{"T EffectCtrler.endBisha", "A EffectCtrler.shine 0", "T Fighter.idle",
                                      "T FighterMcCtrler.hurtFly -5,-3", "T VoiceCtrler.playVoice 1"}));
      EXPECT_FALSE(d.counterWaits());
      d.k.h.step(3);
      EXPECT_TRUE(d.did(test + 1).empty() && d.did(test + 3).empty()) << "one attack ends the counter";
    } else {
      EXPECT_EQ(d.did(test), Strings{"T EffectCtrler.endBisha"});
      EXPECT_TRUE(d.counterWaits());
    }
    d.k.expectNoScriptError();
  }
}

TEST(Kestrin, ATargetAlreadyAttackingIsCounteredOnTheCountersFirstFrameAfterFrame65) {
  Kestrin d;
  d.k.h.match().forceDraws({0.5});
  d.k.call();
  d.k.runTo(64);
  d.target().setActionState(api::action_state::skill);
  d.k.h.step();  // frame 65 starts the counter
  EXPECT_TRUE(d.counterWaits());
  const std::uint64_t first = d.k.h.match().frame() + 1;
  d.k.h.step();
  EXPECT_EQ(d.framesOf("hurtFly -5,-3"), std::vector<std::uint64_t>{first});
  EXPECT_FALSE(d.counterWaits());
}

TEST(Kestrin, TheCounterOutlivesItsCallAKillLeavesItWaitingAndAFurtherMissStartsNoSecond) {
  Kestrin d;
  d.callWith(0.9);
  ASSERT_TRUE(d.counterWaits());
  d.target().setHp(1000);
  d.callWith(0.01);  // a kill
  EXPECT_EQ(d.target().hp(), 0);
  EXPECT_TRUE(d.counterWaits()) << "the kill does not stop the counter of the earlier call";
  d.callWith(0.9);  // a further miss
  EXPECT_TRUE(d.counterWaits());
  const std::uint64_t f = d.k.h.match().frame() + 1;
  d.k.h.step();
  EXPECT_EQ(d.did(f), Strings{"T EffectCtrler.endBisha"}) << "one counter, run once a frame";
  EXPECT_EQ(d.k.h.events("assist_called").size(), 3u);
  d.k.expectNoScriptError();
}

}  // namespace
