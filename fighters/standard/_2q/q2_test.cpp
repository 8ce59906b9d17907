// The fighter _2q, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/_2q.so";
constexpr const char* kRootName = "_2q";

// The 38 rows as the engine receives them, in definition order.
const std::vector<std::string> kMoveRows = {
    "tk 30 2 3 8 400 0 false",        "tz 80 3 10 10 400 1 false",     "k1 20 2 2 0 300 0 false",
    "k2 30 2 3 0 600 0 false",        "k3 40 2 5 0 600 0 false",       "k4 50 3 10 0 500 0 true",
    "kj1 100 5 8 -1 0 1 true",        "kj2 50 5 3 0 250 0 false",      "kj22 20 2 5 0 400 0 false",
    "kj23 20 2 3 0 300 0 false",      "kj24 40 3 5 0 400 0 false",     "kj25 40 3 4 -7 500 0 false",
    "kj10 100 9 8 0 0 1 true",        "zh1 20 1 3 0 300 0 false",      "tw 20 1 6 0 300 0 false",
    "tw2 20 11 -10 0 300 0 false",    "dazhao 20 11 0 0 1000 0 false", "huoyan1 20 1 0 0 0 0 false",
    "huoyan2 20 7 0 0 0 1 false",     "ol 25 1 0 0 200 0 false",       "ol1 20 5 -20 0 0 1 true",
    "zh2 20 1 5 0 300 0 false",       "zh3 30 1 10 -7 500 0 false",    "zh32 60 3 8 0 0 1 false",
    "sh1 0 11 0 0 1000 0 true",       "sh12 50 3 5 0 1000 0 false",    "sh2 0 11 0 0 1000 0 true",
    "sh21 20 4 0 0 1000 0 false",     "sh22 20 4 -10 0 1000 1 false",  "bs1 10 2 0 0 1000 0 false",
    "bs2 30 9 10 0 800 1 true",       "bs 100 5 10 0 0 1 true",        "sbs 30 2 0 2 800 0 false false",
    "sbs2 30 1 10 0 0 1 false false", "cbs1 15 1 0 0 1000 0 false",    "cbs2 20 1 0 -10 2000 0 false",
    "cbs3 30 4 0 10 1000 0 true",     "cbs 200 5 20 0 0 1 false"};

// Everything after the moves, in order: two portraits only, no hp, no energy, initMc last.
const std::vector<std::string> kAfterMoves =
    testkit::afterMoves({.faces = {{"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}},
                         .cry = "snd_hurt1",
                         .speed = 8,
                         .jumpPower = 15,
                         .heavy = 3});

// Side 1 is _2q, side 2 the probe; both put far apart so that nothing touches unless a test makes it.
struct Q2 : ::testing::Test, testkit::Duel {
  Q2() : Duel(kMovie) {}
  void apart() { testkit::apart(h, 800); }
  // Plays a label and steps until the body shows `frame` (a frame whose script does not leave it).
  void playTo(const char* label, int frame) {
    apart();
    h.play(1, label);
    ASSERT_TRUE(h.stepToBodyFrame(1, frame)) << label << " to " << frame;
  }
  std::vector<std::string> eventNames(const char* event, const char* field) {
    return testkit::eventField(h, event, field, 1);
  }
};

TEST_F(Q2, SetUpDefinesTheTableThenTwoPortraitsSoundsSettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);

  // Exactly 22 rows equal the standard move core; tk, tz, kj2, kj25 and bs1 share its names only; bs3 is
  // not defined; checkDirect stands on sbs and sbs2 only, false.
  std::vector<std::string> differFromCore;
  for (const std::string& name : p1->profile.moves().order())
    if (const routines::Move* core = routines::coreMove(name);
        core && !(core->def == p1->profile.moves().at(name)->def))
      differFromCore.push_back(name);
  EXPECT_EQ(
      testkit::equalToCore(*p1),
      (std::vector<std::string>{"k1",   "k2",  "k3",   "kj1",  "kj22", "kj23", "kj24", "zh2",  "zh3",  "zh32", "sh1",
                                "sh12", "sh2", "sh21", "sh22", "bs",   "sbs",  "sbs2", "cbs1", "cbs2", "cbs3", "cbs"}));
  EXPECT_EQ(differFromCore, (std::vector<std::string>{"tk", "tz", "kj2", "kj25", "bs1"}));
  EXPECT_EQ(testkit::checkDirects(*p1), (std::map<std::string, bool>{{"sbs", false}, {"sbs2", false}}));
  EXPECT_EQ(p1->profile.moves().count("bs3"), 0u);
  EXPECT_EQ(p1->profile.faces().size(), 2u);
  EXPECT_EQ(p1->motion.speed(), 8);
  EXPECT_EQ(p1->motion.heavy(), 3);
  EXPECT_EQ(p1->gauges.hp(), 1000);  // the form writes no hp

  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(p1->bodyClip()->className(), "Timeline_1");
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

TEST_F(Q2, BodyHoldsExactlyItsHitAreasAndNoChildCarriesCode) {
  std::set<std::string> names;
  for (const auto& p : p1->bodyClip()->timeline().placements()) names.insert(p.name);
  // Neither fenshen, fenshen2 and zh1atm, which scripts name, nor anything for huoyan1, huoyan2 or bs3. (Each
  // hit area names a move of the form but kj21atm, which the test of every movie lists.)
  EXPECT_EQ(names, (std::set<std::string>{"tkatm", "k1atm", "k3atm", "k4atm", "kj2atm", "kj21atm", "kj10atm", "zh2atm",
                                          "twatm", "tw2atm", "dazhaoatm", "olatm", "ol1atm", "sh1atm", "sh12atm",
                                          "bs1atm", "bs2atm", "bdmn", "AImain"}));
  // No child carries code of its own, the projectile zh2atm included.
  for (const auto& p : p1->bodyClip()->timeline().placements()) {
    std::shared_ptr<display::DisplayObject> child = p.make();
    auto* clip = dynamic_cast<display::Clip*>(child.get());
    for (int f = 1; clip && f <= clip->totalFrames(); ++f) {
      EXPECT_EQ(clip->timeline().scriptsAt(f), nullptr) << p.name << " frame " << f;
    }
  }
}

// Every scripted frame of the body, with its calls in order.
std::map<int, std::string> expectedScripts() {
  return {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {24, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(255,0,0) E.dash()"},
      {44, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {85, "M.setAirMove(true)"},
      {92, R"(M.setSkillAIR("跳招"))"},
      {96, "M.idle()"},
      {101, "E.endShadow()"},
      {107, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {113, "M.idle()"},
      {127, R"(M.setAttack("砍3") M.setZhao1() M.setBisha() M.setSkill2())"},
      {128, "M.stopMove()"},
      {136, "M.idle()"},
      {151, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍4"))"},
      {158, "M.endAct()"},
      {165, "M.idle()"},
      {169, "M.movePercent(1,0)"},
      {177, "M.setBishaUP() M.setZhao3() M.setDash() M.stopMove()"},
      {185, "M.endAct()"},
      {190, "M.idle()"},
      {195, "M.addQi(10)"},
      {201, "M.movePercent(1.5,0)"},
      {207, R"(M.setHitTarget("kj10atm","砍技12") E.shadow(255,0,0) E.dash())"},
      {224, "M.idle()"},
      {225, "F.moveToTarget(0,0,true) E.endShadow()"},
      {229, "M.movePercent(0.5,0)"},
      {238, "M.dampingPercent(0.1,0)"},
      {243, R"(M.addAttacker("fenshen"))"},
      {246, "M.idle()"},
      {248, R"(M.addAttacker("fenshen2"))"},
      {276, "M.addQi(10)"},
      {280, "M.movePercent(1,0)"},
      {286, "M.dampingPercent(0.05,0)"},
      {303, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {311, "M.endAct()"},
      {317, "M.idle()"},
      {329, "M.addQi(5)"},
      {335, R"(M.fire("zh1atm",{"x":{"start":15,"hit":3},"y":0,"hold":1,"hits":3}))"},
      {338, "M.setZhao2() M.setBisha()"},
      {347, "M.endAct()"},
      {356, R"(M.setAttack("砍1"))"},
      {366, "M.idle()"},
      {380, "M.addQi(10)"},
      {381, R"(M.fire("zh2atm",{"x":{"start":20,"hit":5},"y":0,"hold":2,"hits":5,"hp":200}))"},
      {404, "M.endAct()"},
      {410, "M.idle()"},
      {439, "M.addQi(10)"},
      {459, "M.idle()"},
      {469, R"(E.bisha(false,"Tobrask2"))"},
      {474, "E.endBisha()"},
      {555, "M.idle()"},
      {557, R"(E.bisha(true,"Tobrask2") M.dampingPercent(0.2,0))"},
      {564, "E.endBisha()"},
      {580, R"(F.justHit("dazhao") M.gotoAndPlay("狗屁"))"},  // nothing touched: the missed ending
      {688, "E.shine() E.shine(303095)"},
      {690, "M.idle()"},
      {758, "M.movePercent(0.5,0)"},
      {763, "M.idle()"},
      {783, "M.idle()"},
      {856, "M.idle()"},
      {897, "M.stop()"},
      {925, "M.stop()"},
      {943, "M.idle()"},
  };
}

TEST_F(Q2, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body from frame 2 to the end;
  // `after` is the frame its last script leaves the body on.
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(); };
  // The frames that carry a script are exactly those of the table and 119 and 684, whose scripts are empty.
  auto want = expectedScripts();
  tour.expectFrameTable(
      {{"走", 24, 2},        {"跑", 49, 1},        {"被打", 79, 1},  {"跳", 96, 1},      {"砍1", 113, 1},
       {"砍2", 136, 1},      {"砍3", 165, 1},      {"砍4", 190, 1},  {"砍技1", 224, 1},  {"砍技12", 246, 1},
       {"砍技2", 317, 1},    {"招1", 366, 1},      {"招2", 410, 1},  {"招3", 459, 1},    {"必杀", 555, 1},
       {"超必杀", 580, 691}, {"超必杀打", 690, 1}, {"狗屁", 763, 1}, {"上必杀", 783, 1}, {"击飞", 856, 1},
       {"胜利", 897, 897},   {"胜利2", 925, 925},  {"跳招", 943, 1}},
      want, {119, 684});
}

TEST_F(Q2, WindowsLetTheirInputsCutInFromTheirFrameUntilTheMoveEnds) {
  struct Case {
    const char* label;
    int pressOn;  // the body frame entered on the step with the press
    api::Slot slot;
    int expected;  // the body frame after that step
  };
  using S = api::Slot;
  const Case cases[] = {
      {"砍1", 106, S::attack, 106},                                // before the window
      {"砍1", 107, S::attack, 114},                                // "砍2"
      {"砍1", 108, S::attack, 114},                                // the window stays open until the move ends
      {"砍1", 107, S::zhao1, 318},                                 // the first shot
      {"砍1", 107, S::bisha, 460},  {"砍2", 127, S::attack, 137},  // "砍3"
      {"砍2", 127, S::skill2, 247}, {"砍3", 151, S::attack, 166},  // "砍4"
      {"砍3", 151, S::skill1, 191},                                // the rush
      {"砍3", 151, S::zhao2, 367},  {"砍3", 151, S::bishaSUPER, 556},
      {"砍4", 177, S::attack, 177},  // step 4 opens no attack label
      {"砍4", 177, S::zhao3, 411},  {"砍4", 177, S::bishaUP, 764},
      {"砍4", 177, S::dash, 25},    {"砍技2", 303, S::bishaUP, 764},
      {"招1", 338, S::zhao2, 367},  // the first shot leads to the second
      {"招1", 356, S::attack, 97},  // back into the chain at its start
      {"跳", 92, S::skillAIR, 926}, {"跑", 35, S::bishaSUPER, 556},
  };
  for (const Case& c : cases) {
    p1->gauges.setQi(p1->gauges.qiMax());
    apart();
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " " << api::slotName(c.slot) << " on " << c.pressOn;
  }
}

TEST(Q2Rush, OneThatTouchesLandsOnTheOpponentAndOneThatMissesIdles) {
  struct Case {
    int touchFrom, touchTo;  // body frames on which kj10atm touches; 0: never
    int landsOn;             // the body frame of the touch, which then shows "砍技12"; 0: a miss
  };
  const Case cases[] = {{0, 0, 0}, {207, 222, 207}, {220, 220, 220}};
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    Side &p1 = *d.p1, &p2 = *d.p2;
    testkit::apart(h, 800);
    if (c.touchFrom) h.match().touch(1, "kj10atm", c.touchFrom, c.touchTo);
    h.play(1, "砍技1");
    if (!c.landsOn) {
      ASSERT_TRUE(h.stepToBodyFrame(1, 223));
      h.step();
      EXPECT_EQ(h.bodyFrame(1), 1) << "a miss idles on 224";
      EXPECT_TRUE(h.calls("moveToTarget", 1).empty());
      EXPECT_TRUE(h.events("hit_target").empty());
      continue;
    }
    ASSERT_TRUE(h.stepToBodyFrame(1, c.landsOn - 1));
    EXPECT_GT(std::abs(p2.motion.x() - p1.motion.x()), 300) << "far apart before the touch";
    h.step();
    EXPECT_EQ(h.bodyFrame(1), 225) << "touch on " << c.landsOn;
    EXPECT_EQ(h.bodyLabel(1), "砍技12");
    ASSERT_EQ(h.calls("moveToTarget", 1).size(), 1u);
    // Put at the opponent's position: within a body's width of it, as the engine pushes overlapping bodies
    // apart.
    EXPECT_LE(std::abs(p2.motion.x() - p1.motion.x()), 2 * h.match().rules().fighterHalfWidth + 1e-9);
    ASSERT_EQ(h.events("hit").size(), 1u);
    EXPECT_EQ(h.events("hit")[0]->fields.at("move"), "kj10");
    // The follow-up plays on through to its idle.
    ASSERT_TRUE(h.stepToBodyFrame(1, 245));
    h.step();
    EXPECT_EQ(h.bodyFrame(1), 1);
  }
}

TEST_F(Q2, CallsNamingChildrenTheBodyLacksShowNothingAndTheSpansPlayOn) {
  // 砍技12 (fenshen on 243), 砍技2 (fenshen2 on 248), 招1 (the projectile zh1atm on 335): each call is a
  // no-op of the engine, and the statements after it take effect.
  for (auto [label, end] : {std::pair{"砍技12", 246}, {"砍技2", 317}, {"招1", 366}}) {
    playTo(label, end - 1);
    h.step();
    EXPECT_EQ(h.bodyFrame(1), 1) << label << " idles at its end";
  }
  EXPECT_EQ(eventNames("attacker_missing", "name"), (std::vector<std::string>{"fenshen", "fenshen2", "zh1atm"}));
  EXPECT_TRUE(eventNames("attacker_added", "name").empty());
  EXPECT_TRUE(p1->attackers.empty());
  EXPECT_EQ(h.bodyFramesOf("addQi"), (std::vector<int>{276, 329}));
  EXPECT_EQ(h.bodyFramesOf("setZhao2"), (std::vector<int>{338}));
  // The only hits are those of the follow-up, which starts on the opponent: the missing children hit
  // nothing.
  EXPECT_EQ(testkit::eventField(h, "hit", "move"), (std::vector<std::string>{"ol", "ol1"}));
}

TEST_F(Q2, SecondShotFiresTheProjectileThatLeavesTheBodyAndHitsWithZh2) {
  p1->motion.setX(-200);
  p2->motion.setX(200);  // in the projectile's path, out of reach of the body
  p1->placeRoot();
  p2->placeRoot();
  h.play(1, "招2");
  ASSERT_TRUE(h.stepToBodyFrame(1, 381));
  EXPECT_EQ(p1->bodyClip()->childByName("zh2atm"), nullptr) << "the projectile left the body";
  ASSERT_EQ(p1->attackers.size(), 1u);
  auto& shot = *p1->attackers[0];
  EXPECT_EQ(shot.name, "zh2atm");
  ASSERT_TRUE(shot.flight.fireOpts.has_value());
  EXPECT_EQ(*shot.flight.fireOpts,
            (api::FireOpts{.x = {.start = 20, .hit = 5}, .y = 0, .hold = 2, .hits = 5, .hp = 200}));
  double x0 = shot.clip->x;
  h.step();
  EXPECT_DOUBLE_EQ(shot.clip->x - x0, 20) << "flies along the facing at its start speed";
  ASSERT_TRUE(h.stepToBodyFrame(1, 409));
  auto hits = h.events("hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_LE(hits.size(), 5u);
  for (const auto* e : hits) {
    EXPECT_EQ(e->fields.at("move"), "zh2");
    EXPECT_EQ(e->fields.at("area"), "zh2atm");
  }
  EXPECT_EQ(eventNames("attacker_added", "name"), (std::vector<std::string>{"zh2atm"}));
}

TEST_F(Q2, SuperPlaysTheConnectedEndingOnlyWhenItsGrabHasHitInThisSuper) {
  // Supers in a row in one match: the grab reaches the opponent, then it does not, then it does again. A
  // super must not take an earlier super's hit for its own.
  struct Case {
    bool inReach;
    const char* ending;  // the label shown once the branch on 580 has run
    int frame;
  };
  const Case cases[] = {{true, "超必杀打", 581}, {false, "狗屁", 691}, {true, "超必杀打", 581}};
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    h.match().trace().clear();
    apart();
    if (c.inReach) {
      p2->motion.setX(p1->motion.x() + 60);  // inside dazhaoatm, in front of the body
      p2->placeRoot();
    }
    h.play(1, "超必杀");
    ASSERT_TRUE(h.stepToBodyFrame(1, 579));
    h.step();
    EXPECT_EQ(h.bodyFrame(1), c.frame) << "super " << n;
    EXPECT_EQ(h.bodyLabel(1), c.ending) << "super " << n;
    auto gotos = h.calls("gotoAndPlay", 1);
    ASSERT_EQ(gotos.size(), 1u) << "exactly one ending";
    EXPECT_EQ(gotos[0]->args[0], c.ending);
    EXPECT_EQ(testkit::eventField(h, "hit", "move"),
              c.inReach ? std::vector<std::string>{"dazhao"} : std::vector<std::string>{})
        << "super " << n;
    // Let the opponent recover before the next super.
    h.play(1, "站立");
    h.step(60);
  }
}

}  // namespace
