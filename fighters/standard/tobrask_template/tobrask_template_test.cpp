// The template fighter, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/tobrask_template.so";
constexpr const char* kRootName = "恢复_恢复_恢复_Tobrask模板";

// The template's table as the engine receives it: name, then the values in key order (power, hitType,
// hitx, hity, hurtTime, hurtType, isBreakDef[, checkDirect]).
const std::vector<std::string> kMoveRows = {
    "tk 40 2 -2 0 400 0 false",       "tz 65 3 10 10 400 1 true",        "k1 30 2 1 0 300 0 false",
    "k2 35 2 2 0 600 0 false",        "k3 40 3 3 0 650 0 false",         "k4 50 3 5 0 500 0 true",
    "kj1 60 5 8 -1 0 1 true",         "kj2 10 2 2 0 200 0 false",        "kj22 80 3 2 -7 700 0 true",
    "kj23 20 2 2 0 600 0 false",      "kj24 40 3 2 0 600 0 false",       "kj25 40 3 -4 0 500 0 false",
    "zh1 10 2 1 0 350 0 false",       "zh2 20 1 5 0 300 0 false",        "zh3 100 6 3 0 500 1 true",
    "zh32 60 3 8 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",        "sh12 50 3 4 0 1000 0 true",
    "sh2 0 11 0 0 1000 0 true",       "sh21 60 3 -6 0 500 0 false",      "sh22 65 3 -4 0 1000 1 false",
    "bs1 250 3 10 0 1000 0 true",     "bs3 30 4 0 0 800 0 false",        "bs 100 5 10 0 0 1 true",
    "sbs 35 2 3 0 800 1 false false", "sbs2 30 3 0 -2 700 0 true false", "cbs1 150 2 0 0 1000 0 true",
    "cbs2 300 3 25 0 2000 1 false",   "cbs3 30 4 0 10 1000 0 true",      "cbs 200 5 20 0 0 1 false"};

// Everything after the moves, in order: the four standard portraits and the one cry, the settings, initMc
// last.
const std::vector<std::string> kAfterMoves = testkit::afterMoves(
    {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = 9, .jumpPower = 15, .heavy = 4});

// One complete set-up run of the clip: the 30 rows in table order, then kAfterMoves, all on the controllers of
// one side.
void expectWholeSetUp(const engine::Trace& trace, const std::string& clip, int recvSide) {
  testkit::expectSetUp(testkit::setUpOf(trace, clip), kMoveRows, kAfterMoves, recvSide);
}

struct TemplateFighter : ::testing::Test, testkit::Duel {
  TemplateFighter() : Duel(kMovie) {}
};

TEST_F(TemplateFighter, SetUpDefinesTheTableThenPortraitsSoundsSettingsAndBindsTheBodyLast) {
  expectWholeSetUp(h.trace(), kRootName, 1);
  // The values as the engine holds them: eight rows equal the standard move core, no other does, and only
  // the upper supers pass checkDirect, false, as their last key.
  EXPECT_EQ(testkit::equalToCore(*p1),
            (std::vector<std::string>{"zh2", "zh32", "sh1", "sh2", "bs3", "bs", "cbs3", "cbs"}));
  EXPECT_EQ(testkit::checkDirects(*p1), (std::map<std::string, bool>{{"sbs", false}, {"sbs2", false}}));
  // The keys themselves, in their order, with checkDirect last where it stands.
  auto defs = h.calls("defineAction", 1);
  ASSERT_EQ(defs.size(), kMoveRows.size());
  EXPECT_EQ(defs[0]->args.dump(),
            R"(["tk",{"power":40,"hitType":2,"hitx":-2,"hity":0,"hurtTime":400,"hurtType":0,"isBreakDef":false}])");
  EXPECT_EQ(
      defs[24]->args.dump(),
      R"(["sbs",{"power":35,"hitType":2,"hitx":3,"hity":0,"hurtTime":800,"hurtType":1,"isBreakDef":false,"checkDirect":false}])");
  EXPECT_EQ(
      defs[25]->args.dump(),
      R"(["sbs2",{"power":30,"hitType":3,"hitx":0,"hity":-2,"hurtTime":700,"hurtType":0,"isBreakDef":true,"checkDirect":false}])");
  // The root's mc is the body bound, standing.
  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(p1->bodyClip()->name(), "mc");
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->root->currentFrame(), 2);
}

TEST_F(TemplateFighter, FormFrameBeforeTheFighterControllerDoesNothingUntilEnteredAgain) {
  auto root = testkit::freshRoot(h, kMovie);
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_FALSE(root->isPlaying());
  root->callMember("setFighterMcCtrler", Value(p1->mc));
  root->callMember("setEffectCtrler", Value(p1->fx));
  root->gotoAndStop(2);
  EXPECT_NE(root->childByName("mc"), nullptr);          // the body is placed, but nothing is defined or bound
  root->callMember("setFighterCtrler", Value(p1->fc));  // the setter alone runs no set-up
  h.step();
  testkit::SetUp none = testkit::setUpOf(h.trace(), "fresh");
  EXPECT_TRUE(none.rows.empty() && none.rest.empty());
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  expectWholeSetUp(h.trace(), "fresh", 1);
}

TEST_F(TemplateFighter, ReentryRunsTheWholeSetUpOnTheControllerLastHandedOver) {
  // Re-entering with the same controller, then after a second setFighterCtrler: the moves follow the bound
  // defineAction of the new controller like every other call.
  for (Side* owner : {p1, p2}) {
    h.match().trace().clear();
    p1->root->callMember("setFighterCtrler", Value(owner->fc));
    p1->root->gotoAndStop(1);
    EXPECT_EQ(p1->bodyClip(), nullptr);
    p1->root->gotoAndStop(2);
    expectWholeSetUp(h.trace(), kRootName, owner->index);
    EXPECT_EQ(owner->bodyClip(), p1->root->childByName("mc"));
  }
}

// Every scripted frame of the body, with its calls in order.
std::map<int, std::string> expectedScripts() {
  std::map<int, std::string> m = {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {24, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(255,0,0) E.dash()"},
      {44, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {85, "M.setAirMove(true) M.move(0,-5) M.damping(0,0.5)"},
      {93, R"(M.setSkillAIR("跳招"))"},
      {97, "M.idle()"},
      {101, "M.isApplyG(false) M.move(0,-5) M.damping(0,0.5)"},
      {115, "M.idle()"},
      {129, "M.movePercent(0.25,0)"},
      {132, "M.stopMove()"},
      {133, R"(M.setAttack("砍2") M.setZhao1() M.setBisha())"},
      {139, "M.idle()"},
      {147, "M.movePercent(0.5,0)"},
      {149, "M.stopMove()"},
      {155, R"(M.setAttack("砍21") M.setBisha())"},
      {162, "M.idle()"},
      {168, "M.movePercent(0.5,0)"},
      {170, "M.stopMove()"},
      {174, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍41"))"},
      {181, "M.endAct()"},
      {186, "M.idle()"},
      {195, "M.movePercent(1,0)"},
      {197, "M.stopMove()"},
      {204, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {209, "M.setZhao2() M.setSkill2()"},
      {212, "M.endAct()"},
      {219, "M.idle()"},
      {243, "M.setDash()"},
      {244, "M.setBishaSUPER() M.setZhao1()"},
      {245, "M.setAttack()"},
      {246, "M.setDash()"},
      {260, "M.idle()"},
      {289, "M.setDash()"},
      {290, "M.setDash()"},
      {291, R"(M.addAttacker("shu10",{"applyG":false}))"},
      {292, "M.endAct()"},
      {293, "M.setDash()"},
      {294, "M.idle()"},
      {322, "M.addQi(10)"},
      {326, "M.movePercent(1,0)"},
      {332, "M.dampingPercent(0.05,0)"},
      {349, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {357, "M.endAct()"},
      {363, "M.idle()"},
      {381, R"(M.addAttacker("bsmc",{"applyG":false}))"},
      {387, "M.endAct()"},
      {401, "M.idle()"},
      {409, R"(M.addAttacker("wa",{"applyG":false}))"},
      {420, "M.endAct()"},
      {425, "M.endAct()"},
      {432, "M.idle()"},
      {465, R"(M.addAttacker("chishi",{"applyG":false}))"},
      {487, "M.idle()"},
      {493, "M.addQi(10)"},
      {510, "M.idle()"},
      {523, "M.addQi(20)"},
      {567, "M.idle()"},
      {581, R"(E.bisha(false,"Tobrask2"))"},
      {594, "F.addHp(10)"},
      {596, R"(M.setHurtAction("招21") E.endBisha())"},
      {598, "M.endAct()"},
      {690, "M.idle()"},
      {694, R"(E.bisha(false,"Tobrask1"))"},
      {703,
       R"(M.addAttacker("shou",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":false,"offset":0},"applyG":false}) E.endBisha())"},
      {770, "M.endAct()"},
      {771, "M.idle()"},
      {774, R"(E.bisha(true,"Tobrask2"))"},
      {970, "E.endBisha()"},
      {974, "M.movePercent(0.5,0)"},
      {982, "M.stopMove()"},
      {1060, R"(E.bisha(true,"Tobrask2"))"},
      {1076, "E.endBisha()"},
      {1113, "M.idle()"},
      {1181, "M.movePercent(0.5,0)"},
      {1186, "M.idle()"},
      {1206, "M.idle()"},
      {1279, "M.idle()"},
      {1320, "M.stop()"},
      {1348, "M.stop()"},
      {1358, "M.movePercent(0.25,0)"},
      {1362, "M.stopMove()"},
      {1364, R"(M.setAttack("砍3"))"},
      {1372, "M.idle()"},
      {1421, "M.idle()"},
  };
  auto run = [&](int from, int to, const std::string& call) {
    for (int f = from; f <= to; ++f) m.emplace(f, call);
  };
  run(276, 280, "M.setJump()");
  run(389, 394, "M.setDash()");
  run(477, 481, "M.setDash()");
  run(595, 597, R"(M.setHurtAction("招21"))");  // 596 is in the table with its endBisha
  run(599, 686, R"(M.setHurtAction("招21"))");
  return m;
}

TEST_F(TemplateFighter, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body from frame 2 to the end;
  // its last call is idle (standing, frame 1), the walk's loop or an end pose's stop. The frames that carry
  // a script are exactly those of the table and frame 145, whose script is empty.
  testkit::BodyTour tour(h);
  auto want = expectedScripts();
  tour.expectFrameTable(
      {{"走", 24, 2},         {"跑", 49},       {"被打", 79},   {"跳", 97},     {"跳招", 115},  {"砍1", 139},
       {"砍2", 162},          {"砍21", 186},    {"砍41", 219},  {"砍技1", 260}, {"砍技2", 294}, {"招1", 363},
       {"招12", 401},         {"抓1", 432},     {"抓2", 487},   {"招2", 510},   {"招3", 567},   {"必杀", 690},
       {"上必杀", 771},       {"超必杀", 1113}, {"招21", 1186}, {"防御", 1206}, {"击飞", 1279}, {"胜利", 1320, 1320},
       {"胜利2", 1348, 1348}, {"砍3", 1372},    {"跳砍", 1421}},
      want, {145});
}

TEST_F(TemplateFighter, ChainWindowsLetTheAttackInputCutInFromTheirFrameUntilTheMoveEnds) {
  // Standing, the attack input plays the slot's default, chain step 1.
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 116);
  struct Case {
    const char* label;
    int pressOn;   // the body frame entered on the step with the press
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {"砍1", 132, 132},                         // before the window
      {"砍1", 133, 140},                         // "砍2"
      {"砍1", 134, 140},                         // the window stays open until the move ends
      {"砍2", 155, 163},                         // "砍21"
      {"砍21", 174, 187},                        // "砍41"
      {"砍41", 204, 204},                        // step 4 opens no attack label
      {"砍41", 209, 209},  {"砍技1", 245, 116},  // back into the chain on the default "砍1"
      {"砍3", 1364, 1349},                       // "砍3" opens itself again
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, api::Slot::attack)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " pressed on " << c.pressOn;
  }
}

TEST(TemplateCounterStance, AHitInTheStanceOnceArmedPlaysTheFollowUp) {
  // The opponent's hit lands in the engine's step of the frame that the stance shows then. The stance arms
  // the hurt action from frame 595 on (598 re-arms nothing, the arming of 597 holds); back in standing after
  // the idle of 690 the fighter counters nothing.
  struct Case {
    int frame;
    const char* label;
  };
  const Case cases[] = {{594, "被打"}, {595, "招21"}, {597, "招21"}, {598, "招21"},
                        {599, "招21"}, {687, "招21"}, {692, "被打"}};
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    d.h.play(1, "必杀");
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(d.h, c.frame));
    EXPECT_EQ(d.h.bodyLabel(1), c.label) << "hit on frame " << c.frame;
  }
}

}  // namespace
