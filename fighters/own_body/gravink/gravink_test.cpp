// The fighter Gravink, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/gravink.so";
constexpr const char* kRootName = "Gravink";
constexpr const char* kFigure = "SU_stand";

const std::vector<std::string> kMoveRows = {
    "kj1 15 2 2 2 400 0 false",  "ku1 50 2 -5 0 300 0 true",  "j1 25 2 2 0 400 0 false",     "j2 15 2 1 0 400 0 false",
    "j3 20 2 2 -2 500 0 false",  "sj1 35 3 7 0 400 1 false",  "wu1 30 3 4 -5 400 1 false",   "u1 0 0 -10 0 150 0 true",
    "su1 20 2 1 0 400 0 false",  "su2 30 3 7 -2 400 1 false", "wj1 20 2 1 -5 600 0 false",   "i1 0 0 -15 0 200 0 true",
    "i2 20 2 0 0 400 0 false",   "i3 20 3 10 -2 600 1 true",  "wi1 400 3 3 4 600 1 true",    "adj1 0 11 3 0 400 0 true",
    "adj2 40 3 3 0 1000 0 true", "adu1 0 11 3 0 400 0 true",  "adu2 100 3 6 -2 1000 1 true", "si1 60 3 1 0 1000 0 true",
    "si2 40 2 0 0 1000 0 true",  "si3 80 3 20 -1 400 1 true"};

// One portrait, three cries and the movement constants; no hit points, no energy; the body last.
const std::vector<std::string> kAfterMoves = {R"(F.defineBishaFace("Gravink1","bsface1"))",
                                              R"(F.defineHurtSound("snd_hurt1"))",
                                              R"(F.defineHurtFlySound("snd_hurt2"))",
                                              R"(F.defineDieSound("snd_hurt3"))",
                                              "F.speed=(8)",
                                              "F.jumpPower=(14)",
                                              "F.heavy=(5)",
                                              "F.defenseType=(1)",
                                              R"(F.initMc("mc"))"};

// The five slots that the rush figure bans, in the order it writes them, and those it never touches.
const std::vector<Slot> kBanned = {Slot::skill1, Slot::zhao1, Slot::zhao3, Slot::zhao2, Slot::skillAIR};
const std::vector<Slot> kUntouched = {Slot::attack,   Slot::attackAIR,  Slot::skill2, Slot::bisha, Slot::bishaUP,
                                      Slot::bishaAIR, Slot::bishaSUPER, Slot::dash,   Slot::jump};

// The movie against the probe, with questions about the rush figure's slots and calls.
struct Rig : testkit::Duel {
  Rig() : Duel(kMovie) {}

  // The banned slots as one text: each slot's label or "-", separated by "|".
  std::string banned() {
    std::string out;
    for (Slot s : kBanned) out += (out.empty() ? "" : "|") + testkit::slotText(*p1, s);
    return out;
  }
  bool allBannedShut() { return banned() == "-|-|-|-|-"; }

  // The figure's calls and writes, each as "<figure frame> <what>", from trace entry `from` on.
  std::vector<std::string> figureDid(size_t from = 0) {
    std::vector<std::string> out;
    const auto& entries = h.trace().entries();
    for (size_t i = from; i < entries.size(); ++i) {
      const engine::TraceEntry& e = entries[i];
      if (e.clip != kFigure || !(e.isCall() || e.isSet())) continue;
      out.push_back(std::to_string(e.clipFrame.value_or(0)) + " " + testkit::text(e));
    }
    return out;
  }
};

struct Gravink : ::testing::Test, Rig {};

TEST_F(Gravink, SetUpDefinesTheTableThenTheFaceCriesAndSettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  EXPECT_EQ(p1->root->totalFrames(), 2) << "one form";
  EXPECT_TRUE(p1->root->get("defineAction").isCallable());
  EXPECT_TRUE(testkit::checkDirects(*p1).empty()) << "no record carries checkDirect";
  display::Clip* body = p1->bodyClip();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->className(), "大聪明_1");
  EXPECT_EQ(body->totalFrames(), 1139);
  EXPECT_TRUE(body->get("Gravink").isTrue()) << "the identity flag";
  EXPECT_EQ(body->currentLabel(), "站立");
}

TEST_F(Gravink, TheFormFrameDoesNothingBeforeTheFighterControllerIsHandedOver) {
  testkit::expectFormFrameWaitsForTheFighterCtrler(h, *p1, kMovie, kMoveRows, kAfterMoves);
}

// Every scripted frame of the body, with its calls in order.
testkit::Frames expectedScripts() {
  const std::string hitSi1 = R"(M.justHitToPlay("si1","SI命中",false,false))";
  return {
      {24, R"(M.loop("走"))"},
      {26, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(128,191,233) E.dash()"},
      {40, "M.idle()"},
      {70, "M.idle()"},
      {73, "M.idle()"},
      {74, "M.setAirMove(true) M.addQi(3)"},
      {80, R"(M.setSkillAIR("跳招"))"},
      {85, "M.idle()"},
      {86, "M.isApplyG(false)"},
      {93, "F.moveOnce(200,0)"},
      {98, "M.idle()"},
      {99, "M.move(7,0)"},
      {100, "M.addQi(5)"},
      {107, "M.damping(0.4,0)"},
      {111, R"(M.setAttack("砍2"))"},
      {118, "M.idle()"},
      {124, R"(M.setAttack("砍3"))"},
      {131, "M.idle()"},
      {133, "M.addQi(5)"},
      {138, R"(M.setAttack("砍技1"))"},
      {145, "M.idle()"},
      {147, "M.addQi(10)"},
      {150, "M.addQi(10)"},
      {159, "M.idle()"},
      {160, "M.addQi(10)"},
      {186, "M.idle()"},
      {188, "M.addQi(15)"},
      {194, R"(M.setAttack("砍2") M.setZhao1("砍技1"))"},
      {206, "M.idle()"},
      {207, R"(M.addAttacker("SU_stand",{"applyG":false}))"},
      {208, "M.addQi(10)"},
      {210, "M.setAllAct()"},
      {267, "M.idle()"},
      {269, "M.addQi(5)"},
      {270, "M.move(0.5,-6)"},
      {273, "M.move(0.5,-14) M.addQi(8)"},
      {278, "M.stopMove()"},
      {280, "M.idle()"},
      {282, "M.addQi(10)"},
      {299, "M.idle()"},
      {301, "M.addQi(20)"},
      {323, "M.idle()"},
      {331, R"(M.setHitTarget("I_check","I碰撞"))"},
      {346, "M.idle()"},
      {347, R"(E.bisha(false,"Gravink1"))"},
      {487, "M.endAct()"},
      {489, "E.endBisha()"},
      {601, "M.idle()"},
      {605, R"(M.setHurtAction("防反成功"))"},
      {662, "M.idle()"},
      {679, "M.idle()"},
      {692, hitSi1},
      {693, hitSi1},
      {694, hitSi1},
      {695, hitSi1},
      {709, "M.idle()"},
      {710, R"(E.bisha(true,"Gravink1"))"},
      {751, "E.endBisha()"},
      {843, "M.idle()"},
      {921, "M.idle()"},
      {938, "M.idle()"},
      {1080, "M.idle()"},
      {1118, "M.stop()"},
      {1139, "M.stop()"},
  };
}

TEST_F(Gravink, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(h, 2);
    testkit::apart(h, 700);  // out of reach: no contact, no hit, every span plays to its end
  };
  tour.expectFrameTable(
      {{"走", 24, 2},   {"跑", 40},           {"跳", 70},          {"落地", 73},    {"跳砍", 85},   {"跳招", 98},
       {"砍1", 118},    {"砍2", 131},         {"砍3", 145},        {"砍技1", 159},  {"砍技2", 186}, {"招1", 206},
       {"招2", 267},    {"招3", 280},         {"抓", 299},         {"投", 323},     {"必杀", 346},  {"I碰撞", 601},
       {"上必杀", 662}, {"防反成功", 679},    {"超必杀", 709},     {"SI命中", 843}, {"击飞", 921},  {"被打", 938},
       {"防御", 1080},  {"胜利", 1118, 1118}, {"失败", 1139, 1139}},
      expectedScripts());
}

TEST_F(Gravink, TheLabelsThatTheScriptsNameLieWhereTheChainsAndBranchesLead) {
  display::Clip& body = *p1->bodyClip();
  const std::pair<const char*, int> at[] = {{"站立", 1},    {"走", 2},       {"砍2", 119},
                                            {"砍3", 132},   {"砍技1", 146},  {"跳招", 86},
                                            {"I碰撞", 347}, {"SI命中", 710}, {"防反成功", 663}};
  for (const auto& [label, frame] : at) EXPECT_EQ(body.timeline().frameOf(label), frame) << label;
}

// ---- the rush figure --------------------------------------------------------------------------------------

TEST_F(Gravink, TheRushFigureShutsItsFiveSlotsOnEveryFrameFrom3To62AndSetAllActOpensTheRestFor210On) {
  testkit::apart(h, 700);
  h.play(1, api::FrameRef("招2"));
  ASSERT_EQ(h.bodyFrame(1), 207);
  auto figure = testkit::liveAttacker(*p1, kFigure);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->clip->className(), "连打攻击对象_13");
  EXPECT_EQ(figure->clip->totalFrames(), 64);
  // Body frame 207 is figure frame 1; a frame's handlers run before the scripts, the input after them.
  std::string shut, others;
  for (int bodyFrame = 208; bodyFrame <= 267; ++bodyFrame) {
    h.step();
    ASSERT_EQ(h.bodyFrame(1), bodyFrame < 267 ? bodyFrame : 1) << "the rush idles on 267";
    ASSERT_EQ(figure->clip->currentFrame(), bodyFrame - 206);
    shut += allBannedShut() ? 'x' : '.';
    if (bodyFrame == 210) {
      EXPECT_EQ(banned(), "砍技1|招1|招3|招2|跳招") << "setAllAct opens every slot for the rest of its frame";
      for (Slot s : kUntouched) EXPECT_NE(testkit::slotText(*p1, s), "-") << api::slotName(s);
    }
    if (bodyFrame > 210) {
      for (Slot s : kUntouched) ASSERT_NE(testkit::slotText(*p1, s), "-") << api::slotName(s) << " on " << bodyFrame;
    }
  }
  // Figure frames 2 to 61: open on 2 (the handler's first run is on 3), shut from 3, open on 210 (figure
  // frame 4) after the handler's run, shut again from the next run on.
  EXPECT_EQ(shut, ".x." + std::string(57, 'x'));
}

TEST_F(Gravink, EachRunOfTheBanWritesTheFiveSlotsInOrderEachOnARecordOfItsOwn) {
  testkit::apart(h, 700);
  const size_t from = h.trace().entries().size();
  h.play(1, api::FrameRef("招2"));
  h.step(70);
  std::vector<std::string> did = figureDid(from);
  // Per run: getAction before each write, then the write of null. A handler runs before the playheads move
  // on, so the trace gives each run the frame before the one being entered: the runs of the frames 3 to 62
  // show 2 to 61.
  std::vector<std::string> run;
  for (int f = 2; f <= 61; ++f)
    for (const char* slot : {"skill1", "zhao1", "zhao3", "zhao2", "skillAIR"}) {
      run.push_back(std::to_string(f) + " M.getAction()");
      run.push_back(std::to_string(f) + " FighterAction." + slot + "=(null)");
    }
  std::vector<std::string> bans(did.begin(), did.begin() + std::min(did.size(), run.size()));
  EXPECT_EQ(bans, run);
}

// What the figure does on its frames 62 to 64 when the owner's body shows, on frame 63, each of these.
TEST(GravinkCases, OnFrame63TheFigureReopensTheFiveInItsOrderOnlyIfItsOwnerStands) {
  struct Case {
    const char* what;
    std::function<void(Rig&)> pose;  // run on the step before figure frame 63
    bool reopens;
  };
  const Case cases[] = {
      {"standing", [](Rig&) {}, true},  // the rush idled on body frame 267, figure frame 61
      {"walking", [](Rig& g) { g.h.play(1, api::FrameRef("走")); }, false},
      {"jumping", [](Rig& g) { g.h.play(1, api::FrameRef("跳")); }, false},
      {"attacking", [](Rig& g) { g.h.play(1, api::FrameRef("砍1")); }, false},
      {"guarding", [](Rig& g) { g.h.play(1, api::FrameRef("防御")); }, false},
      {"being hit", [](Rig& g) { g.h.play(1, api::FrameRef("被打")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig g;
    testkit::apart(g.h, 700);
    g.h.play(1, api::FrameRef("招2"));
    auto figure = testkit::liveAttacker(*g.p1, kFigure);
    ASSERT_TRUE(figure);
    while (figure->clip->currentFrame() < 61) g.h.step();
    const size_t from = g.h.trace().entries().size();
    c.pose(g);
    g.h.step();  // figure frame 62: the last run of the ban, then the handler detached
    ASSERT_EQ(figure->clip->currentFrame(), 62);
    EXPECT_TRUE(g.allBannedShut());
    g.h.step();  // 63: the restore
    ASSERT_EQ(figure->clip->currentFrame(), 63);
    std::vector<std::string> on63;
    for (const std::string& d : g.figureDid(from))
      if (d.rfind("63 ", 0) == 0) on63.push_back(d.substr(3));
    if (c.reopens) {
      EXPECT_EQ(on63, (std::vector<std::string>{"M.setSkill1()", "M.setZhao1()", "M.setZhao2()", "M.setZhao3()",
                                                "M.setSkillAIR()"}));
      EXPECT_EQ(g.banned(), "砍技1|招1|招3|招2|跳招");
    } else {
      EXPECT_TRUE(on63.empty()) << on63.front();
      EXPECT_EQ(g.banned(), "-|-|-|-|-") << "left as the last run of the ban left them";
    }
    const std::uint64_t frame63 = g.h.match().frame();
    g.h.step();  // 64: the figure removes itself
    EXPECT_EQ(testkit::droppedOf(g.h, kFigure), (std::pair<std::string, std::uint64_t>{"removeSelf", frame63 + 1}));
    const size_t after = g.h.trace().entries().size();
    g.h.step(30);
    EXPECT_TRUE(g.figureDid(after).empty()) << "nothing more written by the figure";
    // Slots left shut come back from the engine on the frame after the owner next stands (a walk stands
    // once the walk input ends), so that the five moves are not lost for the rest of the match.
    if (!c.reopens) {
      g.p1->toStanding();
      g.h.step();
      EXPECT_EQ(g.banned(), "砍技1|招1|招3|招2|跳招");
    }
  }
}

// On 210 setAllAct opens every slot after the ban's run: the five that the figure keeps locked show their labels
// but play nothing on that frame (the rush does not start itself again, with a second figure and its qi); any
// other input cuts the rush there.
TEST(GravinkCases, OnFrame210TheFiveBannedInputsPlayNothingAndTheOthersCutTheRush) {
  const std::pair<Slot, const char*> cases[] = {
      {Slot::skill1, "招2"},   {Slot::zhao1, "招2"},  {Slot::zhao2, "招2"},    {Slot::zhao3, "招2"},
      {Slot::skillAIR, "招2"}, {Slot::attack, "砍1"}, {Slot::skill2, "砍技2"}, {Slot::bishaUP, "上必杀"},
  };
  for (const auto& [slot, plays] : cases) {
    SCOPED_TRACE(api::slotName(slot));
    Rig g;
    testkit::apart(g.h, 700);
    g.p1->gauges.setQi(300);
    ASSERT_TRUE(testkit::pressOn(g.h, "招2", 210, slot));
    EXPECT_EQ(g.h.bodyLabel(1), plays);
    if (std::string(plays) == "招2") {
      EXPECT_EQ(g.h.bodyFrame(1), 210) << "the rush plays on";
    }
    EXPECT_EQ(testkit::timesAdded(g.h, kFigure), 1);
  }
}

TEST_F(Gravink, ARushInputOnTheFrameAfterSetAllActIsRefusedButAnAttackCutsTheRush) {
  // On 211 the ban has closed its five again; the attack slot that setAllAct opened stays open.
  testkit::apart(h, 700);
  ASSERT_TRUE(testkit::pressOn(h, "招2", 211, Slot::zhao2));
  EXPECT_EQ(h.bodyFrame(1), 211) << "the banned input plays nothing";
  EXPECT_EQ(testkit::timesAdded(h, kFigure), 1);
  h.match().press(1, Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
  EXPECT_TRUE(testkit::liveAttacker(*p1, kFigure)) << "the figure fights on after its move is cut";
}

// The rush cut short by an attack on 211: the attack idles long before figure frame 63, so the figure finds its
// owner standing and reopens the five; taken out of the fight early (as the engine does with a clip that
// leaves the display tree), the figure writes nothing more and the five come back when the owner next stands.
TEST(GravinkCases, TheFiveComeBackAfterARushCutShortAndAfterAFigureTakenOutEarly) {
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "figure taken out on its frame 30" : "rush cut by an attack on 211");
    Rig g;
    testkit::apart(g.h, 700);
    ASSERT_TRUE(testkit::pressOn(g.h, "招2", 211, Slot::attack));
    auto figure = testkit::liveAttacker(*g.p1, kFigure);
    ASSERT_TRUE(figure);
    ASSERT_EQ(g.h.bodyLabel(1), "砍1");
    while (figure->clip->currentFrame() < 30) g.h.step();
    ASSERT_TRUE(g.allBannedShut());
    ASSERT_EQ(g.h.bodyLabel(1), "站立") << "the attack has idled";
    if (removed) {
      figure->clip->removeFromParent();
      g.h.step();
      EXPECT_EQ(testkit::droppedOf(g.h, kFigure).first, "removed");
      EXPECT_FALSE(testkit::liveAttacker(*g.p1, kFigure));
      const size_t after = g.h.trace().entries().size();
      g.h.step(40);
      EXPECT_TRUE(g.figureDid(after).empty()) << "the ban ended with the figure";
      EXPECT_TRUE(g.allBannedShut()) << "the owner has not stood since";
      g.h.play(1, api::FrameRef("砍1"));
      ASSERT_TRUE(g.h.stepToBodyFrame(1, 1, 40));
      g.h.step();
    } else {
      g.h.step(40);  // past figure frame 64
      EXPECT_EQ(testkit::droppedOf(g.h, kFigure).first, "removeSelf");
    }
    EXPECT_EQ(g.banned(), "砍技1|招1|招3|招2|跳招");
  }
}

// ---- the two specials that go on only on contact ------------------------------------------------------------

TEST(GravinkCases, TheContactSpecialGoesToItsPresentationOnlyWhenTheCheckTouchesTheOpponent) {
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "in reach" : "out of reach");
    Rig g;
    testkit::apart(g.h, near ? 60 : 700);
    g.h.play(1, api::FrameRef("必杀"));
    g.h.step(30);  // past the span's idle on 346
    EXPECT_EQ(g.h.bodyFramesOf("setHitTarget"), std::vector<int>{331});
    if (near) {
      EXPECT_EQ(g.h.bodyLabel(1), "I碰撞");
      EXPECT_EQ(g.h.bodyFramesOf("bisha"), std::vector<int>{347});
      EXPECT_TRUE(g.h.bodyFramesOf("idle").empty()) << "the span's idle on 346 is not reached";
    } else {
      EXPECT_EQ(g.h.bodyFramesOf("idle"), std::vector<int>{346});
      EXPECT_TRUE(g.h.bodyFramesOf("bisha").empty());
    }
  }
}

TEST(GravinkCases, TheFirstOfTheFourHitTestsThatFindsAHitOfSi1SendsTheBodyOnAndTheLaterOnesDoNotRun) {
  // si1 made to touch on one body frame (0: never), out of reach otherwise; a hit lands in the engine's step,
  // after the frame's scripts, so the test of the next frame finds it.
  struct Case {
    int touch;
    std::vector<int> tests;
  };
  const Case cases[] = {
      {690, {692}}, {691, {692}}, {692, {692, 693}}, {694, {692, 693, 694, 695}}, {0, {692, 693, 694, 695}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("si1 touching on " + std::to_string(c.touch));
    Rig g;
    testkit::apart(g.h, 700);
    if (c.touch != 0) g.h.match().touch(1, "si1atm", c.touch, c.touch);
    g.h.play(1, api::FrameRef("超必杀"));
    g.h.step(35);  // to body frame 715 either way
    EXPECT_EQ(g.h.bodyFramesOf("justHitToPlay"), c.tests);
    if (c.touch != 0) {
      EXPECT_EQ(g.h.bodyLabel(1), "SI命中");
      EXPECT_EQ(g.h.bodyFramesOf("bisha"), std::vector<int>{710});
    } else {
      EXPECT_EQ(g.h.bodyFramesOf("idle"), std::vector<int>{709});
      EXPECT_TRUE(g.h.bodyFramesOf("bisha").empty());
    }
  }
}

// ---- the counter stance and the lunge -------------------------------------------------------------------------

TEST(GravinkCases, AHitTakenFromFrame605ToTheStancesIdlePlaysTheCounterAndAHitAfterItDoesNot) {
  // The body frame on which the probe's hit lands (0: once the stance has idled and the fighter stands). On
  // 605 the stance's script arms the counter before the frame's hits.
  const std::pair<int, const char*> cases[] = {
      {605, "防反成功"}, {606, "防反成功"}, {640, "防反成功"}, {662, "防反成功"}, {0, "被打"}};
  for (const auto& [frame, plays] : cases) {
    SCOPED_TRACE("a hit on " + std::to_string(frame));
    Rig g;
    testkit::apart(g.h, 100);
    g.h.play(1, api::FrameRef("上必杀"));
    if (frame == 605) {
      ASSERT_NO_FATAL_FAILURE(testkit::probeHits(g.h));  // 602 on the play, 605 three steps later
    } else if (frame == 0) {
      ASSERT_TRUE(g.h.stepToBodyFrame(1, 1, 80));
      g.h.step();
      ASSERT_NO_FATAL_FAILURE(testkit::probeHits(g.h));
    } else {
      ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(g.h, frame));
    }
    EXPECT_EQ(g.h.bodyLabel(1), plays);
  }
}

TEST_F(Gravink, GravityStaysOffFromTheHoverToTheLungesIdleAndComesBackWithTheStanding) {
  testkit::apart(h, 700);
  h.play(1, api::FrameRef("跳招"));
  for (int f = 87; f <= 97; ++f) {
    h.step();
    ASSERT_EQ(h.bodyFrame(1), f);
    ASSERT_FALSE(p1->motion.applyG()) << "on " << f;
  }
  h.step();  // 98: idle
  EXPECT_TRUE(p1->motion.applyG());
}

}  // namespace
