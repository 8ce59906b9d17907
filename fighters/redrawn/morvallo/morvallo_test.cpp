// The fighter Morvallo, loaded as a module into a match of the stand-in engine, against the probe fighter.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "routines/mechanics/stance.hpp"
#include "testing/movie_test_kit.hpp"

using api::Slot;
using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/Morvallo_Keddis.so";
constexpr const char* kRootName = "Morvallo";

// The 31 moves as the engine must receive them: power, hitType, hitx, hity, hurtTime, hurtType, isBreakDef.
const std::vector<std::string> kMoveRows = {
    "拉 20 3 0 0 400 0 false",       "拉回 20 2 -3 -3 500 0 false",    "手刃 30 2 1 3 800 0 false",
    "跳招 50 3 1 30 800 1 false",    "普攻1 30 2 0 0 500 0 false",     "普攻2 30 2 0 0 500 0 false",
    "普攻3 30 2 1 -0.4 800 0 false", "普攻4 40 3 3 0 500 0 false",     "普攻5 50 3 5 -2 500 1 false",
    "下j 70 3 3 -4 500 0 true",      "套人 50 2 2 0 1200 0 true",      "Nappu 9 2 0.5 -0.5 500 0 false",
    "Nappu2 9 3 3 -2 500 1 false",   "u3 50 3 2 -2 500 0 false",       "u2 50 2 2 0.5 500 0 false",
    "u1 40 3 4 0.5 500 0 false",     "下u 50 3 5 5 500 1 false",       "抓 10 11 0 0 500 0 true",
    "j投 30 3 3 0 800 0 true",       "u投 50 3 5 -1 500 1 true",       "必杀击中 20 3 0 0 1000 0 true",
    "放链子 50 3 0 0 50000 0 true",  "必杀攻击 10 0 0 0 5000 0 true",  "必杀最后一击 60 0 8 -3 500 1 true",
    "必杀Nappu 10 2 0 2 500 0 true", "超必杀1 30 2 0 0 50000 0 true",  "必杀Nappu2 10 3 2 0 500 0 true",
    "击开 20 9 9 3 5000 0 true",     "必杀重拳 70 3 10 -3 500 1 true", "人型Nappu 10 2 2 3 300 0 false",
    "上i 30 3 8 -3 300 1 true"};

// Everything after the moves, in order: no portraits, no hp, no energy; initMc last.
const std::vector<std::string> kAfterMoves =
    testkit::afterMoves({.cry = "snd_hurt1", .speed = 8, .jumpPower = 15, .heavy = 3});

struct Morvallo : ::testing::Test, testkit::Duel {
  Morvallo() : Duel(kMovie) {}
  const display::Timeline& body() { return p1->bodyClip()->timeline(); }
};

TEST_F(Morvallo, SetUpDefinesTheTableThenSoundsAndSettingsWithoutPortraitsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  // The long holds as the engine keeps them, and no row carries checkDirect.
  EXPECT_EQ(p1->profile.moves().at("放链子")->def.hurtTime, 50000);
  EXPECT_EQ(p1->profile.moves().at("超必杀1")->def.hurtTime, 50000);
  EXPECT_EQ(p1->profile.moves().at("必杀攻击")->def.hurtTime, 5000);
  EXPECT_EQ(p1->profile.moves().at("击开")->def.hurtTime, 5000);
  EXPECT_TRUE(testkit::checkDirects(*p1).empty());
  EXPECT_TRUE(p1->profile.faces().empty());
  EXPECT_EQ(p1->profile.moves().count("u4"), 0u);

  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(p1->bodyClip()->totalFrames(), 1293);
  EXPECT_EQ(p1->root->currentFrame(), 2);
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

TEST_F(Morvallo, EveryHitAreaIsNamedLikeItsMoveAndTheBodyCarriesTheLabelsTheEngineAndItsCodePlay) {
  std::set<std::string> placed;
  for (const auto& p : body().placements()) placed.insert(p.name);
  for (const auto& name : p1->profile.moves().order()) {
    if (name == "下j") continue;  // it hits from the trap clip
    EXPECT_TRUE(placed.count(name)) << name;
    EXPECT_FALSE(placed.count(name + "atm")) << name;
  }
  EXPECT_FALSE(placed.count("下j"));
  for (const char* child : {"bdmn", "AImain", "收人", "必杀收回", "超必杀2"}) EXPECT_TRUE(placed.count(child)) << child;

  std::vector<std::string> labels = {"站立", "走", "砍2",      "砍3",  "砍4",    "砍5",     "跳招2", "抓中", "u2",
                                     "u3",   "u4", "招3-组合", "遁入", "必杀闪", "超必杀2", "胜利",  "输"};
  for (const auto& info : api::kSlots)
    if (info.slot != Slot::bishaAIR) labels.emplace_back(h.match().rules().slotDefault(info.slot));
  for (auto l : api::label::kHurtLabels) labels.emplace_back(l);
  for (const auto& l : labels) EXPECT_TRUE(p1->bodyClip()->hasLabel(l)) << l;
}

// Every scripted frame of the body, with its calls in order. Frame 726 shows the opponent again, a write
// on its root clip that no controller sees.
std::map<int, std::string> expectedScripts() {
  auto spawn = [](const std::string& child) { return "M.addAttacker(\"" + child + "\",{\"applyG\":false})"; };
  const std::string idle = "M.idle()";
  return {
      {61, spawn("zubozubo字幕")},
      {82, idle},
      {84, spawn("喷气") + " " + spawn("kaikou1")},
      {88, spawn("蓝光")},
      {89, "M.dash(4)"},
      {95, "M.dashStop()"},
      {96, spawn("kaikou2")},
      {100, idle},
      {101, "E.jump()"},
      {127, idle},
      {128, "M.isApplyG(false) " + spawn("特效2")},
      {146, "M.setSkillAIR()"},
      {149, "M.stopMove()"},
      {150, idle},
      {151, "M.isApplyG(false)"},
      {159, R"(M.setSkillAIR("跳招2"))"},
      {162, idle},
      {163, "M.isApplyG(false) M.move(-0.5,-0.5) " + spawn("特效2")},
      {165, spawn("黑影1")},
      {169, "M.stopMove()"},
      {176, "M.stopMove()"},
      {178, idle},
      {185, R"(M.setAttack("砍2"))"},
      {187, idle},
      {192, "M.move(4,0)"},
      {195, R"(M.setAttack("砍3") M.stopMove())"},
      {198, idle},
      {202, "M.move(4,0)"},
      {205, R"(M.setAttack("砍4") M.stopMove())"},
      {209, idle},
      {210, spawn("特效2")},
      {215, spawn("打击特效3_1")},
      {221, R"(M.setAttack("砍5"))"},
      {224, idle},
      {225, spawn("特效2")},
      {229, spawn("打击特效3")},
      {241, idle},
      {242, spawn("特效2")},
      {252, spawn("地上拉链")},
      {266, idle},
      {267, spawn("上j冷却")},
      {278, R"(F.justHit("套人",true))"},
      {288, idle},
      {289, R"(M.addAttacker("特效6",{"x":{"moveToTarget":true,"offset":0},"applyG":false}))"},
      {292, R"(M.moveTarget({"followmc":"收人","speed":20}))"},
      {301, idle},
      {302, spawn("特效2")},
      {305, spawn("打击特效3_2") + " " + spawn("黑影3")},
      {308, R"(M.justHitToPlay("u1","u2",false,false))"},
      {312, spawn("u冷却")},
      {313, idle},
      {319, spawn("打击特效3_3")},
      {323, R"(M.setZhao1("u3"))"},
      {325, spawn("u冷却")},
      {326, idle},
      {329, spawn("打击特效3_4")},
      {332, R"(M.setZhao1("u4"))"},
      {336, spawn("u冷却")},
      {337, idle},
      {370, spawn("u冷却")},
      {371, idle},
      {387, "F.moveToTarget(20,0,true) " + spawn("下u冷却")},
      {402, idle},
      {403, spawn("上u冷却") + " M.dash(-2) " + spawn("ll")},
      {408, "M.dashStop()"},
      {409, R"(M.setAttack("招3-组合"))"},
      {421, idle},
      {424, "M.move(5,0)"},
      {460, "M.stopMove()"},
      {461, idle},
      {473, idle},
      {506, idle},
      {507, "E.bisha(true)"},
      {576, "E.endBisha()"},
      {585, R"(F.justHit("必杀击中",true))"},
      {587, idle},
      {592, R"(M.moveTarget({"followmc":"必杀收回","speed":20}))"},
      {607, R"(M.moveTarget({"followmc":"往下","speed":100}))"},
      {623, "E.startShake(5,5)"},
      {702, "E.endShake()"},
      {716, "E.shake(10,10)"},
      {729, idle},
      {730, "E.bisha(true)"},
      {773, "E.endBisha()"},
      {775,
       R"(M.addAttacker("危险",{"x":{"followTarget":true,"offset":0},"y":{"followTarget":true,"offset":0},"applyG":false}) )" +
           spawn("必杀躲避")},
      {789, idle},
      {803, idle},
      {814, R"(F.justHit("超必杀1",true))"},
      {822, idle},
      {823, "E.bisha(true)"},
      {836, R"(M.moveTarget({"followmc":"超必杀2","speed":0}) E.endBisha())"},
      {870, "E.startShake(2,2)"},
      {1031, "E.endShake()"},
      {1056, idle},
      {1072, idle},
      {1086, idle},
      {1148, idle},
      {1228, idle},
      {1260, R"(M.loop("胜利"))"},
      {1293, R"(M.loop("输"))"},
  };
}

TEST_F(Morvallo, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each passage, played from its label to its last scripted frame, covers the body from frame 61 to the
  // end; the moves that test a hit miss (the opponent cannot be hit) and play on to their idle.
  p2->hits.setAllowBeHit(false);
  // The passage's last call: idle (standing, frame 1), or the loop of an end pose.
  testkit::BodyTour tour(h);
  auto want = expectedScripts();
  tour.expectFrameTable(
      {{"开场", 82},   {"跑", 100},       {"跳", 127},       {"跳砍", 150},        {"跳招", 162},     {"跳招2", 178},
       {"砍1", 187},   {"砍2", 198},      {"砍3", 209},      {"砍4", 224},         {"砍5", 241},      {"砍技1", 266},
       {"砍技2", 288}, {"抓中", 301},     {"招1", 313},      {"u2", 326},          {"u3", 337},       {"u4", 371},
       {"招2", 402},   {"招3", 421},      {"招3-组合", 461}, {"落地", 473},        {"防御", 506},     {"必杀", 587},
       {"遁入", 729},  {"上必杀", 789},   {"必杀闪", 803},   {"超必杀", 822},      {"超必杀2", 1056}, {"被打", 1072},
       {"击飞", 1086}, {"击飞_落", 1148}, {"击飞_起", 1228}, {"胜利", 1260, 1229}, {"输", 1293, 1261}},
      want, {726}, 61);
}

TEST_F(Morvallo, CancelWindowsOpenTheNextStepFromTheirFrameUntilTheMoveEnds) {
  // Standing, the attack input plays the slot's default, chain step 1.
  h.match().press(1, Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 179);
  struct Case {
    const char* label;
    Slot slot;
    int pressOn;   // the body frame entered on the step with the press
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {"砍1", Slot::attack, 184, 184},  // before the window
      {"砍1", Slot::attack, 185, 188},  // "砍2"
      {"砍1", Slot::attack, 187, 179},  // the move ends on this frame: the press starts the chain anew
      {"砍2", Slot::attack, 194, 194},    {"砍2", Slot::attack, 196, 199},     // "砍3"
      {"砍3", Slot::attack, 205, 210},                                         // "砍4"
      {"砍4", Slot::attack, 221, 225},                                         // "砍5"
      {"砍5", Slot::attack, 235, 235},                                         // the last step opens nothing
      {"招3", Slot::attack, 408, 408},    {"招3", Slot::attack, 409, 422},     // "招3-组合"
      {"跳砍", Slot::skillAIR, 146, 151},                                      // the air skill's default "跳招"
      {"跳招", Slot::skillAIR, 158, 158}, {"跳招", Slot::skillAIR, 159, 163},  // "跳招2"
      {"砍1", Slot::bisha, 185, 185},  // no passage opens the specials, the skills or the dash
      {"砍3", Slot::skill1, 205, 205},    {"砍4", Slot::dash, 221, 221},
  };
  p1->gauges.setQi(300);
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " pressed on " << c.pressOn;
  }
}

TEST_F(Morvallo, TheSlidingStepsMoveForwardAtFourUntilTheyOpenTheNextStep) {
  h.play(1, "砍2");
  ASSERT_TRUE(h.stepToBodyFrame(1, 191));
  double x0 = p1->motion.x();
  h.step(3);  // 192, 193, 194 slide
  EXPECT_DOUBLE_EQ(p1->motion.x() - x0, 12);
  h.step();  // 195 stops
  h.step(2);
  EXPECT_DOUBLE_EQ(p1->motion.x() - x0, 12);
}

// ---- the U chain -------------------------------------------------------------------------------------

TEST(MorvalloUChain, TheChainSpawnsOneCooldownInTheStepWhereItStopsAndUStartsAgainFromItsFirstStep) {
  struct Case {
    const char* name;
    bool u1Hits;
    std::vector<int> presses;  // body frames entered on the steps with a U press
    std::vector<int> landsOn;  // the body frame after each of those steps
    std::vector<int> spawns;   // the body frames that start u冷却
    int lastFrame;             // the chain's last frame, its idle
  };
  const Case cases[] = {
      {"u1 misses", false, {}, {}, {312}, 313},
      {"stops in u2", true, {}, {}, {325}, 326},
      {"u2 too early", true, {322}, {322}, {325}, 326},  // "u3" is not open before frame 323
      {"to u3", true, {324}, {327}, {336}, 337},
      {"to u4", true, {324, 333}, {327, 338}, {370}, 371},
      // Pressed on u2's cooldown frame itself: that cooldown is already started, so the step stays in u2 and
      // the chain still spawns only that one.
      {"too late on the cooldown frame", true, {325}, {325}, {325}, 326},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Side& p1 = h.load(1, kMovie);
    h.load(2, testkit::kProbe);
    if (c.u1Hits) h.match().touch(1, "u1", 304, 307);
    h.match().press(1, Slot::zhao1);
    h.step();
    ASSERT_EQ(h.bodyFrame(1), 302);
    for (size_t i = 0; i < c.presses.size(); ++i) {
      ASSERT_TRUE(h.stepToBodyFrame(1, c.presses[i] - 1));
      h.match().press(1, Slot::zhao1);
      h.step();
      EXPECT_EQ(h.bodyFrame(1), c.landsOn[i]) << "pressed on " << c.presses[i];
    }
    ASSERT_TRUE(h.stepToBodyFrame(1, c.lastFrame - 1));
    h.step();
    ASSERT_EQ(h.bodyFrame(1), 1);
    // On a hit of u1 the first step's frames 309 to 313 never run: one idle, the chain's last.
    EXPECT_EQ(h.bodyFramesOf("idle"), std::vector<int>{c.lastFrame});

    std::vector<int> spawns;
    std::uint64_t t = 0;
    for (const auto* e : h.calls("addAttacker", 1))
      if (e->clip == "mc" && e->args[0] == "u冷却") {
        spawns.push_back(*e->clipFrame);
        t = e->frame;
      }
    EXPECT_EQ(spawns, c.spawns);
    if (spawns.size() != 1) continue;

    // U stays shut from the cooldown's frame 2 to its frame 100, whatever label zhao1 held before, and then
    // opens on its default: the next U plays the first step again.
    const auto& zhao1 = p1.windows.label(Slot::zhao1);
    while (h.match().frame() < t + 98) {
      h.step();
      ASSERT_EQ(zhao1, std::nullopt) << "cooldown frame " << h.match().frame() - t + 1;
    }
    h.match().press(1, Slot::zhao1);
    h.step();  // the cooldown's frame 100: the last ban, then the restore; the press is taken after both
    EXPECT_EQ(zhao1, "招1");
    EXPECT_EQ(h.bodyFrame(1), 302);
  }
}

// ---- the cooldown clips ------------------------------------------------------------------------------

TEST(MorvalloCooldowns, EachLocksItsSlotFromItsFrame2ToItsLastAndReopensItOnlyIfTheFighterStands) {
  struct Case {
    const char* child;
    const char* className;
    Slot slot;
    int spawnedOn;  // the body frame that starts it, in the move the slot plays
    int banEnd;     // its last frame
  };
  const Case cases[] = {
      {"u冷却", "u冷却_24", Slot::zhao1, 312, 100},
      {"上j冷却", "上j冷却_20", Slot::skill2, 267, 81},
      {"上u冷却", "上u冷却_30", Slot::zhao3, 403, 80},
      {"下u冷却", "下u冷却_29", Slot::zhao2, 387, 60},
  };
  for (const Case& c : cases) {
    for (bool standing : {true, false}) {
      SCOPED_TRACE(std::string(c.child) + (standing ? ", standing at its end" : ", in a move at its end"));
      Harness h;
      Side& p1 = h.load(1, kMovie);
      h.load(2, testkit::kProbe);
      const auto& s = p1.windows.label(c.slot);
      const std::string label(h.match().rules().slotDefault(c.slot));
      h.match().press(1, c.slot);
      h.step();
      ASSERT_EQ(h.bodyLabel(1), label);
      ASSERT_TRUE(h.stepToBodyFrame(1, c.spawnedOn));
      const std::uint64_t t = h.match().frame();
      std::shared_ptr<engine::AttackerImpl> clip;
      for (const auto& a : p1.attackers)
        if (a->name == c.child) clip = a;
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->clip->className(), c.className);
      EXPECT_EQ(clip->clip->totalFrames(), c.banEnd);

      // Frames 2 to banEnd - 1 of the clip: shut, and a press while standing does nothing.
      while (h.match().frame() < t + c.banEnd - 3) {
        h.step();
        ASSERT_EQ(s, std::nullopt) << "clip frame " << h.match().frame() - t + 1;
      }
      if (!standing) h.play(1, "砍1");  // still in the chain's first step on the clip's last frame
      const size_t before = h.events("input").size();
      h.match().press(1, c.slot);
      h.step();
      EXPECT_EQ(s, std::nullopt);
      EXPECT_EQ(h.events("input").size(), before);

      h.match().press(1, c.slot);
      h.step();  // the clip's last frame
      if (standing) {
        EXPECT_EQ(s, label);
        EXPECT_EQ(h.bodyLabel(1), label) << "the press on the restore frame is taken";
      } else {
        EXPECT_EQ(s, std::nullopt) << "shut past the clip's end while the move goes on";
        // The engine gives the slot its default back on the frame after the fighter stands again.
        ASSERT_TRUE(h.stepToBodyFrame(1, 1));
        EXPECT_EQ(s, std::nullopt);
        h.step();
        EXPECT_TRUE(s.has_value());
      }
      // Played out on its last frame, never removed.
      EXPECT_FALSE(clip->alive);
      const engine::TraceEntry* dropped = nullptr;
      for (const auto* e : h.events("attacker_dropped"))
        if (!dropped && e->fields["name"] == c.child) dropped = e;
      ASSERT_NE(dropped, nullptr);
      EXPECT_EQ(dropped->fields["why"], "played out");
      EXPECT_EQ(dropped->frame, t + c.banEnd - 1);
    }
  }
}

// ---- lasso, trap, special, super ----------------------------------------------------------------------

TEST(MorvalloLasso, ACatchPullsTheOpponentAndTheLassoIsLocked81FramesHitOrMiss) {
  for (bool caught : {false, true}) {
    SCOPED_TRACE(caught ? "caught" : "missed");
    Harness h;
    Side& p1 = h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    if (caught) h.match().touch(1, "套人", 272, 277);
    h.match().press(1, Slot::skill2);
    h.step();
    ASSERT_EQ(h.bodyFrame(1), 267);
    const std::uint64_t t = h.match().frame();
    ASSERT_TRUE(h.stepToBodyFrame(1, 277));
    const double targetX = p2.motion.x();
    h.step();
    if (!caught) {
      EXPECT_TRUE(h.events("hit").empty());
      ASSERT_TRUE(h.stepToBodyFrame(1, 287));
      h.step();
      EXPECT_EQ(h.bodyFrame(1), 1);  // idle at 288, no pull
      EXPECT_TRUE(h.calls("moveTarget", 1).empty());
    } else {
      // Frame 278 goes to "抓中" at once; 特效6 stands at the opponent's x; the pull on 292 moves the
      // opponent 20 towards the hold point 收人.
      EXPECT_EQ(h.events("hit").size(), 1u);
      ASSERT_EQ(h.bodyFrame(1), 289);
      auto added = h.events("attacker_added");
      ASSERT_FALSE(added.empty());
      EXPECT_EQ(added.back()->fields["name"], "特效6");
      EXPECT_DOUBLE_EQ(added.back()->fields["x"].get<double>(), targetX);
      ASSERT_TRUE(h.stepToBodyFrame(1, 291));
      const double hold = p1.motion.x() + 60 * p1.motion.direct();
      const double gap = std::abs(p2.motion.x() - hold);
      h.step();
      EXPECT_DOUBLE_EQ(gap - std::abs(p2.motion.x() - hold), 20);
    }
    // The lock: shut until the clip's frame 81 (t + 80), then open while the fighter stands.
    const auto& skill2 = p1.windows.label(Slot::skill2);
    while (h.match().frame() < t + 79) {
      h.step();
      ASSERT_EQ(skill2, std::nullopt) << "clip frame " << h.match().frame() - t + 1;
    }
    h.step();
    EXPECT_EQ(skill2, "砍技2");
  }
}

TEST(MorvalloTrap, TheTrapLocksDownJWhileItLivesAndReopensItWhereItEndsOnlyIfTheFighterStands) {
  struct Case {
    const char* name;
    int touchOn;  // the trap frame on which its touch box 挡 meets the opponent; 0: never
    bool busyAtEnd;
  };
  const Case cases[] = {
      {"untouched, standing at its end", 0, false},
      {"untouched, in a move at its end", 0, true},
      {"touched", 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Side& p1 = h.load(1, kMovie);
    h.load(2, testkit::kProbe);
    if (c.touchOn != 0) {
      h.match().touch(1, "挡", c.touchOn, c.touchOn);
      h.match().touch(1, "下j", 330, 345);
    }
    const auto& skill1 = p1.windows.label(Slot::skill1);
    h.match().press(1, Slot::skill1);
    h.step();
    ASSERT_EQ(h.bodyFrame(1), 242);
    ASSERT_TRUE(h.stepToBodyFrame(1, 252));
    const std::uint64_t t = h.match().frame();  // the trap shows its frame 1
    ASSERT_FALSE(p1.attackers.empty());
    EXPECT_EQ(p1.attackers.back()->name, "地上拉链");
    EXPECT_EQ(p1.attackers.back()->clip->className(), "拉链2_gif_17");

    // Standing again while the trap lives, down+J does nothing.
    while (h.match().frame() < t + 30) h.step();
    ASSERT_EQ(h.bodyFrame(1), 1);
    const size_t inputs = h.events("input").size();
    h.match().press(1, Slot::skill1);
    h.step();
    EXPECT_EQ(h.events("input").size(), inputs);
    EXPECT_EQ(skill1, std::nullopt);

    // Untouched it ends on its frame 321 (t + 320); touched it plays "放" from 322 at once and ends on 365.
    const std::uint64_t end = c.touchOn == 0 ? t + 320 : t + c.touchOn - 1 + (365 - 322);
    while (h.match().frame() < end - 2) h.step();
    if (c.busyAtEnd) h.play(1, "砍1");
    h.step();
    EXPECT_EQ(skill1, std::nullopt);
    h.step();
    ASSERT_EQ(h.match().frame(), end);
    EXPECT_EQ(skill1, c.busyAtEnd ? std::nullopt : std::optional<std::string>("砍技1"));
    auto dropped = h.events("attacker_dropped");
    ASSERT_FALSE(dropped.empty());
    EXPECT_EQ(dropped.back()->fields["name"], "地上拉链");
    EXPECT_EQ(dropped.back()->frame, end);
    EXPECT_EQ(dropped.back()->fields["why"], c.touchOn == 0 ? "removeSelf" : "played out");

    std::vector<std::string> trapCalls;
    for (const auto& e : h.trace().entries())
      if (e.isCall() && e.clip == "地上拉链" && e.recv == "AttackerCtrler") trapCalls.push_back(testkit::text(e));
    std::vector<std::string> wantCalls = {R"(A.setHitTarget("挡","放"))"};
    if (c.touchOn == 0) wantCalls.push_back("A.removeSelf()");
    EXPECT_EQ(trapCalls, wantCalls);
    if (c.touchOn != 0) {
      auto hits = h.events("hit");
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0]->fields["move"], "下j");
      EXPECT_EQ(hits[0]->frame, t + c.touchOn - 1 + (330 - 322));
    } else {
      EXPECT_TRUE(h.events("hit").empty());
    }
    if (c.busyAtEnd) {
      // Shut past the trap while the move goes on; standing again, the engine gives it back a frame later.
      ASSERT_TRUE(h.stepToBodyFrame(1, 1));
      EXPECT_FALSE(p1.action->slot(Slot::skill1).has_value());
      h.step();
      EXPECT_TRUE(p1.action->slot(Slot::skill1).has_value());
    }
  }
}

TEST(MorvalloSpecial, ACatchHidesTheOpponentOnFrames607To725OfItsFollowUp) {
  for (bool caught : {false, true}) {
    SCOPED_TRACE(caught ? "caught" : "missed");
    Harness h;
    h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    if (caught) h.match().touch(1, "必杀击中", 578, 584);
    h.play(1, "必杀");
    std::set<int> hidden;
    std::map<int, std::pair<double, double>> at;  // the opponent's position after each body frame
    for (int i = 0; i < 400 && !(h.bodyFrame(1) == 1 && i > 0); ++i) {
      h.step();
      if (!p2.root->visible) hidden.insert(h.bodyFrame(1));
      at[h.bodyFrame(1)] = {p2.motion.x(), p2.motion.y()};
    }
    EXPECT_TRUE(p2.root->visible);
    if (!caught) {
      EXPECT_TRUE(hidden.empty());
      EXPECT_EQ(h.bodyFramesOf("idle"), std::vector<int>{587});
      EXPECT_TRUE(h.calls("moveTarget", 1).empty());
      continue;
    }
    std::set<int> want;
    for (int f = 607; f <= 725; ++f) want.insert(f);
    EXPECT_EQ(hidden, want);
    EXPECT_EQ(hidden.size(), 119u);
    EXPECT_EQ(h.bodyFramesOf("idle"), std::vector<int>{729});
    // "往下" names no child: frame 607 moves nothing, and the hiding after it still happens.
    EXPECT_EQ(at[607], at[606]);
    EXPECT_EQ(h.bodyFramesOf("moveTarget"), (std::vector<int>{592, 607}));
    // The trace shows the hiding as writes of the opponent's root clip's visible by the body.
    std::vector<std::string> writes;
    for (const auto* e : h.calls("visible"))
      writes.push_back(std::to_string(*e->clipFrame) + " " + e->recv + std::to_string(*e->recvSide) + "=" +
                       e->value.dump());
    EXPECT_EQ(writes, (std::vector<std::string>{"607 root2=false", "726 root2=true"}));
  }
}

// The follow-up cut short while the opponent is hidden (a hit on the fighter, another move) shows it again as
// the body leaves the passage, once; played whole, only frame 726 shows it.
TEST(MorvalloSpecial, AHidingCutShortShowsTheOpponentAgain) {
  struct Case {
    const char* how;
    std::function<void(Harness&)> cut;
  };
  const Case cases[] = {
      {"a hit", [](Harness& h) { testkit::probeHits(h); }},
      {"another move", [](Harness& h) { h.play(1, "砍1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Harness h;
    h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    h.match().touch(1, "必杀击中", 578, 584);
    h.play(1, "必杀");
    ASSERT_TRUE(h.stepToBodyFrame(1, 650));
    ASSERT_FALSE(p2.root->visible);
    c.cut(h);
    h.step(2);
    EXPECT_TRUE(h.bodyFrame(1) < 588 || h.bodyFrame(1) > 729) << "the body has left the passage";
    EXPECT_TRUE(p2.root->visible);
    h.step(200);
    EXPECT_TRUE(p2.root->visible);
    std::vector<std::string> writes;
    for (const auto* e : h.calls("visible")) writes.push_back(e->value.dump());
    EXPECT_EQ(writes, (std::vector<std::string>{"false", "true"}));
  }
}

TEST(MorvalloSuper, OnlyACatchBringsThePresentationAndPutsTheOpponentAtTheHoldPointAtOnce) {
  for (bool caught : {false, true}) {
    SCOPED_TRACE(caught ? "caught" : "missed");
    Harness h;
    Side& p1 = h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    if (caught) h.match().touch(1, "超必杀1", 808, 813);
    h.play(1, "超必杀");
    ASSERT_TRUE(h.stepToBodyFrame(1, 813));
    h.step();
    if (!caught) {
      ASSERT_TRUE(h.stepToBodyFrame(1, 1, 20));
      EXPECT_EQ(h.bodyFramesOf("idle"), std::vector<int>{822});
      EXPECT_TRUE(h.calls("bisha", 1).empty());
      continue;
    }
    EXPECT_EQ(h.bodyFrame(1), 823);  // 814 goes to "超必杀2" at once
    EXPECT_TRUE(p1.fx->presenting);
    ASSERT_TRUE(h.stepToBodyFrame(1, 836));
    EXPECT_FALSE(p1.fx->presenting);
    EXPECT_DOUBLE_EQ(p2.motion.x(), p1.motion.x() + 70 * p1.motion.direct());
    EXPECT_DOUBLE_EQ(p2.motion.y(), p1.motion.y());
    EXPECT_EQ(h.calls("moveTarget", 1).size(), 1u);  // one call, no pin
    ASSERT_TRUE(h.stepToBodyFrame(1, 1, 300));
    EXPECT_EQ(h.bodyFramesOf("idle"), std::vector<int>{1056});
  }
}

// ---- the dodge stance -------------------------------------------------------------------------------

TEST(MorvalloDodgeStance, EveryHitFromTheStancesFrame2ToItsLastPlaysTheDodgeAndNoneAfter) {
  struct Hit {
    int offset;  // match frames after the one on which the stance shows its frame 1 (body frame 775)
    const char* label;
  };
  struct Case {
    const char* name;
    std::vector<Hit> hits;
  };
  const Case cases[] = {
      // Frame 1 arms nothing; the hit cuts the up-special short, and the stance runs on without it.
      {"hit on its frame 1", {{0, "被打"}, {30, "必杀闪"}}},
      // Its frame 2; the up-special's idle frame; the dodge's own idle frame clears the armed label, and the
      // stance re-arms it on the next frame, up to its frame 296; after that nothing re-arms it.
      {"hits through the span",
       {{1, "必杀闪"},
        {14, "必杀闪"},
        {60, "必杀闪"},
        {150, "必杀闪"},
        {281, "必杀闪"},
        {295, "必杀闪"},
        {320, "被打"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Side& p1 = h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    h.play(1, "上必杀");
    const std::uint64_t t = h.match().frame() + (775 - 730);
    for (const Hit& hit : c.hits) {
      while (h.match().frame() + 3 < t + hit.offset) h.step();
      ASSERT_NO_FATAL_FAILURE(testkit::probeHits(h)) << "offset " << hit.offset;
      ASSERT_EQ(h.match().frame(), t + hit.offset);
      EXPECT_EQ(h.bodyLabel(1), hit.label) << "hit at offset " << hit.offset;
      if (hit.offset == 60) {
        // The mark rides the opponent on both axes.
        auto mark = testkit::liveAttacker(p1, "危险");
        ASSERT_NE(mark, nullptr);
        EXPECT_DOUBLE_EQ(mark->clip->x, p2.motion.x());
        EXPECT_DOUBLE_EQ(mark->clip->y, p2.motion.y());
      }
    }
    // One arming per frame from its frame 2 to 296; played out on its frame 296.
    while (h.match().frame() < t + 300) h.step();
    size_t armings = 0;
    for (const auto* e : h.calls("setHurtAction", 1)) {
      EXPECT_EQ(e->clip, "必杀躲避");
      EXPECT_EQ(e->args, engine::Json::array({"必杀闪"}));
      EXPECT_TRUE(e->frame >= t + 1 && e->frame <= t + 295) << e->frame - t;
      ++armings;
    }
    EXPECT_EQ(armings, 295u);
    bool dropped = false;
    for (const auto* e : h.events("attacker_dropped"))
      if (e->fields["name"] == "必杀躲避") {
        dropped = true;
        EXPECT_EQ(e->frame, t + 295);
        EXPECT_EQ(e->fields["why"], "played out");
      }
    EXPECT_TRUE(dropped);
  }
}

TEST(StanceRoutine, ArmsOnExactlyTheFramesOfItsSpanAndRejectsASpanThatMakesNoSense) {
  struct Case {
    int first, last;
    std::vector<std::uint64_t> armed;  // clip frames
  };
  const Case cases[] = {{1, 1, {1}}, {1, 3, {1, 2, 3}}, {3, 3, {3}}, {2, 4, {2, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    Harness h;
    Side& p1 = h.load(1, testkit::kProbe);
    h.load(2, testkit::kProbe);
    auto clip = std::dynamic_pointer_cast<display::Clip>(
        routines::stanceClip({.handler = "s", .first = c.first, .last = c.last, .label = "招21", .frames = 6}, "S")());
    ASSERT_NE(clip, nullptr);
    clip->setName("s");
    auto a = std::make_shared<engine::AttackerImpl>(p1, "s", clip);
    clip->set("$owner", Value(p1.root));
    clip->callMember(api::handover::setAttackerCtrler, Value(a));
    p1.attackers.add(a);
    h.match().fightLayer().addChild(clip);
    const std::uint64_t first = h.match().frame() + 1;  // the clip shows its frame 1 on the next frame
    h.step(8);
    std::vector<std::uint64_t> armed;
    for (const auto* e : h.calls("setHurtAction", 1)) armed.push_back(e->frame - first + 1);
    EXPECT_EQ(armed, c.armed);
    EXPECT_FALSE(a->alive);  // dropped after its sixth frame
  }

  const routines::Stance bad[] = {
      {.handler = "s", .first = 0, .last = 3, .label = "x"},
      {.handler = "s", .first = 3, .last = 2, .label = "x"},
      {.handler = "s", .first = 2, .last = 7, .label = "x", .frames = 6},
      {.handler = "s", .first = 2, .last = 3, .label = ""},
      {.handler = "", .first = 2, .last = 3, .label = "x"},
  };
  for (const auto& row : bad) {
    try {
      routines::stanceTimeline(row);
      ADD_FAILURE() << "accepted " << row.first << "-" << row.last << " '" << row.label << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("stance "), std::string::npos) << e.what();
    }
  }
}

}  // namespace
