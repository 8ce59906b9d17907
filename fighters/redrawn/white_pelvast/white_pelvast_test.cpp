// The fighter 白衣Pelvast, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/white_pelvast.so";
constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

using testkit::slotText;
using testkit::text;

// Pelvast on side 1 against an opponent on side 2 (the probe unless told otherwise).
struct Pelvast : testkit::Duel {
  explicit Pelvast(const char* opponent = testkit::kProbe) : Duel(kMovie, 2, opponent) {}

  std::uint64_t addedAt(const std::string& name) { return testkit::addedAt(h, name); }
  int added(const std::string& name) { return testkit::timesAdded(h, name); }
  // The display frames on which the clip of that name made that call or write.
  std::vector<std::uint64_t> framesOf(const std::string& clip, const std::string& method) {
    std::vector<std::uint64_t> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == clip && (e.call == method || e.set == method)) out.push_back(e.frame);
    return out;
  }
  // The time-stop clips added, in order.
  std::vector<std::string> stopClips() {
    std::vector<std::string> out;
    for (const auto& name : testkit::eventField(h, "attacker_added", "name"))
      if (name.find("时停") != std::string::npos) out.push_back(name);
    return out;
  }
  // Presses special now: with qi for the engine's price, the input plays on the next step.
  void special() {
    p1->fighter->setQi(300);
    h.match().press(1, Slot::bisha);
  }
};

// ---- set-up ---------------------------------------------------------------------------------------------

TEST(WhitePelvastSetUp, DefinesItsTwentyFourMovesThenOneCryAndItsSettingsAndBindsTheBodyWithoutPortraits) {
  Pelvast k;
  const std::vector<std::string> rows = {
      "跳j 30 3 3 8 400 0 false",     "普攻1 40 2 0 1 400 0 false",      "普攻2 30 2 2 1 400 0 false",
      "普攻3 50 3 5 1 400 0 false",   "上j 50 3 4 -2 2000 0 false",      "下j 50 3 4 -2 1000 1 false",
      "u 5 2 1 1 1000 0 false",       "u2 10 3 1 -6 10 0 false",         "下u 70 3 2 -3 10 1 false",
      "下u2 100 3 5 -6 10 1 false",   "上u 6 2 0.7 -0.05 700 0 false",   "上u2 10 2.6 0.4 50 700 1 false",
      "抓 10 11 0 0 1000 0 true",     "j投 30 3 0.4 0 800 0 false",      "u投 60 3 2 -5 500 1 false",
      "时停结束 2 0 0 0 0 0 false",   "上i 50 3 2 0 4000 0 true",        "上i2 230 3 30 -1 4000 1 true",
      "下i 30 3 0 1 4000 0 true",     "超必杀Bammo 5 2 0 1 4000 0 true", "超必杀重拳 480 3 30 -1 4000 1 true",
      "爆炸 500 3 30 -1 4000 1 true", "压 30 3 0 0 4000 0 true",         "压路机 0 0 0 0 4000 0 true"};
  testkit::expectSetUp(testkit::setUpOf(k.h.trace(), 1), rows,
                       testkit::afterMoves({.cry = "snd_hurt1", .speed = 8, .jumpPower = 15, .heavy = 3}));
  EXPECT_EQ(k.p1->profile.moves().at("上u2")->def.hitType, 2.6);
  EXPECT_EQ(k.p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(k.h.bodyLabel(1), "站立");
  EXPECT_EQ(k.p1->gauges.hpMax(), 1000) << "no hp of its own";
}

// ---- the body -----------------------------------------------------------------------------------------

std::map<int, std::string> expectedScripts() {
  const std::string noG = R"({"applyG":false})";
  auto add = [&](const char* child) { return std::string(R"(M.addAttacker(")") + child + "\"," + noG + ")"; };
  const std::string stop = R"(M.gotoAndPlay("时停"))";
  return {
      {66, add("zubozubo")},
      {70, R"(M.loop("走"))"},
      {71, "E.dash() M.dash(2)"},
      {81, "M.dashStop()"},
      {82, "M.idle()"},
      {109, "M.idle()"},
      {110, "M.isApplyG(false)"},
      {113, "M.move(2,2) E.shake(1,1)"},
      {117, "M.stopMove()"},
      {125, "M.idle()"},
      {129, "E.shake(1,1)"},
      {131, R"(M.setAttack("砍2"))"},
      {135, "M.idle()"},
      {139, "M.move(3,0) E.shake(1,1)"},
      {142, R"(M.stopMove() M.setSkill1("砍技12"))"},
      {144, R"(M.setAttack("砍3"))"},
      {147, "M.idle()"},
      {148, add("普攻3替身")},
      {162, "M.setZhao1() M.setSkill2()"},
      {167, "M.idle()"},
      {168, R"(M.setHurtAction("砍技12") F.setDirectToTarget() M.addQi(30))"},
      {177, R"(M.setBishaSUPER("隐藏超必杀"))"},
      {218, "M.idle()"},
      {235, "M.idle()"},
      {236, add("上j冷却") + " M.addQi(10)"},
      {251, "M.idle()"},
      {252, "M.addQi(10) M.addQi(10)"},
      {255, add("u替身")},
      {357, R"(M.setZhao2("蓄力攻击2"))"},
      {360, "M.idle()"},
      {361, "M.addQi(10)"},
      {363, add("蓄力")},
      {372, R"(M.setZhao2("蓄力1"))"},
      {373, R"(M.gotoAndPlay("蓄力攻击"))"},
      {374, add("蓄力特效") + " E.shake(2,2)"},
      {375, R"(M.gotoAndPlay("蓄力3"))"},
      {392, R"(M.setZhao2("蓄力3"))"},
      {393, R"(M.gotoAndPlay("蓄力攻击2"))"},
      {394, add("下u冷") + " E.shake(3,3)"},
      {426, "M.idle()"},
      {427, add("下u冷") + " " + add("地裂") + " " + add("地开") + " E.shake(3,6) M.addQi(10)"},
      {459, "M.idle()"},
      {460, add("上u") + " M.addQi(20)"},
      {527, R"(M.justHitToPlay("上u","Lanvish",true,false))"},
      {528, "M.idle()"},
      {541,
       R"(M.addAttacker("落地特效",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":true,"offset":0},"applyG":false}))"},
      {553, "M.idle()"},
      {565, "M.idle()"},
      {586, "M.idle()"},
      {587, "M.addQi(40)"},
      {597, R"(M.setBisha("两秒",20))"},
      {602, add("一秒时停") + " " + add("必杀特效")},
      {603, stop},
      {613, R"(M.setBisha("三秒",10))"},
      {619, add("二秒时停") + " " + add("必杀特效")},
      {620, stop},
      {631, R"(M.setBisha("四秒",20))"},
      {637, add("三秒时停") + " " + add("必杀特效")},
      {638, stop},
      {648, R"(M.setBisha("五秒",40))"},
      {654, add("四秒时停") + " " + add("必杀特效")},
      {655, stop},
      {669, add("五秒时停")},
      {670, stop},
      {693, "M.idle()"},
      {715, R"(M.justHitToPlay("上i","打",false,false))"},
      {716, "M.idle()"},
      {766, "M.idle()"},
      {793, R"(M.justHitToPlay("下i","超必杀2",false,false))"},
      {794, "M.idle()"},
      {795, "M.move(8,0)"},
      {796, R"(M.setHitTarget("检测","超必杀3"))"},
      {832, "M.idle()"},
      {833, "M.stopMove()"},
      {1022, "M.idle()"},
      {1026, "F.moveToTarget(0,0,true)"},
      {1113, "M.hurtFly(-10,0)"},
      {1115, "M.idle()"},
      {1204, "M.idle()"},
      {1272, "M.idle()"},
      {1302, "M.idle()"},
      {1332, R"(M.loop("失败"))"},
  };
}

TEST(WhitePelvastBody, EveryScriptedFrameMakesItsCallsOnEveryVisitAndNoOtherFrameCallsAnything) {
  Pelvast k;
  // Each run plays the body from a frame, as a move the engine starts, until it stands again (the walk and
  // the defeat pose loop instead). Together they pass every frame; the jumps of the charge ladder and the
  // time-stop ladder are followed where they lead. The hidden super's own blast knocks the fighter away at
  // 1113, so its last frames get a run of their own.
  const std::pair<int, int> runs[] = {{2, 69},   {71, 0},   {83, 0},   {110, 0},  {126, 0},  {136, 0}, {148, 0},
                                      {168, 0},  {219, 0},  {236, 0},  {252, 0},  {361, 0},  {374, 0}, {460, 0},
                                      {529, 0},  {554, 0},  {566, 0},  {587, 0},  {604, 0},  {621, 0}, {639, 0},
                                      {656, 0},  {694, 0},  {717, 0},  {767, 0},  {795, 0},  {833, 0}, {1023, 0},
                                      {1114, 0}, {1116, 0}, {1205, 0}, {1273, 0}, {1303, 30}};
  k.h.match().trace().clear();
  std::set<int> visited;
  for (auto [from, steps] : runs) {
    // Far apart, and the opponent takes no hit and touches no probe.
    testkit::apart(k.h, 910);
    k.p2->fighter->setIsAllowBeHit(false);
    k.h.play(1, from);
    visited.insert(from);
    for (int i = 0; i < (steps ? steps : 400); ++i) {
      k.h.step();
      visited.insert(k.h.bodyFrame(1));
      if (!steps && k.h.bodyFrame(1) == 1) break;
    }
    if (steps == 0) {
      ASSERT_EQ(k.h.bodyFrame(1), 1) << "the run from " << from << " ends standing";
    }
  }

  // The calls of each visit of a body frame, keyed by display frame and body frame.
  std::map<std::pair<std::uint64_t, int>, std::string> visits;
  for (const auto& e : k.h.trace().entries()) {
    if (!(e.isCall() || e.isSet()) || e.side != 1 || e.clip != "mc" || !e.clipFrame) continue;
    std::string& s = visits[{e.frame, *e.clipFrame}];
    s += (s.empty() ? "" : " ") + text(e);
  }
  const auto want = expectedScripts();
  std::set<int> seen;
  for (const auto& [key, calls] : visits) {
    auto it = want.find(key.second);
    if (it == want.end()) {
      ADD_FAILURE() << "frame " << key.second << " calls " << calls;
      continue;
    }
    EXPECT_EQ(calls, it->second) << "frame " << key.second;
    seen.insert(key.second);
  }
  for (const auto& [frame, calls] : want) EXPECT_TRUE(seen.count(frame)) << "frame " << frame << " never ran";
  // Every frame was shown at the end of a step, or ran its script on the way (a frame that idles or jumps).
  for (int f = 2; f <= 1332; ++f) EXPECT_TRUE(visited.count(f) || seen.count(f)) << "frame " << f << " never reached";
  std::set<int> wantFrames;
  const display::Timeline& body = k.p1->bodyClip()->timeline();
  for (const auto& [frame, calls] : want) wantFrames.insert(frame);
  EXPECT_EQ(testkit::scriptedFrames(body), wantFrames);
  EXPECT_EQ(body.totalFrames(), 1332);
  // Every label the code or the figures name is on the body.
  for (const char* l :
       {"走",        "砍2",     "砍3",     "砍技12",  "隐藏超必杀", "蓄力1", "蓄力2",  "蓄力3",  "蓄力攻击",
        "蓄力攻击2", "Lanvish", "两秒",    "三秒",    "四秒",       "五秒",  "时停",   "打",     "超必杀2",
        "超必杀3",   "失败",    "砍技2",   "招1",     "招2",        "招3",   "上必杀", "超必杀", "防御",
        "跳砍",      "站立",    "砍1",     "砍技1",   "必杀",       "跑",    "跳",     "被打",   "击飞",
        "击飞_倒",   "击飞_落", "击飞_弹", "击飞_起", "起身"})
    EXPECT_NE(body.frameOf(l), 0) << l;
}

// ---- the time-stop ladder -------------------------------------------------------------------------------

TEST(WhitePelvastTimeStop, EachStepReachedAddsOnlyItsOwnClipWhichFreezesForItsRunsFromTheFrameAfterItStarts) {
  // Each case: how many windows the player uses, the clip that runs, the body frame that adds it and its
  // frame that removes the freeze.
  struct Case {
    int presses;
    const char* clip;
    int addedOn;
    int lastRun;
  };
  const Case cases[] = {{0, "一秒时停", 602, 43},
                        {1, "二秒时停", 619, 72},
                        {2, "三秒时停", 637, 105},
                        {3, "四秒时停", 654, 140},
                        {4, "五秒时停", 669, 184}};
  const int windows[] = {597, 613, 631, 648};
  const char* const steps[] = {"两秒", "三秒", "四秒", "五秒"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    Pelvast k;
    k.special();
    k.h.step();
    ASSERT_EQ(k.h.bodyLabel(1), "必杀");
    for (int i = 0; i < c.presses; ++i) {
      ASSERT_TRUE(k.h.stepToBodyFrame(1, windows[i] - 1));
      k.special();
      k.h.step();
      ASSERT_EQ(k.h.bodyLabel(1), steps[i]) << "the window of frame " << windows[i];
    }
    ASSERT_TRUE(k.h.stepToBodyFrame(1, c.addedOn));
    const std::uint64_t start = k.h.match().frame();
    k.h.step(c.lastRun + 5);

    EXPECT_EQ(k.stopClips(), std::vector<std::string>{c.clip});
    EXPECT_EQ(k.h.bodyFramesOf("addAttacker").back(), c.addedOn);
    EXPECT_EQ(k.added("必杀特效"), c.presses < 4 ? 1 : 0);
    // One run per frame from the frame after the clip starts, lastRun − 1 runs, the special shut first.
    const auto runs = testkit::range<std::uint64_t>(start + 1, start + c.lastRun - 1);
    EXPECT_EQ(k.framesOf(c.clip, "stop"), runs);
    EXPECT_EQ(k.framesOf(c.clip, "bisha"), runs);
    // After the last run the opponent stays held until the end hit lands on the clip's next frame.
    std::vector<std::uint64_t> endHits;
    for (const auto* e : k.h.events("hit"))
      if (e->fields["move"] == "时停结束") endHits.push_back(e->frame);
    EXPECT_EQ(endHits, std::vector<std::uint64_t>{start + c.lastRun});
  }
}

// One use adds exactly one stop clip, whatever frame of a step the special is pressed on: up to the frame
// before the step adds its clip the input plays the next step, from that frame on it is too late.
TEST(WhitePelvastTimeStop, ASpecialPressedAroundTheFrameThatAddsAStepsClipAddsExactlyOneClip) {
  const int windows[] = {597, 613, 631, 648};
  const int adds[] = {602, 619, 637, 654};
  const char* const clips[] = {"一秒时停", "二秒时停", "三秒时停", "四秒时停", "五秒时停"};
  struct Case {
    int step;    // 0: the wind-up, 1 to 3: "两秒" to "四秒"
    int offset;  // the frame on which the input is taken, from the frame that adds the step's clip
  };
  std::vector<Case> cases;
  for (int step = 0; step < 4; ++step)
    for (int offset : {windows[step] - adds[step], -1, 0, 1}) cases.push_back({step, offset});
  for (const Case& c : cases) {
    const int on = adds[c.step] + c.offset;
    SCOPED_TRACE(std::string(clips[c.step]) + ", the input taken on frame " + std::to_string(on));
    Pelvast k;
    k.special();
    k.h.step();
    for (int i = 0; i < c.step; ++i) {
      ASSERT_TRUE(k.h.stepToBodyFrame(1, windows[i] - 1));
      k.special();
      k.h.step();
    }
    ASSERT_TRUE(k.h.stepToBodyFrame(1, on - 1));
    k.special();
    k.h.step();
    k.h.step(250);
    EXPECT_EQ(k.stopClips(), std::vector<std::string>{clips[c.offset < 0 ? c.step + 1 : c.step]});
  }
}

TEST(WhitePelvastTimeStop, TheHeldOpponentStaysOnItsFrameWithItsFlagsClearedUntilTheEndHitSetsItGoing) {
  Pelvast k(kTemplate);
  k.special();
  k.h.step();
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 598));
  // The template is in its first chain step, its guard and dash flags raised; the first run catches it on
  // the step's frame 120.
  k.h.play(2, "砍1");
  k.p2->windows.setDefensing(true);
  k.p2->windows.setDashing(true);
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 602));
  k.h.step();  // the first run
  const int held = k.h.bodyFrame(2);
  EXPECT_EQ(held, 120);
  EXPECT_FALSE(k.p2->action->isDefensing() || k.p2->action->isDashing() || k.p2->action->airMove());
  EXPECT_EQ(k.p2->actionState(), api::action_state::standing) << "its acting part ended";
  std::vector<int> frames;
  for (int i = 0; i < 45; ++i) {
    k.h.step();
    frames.push_back(k.h.bodyFrame(2));
  }
  // 41 more runs (the clip's frames 3 to 43); on its frame 44 the end hit plays the plain hurt reaction.
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 41), std::vector<int>(41, held));
  EXPECT_EQ(frames[41], k.p2->bodyClip()->timeline().frameOf("被打"));
  EXPECT_EQ(k.h.bodyLabel(2), "被打");
  EXPECT_TRUE(k.p2->bodyClip()->isPlaying());
  EXPECT_EQ(k.p2->gauges.hp(), 998);
  EXPECT_TRUE(k.h.calls("isApplyG", 1).empty()) << "gravity is the engine's";
}

TEST(WhitePelvastTimeStop, PresentationsEndOnEveryHeldFrameAndACounterArmedBeforeTheStopPlaysThePlainHurt) {
  // The template's special: a presentation from its frame 581, ended by its own 596; the counter armed on
  // every frame from 599.
  struct Case {
    int opponentAt;  // the template's frame on the first run
    bool presenting;
    const char* hurtBefore;
  };
  for (const Case& c : {Case{585, true, "被打"}, Case{610, false, "招21"}}) {
    SCOPED_TRACE(c.opponentAt);
    Pelvast k(kTemplate);
    k.special();
    k.h.step();
    ASSERT_TRUE(k.h.stepToBodyFrame(1, 602));
    k.h.play(2, c.opponentAt);
    if (c.presenting) k.p2->fx->bisha(false, "Tobrask2");
    EXPECT_EQ(k.p2->action->hurtAction(), std::optional<std::string>(c.hurtBefore));
    k.h.step();  // first run
    ASSERT_EQ(k.h.bodyFrame(2), c.opponentAt);
    EXPECT_FALSE(k.p2->fx->presenting);
    EXPECT_EQ(k.p2->action->hurtAction(), std::optional<std::string>("被打"));
    // The owner's chain step hits the held opponent: the plain being-hit reaction, not the counter.
    k.h.match().touch(1, "普攻1", 129, 131);
    k.h.play(1, "砍1");
    k.h.step(4);
    ASSERT_EQ(k.h.events("hit").size(), 1u);
    EXPECT_EQ(k.h.bodyLabel(2), "被打");
    EXPECT_EQ(k.framesOf("一秒时停", "endBisha").size(), k.framesOf("一秒时停", "stop").size())
        << "on every held frame";
  }
}

TEST(WhitePelvastTimeStop, AnOpponentBeingHitIsLeftToItsReactionAndHeldOnceItStandsWhileTheSpecialStaysShut) {
  Pelvast k(kTemplate);
  // up+J's 上j keeps the template in its hurt reaction for 60 frames; the time stop starts during it.
  k.h.match().touch(1, "上j", 240, 246);
  k.h.play(1, "砍技2");
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 1));
  ASSERT_EQ(k.h.bodyLabel(2), "被打");
  k.special();
  k.h.step();
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 602));
  std::string kinds;
  for (int i = 1; i <= 42; ++i) {
    if (i == 10) k.special();  // pressed during the freeze: nothing starts
    k.h.step();
    const std::uint64_t now = k.h.match().frame();
    bool stop = !k.framesOf("一秒时停", "stop").empty() && k.framesOf("一秒时停", "stop").back() == now;
    bool play = !k.framesOf("一秒时停", "gotoAndPlay").empty() && k.framesOf("一秒时停", "gotoAndPlay").back() == now;
    kinds += stop ? 'H' : play ? 'P' : '-';
    EXPECT_EQ(slotText(*k.p1, Slot::bisha), "-") << "run " << i;
  }
  // Left alone while it shows 被打, held from the first run that finds it standing, to the last.
  const std::size_t firstHold = kinds.find('H');
  ASSERT_NE(firstHold, std::string::npos) << kinds;
  EXPECT_GT(firstHold, 0u) << kinds;
  EXPECT_EQ(kinds, std::string(firstHold, 'P') + std::string(42 - firstHold, 'H'));
  EXPECT_EQ(k.h.events("input").size(), 1u) << "the special; nothing during the freeze";
}

TEST(WhitePelvastTimeStop, AnOpponentHeldInTheAirKeepsFalling) {
  Pelvast k(kTemplate);
  k.special();
  k.h.step();
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 600));
  k.h.match().press(2, Slot::jump);
  k.h.step(3);
  ASSERT_TRUE(k.p2->motion.inAir());
  const int held = k.h.bodyFrame(2);
  std::vector<double> ys;
  for (int i = 0; i < 40 && k.p2->motion.inAir(); ++i) {
    k.h.step();
    ys.push_back(k.p2->motion.y());
    EXPECT_EQ(k.h.bodyFrame(2), held);
  }
  EXPECT_FALSE(k.p2->motion.inAir()) << "it came down during the freeze";
  ASSERT_GE(ys.size(), 3u);
  EXPECT_NE(ys[0], ys[1]);
}

// ---- the charge ladder --------------------------------------------------------------------------------

TEST(WhitePelvastCharge, LetGoBeforeTheClipsFrame48ItAttacksAtLevelOneHeldToItRisesToLevelTwo) {
  for (bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "held" : "let go");
    Pelvast k;
    k.p1->fighter->setQi(0);
    k.h.play(1, "招2");
    std::vector<std::string> labels;
    for (int i = 0; i < 120; ++i) {
      if (hold && k.h.bodyFrame(1) == 371) k.h.match().press(1, Slot::zhao2);  // on the step that enters 372
      k.h.step();
      if (labels.empty() || labels.back() != k.h.bodyLabel(1)) labels.push_back(k.h.bodyLabel(1));
    }
    const std::uint64_t clipStart = k.addedAt("蓄力");
    EXPECT_EQ(k.added("蓄力"), 1);
    bool removedItself = false;
    for (const auto* e : k.h.events("attacker_dropped"))
      removedItself = removedItself || (e->fields["name"] == "蓄力" && e->fields["why"] == "removeSelf");
    EXPECT_TRUE(removedItself);
    if (!hold) {
      EXPECT_EQ(labels, (std::vector<std::string>{"招2", "蓄力1", "蓄力攻击", "站立"}));
      EXPECT_TRUE(k.framesOf("蓄力", "gotoAndPlay").empty()) << "never sends the owner to 蓄力2";
      continue;
    }
    // The hold repeats until the clip's frame 48 raises it; 蓄力3 then plays out into the second attack.
    EXPECT_EQ(k.framesOf("蓄力", "gotoAndPlay"), std::vector<std::uint64_t>{clipStart + 47});
    EXPECT_EQ(labels, (std::vector<std::string>{"招2", "蓄力1", "蓄力2", "蓄力3", "蓄力攻击2", "站立"}));
    EXPECT_EQ(k.added("地裂"), 1);
    EXPECT_EQ(k.added("下u冷"), 1);
  }
}

TEST(WhitePelvastCharge, AChargeThatAHitCutShortIsNotRaisedOnTheClipsFrame48) {
  Pelvast k;
  k.h.play(1, "招2");
  testkit::probeHitsOn(k.h, 368);  // in the hold "蓄力1", before the clip's frame 48
  ASSERT_NE(k.h.bodyLabel(1), "蓄力1");
  const std::uint64_t clipStart = k.addedAt("蓄力");
  ASSERT_GT(clipStart, 0u);
  std::set<std::string> labels;
  while (k.h.match().frame() < clipStart + 60) {
    k.h.step();
    labels.insert(k.h.bodyLabel(1));
  }
  EXPECT_TRUE(k.framesOf("蓄力", "gotoAndPlay").empty()) << "the charge cut short is raised";
  EXPECT_FALSE(labels.contains("蓄力2"));
  EXPECT_FALSE(labels.contains("蓄力攻击2"));
  EXPECT_EQ(k.h.bodyLabel(1), "站立");
  EXPECT_EQ(k.added("地裂"), 0);
}

TEST(WhitePelvastCharge, DownUAtTheEndOfUPlaysTheSecondLevelAttackAtOnce) {
  Pelvast k;
  k.h.play(1, "招1");
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 356));
  k.h.match().press(1, Slot::zhao2);
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "蓄力攻击2");
}

// ---- figures and cooldowns ------------------------------------------------------------------------------

TEST(WhitePelvastFigures, AFigureShutsItsInputEveryFrameAndLeavesWhenTheOwnerShowsAMoveThatCallsItOff) {
  // Each case: the move that starts the figure, a label the owner then plays on the figure's frame 10 (none:
  // it stays), the slot it shuts, and whether it leaves there. Nothing reopens the slot either way.
  struct Case {
    const char* move;
    const char* figure;
    Slot slot;
    const char* then;
    bool leaves;
    int runs;  // runs of its handler when it stays
  };
  const Case cases[] = {
      {"招1", "u替身", Slot::zhao1, "防御", true, 0},   {"招1", "u替身", Slot::zhao1, "招3", true, 0},
      {"招1", "u替身", Slot::zhao1, "砍1", false, 104}, {"招1", "u替身", Slot::zhao1, nullptr, false, 104},
      {"招3", "上u", Slot::zhao3, "招1", true, 0},      {"招3", "上u", Slot::zhao3, "砍1", false, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.figure) + " then " + (c.then ? c.then : "nothing"));
    Pelvast k;
    const std::string slot(api::slotName(c.slot));
    // The slot that the figure shuts, on the figure's own frames.
    auto nulls = [&] {
      std::vector<int> out;
      for (const auto& e : k.h.trace().entries())
        if (e.clip == c.figure && e.set == slot && e.clipFrame) out.push_back(*e.clipFrame);
      return out;
    };
    k.h.play(1, c.move);
    for (int i = 0; i < 20 && nulls().empty(); ++i) k.h.step();  // the figure's frame 2
    k.h.step(7);
    if (c.then) k.h.play(1, c.then);
    k.h.step(1);  // the figure's frame 10 runs its handler on the owner's new label
    k.h.step(120);
    std::vector<std::uint64_t> dropped;
    std::string why;
    for (const auto* e : k.h.events("attacker_dropped"))
      if (e->fields["name"] == c.figure) {
        dropped.push_back(e->frame);
        why = e->fields["why"];
      }
    ASSERT_EQ(dropped.size(), 1u);
    // A run at the start of a displayed frame is traced with the frame the clip still shows: the runs of
    // its frames 2 to 10 (or to its last) read 1 to 9.
    EXPECT_EQ(nulls(), testkit::range(1, c.leaves ? 9 : c.runs))
        << "one run a frame, to the run that finds the label or to the last";
    EXPECT_EQ(why, c.leaves ? "removeSelf" : "played out");
    // The figure opens nothing: what opens the slot again is the engine's or the body's.
    for (const auto& e : k.h.trace().entries())
      if (e.clip == c.figure && e.isCall()) {
        EXPECT_TRUE(e.call == "getAction" || e.call == "move" || e.call == "removeSelf") << e.call;
      }
  }
}

TEST(WhitePelvastFigures, TheUpUFigureHittingByFrame527LeadsToLanvishWhoseLandingShowsAtTheOpponent) {
  for (bool hit : {true, false}) {
    SCOPED_TRACE(hit ? "hit" : "missed");
    Pelvast k;
    if (hit) k.h.match().touch(1, "上u", 60, 64);
    k.h.play(1, "招3");
    ASSERT_TRUE(k.h.stepToBodyFrame(1, 526));
    k.h.step();
    if (!hit) {
      EXPECT_EQ(k.h.bodyFrame(1), 527);
      k.h.step();
      EXPECT_EQ(k.h.bodyLabel(1), "站立");
      continue;
    }
    EXPECT_EQ(k.h.bodyFrame(1), 529) << "Lanvish, entered right after 527's script";
    ASSERT_TRUE(k.h.stepToBodyFrame(1, 541));
    const engine::TraceEntry* landing = nullptr;
    for (const auto* e : k.h.events("attacker_added"))
      if (e->fields["name"] == "落地特效") landing = e;
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->fields["x"].get<double>(), k.p2->motion.x());
    EXPECT_EQ(landing->fields["y"].get<double>(), k.p2->motion.y());
  }
}

TEST(WhitePelvastFigures, TheFiguresMoveOnTheirOwnFrames) {
  struct Case {
    const char* move;
    const char* figure;
    std::vector<std::pair<int, std::string>> moves;  // clip frame, arguments
  };
  const Case cases[] = {{"砍3", "普攻3替身", {{4, "[3,0]"}, {6, "[-1,0]"}}},
                        {"招1", "u替身", {{12, "[0.5,0]"}}},
                        {"招3", "上u", {{12, "[0.5,-0.5]"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figure);
    Pelvast k;
    k.h.play(1, c.move);
    k.h.step(30);
    ASSERT_EQ(k.added(c.figure), 1);
    std::vector<std::pair<int, std::string>> got;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == c.figure && e.recv == "AttackerCtrler" && e.call == "move" && e.clipFrame)
        got.push_back({*e.clipFrame, e.args.dump()});
    EXPECT_EQ(got, c.moves);
  }
}

TEST(WhitePelvastCooldowns, EachShutsItsSlotAndReopensItAtItsEndOnlyIfTheOwnerStands) {
  // Each case: the move that starts the clip, whether the owner stands at its end (else it is sent into
  // 砍1's long frames), the slot, and its value after each of the clip's last frames.
  struct Case {
    const char* move;
    const char* clip;
    bool standing;
    Slot slot;
    int from;  // the first clip frame of `after`
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"砍技2", "上j冷却", true, Slot::skill2, 57, {"-", "-", "砍技2", "砍技2", "砍技2"}},
      {"砍技2", "上j冷却", false, Slot::skill2, 57, {"-", "-", "砍技2", "-", "-"}},
      {"蓄力攻击", "下u冷", true, Slot::zhao2, 14, {"-", "-", "招2", "招2"}},
      {"蓄力攻击", "下u冷", false, Slot::zhao2, 14, {"-", "-", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + (c.standing ? " standing" : " in a move"));
    Pelvast k;
    k.h.play(1, c.move);  // the clip shows its frame 1 at once
    ASSERT_EQ(k.added(c.clip), 1);
    std::vector<std::string> got;
    for (int f = 2; f < c.from + static_cast<int>(c.after.size()); ++f) {
      if (f == c.from - 3) {
        if (c.standing)
          k.p1->mc->idle();
        else
          k.h.play(1, "砍1");
      }
      k.h.step();
      if (f >= c.from) got.push_back(slotText(*k.p1, c.slot));
    }
    EXPECT_EQ(got, c.after);
  }
}

// ---- the counter stance ----------------------------------------------------------------------------------

TEST(WhitePelvastCounter, AHitFromFrame168PlaysTheStrikeAndDownIFrom177PlaysTheHiddenSuper) {
  struct Case {
    int frame;  // the body frame shown when the hit lands or the input is taken
    bool hit;   // a hit, else down+I
    const char* label;
  };
  const Case cases[] = {{150, true, "被打"},   {168, true, "砍技12"},      {200, true, "砍技12"},
                        {176, false, "砍技1"}, {177, false, "隐藏超必杀"}, {217, false, "隐藏超必杀"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Pelvast k;
    k.p1->fighter->setQi(300);
    if (c.hit) {
      // The probe's k1 dealt at once, while the body shows the frame.
      k.h.play(1, c.frame < 168 ? c.frame : 168);
      ASSERT_TRUE(k.h.stepToBodyFrame(1, c.frame));
      k.p1->fighter->beHit(k.p2->hitModel->getHitVO("k1"), {});
      ASSERT_EQ(k.h.events("hit").size(), 1u);
    } else {
      k.h.play(1, 168);
      ASSERT_TRUE(k.h.stepToBodyFrame(1, c.frame - 1));
      k.h.match().press(1, Slot::bishaSUPER);
      k.h.step();
    }
    EXPECT_EQ(k.h.bodyLabel(1), c.label);
  }
  // Back in standing the super input plays the ordinary super again.
  Pelvast k;
  k.p1->fighter->setQi(300);
  k.h.play(1, 168);
  ASSERT_TRUE(k.h.stepToBodyFrame(1, 1));
  k.h.match().press(1, Slot::bishaSUPER);
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "超必杀");
}

}  // namespace
