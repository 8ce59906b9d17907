// The zolbet fighter, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "routines/mechanics/form_sets.hpp"
#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/zolbet.so";

using testkit::text;

// The first form's 40 rows, in definition order: the 28 core rows with the form's twelve own between them.
const std::vector<std::string> kFirstFormRows = {
    "tk 30 2 3 6 300 0 false",      "tz 50 3 3 5 400 0 false",        "k1 20 2 2 0 300 0 false",
    "lianda 20 2 2 0 300 0 false",  "lianda1 60 7 2 0 300 0 false",   "shao 60 7 0 0 300 0 false",
    "shao1 60 2 0 -7 300 1 false",  "shang 60 7 1 -5 300 0 false",    "dao 50 7 2 -5 300 1 false",
    "bao 200 7 2 -5 300 1 false",   "bao2 30 7 2 -1 300 0 false",     "k2 30 2 3 0 600 0 false",
    "k3 40 2 5 0 600 0 false",      "k4 50 3 5 -7 500 0 false",       "kj1 100 5 8 -1 0 1 true",
    "kj2 10 2 3 0 200 0 false",     "kj22 20 2 5 0 400 0 false",      "kj23 20 2 3 0 300 0 false",
    "kj24 40 3 5 0 400 0 false",    "kj25 40 3 4 -7 400 0 false",     "zh1 20 7 3 0 300 0 false",
    "shizi 60 1 3 0 300 0 false",   "gj 90 7 3 0 300 0 false",        "zh2 20 1 5 0 300 0 false",
    "zh3 30 1 10 -7 500 0 false",   "zh32 60 3 8 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",
    "sh12 50 3 5 0 1000 0 false",   "sh2 0 11 0 0 1000 0 true",       "sh21 20 4 0 0 1000 0 false",
    "sh22 20 4 -10 0 1000 1 false", "bs1 10 4 10 0 1000 0 false",     "bs3 30 4 0 0 800 0 false",
    "bs 100 5 10 0 0 1 true",       "sbs 30 2 0 2 800 0 false false", "sbs2 30 1 10 0 0 1 false false",
    "cbs1 15 1 0 0 1000 0 false",   "cbs2 20 1 0 -10 2000 0 false",   "cbs3 30 4 0 10 1000 0 true",
    "cbs 200 5 20 0 0 1 false"};

// The calls of a form frame after its moves; the same faces and sounds in every form.
std::vector<std::string> afterMoves(int speed, int heavy) {
  return testkit::afterMoves(
      {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = speed, .jumpPower = 15, .heavy = heavy});
}

engine::MatchOptions wideStage() {
  engine::MatchOptions o;
  o.rules.stageLeft = -3000;
  o.rules.stageRight = 3000;
  return o;
}

// Zolbet on side 1 against the probe, on a wide stage; the probe takes hits without losing hit points, so
// that long runs never end the match.
struct Zolbet : ::testing::Test, testkit::Duel {
  Zolbet() : Duel(kMovie, 2, testkit::kProbe, wideStage()) { p2->hits.setAllowLoseHp(false); }
  // Puts the fighters `gap` apart, zolbet on the left facing right.
  void apart(double gap) { testkit::apart(h, gap); }
};

TEST(ZolbetSetUp, EachFormDefinesItsMovesThenFacesSoundsSettingsAndBindsItsBodyLast) {
  struct Case {
    int form;
    std::vector<std::string> rows;
    int speed, heavy;
    const char* body;
  };
  const Case cases[] = {
      {2, kFirstFormRows, 8, 3, "Tobrask全动作_1"},
      {3, testkit::rows(routines::standardSecondFormMoves()), 12, 4, "zolbet全动作_2"},
      {4, testkit::rows(routines::standardThirdFormMoves()), 10, 5, "zolbet全动作_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("form " + std::to_string(c.form));
    Harness h;
    Side& s = h.load(1, kMovie, c.form);
    testkit::expectSetUp(testkit::setUpOf(h.trace(), 1), c.rows, afterMoves(c.speed, c.heavy));
    ASSERT_NE(s.bodyClip(), nullptr);
    EXPECT_EQ(s.bodyClip()->className(), c.body);
    EXPECT_EQ(h.bodyLabel(1), "站立");
  }
  // The second set's counts and its grab-type kj2, the third set's guard-breaking knock-aways.
  EXPECT_EQ(cases[1].rows.size(), 20u);
  EXPECT_EQ(cases[1].rows[6], "kj2 10 11 0 0 800 0 true");
  EXPECT_EQ(cases[1].rows[7], "kj21 190 3 15 0 0 1 false");
  EXPECT_EQ(cases[2].rows.size(), 22u);
  EXPECT_EQ(cases[2].rows[5], "kj1 120 5 8 -5 0 1 true");
  EXPECT_EQ(cases[2].rows[17], "bs1 100 5 20 0 0 1 true");
}

// Every scripted frame of the first body, with its calls in order (the barrage added below).
std::map<int, std::string> expectedFirstBody() {
  auto ahead = [](const char* child, int offset) {
    return std::string(R"(M.addAttacker(")") + child + R"(",{"x":{"moveToTarget":false,"offset":)" +
           std::to_string(offset) + R"(},"y":{"moveToTarget":false,"offset":0},"applyG":false}))";
  };
  auto fire = [](const char* child, int y) {
    return std::string(R"(M.fire(")") + child + R"(",{"x":{"start":15,"hit":3},"y":)" + std::to_string(y) +
           R"(,"hold":2,"hits":3}))";
  };
  std::map<int, std::string> m = {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {24, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(255,0,0) E.dash()"},
      {44, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {85, "M.setAirMove(false)"},
      {92, R"(M.setSkillAIR("跳招") M.endAct())"},
      {96, "M.idle()"},
      {101, "M.isApplyG(false)"},
      {130, "M.idle()"},
      {133, "M.movePercent(0.25,0)"},
      {137, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {143, "M.idle()"},
      {151, "M.movePercent(0.5,0)"},
      {157, R"(M.setAttack("砍3") M.setZhao1() M.setBisha() M.setSkill2())"},
      {158, "M.stopMove()"},
      {166, "M.idle()"},
      {172, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {181, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍4"))"},
      {188, "M.endAct()"},
      {195, "M.idle()"},
      {199, "M.movePercent(1,0)"},
      {207, "M.setBishaUP() M.setZhao3() M.setDash() M.stopMove()"},
      {215, "M.endAct()"},
      {220, "M.idle()"},
      {225, "M.addQi(10)"},
      {226, ahead("da", 25)},
      {265, "M.idle()"},
      {298, ahead("sd", 25)},
      {331, "M.idle()"},
      {405, "M.addQi(5)"},
      {411, fire("zh1atm", 0)},
      {414, "M.setZhao2() M.setBisha()"},
      {423, "M.endAct()"},
      {429, "M.idle()"},
      {434, "M.addQi(10)"},
      {435, ahead("an", 10)},
      {472, "M.idle()"},
      {493, "E.shine(16777215)"},
      {495, "M.addQi(5)"},
      {582, "M.idle()"},
      {585, "M.addQi(10)"},
      {604, "M.idle()"},
      {615, "M.addQi(20)"},
      {668, "M.idle()"},
      {688, R"(M.setHitTarget("pd","招32"))"},
      {693, "M.idle()"},
      {694, R"(M.moveTarget({"followmc":"sh1","speed":0}))"},
      {748, "M.idle()"},
      {787, "E.bisha(false)"},
      {817, "E.endBisha()"},
      {823, ahead("juf", 25)},
      {891, "M.idle()"},
      {911, "E.bisha(true)"},
      {988, "E.endBisha()"},
      {1081, "M.idle()"},
      {1179, "M.movePercent(0.5,0)"},
      {1184, "M.idle()"},
      {1204, "M.idle()"},
      {1370, "M.idle()"},
      {1455, "M.stop()"},
      {1483, "M.stop()"},
      {1499, R"(E.startZarvu("Tobrask3"))"},
      {1521, "E.shine(16776960) E.startShake(0,3)"},
      {1636, "F.doZarvu()"},
  };
  const std::pair<int, int> barrage[] = {
      {992, 0},    {995, 12},  {997, -12}, {1001, 13},  {1004, -22}, {1007, 12}, {1009, 0},  {1012, 12},  {1015, 0},
      {1018, -12}, {1021, 0},  {1024, 12}, {1027, 0},   {1030, -12}, {1033, 0},  {1036, 12}, {1039, 0},   {1042, -12},
      {1045, 0},   {1048, 12}, {1051, 0},  {1054, -12}, {1057, 0},   {1060, 12}, {1063, 0},  {1066, -12}, {1069, 0}};
  for (auto [frame, y] : barrage) m.emplace(frame, fire("bao2", y));
  return m;
}

TEST_F(Zolbet, EveryScriptedFrameOfTheFirstBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body up to the passage, which
  // switches the form and has its own test. Each starts with the fighters out of the grab's reach, so that
  // 必杀 misses. The scripted frames are exactly those of the table and 149, whose script is empty.
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan&) { apart(2000); };
  std::map<int, std::string> want = expectedFirstBody();
  tour.expectFrameTable({{"走", 24, 2},         {"跑", 49},
                         {"被打", 79},          {"跳", 96},
                         {"跳招", 130},         {"砍1", 143},
                         {"砍2", 166},          {"砍3", 195},
                         {"砍4", 220},          {"砍技1", 265},
                         {"砍技2", 331},        {"招1", 429},
                         {"招12", 472},         {"招13", 582},
                         {"招2", 604},          {"招3", 668},
                         {"必杀", 693},         {"招32", 748},
                         {"上必杀", 891},       {"超必杀", 1081},
                         {"招21", 1184},        {"防御", 1204},
                         {"击飞", 1370},        {"胜利", 1455, 1455},
                         {"胜利2", 1483, 1483}, testkit::playedElsewhere("变身", 1636)},
                        want, {149});
  EXPECT_EQ(p1->bodyClip()->totalFrames(), 1636);

  // The figures and shots that the body starts run as attacker clips: each child is on its frame.
  std::map<std::string, int> added;
  for (const auto* e : h.events("attacker_added")) ++added[e->fields["name"].get<std::string>()];
  EXPECT_EQ(added,
            (std::map<std::string, int>{{"an", 1}, {"bao2", 27}, {"da", 1}, {"juf", 1}, {"sd", 1}, {"zh1atm", 1}}));
  EXPECT_TRUE(h.events("attacker_missing").empty());
  // Nothing on the way asked for another form, and the specials named no face.
  EXPECT_TRUE(h.calls("doZarvu", 1).empty());
  for (const auto* e : h.calls("bisha", 1)) EXPECT_EQ(e->args.size(), 1u) << e->args.dump();
}

TEST_F(Zolbet, ChainAndSpanWindowsLetTheirInputsCutInOnTheirFrameOnly) {
  struct Case {
    const char* label;
    int pressOn;  // the body frame entered on the step with the press
    api::Slot slot;
    int expected;  // the body frame after that step
  };
  using api::Slot;
  const Case cases[] = {
      {"砍1", 136, Slot::attack, 136},                                   // before the window
      {"砍1", 137, Slot::attack, 144},                                   // "砍2"
      {"砍1", 142, Slot::attack, 144},                                   // the window stays open until the move ends
      {"砍1", 137, Slot::zhao1, 332},  {"砍2", 157, Slot::attack, 167},  // "砍3"
      {"砍2", 157, Slot::skill2, 266}, {"砍3", 181, Slot::attack, 196},  // "砍4"
      {"砍3", 181, Slot::skill1, 221}, {"砍3", 181, Slot::zhao2, 583},
      {"砍4", 207, Slot::attack, 207},  // step 4 opens no attack
      {"砍4", 207, Slot::zhao3, 605},  {"砍4", 207, Slot::dash, 25},
      {"招1", 414, Slot::zhao2, 583},  {"跳", 92, Slot::skillAIR, 97},
  };
  for (const Case& c : cases) {
    apart(2000);
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected)
        << c.label << " pressed on " << c.pressOn << " slot " << api::slotName(c.slot);
  }
}

TEST(ZolbetGrab, PinsTheOpponentOnceWhenTheCheckClipTouchesWhileWatchedElseStands) {
  struct Case {
    int from, to;  // body frames on which pd touches the opponent
    bool pinned;
  };
  const Case cases[] = {
      {682, 687, false},  // before the watch
      {688, 688, true},   // the frame that sets it
      {692, 692, true},   // the last frame before the idle
      {693, 693, false},  // the idle ends the watch first
  };
  for (const Case& c : cases) {
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    Side &p1 = *d.p1, &p2 = *d.p2;
    testkit::apart(h, 1000);
    h.match().touch(1, "pd", c.from, c.to);
    h.play(1, "必杀");
    ASSERT_TRUE(h.stepToBodyFrame(1, 687));
    h.step(7);  // to 694 at most
    SCOPED_TRACE(testing::Message() << "pd touching on " << c.from << "-" << c.to);
    if (!c.pinned) {
      EXPECT_EQ(h.bodyLabel(1), "站立");
      EXPECT_TRUE(h.calls("moveTarget", 1).empty());
      EXPECT_EQ(p2.motion.x(), 500);
      continue;
    }
    EXPECT_EQ(h.events("hit_target").size(), 1u);
    EXPECT_EQ(h.bodyLabel(1), "招32");
    // The opponent stands at the pin point, 60 ahead of the fighter, at once.
    EXPECT_EQ(p2.motion.x(), p1.motion.x() + 60);
    EXPECT_EQ(p2.motion.y(), p1.motion.y());
    ASSERT_TRUE(h.stepToBodyFrame(1, 747));
    h.step();  // 748 idles
    EXPECT_EQ(h.bodyLabel(1), "站立");
    EXPECT_EQ(h.bodyFramesOf("moveTarget"), std::vector<int>{694});  // issued once, never again
  }
}

TEST_F(Zolbet, ShotsFlyAndHitWithTheirOwnMoves) {
  // The super's barrage and the shot of 招1, each with the opponent 300 ahead: every shot is an attacker
  // that hits with its own move; the super ends standing at 1081.
  struct Case {
    const char* label;
    int end;
    const char* move;
  };
  for (const Case& c : {Case{"超必杀", 1081, "bao2"}, Case{"招1", 429, "zh1"}}) {
    h.match().trace().clear();
    apart(300);
    h.play(1, c.label);
    h.step(c.end - p1->bodyClip()->timeline().frameOf(c.label));
    EXPECT_EQ(h.bodyFrame(1), 1) << c.label;
    std::vector<std::string> moves = testkit::eventField(h, "hit", "move", 1);
    EXPECT_NE(std::find(moves.begin(), moves.end(), c.move), moves.end()) << c.label;
  }
}

TEST(ZolbetProjectile, LoopsItsFlightUntilItTouchesThenSlowsBurstsAndRunsOut) {
  for (bool touching : {false, true}) {
    SCOPED_TRACE(touching ? "touching" : "out of reach");
    testkit::Duel d(kMovie, 2, testkit::kProbe, wideStage());
    Harness& h = d.h;
    d.p2->hits.setAllowLoseHp(false);
    testkit::apart(h, 5800);
    if (touching) {
      h.match().touch(1, "shizi", 10, 10);
      h.match().touch(1, "gj", 82, 88);
      h.match().touch(1, "bao", 90, 96);
    }
    h.play(1, "砍技2");
    h.step(120);
    testkit::Frames calls = testkit::callsByFrame(h.trace(), "sd");
    auto dropped = h.events("attacker_dropped");
    std::vector<std::string> hits = testkit::eventField(h, "hit", "move");
    if (!touching) {
      // Frame 79 sends it back to "strat"; the second flight sets its speed and watch again.
      EXPECT_EQ(calls[2], R"(A.move(13,0) A.setHitTarget("shizi","hit") A.move(13,0) A.setHitTarget("shizi","hit"))");
      EXPECT_EQ(calls[79], R"(A.gotoAndPlay("strat"))");
      EXPECT_EQ(calls.count(80), 0u);
      EXPECT_TRUE(dropped.empty());
      EXPECT_TRUE(hits.empty());
    } else {
      EXPECT_EQ(calls[2], R"(A.move(13,0) A.setHitTarget("shizi","hit"))");
      EXPECT_EQ(calls.count(79), 0u);
      EXPECT_EQ(calls[80], "A.move(3,0)");
      EXPECT_EQ(hits, (std::vector<std::string>{"shizi", "gj", "bao"}));
      ASSERT_EQ(dropped.size(), 1u);
      EXPECT_EQ(dropped[0]->fields["name"], "sd");
      EXPECT_EQ(dropped[0]->fields["why"], "played out");
    }
  }
}

TEST_F(Zolbet, TransformationLeadsFormByFormToTheThirdWhichStays) {
  // The transformation input, held: form 1 plays its passage, the second body enters and plays its own
  // passage in turn, the third body enters and stays.
  testkit::holdTransform(h);
  apart(2000);
  h.match().trace().clear();
  h.step(1636 - 1484 + 1);
  // The second form: its set's settings and moves, its body playing the entrance.
  EXPECT_EQ(p1->root->currentFrame(), 3);
  EXPECT_EQ(std::make_tuple(p1->motion.speed(), p1->motion.jumpPower(), p1->motion.heavy(), p1->profile.defenseType()),
            std::make_tuple(12.0, 15.0, 4.0, 1));
  EXPECT_EQ(p1->bodyClip()->className(), "zolbet全动作_2");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  EXPECT_EQ(p1->profile.moves().at("kj21")->def.power, 190);
  h.step(400);
  EXPECT_EQ(p1->root->currentFrame(), 4);
  h.step(300);
  EXPECT_EQ(p1->root->currentFrame(), 4);
  EXPECT_EQ(h.bodyLabel(1), "站立");

  // The passages and entrances, in order, with the body frame of each call; the form events between.
  std::vector<std::string> seq;
  int defines = 0;
  bool switched = false;
  std::vector<int> definesPerForm;  // the moves that each new form defines
  for (const auto& e : h.trace().entries()) {
    if (e.isEvent() && e.event == "form") {
      seq.push_back("form " + e.fields.value("root_frame", engine::Json()).dump());
      if (switched) definesPerForm.push_back(defines);
      switched = true;
      defines = 0;
    }
    if (!e.isCall() || e.side != 1) continue;
    if (e.call == "defineAction") ++defines;
    static const std::set<std::string> watched = {"startZarvu", "endZarvu", "startShake", "endShake",
                                                  "shine",      "doZarvu",  "initMc",     "idle"};
    if (watched.count(e.call))
      seq.push_back(text(e) + (e.clipFrame && e.clip == "mc" ? "@" + std::to_string(*e.clipFrame) : ""));
  }
  definesPerForm.push_back(defines);
  const std::vector<std::string> want = {R"(E.startZarvu("Tobrask3")@1499)",
                                         "E.shine(16776960)@1521",
                                         "E.startShake(0,3)@1521",
                                         "F.doZarvu()@1636",
                                         "form 3",
                                         R"(F.initMc("mc"))",
                                         "E.endShake()@690",
                                         "E.endZarvu()@700",
                                         "M.idle()@710",
                                         R"(E.startZarvu("Tobrask3")@796)",
                                         "E.shine(16776960)@818",
                                         "E.startShake(0,3)@818",
                                         "F.doZarvu()@933",
                                         "form 4",
                                         R"(F.initMc("mc"))",
                                         "E.endShake()@690",
                                         "E.endZarvu()@700",
                                         "M.idle()@710"};
  EXPECT_EQ(seq, want);
  EXPECT_EQ(definesPerForm, (std::vector<int>{20, 22}));
  EXPECT_EQ(p1->motion.speed(), 10);
  EXPECT_EQ(p1->motion.heavy(), 5);
  EXPECT_EQ(p1->bodyClip()->className(), "zolbet全动作_3");
  EXPECT_FALSE(p1->bodyClip()->hasLabel("变身"));
}

TEST(ZolbetLaterBodies, EverySpanEndsWhereItsLastScriptPutsItAndTheSpansCoverTheBody) {
  // label, last scripted frame, the body frame after it (1 standing, 2 the walk's loop, else a held pose).
  const std::vector<testkit::TourSpan> spans = {
      {"走", 24, 2},     {"跑", 44, 1},    {"被打", 64, 1},    {"跳", 84, 1},      {"跳招", 100, 1},
      {"跳砍", 114, 1},  {"砍1", 130, 1},  {"砍2", 148, 1},    {"砍3", 170, 1},    {"砍技1", 195, 1},
      {"砍技2", 225, 1}, {"招1", 250, 1},  {"招2", 275, 1},    {"招3", 300, 1},    {"抓1", 330, 1},
      {"抓2", 360, 1},   {"必杀", 420, 1}, {"上必杀", 480, 1}, {"超必杀", 580, 1}, {"防御", 600, 1},
      {"击飞", 660, 1},  {"出场", 710, 1}, {"胜利", 750, 750}, {"胜利2", 780, 780}};
  for (int form : {3, 4}) {
    SCOPED_TRACE("form " + std::to_string(form));
    testkit::Duel d(kMovie, form);
    d.p2->hits.setAllowLoseHp(false);
    testkit::BodyTour tour(d.h);
    // The second body's passage to the third form follows; the transformation test plays it.
    std::vector<testkit::TourSpan> body = spans;
    if (form == 3) body.push_back(testkit::playedElsewhere("变身", 933));
    ASSERT_NO_FATAL_FAILURE(tour.play(body));
    tour.expectCoversTheBody();
  }
}

}  // namespace
