// pelvast_vel_mora_b through its module, for the probe fighter (the owner) against the template fighter (the
// target): the frame table of a call with nothing banked, the marker that signals the stop in the owner's
// list, the owner's hits banked and taken at once, and a stop that the engine takes away mid-call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/media.hpp"
#include "routines/mechanics/time_stop.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::frames;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/pelvast_vel_mora_b.so";

struct Pelvast {
  assistkit::Kit k{testkit::movie(kFile)};
  media::SoundService& sound() { return k.h.match().sound(); }
  bool ownerSignals() { return routines::signalsTimeStop(*k.owner->mc); }
  // What the root did on frame f to the owner's side (its effect, its controller), the roads left out.
  Strings toOwner(int f) { return k.did(f, 1); }
  // The release's calls on frame f: what follows the last freeze step's "actionState=13".
  Strings release(int f) {
    Strings all = k.did(f);
    auto it = std::find(all.rbegin(), all.rend(), "actionState=13");
    return it == all.rend() ? all : Strings(it.base(), all.end());
  }
};

TEST(PelvastVelMoraB, ACallWithNothingBankedRunsItsFrameTableSignalsTheStopAndFinishesOn199) {
  Pelvast p;
  assistkit::Kit& k = p.k;
  std::vector<const engine::TraceEntry*> defined;
  for (const auto* e : k.h.calls("defineAction"))
    if (e->recv == "AssisterCtrler") defined.push_back(e);
  ASSERT_EQ(defined.size(), 1u);
  EXPECT_EQ(defined[0]->args.dump(),
            R"(["velmora",{"power":1,"hitType":10,"hitx":0,"hity":0,"hurtTime":0,"hurtType":1,"isBreakDef":true}])");
  p.sound().setVolume(0.5);
  k.call();
  EXPECT_EQ(p.toOwner(2), (Strings{"ghostStep", "endShadow"}));
  k.runTo(124);
  EXPECT_EQ(p.toOwner(124), Strings{"endGhostStep"});
  k.runTo(129);
  EXPECT_FALSE(p.ownerSignals());
  EXPECT_EQ(p.sound().volume(), 0.5);
  k.runTo(130);
  EXPECT_EQ(p.toOwner(130), (Strings{"slowDown 2", "addAttacker \"velmora\",{\"applyG\":false}"}));
  EXPECT_EQ(p.sound().volume(), 0) << "silent from frame 130";
  // Every reader from frame 131 to 198 (the freeze's frames, the release's included) finds the marker; the
  // engine drops it at the end of frame 198, when it has played out.
  for (int f = 130; f <= 197; ++f) {
    k.runTo(f);
    ASSERT_TRUE(p.ownerSignals()) << "the marker stands in the owner's list after frame " << f;
    if (f == 172) {
      EXPECT_EQ(p.sound().volume(), 0);
    }
    if (f == 173) {
      EXPECT_EQ(p.sound().volume(), 0.5) << "sound back on frame 173, as loud as before";
    }
  }
  k.runTo(198);
  EXPECT_FALSE(p.ownerSignals()) << "played out with the stop";
  EXPECT_EQ(k.h.events("attacker_dropped").back()->frame, k.matchFrameOf(198));
  k.runTo(199);
  EXPECT_EQ(k.framesOf("endAct", 2), frames(131, 198)) << "68 freeze steps";
  EXPECT_EQ(k.framesOf("endBisha", 2), std::vector<int>{132}) << "once, when the state it wrote reads 13";
  EXPECT_EQ(p.release(198), (Strings{"isApplyG true", "idle", "hp=1000"}));
  EXPECT_EQ(k.framesOf("endSlowDown"), std::vector<int>{198});
  EXPECT_EQ(k.framesOf("finish"), std::vector<int>{199});
  EXPECT_EQ(k.ended(), "finish");
  EXPECT_TRUE(k.framesOf("gotoAndStop \"被打\"").empty());
  EXPECT_TRUE(k.h.events("script_stopped").empty());
}

TEST(PelvastVelMoraB, TheOwnersHitsFromFrame2OnAreBankedAndTakenAtOnceThenTheTargetIsShownBeingHit) {
  Pelvast p;
  assistkit::Kit& k = p.k;
  k.opp->fighter->setX(k.owner->fighter->x() + 60);
  k.call();
  // Three chain steps of 30 each: one before time stops, two while it stands still.
  for (int at : {40, 140, 170}) {
    k.runTo(at);
    k.h.match().touch(1, "k1atm", 13, 15);
    k.h.play(1, "砍1");
    if (at == 40) {
      k.runTo(130);
      EXPECT_EQ(k.target().hp(), 970) << "the hit before time stands still shows until the first step";
      k.runTo(131);
      EXPECT_EQ(k.target().hp(), 1000) << "handed back and banked";
    }
  }
  k.runTo(197);
  ASSERT_EQ(k.h.events("hit").size(), 3u);
  EXPECT_EQ(k.target().hp(), 1000);
  EXPECT_EQ(k.root->get("fthp").number(), 90);
  k.runTo(214);
  EXPECT_EQ(p.release(198).back(), "hp=910") << "the whole bank of 90 at once";
  EXPECT_TRUE(k.framesOf("finish").empty());
  EXPECT_EQ(k.did(200), (Strings{"gotoAndStop \"被打\"", "isAllowBeHit=true"}));
  EXPECT_EQ(k.did(201), Strings{"isAllowBeHit=true"});
  EXPECT_EQ(k.framesOf("removeSelf"), std::vector<int>{214});
  EXPECT_EQ(k.ended(), "removeSelf");
  EXPECT_EQ(k.target().hp(), 910);
}

TEST(PelvastVelMoraB, TakenAwayWhileTimeStandsStillTheTargetIsReleasedTheBankTakenAndTheGameLoudAndFastAgain) {
  Pelvast p;
  assistkit::Kit& k = p.k;
  p.sound().setVolume(0.8);
  k.call();
  k.runTo(150);
  k.target().setHp(900);
  k.runTo(151);
  k.h.match().removeAssist(1);
  EXPECT_EQ(p.sound().volume(), 0.8);
  EXPECT_EQ(k.h.calls("endSlowDown").size(), 1u);
  EXPECT_EQ(k.target().hp(), 900) << "the bank taken";
  EXPECT_EQ(k.h.calls("idle").back()->recvSide, 2) << "released to standing";
  const std::uint64_t removed = k.h.match().frame();
  k.h.step(10);
  for (const auto& e : k.h.trace().entries())
    if (e.frame > removed && e.recvSide == 2 && e.clip != "mc") ADD_FAILURE() << "still acts on the target: " << e.call;
  EXPECT_EQ(k.target().hp(), 900);
}

}  // namespace
