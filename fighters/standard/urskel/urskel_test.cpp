// The fighter Urskel, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/urskel.so";
constexpr const char* kRootName = "Urskel";

// The 39 moves as the engine must receive them: power, hitType, hitx, hity, hurtTime, hurtType,
// isBreakDef[, checkDirect]. All but k3 and the fighter's own eleven are the standard core's values.
const std::vector<std::string> kMoveRows = {
    "tk 30 2 3 6 300 0 false",        "tz 50 3 3 5 400 0 false",        "k1 20 2 2 0 300 0 false",
    "血 1 2 5 0 9999 0 false",        "kong 0 10 0 0 9999 0 true",      "穿胸 500 2 0 0 90000 0 false",
    "下劈 800 3 0 0 900 1 false",     "k2 30 2 3 0 600 0 false",        "k3 40 2 3 0 600 0 false",
    "tui 20 2 3 0 600 0 false",       "k 20 3 2 0 600 0 false",         "倒 70 3 5 0 500 1 false",
    "冲 60 3 300 0 500 1 false",      "飞 100 3 5 -7 500 1 false",      "kj1 100 5 8 -1 0 1 true",
    "连打 30 2 2 0 300 0 false",      "kj2 10 2 3 0 200 0 false",       "kj22 20 2 5 0 400 0 false",
    "kj23 20 2 3 0 300 0 false",      "kj24 40 3 5 0 400 0 false",      "kj25 40 3 4 -7 400 0 false",
    "zh1 20 1 3 0 300 0 false",       "zh2 20 1 5 0 300 0 false",       "zh3 30 1 10 -7 500 0 false",
    "zh32 60 3 8 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",       "sh12 50 3 5 0 1000 0 false",
    "sh2 0 11 0 0 1000 0 true",       "sh21 20 4 0 0 1000 0 false",     "sh22 20 4 -10 0 1000 1 false",
    "bs1 10 4 10 0 1000 0 false",     "bs3 30 4 0 0 800 0 false",       "bs 100 5 10 0 0 1 true",
    "sbs 30 2 0 2 800 0 false false", "sbs2 30 1 10 0 0 1 false false", "cbs1 15 1 0 0 1000 0 false",
    "cbs2 20 1 0 -10 2000 0 false",   "cbs3 30 4 0 10 1000 0 true",     "cbs 200 5 20 0 0 1 false"};

const std::vector<std::string> kAfterMoves = testkit::afterMoves(
    {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = 8, .jumpPower = 15, .heavy = 3});

// The options of every child started ahead of the fighter.
const std::string kAhead =
    R"({"x":{"moveToTarget":false,"offset":25},"y":{"moveToTarget":false,"offset":0},"applyG":false})";

struct Urskel : ::testing::Test, testkit::Duel {
  Urskel() : Duel(kMovie) {}
  display::Timeline const& body() { return p1->bodyClip()->timeline(); }
  Value zhanli() { return p1->root->get("zhanli"); }
};

TEST_F(Urskel, SetUpDefinesTheTableThenPortraitsSoundsSettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  // 27 rows are the standard core's; k3 differs from it in hitx only; checkDirect only on sbs and sbs2.
  EXPECT_EQ(testkit::equalToCore(*p1).size(), 27u);
  EXPECT_EQ(testkit::checkDirects(*p1), (std::map<std::string, bool>{{"sbs", false}, {"sbs2", false}}));
  api::MoveDef k3 = routines::coreMove("k3")->def;
  k3.hitx = 3;
  EXPECT_EQ(p1->profile.moves().at("k3")->def, k3);

  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_FALSE(p1->root->has("zhanli"));  // not declared: it exists once the mask stance writes it
}

TEST_F(Urskel, BodyCarriesTheLabelsThatCodeAndEngineNameAndItsHitAreas) {
  std::vector<std::string> wanted = {"站立", "走",  "跳招", "砍2", "砍3", "砍4", "mzm",
                                     "二段", "chi", "躲",   "跑",  "跳",  "变身"};
  for (const auto& info : api::kSlots)
    if (!info.defaultLabel.empty()) wanted.emplace_back(info.defaultLabel);
  for (auto l : api::label::kHurtLabels) wanted.emplace_back(l);
  for (const auto& l : wanted) EXPECT_NE(body().frameOf(l), 0) << l;
  EXPECT_EQ(body().frameOf("出场"), 0);  // one form: nothing to enter

  std::set<std::string> placed;
  for (const auto& p : body().placements()) placed.insert(p.name);
  for (const char* n : {"tkatm",  "k1atm", "k3atm", "sh1atm", "sh12atm", "血", "kong", "穿胸", "倒",   "bdmn",
                        "AImain", "tk",    "k4",    "下捶",   "连击",    "da", "hw",   "sp",   "上必", "下劈1"})
    EXPECT_TRUE(placed.count(n)) << n;
}

// Every scripted frame of the body with its calls in order, as the sweep below meets them (attackers
// that the sweep has left alive answer the dismissals; at 445 the da started at 416 is still there).
std::map<int, std::string> expectedScripts() {
  const std::string ahead = kAhead;
  return {
      {20, "M.idle()"},
      {25, "E.walk()"},
      {33, "E.walk()"},
      {35, R"(M.loop("走"))"},
      {53, "F.moveOnce(100,0)"},
      {60, "M.idle()"},
      {90, "M.idle()"},
      {96, "M.setAirMove(false) E.shadow(255,0,0)"},
      {98, "M.movePercent(1.5,1)"},
      {103, R"(M.setSkillAIR("跳招") M.endAct())"},
      {107, "M.idle()"},
      {112, R"(M.isApplyG(false) M.addAttacker("tk",)" + ahead + ")"},
      {137, "M.idle()"},
      {141, "M.movePercent(0.25,0)"},
      {145, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {151, "M.idle()"},
      {159, "M.movePercent(0.5,0)"},
      {165, R"(M.setAttack("砍3") M.setZhao1() M.setBisha() M.setSkill2())"},
      {166, "M.stopMove()"},
      {174, "M.idle()"},
      {180, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {189, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍4"))"},
      {196, "M.endAct()"},
      {203, "M.idle()"},
      {207, R"(M.addAttacker("k4",)" + ahead + ")"},
      {228, "M.idle()"},
      {232, R"(M.getAttacker("da"))"},
      {233, "M.addQi(10)"},
      {234, R"(M.getAttacker("连击"))"},
      {239, R"(M.addAttacker("下捶",)" + ahead + ")"},
      {285, "M.idle()"},
      {301, R"(M.getAttacker("da"))"},
      {303, R"(M.addAttacker("连击",)" + ahead + ")"},
      {358, "M.idle()"},
      {412, R"(M.getAttacker("连击"))"},
      {413, R"(M.getAttacker("下捶"))"},
      {414, R"(M.getAttacker("da"))"},
      {415, R"(M.addQi(5) M.getAttacker("sp"))"},
      {416, R"(M.addAttacker("da",)" + ahead + ")"},
      {444, "M.idle()"},
      {445, R"(M.getAttacker("da") A.gotoAndPlay("B"))"},
      {446, R"(M.getAttacker("连击"))"},
      {447, R"(M.addQi(10) M.addAttacker("hw",)" + ahead + ")"},
      {504, "M.idle()"},
      {509, R"(M.justHitToPlay("血","二段",false,true))"},
      {520, "M.idle()"},
      {521, R"(M.addAttacker("sp",)" + ahead + ")"},
      {534, "M.idle()"},
      {536, "M.addQi(10)"},
      {555, "M.idle()"},
      {566, "M.addQi(20)"},
      {619, "M.idle()"},
      {627, R"(M.setHurtAction("chi") M.move(4,0) E.shadow(161,16,11))"},
      {662, "M.idle()"},
      {663, "M.stopMove() E.endShadow()"},
      {674, "F.moveToTarget(-25,0,true)"},
      {975, "M.idle()"},
      {976, R"(M.addAttacker("上必",{"applyG":false}))"},
      {977, R"(E.bisha(true) M.addAttacker("上必",{"applyG":false}))"},
      {1026, "E.endBisha()"},
      {1027, "M.idle()"},
      {1028, "F.moveOnce(-120,0)"},
      {1039, "M.idle()"},
      {1041, "E.bisha(true)"},
      {1269, "E.endBisha()"},
      {1287, "F.moveToTarget(-50,0,true)"},
      {1288, "M.move(2,0)"},
      {1326, "M.stopMove() F.setDirectToTarget()"},
      {1327, R"(M.addAttacker("下劈1",)" + ahead + ")"},
      {1459, "M.idle()"},
      {1526, "M.movePercent(0.5,0)"},
      {1531, "M.idle()"},
      {1551, "M.idle()"},
      {1964, "M.idle()"},
      {2028, "M.stop()"},
      {2056, "M.stop()"},
      {2209, "F.doZarvu()"},
  };
}

TEST_F(Urskel, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its first frame to its last scripted frame, covers the body; the calls of each
  // span's own frames are taken while it plays. Its last call is idle (standing, or the masked pose while
  // the mask stance of 上必杀 runs), the walk's loop, an end pose's stop, or the switch, which finds no
  // further form and leaves the body there.
  p2->hits.setAllowBeHit(false);  // no accidental hit turns a span aside
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  // Scripted frames are exactly those of the table, the standing test on frame 1 and the empty script of
  // frame 157.
  auto want = expectedScripts();
  tour.expectFrameTable({{1, 20},
                         {"走", 35, 21},
                         {"跑", 60},
                         {"躲", 90},
                         {"跳", 107},
                         {"跳招", 137},
                         {"砍1", 151},
                         {"砍2", 174},
                         {"砍3", 203},
                         {"砍4", 228},
                         {"砍技1", 285},
                         {"砍技2", 358},
                         {"招1", 444},
                         {"招12", 504},
                         {"抓1", 520},
                         {"二段", 534},
                         {"招2", 555},
                         {"招3", 619},
                         {"必杀", 662},
                         {"chi", 975},
                         {"上必杀", 1027, 1532},
                         {"后撤", 1039, 1532},
                         {"超必杀", 1459},
                         {"招21", 1531},
                         {"mzm", 1551},
                         {"被打", 1964},
                         {"胜利", 2028, 2028},
                         {"胜利2", 2056, 2056},
                         {"变身", 2209}},
                        want, {1, 157}, 1);
}

TEST_F(Urskel, ChainWindowsOpenTheNextStepFromTheirFrameToTheEndOfTheMove) {
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 138);  // the slot's default, "砍1"
  struct Case {
    const char* label;
    int pressOn;   // the body frame entered on the step with the press
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {"砍1", 144, 144}, {"砍1", 145, 152}, {"砍1", 150, 152},  // "砍2" from 145 on
      {"砍2", 164, 164}, {"砍2", 165, 175},                     // "砍3"
      {"砍3", 188, 188}, {"砍3", 189, 204},                     // "砍4"
      {"砍4", 220, 220},                                        // step 4 opens nothing
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, api::Slot::attack)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " pressed on " << c.pressOn;
  }
}

TEST(UrskelStanding, TheStandingSpanGoesToTheMaskedPoseOnlyWhileZhanliIsTrue) {
  // zhanli: never written, false, true. The span is entered by the engine (standing, frame 1's test) and
  // played through (frame 20's test).
  struct Case {
    std::optional<bool> zhanli;
    const char* onEntry;  // the label after the fighter returns to standing
    const char* at20;     // the label after the standing span has played to frame 20
  };
  const Case cases[] = {{std::nullopt, "站立", "站立"}, {false, "站立", "站立"}, {true, "mzm", "mzm"}};
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    Side& p1 = *d.p1;
    if (c.zhanli) p1.root->set("zhanli", *c.zhanli);
    h.play(1, "跑");
    h.step(24);  // the dash idles at 60
    EXPECT_EQ(h.bodyLabel(1), c.onEntry);
    h.play(1, 2);  // frame 2 on: the rest of the standing span plays
    h.step(18);
    EXPECT_EQ(h.bodyLabel(1), c.at20);
    if (!c.zhanli || !*c.zhanli) {
      EXPECT_EQ(h.bodyFrame(1), 1);
      EXPECT_EQ(h.bodyFramesOf("idle"), (std::vector<int>{60, 20}));
      EXPECT_TRUE(h.calls("gotoAndPlay", 1).empty());
    }
  }
}

TEST_F(Urskel, MaskStanceClosesTheUpSpecialMakesHitsDodgeAndHoldsTheMaskedPoseFor198Frames) {
  p1->gauges.setQi(300);
  h.match().press(1, api::Slot::bishaUP);
  h.step();
  ASSERT_EQ(h.bodyLabel(1), "上必杀");
  const std::uint64_t t = h.match().frame();  // the first stance clip shows its frame 1 on this frame
  auto first = testkit::liveAttacker(*p1, "上必");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->clip->className(), "面具_56");
  EXPECT_TRUE(zhanli().isTrue());
  h.step();
  ASSERT_EQ(p1->attackers.size(), 2u);  // started again on 977

  // The ban runs from the next frame on: the up-special stays closed, the hurt action is "躲".
  h.step();
  EXPECT_EQ(p1->windows.label(api::Slot::bishaUP), std::nullopt);
  h.match().press(1, api::Slot::bishaUP);
  h.step();
  EXPECT_EQ(h.events("input").size(), 1u);  // only the press that started the move

  // After the move, standing turns into the masked pose, which loops through standing.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1532));
  EXPECT_EQ(h.bodyLabel(1), "mzm");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1550));
  h.step();  // 1551 idles: standing, and at once the masked pose again
  EXPECT_EQ(h.bodyFrame(1), 1532);
  EXPECT_GE(h.bodyFramesOf("gotoAndPlay").size(), 2u);

  // A hit on the masked fighter plays the dodge, which returns to the masked pose.
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(h));
  EXPECT_EQ(h.bodyLabel(1), "躲");
  ASSERT_TRUE(h.stepToBodyFrame(1, 89));
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 1532);
  EXPECT_EQ(p1->actionState(), api::action_state::standing);

  // The flag falls on the first clip's frame 198 and stays down; the handlers stop with frame 200 of each.
  while (h.match().frame() < t + 196) h.step();
  EXPECT_TRUE(zhanli().isTrue());
  h.step();  // t + 197: first clip's frame 198
  EXPECT_TRUE(zhanli().isBool() && !zhanli().isTrue());
  h.step();  // t + 198: the second clip's frame 198
  h.step();  // t + 199: first clip's frame 200, its handler removed
  EXPECT_FALSE(zhanli().isTrue());
  h.step(2);  // t + 201: both clips have played out
  EXPECT_TRUE(p1->attackers.empty());
  EXPECT_FALSE(zhanli().isTrue());
  size_t dodges = 0, bans = 0;
  for (const auto& e : h.trace().entries()) {
    if (e.clip != "上必") continue;
    if (e.call == "setHurtAction") ++dodges;
    if (e.set == "bishaUP") ++bans;
  }
  EXPECT_EQ(dodges, 2u * 199u);
  EXPECT_EQ(bans, 2u * 199u);
  // The trace shows the flag's writes on the root clip: up on each clip's frame 1, down on its frames 198
  // and 200.
  std::vector<std::string> flags;
  for (const auto* e : h.calls("zhanli"))
    flags.push_back(std::to_string(e->frame - t) + " " + e->clip + "@" + std::to_string(*e->clipFrame) + " " + e->recv +
                    std::to_string(*e->recvSide) + "=" + e->value.dump());
  EXPECT_EQ(flags, (std::vector<std::string>{"0 上必@1 root1=true", "1 上必@1 root1=true", "197 上必@198 root1=false",
                                             "198 上必@198 root1=false", "199 上必@200 root1=false",
                                             "200 上必@200 root1=false"}));

  // Back in standing the pose stays. The stance reopens nothing; the engine gives the up-special back
  // once the fighter stands with no ban running.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 30));
  h.step(25);
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->windows.label(api::Slot::bishaUP), "上必杀");
}

TEST(UrskelStrikes, EachStartedChildRunsAheadHitsWithItsAreasAndEndsAsItsClipSays) {
  struct Case {
    const char* name;
    int startAt;  // the body frame that starts it
    const char* className;
    int removeSelfAt;               // 0: no script ends it, it plays out
    std::vector<std::string> hits;  // the moves its hit areas deal, in order, when they touch
  };
  const Case cases[] = {
      {"k4", 207, "_4_39", 46, {"冲"}},
      {"da", 416, "lianda_gif_32", 67, {"连打", "连打", "连打", "连打", "倒"}},
      {"sp", 521, "二段_46", 41, {"飞"}},
      {"下捶", 239, "捶地_17", 40, {"飞"}},
      {"连击", 303, "连击_21", 85, {"k", "tui", "飞"}},
      {"下劈1", 1327, "Urskel::下劈1", 0, {"下劈"}},
      {"tk", 112, "Urskel::tk", 0, {}},
      {"hw", 447, "Urskel::hw", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    Side& p1 = *d.p1;
    for (const char* area : {"冲", "连打", "倒", "飞", "k", "tui", "下劈"}) h.match().touch(1, area, 1, 1000);
    h.play(1, c.startAt);
    ASSERT_EQ(p1.attackers.size(), 1u);
    auto a = p1.attackers[0];
    EXPECT_EQ(a->name, c.name);
    EXPECT_EQ(a->clip->className(), c.className);
    EXPECT_EQ(a->clip->x, p1.motion.x() + 25 * p1.motion.direct());  // 25 ahead of the fighter
    EXPECT_FALSE(a->flight.applyG);
    int steps = 0;
    while (a->alive && steps++ < 200) h.step();
    ASSERT_FALSE(a->alive);
    const auto& dropped = h.events("attacker_dropped");
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->fields["why"], c.removeSelfAt ? "removeSelf" : "played out");
    std::vector<int> removals;
    for (const auto* e : h.calls("removeSelf", 1)) removals.push_back(e->clipFrame.value_or(0));
    EXPECT_EQ(removals, c.removeSelfAt ? std::vector<int>({c.removeSelfAt}) : std::vector<int>());
    EXPECT_EQ(testkit::eventField(h, "hit", "move"), c.hits);
  }
}

TEST(UrskelDismissals, TheSpecialDismissesEachLiveStrikeAndPlaysOnWhereNoneIsAlive) {
  for (bool live : {true, false}) {
    SCOPED_TRACE(live ? "all four alive" : "none alive");
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    Side& p1 = *d.p1;
    std::map<std::string, std::shared_ptr<engine::AttackerImpl>> before;
    if (live) {
      // 下捶, 连击, da and sp, each started by its own frame.
      for (int start : {239, 303, 416, 521}) {
        h.play(1, start);
        h.step();
      }
      for (const auto& a : p1.attackers) before[a->name] = a;
      ASSERT_EQ(before.size(), 4u);
    }
    double qi = p1.gauges.qi();
    h.play(1, 412);
    h.step(4);  // 412 to 416
    EXPECT_EQ(p1.gauges.qi(), qi + 5);
    std::vector<std::string> dismissed;
    for (const auto* e : h.calls("gotoAndPlay", 1))
      if (e->recv == "AttackerCtrler")
        dismissed.push_back(e->args[0].get<std::string>() + "@" + std::to_string(*e->clipFrame));
    const std::vector<std::string> all = {"B@412", "B@413", "B@414", "B@415"};
    EXPECT_EQ(dismissed, live ? all : std::vector<std::string>());
    for (const auto& [name, a] : before) {
      EXPECT_TRUE(a->alive) << name;
      EXPECT_EQ(a->clip->currentLabel(), "B") << name;
    }
    // The da that 416 starts is a new one, on its first frame.
    ASSERT_FALSE(p1.attackers.empty());
    auto fresh = p1.attackers.back();
    EXPECT_EQ(fresh->name, "da");
    if (live) {
      EXPECT_NE(fresh, before.at("da"));
    }
    EXPECT_EQ(fresh->clip->currentFrame(), 1);
    // Each dismissed strike leads out from its "B" to its own removeSelf.
    h.step(40);
    for (const auto& [name, a] : before) EXPECT_FALSE(a->alive) << name;
    EXPECT_TRUE(fresh->alive);
  }
}

TEST(UrskelReactions, TheBloodStrikeLeadsToTheFollowUpAndTheStanceAnswersHitsWithChi) {
  {
    // 血 hits before 509: the body goes to "二段", which starts sp; without the hit the grab idles at 520.
    for (bool touch : {true, false}) {
      testkit::Duel d(kMovie);
      Harness& h = d.h;
      Side& p1 = *d.p1;
      if (touch) h.match().touch(1, "血", 506, 508);
      h.play(1, "抓1");
      ASSERT_TRUE(h.stepToBodyFrame(1, 508));
      h.step();
      EXPECT_EQ(h.bodyLabel(1), touch ? "二段" : "抓1") << touch;
      EXPECT_EQ(p1.attackers.size(), touch ? 1u : 0u);
      h.step(11);
      EXPECT_EQ(h.bodyLabel(1), touch ? "二段" : "站立") << touch;
    }
  }
  // The counter stance arms "chi" on 627 until a hit uses it or the fighter stands again; a hit on 662,
  // the frame that idles, still finds it.
  struct Case {
    int frame;  // the body frame on whose step the opponent's hit lands
    const char* label;
  };
  for (const Case& c : {Case{626, "被打"}, Case{627, "chi"}, Case{645, "chi"}, Case{661, "chi"}, Case{662, "chi"}}) {
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    Side &p1 = *d.p1, &p2 = *d.p2;
    h.play(1, "必杀");
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(h, c.frame));
    EXPECT_EQ(h.bodyLabel(1), c.label) << "hit on frame " << c.frame;
    if (std::string(c.label) == "chi") {
      // The answer goes to the opponent on 674 and ends in standing at 975.
      EXPECT_EQ(p1.actionState(), api::action_state::counter);
      ASSERT_TRUE(h.stepToBodyFrame(1, 974));
      EXPECT_EQ(h.bodyFramesOf("moveToTarget"), std::vector<int>{674});
      // At the opponent, pushed apart to a body's width at most.
      EXPECT_LE(std::abs(p1.motion.x() - p2.motion.x()), 50);
      h.step();
      EXPECT_EQ(h.bodyLabel(1), "站立");
    }
  }
}

TEST_F(Urskel, TheTransformationPassageFindsNoFurtherFormAndTheFighterStandsAgain) {
  testkit::pressTransform(h);
  size_t defined = h.calls("defineAction", 1).size();
  display::Clip* bodyBefore = p1->bodyClip();
  h.step();
  ASSERT_EQ(h.bodyLabel(1), "变身");
  for (int i = 0; i < 200 && h.events("form_unchanged").empty(); ++i) h.step();
  EXPECT_EQ(h.bodyFramesOf("doZarvu"), std::vector<int>{2209});
  EXPECT_EQ(h.events("form").size(), 0u);
  EXPECT_EQ(h.events("form_unchanged").size(), 1u);
  EXPECT_EQ(p1->root->currentFrame(), 2);
  EXPECT_EQ(p1->bodyClip(), bodyBefore);
  EXPECT_EQ(h.calls("defineAction", 1).size(), defined);
  // The switch stands on the body's last frame: with no form to take over, the fighter stands again at once
  // instead of running on past the body's end in its transformation.
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->actionState(), api::action_state::standing);
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1") << "the fighter takes input again";
}

}  // namespace
