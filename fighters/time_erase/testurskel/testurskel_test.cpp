// The fighter testurskel, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Frames;
using testkit::Harness;
using testkit::TourSpan;

namespace {

constexpr const char* kMovie = "assets/fighter/new_urskel_2.so";
constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";
constexpr int kFirst = 2, kInside = 3;
constexpr const char* kFirstBody = "Urskel_1";
constexpr const char* kInsideBody = "时删内Urskel_148";

using testkit::text;

// testurskel on side 1 in a form, against an opponent on side 2 (the probe unless told otherwise).
struct Urskel : testkit::Duel {
  explicit Urskel(int form = kFirst, const char* opponent = testkit::kProbe) : Duel(kMovie, form, opponent) {}
  std::string bodyClass() { return p1->bodyClip()->className(); }
  display::Value shiting() { return p1->root->get("shiting"); }
  // The calls and writes of the erase clip on a display frame, as text.
  std::vector<std::string> eraseDid(std::uint64_t frame) {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.side == 1 && e.clip == "时删" && e.frame == frame && (e.isCall() || e.isSet())) out.push_back(text(e));
    return out;
  }
  // Starts the erase passage far from the opponent and steps to its frame 76: the erase clip's frame 1.
  std::uint64_t startErase() {
    testkit::apart(h, 600);
    h.play(1, "Gumbrel");
    EXPECT_TRUE(h.stepToBodyFrame(1, 76));
    return h.match().frame();
  }
};

// ---- the forms ------------------------------------------------------------------------------------------

const std::vector<std::string> kFirstRows = {
    "tk1 10 2 4 3 300 0 false",         "tk2 15 2 4 3 300 0 false",        "tz 50 3 3 5 400 0 false",
    "wu 85 3 8 -7 1600 1 true",         "以血蒙眼 1 0 0 0 4000 0 false",   "sj1 10 2 1 0 500 0 false",
    "sj2 10 2 0 -1 500 0 false",        "sj3 20 2 3 0 600 1 false",        "i 650 3 20 0 1600 1 true",
    "k1 10 11 0 0 400 0 true",          "k2 85 3 10 0 600 1 false",        "k3 40 2 1 0 600 0 false",
    "d1 15 3 5 0 500 0 false",          "d2 15 3 5 0 500 0 false",         "d3 15 3 5 0 500 0 false",
    "d4 15 3 5 0 500 0 false",          "d5 15 3 5 0 500 1 true",          "ku1 85 3 -1 4 800 1 false",
    "ku2 20 3 -2 -2 500 1 false",       "chongfeng1 25 2 9 0 500 0 false", "chongfeng2 50 2 3 0 500 0 false",
    "chongfeng3 120 3 8 -1 500 1 true", "kj10 10 2 1 0 100 0 false",       "kj11 20 3 3 0 100 1 false",
    "wj1 40 2 1 -2 400 0 false",        "wj12 10 2 0 0 400 0 false",       "wj2 95 3 2 -3 500 1 false",
    "wj21 50 3 2 0 1000 1 false",       "kj2 30 2 -1 -3 100 0 false",      "kj22 20 2 5 0 400 0 false",
    "kj23 20 2 3 0 300 0 false",        "kj24 40 3 5 0 400 0 false",       "kj25 40 3 4 -7 400 0 false",
    "zh1 20 1 3 0 300 0 false",         "zh2 20 1 5 0 300 0 false",        "zh3 35 2 2 0 500 0 false",
    "zh31 45 2 5 -2 500 1 false",       "zh32 35 2 2 -1 500 0 false",      "sh1 0 11 0 0 1000 0 true",
    "sh12 10 11 1 0 1000 0 true",       "sh2 0 11 0 0 1000 0 true",        "sh21 125 3 2 -3 1000 1 true",
    "sh22 20 2 0 0 1000 1 false",       "bs1 200 4 3 0 1000 1 false",      "bs3 30 4 0 0 800 0 false",
    "bs 100 5 10 0 0 1 true",           "sbs 30 2 0 2 800 0 false false",  "sbs2 30 1 10 0 0 1 false false",
    "cbs1 20 2 5 -5 1000 0 false",      "cbs2 10 2 0 0 1000 0 false",      "cbs21 10 2 0 1 1000 0 false",
    "cbs22 10 2 0 -2 1000 0 false",     "cbs3 50 3 6 -7 1000 1 false",     "cbs 200 5 20 0 0 100 false",
    "heaven 1000 2 0 0 0 0 true",       "si1 290 3 0 0 10000 0 true",      "si2 440 3 0 0 10000 0 true",
    "si3 140 2 14 0 10000 1 true",      "si0 0 0 0 0 10000 0 true",
};

const std::vector<std::string> kInsideRows = {
    "tk1 45 2 0 0 300 0 false",        "tk2 15 2 0 0 300 0 true",         "tz 25 3 0 0 400 0 false",
    "k1 10 2 0 0 300 0 false",         "world1 5 2 0 0 200 0 false",      "world2 5 2 0 0 200 0 false",
    "world3 5 2 0 0 200 0 false",      "world4 5 2 0 0 200 0 false",      "world5 5 2 0 0 200 0 false",
    "world6 5 2 0 0 200 0 false",      "world7 5 2 0 0 200 0 false",      "world8 5 2 0 0 200 0 false",
    "k2 15 2 0 0 600 0 false",         "k3 20 2 0 0 600 0 false",         "d1 30 3 0 0 500 0 false",
    "d2 30 3 0 0 500 0 false",         "d3 30 3 0 0 500 0 false",         "d4 30 3 0 0 500 0 false",
    "d5 30 3 0 0 500 0 true",          "xixue1 30 3 0 0 800 0 false",     "xixue2 55 3 0 0 500 0 true",
    "chongfeng1 10 2 0 0 500 0 false", "chongfeng2 10 2 0 0 500 0 false", "kj10 20 3 0 0 100 0 false",
    "kj2 10 2 0 0 100 0 false",        "kj22 10 2 0 0 400 0 false",       "kj23 10 2 0 0 300 0 false",
    "kj24 20 3 0 0 400 0 false",       "kj25 20 3 0 0 400 0 false",       "zh1 10 1 0 0 300 0 false",
    "zh2 10 1 0 0 300 0 false",        "zh3 25 1 0 0 500 0 false",        "zh32 25 3 0 0 0 0 false",
    "sh1 0 11 0 0 1000 0 true",        "sh12 25 3 0 0 1000 0 false",      "sh2 0 11 0 0 1000 0 true",
    "sh21 10 4 0 0 1000 0 false",      "sh22 10 4 0 0 1000 0 false",      "bs1 100 4 0 0 1000 0 false",
    "bs3 30 4 0 0 800 0 false",        "bs 100 5 0 0 0 0 true",           "sbs 30 2 0 2 800 0 false false",
    "sbs2 30 1 0 0 0 0 false false",   "cbs1 15 1 0 0 1000 0 false",      "cbs2 20 1 0 0 2000 0 false",
    "cbs3 30 4 0 10 1000 0 true",      "cbs 200 5 0 0 0 0 false",
};

TEST(TesturskelSetUp, EachFormFrameDefinesItsMovesInOrderThenItsFacesSoundsSettingsAndEnergyAndBindsItsBody) {
  struct Case {
    int form;
    const std::vector<std::string>* rows;
    std::vector<std::string> rest;
    const char* body;
  };
  std::vector<std::string> faces;
  for (const auto& [id, picture] : testkit::standardFaces())
    faces.push_back("F.defineBishaFace(\"" + id + "\",\"" + picture + "\")");
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = faces;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  const Case cases[] = {
      {kFirst, &kFirstRows,
       with({R"(F.defineHurtSound("snd_hurt2"))", R"(F.defineHurtFlySound("snd_hurt3"))",
             R"(F.defineDieSound("snd_hurt1"))", "F.speed=(6)", "F.jumpPower=(15)", "F.heavy=(3)", "F.defenseType=(1)",
             "F.energy=(50)", R"(F.initMc("mc"))"}),
       kFirstBody},
      {kInside, &kInsideRows,
       with({R"(F.defineHurtSound("snd_hurt1"))", R"(F.defineHurtFlySound("snd_hurt1"))",
             R"(F.defineDieSound("snd_hurt1"))", "F.speed=(8)", "F.jumpPower=(15)", "F.heavy=(3)", "F.defenseType=(1)",
             "F.energy=(5)", R"(F.initMc("mc"))"}),
       kInsideBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    Urskel u(c.form);
    testkit::expectSetUp(testkit::setUpOf(u.h.trace(), 1), *c.rows, c.rest);
    EXPECT_EQ(u.bodyClass(), c.body);
    EXPECT_EQ(u.h.bodyLabel(1), "站立");
    // Only sbs and sbs2 carry checkDirect, false; every other record lacks the key.
    EXPECT_EQ(testkit::checkDirects(*u.p1), (std::map<std::string, bool>{{"sbs", false}, {"sbs2", false}}));
    EXPECT_TRUE(u.shiting().isBool() && !u.shiting().isTrue()) << "shiting false at load";
  }
  // The first form's only record with a hurtType other than 0 or 1.
  Urskel u;
  EXPECT_EQ(u.p1->profile.moves().at("cbs")->def.hurtType, 100);
}

TEST(TesturskelSetUp, AFormFrameReachedBeforeTheFighterControllerDoesNothing) {
  Harness h;
  h.load(2, testkit::kProbe);
  auto root = testkit::freshRoot(h, kMovie);
  for (int form : {kFirst, kInside}) {
    root->gotoAndStop(form);
    EXPECT_EQ(root->currentFrame(), form);
  }
  for (const auto& e : h.trace().entries()) EXPECT_NE(e.clip, "fresh") << text(e);
}

// ---- the first-form body --------------------------------------------------------------------------------

// Each span starts far from the opponent, which takes no hit.
void tourApart(testkit::BodyTour& tour, Urskel& u) {
  tour.beforeEach = [&u](const TourSpan&) {
    testkit::apart(u.h, 800);
    u.p2->fighter->setIsAllowBeHit(false);
    testkit::backToStanding(u.h, 1);
  };
}

const std::string kHold = R"(M.moveTarget({"followmc":"k1","speed":0}))";
const std::string kK1Test = R"(M.justHitToPlay("k1","砍2",false,true))";
const std::string kWatch = R"(M.setHitTarget("shitatm","抓到"))";
const std::string kGlow = "E.startGlow(16720896)";

TEST(TesturskelFirstBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  Frames want = {
      {41, "E.walk() E.walk()"},  // once as the span starts, once as its loop comes back to it
      {49, "E.walk()"},
      {60, R"(M.loop("走"))"},
      {61, R"(E.dash() M.setBisha("以血蒙眼") M.setBishaUP("Gumbrel") M.setBishaSUPER("I防反") M.dash(1.9))"},
      {74, "M.dashStop()"},
      {75, "M.idle()"},
      {121, "M.idle()"},
      {127, R"(M.setAirMove(true) M.setZhao1("跳招") M.setSkillAIR("跳招"))"},
      {134, R"(M.setSkillAIR("ku2") M.endAct() M.addQi(2))"},
      {141, "M.idle()"},
      {158, kK1Test},
      {165, "M.idle()"},
      {166, kHold},
      {170, "M.addQi(3)"},
      {190, "M.idle()"},
      {191, "M.addQi(4)"},
      {195, R"(M.setSkill1("SJ2"))"},
      {203, "M.idle()"},
      {205, "M.addQi(4)"},
      {210, R"(M.setSkill1("SJ3"))"},
      {216, "M.idle()"},
      {222, "M.addQi(4)"},
      {237, "M.idle()"},
      {248, "M.addQi(3)"},
      {259, "M.idle() M.stopMove()"},
      {260, "M.addQi(1)"},
      {268, R"(M.setSkill2("WJ21") M.setZhao3("招3") M.setBishaUP("Gumbrel连打"))"},
      {277, "M.idle()"},
      {278, "M.addQi(5)"},
      {297, "M.idle()"},
      {305, R"(M.addQi(2) M.setBishaUP("Velmora"))"},
      {338, "M.idle()"},
      {346, "M.addQi(8)"},
      {347, R"(M.setBishaUP("Gumbrel") M.setBisha("Gumbrel") M.setHurtAction("Gumbrel") M.setSteelBody(true,false) )" +
                kGlow},
      {392, R"(M.setHurtAction("当身结束") M.setSteelBody(false))"},
      {407, "M.idle()"},
      {408, "M.setSteelBody(true,false) " + kGlow},
      {409, "M.addQi(2)"},
      {422, "E.startShake(1,1)"},
      {482, "E.endShake() M.setSteelBody(false)"},
      {492, "M.idle()"},
      {495, "M.addQi(5)"},
      {509, "M.idle()"},
      {525, "M.addQi(10)"},
      {534, "F.moveToTarget(2,0,true)"},
      {547, "M.idle()"},
      {554, R"(M.setHurtAction("I防反"))"},
      {629, "M.idle()"},
      {636, "F.moveToTarget(2,0,true)"},
      {653, "M.idle()"},
      {654, "E.startShake(7,7)"},
      {665, "E.endShake()"},
      {678, kWatch + " M.move(1.3,0)"},
      {873, "M.endAct() M.stopMove()"},
      {886, "M.addQi(150)"},
      {896, "M.idle()"},
      {900, "M.stopMove()"},
      {1010, "F.moveToTarget(40,0,true)"},
      {1050, "M.idle()"},
      {1051, "M.addQi(5) M.setAirMove(false) M.isApplyG(false)"},
      {1074, "M.isApplyG(true)"},
      {1075, "M.idle()"},
      {1131, "M.addQi(4)"},
      {1170, "M.idle()"},
      {1171, "M.addQi(70)"},
      {1177, "F.moveToTarget(4,0,false)"},
      {1190, "M.idle()"},
      {1210, R"(M.setBishaUP("Velmora"))"},
      {1284, "M.addQi(15)"},
      {1285, "M.idle()"},
      {1305, "F.moveToTarget(3,0,true) M.addQi(15)"},
      {1310, "M.idle()"},
      {1407, "M.idle()"},
      {1408, "M.addQi(100)"},
      {1606, "M.stop()"},
      {1772, "M.stop()"},
  };
  for (int f = 146; f <= 156; f += 2) want[f] = kHold;
  for (int f = 147; f <= 155; f += 2) want[f] = kK1Test;
  for (int f = 679; f <= 872; ++f) want[f] = kWatch;
  Urskel u;
  testkit::BodyTour tour(u.h);
  tourApart(tour, u);
  tour.expectFrameTable({{"走", 60, 41},
                         {"跑", 75},
                         testkit::playedElsewhere("Gumbrel", 95),
                         {"跳", 121},
                         {"跳砍", 141},
                         {"砍1", 165},
                         {"砍2", 190},
                         {"砍技1", 203},
                         {"SJ2", 216},
                         {"SJ3", 237},
                         {"砍技2", 259},
                         {"招1", 277},
                         {"WJ21", 297},
                         {"招3", 338},
                         {"招2", 407},
                         {"必杀", 492},
                         {"以血蒙眼", 509},
                         {"上必杀", 547},
                         {"超必杀", 629},
                         {"I防反", 653},
                         {"Velmora", 896},
                         {"抓到", 1050},
                         {"跳招", 1075},
                         {"ku2", 1170},
                         {"当身结束", 1190},
                         {"Gumbrel连打", 1285},
                         {1286, 1310},
                         {"空中必杀", 1407},
                         {"胜利", 1606, 1606},
                         {"失败", 1772, 1772}},
                        want, {76, 89, 90, 95}, 41);
  EXPECT_TRUE(u.h.events("form").empty());
}

// The first strike holds the opponent at "k1" on every other frame and goes on to "砍2" at the first test after
// k1 has hit; a strike that never hits plays on to its idle.
TEST(TesturskelFirstBody, TheFirstStrikeGoesOnToItsSecondStepOnlyWhenItHits) {
  struct Case {
    const char* what;
    int touchAt;   // the body frame on which k1atm is made to touch; 0: never
    int secondAt;  // the body frame that sends play to "砍2"; 0: none
  };
  const Case cases[] = {
      {"no hit", 0, 0}, {"a hit on 148, tested on 149", 148, 149}, {"a hit on 157, tested on 158", 157, 158}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Urskel u;
    testkit::apart(u.h, 800);
    if (c.touchAt) u.h.match().touch(1, "k1atm", c.touchAt, c.touchAt);
    u.h.play(1, "砍1");
    std::vector<int> frames;
    for (int i = 0; i < 40 && u.h.bodyLabel(1) != "站立"; ++i) {
      u.h.step();
      frames.push_back(u.h.bodyFrame(1));
    }
    const bool second = std::find(frames.begin(), frames.end(), 166) != frames.end();
    EXPECT_EQ(second, c.secondAt != 0);
    if (c.secondAt) {
      // The test frame's goto takes effect after its script: the body shows 166 where it would show the test
      // frame.
      auto at = std::find(frames.begin(), frames.end(), 166);
      ASSERT_NE(at, frames.end());
      ASSERT_NE(at, frames.begin());
      EXPECT_EQ(*(at - 1), c.secondAt - 1);
    } else {
      EXPECT_EQ(frames.back(), 1) << "idled back to standing";
    }
  }
}

// Every slot that a span arms holds its label from the arming frame on, and not before it.
TEST(TesturskelFirstBody, EachArmedSlotHoldsItsLabelFromTheFrameThatArmsIt) {
  using api::Slot;
  struct Case {
    const char* span;
    int frame;
    Slot slot;
    const char* label;
  };
  const Case cases[] = {
      {"跑", 61, Slot::bisha, "以血蒙眼"},
      {"跑", 61, Slot::bishaUP, "Gumbrel"},
      {"跑", 61, Slot::bishaSUPER, "I防反"},
      {"跳砍", 127, Slot::zhao1, "跳招"},
      {"跳砍", 127, Slot::skillAIR, "跳招"},
      {"跳砍", 134, Slot::skillAIR, "ku2"},
      {"砍技1", 195, Slot::skill1, "SJ2"},
      {"SJ2", 210, Slot::skill1, "SJ3"},
      {"招1", 268, Slot::skill2, "WJ21"},
      {"招1", 268, Slot::zhao3, "招3"},
      {"招1", 268, Slot::bishaUP, "Gumbrel连打"},
      {"招3", 305, Slot::bishaUP, "Velmora"},
      {"招2", 347, Slot::bishaUP, "Gumbrel"},
      {"招2", 347, Slot::bisha, "Gumbrel"},
      {"Gumbrel连打", 1210, Slot::bishaUP, "Velmora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.span) + " " + std::to_string(c.frame) + " " + c.label);
    Urskel u;
    testkit::apart(u.h, 800);
    u.p2->fighter->setIsAllowBeHit(false);
    // A slot armed with its own default label ("跳招" on skillAIR, "招3" on zhao3) reads it before as well.
    const bool byDefault = api::defaultLabel(c.slot) == std::optional<std::string_view>(c.label);
    if (!byDefault) {
      EXPECT_NE(testkit::slotText(*u.p1, c.slot), c.label);
    }
    u.h.play(1, c.span);
    if (u.h.bodyFrame(1) < c.frame) {
      ASSERT_TRUE(u.h.stepToBodyFrame(1, c.frame - 1));
      if (!byDefault) {
        EXPECT_NE(testkit::slotText(*u.p1, c.slot), c.label);
      }
      u.h.step();
    }
    ASSERT_EQ(u.h.bodyFrame(1), c.frame);
    EXPECT_EQ(testkit::slotText(*u.p1, c.slot), c.label);
  }
}

// The creeping grab watches shitatm on each of 678 to 872: a touch on any of them plays "抓到".
TEST(TesturskelFirstBody, ATouchOfTheGrabProbeOnAnyWatchedFramePlaysTheCatch) {
  for (int touch : {678, 760, 872}) {
    SCOPED_TRACE(touch);
    Urskel u;
    testkit::apart(u.h, 800);
    u.h.match().touch(1, "shitatm", touch, touch);
    u.h.play(1, "Velmora");
    ASSERT_TRUE(u.h.stepToBodyFrame(1, touch - 1));
    EXPECT_EQ(u.h.bodyLabel(1), "Velmora");
    u.h.step();  // the frame's watch meets the touch in the engine's step
    EXPECT_EQ(u.h.bodyLabel(1), "抓到");
  }
}

// A hit during the armoured counter stance (347-391) finds the hurt action "Gumbrel" and leads into the erase
// passage, which switches the armour off; from 392 the hurt action is "当身结束"; in the plain counter stance
// a hit finds "I防反".
TEST(TesturskelFirstBody, TheCounterStancesHurtActionsLeadIntoTheErasePassageOrTheirCounters) {
  struct Case {
    const char* stance;
    int hitOn;
    const char* plays;
  };
  const Case cases[] = {{"招2", 360, "Gumbrel"}, {"招2", 400, "当身结束"}, {"超必杀", 600, "I防反"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stance) + " hit on " + std::to_string(c.hitOn));
    Urskel u;
    testkit::apart(u.h, 60);
    u.h.play(1, c.stance);
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(u.h, c.hitOn));
    EXPECT_EQ(u.h.bodyLabel(1), c.plays);
    if (std::string(c.plays) == "Gumbrel") {
      ASSERT_TRUE(u.h.stepToBodyFrame(1, 76));
      EXPECT_FALSE(u.p1->hits.steel()) << "the passage switches the stance's armour off";
      EXPECT_TRUE(u.p1->fx->glowing) << "the glow stays";
      EXPECT_EQ(testkit::timesAdded(u.h, "时删"), 1);
    }
  }
}

// The armour of the two armoured spans ends on their own frames (392, 482); the red glow they start stays.
TEST(TesturskelFirstBody, TheArmourEndsOnItsFrameAndTheRedGlowStays) {
  for (auto [span, on, off] : {std::tuple{"招2", 347, 392}, std::tuple{"必杀", 408, 482}}) {
    SCOPED_TRACE(span);
    Urskel u;
    testkit::apart(u.h, 800);
    u.h.play(1, span);
    ASSERT_TRUE(u.h.stepToBodyFrame(1, on));
    EXPECT_TRUE(u.p1->hits.steel());
    EXPECT_TRUE(u.p1->fx->glowing);
    EXPECT_EQ(u.p1->fx->glow, 0xFF2400u);
    ASSERT_TRUE(u.h.stepToBodyFrame(1, off));
    EXPECT_FALSE(u.p1->hits.steel());
    EXPECT_TRUE(u.p1->fx->glowing);
  }
}

// The first-form body carries the landing label "落地": an erase that ends (clip frame 167) sends its opponent
// there whatever the opponent shows, and the landing plays through to the jump span's idle and stands. Here
// the opponent is a second testurskel, in its first form.
TEST(TesturskelFirstBody, AnOpponentsEraseEndLandsItOn落地AndItStandsAfterTheLanding) {
  for (const char* before : {"站立", "走", "砍技1"}) {
    SCOPED_TRACE(before);
    Harness h;
    h.load(1, kMovie);
    Side& lander = h.load(2, kMovie);
    testkit::apart(h, 600);
    h.step();
    h.play(1, "Gumbrel");
    if (std::string(before) != "站立") h.play(2, before);
    auto sent = [&h] {
      for (const auto* e : h.calls("gotoAndPlay", 1))
        if (e->clip == "时删" && e->recvSide == 2 && e->args[0] == "落地") return true;
      return false;
    };
    for (int i = 0; i < 300 && !sent(); ++i) h.step();
    ASSERT_TRUE(sent()) << "the erase never ended";
    EXPECT_TRUE(h.events("missing_label").empty()) << text(*h.events("missing_label").front());
    EXPECT_EQ(lander.bodyClip()->className(), kFirstBody);
    EXPECT_EQ(h.bodyLabel(2), "落地");
    EXPECT_EQ(h.bodyFrame(2), 114);
    h.step(121 - 114);
    EXPECT_EQ(h.bodyFrame(2), 1) << "the jump's idle on 121";
    EXPECT_EQ(h.bodyLabel(2), "站立");
  }
}

// ---- the time erase -------------------------------------------------------------------------------------

TEST(TesturskelTimeErase, ThePassageSwitchesToTheInsideEraseFormWhileTheOpponentIsLockedAndDoZarvu2BringsItBack) {
  Urskel u(kFirst, kTemplate);
  const std::uint64_t added = u.startErase();  // the clip's frame 1
  EXPECT_EQ(testkit::addedAt(u.h, "时删"), added);
  EXPECT_EQ(u.h.events("form").size(), 0u);
  ASSERT_TRUE(u.h.stepToBodyFrame(1, 89));
  const size_t definedBefore = u.h.calls("defineAction", 1).size();
  u.h.step();  // body frame 90: the switch, clip frame 15
  EXPECT_EQ(u.bodyClass(), kInsideBody);
  EXPECT_EQ(u.h.calls("defineAction", 1).size(), definedBefore + 47);
  EXPECT_EQ(u.p1->profile.moves().at("tk1")->def.power, 45);
  EXPECT_EQ(u.p1->fc->speed(), 8);
  std::vector<std::uint64_t> marked, runs;
  for (std::uint64_t clipFrame = 16; clipFrame <= 170; ++clipFrame) {
    u.h.step();
    if (u.shiting().isTrue()) marked.push_back(clipFrame);
  }
  for (const auto* e : u.h.calls("isApplyG", 1))
    if (e->clip == "时删" && e->recvSide == 2) runs.push_back(e->frame - added + 1);
  EXPECT_EQ(runs, testkit::range<std::uint64_t>(4, 166)) << "163 runs";
  EXPECT_EQ(marked, testkit::range<std::uint64_t>(16, 166));
  EXPECT_EQ(u.eraseDid(added + 1), std::vector<std::string>{"root.shiting=(true)"});
  // Clip frame 167: the flag, the opponent to "落地", the owner back to root frame 2, which sets up all 59
  // first-form moves, speed 6 and energy 50 again and binds a new first-form body.
  EXPECT_EQ(u.eraseDid(added + 166),
            (std::vector<std::string>{"root.shiting=(false)", R"(M.gotoAndPlay("落地"))", "F.doZarvu(2)"}));
  EXPECT_EQ(u.bodyClass(), kFirstBody);
  EXPECT_EQ(u.p1->profile.moves().at("tk1")->def.power, 10);
  EXPECT_EQ(u.p1->fc->speed(), 6);
  EXPECT_EQ(u.h.calls("energy", 1).back()->value, 50);
  EXPECT_EQ(testkit::droppedOf(u.h, "时删"), (std::pair<std::string, std::uint64_t>{"removeSelf", added + 167}));
  auto forms = u.h.events("form");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0]->fields["root_frame"], 3);
  EXPECT_EQ(forms[1]->fields["root_frame"], 2);
  EXPECT_EQ(forms[1]->frame - forms[0]->frame, 152u) << "152 frames in the inside-erase form";
  EXPECT_FALSE(u.shiting().isTrue());
}

// While the inside-erase body is shown the fighter takes no hit: the probe's strike that lands on the first
// form misses it, and lands again once the erase has brought the first form back.
TEST(TesturskelTimeErase, TheInsideEraseBodyTakesNoHitAndTheFirstFormIsHittableAgainAfterTheErase) {
  Urskel u(kInside);
  EXPECT_TRUE(u.p1->showsUnhittableBody());
  EXPECT_EQ(u.p1->bodyClip()->childByName("bdmn"), nullptr);
  testkit::apart(u.h, 60);
  u.h.match().touch(2, "k1atm", 13, 15);
  u.h.play(2, "砍1");
  u.h.step(4);
  EXPECT_TRUE(u.h.events("hit").empty());
  Urskel first;
  testkit::apart(first.h, 60);
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(first.h));
  EXPECT_FALSE(first.p1->showsUnhittableBody());
}

// The engine takes the erase clip out of the fight while the fighter is in the inside-erase form: the clip's
// end still comes, on the next frame (shiting false, the opponent's gravity on, root frame 2 with a new
// first-form body), so the fighter is neither left unhittable nor flagged.
TEST(TesturskelTimeErase, AnEraseClipRemovedEarlyLeavesTheFighterInItsFirstFormHittableAndUnflagged) {
  Urskel u(kFirst, kTemplate);
  const std::uint64_t added = u.startErase();
  u.h.step(40);
  ASSERT_EQ(u.bodyClass(), kInsideBody);
  ASSERT_TRUE(u.shiting().isTrue());
  auto clip = testkit::liveAttacker(*u.p1, "时删");
  ASSERT_NE(clip, nullptr);
  clip->clip->removeFromParent();
  u.h.step(2);
  EXPECT_EQ(testkit::droppedOf(u.h, "时删").first, "removed");
  EXPECT_FALSE(u.shiting().isTrue());
  EXPECT_TRUE(u.shiting().isBool());
  EXPECT_EQ(u.bodyClass(), kFirstBody);
  EXPECT_FALSE(u.p1->showsUnhittableBody());
  EXPECT_EQ(u.h.events("form").back()->fields["root_frame"], 2);
  // No lock after the removal.
  u.h.step(5);
  for (const auto* e : u.h.calls("isApplyG", 1)) EXPECT_LE(e->frame, added + 43) << text(*e);
}

// A passage cut off before its switch leaves the erase clip running: the opponent is locked for the whole span
// and doZarvu(2) on frame 167 sets the first form up again on the fighter that already shows it.
TEST(TesturskelTimeErase, APassageCutOffBeforeItsSwitchLetsTheClipRunAndEndOnTheFirstForm) {
  Urskel u(kFirst, kTemplate);
  const std::uint64_t added = u.startErase();
  u.h.step(5);
  testkit::backToStanding(u.h, 1);
  u.h.step(170);
  EXPECT_EQ(u.bodyClass(), kFirstBody);
  EXPECT_EQ(u.eraseDid(added + 166),
            (std::vector<std::string>{"root.shiting=(false)", R"(M.gotoAndPlay("落地"))", "F.doZarvu(2)"}));
  auto forms = u.h.events("form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->fields["root_frame"], 2);
  EXPECT_FALSE(u.shiting().isTrue());
}

// A hit that cuts the passage short before its frame 89 takes the shake away as the body leaves the passage,
// not at the switch back; the erase clip runs on all the same. The hit comes from a strike begun before the
// passage, landing before the lock holds the opponent (from frame 79).
TEST(TesturskelTimeErase, APassageCutShortBeforeItsShakeEndsLeavesNoShake) {
  for (int hitOn : {77, 78}) {
    SCOPED_TRACE("hit on frame " + std::to_string(hitOn));
    Urskel u;
    // The probe's strike touches three steps after it starts.
    u.h.match().touch(2, "k1atm", 13, 15);
    u.h.play(2, "砍1");
    u.h.step(hitOn - 76);
    u.h.play(1, "Gumbrel");
    u.h.step(79 - hitOn);
    ASSERT_EQ(u.h.events("hit").size(), 1u);
    ASSERT_EQ(u.h.events("hit")[0]->frame, u.h.match().frame());
    ASSERT_EQ(u.h.calls("startShake", 1).size(), 1u);
    ASSERT_TRUE(u.p1->fx->shaking);
    u.h.step(2);
    EXPECT_TRUE(api::label::isHurtLabel(u.h.bodyLabel(1))) << u.h.bodyLabel(1);
    EXPECT_FALSE(u.p1->fx->shaking);
    EXPECT_EQ(u.h.bodyFramesOf("endShake"), std::vector<int>{2}) << "ended once, on the hurt reaction's frame";
    EXPECT_NE(testkit::liveAttacker(*u.p1, "时删"), nullptr);
    EXPECT_TRUE(u.h.events("switch_effects_ended").empty());
  }
}

// ---- the inside-erase body ------------------------------------------------------------------------------

TEST(TesturskelInsideBody, EveryScriptedFrameMakesItsCallsAndNoOtherFrameCallsAnything) {
  const Frames want = {
      {38, "E.walk() E.walk()"},  // once as the span starts, once as its loop comes back to it
      {46, "E.walk()"},
      {47, R"(M.loop("走"))"},
      {48, "M.idle() E.shadow(255,0,0) E.dash()"},
      {74, "M.idle()"},
      {80,
       R"(M.hurtFly(-15,-5) M.movePercent(0,1) M.setTouchFloor("超必杀2",true) F.moveOnce(0,-150) E.shine() E.shake(0,5))"},
      {129, "M.movePercent(0.5,0)"},
      {134, "M.idle()"},
      {153, "M.idle()"},
      {165, "M.idle()"},
      {166, "M.idle()"},
      {213, R"(M.setZhao1("u2"))"},
      {216, "M.idle()"},
      {217, R"(M.setZhao1("u3"))"},
      {220, "M.idle()"},
      {221, R"(M.setZhao1("u4") M.addQi(1))"},
      {224, "M.idle()"},
      {225, R"(M.setZhao1("u5"))"},
      {228, "M.idle()"},
      {229, R"(M.setZhao1("u6") M.addQi(1))"},
      {232, "M.idle()"},
      {233, R"(M.setZhao1("u7"))"},
      {236, "M.idle()"},
      {237, R"(M.setZhao1("招1") M.addQi(1))"},
      {240, "M.idle()"},
      {249, "M.stop()"},
      {277, "M.stop()"},
  };
  Urskel u(kInside);
  testkit::BodyTour tour(u.h);
  tourApart(tour, u);
  tour.expectFrameTable({{"走", 47, 38},
                         {"跑", 48},
                         {"跳", 74},
                         {"超必杀", 134},
                         {"落地", 153},
                         {"砍1", 165},
                         {"必杀", 166},
                         {"招1", 216},
                         {"u2", 220},
                         {"u3", 224},
                         {"u4", 228},
                         {"u5", 232},
                         {"u6", 236},
                         {"u7", 240},
                         {"失败", 249, 249},
                         {"胜利", 277, 277}},
                        want, {}, 38);
  EXPECT_TRUE(u.h.events("form").empty()) << "the inside-erase body makes no form change of its own";
  EXPECT_TRUE(u.h.events("hit").empty());
}

// The zhao1 ring: each step opens the next on zhao1, "u7" opens "招1" again, and a full turn adds 3 qi.
TEST(TesturskelInsideBody, TheZhao1RingOpensEachNextStepAndATurnAddsThreeQi) {
  Urskel u(kInside);
  testkit::apart(u.h, 800);
  u.h.play(1, "招1");
  ASSERT_TRUE(u.h.stepToBodyFrame(1, 213));
  EXPECT_EQ(testkit::slotText(*u.p1, api::Slot::zhao1), "u2");
  const double qiBefore = u.p1->gauges.qi();
  const std::vector<std::pair<const char*, const char*>> steps = {{"u2", "u3"}, {"u3", "u4"}, {"u4", "u5"},
                                                                  {"u5", "u6"}, {"u6", "u7"}, {"u7", "招1"}};
  for (const auto& [step, next] : steps) {
    SCOPED_TRACE(step);
    u.h.play(1, step);
    u.h.step();
    EXPECT_EQ(testkit::slotText(*u.p1, api::Slot::zhao1), next);
  }
  EXPECT_DOUBLE_EQ(u.p1->gauges.qi() - qiBefore, 3);
}

}  // namespace
