// quenth_over_heaven through its module, for the probe fighter against the template fighter: the voice
// calls and their count across calls, the kill of every ninth, the banked time stop of a guarding owner who
// pays 150 qi, and a voice line that cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media/media.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/built_movies.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/quenth_over_heaven.so";
// How long heaven1 to heaven8 play, in frames.
constexpr int kLineFrames[] = {75, 60, 90, 54, 66, 84, 72, 96};

// The movie loaded for the probe (side 1, the owner) against the template fighter (side 2, the target),
// with the root's frames followed through its jumps: what the root did on a frame of the call is what it
// did on the displayed frame at whose end it showed that frame.
struct Quenth {
  assistkit::Kit k{testkit::movie(kFile)};
  testkit::ScriptErrors errors;
  std::map<int, std::uint64_t> shown;  // root frame -> the displayed frame that ended on it, in this call

  api::Fighter& owner() { return *k.owner->fighter; }
  api::Fighter& target() { return k.target(); }
  media::SoundService& sound() { return k.h.match().sound(); }

  void step() {
    k.h.step();
    shown[k.root->currentFrame()] = k.h.match().frame();
  }
  void call() {
    k.call();
    shown = {{2, k.callFrame}};
  }
  // Steps until the root shows frame f in this call (at most `limit` frames).
  void runTo(int f, int limit = 1000) {
    for (int i = 0; i < limit && !shown.contains(f); ++i) step();
    ASSERT_TRUE(shown.contains(f)) << "the root never showed frame " << f;
  }
  // Steps until the call has ended and the root rests on frame 1 again.
  void runToEnd(int limit = 1000) {
    for (int i = 0; i < limit && k.ended().empty(); ++i) step();
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    step();
    EXPECT_EQ(k.root->currentFrame(), 1);
  }
  std::uint64_t endFrame() { return k.h.events("assist_ended").back()->frame; }
  // The displayed frame of root frame f, on which the call ends: the engine sends an ended call's root back
  // to frame 1 within that frame, so it is the one after the frame before.
  std::uint64_t endOn(int f) { return shown.at(f - 1) + 1; }

  // What the root did on the displayed frame that ended on root frame f, to side `recvSide` (0: either).
  Strings did(int f, int recvSide = 2) {
    Strings out;
    if (!shown.contains(f)) return out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && (e.isCall() || e.isSet()) && !assistkit::isRoad(e) && e.frame == shown.at(f) &&
          (recvSide == 0 || e.recvSide == recvSide))
        out.push_back(assistkit::text(e));
    return out;
  }
  // The displayed frames of this call, counted from the call's frame 2, on which the root made `what`.
  std::vector<int> offsetsOf(const std::string& what) {
    std::vector<int> out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && (e.isCall() || e.isSet()) && e.frame >= k.callFrame && assistkit::text(e) == what)
        out.push_back(static_cast<int>(e.frame - k.callFrame));
    return out;
  }
  // The voice lines that started in this call.
  Strings linesPlayed() {
    Strings out;
    for (const auto& ev : sound().events(media::SoundEvent::Kind::Play))
      if (ev.frame >= k.callFrame) out.push_back(ev.sound);
    return out;
  }
  void expectNoScriptError() {
    Strings found = errors.take(k.h);
    EXPECT_TRUE(found.empty()) << testkit::joined(found);
  }
  // A call of the guarding owner with that much qi.
  void guardAndCall(double qi) {
    owner().setActionState(api::action_state::guarding);
    owner().setQi(qi);
    call();
  }
};

TEST(QuenthOverHeaven, VoiceCallsPlayTheLinesInTurnTheNinthKillsAndTheTenthStartsAgain) {
  Quenth q;
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("voice call " + std::to_string(n));
    q.owner().setFzqi(0);
    q.call();
    q.runTo(30);
    EXPECT_EQ(q.k.root->currentLabel(), "loop") << "waits for its line";
    EXPECT_EQ(q.linesPlayed(), Strings{"heaven" + std::to_string(n)});
    EXPECT_EQ(q.owner().fzqi(), 0) << "fzqi is written only when the line has ended";
    q.runToEnd();
    EXPECT_EQ(q.k.ended(), "finish");
    // The line starts on frame 24 and has played kLineFrames frames later; the call ends with it at the start
    // of the next frame, the one that the trace gives (a call on it finds the assist free).
    EXPECT_EQ(q.endFrame(), q.k.matchFrameOf(24) + kLineFrames[n - 1]);
    EXPECT_EQ(q.offsetsOf("ghostStep"), std::vector<int>{22});
    EXPECT_EQ(q.offsetsOf("endGhostStep"), std::vector<int>{static_cast<int>(q.endFrame() - q.k.callFrame)});
    EXPECT_EQ(q.owner().fzqi(), 50);
    EXPECT_EQ(q.k.root->get("ohCount").number(), n);
  }

  // The ninth: no line, the count starts again and the target is killed.
  q.call();
  q.runToEnd();
  EXPECT_TRUE(q.linesPlayed().empty());
  EXPECT_EQ(q.k.root->get("ohCount").number(), 0);
  EXPECT_EQ(q.did(150, 1), (Strings{"ghostStep", "endShadow", "gotoAndPlay \"heaven\"", "endGhostStep"}))
      << "frame 24 goes to \"heaven\", whose frame 150 runs at once";
  EXPECT_EQ(q.did(151, 1), Strings{"shine 0"});
  EXPECT_EQ(q.did(151), (Strings{"hp=0", "gotoAndStop \"被打\"", "isAllowBeHit=true"}));
  EXPECT_EQ(q.did(152), Strings{"isAllowBeHit=true"});
  EXPECT_EQ(q.k.ended(), "removeSelf");
  EXPECT_EQ(q.endFrame(), q.endOn(179));
  EXPECT_EQ(q.target().hp(), 0);
  EXPECT_EQ(q.k.h.events("knockout").size(), 1u);

  // The tenth plays the first line again.
  q.call();
  q.runTo(30);
  EXPECT_EQ(q.linesPlayed(), Strings{"heaven1"});
  q.runToEnd();
  EXPECT_EQ(q.k.ended(), "finish");
  q.expectNoScriptError();
}

TEST(QuenthOverHeaven, OnlyAGuardingOwnerWith150QiStopsTimeAndTheStopLeavesTheCountAlone) {
  struct Case {
    const char* name;
    int state;
    double qi;
    bool stops;
    double qiLeft;
  };
  const Case cases[] = {
      {"guarding with exactly 150 qi", api::action_state::guarding, 150, true, 0},
      {"guarding with 300 qi", api::action_state::guarding, 300, true, 150},
      {"guarding with 149 qi", api::action_state::guarding, 149, false, 149},
      {"standing with 300 qi", api::action_state::standing, 300, false, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quenth q;
    q.call();  // a voice call first: line 1
    q.runToEnd();
    q.owner().setActionState(c.state);
    q.owner().setQi(c.qi);
    q.call();
    q.runTo(c.stops ? 251 : 30);
    EXPECT_EQ(q.owner().qi(), c.qiLeft);
    EXPECT_EQ(q.linesPlayed(), c.stops ? Strings{} : Strings{"heaven2"});
    q.runToEnd();
    EXPECT_EQ(q.k.root->get("ohCount").number(), c.stops ? 1 : 2);
    // The next voice call goes on with the count.
    q.owner().setActionState(api::action_state::standing);
    q.call();
    q.runTo(30);
    EXPECT_EQ(q.linesPlayed(), Strings{c.stops ? "heaven2" : "heaven3"});
    q.runToEnd();
    q.expectNoScriptError();
  }
}

TEST(QuenthOverHeaven, TheStopSilencesHoldsAndBanksFrom251To525AndTakesTheBankAtOnce) {
  struct Loss {
    int after;  // the loss comes after this root frame
    double hpAfter;
  };
  struct Case {
    const char* name;
    double hpAtStart;
    std::vector<Loss> losses;
    double bank;
    const char* release;  // the release's write of the target's hp
    bool hurtShown;
  };
  const Case cases[] = {
      {"nothing banked", 1000, {}, 0, "hp=1000", false},
      {"130 banked, 30 of them before the first freeze step",
       1000,
       {{252, 970}, {300, 950}, {400, 950}},
       130,
       "hp=870",
       true},
      {"a bank beyond the hit points left", 100, {{300, 40}, {310, 40}}, 120, "hp=0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quenth q;
    q.sound().setVolume(0.5);
    q.target().setHp(c.hpAtStart);
    q.guardAndCall(150);
    q.runTo(251);
    EXPECT_EQ(q.did(251, 1), (Strings{"ghostStep", "endShadow", "gotoAndPlay \"velmora\"", "qi=0", "endGhostStep"}))
        << "frame 24 goes to \"velmora\", whose frame 251 runs at once";
    q.runTo(254);
    EXPECT_EQ(q.sound().volume(), 0.5);
    for (const Loss& l : c.losses) {
      q.runTo(l.after);
      q.target().setHp(l.hpAfter);
      q.runTo(l.after < 256 ? 256 : l.after + 1);
      EXPECT_EQ(q.target().hp(), c.hpAtStart) << "handed back by the next freeze step";
    }
    q.runTo(300);
    const int held = q.k.opp->bodyClip()->currentFrame();
    EXPECT_EQ(q.did(300).front(), "gotoAndStop " + std::to_string(held));
    q.runTo(452);
    EXPECT_EQ(q.sound().volume(), 0) << "silent from frame 255 to 452";
    q.runTo(453);
    EXPECT_EQ(q.sound().volume(), 0.5) << "as loud as before the stop";
    q.runTo(524);
    EXPECT_EQ(q.target().hp(), c.hpAtStart) << "the losses do not show before the release";
    q.runTo(525);
    EXPECT_EQ(q.did(525).back(), c.release);
    EXPECT_EQ(q.k.root->get("fthp").number(), c.bank);
    q.runToEnd();

    // 270 freeze steps, one on each frame from 256 to 525; the slow motion of the four on-steps ends at the
    // release.
    const std::vector<int> freezeSteps = q.offsetsOf("endAct");
    ASSERT_EQ(freezeSteps.size(), 270u);
    EXPECT_EQ(freezeSteps.front(), static_cast<int>(q.shown.at(256) - q.k.callFrame));
    EXPECT_EQ(freezeSteps.back(), static_cast<int>(q.shown.at(525) - q.k.callFrame));
    EXPECT_EQ(q.offsetsOf("slowDown 2").size(), 4u);
    EXPECT_EQ(q.offsetsOf("endSlowDown"), std::vector<int>{static_cast<int>(q.shown.at(525) - q.k.callFrame)});
    if (c.hurtShown) {
      EXPECT_EQ(q.did(527), (Strings{"gotoAndStop \"被打\"", "isAllowBeHit=true"}));
      EXPECT_EQ(q.did(528), Strings{"isAllowBeHit=true"});
      EXPECT_EQ(q.k.ended(), "removeSelf");
      EXPECT_EQ(q.endFrame(), q.endOn(545));
    } else {
      EXPECT_EQ(q.k.ended(), "finish");
      EXPECT_EQ(q.endFrame(), q.endOn(526));
      EXPECT_TRUE(q.offsetsOf("gotoAndStop \"被打\"").empty());
    }
    EXPECT_GE(q.target().hp(), 0);
    q.expectNoScriptError();
  }
}

TEST(QuenthOverHeaven, ALethalHitDuringTheStopEndsTheBankAtTheKnockOut) {
  // The owner's chain step takes the frozen target's last 20 hit points: the target is knocked out and the
  // match decided. The freeze steps that follow find it below the reference, but the engine refuses their
  // hand-back: no write is traced, the bank stays as it stood, and the empty bank ends the call on 526.
  Quenth q;
  q.target().setHp(20);
  q.guardAndCall(150);
  q.runTo(300);
  q.k.h.match().touch(1, "k1atm", 13, 15);
  q.k.h.play(1, "砍1");
  q.runTo(310);
  ASSERT_TRUE(q.k.h.match().over());
  const std::uint64_t over = q.k.h.events("match_over").at(0)->frame;
  q.runToEnd();
  std::vector<std::string> hpWrites;
  for (const auto& e : q.k.h.trace().entries())
    if (e.clip == q.k.root->name() && e.set == "hp" && e.frame > over) hpWrites.push_back(assistkit::text(e));
  EXPECT_TRUE(hpWrites.empty()) << testkit::joined(hpWrites);
  EXPECT_EQ(q.k.root->get("fthp").number(), 0);
  EXPECT_EQ(q.target().hp(), 0);
  EXPECT_EQ(q.k.ended(), "finish");
  EXPECT_EQ(q.endFrame(), q.endOn(526));
  q.expectNoScriptError();
}

TEST(QuenthOverHeaven, TheHurtShowOfABankedStopHitsTheTargetWithItsMove) {
  Quenth q;
  q.guardAndCall(150);
  q.runTo(300);
  q.target().setHp(900);
  q.runToEnd();
  bool hit = false;
  for (const auto* e : q.k.h.events("hit"))
    if (e->frame >= q.shown.at(527) && e->fields.at("move") == "konoquenthda") hit = true;
  EXPECT_TRUE(hit) << "the target armed on frame 527 takes the hit of konoquenthda";
  EXPECT_LT(q.target().hp(), 900);
}

TEST(QuenthOverHeaven, AVoiceLineThatCannotStartEndsTheCallOnFrame24) {
  Quenth q;
  // Every channel busy with a long sound.
  const media::Library busy = media::Library("busy").sound("drone", 10000);
  for (int i = 0; i < q.sound().maxChannels(); ++i) ASSERT_NE(busy.newSound("drone")->play(q.sound()), nullptr);
  q.owner().setFzqi(0);
  q.call();
  q.runToEnd();
  EXPECT_EQ(q.k.ended(), "finish");
  EXPECT_EQ(q.endFrame(), q.k.matchFrameOf(24)) << "no wait for a line that is not playing";
  EXPECT_EQ(q.owner().fzqi(), 50);
  EXPECT_EQ(q.offsetsOf("endGhostStep"), std::vector<int>{22});
  EXPECT_EQ(q.k.root->get("ohCount").number(), 1);
  EXPECT_TRUE(q.k.root->get("s1").isNull());
  q.expectNoScriptError();
}

}  // namespace
