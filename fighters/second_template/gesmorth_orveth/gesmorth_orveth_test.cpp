// The GesmorthOrveth fighter, loaded as a module into a match of the stand-in engine: its three form frames,
// its first body and the shared later bodies, and the whole form chain.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/oddren_guvrand.so";

// One string for each defineAction call, in the order the form frame makes them: the move's name,
// then its seven values. The rows are text, so number formatting counts too: 2.8 stays "2.8" and a
// whole number has no decimals. The chain test repeats the count of these rows as the literal 23,
// so a row added here must be counted there as well.
const std::vector<std::string> kFirstFormRows = {
    "tk 30 3 2 6 300 0 false",     "tz 10 2 2 0 300 0 false",    "k1 30 2 3 0 300 0 false",
    "k2 40 2 2 0 400 0 false",     "k3 50 3 4 0 600 0 false",    "k4 30 2 2.8 0 1000 0 false",
    "k42 50 3 6 -5 1000 1 false",  "kj1 80 3 8 0 0 1 true",      "oo 7 0 0 0 0 1 true",
    "kj21 40 2 6 0 100 1 false",   "kj2 20 2 4.6 0 500 0 false", "zh1 110 8 3 0 300 1 false",
    "zh2 40 1 0 0 600 0 false",    "uu 30 2 0 0 300 0 true",     "uu1 60 2 0 0 300 1 true",
    "sh1 0 11 0 0 1000 0 true",    "sh12 50 3 5 0 1000 0 false", "sh2 0 11 0 0 1000 0 true",
    "sh22 150 6 10 -10 0 1 false", "si1 60 1 2 0 1000 0 false",  "i1 240 8 10 0 0 1 false",
    "wi 280 8 3 -8 0 1 true",      "si2 450 8 40 0 0 1 false",
};

// Bounds of -3000 to 3000 leave room for the gap of 2000 that the tests put between the fighters.
engine::MatchOptions wideStage() {
  engine::MatchOptions o;
  o.rules.stageLeft = -3000;
  o.rules.stageRight = 3000;
  return o;
}

// The form argument is a root frame, not the form's ordinal: 2 is the first form, 3 the second, 4
// the third. Its default gives TEST_F the constructor without arguments that it needs, and the
// derived fixtures pass their own frame. The Duel base is built first, so p2 already exists when
// the body turns off its loss of hit points.
struct Gesmorth : ::testing::Test, testkit::Duel {
  explicit Gesmorth(int form = 2) : Duel(kMovie, form, testkit::kProbe, wideStage()) { p2->hits.setAllowLoseHp(false); }
  void apart(double gap) { testkit::apart(h, gap); }
};

TEST(GesmorthSetUp, EachFormFrameDefinesItsMovesThenFacesCriesSettingsAndBindsItsBodyLast) {
  struct Case {
    int form;
    const std::vector<std::string>& rows;
    std::vector<std::string> rest;
    const char* body;
  };
  const Case cases[] = {
      {2, kFirstFormRows, secondkit::firstFormRest(7, 15, 3), "Savrek全动作_1"},
      {3, secondkit::kSecondSetRows, secondkit::kSecondSetRest, "SavrekZarvo全动作_31"},
      {4, secondkit::kThirdSetRows, secondkit::kThirdSetRest, "SavrekTiskra化全动作_39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    // A harness of its own for each case keeps the trace down to one form's set-up; a shared one
    // would mix the calls of earlier cases into the comparison.
    Harness h;
    Side& s = h.load(1, kMovie, c.form);
    testkit::expectSetUp(testkit::setUpOf(h.trace(), 1), c.rows, c.rest);
    EXPECT_EQ(s.bodyClip()->className(), c.body);
    // The set-up must leave no defineAction member behind on the root.
    EXPECT_TRUE(s.root->get("defineAction").isUndefined());
  }
}

// The fresh root starts without a controller, while the probe loaded on side 2 exists to lend its
// own. The same frame 3 is then entered twice, once before and once after the controller is handed
// over.
TEST(GesmorthSetUp, AFormFrameEnteredBeforeTheFighterControllerDoesNothingUntilEnteredAgain) {
  Harness h;
  h.load(2, testkit::kProbe);
  auto root = testkit::freshRoot(h, kMovie);
  // Counts calls over the whole trace but only those made by the clip "fresh", so the probe's own
  // set-up does not add to the result.
  auto made = [&](const char* method) {
    int n = 0;
    for (const auto* e : h.calls(method))
      if (e->clip == "fresh") ++n;
    return n;
  };
  root->gotoAndStop(3);
  EXPECT_EQ(made("defineAction"), 0);
  EXPECT_EQ(made("initMc"), 0);
  root->callMember("setFighterCtrler", display::Value(h.side(2).fc));
  // Going back to frame 1 makes the next gotoAndStop(3) a real entry; the root already stands on
  // 3, and its script runs on entering the frame.
  root->gotoAndStop(1);
  root->gotoAndStop(3);
  // The counts run from the start of the test, so 19 and 1 also show that the first entry added
  // nothing. 19 is the size of the second form's move set, the same number the chain test adds up.
  EXPECT_EQ(made("defineAction"), 19);
  EXPECT_EQ(made("initMc"), 1);
}

// Every scripted frame of the first body, with its calls in order.
testkit::Frames firstBodyFrames() {
  // Maps a body frame to the calls it must make, written in call order and separated by spaces. A
  // frame without an entry is expected to call nothing, so a new script in the body needs a row
  // here.
  testkit::Frames m = {
      {12, "E.walk()"},
      {20, "E.walk()"},
      {27, R"(M.loop("走"))"},
      {35, "M.dash(5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.dash()"},
      {44, "M.dashStop()"},
      {47, "M.idle()"},
      {79, "M.idle()"},
      {87, "M.setAirMove(true) M.isApplyG(false)"},
      {96, R"(M.setSkillAIR("跳招"))"},
      {98, "M.idle()"},
      {103, R"(M.addQi(5) M.isApplyG(false) M.movePercent(-0.12,-0.2) M.addAttacker("gastrel",{"applyG":false}))"},
      {129, "M.stopMove() M.isApplyG(true)"},
      {130, "M.idle()"},
      {137, "M.movePercent(0.25,0)"},
      {140, "M.stopMove()"},
      {142, R"(M.setAttack("砍2") M.setZhao1() M.setBisha())"},
      {146, "M.idle()"},
      {154, "M.movePercent(0.5,0)"},
      {157, "M.stopMove()"},
      {159, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2())"},
      {166, "M.idle()"},
      {175, "M.movePercent(0.7,0)"},
      {178, "M.stopMove()"},
      {180, R"(M.setSkill2() M.setAttack("砍4") M.setBishaSUPER() M.setZhao2())"},
      {186, "M.idle()"},
      {215, "M.idle()"},
      {272, "M.addQi(10)"},
      {279, "M.addQi(5) M.setSteelBody(true)"},
      {319, "M.addQi(5) M.setSteelBody(false) M.move(0,-0.0001)"},
      {320, "M.isApplyG(true) M.stopMove()"},
      {321, "M.idle()"},
      {324, "M.addQi(10)"},
      {328, R"(M.fire("zh1atm",{"x":{"start":10,"add":1,"max":20},"y":0,"hold":60,"hits":1}))"},
      {334, "M.idle()"},
      {344,
       R"(M.addAttacker("cc",{"x":{"followTarget":true,"offset":-20},"y":{"followTarget":true,"offset":-100},"applyG":false}))"},
      {352, "M.idle()"},
      {360, "M.addQi(5)"},
      {394, "M.idle()"},
      {400, "M.addQi(10)"},
      {401, R"(M.movePercent(3) M.setHitTarget("zh20atm","招21") E.dash() E.shadow(-200,-200,-200))"},
      {433, "M.idle()"},
      {457, "M.addQi(5)"},
      {489, "M.idle()"},
      {494, "M.addQi(10)"},
      {499, "M.movePercent(1) M.dampingPercent(0.2)"},
      {511, "M.idle()"},
      {536, "M.addQi(20)"},
      {554, "M.idle()"},
      {574, R"(E.bisha(false,"Savrek1"))"},
      {585, "E.endBisha()"},
      {586, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {598, "M.idle()"},
      {599, R"(E.bisha(false,"Savrek1"))"},
      {612, "E.endBisha()"},
      {613, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {623, "M.idle()"},
      {624, R"(E.bisha(false,"Savrek1"))"},
      {632, "E.endBisha()"},
      {633, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {636, R"(M.addAttacker("gastrel1",{"applyG":false}))"},
      {639, R"(M.addAttacker("gastrel2",{"applyG":false}))"},
      {642, R"(M.addAttacker("gastrel3",{"applyG":false}))"},
      {645, R"(M.addAttacker("gastrel6",{"applyG":false}))"},
      {653, "M.idle()"},
      {709, R"(E.bisha(false,"Savrek1"))"},
      {722, "E.endBisha()"},
      {726, "E.shine(9697014)"},
      {750, "M.endAct()"},
      {780, "M.idle()"},
      {789, R"(E.bisha(false,"Savrek1"))"},
      {801, "E.endBisha()"},
      {807, "E.shine(9697014)"},
      {821, "M.endAct()"},
      {831, "M.idle()"},
      {844, R"(E.bisha(true,"Savrek2"))"},
      {860, "E.endBisha()"},
      {865, "E.shine(9697014) E.shine()"},
      {890, "M.endAct()"},
      {898, "M.idle()"},
      {1002, "M.idle()"},
      {1022, "M.idle()"},
      {1092, "M.idle()"},
      {1133, "M.stop()"},
      {1161, "M.stop()"},
      {1176, R"(E.startZarvu("SavrekZarvo"))"},
      {1241, "E.shine(9697014) E.startShake(0,3)"},
      {1261, "F.doZarvu()"},
  };
  // The float: every five frames the air-move flag and no gravity, four frames later the tiny rise.
  for (int f = 280; f <= 315; f += 5) m[f] = "M.setAirMove(true) M.isApplyG(false)";
  // Stops at 314 on purpose. The next step of the series, 319, has its row in the table because
  // that frame also adds qi and ends the armour; running the loop on to 319 would overwrite those
  // two calls. In the same way the loop above ends at 315, since 320 turns gravity back on.
  for (int f = 284; f <= 314; f += 5) m[f] = "M.move(0,-0.0001)";
  // The two watches of the dash and the grab's test of its hit (false while apart: no hold).
  for (int f = 416; f <= 419; ++f) m[f] = R"(M.setHitTarget("zh2atm","zubo"))";
  // The test is repeated on all 21 frames from 461 to 481, which is what lets a hit that lands
  // late still start the hold.
  for (int f = 461; f <= 481; ++f) m[f] = R"(F.justHit("uu",false))";
  return m;
}

TEST_F(Gesmorth, EveryScriptedFrameOfTheFirstBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  // The gap is restored before each span because the moves travel. A contact would change the
  // calls: the dash would leave for its follow-ups and the grab would add its holds.
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(2000); };
  // Each row gives a label and the last scripted frame of its span, for example 146 for 砍1, where
  // M.idle() ends the step. 变身 is only marked as played elsewhere: its frame 1261 swaps the body,
  // and the chain test plays it.
  tour.expectFrameTable({{"走", 27, 2},
                         {"跑", 47},
                         {"被打", 79},
                         {"跳", 98},
                         {"跳招", 130},
                         {"砍1", 146},
                         {"砍2", 166},
                         {"砍3", 186},
                         {"砍4", 215},
                         {"砍技1", 321},
                         {"招1", 334},
                         {"砍技2", 352},
                         {"跳砍", 394},
                         {"招2", 433},
                         {"抓1", 489},
                         {"招3", 511},
                         {"抓2", 554},
                         {"必杀", 598},
                         {"招21", 623},
                         {"zubo", 653},
                         {"上必杀", 780},
                         {"空中必杀", 831},
                         {"超必杀", 898},
                         {"击飞", 1002},
                         {"防御", 1022},
                         {"落地", 1092},
                         {"胜利", 1133, 1133},
                         {"胜利2", 1161, 1161},
                         testkit::playedElsewhere("变身", 1261)},
                        firstBodyFrames());
  // Adds up the spawns of the whole tour. gastrel comes to 4 from frames 103, 586, 613 and 633;
  // the numbered ones and cc are added once each. zh1atm is there although no addAttacker names
  // it, because M.fire on frame 328 launches it as an attacker too.
  std::map<std::string, int> added;
  for (const auto* e : h.events("attacker_added")) ++added[e->fields["name"].get<std::string>()];
  EXPECT_EQ(added, (std::map<std::string, int>{{"cc", 1},
                                               {"gastrel", 4},
                                               {"gastrel1", 1},
                                               {"gastrel2", 1},
                                               {"gastrel3", 1},
                                               {"gastrel6", 1},
                                               {"zh1atm", 1}}));
  // Every name the scripts spawn must find its clip in the movie.
  EXPECT_TRUE(h.events("attacker_missing").empty());
}

struct GesmorthSecond : Gesmorth {
  GesmorthSecond() : Gesmorth(3) {}
};
struct GesmorthThird : Gesmorth {
  GesmorthThird() : Gesmorth(4) {}
};

TEST_F(GesmorthSecond, EveryScriptedFrameOfTheSharedSecondBodyMakesItsCalls) {
  testkit::BodyTour tour(h);
  // Besides the gap, the air skill 跳招 is handed to aloftFor, a preparation the tour of the first
  // body does without.
  tour.beforeEach = [&](const testkit::TourSpan& span) {
    apart(2000);
    testkit::aloftFor(h, span, {"跳招"});
  };
  tour.expectFrameTable(secondkit::zarvoBodyTour(), secondkit::zarvoBodyFrames());
}

TEST_F(GesmorthThird, EveryScriptedFrameOfTheSharedThirdBodyMakesItsCalls) {
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan& span) {
    apart(2000);
    testkit::aloftFor(h, span, {"跳招"});
  };
  tour.expectFrameTable(secondkit::tiskraBodyTour(), secondkit::tiskraBodyFrames());
  EXPECT_TRUE(h.calls("doZarvu", 1).empty());  // the third form asks for no further form
}

// ---- the form chain --------------------------------------------------------------------------------------

TEST_F(Gesmorth, TheChainRunsFromTheFirstFormThroughBothPassagesToTheThird) {
  apart(2000);
  h.play(1, "变身");
  // Stops one frame short of F.doZarvu() on 1261, so that the single step after it performs the
  // switch and the checks see the new body at its entrance.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1260));
  h.step();
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(p1->bodyClip()->className(), "SavrekZarvo全动作_31");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  // The first passage's cut-in and shake run on into the entrance, which ends them.
  EXPECT_TRUE(p1->fx->zarvu);
  EXPECT_TRUE(p1->fx->shaking);
  EXPECT_EQ(p1->fx->face, "SavrekZarvo");
  // The settings change along with the moves: the speed is 10 in the second form and 12 once the
  // third is reached.
  EXPECT_EQ(p1->fc->speed(), 10);
  EXPECT_EQ(p1->profile.moves().at("tk")->def.power, 40);  // a name both forms define takes the new value
  ASSERT_TRUE(h.stepToBodyFrame(1, 941));
  // Frame numbers belong to the body showing at the time, so the list need not ascend: 1241 is
  // from the first body, 884 from the second. One endShake on 910 ends the shaking after both
  // starts.
  EXPECT_EQ(h.bodyFramesOf("startShake"), (std::vector<int>{1241, 884}));
  EXPECT_EQ(h.bodyFramesOf("endShake"), std::vector<int>{910});
  EXPECT_EQ(h.bodyFramesOf("endZarvu"), std::vector<int>{931});
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_FALSE(p1->fx->zarvu);
  EXPECT_FALSE(p1->fx->shaking);

  // The second form's passage: the cut-in names Prennik1, the switch comes 14 frames later.
  h.play(1, "变身");
  // Again one frame short of the switch, which falls on 1049; the cut-in 14 frames earlier is on
  // 1035. The new face is registered only by the third form's set-up, hence the opposite checks
  // before and after the step.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1048));
  EXPECT_EQ(p1->fx->face, "Prennik1");
  EXPECT_FALSE(p1->profile.faces().count("Prennik1"));  // not registered yet: tolerated
  h.step();
  ASSERT_EQ(h.events("form").size(), 2u);
  EXPECT_EQ(h.events("form")[1]->fields["root_frame"], 4);
  EXPECT_EQ(p1->bodyClip()->className(), "SavrekTiskra化全动作_39");
  EXPECT_TRUE(p1->profile.faces().count("Prennik1"));
  ASSERT_TRUE(h.stepToBodyFrame(1, 1039));
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_FALSE(p1->fx->zarvu);
  EXPECT_EQ(p1->fc->speed(), 12);
  // The rows of the three forms, each set defined exactly once. A form frame entered twice during
  // a passage would raise the sum of 66.
  EXPECT_EQ(h.calls("defineAction", 1).size(), 23u + 19u + 24u);
  EXPECT_TRUE(h.events("switch_effects_ended").empty());
}

// ---- the first body's moves ------------------------------------------------------------------------------

TEST(GesmorthGrab, HoldsTheOpponentAtTheHoldPointOnEveryFrameOfTheWindowOnceUuHasHit) {
  for (bool hit : {true, false}) {
    SCOPED_TRACE(hit ? "uu hits on 455" : "uu never hits");
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 2000);
    // The contact is scripted for body frame 455 and must be in place before the move plays; at a
    // gap of 2000 the clip would not reach the opponent by itself.
    if (hit) h.match().touch(1, "uu", 455, 455);
    h.play(1, "抓1");
    // 482 is the first frame after the window, so the test of 481 has already run.
    ASSERT_TRUE(h.stepToBodyFrame(1, 482));
    std::vector<int> holds = h.bodyFramesOf("moveTarget");
    EXPECT_EQ(holds, hit ? testkit::range(461, 481) : std::vector<int>{});
    if (hit) {
      // From 2000 apart to under 100: the holds really moved the opponent and were not merely
      // called.
      EXPECT_LT(std::abs(d.p2->motion.x() - d.p1->motion.x()), 100);
    }
  }
}

// uu lands inside the window (the body showing 469): the test of frame 470 finds it, and the opponent is
// held from there to the window's end.
TEST(GesmorthGrab, AGrabWhoseHitLandsLateHoldsFromThenOn) {
  testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
  Harness& h = d.h;
  d.p2->hits.setAllowLoseHp(false);
  testkit::apart(h, 2000);
  h.match().touch(1, "uu", 469, 469);
  h.play(1, "抓1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 482));
  ASSERT_FALSE(h.events("hit").empty());
  EXPECT_EQ(h.events("hit")[0]->fields["move"], "uu");
  // The contact comes after frame 469 has made its own test, so that test still fails and 12 holds
  // remain, 470 to 481, instead of 21.
  EXPECT_EQ(h.bodyFramesOf("moveTarget"), testkit::range(470, 481));
  EXPECT_LT(std::abs(d.p2->motion.x() - d.p1->motion.x()), 100);
}

TEST_F(Gesmorth, TheFloatKeepsTheFighterAloftUnderArmourAndLetsItFallFrom320) {
  apart(2000);
  h.play(1, "砍技1");
  // stepToBodyFrame returns with the calls of that frame done: the armour set on 279 already shows
  // here, and its removal on 319 shows below. Gravity is still off on 319, as 315 last left it,
  // until 320 restores it.
  ASSERT_TRUE(h.stepToBodyFrame(1, 279));
  EXPECT_TRUE(p1->hits.steel());
  ASSERT_TRUE(h.stepToBodyFrame(1, 319));
  EXPECT_FALSE(p1->hits.steel());
  EXPECT_FALSE(p1->motion.applyG());
  h.step();
  EXPECT_TRUE(p1->motion.applyG());
}

TEST(GesmorthDash, GoesToItsFollowUpsWhenItsCheckClipsTouch) {
  struct Case {
    const char* clip;
    int from, to;
    const char* label;
  };
  // Each touch falls after its watch is set: zh20atm is watched from 401 and touched on 405,
  // zh2atm is watched from 416 and touched on 417.
  const Case cases[] = {
      {"zh20atm", 405, 405, "招21"},
      {"zh2atm", 417, 417, "zubo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 2000);
    h.match().touch(1, c.clip, c.from, c.to);
    h.play(1, "招2");
    ASSERT_TRUE(h.stepToBodyFrame(1, c.from - 1));
    // The first step shows the touched frame, the second finds the body on the follow-up's label.
    h.step(2);
    EXPECT_EQ(h.bodyLabel(1), c.label);
  }
}

TEST_F(Gesmorth, TheSpecialWithFiveSpawnsStartsThemThreeFramesApart) {
  apart(2000);
  h.play(1, "zubo");
  // One frame past the last spawn. The spawns stand on 633, 636, 639, 642 and 645, so the expected
  // distances from the first are 3, 6, 9 and 12.
  ASSERT_TRUE(h.stepToBodyFrame(1, 646));
  const std::uint64_t first = testkit::addedAt(h, "gastrel");
  const char* names[] = {"gastrel1", "gastrel2", "gastrel3", "gastrel6"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(testkit::addedAt(h, names[i]), first + 3 * (i + 1)) << names[i];
  // The runner flies ahead at 22 a frame, free of the map's limits, and stops on its frame 65.
  auto runner = testkit::liveAttacker(*p1, "gastrel");
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(runner->flight.crossMap);
}

TEST(GesmorthAreas, TheFirstFormLeavesTheLaterFormsMovesUndefined) {
  Harness h;
  // Without a root frame argument the load takes its default form. None of the three names below
  // is among kFirstFormRows.
  Side& s = h.load(1, kMovie);
  for (const char* move : {"bs", "sbs", "cbs"}) EXPECT_FALSE(s.profile.moves().count(move)) << move;
}

}  // namespace
