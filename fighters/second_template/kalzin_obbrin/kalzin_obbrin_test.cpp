// The Kalzin_Obbrin fighter, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/kalzin_obbrin.so";

// Each row is a move's name followed by the seven values of its definition, written as text. The
// rows are handed to expectSetUp as one list of 32, so a move added to or dropped from the fighter
// needs its row changed here as well.
const std::vector<std::string> kRows = {
    "tk 30 2 2 6 300 0 false",      "tz 30 2 2 8 300 0 false",     "tz2 80 5 5 8 300 1 false",
    "k1 40 1 3 0 300 0 false",      "k2 50 1 2 0 400 0 false",     "k3 70 6 7 -7 600 0 false",
    "kj1 80 3 8 0 0 1 true",        "kj21 20 1 1 0 100 0 false",   "kj2 60 4 1 -10 500 0 false",
    "zh1 80 5 3 0 300 1 false",     "zh2 80 6 8 -3 600 0 false",   "wu 80 6 0 -5 300 0 false",
    "zh3 80 5 5 -5 300 1 false",    "sh1 0 11 0 0 1000 0 true",    "sh12 50 3 5 0 1000 0 false",
    "sh2 0 11 0 0 1000 0 true",     "sh22 150 6 10 -10 0 1 false", "bs1 80 5 5 0 1000 0 false",
    "bs 240 5 10 0 0 1 false",      "fangfan 80 5 10 0 0 1 false", "dazhao 220 3 15 0 100 1 false",
    "dazhao1 25 2 0 0 100 0 false", "dazhao2 100 5 10 0 0 1 true", "sbs 250 5 3 -8 0 1 false",
    "cbs 450 5 40 0 0 1 false",     "su1 90 3 1 -4 500 1 true",    "wi1 40 2 6 -1 800 0 true",
    "wi2 40 2 4 -1 400 0 true",     "u1 30 3 5 -2 800 0 true",     "si1 15 2 0 -2 1000 0 false",
    "si2 30 2 1 0 800 0 true",      "si3 50 3 6 -2 800 1 true",
};

// The stage runs from -3000 to 3000, 6000 wide in all. That leaves room for the gap of 2000 that
// most tests here set, and for the long charges and the running horse.
engine::MatchOptions wideStage() {
  engine::MatchOptions o;
  o.rules.stageLeft = -3000;
  o.rules.stageRight = 3000;
  return o;
}

// Each TEST_F gets a new match with the fighter as p1 and the probe as p2. The constructor
// switches off the probe's loss of hit points. That setting belongs to this fixture alone: a test
// that builds its own testkit::Duel starts without it and has to make the call itself if it needs
// it.
struct Kalzin : ::testing::Test, testkit::Duel {
  Kalzin() : Duel(kMovie, 2, testkit::kProbe, wideStage()) { p2->hits.setAllowLoseHp(false); }
  void apart(double gap) { testkit::apart(h, gap); }
};

TEST(KalzinSetUp, DefinesItsThirtyTwoMovesThenFacesTheOneCrySettingsAndInitMcLast) {
  Harness h;
  Side& s = h.load(1, kMovie);
  // The set-up calls are compared as trace text: first the move rows, then this list of faces,
  // sounds and settings in the order they were made. initMc stands at the end because the body is
  // bound only after everything else is defined.
  testkit::expectSetUp(
      testkit::setUpOf(h.trace(), 1), kRows,
      {R"(F.defineBishaFace("Savrek1","bsface1"))", R"(F.defineBishaFace("Savrek2","bsface2"))",
       R"(F.defineBishaFace("SavrekZarvo","bsface3"))", R"(F.defineBishaFace("SavrekZarvo1","bsface4"))",
       R"(F.defineHurtSound("snd_hurt1"))", R"(F.defineHurtFlySound("snd_hurt1"))", R"(F.defineDieSound("snd_hurt1"))",
       "F.speed=(12)", "F.jumpPower=(15)", "F.heavy=(3)", R"(F.initMc("mc"))"});
  EXPECT_EQ(s.bodyClip()->className(), "Savrek全动作_1");
  EXPECT_TRUE(s.bodyClip()->get("Kalzin").isTrue());
  EXPECT_TRUE(s.root->get("defineAction").isUndefined());  // the second template's root keeps no copy
  // Two root frames mean that the form on frame 2 is the last one. The passage test at the end of
  // the file rests on this: doZarvu finds no frame to move on to.
  EXPECT_EQ(s.root->totalFrames(), 2);
}

// Every scripted frame of the body, with its calls in order.
const std::map<int, std::string>& kFrames() {
  // The key is a body frame, the value the text of its calls in order, parted by single spaces.
  // "M." marks calls on the clip's controller, "E." calls on the effects and "F." calls on the
  // fighter. Order within a frame counts, so swapping two calls in a script means swapping them
  // here. The map is built on the first call and then shared by reference.
  static const std::map<int, std::string> m = {
      {12, "E.walk()"},
      {20, "E.walk()"},
      {26, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(-200,-200,-200) E.dash()"},
      {46, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {87, "M.setAirMove(true)"},
      {94, R"(M.setSkillAIR("跳招"))"},
      {98, "M.idle()"},
      {103, "M.addQi(5) M.move(0,-5) M.damping(0,0.5)"},
      {114, "E.shine(9697014)"},
      {123, "M.idle()"},
      {133, "M.movePercent(0.25,0)"},
      {139, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {144, "M.idle()"},
      {151, "M.movePercent(0.5,0)"},
      {157, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2() M.stopMove())"},
      {165, "M.endAct()"},
      {167, "M.idle()"},
      {171, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {178, R"(M.setSkill1() M.setZhao3("接WU") M.setZhao2() M.setDash())"},
      {185, "M.endAct()"},
      {186, "M.idle()"},
      {195, "M.idle()"},
      {198, "M.addQi(10)"},
      {211, "E.shake(0,2)"},
      {223, "M.endAct()"},
      {229, "M.idle()"},
      {243, "M.idle()"},
      {250, R"(M.setHurtAction("反打") M.addQi(10))"},
      {265, "M.endAct()"},
      {270, "M.setBishaUP() M.setJump()"},
      {277, "M.idle()"},
      {288, R"(M.addAttacker("U_summon",{"applyG":false}))"},
      {291, "M.idle()"},
      {310, "M.idle()"},
      {327, "M.setSteelBody(true)"},
      {337, R"(M.movePercent(0.85,0) M.setHitTarget("su_check","Kalzin咬人"))"},
      {399, "M.stopMove()"},
      {400, "F.setDirectToTarget() M.setSteelBody(true)"},
      {401, "M.movePercent(0.85,0)"},
      {486, "M.stopMove() M.endAct()"},
      {494, "M.setSteelBody(false)"},
      {503, "M.idle()"},
      {521, "M.damping(0.6,0) E.shake(5,1) M.setSteelBody(false)"},
      {532, "M.stopMove()"},
      {547, "M.idle()"},
      {561, "M.addQi(5)"},
      {564, "E.shake(3,1)"},
      {567, "M.setDash() M.setJump()"},
      {572, R"(M.setSkill1("接SJ"))"},
      {575, "M.setDash() M.setJump()"},
      {578, "M.endAct()"},
      {583, "M.idle()"},
      {598, "M.addQi(10)"},
      {603, "M.movePercent(1) M.dampingPercent(0.2)"},
      {615, "M.idle()"},
      {640, "M.addQi(20)"},
      {645, "M.movePercent(1) M.dampingPercent(0.2)"},
      {658, "M.idle()"},
      {680, R"(E.bisha(false,"Savrek2"))"},
      {708, "E.endBisha()"},
      {712, R"(F.justHit("dazhao") M.gotoAndPlay("狗屁"))"},
      {727, R"(E.bisha(false,"Savrek1"))"},
      {740, "E.endBisha()"},
      {744, "E.shine(9697014)"},
      {768, "M.endAct()"},
      {798, "M.idle()"},
      {807, R"(E.bisha(false,"Savrek2"))"},
      {819, "E.endBisha()"},
      {825, "E.shine(9697014)"},
      {839, "M.endAct()"},
      {846, "M.movePercent(0.65,0)"},
      {1049, "M.stopMove()"},
      {1051, "F.setDirectToTarget()"},
      {1052, R"(M.addAttacker("WI_summon",{"applyG":false}))"},
      {1054, "M.idle()"},
      {1062, "M.idle()"},
      {1072, R"(E.bisha(true,"Savrek1"))"},
      {1088, "E.endBisha()"},
      {1094, R"(M.justHitToPlay("si1","SI命中",false,false))"},
      {1100, "M.idle()"},
      {1101, R"(E.bisha(true,"Savrek1"))"},
      {1300, "E.endBisha()"},
      {1301, "E.startShake(8,5)"},
      {1384, "E.endShake()"},
      {1393, "M.idle()"},
      {1474, "M.idle()"},
      {1483, "M.movePercent(8,0)"},
      {1494, "M.idle()"},
      {1564, "M.idle()"},
      {1605, "M.stop()"},
      {1638, "M.stop()"},
      {1648, R"(E.startZarvu("SavrekZarvo"))"},
      {1713, "E.shine(9697014) E.startShake(0,3)"},
      {1733, "F.doZarvu()"},
      {1757, R"(M.movePercent(3) M.setHitTarget("fangfan","反打"))"},
      {1769, "M.idle()"},
      {1777, "M.idle()"},
  };
  return m;
}

TEST_F(Kalzin, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // The fighters stand apart, so that no check clip touches and no hit lands: the special takes its miss
  // branch and the super plays on to its idle. The passage finds no further form and plays on into the dash
  // strike. Frame 1 carries an empty script; 722, the special's idle, is passed by its branch.
  testkit::BodyTour tour(h);
  // The gap is set again before each span, since moves such as the one with movePercent(8,0) on
  // 1483 carry the fighter along and would otherwise bring later spans within reach of the probe.
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(2000); };
  // A row gives a label and the last frame of its span. A third number says where the body goes
  // when that is not back to standing: "走" loops to 2, and "必杀" jumps from 712 to 1495, the first
  // frame of "狗屁", as "必杀打" ends on 1494. That jump skips 713 to 722, which is why those frames
  // get an entry of their own.
  tour.expectFrameTable({{"走", 26, 2},
                         {"跑", 49},
                         {"被打", 79},
                         {"跳", 98},
                         {"跳招", 123},
                         {"砍1", 144},
                         {"砍2", 167},
                         {"砍3", 186},
                         {"接WU", 195},
                         {"砍技1", 229},
                         {"跳砍", 243},
                         {"砍技2", 277},
                         {"招1", 291},
                         {"防御", 310},
                         {"抓1", 503},
                         {"Kalzin咬人", 547},
                         {"抓2", 583},
                         {"招2", 615},
                         {"招3", 658},
                         {"必杀", 712, 1495},
                         testkit::playedElsewhere(713, 722),
                         {"接SJ", 798},
                         {"上必杀", 1054},
                         {"起身", 1062},
                         {"超必杀", 1100},
                         {"SI命中", 1393},
                         {"击飞", 1474},
                         {"必杀打", 1494},
                         {"狗屁", 1564},
                         {"胜利", 1605, 1605},
                         {"胜利2", 1638, 1638},
                         {"变身", 1733, 1733},
                         {"冲击", 1769},
                         {"反打", 1777}},
                        kFrames(), {1, 722});
  // 1777 is also the end of "反打", the last row above, so the table reaches the end of the body.
  // Frames appended to the body fail here until they get a row.
  EXPECT_EQ(p1->bodyClip()->totalFrames(), 1777);
}

// ---- the horses ------------------------------------------------------------------------------------------

TEST_F(Kalzin, EachHorseClosesBothHorseSlotsWhileItRunsAndReopensThemOnlyIfTheOwnerStands) {
  // The three numbers count the child clip's own frames from 1: the last frame with the slots
  // still closed, the frame that may reopen them, and the frame on which the clip removes itself.
  struct Case {
    const char* span;
    const char* child;
    int banEnd, restoreAt, removedAt;  // clip frames
    bool busyAtRestore;                // the owner is mid-move on the restore frame
  };
  // U_summon runs twice because the reopening depends on what the owner is doing on frame 42. In
  // the standing case the owner has long been idle by then: "招1" adds the clip on 288 and idles on
  // 291.
  const Case cases[] = {
      {"招1", "U_summon", 41, 42, 43, false},
      {"招1", "U_summon", 41, 42, 43, true},
      {"上必杀", "WI_summon", 257, 258, 261, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.child) + (c.busyAtRestore ? ", owner busy" : ", owner standing"));
    // Every case needs a match of its own, or slots closed by one horse would still be closed when
    // the next case starts. The local h hides the fixture's member of the same name, so all steps
    // below go to this match.
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    testkit::apart(h, 2000);
    h.play(1, c.span);
    while (testkit::addedAt(h, c.child) == 0) h.step();
    // addedAt gives 0 until the child has been added, which ends the loop above. From then on it
    // gives the display frame on which the clip showed its frame 1.
    const std::uint64_t first = testkit::addedAt(h, c.child);
    // Clip frame n is shown on display frame first + n - 1, so at(41) steps until first + 40. The
    // lambda can only step forward, so its calls must come in rising order of clip frames.
    auto at = [&](int clipFrame) {
      while (h.match().frame() < first + static_cast<std::uint64_t>(clipFrame - 1)) h.step();
    };
    at(3);
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::zhao1), "-");
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::bishaUP), "-");
    // The slots are read on the frame right before the restore as well, so a horse that reopens
    // them one frame early fails here.
    at(c.banEnd);
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::zhao1), "-");
    // Started one frame before the restore, "招2" is sure to be running on it: the move spans 584
    // to 615. The horse then finds its owner busy and must leave both slots closed.
    if (c.busyAtRestore) h.play(1, "招2");
    at(c.restoreAt);
    // "-" is the text of a closed slot. An open one shows the label it plays, here the default
    // labels "招1" and "上必杀".
    const std::string open = c.busyAtRestore ? "-" : "招1";
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::zhao1), open);
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::bishaUP), c.busyAtRestore ? "-" : "上必杀");
    at(c.removedAt);
    h.step();
    EXPECT_EQ(testkit::droppedOf(h, c.child).first, "removeSelf");
  }
}

TEST_F(Kalzin, TheSecondHorseRunsOnAtElevenAFrameFromItsFortiethFrameAndMayLeaveTheMap) {
  apart(2000);
  h.play(1, "上必杀");
  while (testkit::addedAt(h, "WI_summon") == 0) h.step();
  const std::uint64_t first = testkit::addedAt(h, "WI_summon");
  while (h.match().frame() < first + 40) h.step();
  // The pointer is taken on clip frame 41, when the run at constant speed has begun, and the clip
  // lives until 261. The ten steps measured below therefore fall well inside its life.
  auto horse = testkit::liveAttacker(*p1, "WI_summon");
  ASSERT_NE(horse, nullptr);
  const double x = horse->clip->x;
  h.step(10);
  // Ten frames at 11 make 110. The factor direct() gives the distance its sign, so the check holds
  // whichever way the fighter faces.
  EXPECT_EQ(horse->clip->x - x, 110 * p1->motion.direct());
  EXPECT_EQ(h.calls("setCrossMap", 1).size(), 1u);
}

// ---- branches --------------------------------------------------------------------------------------------

TEST(KalzinBranches, TheArmouredChargeBitesOnContactElseDropsItsArmourAndStands) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "su_check touches" : "nothing touches");
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    testkit::apart(h, 2000);
    // The contact is forced on body frame 350 only. The watch on su_check is set on 337, so it is
    // already waiting when the touch comes.
    if (touch) h.match().touch(1, "su_check", 350, 350);
    h.play(1, "抓1");
    ASSERT_TRUE(h.stepToBodyFrame(1, 349));
    // Two steps from 349 carry the body past the touch on 350 and into the branch.
    h.step(2);
    if (touch) {
      EXPECT_EQ(h.bodyLabel(1), "Kalzin咬人");
      ASSERT_TRUE(h.stepToBodyFrame(1, 521));
      // The jump to the bite leaves the charge before 400 and 494, so their armour calls never
      // run. The armour put on at 327 has to come off in the bite itself, on 521.
      EXPECT_EQ(h.bodyFramesOf("setSteelBody"), (std::vector<int>{327, 521}));
      continue;
    }
    ASSERT_TRUE(h.stepToBodyFrame(1, 502));
    h.step();
    // Without a touch the charge runs to its end: armour on at 327, set once more on 400 after the
    // stop on 399, and dropped on 494, before the idle on 503.
    EXPECT_EQ(h.bodyFramesOf("setSteelBody"), (std::vector<int>{327, 400, 494}));
    EXPECT_EQ(h.bodyLabel(1), "站立");
  }
}

TEST(KalzinBranches, TheSpecialAndTheSuperTakeTheirHitBranchOnlyWhenTheirMoveHasHit) {
  // hitFrom is the body frame on which the hit is forced, and it is read only when hit is true;
  // the misses carry 0. testAt is the frame whose script asks whether the move has hit.
  struct Case {
    const char* span;
    const char* area;
    int hitFrom, testAt;
    bool hit;
    const char* after;  // the label after the test's frame
  };
  // The forced hits come a few frames ahead of the test, on 709 for 712 and on 1090 for 1094. On a
  // miss the two moves differ: the special jumps to "狗屁", while the super stays under its own
  // label and plays on to its idle on 1100.
  const Case cases[] = {
      {"必杀", "dazhaoatm", 709, 712, true, "必杀打"},
      {"必杀", "dazhaoatm", 0, 712, false, "狗屁"},
      {"超必杀", "si1atm", 1090, 1094, true, "SI命中"},
      {"超必杀", "si1atm", 0, 1094, false, "超必杀"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.span) + (c.hit ? " hits" : " misses"));
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    // This is a plain TEST without the fixture, so the probe's loss of hit points is switched off
    // by hand for each match.
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 2000);
    if (c.hit) h.match().touch(1, c.area, c.hitFrom, c.hitFrom);
    h.play(1, c.span);
    // The body is stopped one frame short of the test, so the single step below runs that script
    // and the label read next is the direct result of the branch.
    ASSERT_TRUE(h.stepToBodyFrame(1, c.testAt - 1));
    h.step();
    EXPECT_EQ(h.bodyLabel(1), c.after);
  }
}

// Nothing forced: the special's own hit area reaches an opponent standing close, on the first frame it
// stands, and the branch still finds the hit.
TEST_F(Kalzin, TheSpecialThatReachesAStandingOpponentTakesItsHitBranch) {
  apart(60);
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 706));
  // By 706 there must be exactly one hit. The script of 712 asks for it six or more frames later,
  // so this also covers how long a hit can still be found.
  const auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "dazhao");
  ASSERT_TRUE(h.stepToBodyFrame(1, 711));
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "必杀打");
}

TEST_F(Kalzin, TheCounterStanceAddsQiAndTurnsTheNextHitIntoTheCounterBlow) {
  apart(60);
  h.play(1, "砍技2");
  // The script of 250 adds the 10 qi and arms "反打" as the hurt action. On 251 it has run, and the
  // gauge is read before the probe strikes, so nothing gained from that hit can count towards the
  // 10.
  ASSERT_TRUE(h.stepToBodyFrame(1, 251));
  const double qi = p1->gauges.qi();
  // 255 lies between the arming on 250 and the endAct on 265, so the hit lands while the stance is
  // up.
  ASSERT_TRUE(h.stepToBodyFrame(1, 255));
  testkit::probeHits(h);
  EXPECT_EQ(h.bodyLabel(1), "反打");
  EXPECT_GE(qi, 10);
}

// ---- the passage -----------------------------------------------------------------------------------------

TEST_F(Kalzin, ThePassageFindsNoFurtherFormEndsItsCutInAndShakeAndPlaysOnIntoTheDashStrike) {
  apart(2000);
  h.play(1, "变身");
  // 1732 is the last frame before doZarvu. The cut-in begun on 1648 and the shake begun on 1713
  // must both still be running here, or the checks after the switch would prove nothing.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1732));
  EXPECT_TRUE(p1->fx->zarvu);
  EXPECT_TRUE(p1->fx->shaking);
  h.step();
  // An attempt without a further form still ends the effects of the switch, and it reports
  // form_unchanged in place of form. If it did not end them, the cut-in and the shake would last
  // into the dash strike.
  EXPECT_EQ(h.events("form_unchanged").size(), 1u);
  EXPECT_TRUE(h.events("form").empty());
  EXPECT_EQ(h.events("switch_effects_ended").size(), 1u);
  EXPECT_FALSE(p1->fx->zarvu);
  EXPECT_FALSE(p1->fx->shaking);
  // The root stays on frame 2 and the body is not replaced, so the next step simply shows 1734,
  // the first frame of "冲击".
  EXPECT_EQ(p1->root->currentFrame(), 2);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "冲击");
}

}  // namespace
