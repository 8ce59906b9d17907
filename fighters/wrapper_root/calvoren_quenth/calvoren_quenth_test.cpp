// The fighter Calvoren版quenth, loaded as a module into a match of the stand-in engine: its body's frame table,
// its knives, and the contest time stop VELMORA_25 against opponents with and without a time stop of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "testing/wrapper_test_kit.hpp"

namespace {

using display::Value;
using wrapperkit::kPelvast;
using wrapperkit::kQuenth;
using wrapperkit::Wrapper;

// ---- the body's frame table -----------------------------------------------------------------------------

using wrapperkit::add;
using wrapperkit::kSummon;
using wrapperkit::route;
using wrapperkit::slot;

// Maps a body frame to the calls its script must make, joined by single spaces in the order they
// are made. Since a frame without an entry must make no call, a script added to the body needs its
// entry here.
std::map<int, std::string> expectedScripts() {
  std::map<int, std::string> want = {
      {22, "M.idle()"},
      {27, "E.walk()"},
      {35, "E.walk()"},
      {37, R"(M.loop("走"))"},
      {44, "F.moveOnce(280) " + slot("bisha", "必杀") + " " + slot("bishaUP", "上必杀") + " " +
               slot("bishaSUPER", "超必杀")},
      {45, "E.slowDown(0.1)"},
      {50, "M.idle()"},
      {51, "M.dash(3) E.dash()"},
      {61, "M.dashStop()"},
      {62, "M.idle()"},
      {87, "M.idle()"},
      {93, "M.setAirMove(true)"},
      {100, slot("bishaAIR", "空中必杀") + R"( M.setAttackAIR("跳砍2") )" + slot("skillAIR", "跳招")},
      {105, "M.idle()"},
      {106, "M.addQi(5) M.move(0,-5) M.damping(0,0.5)"},
      {113,
       R"(M.fire("tzatm",{"x":{"start":5,"add":1,"max":15},"y":{"start":5,"add":1,"max":15},"hold":60,"hits":1}) E.shine(9697014))"},
      {115, slot("skillAIR", "跳招")},
      {122, "M.idle()"},
      {123, "M.movePercent(1.5,0) M.dampingPercent(0.1,0)"},
      {125, "M.movePercent(-1,-1) M.dampingPercent(0.05,0.05) " + kSummon},
      {126, route("tz")},
      {141, "M.idle()"},
      {144, "M.movePercent(0.25,0)"},
      {150, slot("attack", "砍2")},
      {155, "M.idle()"},
      {167, "M.movePercent(0.5,0)"},
      {170, slot("skill1", "砍技1") + " " + slot("attack", "砍3")},
      {172, "M.stopMove()"},
      {178, "M.endAct()"},
      {188, "M.idle()"},
      {193, "M.movePercent(1.2,0) M.dampingPercent(0.05,0)"},
      {198, slot("attack", "砍4") + " " + slot("zhao2", "招2") + " " + slot("bishaSUPER", "超必杀") + " " +
                slot("bisha", "必杀") + " M.setDash() M.stopMove()"},
      {205, "M.endAct()"},
      {216, "M.idle()"},
      {218, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {228, slot("skill2", "砍技2") + " " + slot("attack", "砍5") + " " + slot("bisha", "必杀") + " " +
                slot("zhao1", "招1")},
      {234, "M.idle()"},
      {238, "M.movePercent(-1,0) M.dampingPercent(0.05,0)"},
      {254, "M.idle()"},
      {281, "M.idle()"},
      {286, kSummon},
      {287, "M.addQi(10) " + route("kj1")},
      {319, "M.endAct()"},
      {322, "M.idle()"},
      {323, kSummon},
      {324, route("kj2")},
      {345, "M.idle()"},
      {346, "M.endAct()"},
      {347, "M.addQi(5)"},
      {394, add("VELMORA")},
      {412, "M.idle()"},
      {413, "M.setSteelBody(true,false)"},
      {415, "M.addQi(10)"},
      {420, add("I") + " " + add("II") + " " + add("III") + " " + add("IV") + " " + add("V") + " " + add("VI")},
      {425, slot("attack", "砍5")},
      {430, "M.endAct()"},
      {437, "M.idle()"},
      {438, "M.setSteelBody(true,false) " + kSummon},
      {439, "M.addQi(5) " + route("zh2")},
      {460, "M.setSteelBody(false,false)"},
      {462, "M.idle()"},
      {464, "M.addQi(10)"},
      {508, "M.idle()"},
      {510, "M.addQi(20)"},
      {514, kSummon},
      {515, route("sh1")},
      {519, "M.idle()"},
      {520, R"(E.bisha(false,""))"},
      {549, "E.endBisha()"},
      {550, kSummon},
      {551, route("bs")},
      {645, "M.endAct()"},
      {653, "M.idle()"},
      {655, R"(M.getAttacker("SP") E.bisha(false,""))"},  // M.endAct() first in about seven uses of ten
      {678, "E.endBisha()"},
      {706, add("VELMORA")},
      {714, "M.idle()"},
      {789, "M.idle()"},
      {798, "M.idle()"},
      {936, "M.idle()"},
      {1047, "M.stop()"},
      {1162, "M.stop()"},
      {1183, "M.stop()"},
      {1184, "E.bisha(true)"},
      {1213, "E.endBisha()"},
      {1214, "E.dash()"},
      {1215, "F.moveToTarget(-100,0,true)"},
      {1217, "E.bisha(true)"},
      {1234, "E.endBisha()"},
      {1235, R"(F.justHit("OP2"))"},
      {1342, "M.move(1.7,0)"},
      {1346, "F.setCross(true)"},
      {1448, "M.stopMove() F.setDirectToTarget()"},
      {1791, "E.shake(15,15)"},
      {1792, R"(F.justHit("cbs5",true))"},
      {1798, "M.idle()"},
      {1830, "M.idle()"},
      {1860, "M.stop()"},
  };
  // Four healing frames of 20 each, so one pass through them restores at most 80 hit points, the
  // total that the healing test relies on.
  for (int f : {478, 486, 494, 502}) want[f] = "F.addHp(20) E.shake(1,1)";
  // Every fourth frame from 1500 up to and including 1716 lands a hit, which makes 55 entries. The
  // three frames between two hits stay out of the map and so must be silent.
  for (int f = 1500; f <= 1716; f += 4) want[f] = R"(F.justHit("cbs1",false))";
  for (int f = 1793; f <= 1797; ++f) want[f] = R"(M.getAttacker("TW") F.justHit("cbs5",false))";
  return want;
}

TEST(QuenthBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  // Each pair opens with the frame a stretch starts on, one past the closing entry of the stretch
  // before it: 22 idles, so the next starts at 23. The second number is nonzero just for the
  // stretches that close on M.loop or M.stop, and is then slightly more than the distance to that
  // closing frame: 937 to 1047 is 110 frames, and 115 is given.
  const std::vector<wrapperkit::BodyRun> runs = {
      {2, 0},   {23, 16}, {38, 0},    {51, 0},     {63, 0},    {88, 0},   {106, 0},  {123, 0},
      {142, 0}, {156, 0}, {189, 0},   {217, 0},    {235, 0},   {255, 0},  {282, 0},  {323, 0},
      {346, 0}, {413, 0}, {438, 0},   {463, 0},    {509, 0},   {520, 0},  {654, 0},  {715, 0},
      {790, 0}, {799, 0}, {937, 115}, {1048, 120}, {1163, 25}, {1184, 0}, {1799, 0}, {1831, 35}};
  wrapperkit::Visits v = wrapperkit::tourBody(kQuenth, runs);
  // The up-special's early end is a draw of its own, counted below.
  for (auto& [key, calls] : v.calls)
    if (key.second == 655 && calls.rfind("M.endAct() ", 0) == 0)
      calls = calls.substr(std::string("M.endAct() ").size());
  // This comparison needs the "M.endAct() " prefix already stripped from frame 655, because the
  // table holds one fixed text per frame and that prefix comes and goes with the draw.
  wrapperkit::expectFrameCalls(v, expectedScripts());
  // Seven in ten of 40 tries would give 28 early ends. The bounds 18 and 36 leave room for chance
  // on both sides, yet still fail if the early end happens never or every time.
  const int early = wrapperkit::firstCallsOn(kQuenth, 654, 655, "M.endAct() M.getAttacker", 40);
  EXPECT_GE(early, 18);
  EXPECT_LE(early, 36);
}

TEST(QuenthBody, WhileEitherFighterStopsTimeTheDashStepIsAPlainDashAndTheTimeStopMoveIdlesAtOnce) {
  // The flag is set on one side's root per pass, so the dash step is shown to react to the
  // opponent's time stop as well as to its own.
  for (int who : {1, 2}) {
    SCOPED_TRACE(who);
    Wrapper w(kQuenth, kQuenth);
    w.p1->fighter->setIsAllowBeHit(false);
    w.h.side(who).root->set("velMora", true);
    w.h.play(1, "瞬步");
    w.h.step();
    EXPECT_EQ(w.h.bodyLabel(1), "瞬步2");
    w.p1->toStanding();
  }
  Wrapper w(kQuenth);
  w.p1->root->set("velMora", true);
  w.h.play(1, "招3");
  EXPECT_EQ(w.h.bodyFrame(1), 1) << "it idles on its first frame";
  // Sixty frames are enough for an undisturbed "招3" to get past frame 394, where the stop clip is
  // added. Finding none added after that long therefore means the move really was cut off.
  w.h.step(60);
  EXPECT_EQ(testkit::timesAdded(w.h, "VELMORA"), 0);
}

TEST(QuenthBody, TheHealingMoveAddsTwentyFourTimesNoneBeyondTheMaximum) {
  Wrapper w(kQuenth);
  // Starting at 1150, the four heals would reach 1230, so the result shows the cap at 1200. The
  // second pass starts at 1000 and ends at 1080, which shows the full 80 when the cap is out of
  // reach.
  w.p1->setHp(1150);
  w.h.play(1, "摔2");
  // Frame 507 lies after the last heal at 502 and before the idle at 508, so all four heals have
  // run while the move is still playing.
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 507, 60));
  EXPECT_EQ(w.p1->gauges.hp(), 1200);
  w.p1->toStanding();
  w.p1->setHp(1000);
  w.h.play(1, "摔2");
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 507, 60));
  EXPECT_EQ(w.p1->gauges.hp(), 1080);
}

TEST(QuenthBody, TheUpSpecialSendsACompanionThatIsOutAway) {
  Wrapper w(kQuenth);
  testkit::apart(w.h, 600);
  w.h.play(1, "砍技1");
  w.h.step(10);
  ASSERT_TRUE(w.companion());
  w.h.play(1, "上必杀");
  w.h.step();
  // Sending away is not removal: one frame into the up-special the companion still has to exist,
  // now on its "end" label.
  ASSERT_TRUE(w.companion());
  EXPECT_EQ(w.companion()->clip->currentLabel(), "end");
}

// ---- the knives -----------------------------------------------------------------------------------------

TEST(QuenthKnives, KnivesThrownWhileTimeStandsStillHangWithTheirProbeOffAndFlyTheirFlightWhenItRuns) {
  Wrapper w(kQuenth);
  testkit::apart(w.h, 700);
  w.p2->root->set("velMora", true);  // the opponent stops time
  w.h.play(1, "招1");
  // Frame 420 adds the knives, so at 421 they have just appeared and the position read below is
  // where the flight begins.
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 421, 20));
  auto knife = testkit::liveAttacker(*w.p1, "III");  // VI复制3_27: 40 along the facing, 1 up per frame
  ASSERT_TRUE(knife);
  const double x0 = knife->clip->x, y0 = knife->clip->y;
  // Thirty frames of flight at 40 a frame would carry the knife 1200 along, so the exact
  // comparison of both coordinates leaves no doubt that it hung still.
  w.h.step(30);
  ASSERT_TRUE(testkit::liveAttacker(*w.p1, "III")) << "it outlives the stop";
  EXPECT_LE(knife->clip->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(knife->clip->x, x0);
  EXPECT_DOUBLE_EQ(knife->clip->y, y0);
  w.p2->root->set("velMora", false);
  w.h.step(3);
  // Three frames at 40 would give up to 120. Asking for more than 60 allows for a frame spent on
  // getting under way. The smaller y below means upward.
  EXPECT_GT(knife->clip->x, x0 + 60);
  EXPECT_LT(knife->clip->y, y0);
  w.h.step(30);
  EXPECT_FALSE(testkit::liveAttacker(*w.p1, "III")) << "removed at the end of its flight";
  EXPECT_EQ(testkit::droppedOf(w.h, "III").first, "removeSelf");
  // Each knife's listener ended with it.
  int on = 0, off = 0;
  for (const auto* e : w.h.events("stage_listener"))
    if (e->fields["listener"] == "sword") (e->fields["on"] == true ? on : off)++;
  EXPECT_EQ(on, 5);
  EXPECT_EQ(off, 0) << "they end with their knives, not by a detach";
  for (const char* name : {"I", "II", "III", "IV", "V"}) EXPECT_FALSE(testkit::liveAttacker(*w.p1, name));
  // A removed knife's listener runs no more.
  const size_t from = w.mark();
  w.p2->root->set("velMora", true);
  w.h.step(5);
  for (const char* name : {"I", "II", "III", "IV", "V"}) EXPECT_TRUE(w.calls(name, from).empty()) << name;
}

TEST(QuenthKnives, AKnifeThatTouchesTheOpponentPlaysHitStopsAndIsRemovedAtFrame39) {
  Wrapper w(kQuenth);
  testkit::apart(w.h, 200);
  w.h.match().touch(1, "pz", 1, 23);
  w.h.play(1, "招1");
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 421, 20));
  auto knife = testkit::liveAttacker(*w.p1, "I");
  ASSERT_TRUE(knife);
  w.h.step(3);
  EXPECT_EQ(knife->clip->currentLabel(), "hit");
  w.h.step(40);
  EXPECT_FALSE(testkit::liveAttacker(*w.p1, "I"));
}

// ---- the contest time stop VELMORA_25 ---------------------------------------------------------------------

// Calvoren版quenth starting its time stop "招3" against an opponent; the stop clip runs under "VELMORA".
struct Contest : Wrapper {
  // The opponent's move starts first so that it is under way when the contest begins, and the
  // fighter cannot be hit, so nothing knocks it out of "招3" before frame 394 adds the stop. The
  // checks are EXPECT because the fatal ASSERT macros cannot be used in a constructor; a failed
  // setup is therefore reported while the test body still runs.
  explicit Contest(const std::string& opponent, const char* opponentMove = nullptr) : Wrapper(kQuenth, opponent) {
    testkit::apart(h, 300);
    p1->fighter->setIsAllowBeHit(false);
    if (opponentMove != nullptr) h.play(2, opponentMove);
    h.play(1, "招3");
    EXPECT_TRUE(h.stepToBodyFrame(1, 395, 60));
    EXPECT_TRUE(stop());
  }
  // Looks the clip up anew on each call and gives null once it has been removed. clip() and
  // member() dereference the result, so they may be used only while the stop is live; frame()
  // gives 0 instead.
  std::shared_ptr<engine::AttackerImpl> stop() { return testkit::liveAttacker(*p1, "VELMORA"); }
  display::Clip& clip() { return *stop()->clip; }
  double member(const char* name) { return clip().get(name).number(); }
  // The stop's frame 11 has run: what its countdown chose.
  int frame() { return stop() ? stop()->clip->currentFrame() : 0; }
  // Tests before stepping, so a stop already on frame f succeeds without moving time. The match is
  // exact: a frame that a jump passes over is not found, and the search then goes on until the
  // stop is gone or the limit is used up. The last line covers a hit on the final step.
  bool stepToStopFrame(int f, int limit = 600) {
    for (int i = 0; i < limit && stop(); ++i) {
      if (frame() == f) return true;
      h.step();
    }
    return stop() && frame() == f;
  }
};

TEST(QuenthContest, AnOpponentWithoutATimeStopIsNotContestedAndTheFullCountdownRunsToTheReleaseAt154) {
  Contest c(testkit::kProbe);
  EXPECT_EQ(c.field("velMora"), Value(true));
  ASSERT_TRUE(c.stepToStopFrame(12));
  EXPECT_EQ(c.member("count"), 0);
  // Checking the flag at 153 and again one step later pins the release to a single frame. From
  // frame 12 the uncontested countdown is 142 frames long.
  ASSERT_TRUE(c.stepToStopFrame(153));
  EXPECT_EQ(c.field("velMora"), Value(true));
  c.h.step();
  EXPECT_EQ(c.field("velMora"), Value(false)) << "released at 154";
  c.h.step(4);
  EXPECT_FALSE(c.stop()) << "gone four frames after the release";
}

TEST(QuenthContest, AgainstATimeStoppingOpponentTheCountLeavesAtBestTwoAgainstPelvastAndOneAgainstQuenth) {
  // The first limit is the least value of count, the second the exact end of count2, the second
  // loop's own counter. Against kPelvast that loop ends at 30 with count at 31 or more; against
  // kQuenth it ends at 45 with count at 46 or more.
  const std::pair<const char*, std::pair<double, double>> cases[] = {{kPelvast, {31, 30}}, {kQuenth, {46, 45}}};
  for (const auto& [opponent, limits] : cases) {
    SCOPED_TRACE(opponent);
    // The opponent in a long move, whose frame moves on: only the second loop counts.
    Contest c(opponent, "必杀");
    ASSERT_TRUE(c.stepToStopFrame(10, 400));
    EXPECT_GE(c.member("count"), limits.first);
    EXPECT_EQ(c.member("count2"), limits.second);
    c.h.step();
    // The countdown jumps into the stop at the band of its count: later labels leave less of it.
    const int at = c.frame();
    // With the release at 154, entering at 90 leaves at most 64 frames of stop and entering at 120
    // at most 34.
    EXPECT_GE(at, std::string(opponent) == kPelvast ? 90 : 120);
    // pelvast's companion, out in its special, was stopped on frame 10 and plays on after the release.
    auto calls = c.calls("VELMORA", 0);
    auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    if (std::string(opponent) == kPelvast) {
      EXPECT_TRUE(has("A.stop()") && has("A.damping(1000,10000)"));
    }
    // Frame 156 is past the release, so the list read again below also holds what the release did
    // to the companion. The lambda above refers to the same variable and would see the new list.
    ASSERT_TRUE(c.stepToStopFrame(156));
    calls = c.calls("VELMORA", 0);
    if (std::string(opponent) == kPelvast) {
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                              [](const std::string& s) { return s.rfind("A.gotoAndPlay(", 0) == 0; }));
    }
    // The stop lies beneath both fighters in their layer.
    const auto moved = c.h.events("child_index");
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back()->fields["clip"], "VELMORA");
    display::DisplayObject& layer = c.h.match().fightLayer();
    EXPECT_LE(moved.back()->fields["index"].get<int>(),
              std::min(layer.childIndex(*c.p1->root), layer.childIndex(*c.p2->root)));
  }
}

TEST(QuenthContest, AnOpponentThatKeepsShowingItsRecordedFrameWinsTheContestAndTheStopEndsWithoutAFreeze) {
  Wrapper w(kQuenth, kQuenth);
  testkit::apart(w.h, 300);
  w.h.play(2, "砍1");
  w.h.step(2);
  w.p2->mc->stop();  // the opponent held on its frame: the first loop counts on every pass
  w.h.play(1, "招3");
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 395, 60));
  // This shared pointer keeps the clip alive after the engine has dropped it, which is what lets
  // count be read once the loop has ended.
  auto stop = testkit::liveAttacker(*w.p1, "VELMORA");
  ASSERT_TRUE(stop);
  std::uint64_t released = 0;
  for (int i = 0; i < 400 && testkit::liveAttacker(*w.p1, "VELMORA"); ++i) {
    w.h.step();
    // Keeps only the first frame on which the flag is found down; 0 stands for not seen yet, hence
    // the check for a value above 0.
    if (!released && w.field("velMora") == Value(false)) released = w.h.match().frame();
  }
  EXPECT_EQ(stop->clip->get("count").number(), 75);
  EXPECT_GT(released, 0u);
  for (const auto& e : w.h.trace().entries())
    EXPECT_FALSE(e.clip == "VELMORA" && e.recvSide == 2 && e.call == "gotoAndStop") << "never frozen";
}

TEST(QuenthContest, ACountOf75ReachedInTheSecondLoopKeepsLoopingToItsLimitAndThenEndsWithoutAFreeze) {
  // Frame 8 then asks for "end" and for "loop2" in one frame: the later request decides until count2 is 30.
  Contest c(kPelvast, "必杀");
  ASSERT_TRUE(c.stepToStopFrame(7, 400));
  // Below 29 the second loop still has passes to go before its limit of 30, so the forced 75 is in
  // place while there is looping left to observe.
  ASSERT_LT(c.member("count2"), 29);
  c.clip().set("count", 75);
  bool frozeOrCounted = false;
  for (int i = 0; i < 400 && c.stop() && c.frame() != 159; ++i) {
    c.h.step();
    // Frames 9 to 154 span everything from leaving the loops to the ordinary release. The end path
    // at 159 must be reached by a jump that touches none of them.
    frozeOrCounted = frozeOrCounted || (c.frame() >= 9 && c.frame() <= 154);
  }
  ASSERT_EQ(c.frame(), 159) << "the end path";
  EXPECT_FALSE(frozeOrCounted) << "no frame of the freeze or its countdown was played";
  EXPECT_EQ(c.member("count2"), 30);
  EXPECT_EQ(c.member("count"), 75);
  // The flag is down although frame 154 was never played, so the end path has to clear it by
  // itself.
  EXPECT_EQ(c.field("velMora"), Value(false));
  for (const auto& e : c.h.trace().entries())
    EXPECT_FALSE(e.clip == "VELMORA" && e.recvSide == 2 && e.call == "gotoAndStop") << "never frozen";
}

TEST(QuenthContest, TheFreezeBanksTheOpponentsLossesHoldsTheOwnHitPointsAndTheReleaseTakesTheBankAndFinishes) {
  Contest c(testkit::kProbe);
  // Frame 20 lies well inside the countdown, where the stop watches both fighters' hit points on
  // every step.
  ASSERT_TRUE(c.stepToStopFrame(20));
  const double thp = c.p2->gauges.hp();
  c.p2->setHp(thp - 200);  // a loss during the stop ...
  c.p1->setHp(300);        // ... and one of the fighter's own
  c.h.step();
  // One step is enough: the loss of 200 moves into fthp and the opponent shows its old hit points
  // again, while the fighter's own drop to 300 is simply undone and banked nowhere.
  EXPECT_EQ(c.p2->gauges.hp(), thp) << "handed back, banked";
  EXPECT_EQ(c.member("fthp"), 200);
  EXPECT_EQ(c.p1->gauges.hp(), c.p1->gauges.hpMax()) << "held at the maximum";
  // A bank larger than what is left: the release takes the opponent to 0 and deals the finishing hit.
  c.clip().set("fthp", thp + 500);
  ASSERT_TRUE(c.stepToStopFrame(154));
  EXPECT_EQ(c.p2->gauges.hp(), 0);
  bool finished = false;
  for (const auto* e : c.h.events("hit")) finished = finished || (e->fields["move"] == "cbs5" && e->fields["to"] == 2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(c.p1->gauges.hp(), 1200) << "the own hit points of frame 2";
}

TEST(QuenthContest, TheReleaseLetsAHurtOpponentBeAndPlaysOnOneGettingUp) {
  const std::pair<const char*, bool> cases[] = {{"被打", false}, {"击飞_落", false}, {"站立", true}};
  for (const auto& [label, idles] : cases) {
    SCOPED_TRACE(label);
    Contest c(wrapperkit::kTemplate);
    ASSERT_TRUE(c.stepToStopFrame(153));
    // The label is set on 153, the last frame before the release, so the next step meets the
    // opponent in exactly this state. The mark comes after it and keeps this setup out of the
    // count.
    c.h.play(2, label);
    const size_t from = c.mark();
    c.h.step();
    int idle = 0;
    const auto& all = c.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i)
      idle += all[i].isCall() && all[i].side == 1 && all[i].recvSide == 2 && all[i].call == "idle";
    EXPECT_EQ(idle, idles ? 1 : 0);
  }
}

TEST(QuenthContest, AtTheReleaseAnOpponentGettingUpPlaysOnAndOneBeingHitKeepsItsHurtAction) {
  struct Case {
    const char* label;
    bool playsOn;       // gotoAndPlay from its current frame
    bool hurtRestored;  // its hurt action set back to the one of frame 2
  };
  // The two outcomes are independent: "击飞_弹" gets its hurt action back without being played on, so
  // neither flag can be derived from the other.
  const Case cases[] = {
      {"击飞_起", true, true}, {"起身", true, true}, {"击飞_弹", false, true}, {"被打", false, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    Contest c(wrapperkit::kTemplate);
    ASSERT_TRUE(c.stepToStopFrame(153));
    c.h.play(2, k.label);
    const size_t from = c.mark();
    c.h.step();
    // Without this check the cases that expect zero calls would also pass if the step had missed
    // the release.
    ASSERT_EQ(c.field("velMora"), Value(false)) << "released";
    int playsOn = 0, hurtWrites = 0;
    const auto& all = c.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& e = all[i];
      // Counts only what the stop clip itself does to the opponent; calls by the fighter's body or
      // by the opponent's own scripts in the same frame are passed over.
      if (e.side != 1 || e.clip != "VELMORA" || e.recvSide != 2) continue;
      playsOn += e.isCall() && e.call == "gotoAndPlay" && e.recv == "FighterMcCtrler";
      hurtWrites += e.isSet() && e.set == "hurtAction";
    }
    EXPECT_EQ(playsOn, k.playsOn ? 1 : 0);
    EXPECT_EQ(hurtWrites, k.hurtRestored ? 1 : 0);
  }
}

}  // namespace
