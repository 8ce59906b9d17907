// The fighter HadrunYevrane, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/hadrunyevrane.so";
constexpr const char* kPelvast6P = "assets/fighter/pelvast_6p.so";

using testkit::text;

// HadrunYevrane on side 1 against an opponent on side 2 (the probe unless told otherwise).
struct Yevrane : testkit::Duel {
  explicit Yevrane(const char* opponent = testkit::kProbe) : Duel(kMovie, 2, opponent) {}

  std::vector<std::string> callsOf(const std::string& clip, size_t from = 0) { return testkit::callsOf(h, clip, from); }
  std::vector<std::uint64_t> framesOf(const std::string& clip, const std::string& method) {
    return testkit::framesOf(h, clip, method);
  }
};

// ---- set-up ---------------------------------------------------------------------------------------------

TEST(HadrunYevraneSetUp, DefinesItsThirtyOneMovesThenOneCryAndItsSettingsWithoutPortraits) {
  Yevrane y;
  const std::vector<std::string> rows = {"跳j 30 3 0 0 400 0 false",
                                         "跳u 20 2 0 0 400 0 false",
                                         "跳u2 20 3 2 0 300 1 false",
                                         "普攻1 40 2 0 0 500 0 false",
                                         "普攻2 40 2 2 0 600 0 false",
                                         "普攻3 50 3 3 -7 500 0 false",
                                         "下j2 60 3 4 -1 1000 0 true",
                                         "套 60 1 0 0 600 0 true",
                                         "伸缩拳 60 1 0 0 600 0 false",
                                         "u 30 3 0 0 600 1 false",
                                         "Bammo 20 2 0 0 600 0 false",
                                         "Bammo2 40 3 6 -2 600 1 false",
                                         "拦住 5 2 6 0 0 0 false",
                                         "摔1 10 11 0 0 1000 0 true",
                                         "摔2 50 3 5 0 0 1 true",
                                         "天气 10 2 0.5 0 0 0 true",
                                         "天气2 20 3 0 0 0 1 true",
                                         "Bammo拉 6 2 0 0 5000 0 true",
                                         "爆炸 110 3 100 -3 500 1 true",
                                         "上i 5 3 0 0 5000 0 false",
                                         "爆气 5 3 5 0 5000 0 false",
                                         "重拳1 40 3 0 0 5000 0 false",
                                         "PelvastBammo 6 2 0 0 5000 0 false",
                                         "VennabyBammo 10 2 0 0 5000 0 false",
                                         "Yevrane上重拳 10 3 5 -1 5000 0 false",
                                         "Pelvast上重拳 10 3 -3 -8 5000 0 false",
                                         "向上Bammo 10 2 0 0 5000 0 false",
                                         "Yevrane的重拳 20 3 0 0 5000 0 false",
                                         "重拳2 130 3 -4 -10 5000 1 false",
                                         "时停结束 0 0 0 0 0 1 true",
                                         "击飞 50 0 10 -4 0 1 true"};
  testkit::expectSetUp(testkit::setUpOf(y.h.trace(), 1), rows,
                       testkit::afterMoves({.cry = "snd_hurt1", .speed = 8, .jumpPower = 15, .heavy = 3}));
  EXPECT_TRUE(y.p1->profile.faces().empty());
  EXPECT_EQ(y.p1->bodyClip()->className(), "HadrunYevrane全动作_1");
  EXPECT_TRUE(y.p1->root->get("yevrane").isTrue()) << "the identity flag, on the root from its creation";
  EXPECT_EQ(y.h.bodyLabel(1), "站立");
}

// ---- the body -----------------------------------------------------------------------------------------

std::string add(const char* child) { return std::string(R"(M.addAttacker(")") + child + R"(",{"applyG":false}))"; }
std::string addAtOpponent(const char* child, int offset) {
  return std::string(R"(M.addAttacker(")") + child + R"(",{"x":{"moveToTarget":true,"offset":)" +
         std::to_string(offset) + R"(},"applyG":false}))";
}
std::string pull(const char* marker, int speed) {
  return std::string(R"(M.moveTarget({"followmc":")") + marker + R"(","speed":)" + std::to_string(speed) + "})";
}

TEST(HadrunYevraneBody, EveryPassageMakesTheCallsOfItsFrameTableAndNothingElse) {
  Yevrane y;
  y.p2->hits.setAllowBeHit(false);  // nothing hits: every test of a hit fails and the passage plays on
  testkit::Frames want = {
      {69, R"(M.loop("走"))"},
      {70, "M.dash(3) E.dash()"},
      {81, "M.dashStop()"},
      {83, "E.jump()"},
      {107, "M.isApplyG(false) M.setSkillAIR()"},
      {110, "M.move(0.5,0)"},
      {113, "M.stopMove()"},
      {124, "M.isApplyG(false) M.move(0.1,-0.2)"},
      {143, "M.stopMove()"},
      {152, R"(M.setAttack("砍2"))"},
      {160, "M.move(2,0)"},
      {163, R"(M.setAttack("砍3") M.stopMove() M.setSkill1())"},
      {176, "M.setSkill2() M.setZhao3() M.setZhao2()"},
      {197, R"(M.setSkill2("快速回收"))"},
      {209, "M.setSteelBody(true,false) M.startGlow(200000)"},
      {228, "M.endGlow()"},
      {232, R"(F.justHit("套",false))"},
      {242, "M.addQi(20) E.shake(5,5) " + addAtOpponent("收", 0) + " " + addAtOpponent("危险", 3) + " " + add("冷却")},
      {249, pull("吸", 24)},
      {252, R"(M.setSkill1() M.setAttack() M.setZhao3("组合1") M.setZhao2())"},
      {255, "M.addQi(10)"},
      {284, "M.addQi(10)"},
      {320, "M.setZhao1()"},
      {355, "M.addQi(35)"},
      {363, add("蛛网") + R"( M.setBishaSUPER("隐藏必杀"))"},
      {385, "M.addQi(20)"},
      {418, "E.bisha(true)"},
      {447, "E.endBisha()"},
      {624, "E.bisha(true)"},
      {637, "E.endBisha()"},
      {639, R"(F.justHit("上i",false))"},
      {738, "E.endBisha()"},
      {920, addAtOpponent("喷血", 0)},
      {998, R"(F.justHit("爆气",false))"},
      {1029, pull("衔接1", 40)},
      {1037, "E.bisha(true)"},
      {1075, "E.endBisha()"},
      {1092, pull("衔接2", 18)},
      {1107, pull("衔接3", 20)},
      {1121, pull("衔接4", 10) + " E.startShake(1,1)"},
      {1249, "E.endShake()"},
      {1448, "E.bisha(true)"},
      {1491, "E.endBisha()"},
      {1492, add("伪时停")},
      {1504, "F.moveToTarget(-145,0,true) " + add("定") + " E.startShake(2,2) E.shadow(255,255,255)"},
      {1801, "E.endShadow()"},
      {1803, "E.endShake() M.hurtFly(-10,-4) F.loseHp(110)"},
      {2024, R"(M.loop("胜利后"))"},
      {2113, R"(M.loop("失败"))"},
      {2134, R"(M.gotoAndPlay("对拳"))"},
  };
  for (int f : {82,  106, 118, 144, 155, 165,  187,  208,  241,  254,  283,  354, 384,
                392, 417, 623, 675, 983, 1024, 1447, 1503, 1809, 1840, 1876, 1969})
    want[f] = "M.idle()";
  testkit::BodyTour tour(y.h);
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(y.h);
    testkit::apart(y.h, 300);
  };
  // The burst's test of the opponent's flag and the clash's count make no call; the guards arm and disarm.
  tour.expectFrameTable({{"走", 69, 2},           {"跑", 82},      {"跳", 106},          {"跳砍", 118},
                         {"跳招", 144},           {"砍1", 155},    {"砍2", 165},         {"砍3", 187},
                         {"砍技1", 208},          {"砍技2", 241},  {"收回", 254},        {"快速回收", 283},
                         {"组合1", 354},          {"招2", 384},    {"招1", 392},         {"摔", 417},
                         {"必杀", 623},           {"上必杀", 675}, {"Bammu", 983},       {"超必杀", 1024},
                         {"父女双打", 1447},      {"招3", 1503},   {"隐藏必杀", 1809},   {"被打", 1840},
                         {"防御", 1876},          {"击飞", 1969},  {"胜利", 2024, 2000}, {"失败", 2113, 2025},
                         {"开始对拳", 2134, 2118}},
                        want, {984, 2114});
  const display::Timeline& body = y.p1->bodyClip()->timeline();
  for (const char* l : {"落地", "击飞_落", "击飞_弹", "击飞_倒", "击飞_起", "起身", "对拳"})
    EXPECT_NE(body.frameOf(l), 0) << l;
}

// ---- the lasso and the retrieve -------------------------------------------------------------------------

TEST(HadrunYevraneLasso, AHitPullsTheOpponentInAndShutsSkill2For61FramesReopeningItOnlyIfTheFighterStands) {
  // Each case: whether the lasso hits, and what the fighter does when the cooldown ends.
  struct Case {
    bool hits;
    bool standingAtTheEnd;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.hits ? "hit" : "miss") + (c.standingAtTheEnd ? ", standing" : ", busy"));
    Yevrane y;
    testkit::apart(y.h, 200);
    if (c.hits) y.h.match().touch(1, "套", 215, 226);
    y.h.play(1, "砍技2");
    ASSERT_TRUE(y.h.stepToBodyFrame(1, 231));
    y.h.step();  // 232: the test
    if (!c.hits) {
      EXPECT_EQ(y.h.bodyLabel(1), "砍技2");
      ASSERT_TRUE(y.h.stepToBodyFrame(1, 1));
      EXPECT_EQ(y.h.bodyFramesOf("idle"), std::vector<int>{241});
      EXPECT_EQ(testkit::timesAdded(y.h, "冷却"), 0) << "no cooldown without the catch";
      continue;
    }
    EXPECT_EQ(y.h.bodyLabel(1), "收回");
    ASSERT_TRUE(y.h.stepToBodyFrame(1, 248));
    const double before = y.p2->motion.x();
    y.h.step();
    EXPECT_DOUBLE_EQ(before - y.p2->motion.x(), 24) << "pulled 24 towards 吸 on the retrieve's eighth frame";
    const std::uint64_t added = testkit::addedAt(y.h, "冷却");
    ASSERT_NE(added, 0u);
    // The fighter stands after 254, or is busy in the special (418-623) when the cooldown ends.
    if (!c.standingAtTheEnd) y.h.play(1, "必杀");
    y.h.step(static_cast<int>(added + 60 - y.h.match().frame()));
    EXPECT_EQ(testkit::slotText(*y.p1, Slot::skill2), "-") << "shut on the cooldown's frame 61";
    y.h.step();  // the cooldown's frame 62
    const auto bans = y.framesOf("冷却", "skill2");
    EXPECT_EQ(bans.size(), 61u);
    EXPECT_EQ(bans.front(), added + 1);
    const auto reopened = y.framesOf("冷却", "setSkill2");
    if (c.standingAtTheEnd) {
      EXPECT_EQ(reopened, std::vector<std::uint64_t>{added + 61});
      EXPECT_EQ(testkit::slotText(*y.p1, Slot::skill2), "砍技2");
    } else {
      EXPECT_TRUE(reopened.empty());
      EXPECT_EQ(testkit::slotText(*y.p1, Slot::skill2), "-") << "left shut: the fighter was not standing";
    }
  }
}

// ---- the freeze clips -----------------------------------------------------------------------------------

// The web on frame 363 and the freeze strike on 1504: each holds a standing opponent on every frame of its
// span with the pause freeze, releases it to standing and strikes it once with its hit area.
TEST(HadrunYevraneFreeze, EachClipHoldsAStandingOpponentForItsRunsThenReleasesItAndStrikes) {
  struct Case {
    const char* from;
    const char* clip;
    int runs;
    const char* hit;
  };
  for (const Case c : {Case{"招2", "蛛网", 215, "时停结束"}, Case{"隐藏必杀", "定", 297, "击飞"}}) {
    SCOPED_TRACE(c.clip);
    Yevrane y;
    y.h.play(1, c.from);
    y.h.step(c.runs + 20);
    ASSERT_EQ(testkit::timesAdded(y.h, c.clip), 1);
    const std::uint64_t added = testkit::addedAt(y.h, c.clip);
    // Each run of the freeze step, frames 4 to the release: the pause freeze and the flag reset.
    const std::vector<std::string> run = {
        "M.stop()",
        "E.endBisha()",
        "M.endAct()",
        "M.stopMove()",
        "M.dashStop()",
        "M.getAction()",
        "FighterAction.isDefensing=(false)",
        "FighterAction.isDashing=(false)",
        "FighterAction.isDefenseHiting=(false)",
        "FighterAction.airMove=(false)",
        R"(FighterAction.hurtAction=("被打"))",
    };
    const auto stops = y.framesOf(c.clip, "stop");
    ASSERT_EQ(stops.size(), static_cast<size_t>(c.runs));
    EXPECT_EQ(stops.front(), added + 3) << "first run on the clip's frame 4";
    std::vector<std::string> calls = y.callsOf(c.clip);
    ASSERT_EQ(calls.size(), run.size() * c.runs + 1);
    for (size_t i = 0; i < run.size(); ++i) EXPECT_EQ(calls[i], run[i]);
    EXPECT_EQ(calls.back(), "M.idle()") << "released to standing on the clip's frame " << c.runs + 3;
    EXPECT_EQ(y.framesOf(c.clip, "idle"), std::vector<std::uint64_t>{added + c.runs + 2});
    // The hit area strikes after the release.
    auto hits = y.h.events("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->fields["move"], c.hit);
    EXPECT_EQ(hits[0]->frame, added + c.runs + 3);
  }
}

TEST(HadrunYevraneFreeze, TheReleaseIdlesFromRestOrGuardLeavesTheFirstFiveHurtLabelsAndPlaysOnOtherwise) {
  // The opponent is HadrunYevrane too, held on a frame of each label on the web's last run.
  struct Case {
    int frame;  // the opponent's frame when the web releases it
    const char* label;
    std::string release;  // what the release calls, "" for nothing
  };
  const Case cases[] = {
      {150, "砍1", "M.gotoAndPlay(150)"},
      {30, "走", "M.idle()"},
      {101, "落地", "M.idle()"},
      {1850, "防御", "M.idle()"},
      {1815, "被打", ""},
      {1902, "击飞_弹", ""},
      {1940, "击飞_起", "M.gotoAndPlay(1941)"},
      {1955, "起身", "M.gotoAndPlay(1956)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Yevrane y(kMovie);
    y.p2->hits.setAllowBeHit(false);
    y.h.play(1, "招2");
    ASSERT_TRUE(y.h.stepToBodyFrame(1, 363));
    const std::uint64_t added = testkit::addedAt(y.h, "蛛网");
    y.h.step(static_cast<int>(added + 216 - y.h.match().frame()));  // the web's frame 217
    y.p2->bodyClip()->gotoAndStop(c.frame);
    ASSERT_EQ(y.h.bodyLabel(2), c.label);
    const size_t mark = y.h.trace().entries().size();
    y.h.step();  // frame 218: the last run, then the release
    std::vector<std::string> calls = y.callsOf("蛛网", mark);
    ASSERT_FALSE(calls.empty());
    // The last run: held (a label of no hurt) or played on (a hurt label), then the release.
    const bool hurt = api::label::isHurtLabel(c.label);
    const size_t runCalls = hurt ? 1 : 11;
    ASSERT_EQ(calls.size(), runCalls + (c.release.empty() ? 0 : 1));
    if (hurt) {
      EXPECT_EQ(calls.front(), "M.gotoAndPlay(" + std::to_string(c.frame) + ")");
    }
    if (!c.release.empty()) {
      EXPECT_EQ(calls.back(), c.release);
    }
  }
}

// ---- the freeze strike ------------------------------------------------------------------------------------

TEST(HadrunYevraneFreezeStrike, ReleasesOnTheFramesOwnKnockBackCosts110HitPointsDownTo0AndEndsItsShake) {
  for (double hp : {1000.0, 60.0}) {
    SCOPED_TRACE(hp);
    Yevrane y;
    y.p1->setHp(hp);
    y.h.play(1, "隐藏必杀");
    ASSERT_TRUE(y.h.stepToBodyFrame(1, 1802));
    EXPECT_TRUE(y.p1->fx->shaking);
    EXPECT_FALSE(y.p1->fx->shadowing) << "the trail ended on 1801";
    y.h.step();
    EXPECT_EQ(y.h.bodyFramesOf("hurtFly"), std::vector<int>{1803});
    EXPECT_EQ(y.framesOf("定", "idle"), std::vector<std::uint64_t>{y.h.match().frame()})
        << "定 releases the opponent on the body's frame 1803";
    EXPECT_FALSE(y.p1->fx->shaking) << "the shake ends with the knock-back";
    EXPECT_EQ(y.p1->gauges.hp(), std::max(0.0, hp - 110));
  }
}

TEST(HadrunYevraneGuards, AShakeOrTrailIsEndedWhenItsPassageIsCutShort) {
  // Each case: the passage, a frame inside it after its effects started, the effects still running then.
  struct Case {
    const char* from;
    int cutAt;
    bool shadow;
  };
  for (const Case c : {Case{"父女双打", 1130, false}, Case{"隐藏必杀", 1600, true}, Case{"隐藏必杀", 1802, false}}) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.cutAt));
    Yevrane y;
    y.h.play(1, c.from);
    ASSERT_TRUE(y.h.stepToBodyFrame(1, c.cutAt));
    ASSERT_TRUE(y.p1->fx->shaking);
    ASSERT_EQ(y.p1->fx->shadowing, c.shadow);
    y.h.play(1, "砍1");  // the engine plays another move
    y.h.step();
    EXPECT_FALSE(y.p1->fx->shaking);
    EXPECT_FALSE(y.p1->fx->shadowing);
    y.h.step(20);
    EXPECT_EQ(y.h.calls("endShake", 1).size(), 1u) << "once";
  }
}

// ---- the up-special and the burst -----------------------------------------------------------------------

TEST(HadrunYevraneBranches, TheUpSpecialAndTheBurstLeadOnOnlyWhenTheirHitHasLanded) {
  struct Case {
    const char* from;
    const char* area;
    int from1, to1;  // the frames on which the area touches
    int testAt;
    const char* next;
  };
  for (const Case c :
       {Case{"上必杀", "上i", 628, 636, 639, "Bammu"}, Case{"超必杀", "爆气", 988, 996, 998, "父女双打"}}) {
    for (bool hit : {false, true}) {
      SCOPED_TRACE(std::string(c.from) + (hit ? " hit" : " miss"));
      Yevrane y;
      testkit::apart(y.h, 200);
      if (hit) y.h.match().touch(1, c.area, c.from1, c.to1);
      y.h.play(1, c.from);
      ASSERT_TRUE(y.h.stepToBodyFrame(1, c.testAt - 1));
      y.h.step();  // the test frame
      EXPECT_EQ(y.h.bodyLabel(1), hit ? c.next : c.from);
    }
  }
}

// Against pelvast_6P, whose root carries the identity flag pelvast, the burst is the fist clash from its first
// frame, whether or not its hit would land; pelvast_6P plays on as it was, and the clash ends after four plays
// of "对拳" with the fighter standing again.
TEST(HadrunYevraneClash, AgainstPelvast6PTheBurstAlwaysBecomesTheClashWhichRepeatsFourTimesThenStands) {
  for (bool hit : {false, true}) {
    SCOPED_TRACE(hit ? "爆气 would hit" : "爆气 misses");
    Yevrane y(kPelvast6P);
    ASSERT_TRUE(y.p2->root->get("pelvast").isTrue());
    testkit::apart(y.h, 200);
    if (hit) y.h.match().touch(1, "爆气", 988, 996);
    y.h.play(1, "超必杀");
    EXPECT_EQ(y.h.bodyLabel(1), "开始对拳") << "the burst's first frame already turns it into the clash";
    std::vector<int> clash;
    std::set<std::string> opponent;
    for (int i = 0; i < 200 && y.h.bodyFrame(1) != 1; ++i) {
      y.h.step();
      clash.push_back(y.h.bodyFrame(1));
      opponent.insert(y.h.bodyLabel(2));
    }
    EXPECT_EQ(y.h.bodyFrame(1), 1) << "the clash ends";
    EXPECT_TRUE(y.h.events("hit").empty()) << "none of the burst's frames ran";
    EXPECT_EQ(y.h.bodyFramesOf("gotoAndPlay"), (std::vector<int>{984, 2134, 2134, 2134}));
    EXPECT_EQ(y.h.bodyFramesOf("idle"), std::vector<int>{2134});
    EXPECT_EQ(clash.size(), 20u + 3 * 16) << "2115 to 2134, then three more plays of 2119 to 2134";
    EXPECT_EQ(opponent, (std::set<std::string>{"站立"})) << "nothing in pelvast_6P reacts";
  }
  // Any other opponent: the burst plays on to its test of 爆气.
  Yevrane y;
  y.h.play(1, "超必杀");
  EXPECT_EQ(y.h.bodyLabel(1), "超必杀");
}

}  // namespace
