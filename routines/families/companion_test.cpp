// The companion clip (routines/families/companion.hpp): pelvast's FELDROSK_11 and Calvoren版quenth's VELMORA_12,
// commanded by their bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "testing/wrapper_test_kit.hpp"

namespace {

using api::Slot;
using display::Value;
using testkit::slotText;
using wrapperkit::kPelvast;
using wrapperkit::kQuenth;
using wrapperkit::Wrapper;

// The fighters far apart, the opponent unhittable: the companion plays its route alone.
void alone(Wrapper& w) {
  testkit::apart(w.h, 600);
  w.p2->fighter->setIsAllowBeHit(false);
}

// The slots' texts in the order given, parted by single spaces; a closed slot shows as "-", so
// five closed ones read "- - - - -".
std::string slots(engine::Side& s, std::initializer_list<Slot> list) {
  std::string out;
  for (Slot slot : list) out += (out.empty() ? "" : " ") + slotText(s, slot);
  return out;
}

TEST(Companion, WithoutACommandItRunsItsOwnAttackOpensItsWindowAndIsGoneAfterFrame32) {
  Wrapper w;
  alone(w);
  w.h.play(1, "砍3");
  // The companion appears within this step, and its frame 1 has already written the link fields
  // checked below.
  w.h.step();
  ASSERT_TRUE(w.companion());
  EXPECT_EQ(w.field("SP"), Value(true));
  EXPECT_EQ(w.field("SPstate"), Value(0));
  ASSERT_TRUE(w.stepToCompanionFrame(16));
  EXPECT_EQ(w.field("SPstate"), Value(11));
  EXPECT_EQ(slots(*w.p1, {Slot::attack, Slot::bisha, Slot::bishaUP, Slot::bishaSUPER}), "砍4 必杀 必杀 必杀");
  ASSERT_TRUE(w.stepToCompanionFrame(28));
  // State and presence are separate: at -1 the companion takes no further route that waits for a
  // positive state, while SP stays true and keeps a second one from being summoned.
  EXPECT_EQ(w.field("SPstate"), Value(-1));
  EXPECT_EQ(w.field("SP"), Value(true)) << "closing";
  // Frame 31 is the last one that can be waited for, since END removes the clip on 32; the plain
  // step after it goes there.
  ASSERT_TRUE(w.stepToCompanionFrame(31));
  w.h.step();
  EXPECT_FALSE(w.companion()) << "END on frame 32";
  EXPECT_EQ(w.field("SP"), Value(false));
  // NaN is not equal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(w.number("SPX")));
  EXPECT_TRUE(std::isnan(w.number("SPY")));
  EXPECT_EQ(w.field("forHit"), Value(false));
}

TEST(Companion, TheBarragesWindowHoldsZhao32OnFrame81OnlyWhileItsStateStaysUntilEnd) {
  Wrapper w;
  alone(w);
  w.h.play(1, "招3");
  ASSERT_TRUE(w.stepToCompanionFrame(81));
  EXPECT_EQ(w.field("SPstate"), Value(16));
  EXPECT_EQ(slots(*w.p1, {Slot::zhao3, Slot::skill2}), "招32 砍技2");
  // The window was open on frame 81 alone. On the eleven frames after it the slot is closed
  // although the state is still 16, which shows that the state does not keep the slot open.
  for (int f = 82; f <= 92; ++f) {
    ASSERT_TRUE(w.stepToCompanionFrame(f));
    EXPECT_EQ(slotText(*w.p1, Slot::zhao3), "-") << "frame " << f;
    EXPECT_EQ(w.field("SPstate"), Value(16)) << "frame " << f;
  }
  ASSERT_TRUE(w.stepToCompanionFrame(93));
  EXPECT_EQ(w.field("SPstate"), Value(-1));
  // Proves that the barrage was started at some point, not that it still sounds.
  EXPECT_TRUE(w.companionClip()->soundStarted(2));
}

TEST(Companion, TheRushHalvesTheOwnersSpeedLocksItsSlotsEveryFrameAndGivesTheSpeedBackAt162) {
  // 10 is the one speed that the rush halves; 8 stands for any other, which must come through
  // untouched.
  for (double speed : {10.0, 8.0}) {
    SCOPED_TRACE(speed);
    Wrapper w;
    alone(w);
    w.h.play(1, "砍技1");
    ASSERT_TRUE(w.stepToCompanionFrame(105));
    // Set on the frame just before the halving on 106, so that the rush meets exactly this speed.
    w.p1->fc->setSpeed(speed);
    ASSERT_TRUE(w.stepToCompanionFrame(106));
    EXPECT_EQ(w.p1->fc->speed(), speed == 10 ? 5 : speed);
    EXPECT_EQ(w.field("walk"), Value(true));
    // An early frame, a middle one and the last before the release on 162: the locks must hold
    // throughout, not just when the rush begins.
    for (int f : {107, 130, 161}) {
      ASSERT_TRUE(w.stepToCompanionFrame(f));
      EXPECT_EQ(slots(*w.p1, {Slot::attack, Slot::zhao3, Slot::skill2, Slot::bisha, Slot::dash}), "- - - - -")
          << "frame " << f;
    }
    ASSERT_TRUE(w.stepToCompanionFrame(162));
    // One check covers both cases: 5 goes back to 10, and 8 was never changed.
    EXPECT_EQ(w.p1->fc->speed(), speed);
    EXPECT_EQ(w.field("SPstate"), Value(12));
    EXPECT_EQ(w.field("walk"), Value(false));
    EXPECT_EQ(slots(*w.p1, {Slot::zhao3, Slot::skill2, Slot::bisha, Slot::bishaUP, Slot::bishaSUPER, Slot::attack}),
              "招3 砍技2 必杀 必杀 必杀 k5");
  }
}

TEST(Companion, ARushCutOffByTheRecallGivesTheOwnersSpeedBackAndARecallInEndDoesNotRestartIt) {
  Wrapper w;
  alone(w);
  w.h.play(1, "砍技1");
  ASSERT_TRUE(w.stepToCompanionFrame(120));
  // Frame 120 lies between the halving on 106 and the return on 162, so the speed is still the
  // rush's when the recall comes.
  ASSERT_EQ(w.p1->fc->speed(), 5);
  w.h.play(1, "被打");  // the owner is hit: the recall
  w.h.step();
  ASSERT_TRUE(w.companion());
  EXPECT_EQ(w.companion()->clip->currentLabel(), "end");
  // Noted in order to see the next step move on by one frame; a recall that jumped to "end" again
  // would not get past its start.
  const int endFrame = w.companion()->clip->currentFrame();
  w.h.step();
  EXPECT_EQ(w.companion()->clip->currentFrame(), endFrame + 1) << "the recall does not restart end";
  w.h.step(3);
  EXPECT_FALSE(w.companion());
  // The script on frame 162 was never reached, so the 10 can only come from END.
  EXPECT_EQ(w.p1->fc->speed(), 10) << "the rush's speed given back at its end";
  EXPECT_EQ(w.field("walk"), Value(false));
}

TEST(Companion, TheDragPutsTheOpponentAtTheGripPointOnTheCompanionsSideWhileADraggingHitIsRegistered) {
  for (int direct : {1, -1}) {
    Wrapper w;
    alone(w);
    w.h.play(1, "砍3");
    w.h.step();
    routines::Companion* c = w.companionClip();
    ASSERT_NE(c, nullptr);
    // Set by hand in place of the route's faceOwner script, so that both sides can be tried
    // without turning the fighter.
    c->selfDirect = direct;
    c->x = 300;
    c->y = -100;
    // Taken before the step without a hit, so a write made too early would appear in the list and
    // fail the comparison.
    const size_t from = w.mark();
    w.h.step();  // no dragging hit registered: the opponent stays
    // Registered with false, the value that follow asks for with "zh3".
    w.p1->hits.land("zh3", w.h.match().frame() + 5, false);
    w.h.step();
    std::vector<std::string> writes;
    for (const auto& call : w.calls("SP", from))
      if (call.rfind("Fighter.", 0) == 0) writes.push_back(call);
    // The grip point stands at (60, -10) in the companion's own, unmirrored coordinates.
    const int x = 300 + 60 * direct;
    // For direction 1 the x is 300 + 60 = 360, for -1 it is 300 - 60 = 240; y is -100 - 10 = -110
    // on both sides. The list also demands exactly one write of each.
    EXPECT_EQ(writes, (std::vector<std::string>{"Fighter.x=(" + std::to_string(x) + ")", "Fighter.y=(-110)"}))
        << direct;
  }
}

TEST(Companion, TwoPelvastCompanionsThatMeetInTheirRushesHoldEachOtherInTheirLoop) {
  Wrapper w(kPelvast, kPelvast);
  wrapperkit::bothPlay(w, "砍技1");
  ASSERT_TRUE(w.stepToCompanionFrame(150));
  // The loop spans frames 141 to 161, which is 21 frames. Sixty steps are nearly three rounds of
  // it, so a companion that was not held would have left the range.
  for (int i = 0; i < 60; ++i) {
    w.h.step();
    for (int side : {1, 2}) {
      ASSERT_TRUE(w.companion(side)) << "frame " << i;
      EXPECT_LE(w.companion(side)->clip->currentFrame(), 161);
      EXPECT_GE(w.companion(side)->clip->currentFrame(), 141);
      // The clash has to last on every frame and for both sides, not only when they meet.
      EXPECT_EQ(w.field("forHit", side), Value(true));
    }
  }
}

TEST(Companion, QuenthsRushBreaksOffAPelvastRushItMeetsAndEndsItsOwnShakeThere) {
  Wrapper w(kQuenth, kPelvast);
  // No hit may land on either fighter, so the rushes are not cut short by one before they meet.
  for (auto* s : {w.p1, w.p2}) s->fighter->setIsAllowBeHit(false);
  testkit::apart(w.h, 120);
  w.h.play(2, "砍技1");
  w.h.step(2);
  w.h.play(1, "砍技1");  // its companion comes out on the body's frame 286
  ASSERT_TRUE(w.stepToCompanionFrame(94));
  bool brokenOff = false;
  // The trace is searched because side 2's clip passed frame 92 at an earlier moment and need not
  // be there any more.
  for (const auto& e : w.h.trace().entries())
    brokenOff = brokenOff || (e.side == 2 && e.clip == "SP" && e.clipFrame == 92);
  EXPECT_TRUE(brokenOff) << "the pelvast companion played kj1_end";
  // The companion is still on the stage here, so the shake was ended by its route and not by END.
  EXPECT_FALSE(w.p1->fx->shaking);
  w.h.step(2);
  EXPECT_EQ(w.field("SPstate"), Value(12));
  // Slots zhao2 and zhao3 both hold 招2 because an opener fills its own slot and every later one of
  // the group; the three bisha slots show the same.
  EXPECT_EQ(slots(*w.p1,
                  {Slot::zhao2, Slot::zhao3, Slot::skill2, Slot::attack, Slot::bisha, Slot::bishaUP, Slot::bishaSUPER}),
            "招2 招2 砍技2 k6 必杀 必杀 必杀");
  bool pelvastWindow = false;
  // Looks for any write of state 12 on side 2's root. Reading the field at the end would miss a
  // window that was opened and closed in between.
  for (const auto& e : w.h.trace().entries())
    pelvastWindow = pelvastWindow || (e.isSet() && e.recvSide == 2 && e.set == "SPstate" && e.value == 12);
  EXPECT_FALSE(pelvastWindow) << "the pelvast owner gets no window";
}

TEST(Companion, QuenthsKj1LocksZhao2AndItsAttackOpenerAsksTheOpponentLogicOnlyWhileCWAIIsOn) {
  for (bool cwai : {false, true}) {
    SCOPED_TRACE(cwai);
    Wrapper w(kQuenth);
    alone(w);
    // The owner walks after its rush, as the rush lets it, so that the companion stays in range.
    w.h.match().setInput(1, [](engine::Match&, int) { return engine::Input{.forward = true}; });
    w.h.play(1, "砍技1");
    ASSERT_TRUE(w.stepToCompanionFrame(50));
    EXPECT_EQ(slots(*w.p1, {Slot::attack, Slot::zhao2, Slot::skill2, Slot::bisha, Slot::dash}), "- - - - -");
    // The locks come from the row: this companion closes zhao2 and leaves zhao3 as it was.
    EXPECT_NE(slotText(*w.p1, Slot::zhao3), "-");
    // Set after the rush has begun and before the opener on frame 96, the only place where this
    // test looks for its effect.
    w.p1->root->set("CWAI", cwai);
    ASSERT_TRUE(w.stepToCompanionFrame(95));
    // Marked on frame 95, so the calls gathered are those of the single step that runs the opener.
    const size_t from = w.mark();
    w.h.step();
    const auto calls = w.calls("SP", from);
    const bool asked = std::find(calls.begin(), calls.end(), R"(FighterAction.hurtAction=("k6"))") != calls.end();
    // The call depends on CWAI, while the slot checked next is opened in both cases.
    EXPECT_EQ(asked, cwai);
    EXPECT_EQ(slotText(*w.p1, Slot::attack), "k6");
  }
}

TEST(Companion, AContinuousShakeThatAClashStartedEndsWithTheClipWhenTheClipEndsFirst) {
  Wrapper w(kQuenth, kQuenth);
  wrapperkit::bothPlay(w, "砍技1");
  ASSERT_TRUE(w.stepToCompanionFrame(40));
  // If no shake were running here, its absence at the end would prove nothing.
  ASSERT_TRUE(w.p1->fx->shaking) << "the clash shakes the owner's screen";
  w.h.play(1, "被打");  // recalled in mid-clash
  w.h.step(5);
  EXPECT_FALSE(w.companion());
  // The recall broke the rush off in mid-clash, which leaves it to the end of the clip to stop the
  // shake.
  EXPECT_FALSE(w.p1->fx->shaking);
}

// Each route as the body sends it: on the route's frames the companion's state is the table's.
TEST(Companion, EachRouteThatTheBodySendsRunsItsFramesWithItsStatesAndEndsThroughEnd) {
  struct Step {
    int frame;
    int state;
  };
  struct Case {
    const char* movie;
    const char* move;
    // In playing order, not in rising order: the first row goes from 204 to 93 because the route
    // closes with a jump back to the lower frames of "end".
    std::vector<Step> steps;
  };
  // A frame whose script jumps to "end" is never shown: the step before it stands for it.
  const Case cases[] = {
      {kPelvast, "砍技2", {{174, 10}, {180, 13}, {200, -1}, {204, -1}, {93, -1}}},
      {kPelvast, "必杀", {{314, 10}, {386, 10}, {435, 10}, {93, -1}}},
      {kPelvast, "跳招", {{437, 10}, {457, 10}, {467, 10}, {93, -1}}},
      {kPelvast, "摔1", {{469, 10}, {481, 10}, {93, -1}}},
      {kPelvast, "招1", {{206, 10}, {215, 10}, {225, -1}}},
      {kQuenth, "砍技2", {{154, 10}, {160, 10}, {7, -1}}},
      {kQuenth, "招2", {{122, 10}, {136, 10}, {7, -1}}},
      {kQuenth, "必杀", {{179, 10}, {250, 10}, {282, 10}, {7, -1}}},
      {kQuenth, "摔1", {{316, 10}, {328, 10}, {7, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.movie) + " " + c.move);
    // A new match for each row, so no state or companion is left over from the one before.
    Wrapper w(c.movie);
    alone(w);
    w.h.play(1, c.move);
    for (const Step& s : c.steps) {
      ASSERT_TRUE(w.stepToCompanionFrame(s.frame)) << "frame " << s.frame;
      EXPECT_EQ(w.field("SPstate"), Value(s.state)) << "frame " << s.frame;
    }
  }
  // "a2" follows the unrouted attack's window (11) and opens it again on its frame 45.
  Wrapper w;
  alone(w);
  w.h.play(1, "砍3");
  // One frame after the window that frame 16 opened, so the state is 11 when 砍4 is commanded.
  ASSERT_TRUE(w.stepToCompanionFrame(17));
  w.h.play(1, "砍4");
  ASSERT_TRUE(w.stepToCompanionFrame(45));
  // State 11 alone could be left from the first window; the slot check after it shows that the
  // window was opened anew.
  EXPECT_EQ(w.field("SPstate"), Value(11));
  EXPECT_EQ(slotText(*w.p1, Slot::zhao3), "招3");
}

}  // namespace
