// The fighter Lorvand神父_Ferrund__gastrel and its clips, loaded from its module into matches of the stand-in
// engine.
#include <gtest/gtest.h>

#include "routines/families/second_template.hpp"
#include "routines/mechanics/flagged_time_stop.hpp"
#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;
namespace st = routines::second_template;

namespace {

constexpr const char* kMovie = "assets/fighter/lorvand_ferrund.so";
constexpr const char* kRootName = "Lorvand神父_Ferrund__gastrel";
// The opponent of the time-stop tests, which need a body with hurt and guard labels. The other
// tests take the default opponent of testkit::Duel.
constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

// The rows follow the order of the fighter's move list. Six of them, kj1, kj21, zh3, sh1, sh12 and
// sh2, are taken there from the shared first-form rows, so a change to the shared table shows up
// here too.
const std::vector<std::string> kMoveRows = {"tk 50 3 2 6 300 0 false",
                                            "tz 20 2 0 0 300 0 false",
                                            "k1 25 3 3 0 300 0 false",
                                            "k2 20 2 2 0 400 0 false",
                                            "zh 40 2 2 0 400 1 false",
                                            "k3 30 2 3 0 600 0 false",
                                            "k4 30 2 3 0 600 0 false",
                                            "k5 30 2 3 0 600 0 false",
                                            "k6 60 3 5 0 600 1 false",
                                            "kj1 80 3 8 0 0 1 true",
                                            "kj21 20 1 1 0 100 0 false",
                                            "zh20atm 0 0 0 0 1200 0 true",
                                            "cd 90 6 7 0 100 0 true",
                                            "kj 60 6 1 -10 500 1 false",
                                            "zh1 120 5 3 0 300 1 false",
                                            "zh2 20 2 3.4 0 600 0 false",
                                            "oo 10 0 0 0 600 1 true",
                                            "zh3 80 5 5 -5 300 1 false",
                                            "sh1 0 11 0 0 1000 0 true",
                                            "sh12 50 3 5 0 1000 0 false",
                                            "sh2 0 11 0 0 1000 0 true",
                                            "sh22 150 3 10 -10 0 1 false",
                                            "zubozubo 80 3 10 0 1000000000 0 true",
                                            "wi 280 3 150 0 0 1 false",
                                            "si1 20 3 0 0 9999990 0 false",
                                            "si2 450 5 40 0 0 1 false"};

TEST(LorvandSetUp, EachFormFrameDefinesItsTableThenFacesCriesAndSettingsAndBindsItsBodyLast) {
  // 8.5, 15 and 3 are the first form's speed, jump power and heaviness. The call covers all three
  // form frames, though only the first form's rows are given here, since the other two forms come
  // from the shared sets.
  secondkit::expectThreeFormSetUps(kMovie, kRootName, kMoveRows, secondkit::firstFormRest(8.5, 15, 3));
  testkit::Duel d(kMovie);
  // These names must be absent from the root right after loading. The time-stop test checks them
  // again while the stop is running its course, so the two together show that the clip leaves no
  // flag behind.
  for (const char* flag : {"velMora", "fd", "shiting"}) EXPECT_TRUE(d.p1->root->get(flag).isUndefined()) << flag;
}

struct Lorvand : ::testing::Test, testkit::Duel {
  Lorvand() : Duel(kMovie) {}
};

testkit::Frames expectedScripts() {
  const std::string shine = "E.shine(9697014)";
  const std::string cutIn = R"(E.bisha(false,"Savrek1"))";
  // The five frames 344 to 348 ask the same question, whether zh20atm has just hit. In the tour
  // the probe is out of reach, so the question is all they record; after a real catch a moveTarget
  // follows on each of them.
  const std::string hold = R"(F.justHit("zh20atm",false))";
  // Frame 699 has no entry because its script sets the walking speed and is left to a test of its
  // own. The last frames belong to the passage: the cut-in starts on 1657, the shine and shake
  // follow on 1722, and the switch comes 16 frames after that, on 1738.
  return {
      {12, "E.walk()"},
      {20, "E.walk()"},
      {28, R"(M.loop("走"))"},
      {35, "M.dash(5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(0,0,0) E.dash()"},
      {40, "M.dashStop()"},
      {43, "M.idle()"},
      {73, "M.idle()"},
      {81, "M.addQi(5) M.isApplyG(false)"},
      {95, "M.idle()"},
      {97, "M.addQi(5) M.isApplyG(false)"},
      {129, "M.idle()"},
      {143, "M.movePercent(0.25,0)"},
      {146, "M.stopMove()"},
      {148, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2())"},
      {153, "M.idle()"},
      {161, "M.movePercent(0.5,0)"},
      {163, "M.stopMove()"},
      {166, R"(M.setAttack("砍2") M.setZhao1() M.setBisha())"},
      {172, "M.idle()"},
      {187, R"(M.setAttack("砍4"))"},
      {191, "M.idle()"},
      {198, R"(M.setAttack("砍5"))"},
      {206, "M.idle()"},
      {212, R"(M.setAttack("砍6"))"},
      {218, "M.idle()"},
      {231, "M.idle()"},
      {289, "M.addQi(10)"},
      {291, R"(M.addAttacker("jj",{"applyG":false}))"},
      {302, "M.idle()"},
      {341, "M.addQi(10)"},
      {344, R"(M.setHitTarget("zh20atm","jk") )" + hold},
      {345, hold},
      {346, hold},
      {347, hold},
      {348, hold},
      {356, "M.idle()"},
      {358, "E.slowDown(0.5)"},
      {376, "M.idle()"},
      {417, "M.addQi(5)"},
      {422, R"(M.fire("zh1atm",{"x":{"start":10,"add":1,"max":20},"y":0,"hold":60,"hits":1}))"},
      {431, "M.idle()"},
      {449, "M.addQi(10)"},
      {450, R"(M.movePercent(3) M.setHitTarget("zh20atm","招21"))"},
      {454, "E.dash() E.shadow(-200,-200,-200)"},
      {495, "M.idle()"},
      {514,
       R"(M.addAttacker("shiting",{"x":{"moveToTarget":false,"offset":0},"y":{"moveToTarget":false,"offset":0},"applyG":false}))"},
      {528, "M.idle()"},
      {700, "M.idle()"},
      {703, "M.addQi(10)"},
      {708, "M.movePercent(1) M.dampingPercent(0.2)"},
      {720, "M.idle()"},
      {745, "M.addQi(20)"},
      {763, "M.idle()"},
      {789, cutIn},
      {817, "E.endBisha()"},
      {831, R"(M.setHitTarget("kk","kk"))"},
      {843, "M.idle()"},
      {880,
       R"(M.addAttacker("cc",{"x":{"followTarget":true,"offset":-20},"y":{"followTarget":true,"offset":-100},"applyG":false}))"},
      {884, "M.idle()"},
      {922, cutIn},
      {935, "E.endBisha()"},
      {939, shine},
      {959, "M.endAct()"},
      {989, "M.idle()"},
      {1002, cutIn},
      {1014, "E.endBisha()"},
      {1018, R"(M.setHitTarget("zubozubo","zubozubo"))"},
      {1030, "M.idle()"},
      {1040, R"(M.movePercent(0.8,0) M.setHitTarget("pp","pp"))"},
      {1096, "M.stopMove()"},
      {1098, "M.idle()"},
      {1112, "M.idle()"},
      {1175, cutIn},
      {1191, "E.endBisha()"},
      {1199, cutIn},
      {1228, "E.endBisha()"},
      {1230,
       R"(M.addAttacker("fen",{"x":{"moveToTarget":true,"offset":-50},"y":{"moveToTarget":false,"offset":0},"applyG":false}))"},
      {1285, "M.idle()"},
      {1399, "M.idle()"},
      {1479, "M.idle()"},
      {1499, "M.idle()"},
      {1569, "M.idle()"},
      {1610, "M.stop()"},
      {1638, "M.stop()"},
      {1657, R"(E.startZarvu("SavrekZarvo"))"},
      {1722, shine + " E.startShake(0,3)"},
      {1738, "F.doZarvu()"},
  };
}

TEST_F(Lorvand, EveryScriptedFrameOfTheFirstBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  // Each span starts from the same state: the probe back on its feet and 700 away, whatever the
  // span before did to it. A probe within reach could set off a watch and send the body to a
  // follow-up in place of its idle.
  tour.beforeEach = [&](const testkit::TourSpan& span) {
    testkit::backToStanding(h, 2);
    testkit::apart(h, 700);
    // The dash catch runs the length of the stage: the probe keeps out of its reach high above it.
    if (span.from.isLabel() && span.from.label() == "招3") p2->motion.setY(-3000);
  };
  // No watch fires here, so "jk", "招21", "kk", "zubozubo" and "pp" are played as spans of their
  // own. "变身" is left out because it would replace the body in the middle of the tour, and its
  // scripted frames 1657, 1722 and 1738 stand with 699 in the closing list of exceptions.
  tour.expectFrameTable({{"走", 28, 2},         {"跑", 43},
                         {"被打", 73},          {"跳", 95},
                         {"跳招", 129},         {"砍2", 153},
                         {"砍1", 172},          {"砍3", 191},
                         {"砍4", 206},          {"砍5", 218},
                         {"砍6", 231},          {"砍技1", 302},
                         {"砍技2", 356},        {"招1", 376},
                         {"招2", 431},          {"招3", 495},
                         {"必杀", 528},         {"招11", 700},
                         {"招12", 720},         {"招13", 763},
                         {"上必杀", 843},       {"招14", 884},
                         {"超必杀", 989},       {"空中必杀", 1030},
                         {"招15", 1098},        {"pp", 1112},
                         {"超必杀2", 1285},     {"jk", 1399},
                         {"招21", 1479},        {"kk", 1499},
                         {"zubozubo", 1569},    {"胜利", 1610, 1610},
                         {"胜利2", 1638, 1638}, testkit::playedElsewhere("变身", 1738)},
                        expectedScripts(), {699, 1657, 1722, 1738});  // 699 writes speed (its own test)
}

// ---- the time-stop clip 元件26复制_18 -------------------------------------------------------------------

// Lorvand against the template fighter, whose body carries the hurt labels and a guard label.
struct AgainstTemplate {
  testkit::Duel d{kMovie, 2, kTemplate};
  // A reference into d, so d has to stay declared above it: members are initialised in the order
  // of their declaration.
  Harness& h = d.h;
  std::uint64_t added = 0;  // the display frame on which the clip showed its frame 1
  // Plays the time-stop move and steps until the clip shows its frame `f`.
  void stopTo(int f) {
    // 0 also means that the move has not been played yet. The first call plays it and notes the
    // frame of the add, and later calls only step on. Clip frame f is display frame added + f - 1,
    // and since stepping back is impossible, calls must ask for rising frames.
    if (added == 0) {
      testkit::apart(h, 300);
      h.play(1, "必杀");
      // A failed ASSERT leaves only this function, not the test that called it. That is why the
      // first stopTo of each test is wrapped in ASSERT_NO_FATAL_FAILURE.
      ASSERT_TRUE(h.stepToBodyFrame(1, 514));
      added = testkit::addedAt(h, "shiting");
      ASSERT_NE(added, 0u);
    }
    while (h.match().frame() < added + f - 1) h.step();
  }
  // The calls the clip made on the opponent's controllers on its frame f, as the trace writes them.
  std::vector<std::string> did(int f) {
    std::vector<std::string> out;
    // Four conditions pick the entries: made by the clip, on that display frame, received by side
    // 2, and a call or a write. The clip's calls on itself, such as removeSelf on 97, therefore do
    // not appear in the list.
    for (const auto& e : h.trace().entries())
      if (e.clip == "shiting" && e.frame == added + f - 1 && e.recvSide == 2 && (e.isCall() || e.isSet()))
        out.push_back(testkit::text(e));
    return out;
  }
};

// What one run of the freeze does to an opponent it does not spare, in order. The tests compare
// the whole list, so a call added to the freeze step, or moved within it, has to be added or moved
// here too.
const std::vector<std::string> kHold = {"M.stop()",
                                        "E.endBisha()",
                                        "M.endAct()",
                                        "M.stopMove()",
                                        "M.dashStop()",
                                        "M.getAction()",
                                        "FighterAction.isDefensing=(false)",
                                        "FighterAction.isDashing=(false)",
                                        "FighterAction.isDefenseHiting=(false)",
                                        "FighterAction.airMove=(false)",
                                        R"(FighterAction.hurtAction=("被打"))"};

TEST(LorvandTimeStop, HoldsTheStandingOpponentFrom4To97SendsItToStandingOn96And97AndRemovesItself) {
  AgainstTemplate t;
  ASSERT_NO_FATAL_FAILURE(t.stopTo(3));
  EXPECT_TRUE(t.did(3).empty()) << "registered on 3, first run on 4";
  // 96 and 97 are left out of the loop because both add an idle to the hold.
  for (int f = 4; f <= 95; ++f) {
    t.stopTo(f);
    // ASSERT stops at the first frame that differs, where EXPECT could repeat the same failure for
    // all 92 frames.
    ASSERT_EQ(t.did(f), kHold) << f;
  }
  t.stopTo(96);
  std::vector<std::string> want = kHold;
  want.push_back("M.idle()");
  EXPECT_EQ(t.did(96), want);
  t.stopTo(97);
  // The list equals that of 96, but the closing idle comes from elsewhere: on 96 a script of its
  // own sends the opponent to standing, on 97 the release does so because it finds the opponent
  // standing.
  EXPECT_EQ(t.did(97), want) << "held once more, then the release sends it to standing";
  auto drop = testkit::droppedOf(t.h, "shiting");
  // Clip frame 97 is display frame added + 96, so the clip goes on the very frame of its release.
  EXPECT_EQ(drop, std::make_pair(std::string("removeSelf"), t.added + 96));
  t.h.step();
  EXPECT_TRUE(t.did(98).empty());
  // No sign of a stop to other movies: no root flag, no signal attacker.
  for (const char* flag : {"velMora", "fd", "shiting"}) EXPECT_TRUE(t.d.p1->root->get(flag).isUndefined()) << flag;
  EXPECT_EQ(testkit::timesAdded(t.h, routines::kTimeStopSignal), 0);
}

TEST(LorvandTimeStop, TheOwnerActsFreelyWhileTheOpponentStaysFrozenAndAHurtOpponentPlaysOn) {
  AgainstTemplate t;
  ASSERT_NO_FATAL_FAILURE(t.stopTo(20));
  // The clip is added on body frame 514 and the move idles on 528, which is clip frame 15. On clip
  // frame 20 the owner already stands on frame 1 while the freeze goes on without it.
  EXPECT_EQ(t.h.bodyFrame(1), 1) << "the body idled on 528, 14 frames after the add";
  EXPECT_TRUE(t.d.p1->fighter->isAllowBeHit());
  // Being hit, rising or getting up: played on from its frame, not held.
  for (const char* label : {"被打", "击飞_起", "起身"}) {
    // The label is set by hand, so no hit is needed to bring the opponent into a hurt state. Its
    // frame is read before the step, because the freeze must play the body on from exactly there.
    t.d.p2->bodyClip()->gotoAndStop(t.d.p2->bodyClip()->timeline().frameOf(label));
    const int at = t.h.bodyFrame(2);
    t.h.step();
    // This turns the reckoning of stopTo round: display frame minus added plus 1 gives the clip
    // frame. After stopTo(20) the three labels are tried on clip frames 21, 22 and 23.
    const auto& e = t.did(static_cast<int>(t.h.match().frame() - t.added + 1));
    // One call and nothing else: a spared opponent gets none of the hold's calls.
    EXPECT_EQ(e, std::vector<std::string>{"M.gotoAndPlay(" + std::to_string(at) + ")"}) << label;
  }
}

TEST(LorvandTimeStop, TheReleaseSendsAGuardThatBeginsWithTheGuardLabelToStandingAndLeavesAHurtOneAlone) {
  struct Case {
    const char* label;
    const char* last;  // the release's call after the step's, "" for none
  };
  // "防御" is no hurt label, so the step holds it first and the release then sends it to standing.
  // "被打" is spared by the step and passed over by the release as well.
  for (Case c : {Case{"防御", "M.idle()"}, Case{"被打", ""}}) {
    AgainstTemplate t;
    ASSERT_NO_FATAL_FAILURE(t.stopTo(96));
    // The label is set only after 96 has run. Set any earlier, it would be lost to the idle which
    // that frame gives the opponent, and the release would find a standing one.
    t.d.p2->bodyClip()->gotoAndStop(t.d.p2->bodyClip()->timeline().frameOf(c.label));
    t.stopTo(97);
    std::vector<std::string> did = t.did(97);
    // back() on an empty vector is undefined, so the test has to stop here if the clip did
    // nothing.
    ASSERT_FALSE(did.empty());
    EXPECT_EQ(*c.last ? did.back() : std::string(), std::string(c.last)) << c.label;
    if (!*c.last) {
      EXPECT_EQ(did.size(), 1u) << "the hurt opponent is played on by the step, and the release leaves it";
    }
  }
}

// ---- the moving hit clip 元件19_7 (jj) ----------------------------------------------------------------

TEST_F(Lorvand, TheMovingHitClipFliesAt25AndLeavesOn37UnlessItsCheckClipTouchesThenHitsAndLeavesOn80) {
  for (bool touch : {false, true}) {
    testkit::Duel d(kMovie);
    testkit::apart(d.h, -600);  // the opponent behind: the clip flies away from it
    // The touch is forced on the clip's frame 10, inside the life of zubo, which stands from 1 to
    // 36.
    if (touch) d.h.match().touch(1, "zubo", 10, 10);
    d.h.play(1, "砍技1");
    ASSERT_TRUE(d.h.stepToBodyFrame(1, 291));
    auto jj = testkit::liveAttacker(*d.p1, "jj");
    ASSERT_NE(jj, nullptr);
    EXPECT_EQ(jj->clip->className(), "元件19_7");
    const std::uint64_t added = testkit::addedAt(d.h, "jj");
    const double x0 = jj->clip->x;
    d.h.step(5);
    // Five steps at 25 make 125 in the direction the owner faces. They end on clip frame 6, before
    // the forced touch, so the same check fits both runs.
    EXPECT_EQ(jj->clip->x, x0 + 5 * 25 * d.p1->motion.direct()) << "25 a frame";
    while (testkit::liveAttacker(*d.p1, "jj")) d.h.step();
    auto drop = testkit::droppedOf(d.h, "jj");
    EXPECT_EQ(drop.first, "removeSelf");
    // The touch on the clip's frame 10 sends it to "hit" (40) in that display frame; 80 comes 40 later.
    EXPECT_EQ(drop.second, added + (touch ? 9 + 40 : 36)) << (touch ? "after the hit passage" : "after 36 frames");
  }
}

// ---- the body's branches --------------------------------------------------------------------------------

TEST_F(Lorvand, TheGrabHoldsACaughtOpponentOnItsHoldPointFrom344To348Only) {
  // zh20atm catches on 342 (before the watch): the catch deals nothing and breaks a guard; the drag finds the
  // hit on each of 344 to 348 and holds the opponent there, and makes no hold from 349 on.
  testkit::apart(h, 900);  // out of reach: the catch lands where the test makes it touch
  // The guard is raised to show that the catch breaks it: the hit below must come out with guarded
  // false.
  p2->windows.setDefensing(true);
  // The touch is over before 344, where the watch for "jk" is set. The hit is therefore still
  // found by the drag, but the body does not jump to the throw and plays through all five drag
  // frames.
  h.match().touch(1, "zh20atm", 342, 343);
  const double hp = p2->gauges.hp();
  h.play(1, "砍技2");
  ASSERT_TRUE(h.stepToBodyFrame(1, 355));
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "zh20atm");
  EXPECT_EQ(hits[0]->fields["guarded"], false);
  EXPECT_EQ(p2->gauges.hp(), hp);
  EXPECT_EQ(h.bodyFramesOf("moveTarget"), (std::vector<int>{344, 345, 346, 347, 348}));
  // 140 is the x at which the body places xxx1atm, and direct() puts it in front of the fighter on
  // either side. The opponent is still there on 355, seven frames after the last hold.
  EXPECT_EQ(p2->motion.x(), p1->motion.x() + 140 * p1->motion.direct()) << "on the hold point";
}

TEST_F(Lorvand, TheWatchesSendTheBodyToTheirFollowUpsWhenTheirCheckClipsTouch) {
  struct Case {
    const char* move;
    const char* check;
    int from, to;
    const char* followUp;
  };
  // Each touch falls on or after the frame that sets its watch: 344, 450, 831, 1018 and 1040. For
  // "砍技2" this is what separates the case from the grab test, where an earlier touch on the same
  // clip leads to the drag alone.
  const Case cases[] = {{"砍技2", "zh20atm", 344, 344, "jk"},
                        {"招3", "zh20atm", 451, 460, "招21"},
                        {"上必杀", "kk", 832, 842, "kk"},
                        {"空中必杀", "zubozubo", 1019, 1029, "zubozubo"},
                        {"招15", "pp", 1041, 1095, "pp"}};
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    testkit::apart(d.h, 900);
    d.h.match().touch(1, c.check, c.from, c.to);
    d.h.play(1, c.move);
    // Only the jump can bring the body to the follow-up's first frame, since each of these moves
    // otherwise ends in its own idle. "砍技2", for one, would idle on 356 and never come to "jk" on
    // 1286.
    ASSERT_TRUE(d.h.stepToBodyFrame(1, d.p1->bodyClip()->timeline().frameOf(c.followUp), 800)) << c.move;
    EXPECT_EQ(d.h.bodyLabel(1), c.followUp);
  }
}

TEST_F(Lorvand, TheSpanOf529To700SetsTheFirstFormsSpeedBack) {
  // The form already starts at 8.5, so the speed is first moved to 20; otherwise the write on 699
  // could not be told from no write at all.
  static_cast<api::FighterCtrler&>(*p1->fc).setSpeed(20);
  h.play(1, "招11");
  ASSERT_TRUE(h.stepToBodyFrame(1, 698));
  EXPECT_EQ(p1->motion.speed(), 20);
  h.step();
  EXPECT_EQ(p1->motion.speed(), 8.5);
}

TEST_F(Lorvand, TheSlowMotionAndTheDashCatchsTrailEndWithTheirMove) {
  // Neither is ended by a script of the body; the engine ends them when the move idles.
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 375));
  EXPECT_EQ(p1->fx->slow, 0.5);
  h.step();
  EXPECT_EQ(p1->fx->slow, 1);
  // The probe is lifted far above the stage so that the dash does not catch it. A catch would jump
  // to "招21", and the body would not reach 494.
  p2->motion.setY(-3000);
  h.play(1, "招3");
  // The trail starts on 454 and must last to 494. The single step after it shows the idle of 495,
  // which ends it.
  ASSERT_TRUE(h.stepToBodyFrame(1, 494));
  EXPECT_TRUE(p1->fx->shadowing);
  h.step();
  EXPECT_FALSE(p1->fx->shadowing);
}

TEST_F(Lorvand, TheTransformationPassageSwitchesToTheSharedSecondFormWhoseValuesTakeOver) {
  h.play(1, "变身");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1722));
  EXPECT_TRUE(p1->fx->zarvu);
  EXPECT_TRUE(p1->fx->shaking);
  while (h.events("form").empty() && h.match().frame() < 300) h.step();
  ASSERT_EQ(h.events("form").size(), 1u);
  // The first form sits on root frame 2, so 3 is the shared second form. The bound of 300 match
  // frames in the loop above lets a passage that never switches end in a failed check and not in
  // an endless loop.
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(p1->bodyClip()->className(), "SavrekZarvo全动作_31");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  // The first form walks at 8.5, so 10 shows that the new form's settings have been applied, not
  // only its body.
  EXPECT_EQ(p1->motion.speed(), 10);
  // Names both forms define hold the second form's values.
  EXPECT_EQ(p1->profile.moves().at("tk")->def.power, 40);
  EXPECT_EQ(p1->profile.moves().at("sh22")->def.power, 150);
  EXPECT_EQ(p1->profile.moves().at("k1")->def.power, 30);
}

}  // namespace
