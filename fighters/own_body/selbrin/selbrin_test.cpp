// The fighter Selbrin, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/selbrin.so";
constexpr const char* kYevrane = "assets/fighter/hadrunyevrane.so";  // a body with every label the clips play
constexpr const char* kFlags[] = {"shang", "boss", "yc1", "zhao3yc", "js", "cs", "ts", "kbl", "zbc", "biup"};

using testkit::text;

// Selbrin on side 1 against an opponent on side 2 (the probe unless told otherwise).
struct Selbrin : testkit::Duel {
  explicit Selbrin(const char* opponent = testkit::kProbe) : Duel(kMovie, 2, opponent) {}

  bool on(const char* flag) { return p1->root->get(flag).isTrue(); }
  void set(std::initializer_list<const char*> flags, bool v = true) {
    for (const char* f : flags) p1->root->set(f, v);
  }
  // Every flag false and no attacker of the fighter left: a fresh state between two moves.
  void fresh() {
    for (const char* f : kFlags) p1->root->set(f, false);
    for (const auto& a : p1->attackers) a->drop("test");
    h.step();
  }
  std::shared_ptr<engine::AttackerImpl> clip(const std::string& name) { return testkit::liveAttacker(*p1, name); }
  // The calls and writes of the clip of that name, as text, by display frame.
  std::map<std::uint64_t, std::string> byFrame(const std::string& clip) {
    std::map<std::uint64_t, std::string> out;
    for (const auto& e : h.trace().entries())
      if ((e.isCall() || e.isSet()) && e.clip == clip) {
        std::string& s = out[e.frame];
        s += (s.empty() ? "" : " ") + text(e);
      }
    return out;
  }
  std::vector<std::uint64_t> framesOf(const std::string& clip, const std::string& method) {
    return testkit::framesOf(h, clip, method);
  }
  // The display frame on which the clip of that name showed its frame n, counted from its addition (a clip
  // that has not jumped).
  std::uint64_t at(const std::string& clip, int n) { return testkit::addedAt(h, clip) + n - 1; }
  std::vector<int> clipFramesOf(const std::string& clip, const std::string& method) {
    return testkit::clipFramesOf(h, clip, method);
  }
  // Steps until the latest live clip of that name shows its frame n; false if it never does.
  bool toClipFrame(const std::string& name, int n, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      auto c = clip(name);
      if (c && c->clip->currentFrame() == n) return true;
      h.step();
    }
    return false;
  }
  // Presses a slot on the next engine step, with qi enough for any price.
  void press(Slot s) {
    p1->fighter->setQi(300);
    h.match().press(1, s);
  }
};

// ---- set-up ---------------------------------------------------------------------------------------------

TEST(SelbrinSetUp, DefinesItsFortyTwoMovesTwoFacesThreeCriesItsSettingsAndHitPointsAndStartsWithTenFalseFlags) {
  Selbrin s;
  const std::vector<std::string> rows = {
      "跳砍 30 2 0 0 400 0 false",       "跳招 60 3 3 10 400 1 true",      "普攻1 20 2 2 0 400 0 false",
      "普攻2 20 2 2 0 400 0 false",      "普攻3 30 3 2 -0.5 500 0 false",  "普攻4 30 2 3 0 500 0 false",
      "普攻5 50 3 5 0 400 1 false",      "下j 10 11 0 0 1000 0 true",      "下j2 100 7 5 0 400 1 false",
      "爆炸 130 7 10 -3 400 1 true",     "重攻5 50 7 10 -3 400 1 true",    "重攻1 30 2 2 0 400 0 false",
      "重攻2 30 3 2 0 400 0 false",      "重攻3 40 2 2 -0.5 400 0 false",  "重攻4 50 2 2 0 400 0 true",
      "下u 30 3 5 0 400 0 false",        "下u2 130 7 2 20 400 1 true",     "上u连打 10 2 0 0.3 400 0 false",
      "上u插 10 3 0 0 400 1 true",       "上u 10 3 2 0 400 0 false",       "气弹 330 7 2 -10 400 1 true",
      "骷髅车 330 7 10 -3 400 1 true",   "骷髅穿 10 2 1 0 400 0 false",    "第三炸弹爆 0 7 10 -3 400 1 true",
      "bao1 35 7 -20 -9 0 1 true",       "bao2 50 7 0 50 0 1 true",        "bao 30 7 20 -9 0 1 true",
      "炸开 330 7 -20 -4 0 1 true",      "Lorvand 40 3 1 0 9000 0 true",   "激光 80 7 12 -4 990 0 true",
      "刀 10 1 0 -0.1 11990 0 true",     "Urskel技 30 13 3 10 990 0 true", "飞刀1 30 1 0 0 990 0 true",
      "飞刀2 50 3 0 0 990 0 true",       "猫1 0 11 0 0 11990 0 true",      "猫2 50 7 6 0 990 0 true",
      "兔1 10 2 1 0 11990 0 true",       "兔2 30 3 8 0 11990 1 true",      "连打 7 2 2 0.1 11990 0 false",
      "连打重击 50 3 8 10 11990 1 true", "重1 350 3 0 0.1 401110 0 false", "重2 0 0 0 0.1 401110 0 true"};
  testkit::expectSetUp(
      testkit::setUpOf(s.h.trace(), 1), rows,
      {R"(F.defineBishaFace("特写1","bsface1"))", R"(F.defineBishaFace("特写2","bsface2"))",
       R"(F.defineHurtSound("snd_hurt1"))", R"(F.defineHurtFlySound("snd_hurt1"))", R"(F.defineDieSound("snd_hurt2"))",
       "F.speed=(5.8)", "F.jumpPower=(15)", "F.heavy=(2)", "F.defenseType=(1)", "F.hp=(1000)", R"(F.initMc("mc"))"});
  EXPECT_EQ(s.p1->gauges.hpMax(), 1000);
  EXPECT_EQ(s.p1->bodyClip()->className(), "Selbrin全动作_1");
  for (const char* f : kFlags) {
    const display::Value v = s.p1->root->get(f);
    EXPECT_TRUE(v.isBool() && !v.isTrue()) << f << " reads false, not undefined";
  }
}

// ---- the body -----------------------------------------------------------------------------------------

std::string add(const std::string& child) { return R"(M.addAttacker(")" + child + R"(",{"applyG":false}))"; }
std::string riding(const std::string& child, const std::string& x, const std::string& y) {
  return R"(M.addAttacker(")" + child + R"(",{"x":{"followTarget":true)" + x + R"(},"y":{"followTarget":true)" + y +
         R"(},"applyG":false}))";
}

TEST(SelbrinBody, EveryPassageMakesTheCallsOfItsFrameTableAndNothingElse) {
  Selbrin s;
  testkit::Frames want = {
      {64, R"(M.loop("走"))"},
      {65, "E.dash() E.shadow(255,255,255)"},
      {67, "M.dash(3)"},
      {76, "M.dashStop()"},
      {109, "E.shake(1,1) M.isApplyG(false)"},
      {117, "M.setSkillAIR()"},
      {124, "M.isApplyG(false)"},
      {126, add("跳招替身")},
      {130, "E.shake(1,1)"},
      {142, "M.move(3,0) E.shake(1,1)"},
      {146, R"(M.stopMove() M.setAttack("砍3"))"},
      {158, "E.shake(1,1)"},
      {162, R"(M.setAttack("砍2"))"},
      {168, "M.move(3,0) E.shake(1,1)"},
      {171, "M.stopMove()"},
      {173, R"(M.setAttack("砍4") M.setZhao3() M.setZhao2())"},
      {184, "M.move(3,0) E.shake(1,1)"},
      {187, "M.stopMove()"},
      {189, R"(M.setAttack("砍5") M.setZhao2() M.setZhao3() M.setSkill1())"},
      {204, "M.move(6,0) E.shake(3,3)"},
      {207, "M.stopMove() M.setZhao2()"},
      {219, add("下j替身") + " M.addQi(20)"},
      {252, "M.addQi(20)"},
      {267, add("硬币")},
      {273, add("特效2消")},
      {275, "M.addQi(20)"},
      {298, add("替身攻击") + " " + add("替身攻击消失") + " M.addQi(10)"},
      {304, R"(M.setZhao1("招12") E.shake(1,1))"},
      {307, "M.addQi(10)"},
      {315, R"(M.setZhao1("招122") E.shake(4,4))"},
      {318, "M.addQi(10)"},
      {326, R"(M.setZhao1("招1222") E.shake(1,1))"},
      {332, "M.addQi(10)"},
      {336, "E.shake(1,1)"},
      {351, add("下u标记") + " " + add("下u标记消失")},
      {373, "M.addQi(40)"},
      {394, R"(F.justHit("上u",false))"},
      {403, riding("上u替身", R"(,"offset":-40)", "") + " M.addQi(30)"},
      {495, add("气弹")},
      {513, "E.bisha(false)"},
      {531, "F.setDirectToTarget() E.endBisha()"},
      {532, add("穿心") + " F.setDirectToTarget()"},
      // The time rewind (549-818) has its own test.
      {552, add("Quelmorn吃土")},
      {633, R"(M.loop("Quelmarn"))"},
      {635, "E.bisha(true)"},
      {638, "F.addHp(1000000) M.addQi(-100000)"},
      {816, riding("第三炸弹", R"(,"offset":0)", "")},
      {817, "E.endBisha()"},
      {1081, R"(M.loop("走"))"},
      {1082, R"(E.bisha(false,"特写1"))"},
      {1109, "E.endBisha()"},
      {1110, riding("爆", "", "")},
      {1175, "M.move(5,0) E.shadow(255,255,255)"},
      {1205, "M.stopMove() F.setDirectToTarget()"},
      {1223, "E.bisha(true)"},
      {1301, "E.endBisha()"},
      {1303, "E.shake(5,5) E.bisha(false)"},
      {1850, "E.endBisha()"},
      {1851, add("Lorvand招")},
      {1865, add("Obbrin招")},
      {1883, riding("Fiddrun招", "", "")},
      {1949, riding("飞刀招", "", "")},
      {2014, R"(M.gotoAndPlay("站立") M.moveTarget({"followmc":"sbs","speed":0}))"},
      {2041, riding("大猫猫", "", "")},
      {2122, "E.endBisha()"},
      {2125, "E.bisha(true)"},
      {2151, "E.endBisha()"},
      {2154, riding("TozzekOmbriel连打", R"(,"offset":-10)", R"(,"offset":0)")},
      {2337, R"(E.bisha(false,"特写2"))"},
      {2366, "E.endBisha()"},
      {2367, add("隐藏替身2招")},
      {2467, "F.moveToTarget(-50,0,true)"},
      {2468, "E.bisha(true)"},
      {2584, "E.endBisha()"},
      {2980, "E.endShake()"},
      {2982, "M.hurtFly(10,0)"},
  };
  for (int f : {77,  108, 122, 139, 151, 164, 179, 198, 217, 250,  274,  290,  306,  317,  331, 349,
                372, 388, 401, 480, 510, 548, 818, 887, 983, 1048, 1174, 1219, 2123, 2335, 2463})
    want[f] = "M.idle()";
  for (int f : {1417, 1553, 1594, 1689, 1745, 1817}) want[f] = "E.shake(5,5)";
  // The held passage's handlers, on every frame from 2585 (their first run is on the next displayed frame, the
  // body still showing 2585) to 2979; the drain from 2767 on.
  for (int f = 2585; f <= 2979; ++f) {
    std::string& w = want[f];
    w += (w.empty() ? "" : " ") + std::string(R"(M.gotoAndPlay("被打") F.setDirectToTarget())");
    if (f >= 2767) w += " F.loseHp(2)";
  }
  want[2767] = "E.startShake(5,5) " + want[2767];
  // Frames whose scripts make no call on this road: the flag tests and writes, the guards, frame 1's watch.
  const std::set<int> flagsOnly = {1,   123, 218,  251,  289,  296,  297,  350,  387,  399,  402,  481, 511,
                                   549, 550, 1172, 1173, 1217, 1218, 1220, 2333, 2334, 2461, 2462, 2981};

  s.p2->hits.setAllowBeHit(false);  // nothing lands: every branch on a hit plays on
  testkit::BodyTour tour(s.h);
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(s.h);
    s.fresh();
    testkit::apart(s.h, 300);
  };
  tour.play({{"走", 64, 2},       {"跑", 77},           {"跳", 108},      {"跳砍", 122},
             {"跳招", 139},       {"砍2", 151},         {"砍1", 164},     {"砍3", 179},
             {"砍4", 198},        {"砍5", 217},         {"砍技1", 250},   {"砍技2", 274},
             {"砍技22", 290},     {"招1", 306},         {"招12", 317},    {"招122", 331},
             {"招1222", 349},     {"招2", 372},         {"招22", 388},    {"招3", 401},
             {"招33", 480},       {"必杀", 510},        {"上必杀", 548},  testkit::playedElsewhere("超必杀", 818),
             {"被打", 887},       {"击飞", 983},        {"失败", 1048},   {"胜利", 1081, 2},
             {"砍技2爆炸", 1174}, {"砍技2炸开", 1219},  {"全人物", 2123}, {"招3隐藏", 2335},
             {"隐藏招3", 2463},   {"lummet", 2982, 900}});  // its recoil on the last frame ends it: knocked flying
  tour.expectCoversTheBody();
  tour.expectCalls(want);
  // The scripted frames: those of the table but for the frames that only the held passage's handlers call on.
  testkit::Frames scripts = want;
  std::erase_if(scripts, [](const auto& e) { return e.first > 2585 && e.first < 2980 && e.first != 2767; });
  tour.expectScriptedFrames(scripts, flagsOnly);
  const display::Timeline& body = s.p1->bodyClip()->timeline();
  for (const char* l : {"落地", "防御", "击飞_落", "击飞_弹", "击飞_倒", "击飞_起", "起身", "Quelmarn", "Quelmarn吃土",
                        "砍技2炸", "结束"})
    EXPECT_NE(body.frameOf(l), 0) << l;
  EXPECT_EQ(body.frameOf("结束"), 2980);
}

// ---- the flags as a state machine ---------------------------------------------------------------------------

// Each move that tests flags on its first scripted frame, with the flags set before it starts: the label it
// shows right after, whether it stood again on that frame, and the clip it was to add (none when refused).
TEST(SelbrinFlags, EachMoveTakesTheBranchThatItsFlagsChooseAndTheLastJumpOfAFrameWins) {
  struct Case {
    const char* from;
    std::vector<const char*> flags;
    const char* shows;      // the label after the move's first scripted frame, "" when it stood again
    int refusedOn;          // the frame whose idle() refused it, 0 when not refused
    int idleOvertaken = 0;  // the frame whose idle() a later jump of the same frame overtook
  };
  const Case cases[] = {
      // The figure lock: every figure move is refused while a figure is out ...
      {"跳招", {"ts"}, "", 123},
      {"砍技1", {"ts"}, "", 218},
      {"砍技2", {"ts"}, "", 251},
      {"招1", {"ts"}, "", 297},
      {"招2", {"ts"}, "", 350},
      {"招33", {"ts"}, "", 402},
      // ... but a waiting coin or mark is detonated all the same.
      {"砍技2", {"zbc"}, "砍技22", 0},
      {"砍技2", {"ts", "zbc"}, "砍技22", 0, 251},
      {"招2", {"kbl"}, "招22", 0},
      {"招2", {"ts", "kbl"}, "招22", 0, 350},
      // The hidden forms and the grab's detonations.
      {"必杀", {"yc1"}, "招3隐藏", 0},
      {"上必杀", {"shang"}, "砍技2炸开", 0},
      {"上必杀", {"zhao3yc"}, "隐藏招3", 0},
      {"上必杀", {"shang", "zhao3yc"}, "隐藏招3", 0},
      {"超必杀", {"boss"}, "全人物", 0},
      {"超必杀", {"js"}, "lummet", 0},
      {"超必杀", {"boss", "js"}, "lummet", 0},
      // With no flag the super needs cs; without it the fighter stands again and gets its 300 qi back.
      {"超必杀", {}, "", 550},
      {"超必杀", {"cs"}, "Quelmarn", 0},
  };
  for (const Case& c : cases) {
    std::string name = std::string(c.from) + " with";
    for (const char* f : c.flags) name += std::string(" ") + f;
    SCOPED_TRACE(name);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    for (const char* f : c.flags) s.set({f});
    s.p1->fighter->setQi(0);
    s.h.play(1, c.from);
    s.h.step(8);  // past 招1's test on its seventh frame
    if (c.refusedOn != 0) {
      EXPECT_EQ(s.h.bodyFramesOf("idle"), std::vector<int>{c.refusedOn});
      EXPECT_TRUE(s.h.calls("addAttacker", 1).empty());
      EXPECT_EQ(s.p1->gauges.qi(), std::string(c.from) == "超必杀" ? 300 : 0);
    } else {
      EXPECT_EQ(s.h.bodyLabel(1), c.shows);
      EXPECT_EQ(s.h.bodyFramesOf("idle"), c.idleOvertaken ? std::vector<int>{c.idleOvertaken} : std::vector<int>{});
    }
  }
}

TEST(SelbrinFlags, ASecondCarIsTurnedAwayOnItsFirstFrameAndTheUpSpecialGivesBackItsQi) {
  Selbrin s;
  s.p2->hits.setAllowBeHit(false);  // the first car never lands its strike and stays out
  s.h.play(1, "上必杀");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 1));
  ASSERT_TRUE(s.on("biup"));
  auto first = s.clip("穿心");
  ASSERT_NE(first, nullptr);
  s.p1->fighter->setQi(0);
  s.h.play(1, "上必杀");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 1));
  EXPECT_EQ(s.h.bodyFramesOf("addQi"), std::vector<int>{513});
  EXPECT_EQ(s.p1->gauges.qi(), 100);
  EXPECT_EQ(testkit::timesAdded(s.h, "穿心"), 2);
  EXPECT_EQ(s.framesOf("穿心", "removeSelf"), std::vector<std::uint64_t>{s.at("穿心", 1)}) << "the second car";
  EXPECT_EQ(s.clip("穿心"), first) << "the first car drives on";
  EXPECT_TRUE(s.on("biup"));
}

// cs is set on every frame on which the fighter has 500 hit points or less, and nothing but frames 399, 817 and
// 2467 clears it: a fighter healed above 500 keeps it until one of them runs.
TEST(SelbrinFlags, LowHitPointsLatchCsWhichOnlyTheClearingFramesUndo) {
  Selbrin s;
  s.p1->setHp(501);
  s.h.step(3);
  EXPECT_FALSE(s.on("cs"));
  s.p1->setHp(500);
  s.h.step();
  EXPECT_TRUE(s.on("cs")) << "at exactly 500";
  s.p1->setHp(1000);
  s.h.step(30);
  EXPECT_TRUE(s.on("cs")) << "healed, still set";
  s.h.play(1, "招3");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 399));
  EXPECT_FALSE(s.on("cs"));
  s.h.step(30);
  EXPECT_FALSE(s.on("cs"));
}

// The strike of 招3: a hit by frame 394 opens zhao3 on "招33" and the three specials and sets yc1, zhao3yc
// and js, which frame 399 clears. A special started in the window takes its hidden form; a window that the
// fighter leaves otherwise takes its flags back on the next frame, so that no later special finds them.
TEST(SelbrinStrikeWindow, AHitOpensTheHiddenFormsForFiveFramesAndLeavingTheWindowClearsItsFlags) {
  const std::vector<const char*> window = {"yc1", "zhao3yc", "js"};
  struct Case {
    const char* what;
    bool hit;
    int leaveOn;  // the frame on which the fighter leaves the window, 0: it plays through
    bool bySpecial;
  };
  const Case cases[] = {{"a miss", false, 0, false},
                        {"played through", true, 0, false},
                        {"the special in the window", true, 396, true},
                        {"cut short", true, 396, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    if (c.hit) s.h.match().touch(1, "上u", 390, 393);
    s.h.play(1, "招3");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 394));
    for (const char* f : window) EXPECT_EQ(s.on(f), c.hit) << f;
    if (c.hit) {
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::zhao3), "招33");
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bisha), "必杀");
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bishaUP), "上必杀");
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bishaSUPER), "超必杀");
    }
    if (c.leaveOn) {
      ASSERT_TRUE(s.h.stepToBodyFrame(1, c.leaveOn - 1));
      if (c.bySpecial)
        s.press(Slot::bisha);
      else
        s.h.play(1, "砍1");  // the engine plays another move
      s.h.step();
      if (c.bySpecial) {
        EXPECT_EQ(s.h.bodyLabel(1), "招3隐藏") << "yc1 read on the special's first frame";
      }
      s.h.step();
    } else {
      ASSERT_TRUE(s.h.stepToBodyFrame(1, 399));
    }
    for (const char* f : window) EXPECT_FALSE(s.on(f)) << f;
    s.h.step(30);
    s.p1->toStanding();
    s.h.play(1, "必杀");
    EXPECT_EQ(s.h.bodyLabel(1), "必杀") << "a later special takes its plain form";
  }
}

// A passage that sets flags, hides the opponent or holds it with handlers takes all of it back when the
// fighter leaves before the passage's own frame for it.
TEST(SelbrinGuards, APassageCutShortLeavesNoFlagNoHiddenOpponentAndNoHandlerBehind) {
  struct Case {
    const char* from;
    std::vector<const char*> flags;  // set before, as the figure or the window leaves them
    int cutAt;
    std::vector<const char*> cleared;
  };
  const Case cases[] = {
      {"砍技2爆炸", {"ts", "shang", "boss"}, 1120, {"ts", "shang", "boss"}},
      {"全人物", {"ts", "shang", "boss"}, 1500, {"ts", "shang", "boss"}},
      {"lummet", {"js"}, 2700, {"js", "yc1", "zhao3yc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    for (const char* f : c.flags) s.set({f});
    s.h.play(1, c.from);
    ASSERT_TRUE(s.h.stepToBodyFrame(1, c.cutAt));
    s.h.play(1, "砍1");
    s.h.step();
    for (const char* f : c.cleared) EXPECT_FALSE(s.on(f)) << f;
    if (std::string(c.from) == "lummet") {
      EXPECT_FALSE(s.p1->bodyClip()->hasFrameHandler("ohh"));
      EXPECT_FALSE(s.p1->bodyClip()->hasFrameHandler("da"));
      EXPECT_FALSE(s.p1->bodyClip()->hasFrameHandler("xxe"));
      EXPECT_FALSE(s.p1->fx->shaking);
      const double hp = s.p1->gauges.hp();
      const size_t sent = s.h.calls("gotoAndPlay", 1).size();
      s.h.step(20);
      EXPECT_EQ(s.p1->gauges.hp(), hp) << "no drain after the passage";
      EXPECT_EQ(s.h.calls("gotoAndPlay", 1).size(), sent) << "the opponent is not sent to 被打 any more";
    }
  }
}

// ---- the time rewind ------------------------------------------------------------------------------------------

TEST(SelbrinTimeRewind, SendsTheOpponentToItsDefeatPoseAndReadsTheFrameItShows) {
  Selbrin s(kYevrane);
  s.p1->setHp(400);
  s.h.step();
  s.h.play(1, "超必杀");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 552));
  ASSERT_TRUE(s.toClipFrame("Quelmorn吃土", 4));
  EXPECT_EQ(s.h.bodyLabel(2), "失败");
  auto rewind = s.clip("Quelmorn吃土");
  ASSERT_NE(rewind, nullptr);
  const double read = rewind->clip->get("quelmarn").number();
  EXPECT_TRUE(read == 2025 || read == 2026) << read << ": the defeat label's frame, or one after";
  // A long rewind: the owner repeats its stretch Quelmarn meanwhile.
  s.h.step(200);
  EXPECT_TRUE(rewind->alive);
  const auto loops = s.h.bodyFramesOf("loop");
  ASSERT_FALSE(loops.empty());
  EXPECT_EQ(loops.front(), 633);
}

// Frame by frame against the probe, held on a frame of its standing-to-walking stretch: every run shows the
// opponent's body two frames further back, down to frame 1 or 2 by the parity of the frame read, and ends the
// opponent's presentation, motion and dash and clears its guard, dash and air-move flags (its hurt action is
// left alone); the frame after the last run ends the rewind, and frame 20 restores the opponent.
TEST(SelbrinTimeRewind, PlaysTheOpponentsBodyBackTwoFramesAFrameAndThenRestoresBothFighters) {
  for (int start : {28, 27}) {
    SCOPED_TRACE(start);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    s.p1->setHp(400);
    s.p1->fighter->setQi(200);
    s.p2->setHp(300);
    s.p2->fighter->setQi(250);
    s.p2->windows.setHurtAction("招21");
    s.h.step();
    s.h.play(1, "超必杀");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 552));
    ASSERT_TRUE(s.toClipFrame("Quelmorn吃土", 3));
    s.p2->bodyClip()->gotoAndStop(start);  // the frame that the rewind's frame 4 reads
    ASSERT_TRUE(s.toClipFrame("Quelmorn吃土", 5));
    // Each later frame: the rewind's run, then where the opponent's body stands once the frame is over.
    std::vector<int> shown;
    const std::uint64_t firstRun = s.h.match().frame() + 1;
    while (s.clip("Quelmorn吃土") && s.h.match().frame() < firstRun + 40) {
      const size_t mark = s.h.trace().entries().size();
      s.h.step();
      for (size_t i = mark; i < s.h.trace().entries().size(); ++i)
        if (s.h.trace().entries()[i].call == "playBodyFrom") shown.push_back(s.h.bodyFrame(2));
    }
    std::vector<int> want;
    for (int f = start; f >= 1; f -= 2) want.push_back(f);
    std::vector<int> args;
    for (const auto* e : s.h.calls("playBodyFrom", 1)) args.push_back(e->args[0].get<int>());
    EXPECT_EQ(args, want);
    const auto runs = s.framesOf("Quelmorn吃土", "playBodyFrom");
    ASSERT_EQ(runs.size(), want.size());
    EXPECT_EQ(runs.front(), firstRun);
    EXPECT_EQ(runs.back(), firstRun + want.size() - 1) << "one run a frame";
    // The first run's frame is the one the body was held on, so that it only plays on from there; every later
    // one shows its frame (no even frame of the probe's stretch moves its body on).
    if (start == 28) {
      EXPECT_EQ(std::vector<int>(shown.begin() + 1, shown.end()), std::vector<int>(want.begin() + 1, want.end()));
    }
    // One run's calls on the opponent, after its playBodyFrom.
    const auto calls = s.byFrame("Quelmorn吃土");
    EXPECT_EQ(
        calls.at(firstRun),
        "F.getTargetSP() Fighter.playBodyFrom(" + std::to_string(start) +
            ") E.endBisha() M.stopMove() M.dashStop() M.getAction() FighterAction.isDefensing=(false) "
            "FighterAction.isDashing=(false) FighterAction.isDefenseHiting=(false) FighterAction.airMove=(false)");
    EXPECT_TRUE(s.framesOf("Quelmorn吃土", "hurtAction").empty()) << "the hurt action is left alone";
    // 结 on the frame after the last run, frame 20 on the next.
    const std::uint64_t done = runs.back() + 1;
    EXPECT_EQ(calls.at(done), R"(A.gotoAndPlay("结"))");
    EXPECT_EQ(calls.at(done + 1), R"(M.gotoAndPlay("Quelmarn吃土") M.addQi(-1000000) F.addHp(100000))");
    EXPECT_EQ(calls.at(done + 2), "M.idle()");
    EXPECT_EQ(s.p2->gauges.qi(), 0);
    EXPECT_EQ(s.p2->gauges.hp(), s.p2->gauges.hpMax());
    EXPECT_EQ(s.framesOf("Quelmorn吃土", "removeSelf"), std::vector<std::uint64_t>{done + 4}) << "frame 23";
  }
}

// The owner's half: the opponent hidden from body frame 635 to 816, the owner's hit points filled and its qi
// emptied on 638, the third bomb on the opponent from 816, cs cleared on 817 so that the super is refused
// again at full hit points.
TEST(SelbrinTimeRewind, HidesTheOpponentHealsTheFighterPlacesTheBombAndRefusesTheNextSuper) {
  Selbrin s;
  s.p2->hits.setAllowBeHit(false);
  s.p1->setHp(400);
  s.p1->fighter->setQi(200);
  s.h.step();
  s.h.play(1, "超必杀");
  std::set<int> hidden;
  for (int i = 0; i < 400 && s.h.bodyFrame(1) != 1; ++i) {
    s.h.step();
    if (!s.p2->root->visible) hidden.insert(s.h.bodyFrame(1));
    if (s.h.bodyFrame(1) == 638) {
      EXPECT_EQ(s.p1->gauges.hp(), 1000);
      EXPECT_EQ(s.p1->gauges.qi(), 0);
    }
  }
  ASSERT_EQ(s.h.bodyFrame(1), 1);
  EXPECT_EQ(*hidden.begin(), 635);
  EXPECT_EQ(*hidden.rbegin(), 816);
  EXPECT_TRUE(s.p2->root->visible);
  EXPECT_FALSE(s.on("cs"));
  auto bomb = s.clip("第三炸弹");
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(s.h.bodyFramesOf("addAttacker"), (std::vector<int>{552, 816}));
  s.p1->fighter->setQi(0);
  s.h.play(1, "超必杀");
  s.h.step(2);
  EXPECT_EQ(s.h.bodyFramesOf("idle").back(), 550) << "refused at full hit points";
  EXPECT_EQ(s.p1->gauges.qi(), 300);
}

TEST(SelbrinTimeRewind, ASuperCutShortWhileTheOpponentIsHiddenShowsItAgain) {
  Selbrin s;
  s.p2->hits.setAllowBeHit(false);
  s.p1->setHp(400);
  s.h.step();
  s.h.play(1, "超必杀");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 700));
  ASSERT_FALSE(s.p2->root->visible);
  s.h.play(1, "砍1");  // the engine plays another move
  s.h.step();
  EXPECT_TRUE(s.p2->root->visible);
  EXPECT_FALSE(s.on("cs")) << "taken back with the rest of frame 817";
  EXPECT_FALSE(s.p1->fx->presenting);
}

// ---- the skull car ----------------------------------------------------------------------------------------------

TEST(SelbrinSkullCar, TakesThePathThatLeadsTowardsTheOpponentFromItsSecondFrame) {
  struct Case {
    const char* where;
    double opponentX;            // the fighter stands at -100
    std::optional<double> carX;  // put on the car on its first frame
    const char* path;
  };
  const Case cases[] = {
      {"greater x", 150, {}, "开车"}, {"smaller x", -350, {}, "开车2"}, {"equal x", 150, 150, "开车"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    s.p1->motion.setX(-100);
    s.p2->motion.setX(c.opponentX);
    s.p1->placeRoot();
    s.p2->placeRoot();
    s.h.play(1, "上必杀");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 532));
    auto car = s.clip("穿心");
    ASSERT_NE(car, nullptr);
    if (c.carX) car->clip->x = *c.carX;
    s.h.step(3);  // the car's frame 4, or 38 on the mirrored path
    EXPECT_EQ(car->clip->currentLabel(), c.path);
    EXPECT_TRUE(s.on("biup"));
  }
}

TEST(SelbrinSkullCar, ShuttlesAcrossTheOpponentUntilItsStrikeLandsThenStandsItStopsAndLeaves) {
  Selbrin s;
  testkit::apart(s.h, 300);
  s.p2->hits.setAllowBeHit(false);
  s.h.play(1, "上必杀");
  ASSERT_TRUE(s.h.stepToBodyFrame(1, 532));
  auto car = s.clip("穿心");
  ASSERT_NE(car, nullptr);
  // Without its strike the car keeps crossing the opponent both ways.
  double lo = car->clip->x, hi = car->clip->x;
  int turns = 0;
  std::string last = car->clip->currentLabel();
  for (int i = 0; i < 200; ++i) {
    s.h.step();
    lo = std::min(lo, car->clip->x);
    hi = std::max(hi, car->clip->x);
    if (car->clip->currentLabel() != last) ++turns;
    last = car->clip->currentLabel();
  }
  EXPECT_LT(lo, s.p2->motion.x());
  EXPECT_GT(hi, s.p2->motion.x());
  EXPECT_GE(turns, 4);
  EXPECT_TRUE(car->alive);
  EXPECT_TRUE(s.on("biup"));
  EXPECT_EQ(car->clip->y, s.p2->root->y) << "level with the opponent";
  // Let it strike.
  s.p2->hits.setAllowBeHit(true);
  for (int i = 0; i < 100 && car->alive; ++i) s.h.step();
  ASSERT_FALSE(car->alive);
  const auto calls = s.byFrame("穿心");
  std::string pierce;
  for (const auto& [frame, c] : calls)
    if (c.find(R"(M.gotoAndPlay("站立"))") != std::string::npos) pierce = c;
  EXPECT_EQ(pierce,
            R"(F.justHit("骷髅穿",false) A.gotoAndPlay("骷髅穿心") M.gotoAndPlay("站立") M.stopMove() A.move(0,0))")
      << "the pierce, on the frame on which the strike is reported";
  EXPECT_EQ(s.framesOf("穿心", "removeSelf").size(), 1u);
  EXPECT_FALSE(s.on("biup"));
  EXPECT_TRUE(car->clip->hasFrameHandlers() == false) << "no handler of the car acts any more";
}

// ---- the figures and charges ---------------------------------------------------------------------------------------

// The grabbing figure: a miss vanishes; a grab opens the three special inputs for the figure's frames 14 to 18,
// each of which consumes the figure in its own way, and without one frame 18 closes the special and clears the
// flags.
TEST(SelbrinGrabFigure, AGrabOpensTheSpecialsForFiveFramesAndEachConsumesTheFigureItsOwnWay) {
  struct Case {
    const char* what;
    bool grab;
    std::optional<Slot> press;  // on the figure's frame 15
    const char* body;           // the body's label after the press
    bool leavesAtOnce;          // the figure removes itself on the next frame
  };
  const Case cases[] = {{"a miss", false, {}, "", false},
                        {"no input", true, {}, "", false},
                        {"the special", true, Slot::bisha, "砍技2爆炸", true},
                        {"the up-special", true, Slot::bishaUP, "砍技2炸开", false},
                        {"the super", true, Slot::bishaSUPER, "全人物", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    if (c.grab) s.h.match().touch(1, "下j", 5, 9);
    s.h.play(1, "砍技1");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 219));
    EXPECT_TRUE(s.on("ts"));
    auto fig = s.clip("下j替身");
    ASSERT_NE(fig, nullptr);
    if (c.grab) {
      s.p2->hits.setAllowBeHit(true);
      ASSERT_TRUE(s.toClipFrame("下j替身", 12));
      s.p2->hits.setAllowBeHit(false);
      EXPECT_TRUE(s.on("shang") && s.on("boss"));
      ASSERT_TRUE(s.toClipFrame("下j替身", 14));
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bisha), "砍技2爆炸");
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bishaUP), "上必杀");
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bishaSUPER), "超必杀");
    }
    if (c.press) {
      ASSERT_TRUE(s.toClipFrame("下j替身", 14));
      s.press(*c.press);
      s.h.step();
      EXPECT_EQ(s.h.bodyLabel(1), c.body);
      s.h.step();
      EXPECT_EQ(fig->alive, !c.leavesAtOnce);
      if (c.leavesAtOnce) {
        EXPECT_TRUE(s.on("ts")) << "consumed at once, the figure leaves ts to the body";
        continue;
      }
      // The up-special: the figure holds on (抓) until the body reaches 砍技2炸, then explodes.
      EXPECT_EQ(fig->clip->currentLabel(), "抓");
      ASSERT_TRUE(s.h.stepToBodyFrame(1, 1205));
      EXPECT_EQ(fig->clip->currentLabel(), "抓");
      s.h.step(2);
      EXPECT_EQ(fig->clip->currentLabel(), "炸");
      for (int i = 0; i < 20 && fig->alive; ++i) s.h.step();
      EXPECT_FALSE(fig->alive);
      EXPECT_FALSE(s.on("ts"));
      continue;
    }
    if (c.grab) {
      ASSERT_TRUE(s.toClipFrame("下j替身", 18));
      EXPECT_EQ(testkit::slotText(*s.p1, Slot::bisha), "-") << "frame 18 closes the special";
    }
    EXPECT_FALSE(s.on("shang") || s.on("boss"));
    for (int i = 0; i < 40 && fig->alive; ++i) s.h.step();
    EXPECT_EQ(s.clipFramesOf("下j替身", "removeSelf"), std::vector<int>{33});
    EXPECT_FALSE(s.on("ts"));
    EXPECT_FALSE(fig->alive);
    const std::vector<int> cleared = c.grab ? std::vector<int>{32} : std::vector<int>{11, 32};
    EXPECT_EQ(s.clipFramesOf("下j替身", "ts"), cleared);
  }
}

TEST(SelbrinMark, ALandedMarkSitsOnTheOpponentAndExplodesOnItsOwnOrAt招22AndAMissLeaves) {
  struct Case {
    const char* what;
    bool lands;
    bool detonate;
  };
  for (const Case c : {Case{"a miss", false, false}, Case{"left alone", true, false}, Case{"招22", true, true}}) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    s.p2->hits.setAllowBeHit(c.lands);
    if (c.lands) s.h.match().touch(1, "下u", 5, 5);
    s.h.play(1, "招2");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 351));
    auto m = s.clip("下u标记");
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 30 && m->alive && m->clip->currentFrame() < 21; ++i) s.h.step();
    if (!c.lands) {
      EXPECT_FALSE(m->alive);
      EXPECT_FALSE(s.on("ts"));
      EXPECT_FALSE(s.on("kbl"));
      continue;
    }
    s.p2->hits.setAllowBeHit(false);
    EXPECT_TRUE(m->alive);
    EXPECT_EQ(m->clip->currentLabel(), "标记");
    EXPECT_FALSE(s.on("ts")) << "cleared as soon as the strike lands";
    s.h.step(20);
    EXPECT_TRUE(s.on("kbl"));
    EXPECT_EQ(m->clip->x, s.p2->motion.x()) << "on the opponent";
    if (c.detonate) {
      s.p1->toStanding();
      s.h.play(1, "招2");
      EXPECT_EQ(s.h.bodyLabel(1), "招22");
      s.h.step();
      EXPECT_EQ(m->clip->currentLabel(), "炸开");
    }
    for (int i = 0; i < 120 && m->alive; ++i) s.h.step();
    EXPECT_FALSE(m->alive);
    EXPECT_FALSE(s.on("kbl"));
    EXPECT_EQ(s.framesOf("下u标记", "gotoAndPlay").empty(), false);
  }
}

// 招2 again once a mark sits on the opponent: 招22 detonates the waiting mark at once, and its strike 下u2
// lands while the body shows 招22; a mark that has begun to explode on its own (its strike already landed)
// is not sent back into its detonation. Either way the mark explodes once; when 招22 ends the mark is gone,
// kbl stays cleared and the next 招2 places a new mark.
TEST(SelbrinMark, 招2AgainDetonatesTheMarkOnceAndKblStaysClearedAfter招22) {
  struct Case {
    const char* what;
    int pressAt;  // the mark's frame on which 招2 is pressed again; 0: as soon as the fighter stands
  };
  for (const Case c : {Case{"the mark waits", 0}, Case{"the mark has exploded on its own", 102}}) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    testkit::apart(s.h, 90);
    s.h.match().touch(1, "下u", 5, 15);
    s.h.play(1, "招2");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 351));
    auto m = s.clip("下u标记");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 1));
    ASSERT_TRUE(m->alive);
    ASSERT_EQ(m->clip->currentLabel(), "标记");
    if (c.pressAt != 0) {
      ASSERT_TRUE(s.toClipFrame("下u标记", c.pressAt - 1));
    }
    auto blasts = [&s] {
      std::vector<std::uint64_t> out;
      for (const auto* e : s.h.events("hit"))
        if (e->fields["move"] == "下u2") out.push_back(e->frame);
      return out;
    };
    const size_t before = blasts().size();
    s.press(Slot::zhao2);
    s.h.step();
    ASSERT_EQ(s.h.bodyLabel(1), "招22");
    const std::uint64_t from = s.h.match().frame();
    for (int i = 0; i < 40 && s.h.bodyLabel(1) == "招22"; ++i) s.h.step();
    ASSERT_NE(s.h.bodyLabel(1), "招22");
    const std::vector<std::uint64_t> all = blasts();
    ASSERT_EQ(all.size(), 1u) << "the mark explodes once";
    EXPECT_EQ(before == 0 && all[0] >= from, c.pressAt == 0) << "at once on 招22 when the mark waits";
    EXPECT_FALSE(m->alive);
    s.h.step(5);
    EXPECT_FALSE(s.on("kbl")) << "招22's clear stands";
    s.press(Slot::zhao2);
    s.h.step(2);
    EXPECT_EQ(s.h.bodyLabel(1), "招2");
    EXPECT_EQ(testkit::timesAdded(s.h, "下u标记"), 2) << "a new mark";
  }
}

TEST(SelbrinCoin, ExplodesOnContactOrAt砍技22AndAlonePlaysOutClearingZbc) {
  struct Case {
    const char* what;
    bool touch;
    bool detonate;
  };
  for (const Case c : {Case{"alone", false, false}, Case{"touched", true, false}, Case{"砍技22", false, true}}) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    testkit::apart(s.h, 900);
    s.p2->hits.setAllowBeHit(false);
    if (c.touch) s.h.match().touch(1, "硬币1", 40, 40);
    s.h.play(1, "砍技2");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 267));
    auto coin = s.clip("硬币");
    ASSERT_NE(coin, nullptr);
    s.h.step(10);
    EXPECT_TRUE(s.on("zbc"));
    if (c.detonate) {
      s.p1->toStanding();
      s.h.play(1, "砍技2");
      EXPECT_EQ(s.h.bodyLabel(1), "砍技22");
    }
    s.h.step(40);
    const bool exploded = c.touch || c.detonate;
    EXPECT_EQ(coin->clip->currentLabel(), exploded ? "大爆炸" : "");
    for (int i = 0; i < 400 && coin->alive; ++i) s.h.step();
    EXPECT_FALSE(s.on("zbc"));
    EXPECT_EQ(s.framesOf("硬币", "removeSelf").size(), 1u);
    if (!exploded) {
      EXPECT_EQ(s.framesOf("硬币", "removeSelf"), std::vector<std::uint64_t>{s.at("硬币", 309)});
      EXPECT_EQ(s.framesOf("硬币", "zbc"), (std::vector<std::uint64_t>{s.at("硬币", 2), s.at("硬币", 308)}));
    }
  }
}

// The figure rush follows the body's next steps of 招1; from its frame 51 on, zhao1 stays shut until it leaves.
TEST(SelbrinFigureRush, FollowsTheBodysStepsAndShutsZhao1FromItsFrame51UntilItLeaves) {
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "all four steps" : "the first step only");
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    s.h.play(1, "招1");
    ASSERT_TRUE(s.toClipFrame("替身攻击", 1));
    auto rush = s.clip("替身攻击");
    // The body shows each follow-up when the rush asks for it (its frames 11, 22 and 34).
    const std::pair<int, const char*> steps[] = {{10, "招12"}, {21, "招122"}, {33, "招1222"}};
    std::vector<int> visited;
    for (int i = 0; i < 80 && rush->alive; ++i) {
      for (const auto& [f, label] : steps)
        if (follow && rush->clip->currentFrame() == f) s.h.play(1, label);
      s.h.step();
      visited.push_back(rush->clip->currentFrame());
    }
    ASSERT_FALSE(rush->alive);
    const std::set<int> seen(visited.begin(), visited.end());
    for (int f : {18, 30, 41}) EXPECT_EQ(seen.count(f), follow ? 1u : 0u) << f;
    const auto bans = s.clipFramesOf("替身攻击", "zhao1");
    EXPECT_EQ(bans, testkit::range(50, 60)) << "11 runs, the clip showing 50 to 60 before each advance";
    EXPECT_EQ(s.clipFramesOf("替身攻击", "ts"), std::vector<int>{60});
    EXPECT_EQ(s.clipFramesOf("替身攻击", "removeSelf"), std::vector<int>{61});
    EXPECT_FALSE(s.on("ts"));
  }
}

// The qi bullet keeps the special shut while it flies and opens it again on its frame 207 whatever the fighter
// does; a hit sends it to its hit segment 削 on every frame on which the hit is reported.
TEST(SelbrinQiBullet, ShutsTheSpecialWhileItFliesReopensItOnFrame207AndFallsToItsHitSegmentOnAHit) {
  for (bool hit : {false, true}) {
    SCOPED_TRACE(hit ? "hit" : "miss");
    Selbrin s;
    s.p2->hits.setAllowBeHit(hit);
    if (hit) s.h.match().touch(1, "气弹", 30, 30);
    s.h.play(1, "必杀");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 495));
    auto bullet = s.clip("气弹");
    ASSERT_NE(bullet, nullptr);
    s.h.step(40);
    EXPECT_EQ(testkit::slotText(*s.p1, Slot::bisha), "-");
    if (hit) {
      EXPECT_EQ(bullet->clip->currentLabel(), "削");
    }
    s.h.play(1, "招3隐藏");  // busy in a long passage when the bullet ends
    for (int i = 0; i < 250 && bullet->alive; ++i) s.h.step();
    ASSERT_FALSE(bullet->alive);
    EXPECT_EQ(s.clipFramesOf("气弹", "setBisha"), std::vector<int>{207});
    EXPECT_EQ(s.clipFramesOf("气弹", "removeSelf"), std::vector<int>{208});
    EXPECT_EQ(testkit::slotText(*s.p1, Slot::bisha), "必杀") << "reopened in the middle of another passage";
    if (!hit) {
      EXPECT_EQ(s.clipFramesOf("气弹", "bisha").size(), 205u) << "frames 2 to 206, one run a frame";
    }
  }
}

// The third bomb on the opponent: only a normal attack before its frame 300 sets it off.
TEST(SelbrinThirdBomb, TheOpponentsFirstNormalAttackCostsItHalfItsHitPointsAndAnythingElseLetsTheBombGo) {
  struct Case {
    const char* what;
    std::optional<int> state;  // the opponent's action state from the bomb's frame 50
    bool setOff;
  };
  const Case cases[] = {{"a normal attack", api::action_state::normalAttack, true},
                        {"a special", api::action_state::special, false},
                        {"nothing", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    s.p2->setHp(800);
    s.h.play(1, 816);  // the rewind's frame that places the bomb
    auto bomb = s.clip("第三炸弹");
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(s.toClipFrame("第三炸弹", 50));
    if (c.state) s.p2->setActionState(*c.state);
    for (int i = 0; i < 300 && bomb->alive; ++i) s.h.step();
    EXPECT_EQ(s.p2->gauges.hp(), c.setOff ? 400 : 800);
    EXPECT_EQ(s.clipFramesOf("第三炸弹", "removeSelf"), std::vector<int>{c.setOff ? 305 : 300});
    EXPECT_EQ(bomb->clip->x, s.p2->motion.x()) << "riding on the opponent";
  }
}

// The held passage: from its frame 2585 the opponent is sent to "被打" on every frame, from 2767 the fighter
// loses 2 hit points a frame, and the passage ends at 结束 (2980) as soon as the fighter is down to 100.
TEST(SelbrinHeldPassage, DrainsTheFighterUntilItsFrame2980OrUntilItIsDownTo100HitPoints) {
  struct Case {
    double hp;
    int endsAfter;  // display frames from 2585 to 结束
    double hpAtTheEnd;
  };
  // 1000: played on, 213 runs of the drain (2767 to 2979); 120: ten runs, then the jump; 90: the first run.
  const Case cases[] = {{1000, 2980 - 2585, 574}, {120, 2767 - 2585 + 11, 100}, {90, 1, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    Selbrin s;
    s.p2->hits.setAllowBeHit(false);
    s.p1->setHp(c.hp);
    s.set({"js"});
    s.h.play(1, "超必杀");
    ASSERT_EQ(s.h.bodyLabel(1), "lummet");
    ASSERT_TRUE(s.h.stepToBodyFrame(1, 2585));
    const std::uint64_t from = s.h.match().frame();
    for (int i = 0; i < 500 && s.h.bodyFrame(1) != 2980; ++i) s.h.step();
    ASSERT_EQ(s.h.bodyFrame(1), 2980);
    EXPECT_EQ(s.h.match().frame() - from, static_cast<std::uint64_t>(c.endsAfter));
    EXPECT_EQ(s.p1->gauges.hp(), c.hpAtTheEnd);
    EXPECT_FALSE(s.p1->bodyClip()->hasFrameHandler("ohh"));
    EXPECT_FALSE(s.p1->fx->shaking);
    const auto sent = s.h.calls("gotoAndPlay", 1);
    size_t toHurt = 0;
    for (const auto* e : sent)
      if (e->recvSide == 2 && e->args[0] == "被打") ++toHurt;
    EXPECT_EQ(toHurt, static_cast<size_t>(c.endsAfter)) << "the opponent sent to 被打 on every frame in between";
  }
}

}  // namespace
