// The fighter humbrek, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "routines/families/second_template.hpp"
#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;
namespace st = routines::second_template;

namespace {

constexpr const char* kMovie = "assets/fighter/humbrek.so";
constexpr const char* kRootName = "humbrek";

// Each string is a move's name followed by its seven values separated by spaces, so tz reads 40 1
// 0 0 300 0 false. The same list serves the three-form check and the late-controller check below,
// so a changed value has to be altered here once. The names huoyan and huoyan1 come back in the
// whirlwind check, which expects hits from both.
const std::vector<std::string> kMoveRows = {"tk 30 2 2 6 300 0 false",
                                            "tz 40 1 0 0 300 0 false",
                                            "k1 40 2 3 0 300 0 false",
                                            "k2 50 2 2 0 400 0 false",
                                            "k3 70 6 7 0 600 0 false",
                                            "kj1 45 6 4 0 0 1 true",
                                            "kj21 20 1 1 0 100 0 false",
                                            "kj2 60 4 1 -10 500 0 false",
                                            "zh1 55 5 3 0 300 0 false",
                                            "zh2 80 6 8 -3 600 0 false",
                                            "zh3 80 5 5 -5 300 1 false",
                                            "sh1 0 11 0 0 1000 0 true",
                                            "sh12 50 3 5 0 1000 0 false",
                                            "sh2 0 11 0 0 1000 0 true",
                                            "sh22 150 6 10 -10 0 1 false",
                                            "sh223 10 1 0 0 100 0 false",
                                            "sh2233 10 6 2 0 100 1 true",
                                            "huoyan 20 1 0 -0.5 1000 0 true",
                                            "huoyan1 15 7 0 -0.5 1000 1 false",
                                            "su 25 3 0 0 10 0 false",
                                            "sb 40 3 0 0 100 1 false",
                                            "chaoda 10 3 5 0 1000000 0 false",
                                            "chaoda1 15 1 0.3 0 1000000 0 false",
                                            "chaoda2 130 6 10 2 100 1 true",
                                            "lbs 20 1 0 0 100 0 false",
                                            "lj 25 1 0 0 0 0 false",
                                            "lj1 25 6 1 -3 400 0 true",
                                            "she 25 1 1.5 0 250 0 false",
                                            "bs1 80 5 5 0 1000 0 false",
                                            "bs 240 5 10 0 0 1 false",
                                            "sbs 250 5 3 -8 0 1 false",
                                            "cbs 450 5 40 0 0 1 false"};

TEST(HumbrekSetUp, EachFormFrameDefinesItsTableThenFacesCriesAndSettingsAndBindsItsBodyLast) {
  secondkit::expectThreeFormSetUps(kMovie, kRootName, kMoveRows, secondkit::firstFormRest(7, 16, 3));
  // Before the fighter controller nothing; later, the whole set-up.
  testkit::Duel d(kMovie);
  auto root = testkit::freshRoot(d.h, kMovie);
  // Visiting the form frames without a controller must leave no move rows in the trace. The loop
  // ends on frame 4, so the later jump to frame 2 is a real change of frame and can run that
  // frame's script again.
  for (int frame : {2, 3, 4}) root->gotoAndStop(frame);
  EXPECT_TRUE(testkit::setUpOf(d.h.trace(), "fresh").rows.empty());
  // The controller has to be handed over after the empty check and before frame 2 is entered
  // again; that order is what shows that the set-up depends on it.
  root->callMember("setFighterCtrler", Value(d.p1->fc));
  root->gotoAndStop(2);
  testkit::expectSetUp(testkit::setUpOf(d.h.trace(), "fresh"), kMoveRows, secondkit::firstFormRest(7, 16, 3));
}

// Deriving from both the test base and Duel lets test bodies use h, p1 and p2 directly. Googletest
// builds a new fixture object for each test, so no match state passes from one test to the next.
struct Humbrek : ::testing::Test, testkit::Duel {
  Humbrek() : Duel(kMovie) {}
};

// The fire calls as the trace writes them.
const std::string kAirShot =
    R"({"x":{"start":5,"add":1,"max":15},"y":{"start":5,"add":1,"max":15},"hold":60,"hits":1})";
const std::string kStraight = R"({"x":{"start":10,"add":1,"max":20},"y":0,"hold":60,"hits":1})";
const std::string kFast = R"({"x":{"start":20,"add":4,"max":30},"y":0,"hold":2,"hits":3})";
// Start and maximum are both 5 on x, which leaves the add no room to change it. Apart from that
// maximum and the hits, 2 against 1, this record equals kRising.
const std::string kRisingConstant =
    R"({"x":{"start":5,"add":1,"max":5},"y":{"start":-2,"add":-0.5,"max":-8},"hold":5,"hits":2})";
const std::string kRising =
    R"({"x":{"start":5,"add":1,"max":15},"y":{"start":-2,"add":-0.5,"max":-8},"hold":5,"hits":1})";
// Builds the text of one call from the child's name and its record: fire("zh1atm", kStraight)
// gives M.fire("zh1atm",{"x":{"start":10, and so on. The record goes in unquoted because it is
// already JSON text.
std::string fire(const char* child, const std::string& record) {
  return std::string(R"(M.fire(")") + child + "\"," + record + ")";
}

// Every scripted frame of the first-form body, with its calls in order.
testkit::Frames expectedScripts() {
  const std::string shine = "E.shine(9697014)";
  testkit::Frames m = secondkit::layoutOpeningFrames();  // frames 12 to 98, unchanged
  // The opening covers frames 12 to 98 and this list starts at 103, so the two sets share no
  // frame. Calls on one frame are joined by a space in the order they run, and that order matters:
  // at 267 and 394 idle() comes before setAttack("上必杀").
  m.merge(testkit::Frames{
      {103, "M.addQi(10) F.move(0,-1)"},
      {110, fire("tzatm", kAirShot) + " " + shine},
      {119, "M.idle()"},
      {124, "M.idle()"},
      {129, "M.movePercent(0.25,0)"},
      {135, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {140, "M.idle()"},
      {147, "M.movePercent(0.5,0)"},
      {153, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2() M.stopMove())"},
      {161, "M.endAct()"},
      {163, "M.idle()"},
      {167, "M.movePercent(0,0.5) M.dampingPercent(0,0.5)"},
      {174, "M.setSkill1() M.setZhao3() M.setZhao2() M.setDash() M.setBisha()"},
      {185, "M.idle()"},
      {187, "F.moveOnce(75,0) M.setSteelBody(true)"},
      {188, "M.addQi(10)"},
      {201, "M.setBisha()"},
      {205, "M.setSteelBody(false)"},
      {213, "M.endAct()"},
      {219, "M.idle()"},
      {233, "M.idle()"},
      {240, "M.addQi(10)"},
      {251, shine},
      {255, "M.endAct()"},
      {260, "M.setBishaUP() M.setJump()"},
      {267, R"(M.idle() M.setAttack("上必杀"))"},
      {276, "M.addQi(5)"},
      {281, shine},
      {282, fire("zh1atm", kStraight)},
      {285, "M.endAct()"},
      {300, "M.idle()"},
      {308, "M.addQi(10)"},
      {309, "E.shadow(-200,-200,-200)"},
      {319, fire("suatm", kFast)},
      {328, R"(M.dampingPercent(0.6) M.addAttacker("sbatm",{"x":{"moveToTarget":true,"offset":-20},"applyG":false}))"},
      {331, "E.endShadow()"},
      {336, "M.setBishaSUPER() M.setBisha() M.setZhao3() M.setZhao1()"},
      {347, "M.idle()"},
      {372, "M.addQi(5)"},
      {374, fire("lbsatm", kRisingConstant)},
      {376, shine},
      {378, fire("zh3atm", kRising)},
      {386, "M.endAct() M.setDash() M.setJump()"},
      {394, R"(M.idle() M.setAttack("上必杀"))"},
      {409, "M.addQi(10)"},
      {414, "M.movePercent(1) M.dampingPercent(0.2)"},
      {426, "M.idle()"},
      {451, "M.addQi(20)"},
      {456, "M.movePercent(1) M.dampingPercent(0.2)"},
      {469, "M.idle()"},
      {491, R"(E.bisha(false,"Savrek1"))"},
      {519, "E.endBisha()"},
      {522, fire("bs1atm", kStraight) + " " + shine},
      {533, fire("bs1atm", kStraight) + " " + shine},
      {629, "M.idle()"},
      {631, "M.movePercent(0.5) M.dampingPercent(0.05) " + shine},
      {633, R"(E.bisha(false,"Savrek1"))"},
      {645, "E.endBisha()"},
      {651, shine},
      {659, R"(M.addAttacker("xuanfeng",{"x":{"moveToTarget":true,"offset":-115},"applyG":false}))"},
      {665, "M.endAct()"},
      {675, "M.idle()"},
      {772, "M.idle()"},
      {773, R"(E.bisha(true,"Savrek2"))"},
      {814, "E.endBisha()"},
      {819, shine + " E.shine()"},
      {844, "M.endAct()"},
      {1038, "M.idle()"},
      {1144, "M.idle()"},
      {1164, "M.idle()"},
      {1272, "M.idle()"},
      {1294, "M.stop()"},
      {1322, "M.stop()"},
  });
  return m;
}

TEST_F(Humbrek, EveryScriptedFrameOfTheFirstBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  // Each span starts from a standing fighter with the opponent 700 away, so that what one span did
  // to either of them does not colour the calls of the next.
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(h, 2);
    testkit::apart(h, 700);
  };
  // From 跳招 to 开场, the number beside a label is the frame on which expectedScripts() has M.idle(),
  // for example 砍1 with 140. The two victory labels pair with the M.stop() frames 1294 and 1322
  // instead. Moving an end frame means changing both tables.
  tour.expectFrameTable(
      {{"走", 26, 2},        {"跑", 49},           {"被打", 79},     {"跳", 98},     {"跳招", 119},  {"跳砍", 124},
       {"砍1", 140},         {"砍2", 163},         {"砍3", 185},     {"砍技1", 219}, {"砍技2", 233}, {"招1", 267},
       {"招2", 300},         {"招3", 347},         {"招11", 394},    {"招12", 426},  {"招13", 469},  {"必杀", 629},
       {"上必杀", 675},      {"空中必杀", 772},    {"超必杀", 1038}, {"击飞", 1144}, {"防御", 1164}, {"开场", 1272},
       {"胜利", 1294, 1294}, {"胜利2", 1322, 1322}},
      expectedScripts());
}

TEST_F(Humbrek, TheFireTableLaunchesEachShotFromItsChildAndTheSpawnsStandAtTheOpponent) {
  // Each fire call launches a projectile of its own, at the frame the table gives; bs1atm twice, 11 apart.
  // Each fire call launches a projectile of its own, on the frame the table gives; bs1atm twice, 11 apart.
  std::vector<std::string> got;
  // These five spans hold all the fire calls of expectedScripts(): one each in 跳招, 招2 and 招3, two
  // in 招11 (374 and 378) and two in 必杀 (522 and 533).
  for (const char* span : {"跳招", "招2", "招3", "招11", "必杀"}) {
    // A new match per span keeps the trace free of earlier shots, which would otherwise enter the
    // counts below.
    testkit::Duel d(kMovie);
    testkit::apart(d.h, 700);
    d.h.play(1, span);
    // 必杀 runs from 470, just after 招13 ends at 469, to 629, which makes 160 frames; its second
    // shot at 533 falls well inside that.
    d.h.step(160);
    // The key joins frame and child, so the two bs1atm calls stay apart as "522 bs1atm" and "533
    // bs1atm". A call with no clip frame would be filed under 0 and fail the final comparison.
    std::map<std::string, int> firedAt;
    for (const auto* e : d.h.calls("fire", 1))
      firedAt[std::to_string(e->clipFrame.value_or(0)) + " " + e->args[0].get<std::string>()] = 1;
    int launched = 0;
    // addAttacker puts entries in this list too, such as sbatm during 招3, so the launch count
    // takes just those marked as fired.
    for (const auto* e : d.h.events("attacker_added"))
      if (e->fields["how"] == "fire") ++launched;
    EXPECT_EQ(launched, static_cast<int>(firedAt.size())) << span << ": each call its own projectile";
    for (const auto& [k, v] : firedAt) got.push_back(k);
  }
  // std::unique drops equal neighbours, hence the sort first. The sort is by text, which agrees
  // with frame order here because every expected frame number has three digits.
  std::sort(got.begin(), got.end());
  got.erase(std::unique(got.begin(), got.end()), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"110 tzatm", "282 zh1atm", "319 suatm", "374 lbsatm", "378 zh3atm",
                                           "522 bs1atm", "533 bs1atm"}));

  // sbatm and the whirlwind on the opponent's x plus their offset along the facing; y from the body.
  struct Spawn {
    const char* span;
    const char* child;
    double offset;
  };
  for (Spawn s : {Spawn{"招3", "sbatm", -20}, Spawn{"上必杀", "xuanfeng", -115}}) {
    testkit::Duel d(kMovie);
    testkit::apart(d.h, 400);
    d.h.play(1, s.span);
    // sbatm is added at 328, in a span that starts at 301, and xuanfeng at 659, in one that starts
    // at 630, so both appear about halfway through these steps.
    d.h.step(60);
    const engine::TraceEntry* added = nullptr;
    for (const auto* e : d.h.events("attacker_added"))
      if (e->fields["name"] == s.child) added = e;
    ASSERT_NE(added, nullptr) << s.child;
    // With the opponent at x 500 and an offset of -20, a facing of 1 expects 480 and a facing of
    // -1 expects 520. Position and facing are read after the steps, so the check relies on neither
    // having changed since the spawn.
    EXPECT_EQ(added->fields["x"].get<double>(), d.p2->motion.x() + s.offset * d.p1->motion.direct()) << s.child;
  }
  // The whirlwind is a wi__8: its two flames strike as the flame moves.
  testkit::Duel d(kMovie);
  testkit::apart(d.h, 400);
  d.h.play(1, "上必杀");
  // Stops on the very frame that adds the whirlwind, so that it can be looked up while it is live.
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 659, 100));
  auto whirl = testkit::liveAttacker(*d.p1, "xuanfeng");
  ASSERT_NE(whirl, nullptr);
  EXPECT_EQ(whirl->clip->className(), "wi__8");
  d.h.step(60);
  // A set, because a flame may strike more than once and what counts is which moves landed.
  std::set<std::string> flames;
  for (const auto* e : d.h.events("hit"))
    if (e->fields["to"] == 2) flames.insert(e->fields["move"].get<std::string>());
  EXPECT_EQ(flames, (std::set<std::string>{"huoyan", "huoyan1"}));
}

TEST_F(Humbrek, TheLungeJumps75AtOnceUnderArmourFrom187To205) {
  testkit::apart(h, 700);
  h.play(1, "砍技1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 186));
  // Taken on 186, the frame before moveOnce(75,0), so the single step that follows isolates the
  // jump. The 75 is multiplied by the facing, which makes the check hold for either side.
  const double x = p1->motion.x();
  h.step();
  EXPECT_EQ(p1->motion.x(), x + 75 * p1->motion.direct());
  EXPECT_TRUE(p1->fighter->isSteelBody());
  // 204 is the last armoured frame, since setSteelBody(false) runs on 205; checking both sides of
  // the change catches a shift by one frame.
  ASSERT_TRUE(h.stepToBodyFrame(1, 204));
  EXPECT_TRUE(p1->fighter->isSteelBody());
  h.step();
  EXPECT_FALSE(p1->fighter->isSteelBody());
}

TEST_F(Humbrek, AnAttackRightAfterTheMovesThatEndOnUpperSuperPlaysItInsteadOfTheChain) {
  // These are the two moves whose closing frame, 267 or 394, calls setAttack("上必杀") after idle().
  for (const char* move : {"招1", "招11"}) {
    testkit::Duel d(kMovie);
    testkit::apart(d.h, 700);
    d.h.play(1, move);
    // Waits up to 200 steps for the body to return to frame 1, by which time the move's closing
    // frame has filled the attack slot. Pressing earlier would test the move itself rather than
    // the standing state after it.
    ASSERT_TRUE(d.h.stepToBodyFrame(1, 1, 200)) << move;
    EXPECT_EQ(testkit::slotText(*d.p1, api::Slot::attack), "上必杀");
    d.h.match().press(1, api::Slot::attack);
    // One step is all the press gets, so the body must enter 上必杀 at once.
    d.h.step();
    EXPECT_EQ(d.h.bodyLabel(1), "上必杀") << move;
  }
}

}  // namespace
