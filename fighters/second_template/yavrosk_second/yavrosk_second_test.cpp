// The fighter Yavrosk, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include <cmath>

#include "routines/mechanics/flagged_time_stop.hpp"
#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/lorvand yavrosk.so";
constexpr const char* kRootName = "Yavrosk";

const std::vector<std::string> kMoveRows = {"sbd 40 3 2 0 800 0 false",
                                            "yavrosktk 60 3 5 8 300 1 false",
                                            "yavrosktld 10 2 0 0 300 0 false",
                                            "d1 50 2 2 0 400 0 false",
                                            "d2 40 2 2 0 600 0 false",
                                            "d3 40 2 2 0 600 0 false",
                                            "d4 30 2 2 0 600 0 false",
                                            "d5 70 3 4 -2 600 1 false",
                                            "yavroskjnld 12 2 6.5 0 100 0 false",
                                            "yavroskzd 60 3 6 2 800 1 false",
                                            "yavroskff 80 2 2 0 0 0 true",
                                            "yavroskff2 80 3 10 0 0 1 true",
                                            "yavroskzhd 40 2 4 0 400 0 true",
                                            "yavroskzhd2 50 2 6 0 400 0 true",
                                            "yavroskzhd3 60 2 12 0 400 0 true",
                                            "yavroskzhd4 30 2 10 0 400 0 true",
                                            "yavroskzhd5 40 2 12 0 400 0 true",
                                            "yavroskzhd6 70 2 16 0 400 1 true",
                                            "fd 10 1 1 0 300 0 false",
                                            "yavrosksu 30 2 4 -5 500 0 false",
                                            "yavrosksu2 40 2 4 -3 500 0 false",
                                            "yavrosksu3 45 3 2 -3 500 0 false",
                                            "yavrosksu4 60 3 2 8 500 1 false",
                                            "yavroskdzld 15 2 2 0 500 0 false",
                                            "yavroskdzld2 60 3 8 -2 500 1 false",
                                            "yavrosksicd 40 2 0 0 1000000 0 true",
                                            "yavrosksicd2 70 2 8 0 1000000 0 true",
                                            "yavrosksid 50 2 3 0 300 0 false",
                                            "yavrosksid2 60 3 3 0 300 0 true",
                                            "yavrosksifd 70 1 0 0 300 0 true",
                                            "yavroskhpdd 50 2 0 0 300 0 true",
                                            "yavrosksizh 100 3 6 8 300 1 true",
                                            "yavroskcdsjjs 10000 3 3 8 300 1 true"};

// No portraits, no cries, no defense type, no hit points: the settings, the energy, then the body.
const std::vector<std::string> kAfterMoves = {"F.speed=(40)", "F.jumpPower=(25)", "F.heavy=(4)", "F.energy=(190)",
                                              R"(F.initMc("mc"))"};

// A probe that takes the direct blow of power 10000 and stays in the fight.
engine::MatchOptions sturdyProbe() {
  engine::MatchOptions o;
  o.rules.hp = 100000;
  return o;
}

struct Yavrosk : ::testing::Test, testkit::Duel {
  Yavrosk() : Duel(kMovie, 2, testkit::kProbe, sturdyProbe()) {}
};

TEST_F(Yavrosk, SetUpDefinesTheTableThenTheSettingsAndTheEnergyAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  EXPECT_EQ(p1->bodyClip()->className(), "Savrek全动作_1");
  EXPECT_EQ(p1->root->totalFrames(), 2) << "one form";
  // The root copies the controller's defineAction when it is handed over; it declares no time-stop flag.
  EXPECT_TRUE(p1->root->get("defineAction").isCallable());
  for (const char* flag : {"velMora", "fd", "shiting"}) EXPECT_TRUE(p1->root->get(flag).isUndefined()) << flag;
}

TEST_F(Yavrosk, TheFormFrameDoesNothingBeforeTheFighterControllerIsHandedOver) {
  testkit::expectFormFrameWaitsForTheFighterCtrler(h, *p1, kMovie, kMoveRows, kAfterMoves);
}

// Every scripted frame of the body, with its calls in order; frame 1's draw is checked on its own.
testkit::Frames expectedScripts() {
  const std::string stop = R"(M.addAttacker("velmora",{"applyG":false}))";
  testkit::Frames m = {
      {11, R"(F.setDirectToTarget() M.setHurtAction("站立闪避"))"},
      {17, R"(M.gotoAndPlay("random_stand") M.setHurtAction("站立闪避"))"},
      {18, "F.moveToTarget(8,0,true)"},
      {21, "M.idle()"},
      {22, "E.walk() E.walk()"},  // also after the loop of 34, in the same frame
      {34, R"(M.loop("走") E.walk())"},
      {36, "M.dash(10) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.dash()"},
      {39, "M.dashStop()"},
      {54, "M.idle()"},
      {80, "M.idle()"},
      {88, "M.isApplyG(false)"},
      {90, "E.shake(0,5,0)"},
      {99, "M.idle()"},
      {104, "M.addQi(5) M.move(0,-5) M.damping(0,0.5) M.isApplyG(false)"},
      {105, "M.setAirMove(true)"},
      {132, "M.idle()"},
      {133, "F.moveToTarget(2,0,true)"},
      {139, R"(M.setAttack("砍2"))"},
      {147, "M.idle()"},
      {151, "F.moveToTarget(2,0,true)"},
      {157, R"(M.setAttack("砍3"))"},
      {164, "M.endAct()"},
      {166, "M.idle()"},
      {168, "F.moveToTarget(2,0,true)"},
      {177, R"(M.setAttack("砍4"))"},
      {186, "M.idle()"},
      {187, "F.moveToTarget(2,0,true)"},
      {197, R"(M.setAttack("砍5"))"},
      {201, "M.idle()"},
      {203, "F.moveToTarget(5,0,true)"},
      {221, "M.idle()"},
      {222, R"(M.addQi(10) M.setHurtAction("防反"))"},
      {417, R"(M.idle() M.setHurtAction("防反"))"},
      {418, "F.moveToTarget(2,0,true) " + stop},
      {441, "M.idle()"},
      {445, "M.move(7,0)"},
      {446, R"(M.addAttacker("打击特效",{"applyG":false}))"},
      {447, "M.addQi(10)"},
      {480, R"(M.justHitToPlay("yavroskjnld","连打后重拳",false,true))"},
      {483, "M.stopMove()"},
      {486, "M.idle()"},
      {492, "M.stopMove()"},
      {511, "M.idle()"},
      {513, "M.addQi(10)"},
      {517, "F.moveToTarget(2,0,true)"},
      {543, "M.idle()"},
      {545, "M.addQi(10) M.move(7,0)"},
      {583, "M.stopMove()"},
      {588, "M.idle()"},
      {589, "M.dampingPercent(0.6)"},
      {590, "M.addQi(5)"},
      {604, "M.endAct() M.setDash() M.setJump()"},
      {640, "M.idle()"},
      {643, R"(E.bisha(false,"Savrek1"))"},
      {661, "E.endBisha()"},
      {662, "F.moveToTarget(8,0,true) M.move(7,0)"},
      {769, "M.stopMove()"},
      {771, "M.idle()"},
      {772, R"(E.bisha(false,"Savrek1") F.moveToTarget(8,0,true))"},
      {782, "E.endBisha()"},
      {790, "F.moveToTarget(8,0,true)"},
      {798, "E.startShake(0,4) F.moveToTarget(8,0,true)"},
      {911, "F.moveToTarget(8,0,true)"},
      {938, "M.idle()"},
      {939, "F.moveToTarget(2,0,true)"},
      {1027, "E.startShake(0,4) E.shine(16711680)"},
      {1028, "E.shine(16711680)"},
      {1474, R"(HitModel.getHitVO("yavroskcdsjjs") F.getTargetSP() Fighter.beHit("yavroskcdsjjs"))"},
      {1490, "M.idle() E.endBisha()"},
      {1570, "M.idle()"},
      {1590, "M.idle()"},
      {2100, "F.moveToTarget(-25,0,false) " + stop},
      {2180, "M.idle()"},
      {2203, "M.stop()"},
      {2231, "M.stop()"},
  };
  auto run = [&](int from, int to, const std::string& call) {
    for (int f = from; f <= to; ++f) m.emplace(f, call);
  };
  run(10, 16, R"(M.setHurtAction("站立闪避"))");                               // 11 is in the table with its turn
  m.emplace(9, R"(M.setHurtAction("站立闪避") M.setHurtAction("站立闪避"))");  // also after the loop of 17
  run(223, 416, R"(M.setHurtAction("防反"))");
  for (int f : {1200, 1242, 1266, 1286, 1299, 1327, 1339, 1361, 1380, 1395, 1414, 1440, 1451, 1461, 1469, 1479})
    m.emplace(f, stop);
  return m;
}

TEST_F(Yavrosk, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  tour.standingFrames = {1, 9};  // the stance draw may send the body on to the dodge stance
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(h, 2);
    testkit::apart(h, 700);  // out of reach, so that the rush plays on to its end
  };
  tour.expectFrameTable({{2, 8, 8},
                         {"random_stand", 17, 9},
                         {"站立闪避", 21},
                         {"走", 34, 22},
                         {"跑", 54},
                         {"被打", 80},
                         {"跳", 99},
                         {"跳招", 132},
                         {"砍1", 147},
                         {"砍2", 166},
                         {"砍3", 186},
                         {"砍4", 201},
                         {"砍5", 221},
                         {"砍技1", 417},
                         {"防反", 441},
                         {"砍技2", 486},
                         {"连打后重拳", 511},
                         {"招1", 543},
                         {"招2", 588},
                         {"招3", 640},
                         {"必杀", 771},
                         {"上必杀", 938},
                         {"超必杀", 1490},
                         {"击飞", 1570},
                         {"防御", 1590},
                         {"空中必杀", 2180},
                         {"胜利", 2203, 2203},
                         {"失败", 2231, 2231}},
                        expectedScripts(), {1});
}

TEST_F(Yavrosk, TheStandingFrameDrawsTheDodgeStanceBelowOneHalfAndThePlainStanceFromOneHalfOn) {
  struct Case {
    double draw;
    bool dodge;
  };
  for (Case c : {Case{0.0, true}, {0.4999, true}, {0.5, false}, {0.9999, false}}) {
    h.match().trace().clear();
    {
      display::Stage::Drawing source(h.match().stage(), [&] { return c.draw; });
      display::Clip& b = *p1->bodyClip();
      for (const auto& script : *b.timeline().scriptsAt(1)) script(b);
    }
    std::vector<std::string> calls;
    for (const auto& e : h.trace().entries())
      if (e.isCall()) calls.push_back(testkit::text(e));
    // The dodge stance's own first frame follows at once, from outside any run.
    EXPECT_EQ(calls.empty() ? "" : calls.front(), c.dodge ? R"(M.gotoAndPlay("random_stand"))" : "") << c.draw;
  }
}

TEST_F(Yavrosk, AHitInTheDodgeStancePutsTheFighterBesideTheOpponentAndItStandsAgainOnFrame21) {
  testkit::apart(h, 300);
  h.play(1, "random_stand");
  h.step(3);
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(h));
  EXPECT_EQ(h.bodyLabel(1), "站立闪避");
  EXPECT_EQ(h.bodyFramesOf("moveToTarget"), std::vector<int>{18});
  EXPECT_LT(std::fabs(p1->motion.x() - p2->motion.x()), 60) << "beside the opponent, 300 away before";
  h.step(2);
  EXPECT_EQ(h.bodyFrame(1), 20);
  h.step();
  EXPECT_TRUE(h.bodyFrame(1) == 1 || h.bodyFrame(1) == 9) << "frame 21 stands, and the stance is drawn anew";
}

TEST_F(Yavrosk, ACounteredHitStopsTimeHoldsTheOpponentAndReleasesItOnTheClipsFrame81) {
  h.play(1, "砍技1");
  ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(h, 240));
  ASSERT_EQ(h.bodyLabel(1), "防反");
  ASSERT_EQ(testkit::timesAdded(h, "velmora"), 1);
  const std::uint64_t added = testkit::addedAt(h, "velmora");
  EXPECT_EQ(h.bodyFramesOf("moveToTarget"), std::vector<int>{418});
  h.step();
  EXPECT_TRUE(routines::timeStopFlag(*p1->root, "velMora"));
  EXPECT_TRUE(routines::timeStopFlag(*p1->root, "fd") && routines::timeStopFlag(*p1->root, "shiting"));
  // Until the clip's frame 80 the fighter cannot be hit and the probe stands still on its frame whenever it
  // shows no hurt label (the counter's own blows hit it meanwhile, and it loses their hit points at once);
  // the fighter stands again on 441 and acts freely.
  int before = h.bodyFrame(2);
  std::string notHeld;
  while (h.match().frame() < added + 79) {
    h.step();
    EXPECT_FALSE(p1->fighter->isAllowBeHit());
    const bool hurt = api::label::isHurtLabel(h.bodyLabel(2));
    if (!hurt && h.bodyFrame(2) != before && !api::label::isHurtLabel(p2->bodyClip()->timeline().labelAt(before)))
      notHeld += std::to_string(h.bodyFrame(2)) + " ";
    before = h.bodyFrame(2);
  }
  EXPECT_EQ(notHeld, "");
  EXPECT_EQ(h.bodyFrame(1), 1) << "441 idles";
  EXPECT_LT(p2->gauges.hp(), 100000 - 80) << "the counter's blows were not banked";
  h.step();  // the clip's frame 81
  EXPECT_FALSE(routines::timeStopFlag(*p1->root, "velMora"));
  EXPECT_FALSE(routines::timeStopFlag(*p1->root, "fd"));
  EXPECT_TRUE(routines::timeStopFlag(*p1->root, "shiting"));
  EXPECT_TRUE(p1->fighter->isAllowBeHit()) << "standing again: hittable";
  EXPECT_EQ(h.calls("setBishaSUPER", 1).size(), 1u) << "the probe stands: the super slot opens";
  while (h.match().frame() < added + 115) h.step();
  EXPECT_TRUE(routines::timeStopFlag(*p1->root, "shiting"));
  h.step();
  EXPECT_FALSE(routines::timeStopFlag(*p1->root, "shiting"));
}

// The countered hit's stop up to its clip's frame `f` (its release stands on 81; the fighter stands again
// from 441 on, some frames before).
void counterStopTo(Harness& h, int f) {
  h.play(1, "砍技1");
  testkit::probeHitsOn(h, 240);
  const std::uint64_t added = testkit::addedAt(h, "velmora");
  while (h.match().frame() < added + f - 1) h.step();
}

// How often side 1 was made hittable.
int timesFreed(Harness& h) {
  int n = 0;
  for (const auto& e : h.trace().entries())
    n += e.isSet() && e.recvSide == 1 && e.set == "isAllowBeHit" && e.value.dump() == "true";
  return n;
}

// Released while the fighter dashes, the stop leaves it unhittable, but only until it stands again.
TEST_F(Yavrosk, AStopReleasedWhileTheFighterDashesLeavesItUnhittableOnlyUntilItStandsAgain) {
  counterStopTo(h, 79);
  ASSERT_EQ(h.bodyFrame(1), 1);
  h.match().press(1, api::Slot::dash);
  h.step(2);  // the dash starts in the engine's step of the clip's frame 80; 81: the release
  ASSERT_FALSE(routines::timeStopFlag(*p1->root, "velMora"));
  ASSERT_EQ(p1->fighter->actionState(), api::action_state::dash);
  EXPECT_FALSE(p1->fighter->isAllowBeHit());
  for (int f = 0; f < 100 && p1->fighter->actionState() == api::action_state::dash; ++f) {
    EXPECT_FALSE(p1->fighter->isAllowBeHit()) << f;
    h.step();
  }
  ASSERT_EQ(p1->fighter->actionState(), api::action_state::standing);
  h.step();
  EXPECT_TRUE(p1->fighter->isAllowBeHit()) << "standing again: hittable";
  EXPECT_EQ(timesFreed(h), 1);
}

// Left unhittable by its state at a release, the fighter stays so while a later stop of its own holds, even
// once its state would let it be hit; that stop's release frees it.
TEST_F(Yavrosk, ALaterStopThatHoldsKeepsTheFighterUnhittableUntilItsOwnRelease) {
  counterStopTo(h, 80);
  p1->fighter->setActionState(17);
  h.step();  // the release
  ASSERT_FALSE(p1->fighter->isAllowBeHit());
  // The long sequence's first stop; the fighter's state kept at 17 until that stop holds.
  h.play(1, "超必杀");
  for (int f = 0; f < 400 && !routines::timeStopFlag(*p1->root, "fd"); ++f) {
    p1->fighter->setActionState(17);
    h.step();
  }
  ASSERT_TRUE(routines::timeStopFlag(*p1->root, "velMora"));
  p1->fighter->setActionState(api::action_state::standing);
  h.step(5);
  EXPECT_FALSE(p1->fighter->isAllowBeHit()) << "the later stop holds";
  EXPECT_EQ(timesFreed(h), 0);
  while (routines::timeStopFlag(*p1->root, "velMora") && h.match().frame() < 5000) h.step();
  EXPECT_TRUE(p1->fighter->isAllowBeHit()) << "freed by the last stop's release";
}

TEST_F(Yavrosk, TheRushPlaysItsFollowUpOnlyWhenItsBlowHasLandedBy480) {
  for (bool touches : {false, true}) {
    testkit::Duel d(kMovie, 2, testkit::kProbe, sturdyProbe());
    testkit::apart(d.h, 900);  // out of reach: the blow lands only where the test makes it touch
    if (touches) d.h.match().touch(1, "yavroskjnldatm", 474, 479);
    d.h.play(1, "砍技2");
    ASSERT_TRUE(d.h.stepToBodyFrame(1, 479));
    d.h.step();
    EXPECT_EQ(d.h.bodyFrame(1), touches ? 487 : 480) << touches;
  }
}

TEST_F(Yavrosk, TheCounterStanceMirrorsItsLetteringOnlyWhenTheFighterFacesLeft) {
  for (int direct : {1, -1}) {
    testkit::Duel d(kMovie, 2, testkit::kProbe, sturdyProbe());
    testkit::apart(d.h, direct == 1 ? 200 : -200);
    d.p1->motion.setDirect(direct);
    d.p1->placeRoot();
    d.h.play(1, "砍技1");
    display::DisplayObject* lettering = d.p1->bodyClip()->childByName("字");
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->scaleX, direct == 1 ? 1 : -1) << direct;
  }
}

TEST_F(Yavrosk, TheLongSequenceKeepsTimeStoppedThroughSixteenStopsAndItsDirectBlowLandsAtAnyDistance) {
  h.play(1, "超必杀");
  auto focus = h.events("camera_focus");
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(focus[0]->fields["clips"].dump(), "[\"" + p1->root->name() + "\"]");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1201));
  const std::uint64_t first = h.match().frame();
  // From the first stop's frame 2 to the last one's frame 80, 79 frames after the last add: velMora and fd
  // never lapse, and the probe stands still whenever it shows no hurt label.
  std::string flags, moved;
  int before = h.bodyFrame(2);
  double hpBefore = 0;
  while (h.match().frame() < first + (1479 - 1200) + 78) {
    if (h.bodyFrame(1) == 1473) {
      p2->motion.setX(p1->motion.x() + 700);  // far out of reach when the blow comes
      hpBefore = p2->gauges.hp();
    }
    h.step();
    flags += routines::timeStopFlag(*p1->root, "velMora") && routines::timeStopFlag(*p1->root, "fd") ? 'T' : 'F';
    const auto& t = p2->bodyClip()->timeline();
    if (!api::label::isHurtLabel(h.bodyLabel(2)) && !api::label::isHurtLabel(t.labelAt(before)) &&
        h.bodyFrame(2) != before)
      moved += std::to_string(h.bodyFrame(2)) + " ";
    before = h.bodyFrame(2);
  }
  EXPECT_EQ(flags, std::string(flags.size(), 'T'));
  EXPECT_EQ(moved, "");
  EXPECT_EQ(testkit::timesAdded(h, "velmora"), 16);
  // The blow of 1474: the whole power, without contact, 700 away.
  std::vector<const engine::TraceEntry*> blows;
  for (const auto* e : h.events("hit"))
    if (e->fields["move"] == "yavroskcdsjjs") blows.push_back(e);
  ASSERT_EQ(blows.size(), 1u);
  EXPECT_EQ(p2->gauges.hp(), hpBefore - 10000);
  h.step();
  EXPECT_FALSE(routines::timeStopFlag(*p1->root, "velMora")) << "the last stop released";
}

}  // namespace

// The jump floats at its peak (its own isApplyG(false) on frame 88). The late time-stop move "空中必杀",
// pressed there from standing ready, has no gravity call of its own before its frame 2100: it begins under
// gravity, falls and lands long before that frame, instead of hanging where the jump left it for some 500
// frames.
TEST(YavroskInTheAir, TheLateMovePressedAtTheJumpsFloatFallsAndLands) {
  engine::MatchOptions o = sturdyProbe();
  o.rules.bishaQi = 0;
  testkit::Duel d(kMovie, 2, testkit::kProbe, o);
  Harness& h = d.h;
  engine::Side& s = h.match().side(1);
  h.match().press(1, api::Slot::jump);
  for (int f = 0; f < 40 && h.bodyFrame(1) != 90; ++f) h.step();
  ASSERT_EQ(h.bodyFrame(1), 90) << "the jump's float";
  ASSERT_TRUE(s.motion.inAir());
  ASSERT_FALSE(s.motion.applyG()) << "the jump switched its gravity off on frame 88";
  const double peak = s.motion.y();
  h.match().press(1, api::Slot::bishaAIR);
  h.step();
  ASSERT_EQ(h.bodyLabel(1), "空中必杀");
  EXPECT_TRUE(s.motion.applyG());
  int frames = 0;
  for (; frames < 100 && s.motion.inAir(); ++frames) h.step();
  EXPECT_FALSE(s.motion.inAir()) << "still at y " << s.motion.y() << " (the float was at " << peak << ")";
  EXPECT_EQ(h.bodyLabel(1), "空中必杀") << "it lands in the move and plays it on";
  EXPECT_LT(h.bodyFrame(1), 2100);
}
