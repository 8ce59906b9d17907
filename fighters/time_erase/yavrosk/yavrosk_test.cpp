// The fighter yavrosk, loaded from its module into matches of the stand-in engine, in each of its three forms.
#include <gtest/gtest.h>

#include "testing/movie_test_kit.hpp"

using display::Value;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/newyavrosk.so";
constexpr const char* kRootName = "yavrosk";

const std::vector<std::string> kFirstRows = {
    "k1 10 2 1 0 400 0 false false",   "k2 10 2 1 0 400 0 false false",   "k3 8 2 1 0 400 0 false false",
    "k4 5 2 4 0 600 1 false false",    "L 75 3 0 -12 1000 1 false",       "sj 45 2 5 0 300 0 true",
    "wj1 25 2 2 -3 700 0 false",       "wj2 75 3 3 -12 800 0 false",      "wj3 5 2 3 -3 500 0 false",
    "wj4 5 2 4 -12 500 1 false",       "u1 25 2 2 0 500 1 false",         "i1 8 2 4 0 1000 0 true",
    "i2 10 3 14 -6 1000 1 true",       "wu1 8 2 1 -1 600 0 false",        "wu2 8 3 9 -1 600 1 false",
    "ku1 25 2 3 3 700 0 false",        "ku2 75 3 7 8 800 1 false",        "ku3 5 2 3 2 500 1 false",
    "wi 7 2 1 0 3000 0 false false",   "si1 80 2 0 0 3000 0 true true",   "si2 100 3 0 0 3000 1 true true",
    "si3 280 3 0 0 99999 0 true true", "si4 1500 3 0 0 99999 1 true true"};

const std::vector<std::string> kLevelTwoRows = {
    "k1 40 2 1 0 600 0 false false",    "k2 40 2 1 0 600 0 false false",
    "k3 36 2 1 0 600 0 false false",    "k4 30 2 4 0 800 1 false false",
    "L 170 3 0 -12 1200 1 false",       "sj 110 2 5 0 800 0 true",
    "wj1 100 2 2 -3 900 0 false",       "wj2 220 3 3 -12 1000 0 false",
    "wj3 30 2 3 -2 700 0 false",        "u1 80 2 2 0 800 1 false",
    "i1 45 2 4 0 1200 0 true",          "i2 55 3 14 -6 1200 1 true",
    "wu1 36 2 1 -1 900 0 false",        "wu2 36 3 9 -1 900 1 false",
    "ku1 100 2 3 3 900 0 false",        "ku2 220 3 7 8 1000 1 false",
    "ku3 30 2 3 2 700 1 false",         "wi 35 2 1 0 3200 0 false false",
    "si1 180 2 0 0 3200 0 true true",   "si2 220 3 0 0 3200 1 true true",
    "si3 580 3 0 0 999999 0 true true", "si4 999999999 3 0 0 999999 1 true true"};

// The faces and cries of the first and level-two forms, then their settings.
std::vector<std::string> priestSettings(std::vector<std::string> settings) {
  std::vector<std::string> out = {R"(F.defineBishaFace("神父1","bsface1"))", R"(F.defineBishaFace("神父2","bsface2"))",
                                  R"(F.defineBishaFace("神父3","bsface3"))", R"(F.defineBishaFace("神父4","bsface4"))",
                                  R"(F.defineHurtSound("snd_hurt1"))",       R"(F.defineHurtFlySound("snd_hurt1"))",
                                  R"(F.defineDieSound("snd_hurt2"))"};
  for (auto& s : settings) out.push_back(std::move(s));
  out.push_back(R"(F.initMc("mc"))");
  return out;
}

// One form's set-up: its rows, what follows them, the body it binds, and the gauges it leaves.
struct FormCase {
  int frame;
  std::vector<std::string> rows, rest;
  const char* body;
  double hp, energy;  // current and maximum alike
};
const std::vector<FormCase>& formCases() {
  static const std::vector<FormCase> cases = {
      {2, kFirstRows,
       priestSettings({"F.speed=(30)", "F.jumpPower=(16)", "F.heavy=(6)", "F.defenseType=(1)", "F.energy=(150)"}),
       "Lorvand_1", 1000, 150},
      {3,
       {},
       testkit::afterMoves({.faces = testkit::standardFaces(),
                            .cry = "snd_hurt1",
                            .speed = 8,
                            .jumpPower = 15,
                            .heavy = 3,
                            .energy = 5}),
       "时删内Urskel_107",
       1000,
       5},
      {4, kLevelTwoRows,
       priestSettings(
           {"F.speed=(35)", "F.jumpPower=(16)", "F.heavy=(6)", "F.defenseType=(1)", "F.energy=(300)", "F.hp=(4500)"}),
       "神父LV2_108", 4500, 300},
  };
  return cases;
}

// Each form frame defines its table in order, then the rest, and binds its body last; only the level-two form
// writes hp, after its energy, and the engine takes both whichever comes first.
TEST(YavroskForms, EachFormSetsUpItsTableItsFacesCriesAndSettingsAndBindsItsBodyLast) {
  for (const FormCase& c : formCases()) {
    SCOPED_TRACE("root frame " + std::to_string(c.frame));
    testkit::Duel d(kMovie, c.frame);
    testkit::expectSetUp(testkit::setUpOf(d.h.trace(), kRootName), c.rows, c.rest);
    EXPECT_EQ(d.p1->bodyClip()->className(), c.body);
    EXPECT_EQ(d.p1->gauges.hp(), c.hp);
    EXPECT_EQ(d.p1->gauges.hpMax(), c.hp);
    EXPECT_EQ(d.p1->gauges.energy(), c.energy);
    EXPECT_EQ(d.p1->gauges.energyMax(), c.energy);
    EXPECT_TRUE(d.p1->root->get("defineAction").isCallable());
    EXPECT_TRUE(d.p1->root->get("shiting").isBool() && !d.p1->root->get("shiting").isTrue());
  }
}

TEST(YavroskForms, CheckDirectIsCarriedOnlyByTheSlashesWiAndTheSiMovesAndAbsentElsewhere) {
  const std::map<std::string, bool> want = {{"k1", false}, {"k2", false}, {"k3", false}, {"k4", false}, {"wi", false},
                                            {"si1", true}, {"si2", true}, {"si3", true}, {"si4", true}};
  for (int form : {2, 4}) {
    SCOPED_TRACE("root frame " + std::to_string(form));
    testkit::Duel d(kMovie, form);
    EXPECT_EQ(testkit::checkDirects(*d.p1), want);
    ASSERT_NE(d.p1->profile.moves().at("L"), nullptr);
    EXPECT_FALSE(d.p1->profile.moves().at("L")->def.checkDirect.has_value()) << "absent, not false";
  }
}

TEST(YavroskForms, AFormFrameDoesNothingBeforeTheFighterControllerAndEveryReentryRepeatsTheWholeSetUp) {
  testkit::Duel d(kMovie);
  for (const FormCase& c : formCases()) {
    SCOPED_TRACE("root frame " + std::to_string(c.frame));
    const std::string name = "fresh" + std::to_string(c.frame);
    auto root = testkit::freshRoot(d.h, kMovie, name);
    root->callMember("setFighterMcCtrler", Value(d.p1->mc));
    root->callMember("setEffectCtrler", Value(d.p1->fx));
    root->gotoAndStop(c.frame);
    testkit::SetUp none = testkit::setUpOf(d.h.trace(), name);
    EXPECT_TRUE(none.rows.empty() && none.rest.empty());
    root->callMember("setFighterCtrler", Value(d.p1->fc));
    for (int again = 0; again < 2; ++again) {
      const size_t mark = d.h.trace().entries().size();
      root->gotoAndStop(1);
      root->gotoAndStop(c.frame);
      testkit::expectSetUp(testkit::setUpOf(d.h.trace(), name, mark), c.rows, c.rest);
    }
  }
}

// The engine's form switch into each form in turn, from each other form: the whole set-up of the form entered,
// its body bound anew, its gauges written again.
TEST(YavroskForms, SwitchingToAFormFromAnotherRepeatsItsWholeSetUpAndBindsItsBody) {
  testkit::Duel d(kMovie, 4);
  for (int to : {2, 3, 4, 2, 4, 3, 2}) {
    SCOPED_TRACE("to root frame " + std::to_string(to));
    const FormCase& c = formCases()[to - 2];
    const size_t mark = d.h.trace().entries().size();
    d.p1->fc->doZarvu(to);
    testkit::expectSetUp(testkit::setUpOf(d.h.trace(), kRootName, mark), c.rows, c.rest);
    EXPECT_EQ(d.p1->root->currentFrame(), to);
    EXPECT_EQ(d.p1->bodyClip()->className(), c.body);
    EXPECT_EQ(d.p1->gauges.energy(), c.energy);
    EXPECT_EQ(d.p1->gauges.hpMax(), 4500) << "hp stands as the level-two form last wrote it";
  }
}

// ---- the bodies' frame tables -------------------------------------------------------------------------------

const std::string kU1 = R"(M.fire("u1atm",{"x":{"start":40,"hit":40},"y":0,"hold":40,"hits":3}))";
const std::string kPassage = R"(M.addAttacker("时删",{"applyG":false}) E.startShake(7,7))";
const std::string kToTarget2 = "F.moveToTarget(2,0,true)";

// Frames 41 to 148 of both full bodies: the walk cycle, the short dash, the erase passage, the hurt reaction
// and the air segment.
const testkit::Frames kOpening = {
    {41, "E.walk()"},
    {49, "E.walk()"},
    {64, R"(M.loop("走"))"},
    {65, "M.dash(10)"},
    {66, "M.dashStop()"},
    {79, "M.idle()"},
    {83, kPassage},
    {96, "E.endShake()"},
    {102, "M.idle()"},
    {128, "M.idle()"},
    {134, R"(M.setAirMove(true) M.setAttack("砍1"))"},
    {141, R"(M.setSkillAIR("跳招") M.endAct() M.addQi(2))"},
    {148, "M.idle()"},
};

testkit::Frames withOpening(testkit::Frames f) {
  f.insert(kOpening.begin(), kOpening.end());
  return f;
}

// Lorvand_1, every scripted frame with its calls in order.
testkit::Frames firstBodyScripts() {
  testkit::Frames f = {
      {150, kToTarget2},
      {155, R"(M.setSkill1("砍技1") M.setAttack("砍2"))"},
      {165, "M.endAct()"},
      {181, "M.idle()"},
      {184, kToTarget2},
      {188, R"(M.setAttack("砍3"))"},
      {194, "M.idle()"},
      {195, kToTarget2},
      {200, R"(M.setAttack("砍4"))"},
      {205, "M.idle()"},
      {206, kToTarget2},
      {218, "M.idle()"},
      {226, R"(M.setSkill2("砍技2"))"},
      {231, "M.endAct()"},
      {235, "M.idle()"},
      {243, R"(M.setZhao2("跳招") M.setZhao3("连打"))"},
      {251, "M.endAct()"},
      {255, "M.idle()"},
      {257, "M.idle()"},
      {258, "M.isApplyG(false)"},
      {275, "M.isApplyG(true)"},
      {276, "M.idle()"},
      {283, R"(M.addQi(1) M.setBishaUP("Velmora"))"},
      {286, kU1},
      {293, "M.idle()"},
      {316, "M.idle()"},
      {323, R"(M.gotoAndPlay("跳招"))"},
      {329, R"(M.setHurtAction("Gumbrel"))"},
      {428, "M.idle()"},
      {429, R"(E.bisha(true,"神父1"))"},
      {470, "E.endBisha()"},
      {784, "F.moveToTarget(30,0,false)"},
      {785, R"(M.gotoAndPlay("瞬步"))"},
      {791, "M.idle()"},
      {794, "M.addQi(4)"},
      {808, "M.idle()"},
      {824, "M.addQi(7)"},
      {877, "M.idle()"},
      {885, R"(E.bisha(true,"不要"))"},
      {924, "E.endBisha()"},
      {927, "F.moveToTarget(22,0,true)"},
      {928, "M.dash(0.1)"},
      {1155, "M.dashStop() E.endShadow()"},
      {1169, "M.idle()"},
      {1176, kToTarget2},
      {1193, "M.idle()"},
      {1194, R"(E.bisha(true,"神父1"))"},
      {1236, "E.endBisha()"},
      {1287, R"(M.justHitToPlay("si2","命中",false,false))"},
      {1291, R"(M.gotoAndPlay("未命中"))"},
      {1315, "M.idle()"},
      {1422, "M.idle()"},
      {1443, "M.idle()"},
      {1444, "M.idle()"},
      {1463, "M.idle()"},
      {1467, R"(M.fire("wiatm",{"x":{"start":20,"hit":3},"y":0,"hold":20,"hits":20,"hp":1000}))"},
      {1475, "M.idle()"},
      {1503, R"(M.setBishaUP("Velmora"))"},
      {1565, R"(E.bisha(true,"不要"))"},
      {1630, "E.endBisha()"},
      {1631, "E.endBisha()"},
      {1632, "M.idle()"},
      {1643, "M.idle()"},
      {1647, "M.idle()"},
      {1814, "M.idle()"},
      {1973, "M.stop()"},
      {1994, "M.idle()"},
  };
  for (int frame = 471; frame <= 783; ++frame) f[frame] = "F.moveToTarget(8,0,true)";
  f[781] += " E.endShadow()";
  return withOpening(f);
}

// 神父LV2_108's own calls, before the qi that each frame adds.
testkit::Frames levelTwoOwnScripts() {
  testkit::Frames f = {
      {150, kToTarget2},
      {154, R"(M.setAttack("砍技1") M.setSkill1("砍技1"))"},
      {160, R"(M.setAttack("砍2"))"},
      {162, "M.idle()"},
      {165, kToTarget2},
      {171, R"(M.setAttack("砍3"))"},
      {176, "M.idle()"},
      {178, kToTarget2},
      {185, R"(M.setAttack("砍4"))"},
      {188, "M.idle()"},
      {189, kToTarget2},
      {201, "M.idle()"},
      {209, R"(M.setSkill2("砍技2") M.setAttack("砍技2"))"},
      {214, "M.endAct()"},
      {218, "M.idle()"},
      {226, R"(M.setBishaUP("上必杀") M.setZhao2("跳招") M.setAttack("跳招"))"},
      {234, "M.endAct()"},
      {238, "M.idle()"},
      {240, "M.idle()"},
      {241, "M.isApplyG(false)"},
      {258, "M.isApplyG(true)"},
      {259, "M.idle()"},
      {266, R"(M.addQi(1) M.setBishaUP("Velmora"))"},
      {269, kU1},
      {276, "M.idle()"},
      {299, "M.idle()"},
      {306, R"(M.gotoAndPlay("跳招"))"},
      {312, R"(M.setHurtAction("Gumbrel"))"},
      {411, "M.idle()"},
      {412, R"(E.bisha(true,"神父1"))"},
      {453, "E.endBisha()"},
      {767, "F.moveToTarget(30,0,false)"},
      {768, R"(M.gotoAndPlay("瞬步"))"},
      {774, "M.idle()"},
      {776, R"(M.gotoAndPlay("瞬步"))"},
      {777, "M.addQi(4)"},
      {791, "M.idle()"},
      {806, R"(M.gotoAndPlay("瞬步"))"},
      {807, "M.addQi(7)"},
      {860, "M.idle()"},
      {868, R"(E.bisha(true,"不要"))"},
      {907, "E.endBisha()"},
      {910, "F.moveToTarget(22,0,true)"},
      {911, "M.dash(0.1)"},
      {1138, "M.dashStop() E.endShadow()"},
      {1152, "M.idle()"},
      {1159, kToTarget2},
      {1176, "M.idle()"},
      {1177, R"(E.bisha(true,"神父1"))"},
      {1228, "E.endBisha()"},
      {1270, R"(M.justHitToPlay("si2","命中",false,false))"},
      {1274, R"(M.gotoAndPlay("未命中"))"},
      {1298, "M.idle()"},
      {1405, "M.idle()"},
      {1426, "M.idle()"},
      {1427, "M.idle()"},
      {1446, "M.idle()"},
      {1447, R"(E.bisha(true,"不要"))"},
      {1470, "E.endBisha()"},
      {1487, "M.setSteelBody(true)"},
      {1488, "F.moveToTarget(55,0,true)"},
      {1489, R"(M.gotoAndPlay("瞬步"))"},
      {1508, R"(M.setHurtAction("脱离"))"},
      {1519, "M.endAct()"},
      {1552, R"(E.bisha(true,"不要"))"},
      {1617, "E.endBisha()"},
      {1618, "E.endBisha()"},
      {1619, "M.idle()"},
      {1630, "M.idle()"},
      {1634, "M.idle()"},
      {1801, "M.idle()"},
      {1960, "M.stop()"},
      {1981, "M.idle()"},
  };
  for (int frame = 454; frame <= 766; ++frame) f[frame] = "F.moveToTarget(8,0,true)";
  f[764] += " E.endShadow()";
  return withOpening(f);
}

// The qi that the level-two body's frame adds first, as the form's qi table gives it by frame range; 0 past
// frame 1804.
int levelTwoQiFirst(int frame) {
  struct Range {
    int from, to, qi;
  };
  static const Range table[] = {{1, 149, 1},   {150, 150, 3}, {151, 201, 1}, {202, 251, 2}, {252, 264, 1},
                                {265, 265, 8}, {266, 305, 1}, {306, 306, 5}, {307, 1804, 1}};
  for (const Range& r : table)
    if (frame >= r.from && frame <= r.to) return r.qi;
  return 0;
}

// Every scripted frame of the level-two body: its qi first (after the walk loop on frame 64), then its own
// calls. Frame 1, standing, adds its qi outside the tour.
testkit::Frames levelTwoScripts() {
  testkit::Frames own = levelTwoOwnScripts();
  testkit::Frames f;
  for (int frame = 2; frame <= 1981; ++frame) {
    const int qi = levelTwoQiFirst(frame);
    std::string gain = qi > 0 ? "M.addQi(" + std::to_string(qi) + ")" : "";
    auto it = own.find(frame);
    if (it == own.end()) {
      if (!gain.empty()) f[frame] = gain;
    } else if (gain.empty()) {
      f[frame] = it->second;
    } else {
      f[frame] = frame == 64 ? it->second + " " + gain : gain + " " + it->second;
    }
  }
  return f;
}

struct YavroskBodies : ::testing::Test {
  // A tour that puts both fighters back on their feet and far apart before each span, so that no hit area
  // reaches the opponent and every span plays to its end.
  static testkit::BodyTour tourOf(testkit::Duel& d) {
    testkit::BodyTour tour(d.h);
    tour.ownFramesOnly = true;
    tour.beforeEach = [&d](const testkit::TourSpan&) {
      testkit::backToStanding(d.h, 1);  // a span that a jump left on the next one's first frame enters it anew
      testkit::backToStanding(d.h, 2);
      testkit::apart(d.h, 700);
    };
    return tour;
  }
};

TEST_F(YavroskBodies, EveryScriptedFrameOfTheFirstFormBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::Duel d(kMovie, 2);
  testkit::BodyTour tour = tourOf(d);
  tour.expectFrameTable(
      {{"走", 63, 63},       {64, 64, 2},          {"跑", 79},       {"Gumbrel", 102},     {"被打", 128},
       {"跳", 148},          {"砍1", 181},         {"砍2", 194},     {"砍3", 205},         {"砍4", 218},
       {"砍技1", 235},       {"砍技2", 255},       {"落地", 257},    {"招1", 276},         {"招2", 293},
       {"跳招", 316},        {"跳砍", 323, 294},   {"必杀", 428},    {"超必杀", 785, 786}, {"瞬步", 791},
       {"连打", 808},        {"招3", 877},         {"上必杀", 1169}, {"空中必杀", 1193},   {"Velmora", 1291, 1445},
       {"命中", 1315},       {"击飞", 1422},       {"起身", 1443},   {"防御", 1444},       {"未命中", 1463},
       {"wi", 1475},         {"long_super", 1632}, {"tail1", 1643},  {"tail2", 1647},      {"tail3", 1814},
       {"胜利", 1973, 1973}, {"tail4", 1994}},
      firstBodyScripts());
}

TEST_F(YavroskBodies, EveryScriptedFrameOfTheLevelTwoBodyAddsItsQiAndMakesItsCalls) {
  testkit::Duel d(kMovie, 4);
  testkit::BodyTour tour = tourOf(d);
  tour.expectFrameTable({{"走", 63, 63},
                         {64, 64, 2},
                         {"跑", 79},
                         {"Gumbrel", 102},
                         {"被打", 128},
                         {"跳", 148},
                         {"砍1", 162},
                         {"砍2", 176},
                         {"砍3", 188},
                         {"砍4", 201},
                         {"砍技1", 218},
                         {"砍技2", 238},
                         {"落地", 240},
                         {"招1", 259},
                         {"招2", 276},
                         {"跳招", 299},
                         {"跳砍", 306, 277},
                         {"必杀", 411},
                         {"超必杀", 768, 769},
                         {"瞬步", 774},
                         {"to_step1", 776, 769},
                         {"连打", 791},
                         {"to_step2", 806, 769},
                         {"招3", 860},
                         {"上必杀", 1152},
                         {"空中必杀", 1176},
                         {"Velmora", 1274, 1428},
                         {"命中", 1298},
                         {"击飞", 1405},
                         {"起身", 1426},
                         {"防御", 1427},
                         {"未命中", 1446},
                         {"脱离", 1489, 769},
                         {"break_away", 1619},
                         {"tail1", 1630},
                         {"tail2", 1634},
                         {"tail3", 1801},
                         {"胜利", 1960, 1960},
                         {"tail4", 1981}},
                        levelTwoScripts(), {1});
}

// 时删内Urskel_107: the lineage's inside-erase body up to frame 212, an idle on 213 where the canonical copy
// opens its zhao1 ring, no ring, and its end poses held on 235 and 263.
TEST_F(YavroskBodies, EveryScriptedFrameOfTheInsideEraseBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::Duel d(kMovie, 3);
  testkit::BodyTour tour = tourOf(d);
  tour.expectFrameTable(
      {{"被打", 5, 5},
       {"击飞", 10, 10},
       {"击飞_落", 14, 14},
       {"击飞_弹", 18, 18},
       {"击飞_倒", 22, 22},
       {"击飞_起", 26, 26},
       {"起身", 30, 30},
       {"防御", 37, 37},
       {"走", 46, 46},
       {47, 47, 38},
       {"跑", 48},
       {"跳", 74},
       {"超必杀", 134},
       {"落地", 153},
       {"砍1", 165},
       {"必杀", 166},
       {"招1", 213},
       {"失败", 235, 235},
       {"胜利", 263, 263}},
      {
          {38, "E.walk()"},
          {46, "E.walk()"},
          {47, R"(M.loop("走"))"},
          {48, "M.idle() E.shadow(255,0,0) E.dash()"},
          {74, "M.idle()"},
          {80, R"(M.hurtFly(-15,-5) M.movePercent(0,1) M.setTouchFloor("超必杀2",true) F.moveOnce(0,-150) E.shine() )"
               R"(E.shake(0,5))"},
          {129, "M.movePercent(0.5,0)"},
          {134, "M.idle()"},
          {153, "M.idle()"},
          {165, "M.idle()"},
          {166, "M.idle()"},
          {213, "M.idle()"},
          {235, "M.stop()"},
          {263, "M.stop()"},
      });
}

// The inside-erase form defines no move, its body has neither hurt box nor hit area, and no hit reaches the
// fighter while it shows that body; no zhao1 input chains there.
TEST(YavroskInsideErase, TheFormHasNoMovesNoHurtBoxAndTakesNoHit) {
  testkit::Duel d(kMovie, 3);
  EXPECT_TRUE(d.h.calls("defineAction", 1).empty());
  const display::Timeline& body = d.p1->bodyClip()->timeline();
  for (const auto& p : body.placements()) EXPECT_TRUE(p.name == "AImain") << p.name << " on the inside-erase body";
  for (const char* ring : {"u2", "u3", "u4", "u5", "u6", "u7"}) EXPECT_EQ(body.frameOf(ring), 0) << ring;
  const size_t hits = d.h.events("hit").size();
  d.h.match().touch(2, "k1atm", 13, 15);
  d.h.play(2, "砍1");
  d.h.step(5);
  EXPECT_EQ(d.h.events("hit").size(), hits);
  EXPECT_EQ(d.p1->gauges.hp(), 1000);
}

// The windows that the two full bodies open: an input on the frame given plays the label.
TEST(YavroskMoves, TheWindowsOfBothBodiesLeadEachInputToItsLabel) {
  struct Case {
    int form;
    const char* from;
    int frame;
    api::Slot slot;
    const char* plays;
  } cases[] = {
      {2, "跳", 135, api::Slot::attack, "砍1"},       {2, "砍1", 156, api::Slot::attack, "砍2"},
      {2, "砍1", 156, api::Slot::skill1, "砍技1"},    {2, "砍技1", 227, api::Slot::skill2, "砍技2"},
      {2, "砍技2", 244, api::Slot::zhao3, "连打"},    {2, "砍技2", 244, api::Slot::zhao2, "跳招"},
      {2, "招2", 284, api::Slot::bishaUP, "Velmora"}, {4, "砍1", 155, api::Slot::attack, "砍技1"},
      {4, "砍1", 161, api::Slot::attack, "砍2"},      {4, "砍1", 161, api::Slot::skill1, "砍技1"},
      {4, "砍技1", 210, api::Slot::attack, "砍技2"},  {4, "砍技2", 227, api::Slot::bishaUP, "上必杀"},
      {4, "砍技2", 227, api::Slot::attack, "跳招"},   {4, "招2", 267, api::Slot::bishaUP, "Velmora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("root frame ") + std::to_string(c.form) + " " + c.from + " on " + std::to_string(c.frame));
    testkit::Duel d(kMovie, c.form);
    testkit::apart(d.h, 700);
    d.p1->gauges.setQi(300);  // the up-specials' price
    ASSERT_TRUE(testkit::pressOn(d.h, c.from, c.frame, c.slot));
    EXPECT_EQ(d.h.bodyLabel(1), c.plays);
  }
}

// ---- what particular moves do --------------------------------------------------------------------------------

// The qi that side 1's body added by its frame scripts on frames from..to, from trace entry `mark` on.
double qiAdded(Harness& h, int from, int to, size_t mark) {
  double sum = 0;
  const auto& entries = h.trace().entries();
  for (size_t i = mark; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (e.isCall() && e.side == 1 && e.clip == "mc" && e.call == "addQi" && e.clipFrame && *e.clipFrame >= from &&
        *e.clipFrame <= to)
      sum += e.args.at(0).get<double>();
  }
  return sum;
}

engine::MatchOptions roomForQi() {
  engine::MatchOptions o;
  o.rules.qiMax = 100000;  // a whole super adds more than a fighter holds by default
  return o;
}

// Whole runs of the level-two body's long moves, played without a hit: the qi of every frame entered.
TEST(YavroskLevelTwo, AWholeRunOfEachLongMoveAddsTheQiOfEveryFrameItEnters) {
  struct Case {
    const char* move;
    int first, last;
    double qi;
  } cases[] = {{"超必杀", 412, 768, 357}, {"上必杀", 861, 1152, 292}, {"必杀", 307, 411, 105}, {"砍技1", 202, 218, 34}};
  testkit::Duel d(kMovie, 4, testkit::kProbe, roomForQi());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    testkit::backToStanding(d.h, 2);
    testkit::apart(d.h, 700);
    const size_t mark = d.h.trace().entries().size();
    d.h.play(1, c.move);
    d.h.step(c.last - c.first);
    EXPECT_EQ(qiAdded(d.h, c.first, c.last, mark), c.qi);
    d.h.step(20);
    testkit::backToStanding(d.h);
  }
}

TEST(YavroskLevelTwo, StandingAndWalkingAddQiFrameByFrameAndAHeldBodyAddsNone) {
  testkit::Duel d(kMovie, 4, testkit::kProbe, roomForQi());
  testkit::apart(d.h, 700);
  // Every return to standing enters frame 1 again.
  double qi = d.p1->gauges.qi();
  d.h.play(1, "走");
  d.p1->toStanding();
  EXPECT_EQ(d.p1->gauges.qi(), qi + 2) << "the walk's first frame and standing's frame 1";
  // The end pose: 1802 to 1804 add 1 each, the frames after none, and the held frame 1960 nothing more.
  qi = d.p1->gauges.qi();
  d.h.play(1, "胜利");
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 1960, 200));
  EXPECT_EQ(d.p1->gauges.qi(), qi + 3);
  d.h.step(50);
  EXPECT_EQ(d.h.bodyFrame(1), 1960);
  EXPECT_EQ(d.p1->gauges.qi(), qi + 3);
}

// An opponent's frame-hold freeze holds the body on the frame it shows, on every frame: the qi comes with the
// frames that the body enters, so a held chase adds none and places nothing, and goes on where it was held.
TEST(YavroskLevelTwo, ABodyHeldOnItsFrameByAFreezeAddsNoQiAndGoesOnWhereItWasHeld) {
  testkit::Duel d(kMovie, 4, testkit::kProbe, roomForQi());
  testkit::apart(d.h, 700);
  d.h.play(1, "超必杀");
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 500, 100));
  const double qi = d.p1->gauges.qi();
  const size_t placements = d.h.calls("moveToTarget", 1).size();
  for (int run = 0; run < 40; ++run) {
    d.p1->mc->gotoAndStop(d.h.bodyFrame(1));
    d.h.step();
  }
  EXPECT_EQ(d.h.bodyFrame(1), 500);
  EXPECT_EQ(d.p1->gauges.qi(), qi);
  EXPECT_EQ(d.h.calls("moveToTarget", 1).size(), placements);
  d.p1->mc->gotoAndPlay(d.h.bodyFrame(1));
  d.h.step();
  EXPECT_EQ(d.h.bodyFrame(1), 501);
  EXPECT_EQ(d.p1->gauges.qi(), qi + 1);
  EXPECT_EQ(d.h.calls("moveToTarget", 1).size(), placements + 1);
}

// The si finisher of both full bodies: a hit of si2 by the test frame goes on at "命中"; without one the
// frames up to the jump play and the body goes on at "未命中".
TEST(YavroskMoves, TheSiFinisherGoesOnAtItsHitOrItsMissLabelBySi2) {
  struct Case {
    int form, first, test;
  } cases[] = {{2, 1194, 1287}, {4, 1177, 1270}};
  for (const Case& c : cases) {
    for (bool hit : {true, false}) {
      SCOPED_TRACE("root frame " + std::to_string(c.form) + (hit ? ", si2 hits" : ", si2 misses"));
      testkit::Duel d(kMovie, c.form);
      testkit::apart(d.h, 700);
      if (hit) d.h.match().touch(1, "si2atm", c.first + 80, c.first + 86);
      d.h.play(1, "Velmora");
      ASSERT_TRUE(d.h.stepToBodyFrame(1, c.test - 1, 200));
      d.h.step();
      if (hit) {
        EXPECT_EQ(d.h.bodyLabel(1), "命中");
        EXPECT_EQ(d.h.bodyFrame(1), c.first + 98);
        continue;
      }
      EXPECT_EQ(d.h.bodyFrame(1), c.test);
      d.h.step(3);
      EXPECT_EQ(d.h.bodyFrame(1), c.test + 3);
      d.h.step();
      EXPECT_EQ(d.h.bodyLabel(1), "未命中");
    }
  }
}

// The erase passage of both full bodies asks for the erase clip, which the movie does not carry: nothing is
// added, the form stays and shiting stays false; the shake ends on its own frame, or with the hurt reaction
// of a hit that cuts the passage short.
TEST(YavroskMoves, TheErasePassageOnlyShakesTheScreenAndAHitThatCutsItShortLeavesNoShake) {
  for (int form : {2, 4}) {
    for (bool cut : {false, true}) {
      SCOPED_TRACE("root frame " + std::to_string(form) + (cut ? ", cut short on frame 90" : ""));
      testkit::Duel d(kMovie, form);
      d.h.play(1, "Gumbrel");
      ASSERT_TRUE(d.h.stepToBodyFrame(1, 84, 40));
      EXPECT_TRUE(d.p1->fx->shaking);
      if (cut) {
        ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(d.h, 90));
      }
      ASSERT_TRUE(d.h.stepToBodyFrame(1, 1, 200));
      EXPECT_FALSE(d.p1->fx->shaking);
      EXPECT_EQ(d.h.calls("addAttacker", 1).size(), 1u);
      EXPECT_EQ(testkit::timesAdded(d.h, "时删"), 0);
      EXPECT_TRUE(d.p1->attackers.empty());
      EXPECT_TRUE(d.h.calls("doZarvu", 1).empty());
      EXPECT_EQ(d.p1->root->currentFrame(), form);
      EXPECT_FALSE(d.p1->root->get("shiting").isTrue());
    }
  }
}

// A hit in the middle of a super-move presentation: the hurt reaction shows none, and once the fighter stands
// again no presentation and no backdrop is left.
TEST(YavroskMoves, AHitThatCutsAPresentationShortLeavesNoPresentationRunning) {
  struct Case {
    int form;
    const char* move;
    int hitOn;
  } cases[] = {{2, "超必杀", 440}, {2, "上必杀", 890}, {2, "Velmora", 1200}, {2, "long_super", 1570},
               {4, "超必杀", 420}, {4, "上必杀", 875}, {4, "Velmora", 1185}, {4, "脱离", 1450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("root frame ") + std::to_string(c.form) + " " + c.move);
    testkit::Duel d(kMovie, c.form);
    d.h.play(1, c.move);
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(d.h, c.hitOn));
    EXPECT_TRUE(api::label::isHurtLabel(d.h.bodyLabel(1))) << d.h.bodyLabel(1);
    ASSERT_TRUE(d.h.stepToBodyFrame(1, 1, 300));
    d.h.step();
    EXPECT_FALSE(d.p1->fx->presenting);
    EXPECT_FALSE(d.p1->fx->superPresentation);
  }
}

// The stances' hurt overrides: a hit before the override is set is a plain hurt reaction, one after it plays
// the override's label; the override does not outlast the stance.
TEST(YavroskMoves, AHitInAStanceAfterItsOverridePlaysTheOverridesLabelAndTheOverrideEndsWithTheStance) {
  struct Case {
    int form;
    const char* stance;
    int setAt, idleAt;
    const char* label;
  } cases[] = {
      {2, "必杀", 329, 428, "Gumbrel"}, {4, "必杀", 312, 411, "Gumbrel"}, {4, "break_away", 1508, 1619, "脱离"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("root frame ") + std::to_string(c.form) + " " + c.stance);
    struct When {
      int frame;
      bool overridden;
    };
    for (When w : {When{c.setAt - 1, false}, When{c.setAt + 1, true}}) {
      testkit::Duel d(kMovie, c.form);
      d.h.play(1, c.stance);
      ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(d.h, w.frame));
      EXPECT_EQ(d.h.bodyLabel(1), w.overridden ? c.label : "被打") << "hit on frame " << w.frame;
    }
    testkit::Duel d(kMovie, c.form);
    d.h.play(1, c.stance);
    ASSERT_TRUE(d.h.stepToBodyFrame(1, 1, c.idleAt - c.setAt + 120));
    ASSERT_NO_FATAL_FAILURE(testkit::probeHits(d.h));
    EXPECT_EQ(d.h.bodyLabel(1), "被打") << "standing again, a hit is a plain hurt reaction";
  }
}

// The lunge sets super armour and never ends it; the engine ends it when the step move it jumps to idles.
TEST(YavroskLevelTwo, TheLungesSuperArmourLastsIntoTheStepMoveAndEndsWhenTheFighterStands) {
  testkit::Duel d(kMovie, 4);
  testkit::apart(d.h, 300);
  d.h.play(1, "脱离");
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 1487, 60));
  EXPECT_TRUE(d.p1->fighter->isSteelBody());
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 770, 10));
  EXPECT_EQ(d.h.bodyLabel(1), "瞬步");
  EXPECT_TRUE(d.p1->fighter->isSteelBody());
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 1, 10));
  EXPECT_FALSE(d.p1->fighter->isSteelBody());
}

}  // namespace
