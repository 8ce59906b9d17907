// The fighter highquenth, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include "routines/mechanics/flagged_time_stop.hpp"
#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;
namespace flag = routines::time_stop_flag;

namespace {

constexpr const char* kMovie = "assets/fighter/highquenth.so";
constexpr const char* kRootName = "highquenth";

// A row is compared as text: the move's name, then seven values separated by single spaces, so the
// spelling of a number counts. "tz2 30 2 4.2 -1 400 0 false" would no longer match if the 4.2 were
// written 4.20. The same rows serve the set-up test and the test of the waiting form frame, so a
// change to a move's values is made here once.
const std::vector<std::string> kMoveRows = {
    "tk 50 3 3 6 600 0 false",        "tz 50 3 3 -6 400 0 false",     "tz2 30 2 4.2 -1 400 0 false",
    "tz3 50 3 10 0 400 1 false",      "k1 30 2 2 0 140 0 false",      "k2 30 2 3 0 300 0 false",
    "k3 50 2 -3 0 600 0 false",       "k32 40 3 3 0 400 0 false",     "k33 40 3 3 0 400 0 false",
    "k34 60 3 1.6 -6 400 1 false",    "k4 50 3 5 2 300 0 false",      "k5 70 5 8 -3 500 1 false",
    "kj1 80 3 4 0 650 0 false",       "kj12 80 5 12 0 0 1 false",     "kjk1 40 2 2 0 300 0 false",
    "kjk2 40 2 2 0 300 0 false",      "kjk3 60 3 5 0 300 1 false",    "kj2 5 2 4 0 350 0 false",
    "kj21 5 2 5 0 800 0 false",       "kj22 90 5 24 0 200 1 false",   "kj2_zz 120 5 16 0 500 1 false",
    "zh1 50 6 3 0 500 0 false",       "zh12 50 6 3 0 500 1 false",    "zh2 150 5 5 0 300 1 false",
    "zh2_xx 20 0 0 0 300 0 false",    "zh22_xx 20 0 8 0 300 1 false", "zh3 120 5 0 0 0 1 false",
    "sh1 0 11 0 0 1000 0 true",       "sh12 50 3 4 0 750 0 false",    "sh2 0 11 0 0 1000 0 true",
    "sh22 80 5 25 -2 1000 1 false",   "bs1 5 2 4 0 700 0 false",      "bs2 80 5 4 -5 600 0 false",
    "bs3 80 5 25 0 1000 1 false",     "sbs1 20 11 0 0 1000 0 true",   "sbs2 40 2 3 0 400 0 false",
    "sbs3 40 2 3.5 0 400 0 false",    "sbs4 50 6 4.2 0 800 0 false",  "sbs5 40 2 2.2 0 400 0 false",
    "sbs6 60 3 -6.1 0 4200 0 false",  "sbs7 60 5 30 0 800 1 false",   "cbs1 15 2 0 0 800 0 false",
    "cbs2 30 2 2.5 0 600 0 false",    "cbs3 30 2 -3 0 600 0 false",   "cbs4 70 3 5 -5 600 0 false",
    "cbs5 100 5 0 0 800 0 false",     "cbs6 10 2 3.6 0 1000 0 false", "cbs7 75 3 12 0 600 1 false",
    "cbs20 0 0 0 0 10000 0 false",    "cbs21 300 5 0 0 4000 0 false", "cbs22 8 0 0 0 1200 0 false",
    "cbs23 400 7 52 -34 600 1 false", "ksqs 100 3 6 0 500 0 false"};

// Three cries, no portraits, no hit points or energy: the settings, then the body.
const std::vector<std::string> kAfterMoves = {R"(F.defineHurtSound("snd_hurt1"))",
                                              R"(F.defineHurtFlySound("snd_hurt1"))",
                                              R"(F.defineDieSound("snd_hurt2"))",
                                              "F.speed=(9.5)",
                                              "F.jumpPower=(15)",
                                              "F.heavy=(5)",
                                              "F.defenseType=(1)",
                                              R"(F.initMc("mc"))"};

// GoogleTest builds a new fixture for every TEST_F, so root flags, gauges and trace do not carry
// over from one test to the next. Inside a test they do: the loops below share one match and have
// to bring the fighter back to standing, let stops run out or clear the trace themselves.
struct Highquenth : ::testing::Test, testkit::Duel {
  Highquenth() : Duel(kMovie) {}
  // Reads a flag as a plain bool. velMora is undefined on the root until a stop first writes it,
  // and the checks on a stop's first frame rely on such a field reading as false.
  bool rootFlag(const char* f) { return routines::timeStopFlag(*p1->root, f); }
};

TEST_F(Highquenth, SetUpDefinesTheTableThenTheCriesAndSettingsAndBindsTheBodyLast) {
  // Both lists go into one check, so the settings cannot slip in front of the move table and
  // F.initMc("mc") has to stay the last call.
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  EXPECT_EQ(p1->bodyClip()->className(), "Timeline_1");
  EXPECT_EQ(p1->root->totalFrames(), 2) << "one form";
  EXPECT_TRUE(p1->root->get("defineAction").isCallable());
  EXPECT_TRUE(testkit::checkDirects(*p1).empty());
  // The root declares shiting, fd and sucd false; velMora is the time stop's to create.
  for (const char* f : {"shiting", "fd", "sucd"})
    EXPECT_TRUE(p1->root->get(f).isBool() && !p1->root->get(f).isTrue()) << f;
  // Undefined and false are told apart here: a set-up that declared velMora as false would pass a
  // rootFlag check but fails this one.
  EXPECT_TRUE(p1->root->get("velMora").isUndefined());
}

TEST_F(Highquenth, TheFormFrameDoesNothingBeforeTheFighterControllerIsHandedOver) {
  testkit::expectFormFrameWaitsForTheFighterCtrler(h, *p1, kMovie, kMoveRows, kAfterMoves);
}

// Every scripted frame of the body, with its calls in order.
testkit::Frames expectedScripts() {
  const std::string sfts = R"(M.addAttacker("sfts",{"applyG":false}))";
  // The stop clip goes up on body frames 993, 1947, 2604 and 2849. On the last three the marker
  // stdjs is added one frame earlier (1946, 2603, 2848); the road roller adds "djs" on 992
  // instead.
  const std::string stop = R"(M.addAttacker("velmora",{"applyG":false}))";
  const std::string stdjs = R"(M.addAttacker("stdjs",{"x":{"followTarget":true,"offset":-30},"applyG":false}))";
  // The tail of a fire call, starting at the comma after the child's name: R"(M.fire("zh1atm")"
  // ends without a closing bracket, and this string brings the options and that bracket. Frames
  // 1754, 1769 and 2486 share it, so the three throws are held to the same ramp, hold and hit
  // count.
  const std::string fire = R"(,{"x":{"start":18,"add":2,"max":26},"y":0,"hold":60,"hits":1}))";
  const std::string shadow = "E.shadow(198,148,57)";
  return {
      {12, "E.walk()"},
      {19, "E.walk()"},
      {26, "E.walk()"},
      {33, R"(M.loop("走"))"},
      {35, "M.setBisha() M.setBishaUP() M.setBishaSUPER() M.dash(3.2) " + shadow + " E.dash()"},
      {44, "M.dashStop()"},
      {48, "M.idle()"},
      {76, "M.idle()"},
      {85, "M.isApplyG(false) " + sfts},
      {87, R"(M.addAttacker("tk",{"applyG":false}))"},
      {92, R"(M.setSkillAIR("跳招"))"},
      {100, "M.endAct()"},
      {104, "M.idle()"},
      {105, R"(M.isApplyG(false) M.getAttacker("tk") A.gotoAndPlay("C"))"},
      {106, sfts},
      {107, "M.movePercent(0.3,-1.2) M.damping(0.05,0.05)"},
      {112, "M.stopMove()"},
      {114, R"(M.setSkillAIR("跳招2"))"},
      {116, "M.endAct()"},
      {117, sfts},
      {126, "M.idle()"},
      {129, "M.isApplyG(false)"},
      {130, "M.movePercent(1.2)"},
      {156, "M.movePercent(0)"},
      {162, sfts},
      {170, "M.endAct()"},
      {172, "M.idle()"},
      {174, "M.movePercent(0.23) M.damping(0.12)"},
      {179, R"(M.setAttack("砍2"))"},
      {181, "M.idle()"},
      {186, "M.movePercent(0.23) M.damping(0.12)"},
      {190, R"(M.setAttack("砍3"))"},
      {195, "M.idle()"},
      {206, "M.movePercent(-0.5) M.damping(0.12)"},
      {213, R"(M.movePercent(0) M.setSkill1() M.setDash() M.setBishaUP("sbs2"))"},
      {216, R"(M.setAttack("砍4") M.setSkill1())"},
      {217, "M.endAct()"},
      {220, "M.movePercent(1,0) M.dampingPercent(0.1,0)"},
      {234, R"(M.setAttack("砍33"))"},
      {240, "M.idle()"},
      {241, "F.setCross(true) E.dash() M.movePercent(1.5) " + shadow},
      {247, R"(M.setAttack("砍34"))"},
      {248, "M.endAct()"},
      {251, "M.idle()"},
      {252, "F.setDirectToTarget() M.movePercent(1,0) M.dampingPercent(0.1,0)"},
      {261, "M.idle()"},
      {263, "M.movePercent(1.2) M.damping(0.2)"},
      {265, "M.movePercent(0)"},
      {270, R"(M.setAttack("砍5") M.setZhao2())"},
      {272, "M.endAct()"},
      {279, "M.idle()"},
      {281, "M.movePercent(1.2) M.damping(0.15)"},
      {289, "M.movePercent(0)"},
      {301, "M.idle()"},
      {309, "M.addQi(10)"},
      {311, sfts},
      {321, R"(M.setSkill1("砍技12") M.setAttack("砍技砍1"))"},
      {323, sfts},
      {324, "M.endAct()"},
      {326, "M.setZhao1()"},
      {335, "M.endAct()"},
      {336, "M.idle()"},
      {352, sfts},
      {363, "M.idle()"},
      {391, sfts},
      {401, "M.idle()"},
      {403, R"(M.setHitTarget("kj0atm","砍技2_抓"))"},
      {404, sfts},
      {405, "M.movePercent(0.6) E.startShake(2,2)"},
      {489, "M.movePercent(0)"},
      {502, "E.shake(6,7)"},
      {505, "M.endAct()"},
      {516, sfts},
      {520, "M.idle()"},
      {522, R"(M.setBishaSUPER("压路机"))"},
      {525, "M.endAct()"},
      {526, "E.shake(5,5)"},
      {554, "M.idle()"},
      {556, R"(M.getAttacker("velmora"))"},
      {557, R"(E.bisha(true,""))"},
      {559, R"(M.getAttacker("stdjs"))"},
      {992, R"(M.addAttacker("djs",{"applyG":false}))"},
      {993, stop},
      {998, "E.endBisha()"},
      {1246, "F.moveToTarget(-42,0,false)"},
      {1278, "E.shake(5,5)"},
      {1358, "E.startShake(4.7,4.7)"},
      {1607, R"(E.bisha(false,""))"},
      {1726, "E.endBisha()"},
      {1727, R"(E.shake(8,8) M.addAttacker("yljbz",{"applyG":false}))"},
      {1741, "M.idle()"},
      {1743, "M.addQi(5)"},
      {1754, R"(M.fire("zh1atm")" + fire},
      {1759, R"(M.setZhao1("招12"))"},
      {1763, "M.endAct()"},
      {1765, "M.idle()"},
      {1769, R"(M.fire("zh12atm")" + fire},
      {1777, "M.idle()"},
      {1790, R"(M.addAttacker("feidao",{"applyG":false}))"},
      {1800, "M.idle()"},
      {1807, R"(M.addQi(10) M.addAttacker("sucd",{"applyG":false}))"},
      {1809, "M.movePercent(-1,0) M.dampingPercent(0.05,0)"},
      {1819, "M.endAct()"},
      {1824, "M.idle()"},
      {1827, R"(M.setHitTarget("zh20atm","zh222") M.movePercent(3,0) E.dash())"},
      {1833, "M.endAct() M.stopMove()"},
      {1837, "M.idle()"},
      {1844, "F.getTargetState()"},
      {1864, "M.idle()"},
      {1867, "M.addQi(5)"},
      {1920, "M.endAct()"},
      {1946, stdjs},
      {1947, stop},
      {1949, "M.idle()"},
      {1962,
       R"(M.addAttacker("fdyq",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":true,"offset":-32},"applyG":false}))"},
      {1980, "M.idle()"},
      {1982, "M.addQi(10)"},
      {2001, "M.idle()"},
      {2010, "M.addQi(20)"},
      {2015, sfts},
      {2039, sfts},
      {2052, "M.idle()"},
      {2085, R"(E.bisha(false,""))"},
      {2136, "E.endBisha()"},
      {2137, R"(M.setHitTarget("bs0atm","必杀12") M.movePercent(5,0))"},
      {2143, "M.idle() M.stopMove()"},
      {2148, "M.movePercent(0.6) E.startShake(2,2) " + sfts},
      {2325, "M.stopMove()"},
      {2329, "E.shake(6,7)"},
      {2349, "E.shake(6,7)"},
      {2368, "M.idle() " + sfts},
      {2371, R"(E.bisha(false,""))"},
      {2414, "E.endBisha()"},
      {2415, R"(M.setHurtAction("sbs2") M.setBishaUP("sbs2",0))"},
      {2456, "M.idle()"},
      {2457, "F.moveToTarget(-25,0,false)"},
      {2465, "M.movePercent(0.23) M.damping(0.12)"},
      {2475, "M.movePercent(-0.5) M.damping(0.12)"},
      {2483, "M.movePercent(0.2) M.damping(0.12)"},
      {2486, R"(M.fire("sbs4atm")" + fire},
      {2497, sfts},
      {2603, stdjs},
      {2604, stop},
      {2609, "E.shake(8,8)"},
      {2631, sfts},
      {2645, "M.idle()"},
      {2648, R"(E.bisha(true,""))"},
      {2848, "E.endBisha() " + stdjs},
      {2849, stop},
      {2850, R"(M.setHitTarget("cbs0atm","cbs2") F.setCross(true) M.movePercent(0.4))"},
      {3119, "M.idle()"},
      {3120, R"(F.setDirectToTarget() M.stopMove() E.bisha(false,""))"},
      {3160, "E.endBisha()"},
      {3167, "E.startShake(2,2)"},
      {3266, R"(M.getAttacker("velmora") E.endShake())"},
      {3267, R"(M.getAttacker("stdjs"))"},
      {3270, "M.movePercent(0.43) M.damping(0.12)"},
      {3282, "M.movePercent(-0.5) M.damping(0.12)"},
      {3289, "M.stopMove()"},
      {3313, "F.getTargetSP() Fighter.getCtrler() F.moveToTarget(100,0,true)"},
      {3399, sfts},
      {3400, "M.idle()"},
      {3474, "M.idle()"},
      {3492, "M.idle()"},
      {4420, "M.idle()"},
      {4484, "M.stop()"},
      {4485, "M.stop()"},
      {4505, "M.stop()"},
  };
}

TEST_F(Highquenth, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  // Runs ahead of a span and undoes what the span before left behind. The order matters: standing
  // first, then the wait for a running stop, and the distance last, so that the 700 still holds
  // when the span begins. Without the wait, the stop added on 1947 in 招3 would still have shiting
  // set afterwards and could turn a later span into its branch.
  tour.beforeEach = [&](const testkit::TourSpan& span) {
    testkit::backToStanding(h, 2);
    // A time stop of an earlier span runs out first, so that no span takes its time-stop branch.
    while (rootFlag(flag::shiting)) h.step();
    testkit::apart(h, 700);  // out of reach: no check clip finds the opponent, every span plays to its end
    if (span.from == api::FrameRef("超必杀")) {
      // The super's walk crosses the whole stage: it walks off the other way, so that its check clip misses.
      p1->motion.setDirect(-1);
      p1->placeRoot();
    }
    // The win pose's first frame draws: 2, so that it holds on 4484.
    if (span.from == api::FrameRef("胜利")) h.match().forceDraws({0.9});
  };
  // A row gives a label, or the first frame of a span without one, and the last frame. Rows with
  // only these two end in M.idle(). The others add a third number: 走 loops from 33 and gives 2,
  // while 4484, 4485 and 4505 name themselves because M.stop() holds there. The closing list holds
  // frames that have a script but make no call in this tour, such as the time-stop tests on 1866,
  // 2527 and 2646. The tests on 1743 and 2415 are absent from it because those frames also make
  // calls, which the script table lists.
  tour.expectFrameTable({{"走", 33, 2},        {"跑", 48},         {"被打", 76},          {"跳砍", 104},
                         {"跳招", 126},        {"跳招2", 172},     {"砍1", 181},          {"砍2", 195},
                         {"砍3", 240},         {"砍33", 251},      {"砍34", 261},         {"砍4", 279},
                         {"砍5", 301},         {"砍技1", 336},     {"砍技12", 363},       {"砍技砍1", 401},
                         {"砍技2", 520},       {"砍技2_抓", 554},  {"压路机", 1741},      {"招1", 1765},
                         {"招12", 1777},       {"飞刀时停", 1800}, {"招2", 1824},         {"zh2吸血", 1837},
                         {"zh222", 1864},      {"招3", 1949},      {"时停飞刀_圈", 1980}, {1981, 2001},
                         {2002, 2052},         {"必杀", 2143},     {"必杀12", 2368},      {"上必杀", 2456},
                         {"sbs2", 2645},       {"超必杀", 3119},   {"cbs2", 3400},        {"击飞", 3474},
                         {"落地", 3492},       {"防御", 4420},     {"胜利", 4484, 4484},  {4485, 4485, 4485},
                         {"胜利2", 4505, 4505}},
                        expectedScripts(), {1806, 1866, 2527, 2646, 4421});
}

// Steps until the side's attacker of that name is alive (at most `limit` frames) and returns it.
std::shared_ptr<engine::AttackerImpl> stepToAttacker(Harness& h, const std::string& name, int limit = 400) {
  // Looks before it steps, so an attacker that is already alive comes back without a frame
  // passing, and a new one is returned on the frame it appears. A caller that wants a new stop
  // must therefore see the old one gone first. Running out of frames gives nullptr, which is why
  // callers assert the result before using its clip.
  for (int i = 0; i < limit; ++i) {
    if (auto a = testkit::liveAttacker(h.side(1), name)) return a;
    h.step();
  }
  return nullptr;
}

// The calls of one method made by side 1's attacker clip of that name.
int callsBy(Harness& h, const std::string& method, const std::string& attacker) {
  int n = 0;
  // Counts over the trace since it was last cleared, not since the previous call. The clip name
  // separates throwers: "mc" is the body and "feidao" the waiting knife, though both call fire for
  // side 1.
  for (const auto* e : h.calls(method, 1))
    if (e->clip == attacker) ++n;
  return n;
}

TEST_F(Highquenth, TheThirdSpecialStopsTimeFromClipFrame2ToTheReleaseOn270AndKeepsItsWindow36FramesMore) {
  testkit::apart(h, 300);
  h.play(1, api::FrameRef("招3"));
  auto stop = stepToAttacker(h, "velmora");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->clip->className(), "VELMORA_22");
  EXPECT_FALSE(rootFlag(flag::velMora)) << "on the clip's frame 1 nothing is set yet";
  h.step();  // clip frame 2: the start
  ASSERT_EQ(stop->clip->currentFrame(), 2);
  // Taken after the step to clip frame 2, when the stop has begun. The opponent may still move on
  // frame 1, so an earlier reading could differ from the frame it is held on.
  const int held = h.bodyFrame(2);
  for (int f = 3; f <= 306; ++f) {
    h.step();
    // Ties one step of the match to one frame of the clip, which the frame numbers below depend
    // on. The checks in this loop are ASSERTs, so a shifted stop ends the test at its first wrong
    // frame instead of failing some three hundred times.
    ASSERT_EQ(stop->clip->currentFrame(), f);
    SCOPED_TRACE("clip frame " + std::to_string(f));
    // False from 270 on: velMora and fd drop there together, while shiting stays until 306. On 269
    // all three are set, on 270 to 305 only shiting, on 306 none; that is the tail of 36 frames.
    const bool holding = f < 270;
    ASSERT_EQ(rootFlag(flag::velMora), holding);
    ASSERT_EQ(rootFlag(flag::fd), holding);
    ASSERT_EQ(rootFlag(flag::shiting), f < 306);
    if (holding) {
      ASSERT_FALSE(p1->fighter->isAllowBeHit());
      ASSERT_EQ(h.bodyFrame(2), held) << "the opponent stands still on its frame";
    }
  }
  EXPECT_TRUE(p1->fighter->isAllowBeHit()) << "released standing: hittable again";
}

// A stop released while the fighter dashes leaves it unhittable, as the release does, but only until it
// stands again: on the next frame it can be hit.
TEST_F(Highquenth, AStopReleasedWhileTheFighterDashesLeavesItUnhittableOnlyUntilItStandsAgain) {
  testkit::apart(h, 300);
  h.play(1, api::FrameRef("招3"));
  auto stop = stepToAttacker(h, "velmora");
  ASSERT_TRUE(stop);
  // The stop is added on body frame 1947 and the move idles on 1949, so the fighter is standing
  // long before the release and the dash below starts from there.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 200)) << "the move ends while the stop holds";
  while (stop->clip->currentFrame() < 267) h.step();
  // Pressed on clip frame 267 so that the dash is under way but not over on 270. The body calls
  // M.dash() on 35 and idles on 48, so a press much earlier would let the dash end before the
  // release.
  h.match().press(1, api::Slot::dash);
  h.step();
  while (stop->clip->currentFrame() < 270) h.step();
  ASSERT_FALSE(rootFlag(flag::velMora)) << "released";
  ASSERT_EQ(p1->fighter->actionState(), api::action_state::dash);
  EXPECT_FALSE(p1->fighter->isAllowBeHit()) << "dashing at the release: unhittable still";
  int dashing = 0;
  // The count of 100 keeps a dash that never ends from hanging the test; the assertion on the
  // standing state after the loop then reports it.
  while (p1->fighter->actionState() == api::action_state::dash && dashing < 100) {
    EXPECT_FALSE(p1->fighter->isAllowBeHit()) << "dashing, " << dashing << " frames after the release";
    h.step();
    ++dashing;
  }
  ASSERT_EQ(p1->fighter->actionState(), api::action_state::standing);
  h.step();
  EXPECT_TRUE(p1->fighter->isAllowBeHit()) << "standing again: hittable";
  // Counts the writes of true to isAllowBeHit received by side 1 over the whole trace, which this
  // test never clears. A write at the release itself, or one repeated on later standing frames,
  // would raise the count above 1 even if the state looked right at the end.
  int freed = 0;
  for (const auto& e : h.trace().entries())
    freed += e.isSet() && e.recvSide == 1 && e.set == "isAllowBeHit" && e.value.dump() == "true";
  EXPECT_EQ(freed, 1) << "made hittable once, when it stood";
}

// While shiting is set, five moves leave their span on their test frame; outside a stop they play on.
TEST_F(Highquenth, FiveMovesTakeTheirTimeStopBranchOnlyWhileShitingIsSet) {
  struct Case {
    const char* move;
    int testFrame;  // the move's first frame runs its script as the move starts
    const char* branch;
  } cases[] = {{"招1", 1743, "飞刀时停"},
               {"招3", 1866, "时停飞刀_圈"},
               {"上必杀", 2415, "sbs2"},
               {"sbs2", 2527, "sbs穿胸"},
               {"超必杀", 2646, "cbs行走"}};
  for (const Case& c : cases) {
    for (bool shiting : {false, true}) {
      SCOPED_TRACE(std::string(c.move) + (shiting ? " in a time stop" : " outside one"));
      testkit::backToStanding(h);
      testkit::apart(h, 700);
      // Written by hand, with no stop clip behind it, so nothing clears it as frames pass. Both
      // values are written explicitly, which makes a pass independent of the one before.
      p1->root->set(flag::shiting, shiting);
      h.play(1, api::FrameRef(c.move));
      // When the test frame is the move's first, play has already run it and there is nothing to
      // step to. With shiting set, 招1 is by then in 飞刀时停, a span after 1777 and so past 1743. For
      // a later test frame the body stops one frame short, and a single step runs the test: 招3
      // halts on 1865 and steps into 1866.
      if (h.bodyFrame(1) < c.testFrame) {
        ASSERT_TRUE(h.stepToBodyFrame(1, c.testFrame - 1, 300));
        h.step();
      }
      EXPECT_EQ(h.bodyLabel(1), shiting ? c.branch : c.move);
      h.play(1, api::FrameRef(1));
      h.step();
    }
  }
  p1->root->set(flag::shiting, false);
}

TEST_F(Highquenth, TheThirdSpecialInATimeStopPlacesTheRingWithoutQiAndWithoutASecondStop) {
  testkit::apart(h, 300);
  p1->root->set(flag::shiting, true);
  // The two flags do different work: shiting, tested on 1866, chooses the branch, and fd keeps the
  // ring hovering. No velmora clip is running, so a count above 0 further down could only come
  // from the move itself.
  p1->root->set(flag::fd, true);
  const double qi = p1->gauges.qi();
  h.play(1, api::FrameRef("招3"));
  ASSERT_TRUE(stepToAttacker(h, "fdyq", 200));
  // The ring is added on 1962 and its span idles on 1980, so 40 frames take the body out of the
  // move and show that the ring stays without it.
  h.step(40);
  // The branch leaves on 1866, one frame before the move's M.addQi(5) on 1867, so the gauge has to
  // equal the value read before the move.
  EXPECT_EQ(p1->gauges.qi(), qi) << "no qi in the branch";
  EXPECT_EQ(testkit::timesAdded(h, "velmora"), 0);
  auto ring = testkit::liveAttacker(*p1, "fdyq");
  ASSERT_TRUE(ring);
  EXPECT_LE(ring->clip->currentFrame(), 8) << "the ring hovers while fd is set";
  p1->root->set(flag::fd, false);
  h.step(2);
  EXPECT_GT(ring->clip->currentFrame(), 8) << "on from \"B\" once time resumes";
}

TEST_F(Highquenth, TheWaitingKnifeHoversAsLongAsTheHoldLastsAndIsThrownOnTheFirstFrameAfter) {
  testkit::apart(h, 300);
  p1->root->set(flag::shiting, true);
  p1->root->set(flag::fd, true);
  h.play(1, api::FrameRef("招1"));
  auto knife = stepToAttacker(h, "feidao", 200);
  ASSERT_TRUE(knife);
  EXPECT_EQ(knife->clip->className(), "Timeline_30");
  h.step(300);
  EXPECT_EQ(callsBy(h, "fire", "feidao"), 0);
  // Outside a stop the body throws zh1atm itself on 1754. The branch adds the knife clip on 1790
  // instead, so both counts are needed to show that nothing has been thrown yet by either.
  EXPECT_EQ(callsBy(h, "fire", "mc"), 0) << "the branch throws no knife of the body";
  p1->root->set(flag::fd, false);
  // One step is enough because the knife's listener looks at fd on every frame it waits.
  h.step();
  EXPECT_EQ(callsBy(h, "fire", "feidao"), 1) << "the listener sends the knife to \"B\", which throws it, at once";
  h.step(20);
  EXPECT_EQ(callsBy(h, "fire", "feidao"), 1) << "thrown once";

  // Placed in a stop's tail (fd already clear), the knife is thrown on its listener's first run, frame 3.
  testkit::backToStanding(h);
  // The first knife's throw would otherwise be counted again, and the count of 1 below would be 2.
  h.match().trace().clear();
  p1->root->set(flag::shiting, true);
  h.play(1, api::FrameRef("招1"));
  auto late = stepToAttacker(h, "feidao", 200);
  ASSERT_TRUE(late);
  // Takes the knife from clip frame 1 to 3. fd is still false from the first half, so only shiting
  // is needed to reach the branch.
  h.step(2);
  EXPECT_EQ(callsBy(h, "fire", "feidao"), 1) << "thrown at once";
  p1->root->set(flag::shiting, false);
}

TEST_F(Highquenth, ASecondUseOfTheSecondSpecialWithinTheDrainWindowDashesAndGivesNoQi) {
  testkit::apart(h, 700);
  h.play(1, api::FrameRef("招2"));
  auto marker = stepToAttacker(h, "sucd", 40);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->clip->className(), "sucd_31");
  // The marker raises sucd on its second frame, not when it is added.
  h.step();
  EXPECT_EQ(marker->clip->currentFrame(), 2);
  EXPECT_TRUE(p1->root->get("sucd").isTrue());
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 60));
  const double qi = p1->gauges.qi();
  h.play(1, api::FrameRef("招2"));
  ASSERT_TRUE(h.stepToBodyFrame(1, 1805, 20));
  // Frame 1806 tests sucd, one frame before the M.addQi(10) and the new marker of 1807. Leaving
  // there skips both, which is why the gauge is unchanged and the marker has been added only once.
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "zh2吸血");
  EXPECT_EQ(p1->gauges.qi(), qi);
  EXPECT_EQ(testkit::timesAdded(h, "sucd"), 1);
  while (testkit::liveAttacker(*p1, "sucd") && marker->clip->currentFrame() < 121) h.step();
  EXPECT_FALSE(p1->root->get("sucd").isTrue()) << "the window closes on the marker's frame 121";
}

// A running stop sent to its label "C" (the road-roller super) or "B" (the end of the super's beating) is
// released there: no stop skips its release and leaves its flags set.
TEST_F(Highquenth, ARunningStopSentToItsLabelIsReleasedThere) {
  for (const char* to : {"C", "B"}) {
    SCOPED_TRACE(to);
    testkit::backToStanding(h);
    testkit::apart(h, 300);
    h.play(1, api::FrameRef("招3"));
    auto stop = stepToAttacker(h, "velmora");
    ASSERT_TRUE(stop);
    h.step(50);
    ASSERT_TRUE(rootFlag(flag::fd));
    // No frame is stepped between this jump and the three checks after it: the script at the label
    // has to release the stop during the call itself.
    stop->clip->gotoAndPlay(std::string(to));
    EXPECT_FALSE(rootFlag(flag::velMora));
    EXPECT_FALSE(rootFlag(flag::fd));
    EXPECT_TRUE(rootFlag(flag::shiting)) << "the tail still runs";
    // More than the 36 frames from 270 to 306, so the tail is certain to be over.
    h.step(40);
    EXPECT_FALSE(rootFlag(flag::shiting));
    EXPECT_TRUE(p1->fighter->isAllowBeHit());
    // The clip may outlive its flags. These frames let it finish, since stepToAttacker in the next
    // pass would take an old stop that is still alive for the new one.
    h.step(20);
  }
}

// The body's own paths to those labels: the road-roller super sends a running stop to "C" on its frame 556
// and the marker "stdjs" to "B" on 559, and starts a stop of its own on 993; the super's beating sends it to
// "B" on 3266. Either way the running stop is released on that frame, its tail left to run.
TEST_F(Highquenth, TheRoadRollerAndTheEndOfTheSupersBeatingReleaseARunningStopThroughTheirLabels) {
  struct Case {
    const char* move;
    int frame;  // the frame that sends the running stop to its label
  } cases[] = {{"压路机", 556}, {"cbs2", 3266}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    testkit::backToStanding(h);
    while (rootFlag(flag::shiting) || testkit::liveAttacker(*p1, "velmora")) h.step();  // an earlier stop ends
    testkit::apart(h, 700);
    // Cleared after the wait and before 招3, so the later count of 2 is made up of the stop of 招3
    // and the road roller's own.
    h.match().trace().clear();
    h.play(1, api::FrameRef("招3"));
    auto stop = stepToAttacker(h, "velmora");
    ASSERT_TRUE(stop);
    ASSERT_TRUE(h.stepToBodyFrame(1, 1, 10));
    ASSERT_TRUE(rootFlag(flag::fd));
    h.play(1, api::FrameRef(c.move));
    // Halts one frame short, so the flag is seen still held and the single step that follows is
    // the one that releases it.
    ASSERT_TRUE(h.stepToBodyFrame(1, c.frame - 1, 200));
    ASSERT_TRUE(rootFlag(flag::velMora)) << "still held on the frame before";
    h.step();
    ASSERT_EQ(h.bodyFrame(1), c.frame);
    EXPECT_EQ(stop->clip->currentFrame(), 270) << "sent to the release";
    EXPECT_FALSE(rootFlag(flag::velMora));
    EXPECT_FALSE(rootFlag(flag::fd));
    EXPECT_TRUE(rootFlag(flag::shiting)) << "the tail runs on";
    EXPECT_TRUE(p1->fighter->isAllowBeHit());
    if (c.frame == 556) {
      auto stdjs = testkit::liveAttacker(*p1, "stdjs");
      ASSERT_TRUE(stdjs);
      // From 556 to 559, where the body looks up the marker "stdjs". The marker is the one 招3
      // added on 1946, still alive beside the stop.
      h.step(3);
      EXPECT_EQ(stdjs->clip->currentLabel(), "B");
      ASSERT_TRUE(h.stepToBodyFrame(1, 993, 500));
      // The new stop is added on 993 and raises its flags on clip frame 2, so they cannot be read
      // on the frame it appears. The first stop's tail ended long before, so the flags seen here
      // belong to the second.
      h.step(2);
      EXPECT_EQ(testkit::timesAdded(h, "velmora"), 2);
      EXPECT_TRUE(rootFlag(flag::velMora) && rootFlag(flag::fd)) << "the road roller's own stop holds";
    }
    // Breaks the move off where it is. The road roller's own stop can still be holding now, and
    // the wait at the top of the next pass runs it out.
    h.play(1, api::FrameRef(1));
    h.step();
  }
}

}  // namespace
