// The fighter pelvast, loaded as a module into a match of the stand-in engine: its body's frame table, its
// companion's routes as the body sends them, and the counter super with its embedded time stop.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/wrapper_test_kit.hpp"

namespace {

using display::Value;
using testkit::text;
using wrapperkit::kPelvast;
using wrapperkit::kQuenth;
using wrapperkit::Wrapper;

// ---- the body's frame table -----------------------------------------------------------------------------

using wrapperkit::kSummon;
using wrapperkit::route;
using wrapperkit::slot;

// The calls of every scripted frame of the body outside the counter passage, as a run from the start of each
// span makes them with no companion out before it and the opponent far away. Routes that only a companion's
// window allows ("a2", "heavy", "zh22") send nothing.
std::map<int, std::string> expectedScripts() {
  return {
      {22, "M.idle()"},
      {27, "E.walk()"},
      {35, "E.walk()"},
      {37, R"(M.loop("走"))"},
      {39, "M.dash(2.5) " + slot("bisha", "必杀") + " " + slot("bishaUP", "上必杀") + " " +
               slot("bishaSUPER", "超必杀") + " E.shadow(0,0,0) E.dash()"},
      {47, "M.dashStop()"},
      {48, "M.idle()"},
      {73, "M.idle()"},
      {79, "M.setAirMove(true) M.isApplyG(false)"},
      {83, "M.movePercent(1.5,0) M.dampingPercent(0.1,0)"},
      {88, R"(M.setSkillAIR("跳招"))"},
      {94, "M.idle()"},
      {97, "M.movePercent(-1,-1) M.dampingPercent(0.05,0.05) " + kSummon},
      {98, route("tz")},
      {113, "M.idle()"},
      {116, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {120, slot("attack", "砍2")},
      {126, "M.idle()"},
      {129, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {133, slot("attack", "k2") + " " + slot("skill2", "砍技2") + " " + slot("skill1", "砍技1")},
      {142, "M.idle()"},
      {145, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {155, "M.movePercent(1.5,0) M.dampingPercent(0.1,0)"},
      {165, slot("attack", "砍3") + " " + slot("bisha", "必杀") + " " + slot("zhao1", "招1")},
      {174, "M.idle()"},
      {175, kSummon},
      {201, "M.endAct()"},
      {208, "M.idle()"},
      {230, "M.endAct()"},
      {237, "M.idle()"},
      {239, "M.addQi(10)"},
      {265, "M.idle()"},
      {266, kSummon},
      {267, "M.addQi(10) " + route("zh3")},
      {304, "M.idle()"},
      {305, kSummon},
      {306, route("zh32")},
      {328, "M.idle()"},
      {329, kSummon},
      {330, "M.addQi(10) " + route("kj1")},
      {362, "M.endAct()"},
      {365, "M.idle()"},
      {366, kSummon},
      {367, route("kj2")},
      {404, "M.idle()"},
      {406, "M.setSteelBody(true,false) " + kSummon},
      {407, "M.addQi(5) " + route("zh1")},
      {422, "M.setSteelBody(false,false)"},
      {436, "M.endAct()"},
      {444, "M.idle()"},
      {445, kSummon},
      {446, R"(M.setHitTarget("pz","zh2") M.movePercent(3,0) E.shadow(0,0,0) E.dash() )" + route("zh2")},
      {456, "M.endAct() M.dampingPercent(1,0)"},
      {465, "M.idle()"},
      {466, "M.dampingPercent(1,0)"},
      {479, "M.idle()"},
      {481, "M.addQi(10)"},
      {488, kSummon},
      {489, route("sh1")},
      {502, "M.idle()"},
      {504, "M.addQi(20)"},
      {508, kSummon},
      {509, route("sh2")},
      {513, "M.idle()"},
      {514, R"(E.bisha(false,""))"},
      {543, "E.endBisha()"},
      {544, kSummon},
      {545, route("bs")},
      {639, "M.endAct()"},
      {647, "M.idle()"},
      {649, R"(E.bisha(false,""))"},  // and M.endAct() first in about three runs in ten
      {672, "E.endBisha()"},
      {700, R"(M.addAttacker("VELMORA",{"applyG":false}))"},
      {708, "M.idle()"},
      {715, slot("hurtAction", "cbs")},
      {716, "Fighter.actionState=(0)"},
      {803, "M.idle()"},
      {1488, "M.idle()"},
      {1504, "M.idle()"},
      {1570, "M.idle()"},
      {1586, "F.moveToTarget(200,0,true)"},
      {1599, R"(F.setDirectToTarget() M.movePercent(0.2,0) F.setCross(true) M.setHitTarget("pz","intro3"))"},
      {1669, "M.stopMove()"},
      {1671, "M.idle()"},
      {1805, "M.stop()"},
      {1881, "M.stop()"},
      {1902, "M.stop()"},
  };
}

TEST(PelvastBody, EveryScriptedFrameOutsideTheCounterMakesItsCallsAndNoOtherFrameCallsAnything) {
  // Runs from the start of each span until the body stands again; the walk loops and the end poses stop, so
  // they run a number of frames.
  const std::vector<wrapperkit::BodyRun> runs = {
      {2, 0},    {23, 16},  {38, 0},   {49, 0},   {74, 0},     {95, 0},    {114, 0},  {127, 0},
      {143, 0},  {175, 0},  {209, 0},  {238, 0},  {266, 0},    {305, 0},   {329, 0},  {366, 0},
      {405, 0},  {445, 0},  {466, 0},  {480, 0},  {503, 0},    {514, 0},   {648, 0},  {709, 0},
      {1398, 0}, {1489, 0}, {1505, 0}, {1571, 0}, {1672, 140}, {1806, 80}, {1882, 25}};
  wrapperkit::Visits v = wrapperkit::tourBody(kPelvast, runs, 2);  // a seed whose up-special plays on at 649
  wrapperkit::expectFrameCalls(v, expectedScripts());
  // The up-special ends its acting part first at 649 in about three uses of ten.
  const int early = wrapperkit::firstCallsOn(kPelvast, 648, 649, "M.endAct() E.bisha", 40);
  EXPECT_GE(early, 4);
  EXPECT_LE(early, 22);
}

TEST(PelvastBody, TheChainFollowsOnlyThroughItsWindowsAndTheDashOfZhao2SendsTheCompanionOnWhenItTouches) {
  Wrapper w;
  testkit::apart(w.h, 700);
  w.p2->fighter->setIsAllowBeHit(false);
  ASSERT_TRUE(testkit::pressOn(w.h, "砍2", 134, api::Slot::attack));
  w.h.step();
  EXPECT_EQ(w.h.bodyLabel(1), "k2");
  w.p1->toStanding();
  ASSERT_TRUE(testkit::pressOn(w.h, "k2", 166, api::Slot::attack));
  w.h.step();
  EXPECT_EQ(w.h.bodyLabel(1), "砍3");

  // "招2" with the companion free: its route "zh2"; the probe touching the opponent plays "zh2" on the body,
  // which sends the busy companion on to "zh22".
  Wrapper t;
  testkit::apart(t.h, 700);
  t.h.match().touch(1, "pz", 446, 455);
  t.h.play(1, "招2");
  ASSERT_TRUE(t.h.stepToBodyFrame(1, 466, 40));
  t.h.step();
  ASSERT_TRUE(t.companion());
  EXPECT_EQ(t.companion()->clip->currentLabel(), "zh22");
}

TEST(PelvastBody, K5WithoutTheRushsWindowPlaysAloneAndTheEntranceAndVictoryLeaveOnlyForAQuenthBody) {
  Wrapper w;
  w.h.play(1, "k5");
  w.h.step(3);
  EXPECT_FALSE(w.companion());
  EXPECT_EQ(w.h.calls("addQi", 1).size(), 1u);

  const std::pair<const char*, bool> opponents[] = {{testkit::kProbe, false}, {kQuenth, true}};
  for (const auto& [opponent, leaves] : opponents) {
    SCOPED_TRACE(opponent);
    Wrapper v(kPelvast, opponent);
    v.h.play(1, 1505);
    ASSERT_TRUE(v.h.stepToBodyFrame(1, 1516, 40));
    v.h.step();
    EXPECT_EQ(v.h.bodyLabel(1), leaves ? "intro2" : "出场");
    v.p1->toStanding();
    v.h.play(1, 1672);
    ASSERT_TRUE(v.h.stepToBodyFrame(1, 1679, 40));
    v.h.step();
    EXPECT_EQ(v.h.bodyLabel(1), leaves ? "win" : "胜利");
  }
}

// ---- the counter super and its embedded time stop --------------------------------------------------------

// pelvast in its stance, hit by the probe: the counter "cbs" plays.
struct Counter : Wrapper {
  explicit Counter(const std::string& opponent = testkit::kProbe) : Wrapper(kPelvast, opponent) {
    testkit::apart(h, 80);
    h.play(1, "超必杀");
    EXPECT_TRUE(h.stepToBodyFrame(1, 720));
  }
  // The probe's strike lands on the stance; from then on the probe, held on the frame that strikes, hits
  // pelvast no more.
  void hit() {
    probeHits(h);
    h.step();
    EXPECT_EQ(h.bodyLabel(1), "cbs");
  }
  static void probeHits(testkit::Harness& h) { testkit::probeHits(h); }
  // Puts the two fighters `gap` apart at body frame `frame`, then steps on to the frame after it.
  void gapAt(int frame, double gap) {
    ASSERT_TRUE(h.stepToBodyFrame(1, frame - 1, 400));
    testkit::apart(h, gap);
    h.step(2);
  }
  // How many times the opponent's controller was asked for `call` by pelvast's body on display frames
  // from..to.
  int opponentCalls(const std::string& call, std::uint64_t from, std::uint64_t to) {
    int n = 0;
    for (const auto& e : h.trace().entries())
      n += e.isCall() && e.side == 1 && e.clip == "mc" && e.recvSide == 2 && e.call == call && e.frame >= from &&
           e.frame <= to;
    return n;
  }
};

TEST(PelvastCounter, AStanceThatIsNotHitIdlesAt803WithNoHoldAndNoChangeToTheOpponent) {
  Wrapper w;
  testkit::apart(w.h, 600);
  w.h.play(1, "超必杀");
  ASSERT_TRUE(w.h.stepToBodyFrame(1, 802));
  EXPECT_EQ(w.p1->windows.hurtAction(), std::optional<std::string>("cbs"));
  w.h.step();
  EXPECT_EQ(w.h.bodyFrame(1), 1);
  for (const auto* e : w.h.events("stage_listener"))
    EXPECT_NE(e->fields["listener"], "cbsEndAct") << "no hold was registered";
  for (const auto& e : w.h.trace().entries())
    EXPECT_FALSE(e.isCall() && e.side == 1 && e.recvSide == 2 && e.call == "gotoAndStop");
}

TEST(PelvastCounter, AtFrame922AnOpponentCloserThan65TakesTheCloseBranchAndAt65TheFarOne) {
  // The frame the body shows after 922's script: the close branch's first, or 922 itself.
  const std::pair<double, int> cases[] = {{64, 1078}, {65, 922}};
  for (const auto& [gap, shown] : cases) {
    SCOPED_TRACE(gap);
    Counter c;
    c.hit();
    ASSERT_TRUE(c.h.stepToBodyFrame(1, 921, 200));
    testkit::apart(c.h, gap);
    c.h.step();
    EXPECT_EQ(c.h.bodyFrame(1), shown);
    EXPECT_FALSE(c.p1->motion.inAir());
  }
}

TEST(PelvastCounter, TheHoldsRunTheirCountsTheBeatingIsBankedAndTheWholeBankComesOffAtFrame1364) {
  Counter c;
  c.hit();
  const std::uint64_t countered = c.h.match().frame() - 1;  // the frame that entered 804
  // The far branch: the first hold works on every frame from 805 to 1078 while the body shows cbs or cbs2.
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 921, 200));
  testkit::apart(c.h, 200);
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 1078, 400));
  const std::uint64_t at1078 = c.h.match().frame();
  // Registered on the frame that entered 804 and removed on the one that entered 1078: it ran on every frame
  // in between and on the last one, before its script.
  EXPECT_EQ(c.opponentCalls("dashStop", countered + 1, at1078), static_cast<int>(at1078 - countered));
  const double before = c.p2->gauges.hp();
  // Every beating hit lands on the held opponent; its losses go into the bank.
  c.h.match().touch(1, "cbs1", 1079, 1290);
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 1300, 400));
  EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), before) << "the hit-point display does not move";
  const double bank = c.p1->bodyClip()->get("fthp").number();
  EXPECT_GT(bank, 0);
  EXPECT_EQ(c.opponentCalls("gotoAndStop", at1078 + 1, c.h.match().frame()),
            static_cast<int>(c.h.match().frame() - (at1078 + 1)));
  EXPECT_EQ(c.p2->gauges.energy(), 0);
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 1364, 200));
  EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), before - bank);
}

TEST(PelvastCounter, AtFrame1374AnOpponentShowingAHurtLabelIsLeftAloneAndAnyOtherIdles) {
  for (bool knocked : {false, true}) {
    SCOPED_TRACE(knocked);
    Counter c;
    c.hit();
    ASSERT_TRUE(c.h.stepToBodyFrame(1, 1373, 800));
    if (knocked) c.h.play(2, "被打");  // the opponent shows its hurt reaction when 1374 asks
    const size_t from = c.mark();
    c.h.step();
    int idles = 0;
    const auto& all = c.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i)
      idles += all[i].isCall() && all[i].recvSide == 2 && all[i].call == "idle";
    EXPECT_EQ(idles, knocked ? 0 : 1);
    if (knocked) {
      EXPECT_TRUE(api::label::isHurtLabel(c.h.bodyLabel(2)));
    }
  }
}

TEST(PelvastCounter, AQuenthBodyShowingItsSuperIsNeitherHeldNorBankedAndFrame1364TakesNothing) {
  Counter c(kQuenth);
  // Calvoren版quenth's super, whose first hit lands on pelvast's stance: the counter plays against it. In super
  // armour, the beating's hits do not turn it to its hurt reaction: it shows its super throughout.
  c.p2->hits.setSteel(true);
  c.h.match().touch(2, "OP", 1216, 1218);
  c.h.play(2, "超必杀");
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 804, 60));
  c.p1->fighter->setIsAllowBeHit(false);  // the super's own hits would cut the counter off
  c.h.match().touch(1, "cbs1", 1079, 1290);
  const std::uint64_t from = c.h.match().frame();
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 1300, 800));
  ASSERT_EQ(c.h.bodyLabel(2), "超必杀") << "the opponent shows its super throughout";
  EXPECT_EQ(c.opponentCalls("gotoAndStop", from, c.h.match().frame()), 0);
  EXPECT_EQ(c.opponentCalls("dashStop", from, c.h.match().frame()), 0);
  EXPECT_EQ(c.p1->bodyClip()->get("fthp").number(), 0);
  EXPECT_LT(c.p2->gauges.hp(), c.p2->gauges.hpMax()) << "its losses go through at once";
}

TEST(PelvastCounter, ACounterCutOffBeforeItsReleaseTakesTheBankAtOnceAndLetsTheOpponentGo) {
  Counter c;
  c.hit();
  c.gapAt(922, 30);
  c.h.match().touch(1, "cbs1", 1079, 1290);
  ASSERT_TRUE(c.h.stepToBodyFrame(1, 1150, 400));
  const double before = c.p1->bodyClip()->get("thp").number();
  const double bank = c.p1->bodyClip()->get("fthp").number();
  ASSERT_GT(bank, 0);
  c.p1->toStanding();  // the engine plays another label: frame 1 ends the holds
  EXPECT_FALSE(c.p1->bodyClip()->hasStageListener("targetEndAct"));
  EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), before - bank);
  EXPECT_TRUE(c.p2->hits.allowBeHit());
  const std::uint64_t released = c.h.match().frame();
  c.h.step(5);
  EXPECT_EQ(c.opponentCalls("gotoAndStop", released + 1, c.h.match().frame()), 0) << "no longer held";
  EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), before - bank) << "the bank is taken once";
}

// Cut off after the second hold has ended (1302) but before the bank comes off (1364) or the opponent is let go
// (1374): the opponent stands stopped on its held frame without gravity and its bank is still owed.
TEST(PelvastCounter, ACounterCutOffBetweenTheHoldsEndAndTheReleaseStillTakesTheBankAndLetsTheOpponentGo) {
  for (int cutAt : {1330, 1368}) {
    SCOPED_TRACE(cutAt);
    Counter c;
    c.hit();
    c.gapAt(922, 30);
    c.h.match().touch(1, "cbs1", 1079, 1290);
    ASSERT_TRUE(c.h.stepToBodyFrame(1, cutAt, 400));
    const double thp = c.p1->bodyClip()->get("thp").number();
    const double bank = c.p1->bodyClip()->get("fthp").number();
    ASSERT_GT(bank, 0);
    if (cutAt < 1364) {
      EXPECT_FALSE(c.p2->bodyClip()->isPlaying()) << "the opponent is stopped on its held frame";
    }
    c.p1->toStanding();
    EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), thp - bank) << "the bank is taken once, at 1364 or at the cut";
    EXPECT_TRUE(c.p2->bodyClip()->isPlaying()) << "the opponent plays on";
    EXPECT_TRUE(c.p2->hits.allowBeHit());
    c.h.step(5);
    EXPECT_DOUBLE_EQ(c.p2->gauges.hp(), thp - bank);
  }
  // A counter that ran to its end leaves nothing for frame 1 to settle: the opponent is not released twice.
  Counter done;
  done.hit();
  done.gapAt(922, 30);
  ASSERT_TRUE(done.h.stepToBodyFrame(1, 1396, 600));
  const size_t from = done.mark();
  done.h.step();
  ASSERT_EQ(done.h.bodyFrame(1), 1);
  for (size_t i = from; i < done.h.trace().entries().size(); ++i) {
    const auto& e = done.h.trace().entries()[i];
    EXPECT_FALSE(e.isCall() && e.side == 1 && e.recvSide == 2 && (e.call == "isApplyG" || e.call == "gotoAndPlay"))
        << e.call;
  }
}

}  // namespace
