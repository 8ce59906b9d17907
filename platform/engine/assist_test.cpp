// The engine's assist side, through the contract fixture (testing/fixtures/contract_assist.cpp) loaded for
// the probe fighter on side 1 against the probe on side 2.
#include "platform/engine/assist.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testing/harness.hpp"

using testkit::Harness;
using testkit::kProbe;

namespace {

constexpr const char* kContract = "assets/test/contract_assist.so";

struct Contract : ::testing::Test {
  Harness h;
  engine::Side* owner = &h.load(1, kProbe);
  engine::Side* opp = &h.load(2, kProbe);
  display::Clip* root = nullptr;

  void SetUp() override {
    h.match().addAssist(1, testkit::movie(kContract));
    root = owner->attackers.assistRoot().get();
    h.step();
  }
  double num(const char* member) const { return root->get(member).number(); }
  // Calls the assist on that path and steps once: the root shows frame 2, whose script jumps to the path's
  // label, whose frame runs in that same displayed frame.
  void call(const char* path) {
    root->set("path", path);
    h.match().callAssist(1);
    h.step();
  }
  std::string lastEnd() {
    auto ends = h.events("assist_ended");
    return ends.empty() ? "" : ends.back()->fields["how"].get<std::string>();
  }
  std::vector<std::string> hitMoves() {
    std::vector<std::string> out;
    for (const auto* e : h.events("hit"))
      out.push_back(e->fields["move"].get<std::string>() + " " +
                    std::to_string(static_cast<int>(e->fields["damage"].get<double>())));
    return out;
  }
};

TEST_F(Contract, LoadedOnceWithItsControllerBeforeFrameOneAndRestingThereUntilCalled) {
  EXPECT_TRUE(root->get("ctrlAtRest").isTrue()) << "setAssistCtrler comes before frame 1";
  EXPECT_EQ(num("rests"), 1);
  EXPECT_EQ(h.events("assist_loaded").size(), 1u);
  h.step(5);
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_FALSE(root->visible);
  EXPECT_TRUE(root->get("calls").isUndefined());
  try {
    h.match().addAssist(1, testkit::movie(kContract));
    ADD_FAILURE() << "a second assist for one side";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "side 1 already has an assist");
  }
}

TEST_F(Contract, FinishEndsTheCallWhereItStandsThenTheRootRestsOnFrameOneAndTheNextCallFindsItsState) {
  call("finish");
  EXPECT_EQ(lastEnd(), "finish");
  EXPECT_TRUE(root->get("afterEnd").isTrue()) << "the rest of the script that finished still runs";
  h.step(3);
  EXPECT_TRUE(root->get("late").isUndefined()) << "no later frame script of the call";
  EXPECT_EQ(root->currentFrame(), 1) << "back on frame 1 at the engine's step";
  EXPECT_EQ(num("rests"), 2) << "whose script ran again";
  EXPECT_FALSE(root->visible);
  EXPECT_FALSE(root->isPlaying());

  const double ticks = num("ticks");
  h.step(4);
  EXPECT_EQ(num("ticks"), ticks + 4) << "its handler runs on between calls";
  // Between calls the controller's jumps do nothing.
  static_cast<api::AssisterCtrler&>(*owner->attackers.assister()).gotoAndPlay(api::FrameRef(std::string("playout")));
  h.step();
  EXPECT_EQ(root->currentFrame(), 1);

  call("playout");
  EXPECT_EQ(num("calls"), 2) << "the second call finds the first call's fields";
  EXPECT_EQ(h.events("assist_called").back()->fields["call"], 2);
  h.match().callAssist(1);  // a call while one runs changes nothing
  EXPECT_EQ(h.events("assist_called").size(), 2u);
}

TEST_F(Contract, RemoveSelfThenAddAttackerStillSpawnsAClipThatPlaysOnInTheOwnersListWithTheAssistsMove) {
  h.match().touch(1, "orbatm", 1, 6);
  call("spawn");
  EXPECT_EQ(lastEnd(), "removeSelf");
  EXPECT_NE(owner->mc->getAttacker("orb"), nullptr) << "in the owner's attacker list";
  EXPECT_EQ(hitMoves(), (std::vector<std::string>{"orb 25"})) << "with the assist's definition";
  h.step(3);
  EXPECT_NE(owner->mc->getAttacker("orb"), nullptr) << "playing on after the call";
  h.step(5);
  EXPECT_EQ(owner->mc->getAttacker("orb"), nullptr);
  EXPECT_EQ(h.events("attacker_dropped").back()->fields["why"], "played out");
}

TEST_F(Contract, FinishFromAHandlerStopsTheSpanAndAPlayedOutCallRestsOnFrameOne) {
  call("handler");
  h.step(10);
  EXPECT_EQ(num("enderRuns"), 2);
  EXPECT_EQ(lastEnd(), "finish");
  EXPECT_TRUE(root->get("late").isUndefined()) << "frame 15 never runs";
  EXPECT_EQ(root->currentFrame(), 1);

  const double x0 = owner->motion.x();
  call("playout");  // frame 20
  EXPECT_TRUE(root->visible);
  h.step(2);  // frames 21 and 22: the move of frame 22 comes before its damping stops the root
  EXPECT_EQ(root->x, x0 + 4 * 3 * owner->motion.direct());
  h.step(3);  // frames 23 to 25
  EXPECT_EQ(lastEnd(), "finish") << "still the call before";
  h.step();  // past frame 25, back to 1
  EXPECT_EQ(lastEnd(), "played out");
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_EQ(root->x, x0 + 4 * 3 * owner->motion.direct());
}

TEST_F(Contract, TheRootsHitAreaUsesTheAssistsMoveHitsAgainInTheNextCallAndJustHitCountsOnlyThisCall) {
  // The root stands where its owner stood; the area reaches 50 px in front of it.
  auto strike = [&](double gap) {
    opp->motion.setX(owner->motion.x() + gap * owner->motion.direct());
    call("strike");
    h.step(4);
    bool struck = root->get("struck").isTrue();
    h.step(20);
    return struck;
  };
  EXPECT_TRUE(strike(50));
  EXPECT_EQ(hitMoves(), (std::vector<std::string>{"k1 40"})) << "the assist's k1, not the owner's";
  EXPECT_FALSE(strike(600)) << "a hit of the call before does not count";
  EXPECT_TRUE(strike(50));
  EXPECT_EQ(hitMoves().size(), 2u) << "the same area hits again in a new call";
}

// A clip that asks on every frame learns on which frames its move hit: each hit is reported once, to the
// first justHit of its move after it.
TEST_F(Contract, JustHitReportsEachHitOnceToTheFirstQuestionAboutItsMove) {
  api::AssisterCtrler& a = *owner->attackers.assister();
  opp->motion.setX(owner->motion.x() + 50 * owner->motion.direct());
  call("strike");
  h.step(4);  // the area hits in the engine step of frame 16; frame 18 asks
  ASSERT_TRUE(root->get("struck").isTrue());
  EXPECT_FALSE(a.justHit("k1")) << "the hit was reported to frame 18's question";
  owner->attackers.assister()->hitWith("k1");
  owner->attackers.assister()->hitWith("k1");
  EXPECT_TRUE(a.justHit("k1"));
  EXPECT_FALSE(a.justHit("k1")) << "two hits before one question are one report";
  EXPECT_FALSE(a.justHit("k9"));
}

// An assist that hops (a move of its own with an upward speed) falls back under the rules' gravity and lands
// on the floor; one that only stands in the air stays there.
TEST_F(Contract, AnAssistThatHopsFallsBackToTheFloorAndOneSetInTheAirStays) {
  api::AssisterCtrler& a = *owner->attackers.assister();
  call("playout");  // moves along x and plays out after frame 25
  root->y = -5;
  h.step();
  EXPECT_EQ(root->y, -5) << "no hop, no fall";
  a.move(0, -1);
  std::vector<double> ys;
  for (int i = 0; i < 4; ++i) {
    h.step();
    ys.push_back(root->y);
  }
  EXPECT_EQ(ys, (std::vector<double>{-5, -4, -2, 0})) << "up 1 a frame, down 1 more each frame, stopped by the floor";
}

TEST_F(Contract, RemovedMidCallTheCallEndsFrameOneRunsOnceMoreAndEveryHandlerEndsWithTheRoot) {
  h.match().touch(1, "orbatm", 1, 6);
  call("handler");  // frame 12 registers "ender" beside the call's "tick"
  EXPECT_TRUE(root->hasFrameHandler("ender"));
  h.step();
  const double rests = num("rests");
  std::shared_ptr<display::Clip> kept = owner->attackers.assistRoot();
  h.match().removeAssist(1);
  EXPECT_EQ(lastEnd(), "removed");
  EXPECT_EQ(h.events("assist_removed").size(), 1u);
  EXPECT_EQ(num("rests"), rests + 1) << "frame 1's script ran once more";
  EXPECT_EQ(kept->parent(), nullptr) << "off the fight layer";
  EXPECT_FALSE(kept->hasFrameHandlers()) << "its handlers ended with it";
  EXPECT_EQ(owner->attackers.assister(), nullptr);
  const double ticks = num("ticks");
  h.step(5);
  EXPECT_EQ(num("ticks"), ticks);
  EXPECT_EQ(num("enderRuns"), 1) << "the handler that would have finished the call never ran again";
  h.match().callAssist(1);  // no assist: nothing
  h.match().removeAssist(1);
  EXPECT_EQ(h.events("assist_removed").size(), 1u);

  // Removed at rest, with a clip it added still playing: the clip plays on in the owner's list, and the side
  // may take an assist again.
  h.match().addAssist(1, testkit::movie(kContract));
  kept = owner->attackers.assistRoot();  // held past its removal, for the reads below
  root = kept.get();
  h.step();
  call("spawn");
  h.step();
  const double restsAtRest = num("rests");
  h.match().removeAssist(1);
  EXPECT_EQ(num("rests"), restsAtRest) << "at rest on frame 1, which ran when it came there";
  EXPECT_NE(owner->mc->getAttacker("orb"), nullptr);
  h.step(8);
  EXPECT_EQ(owner->mc->getAttacker("orb"), nullptr);
  EXPECT_EQ(h.events("attacker_dropped").back()->fields["why"], "played out");
}

// A knocked-out owner's assist leaves with it at the end of its knock-out frame, as removeAssist takes it away:
// the call ends, frame 1 runs once more, the root leaves the fight layer, and there is nothing left to call.
// The winner's call plays on through the knock-out frames to its own end.
TEST_F(Contract, AKnockedOutOwnersAssistLeavesWithItAndTheWinnersCallPlaysOn) {
  call("playout");
  const double rests = num("rests");
  std::shared_ptr<display::Clip> kept = owner->attackers.assistRoot();
  owner->fc->loseHp(owner->gauges.hp());
  h.step();
  ASSERT_TRUE(h.match().over());
  EXPECT_EQ(lastEnd(), "removed");
  ASSERT_EQ(h.events("assist_removed").size(), 1u);
  EXPECT_EQ(h.events("assist_removed")[0]->frame, h.events("knockout").at(0)->frame + 1);
  EXPECT_EQ(kept->get("rests").number(), rests + 1) << "frame 1's script ran once more";
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(owner->attackers.assister(), nullptr);
  h.match().callAssist(1);
  EXPECT_EQ(h.events("assist_called").size(), 1u);
}

TEST_F(Contract, TheWinnersCallPlaysOnThroughTheKnockOutFrames) {
  call("playout");
  opp->fc->loseHp(opp->gauges.hp());
  h.step();
  ASSERT_TRUE(h.match().over());
  EXPECT_TRUE(owner->attackers.assistCalling());
  h.step(6);
  EXPECT_EQ(lastEnd(), "played out");
  EXPECT_TRUE(h.events("assist_removed").empty());
}

// The banked time stop, called by an owner who is knocked out before it stops time: it never starts, so it
// never holds the winner.
TEST(AssistCalls, AKnockedOutOwnersTimeStopNeverStarts) {
  Harness h;
  engine::Side& owner = h.load(1, "assets/fighter/tobrask_template.so");
  h.load(2, "assets/fighter/tobrask_template.so");
  h.match().addAssist(1, testkit::movie("assets/fighter/fz/pelvast_vel_mora_b.so"));
  h.step();
  h.match().callAssist(1);
  h.step(50);
  owner.fc->loseHp(owner.gauges.hp());
  h.step(200);
  EXPECT_TRUE(h.events("attacker_added").empty()) << "no marker \"velmora\": time never stopped";
  EXPECT_EQ(h.events("assist_removed").size(), 1u);
}

// A call that has run the rules' longest call is ended by the engine, as finish() would end it: the root goes
// back to frame 1, whose script runs, and the next call starts afresh.
TEST(AssistCalls, ACallThatRunsPastTheLongestCallIsEndedByTheEngine) {
  engine::MatchOptions options;
  options.rules.assistCallFrames = 3;
  Harness h(1, options);
  h.load(1, kProbe);
  h.load(2, kProbe);
  h.match().addAssist(1, testkit::movie(kContract));
  display::Clip& root = *h.side(1).attackers.assistRoot();
  h.step();
  root.set("path", "playout");  // frames 20 to 25: longer than 3
  h.match().callAssist(1);
  const std::uint64_t called = h.match().frame();
  h.step(3);
  auto ends = h.events("assist_ended");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]->fields["how"], "ran out");
  EXPECT_EQ(ends[0]->frame, called + 3);
  const double rests = root.get("rests").number();
  h.step();
  EXPECT_EQ(root.currentFrame(), 1);
  EXPECT_EQ(root.get("rests").number(), rests + 1) << "frame 1's script ran";
  h.match().callAssist(1);
  EXPECT_EQ(h.events("assist_called").size(), 2u);
}

TEST(AssistCalls, ARandomPlayerWithAnAssistCallsItNowAndThenAndOneWithoutDrawsAsBefore) {
  auto run = [](bool withAssist) {
    Harness h(7);
    h.load(1, kProbe);
    h.load(2, kProbe);
    if (withAssist) h.match().addAssist(1, testkit::movie(kContract));
    h.match().setInput(1, engine::randomInput());
    h.match().setInput(2, engine::randomInput());
    h.step(3000);
    return h.events("assist_called").size();
  };
  EXPECT_GE(run(true), 2u);
  EXPECT_EQ(run(false), 0u);
}

}  // namespace
