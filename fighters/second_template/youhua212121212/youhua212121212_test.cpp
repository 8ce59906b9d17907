// The fighter 优化212121212, loaded as a module into a match of the stand-in engine: its three form frames
// and the counter, its first two bodies, the hiding special, the switching special and the form timer, and
// the whole chain through both passages and back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/ulbre.so";

// Each row is the move's name followed by its moveDef arguments in order, and the rows stand in
// the order in which the table adds them. The place matters: secondFormRows() picks two rows by
// index. tk, kj21, kj2, sh1, sh12, sh2 and cbs come from the shared second-template rows, so a
// change there shows up here too.
const std::vector<std::string> kFirstFormRows = {
    "tk 30 2 2 6 300 0 false",     "tz 15 2 1 0 300 0 false",    "k1 20 2 3 0 300 0 false",
    "k2 30 2 2 0 400 0 false",     "k4 10 2 3.7 0 700 0 false",  "k41 20 3 4 0 400 0 false",
    "k42 30 3 8 0 400 1 false",    "kk 70 3 0 0 400 0 false",    "zq 40 6 7 0 400 1 false",
    "k3 40 3 3 0 600 0 false",     "kj1 80 3 5 0 0 1 true",      "zz 30 1 4 0 0 0 true",
    "kj21 20 1 1 0 100 0 false",   "kj2 60 4 1 -10 500 0 false", "zh1 20 2 4.8 0 300 0 false",
    "zh 70 3 6 0 300 1 false",     "zh2 170 3 0 0 700 0 false",  "zh3 20 1 2 0 300 0 false",
    "sh1 0 11 0 0 1000 0 true",    "sh12 50 3 5 0 1000 0 false", "sh2 0 11 0 0 1000 0 true",
    "sh22 150 3 10 -10 0 1 false", "i1 80 3 0 0 3000 0 false",   "i2 240 8 10 0 0 1 false",
    "wi1 10 0 0 0 300000 0 false", "wi2 250 6 3 -8 0 1 false",   "cbs 450 5 40 0 0 1 false",
};

// Works on a copy, so the first form's rows stay as they are for the other cases. A row inserted
// before zh2 or i2 shifts the two indices below.
std::vector<std::string> secondFormRows() {
  std::vector<std::string> rows = kFirstFormRows;
  // Index 16 counts from tk at 0; the power falls from 170 to 100.
  rows[16] = "zh2 100 3 0 0 700 0 false";
  // The hitType falls from 8 to 7, and the power stays 240.
  rows[23] = "i2 240 7 10 0 0 1 false";
  return rows;
}

// The tests put the fighters 2000 apart, so the stage gets a width of 6000 to hold that gap.
engine::MatchOptions wideStage() {
  engine::MatchOptions o;
  o.rules.stageLeft = -3000;
  o.rules.stageRight = 3000;
  return o;
}

// Starts a duel against the probe directly on the given root frame, 2 unless a subclass says
// otherwise. The opponent loses no health, so the hits of long runs cost it nothing.
struct Youhua : ::testing::Test, testkit::Duel {
  explicit Youhua(int form = 2) : Duel(kMovie, form, testkit::kProbe, wideStage()) { p2->hits.setAllowLoseHp(false); }
  void apart(double gap) { testkit::apart(h, gap); }
  // Reads the number on the root, not on the body, which is why the count outlives a change of
  // body. It is NaN until root frame 2 has run.
  double counter() const { return p1->root->get("wu").number(); }
  // Plays the counted move to its end and tells whether it took the "qq" branch.
  bool useCountedMove() {
    // Sets the gap again before each use, because moves shift the fighter and a touch would
    // disturb the run.
    apart(2000);
    h.play(1, "砍技1");
    // Stops one frame before countUse() runs on 271. EXPECT is used since ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(h.stepToBodyFrame(1, 270));
    h.step();
    // After a single step the body is either on 271, still under "砍技1", or has jumped to 294, the
    // label "qq". Reading the label later would not do: both paths end in idle.
    const bool branch = h.bodyLabel(1) == "qq";
    // Frame 1 means idle has brought the body back to standing. The longer path from here, 294 to
    // 316, takes about 23 frames, well inside the limit of 60.
    EXPECT_TRUE(h.stepToBodyFrame(1, 1, 60));
    return branch;
  }
  // Steps until the form event count reaches n.
  bool stepToForms(size_t n, int limit = 400) {
    // n is the total since the match began, not the number of further switches: after one switch,
    // 2 waits for the next. The result is false when the limit runs out or when the count is
    // already above n. The limit of 400 leaves room for the form timer's 302 frames.
    for (int i = 0; i < limit && h.events("form").size() < n; ++i) h.step();
    return h.events("form").size() == n;
  }
};
// Starting on root frame 3 skips the first form's set-up, so the counter is still NaN here unless
// a test writes it.
struct YouhuaSecond : Youhua {
  YouhuaSecond() : Youhua(3) {}
};

// ---- set-ups ---------------------------------------------------------------------------------------------

TEST(YouhuaSetUp, EachFormFrameDefinesItsMovesThenFacesCriesSettingsAndOnlyTheFirstResetsTheCounter) {
  struct Case {
    int form;
    std::vector<std::string> rows;
    std::vector<std::string> rest;
    const char* body;
  };
  // The three numbers are speed, jumpPower and heavy, as passed to st::setup() for both of the
  // first two forms.
  std::vector<std::string> first = secondkit::firstFormRest(7, 15, 3);
  // The write comes from the afterInit hook, hence its place at the end of the expected trace. The
  // second form has no such hook, so its case uses the plain list.
  first.push_back("root.wu=(0)");  // after initMc
  const Case cases[] = {
      {2, kFirstFormRows, first, "Savrek全动作_1"},
      {3, secondFormRows(), secondkit::firstFormRest(7, 15, 3), "SavrekZarvo全动作_37"},
      {4, secondkit::kThirdSetRows, secondkit::kThirdSetRest, "SavrekTiskra化全动作_39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("root frame " + std::to_string(c.form));
    // A new harness for each form keeps the trace down to one set-up.
    Harness h;
    Side& s = h.load(1, kMovie, c.form);
    testkit::expectSetUp(testkit::setUpOf(h.trace(), 1), c.rows, c.rest);
    EXPECT_EQ(s.bodyClip()->className(), c.body);
    // The counter holds no number until frame 2 runs.
    if (c.form != 2) {
      // isnan() is needed because NaN compares unequal even to itself, so an equality check could
      // not pass.
      EXPECT_TRUE(std::isnan(s.root->get("wu").number()));
    }
    if (c.form == 2) {
      EXPECT_EQ(s.root->get("wu").number(), 0);
    }
  }
}

TEST(YouhuaSetUp, AFormFrameBeforeTheFighterControllerDefinesNothingAndLeavesTheCounterUnset) {
  Harness h;
  h.load(2, testkit::kProbe);
  auto root = testkit::freshRoot(h, kMovie);
  // Goes to the very frame whose set-up would write 0. A counter that is still NaN afterwards
  // shows that the hook did not run.
  root->gotoAndStop(2);
  EXPECT_TRUE(root->get("wu").isNumber());
  EXPECT_TRUE(std::isnan(root->get("wu").number()));
  // Looks at the clip's name, so an initMc call made by another clip does not count against the
  // fresh root.
  for (const auto* e : h.calls("initMc")) EXPECT_NE(e->clip, "fresh");
}

// ---- the first two bodies --------------------------------------------------------------------------------

// Every scripted frame of the first body, with its calls, as the tour plays it: apart, so that no hit lands
// and no check clip touches; the first use of the counted move takes the branch, the second plays on.
testkit::Frames firstBodyFrames() {
  // The key is the body frame and the value its calls in script order, joined by spaces; swapping
  // two actions within one at(...) therefore breaks the match. Area spans make no call and are not
  // listed.
  testkit::Frames m = {
      {12, "E.walk()"},
      {20, "E.walk()"},
      {27, R"(M.loop("走"))"},
      {35, "M.dash(5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.dash()"},
      {46, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {87, "M.setAirMove(true)"},
      {94, R"(M.setSkillAIR("跳招"))"},
      {98, "M.idle()"},
      {103, R"(M.addQi(5) M.isApplyG(false) M.movePercent(-0.25,-0.4) M.addAttacker("gastrel",{"applyG":false}))"},
      {124, "M.stopMove() M.isApplyG(true)"},
      {125, "M.idle()"},
      {135, R"(M.setAttack("砍2") M.setZhao1() M.setBisha())"},
      {140, "M.idle()"},
      {147, "M.movePercent(0.5,0)"},
      {150, "M.stopMove()"},
      {152, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2())"},
      {158, "M.idle()"},
      {166, "M.movePercent(0.7,0)"},
      {168, "M.stopMove()"},
      {175, R"(M.setSkill2() M.setAttack("砍4") M.setBishaSUPER() M.setZhao2())"},
      {178, "M.idle()"},
      {230, "M.idle()"},
      {271, R"(M.gotoAndPlay("qq"))"},
      {272, "M.addQi(10)"},
      {287, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {293, "M.idle()"},
      {310, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {316, "M.idle()"},
      {408, "M.addQi(10)"},
      {462, "M.isApplyG(true) M.stopMove()"},
      {465, "M.setAirMove(false) M.isApplyG(true) M.stopMove()"},
      {485, "M.idle()"},
      {487, "M.addQi(5)"},
      {492, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {517, "M.idle()"},
      {519, "M.addQi(10)"},
      {520, R"(M.addQi(10) M.movePercent(3) M.setHitTarget("zh20atm","招21") E.dash() E.shadow(-200,-200,-200))"},
      {523, "M.dampingPercent(0.6)"},
      {526, "E.endShadow()"},
      {531, "M.setBishaSUPER() M.setBisha() M.setZhao3() M.setZhao1()"},
      {574, "M.idle()"},
      {576, "M.addQi(5)"},
      {619, "M.idle()"},
      {649, "M.addQi(10)"},
      {654, "M.movePercent(1) M.dampingPercent(0.2)"},
      {666, "M.idle()"},
      {691, "M.addQi(20)"},
      {709, "M.idle()"},
      {731, R"(E.bisha(false,"Savrek1"))"},
      {760, "E.endBisha()"},
      {790, "M.idle()"},
      {791, R"(E.bisha(false,"Savrek1"))"},
      {804, "E.endBisha()"},
      {822, "M.idle()"},
      {843, "M.idle()"},
      {845, R"(E.bisha(false,"Savrek1"))"},
      {899, "E.endBisha()"},
      {900, R"(M.addAttacker("gastrel",{"applyG":false}))"},
      {903, "F.doZarvu()"},
      {1071, R"(E.bisha(false,"Savrek1"))"},
      {1084, "E.endBisha()"},
      {1088, "E.shine(9697014)"},
      {1112, "M.endAct()"},
      {1142, "M.idle()"},
      {1151, R"(E.bisha(false,"Savrek1"))"},
      {1163, "E.endBisha()"},
      {1169, "E.shine(9697014)"},
      {1183, "M.endAct()"},
      {1193, "M.idle()"},
      {1206, R"(E.bisha(true,"Savrek2"))"},
      {1222, "E.endBisha()"},
      {1227, "E.shine(9697014) E.shine()"},
      {1252, "M.endAct()"},
      {1260, "M.idle()"},
      {1364, "M.idle()"},
      {1384, "M.idle()"},
      {1454, "M.idle()"},
      {1495, "M.stop()"},
      {1523, "M.stop()"},
      {1538, R"(E.startZarvu("SavrekZarvo"))"},
      {1603, "E.shine(9697014) E.startShake(0,3)"},
      {1623, "F.doZarvu()"},
  };
  // The two hover loops interleave without meeting: 425, 430 up to 455 turn gravity off, and 429,
  // 434 up to 459 make the tiny upward move.
  for (int f = 425; f <= 455; f += 5) m[f] = "M.setAirMove(true) M.isApplyG(false)";
  for (int f = 429; f <= 459; f += 5) m[f] = "M.move(0,-0.0001)";
  // With the fighters apart justHit answers no, so the query is the one call on these frames and
  // no pin follows.
  for (int f = 556; f <= 559; ++f) m[f] = R"(F.justHit("zh2",false))";
  // The same holds for the hiding script: the query is logged, and neither the hiding nor the
  // guard comes after it.
  for (int f = 764; f <= 767; ++f) m[f] = R"(F.justHit("i1",false))";
  for (int f = 813; f <= 816; ++f) m[f] = R"(M.setHitTarget("wi1","zubo"))";
  return m;
}

// The second body: three changes of the first.
testkit::Frames secondBodyFrames() {
  testkit::Frames m = firstBodyFrames();
  // The second body's grab idles on 568, so 574 has no script there and must leave the table.
  m.erase(574);
  m[568] = "M.idle()";
  m.erase(899);
  // Assigning replaces the first body's entry, the timer spawn on 900, which this body does not
  // have. The cut-in's end moves here from 899.
  m[900] = "E.endBisha()";
  return m;
}

// Lists the spans to play so that the body's frames are covered. A third number is the frame
// reached after the span's last one, where that is not standing: 27 loops to 2, 271 jumps to 294,
// and the end poses stay where they stop. The counted move needs two entries, one for each path.
std::vector<testkit::TourSpan> bodyTour(int grabIdle) {
  std::vector<testkit::TourSpan> spans = {{"走", 27, 2},  {"跑", 49},          {"被打", 79},     {"跳", 98},
                                          {"跳招", 125},  {"砍1", 140},        {"砍2", 158},     {"砍3", 178},
                                          {"砍4", 230},   {"砍技1", 271, 294}, {272, 293},       {"qq", 316},
                                          {"砍技2", 485}, {"招1", 517},        {"招2", grabIdle}};
  // With an idle on 568 the playhead does not reach 569 to 574, so they are declared apart instead
  // of played. With 574 there is no such rest.
  if (grabIdle < 574) spans.push_back(testkit::playedElsewhere(grabIdle + 1, 574));
  // "必杀2" and "变身" end in doZarvu, which replaces the body being toured, so they are left to the
  // tests that follow a form change.
  for (testkit::TourSpan s : std::vector<testkit::TourSpan>{{"招3", 619},
                                                            {"抓1", 666},
                                                            {"抓2", 709},
                                                            {"必杀", 790},
                                                            {"上必杀", 822},
                                                            {"zubo", 843},
                                                            testkit::playedElsewhere("必杀2", 903),
                                                            {"必杀3", 1142},
                                                            {"必杀4", 1193},
                                                            {"超必杀", 1260},
                                                            {"击飞", 1364},
                                                            {"防御", 1384},
                                                            {"跳砍", 1454},
                                                            {"胜利", 1495, 1495},
                                                            {"胜利2", 1523, 1523},
                                                            testkit::playedElsewhere("变身", 1623)})
    spans.push_back(s);
  return spans;
}

TEST_F(Youhua, EveryScriptedFrameOfTheFirstBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  // Spans with a dash or a lunge move the fighter, so the gap is restored before each one.
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(2000); };
  // 784 and 789 show the opponent: a write to its root, no call.
  tour.expectFrameTable(bodyTour(574), firstBodyFrames(), {784, 789});
}

TEST_F(YouhuaSecond, EveryScriptedFrameOfTheSecondBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // From NaN the counter would stay NaN, since adding one changes nothing and no comparison with 1
  // holds. The branch to "qq" would then not be taken, and the table expects it on the first use.
  p1->root->set("wu", 0.0);  // as the first form leaves it
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(2000); };
  // One silent frame here against two in the first body: this version does not show the opponent
  // on 784.
  tour.expectFrameTable(bodyTour(568), secondBodyFrames(), {789});
}

// Standing, walking, landing, guarding and the hurt labels, in both bodies of the counted move.
TEST(YouhuaLabels, BothBodiesCarryTheLabelsEveryFighterBodyCarries) {
  // Two bodies are loaded separately because the labels belong to the body clip, not to the root.
  for (int form : {2, 3}) {
    SCOPED_TRACE(::testing::Message() << "form " << form);
    testkit::Duel d(kMovie, form);
    for (const char* label : {"站立", "走", "落地", "防御"}) EXPECT_TRUE(d.p1->bodyClip()->hasLabel(label)) << label;
    for (auto label : api::label::kHurtLabels) EXPECT_TRUE(d.p1->bodyClip()->hasLabel(std::string(label))) << label;
  }
}

// ---- the counted move ------------------------------------------------------------------------------------

TEST_F(Youhua, TheCountedMoveTakesItsBranchOnTheFirstUseAndEveryThirdUseAfter) {
  std::vector<bool> branches;
  std::vector<double> counts;
  // Seven uses make two full rounds of three and the start of a third, so the wrap from 2 to 0 is
  // crossed twice.
  for (int use = 0; use < 7; ++use) {
    const double qi = p1->gauges.qi();
    const bool branch = useCountedMove();
    branches.push_back(branch);
    counts.push_back(counter());
    // The branch adds no qi of frame 272; the plain path does.
    if (branch) {
      EXPECT_EQ(p1->gauges.qi(), qi) << "use " << use + 1;
    }
  }
  // Starting at 0: use 1 gives 1 and branches, use 2 gives 2, use 3 wraps to 0, and use 4 gives 1
  // and branches again.
  EXPECT_EQ(branches, (std::vector<bool>{true, false, false, true, false, false, true}));
  EXPECT_EQ(counts, (std::vector<double>{1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(Youhua, TheCountGoesOnIntoTheSecondFormAndOnlyTheFirstFormResetsIt) {
  useCountedMove();
  useCountedMove();  // 2
  // The switching special: the second form, the counter kept.
  apart(2000);
  h.play(1, "必杀2");
  ASSERT_TRUE(stepToForms(1));
  // Must be read before the next uses: the counted move spawns its hit clips under the same
  // instance name as the timer.
  const std::uint64_t timerStart = testkit::addedAt(h, "gastrel");
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(counter(), 2);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 10));
  // The kept 2 wraps to 0, so this use takes the plain path; a counter reset by the switch would
  // have branched here.
  EXPECT_FALSE(useCountedMove());  // 0
  EXPECT_TRUE(useCountedMove());   // 1
  // The form timer the special started brings back the first form, whose set-up resets the counter.
  ASSERT_TRUE(stepToForms(2));
  EXPECT_EQ(h.events("form")[1]->fields["root_frame"], 2);
  // Counted from the spawn on body frame 900, not from the switch. The two uses in between take
  // roughly 130 frames, so they fit before the timer ends.
  EXPECT_EQ(h.events("form")[1]->frame, timerStart + 302);
  EXPECT_EQ(counter(), 0);
  EXPECT_TRUE(useCountedMove());
}

// ---- the hiding special ----------------------------------------------------------------------------------

TEST(YouhuaHiding, TheOpponentIsHiddenOnTheFirstFrameTheHoldIsReportedAndShownAgainOnItsFrame) {
  // hiddenFrom and shownOn bound a half-open range: the opponent is already visible again on
  // shownOn.
  struct Case {
    int form;
    int hitOn;  // 0: i1 never hits
    int hiddenFrom, shownOn;
  };
  // The hit lands on 762, but the body first asks for it on 764, so hiding starts there. The first
  // form then shows the opponent on 784, which gives 764 to 783; the second waits for 789, which
  // gives 764 to 788.
  const Case cases[] = {
      {2, 762, 764, 784},
      {3, 762, 764, 789},
      {2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "form " << c.form << ", i1 hits on " << c.hitOn);
    testkit::Duel d(kMovie, c.form, testkit::kProbe, wideStage());
    Harness& h = d.h;
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 2000);
    // Forces the touch on that one body frame, since at a gap of 2000 the area would not reach.
    if (c.hitOn != 0) h.match().touch(1, "i1", c.hitOn, c.hitOn);
    h.play(1, "必杀");
    std::vector<int> hidden;
    // The special spans 710 to 790, 81 frames, so 90 steps cover it, and the label check ends the
    // loop once it is over.
    for (int i = 0; i < 90 && h.bodyLabel(1) == "必杀"; ++i) {
      h.step();
      if (!d.p2->root->visible) hidden.push_back(h.bodyFrame(1));
    }
    EXPECT_EQ(hidden, c.hitOn ? testkit::range(c.hiddenFrom, c.shownOn - 1) : std::vector<int>{});
    // Holds for the case without a hit as well, where the opponent was not hidden at all.
    EXPECT_TRUE(d.p2->root->visible);
  }
}

TEST(YouhuaHiding, ASpecialCutShortShowsTheOpponentAgain) {
  struct Case {
    const char* how;
    std::function<void(testkit::Duel&)> cut;
  };
  const Case cases[] = {
      {"another move", [](testkit::Duel& d) { d.h.play(1, "砍1"); }},
      {"a hit", [](testkit::Duel& d) { testkit::probeHits(d.h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 60);
    h.match().touch(1, "i1", 762, 762);
    h.play(1, "必杀");
    // 770 lies after the last check on 767 and before the first show on 784. From here the
    // special's own show is cut off, and the guard on the root has to bring the opponent back.
    ASSERT_TRUE(h.stepToBodyFrame(1, 770));
    ASSERT_FALSE(d.p2->root->visible);
    c.cut(d);
    h.step(2);
    EXPECT_TRUE(d.p2->root->visible);
  }
}

// ---- grab, switches, timer -------------------------------------------------------------------------------

TEST_F(Youhua, ADashGrabWhoseZh2NeverHitsPinsNothing) {
  apart(2000);
  h.play(1, "招2");
  // Nothing on 549 stops the grab, so it runs on through "招21" even though its check clip touched
  // nothing. 560 is just past the four pin checks.
  ASSERT_TRUE(h.stepToBodyFrame(1, 560));
  EXPECT_TRUE(h.calls("moveTarget", 1).empty());
  // Shows that the check did run on all four frames, so the missing moveTarget comes from its
  // answer and not from a skipped script.
  EXPECT_EQ(h.bodyFramesOf("justHit"), testkit::range(556, 559));
}

TEST_F(Youhua, TheSwitchingSpecialChangesTheFormWithNoCutInAndStartsTheTimerThreeFramesBefore) {
  apart(2000);
  h.play(1, "必杀2");
  ASSERT_TRUE(stepToForms(1));
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_TRUE(h.calls("startZarvu", 1).empty());
  // The spawn is on body frame 900 and doZarvu on 903.
  EXPECT_EQ(h.events("form")[0]->frame, testkit::addedAt(h, "gastrel") + 3);
  EXPECT_EQ(p1->bodyClip()->className(), "SavrekZarvo全动作_37");
  EXPECT_EQ(h.bodyLabel(1), "站立");  // no entrance passage
  // The second form's switching special spawns nothing and goes on to the third form.
  h.play(1, "必杀2");
  ASSERT_TRUE(stepToForms(2));
  EXPECT_EQ(h.events("form")[1]->fields["root_frame"], 4);
  // Still the one spawn of the first form: the second body's switching special adds no timer.
  EXPECT_EQ(testkit::timesAdded(h, "gastrel"), 1);
  EXPECT_EQ(p1->bodyClip()->className(), "SavrekTiskra化全动作_39");
  EXPECT_EQ(h.bodyLabel(1), "出场");
}

// The whole chain: the first form's transformation passage, the second form's (whose body has no entrance,
// so the engine ends the cut-in and shake at the switch), the third form's entrance, and back to the first
// form by the timer that the switching special started.
TEST_F(Youhua, TheChainRunsThroughBothPassagesAndBackToTheFirstFormByTheTimer) {
  apart(2000);
  h.play(1, "必杀2");
  // Stops between the timer's spawn on 900 and the switch on 903, so the timer runs while the form
  // is still the first.
  ASSERT_TRUE(h.stepToBodyFrame(1, 900));
  const std::uint64_t timerStart = testkit::addedAt(h, "gastrel");
  ASSERT_NE(timerStart, 0u);
  // Leave the switching special before its switch, for the transformation passage.
  h.play(1, "变身");
  ASSERT_TRUE(stepToForms(1));
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  ASSERT_EQ(h.events("switch_effects_ended").size(), 1u);
  EXPECT_EQ(h.events("switch_effects_ended")[0]->fields["why"], "no entrance");
  EXPECT_FALSE(p1->fx->zarvu);
  EXPECT_FALSE(p1->fx->shaking);

  h.play(1, "变身");
  ASSERT_TRUE(stepToForms(2));
  EXPECT_EQ(h.events("form")[1]->fields["root_frame"], 4);
  EXPECT_EQ(h.bodyLabel(1), "出场");
  // The last frame of the entrance; the next step reaches standing, where the engine ends the
  // shake.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1039));
  EXPECT_FALSE(p1->fx->zarvu);   // ended by the entrance on 1008
  EXPECT_TRUE(p1->fx->shaking);  // the passage's shake, which no body ends
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_FALSE(p1->fx->shaking);
  ASSERT_EQ(h.events("switch_effects_ended").size(), 2u);
  EXPECT_EQ(h.events("switch_effects_ended")[1]->fields["why"], "entrance ended");

  ASSERT_TRUE(stepToForms(3));
  EXPECT_EQ(h.events("form")[2]->fields["root_frame"], 2);
  // The timer sits outside the bodies and keeps its count through both form changes, so the sum is
  // the same as after a single switch.
  EXPECT_EQ(h.events("form")[2]->frame, timerStart + 302);
  EXPECT_EQ(p1->bodyClip()->className(), "Savrek全动作_1");
  EXPECT_EQ(counter(), 0);
  EXPECT_EQ(p1->fc->speed(), 7);
}

TEST_F(Youhua, TheTimerInTheFirstFormSetsItUpAgainAndResetsTheCycle) {
  apart(2000);
  h.play(1, "必杀2");
  ASSERT_TRUE(h.stepToBodyFrame(1, 901));
  // Taken before the counted move below, whose hit clip goes by the same instance name.
  const std::uint64_t timerStart = testkit::addedAt(h, "gastrel");
  h.play(1, "砍1");  // leave the special before it switches
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 40));
  useCountedMove();  // 1
  // A count other than 0 is needed here, or the reset below could not be seen.
  ASSERT_EQ(counter(), 1);
  ASSERT_TRUE(stepToForms(1));
  // The form event is raised although the fighter already stands on root frame 2, and the set-up
  // runs again.
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 2);
  EXPECT_EQ(h.events("form")[0]->frame, timerStart + 302);
  EXPECT_EQ(counter(), 0);
  // Without the reset the count would go from 1 to 2 and take the plain path.
  EXPECT_TRUE(useCountedMove());
}

}  // namespace
