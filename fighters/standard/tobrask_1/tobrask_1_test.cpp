// The tobrask_1 fighter, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "routines/mechanics/form_sets.hpp"
#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/tobrask_1.so";
constexpr const char* kRootName = "tobrask_1";
constexpr int kSecondForm = 3;

using testkit::text;

// The first form: 38 names in order; the 27 core names carry the core's values, the other eleven these.
const std::vector<std::string> kFirstFormNames = {
    "tk",  "tz",   "k1",   "k2",   "k3",   "k4",    "一段", "二段", "kj1",  "kj2",  "破",   "bisha", "倒",
    "刺",  "kj23", "kj24", "kj25", "飞刀", "飞刀3", "爆",   "刀2",  "zh2",  "zh3",  "zh32", "sh1",   "sh12",
    "sh2", "sh21", "sh22", "bs1",  "bs3",  "bs",    "sbs",  "sbs2", "cbs1", "cbs2", "cbs3", "cbs"};
const std::map<std::string, std::string> kFirstFormOwnRows = {
    {"k4", "k4 50 3 5 0 500 0 false"},        {"一段", "一段 100 1 5 0 600 0 false"},
    {"二段", "二段 100 3 5 0 500 1 false"},   {"破", "破 10 1 3 0 400 0 true"},
    {"bisha", "bisha 30 1 1 0 400 0 false"},  {"倒", "倒 50 1 1 0 400 1 false"},
    {"刺", "刺 50 1 1 0 400 1 false"},        {"飞刀", "飞刀 20 1 3 0 300 0 false"},
    {"飞刀3", "飞刀3 400 1 0 0 300 1 false"}, {"爆", "爆 30 3 5 -5 300 1 true"},
    {"刀2", "刀2 20 1 3 0 300 1 false"}};

// After the moves: the Danvoss portrait in the first's place, the cry, the settings, initMc last.
const std::vector<std::string> kFirstFormRest = testkit::afterMoves(
    {.faces = {{"Danvoss", "Danvoss2"}, {"Tobrask2", "bsface2"}, {"Tobrask3", "bsface3"}, {"Tobrask4", "bsface4"}},
     .cry = "snd_hurt1",
     .speed = 8,
     .jumpPower = 15,
     .heavy = 3});
const std::vector<std::string> kSecondFormRest = testkit::afterMoves(
    {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = 12, .jumpPower = 15, .heavy = 4});

// One form's whole set-up as the root made it from trace entry `from` on.
void expectFirstForm(const engine::Trace& trace, size_t from = 0) {
  testkit::expectSetUp(testkit::setUpOf(trace, kRootName, from),
                       testkit::rowsOverCore(kFirstFormNames, kFirstFormOwnRows), kFirstFormRest);
}
void expectSecondForm(const engine::Trace& trace, size_t from = 0) {
  testkit::expectSetUp(testkit::setUpOf(trace, kRootName, from), testkit::rows(routines::standardSecondFormMoves()),
                       kSecondFormRest);
}

struct Tobrask1 : ::testing::Test, testkit::Duel {
  Tobrask1() : Duel(kMovie) {}
};

TEST_F(Tobrask1, FirstFormDefinesItsTableWithoutKj22ThenDanvossFacesSoundsAndSettings) {
  expectFirstForm(h.trace());
  // 27 of the 28 core rows, every one but kj22, which the form does not define.
  int core = 0;
  for (const auto& name : kFirstFormNames)
    if (const routines::Move* m = routines::coreMove(name); m && m->def == p1->profile.moves().at(name)->def) ++core;
  EXPECT_EQ(core, 27);
  EXPECT_EQ(p1->profile.moves().count("kj22"), 0u);
  EXPECT_EQ(p1->profile.moves().at("飞刀3")->def.power, 400);
  EXPECT_TRUE(p1->profile.moves().at("破")->def.isBreakDef);
  EXPECT_TRUE(p1->profile.moves().at("爆")->def.isBreakDef);
  EXPECT_EQ(p1->profile.faces().count("Tobrask1"), 0u);
  EXPECT_EQ(p1->profile.faces().at("Danvoss"), "Danvoss2");
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(p1->root->currentFrame(), 2);
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

// A tour of a body: each span starts from standing (a fighter in flight lands and stands up, a looping walk or
// an end pose is put back by the engine), and the opponent takes no hit, which would knock it out half-way.
void tourBody(Harness& h, const std::vector<testkit::TourSpan>& spans, const testkit::Frames& want,
              const std::set<int>& alsoScripted) {
  h.side(2).hits.setAllowBeHit(false);
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan&) { testkit::backToStanding(h); };
  tour.expectFrameTable(spans, want, alsoScripted);
}

TEST_F(Tobrask1, FirstBodyMakesEveryCallOfItsFrameTableAndNothingElse) {
  const std::string knifeDown = R"({"x":{"start":15,"hit":3},"y":15,"hold":2,"hits":1,"hp":100})";
  const std::string knife = R"({"x":{"start":20,"hit":3},"y":0,"hold":2,"hits":1,"hp":100})";
  const std::string blink = "F.moveToTarget(4,0,true)";
  const std::string present = R"(E.shine(16777215) E.bisha(false,"Danvoss"))";
  const std::map<int, std::string> want = {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {24, R"(M.loop("走"))"},
      {36, blink},
      {41, "M.idle()"},
      {79, "M.idle()"},
      {85, "M.setAirMove(false)"},
      {92, R"(M.setSkillAIR("跳招") M.endAct())"},
      {96, "M.idle()"},
      {105, R"(M.fire("刀2",)" + knifeDown + ")"},
      {114, "M.idle()"},
      {130, "M.movePercent(0.25,0)"},
      {134, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {140, "M.idle()"},
      {148, "M.movePercent(0.5,0)"},
      {154, R"(M.setAttack("砍3") M.setZhao1() M.setBisha() M.setSkill2())"},
      {155, "M.stopMove()"},
      {163, "M.idle()"},
      {169, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {171, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍4"))"},
      {185, "M.endAct()"},
      {192, "M.idle()"},
      {196, "M.movePercent(1,0)"},
      {204, "M.setBishaUP() M.setZhao3() M.setDash() M.setSkill2() M.setSkill1() M.stopMove()"},
      {212, "M.endAct()"},
      {217, "M.idle()"},
      {227, blink + " M.addQi(10)"},
      {237, "M.idle()"},
      {252, "M.dampingPercent(0.2,0) E.endShadow()"},
      {274, "M.idle()"},
      {295, R"(M.fire("飞刀",)" + knife + ") M.addQi(5)"},
      {313, "M.idle()"},
      {350, "M.addQi(10)"},
      {353, "M.movePercent(1,0)"},
      {359, "M.dampingPercent(0.05,0)"},
      {377, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {385, "M.endAct()"},
      {391, "M.idle()"},
      {437,
       R"(M.addAttacker("爆",{"x":{"moveToTarget":true,"offset":-30},"y":{"moveToTarget":true,"offset":-50},"applyG":false}) M.addQi(20))"},
      {462, "M.idle()"},
      {494,
       R"(M.addAttacker("陷阱",{"x":{"moveToTarget":false,"offset":50},"y":{"moveToTarget":false,"offset":0},"applyG":true}))"},
      {503, "M.idle()"},
      {522, "M.addQi(10)"},
      {541, "M.idle()"},
      {552, "M.addQi(20)"},
      {569, blink},
      {605, "M.idle()"},
      {612, present},
      {628, "E.endBisha() " + blink},
      {638, blink},
      {653, blink},
      {665, blink},
      {688, "M.idle()"},
      {723, present},
      {748,
       R"(M.addAttacker("飞刀3",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":true,"offset":0},"applyG":false}) E.endBisha())"},
      {768, "M.idle()"},
      {841, present},
      {1092, "E.endBisha()"},
      {1192, "M.idle()"},
      {1215, "E.shine() E.shake(0,5)"},
      {1254, "M.hurtFly(-15,-5)"},
      {1332, "M.movePercent(0.5,0)"},
      {1337, "M.idle()"},
      {1358, "M.idle()"},
      {1504, "M.idle()"},
      {1528, "M.stop()"},
      {1614, "M.stop()"},
  };
  // The switch span (392-422) has its own test; its frames 415 and 422 carry scripts. Frame 146 carries an
  // empty one. The recoil flies the fighter off at 1254; it lands without a hurt reaction and plays its span
  // on to its idle at 1337.
  tourBody(h, {{"走", 24, 2},        {"跑", 41},
               {"被打", 79},         {"跳", 96},
               {"跳招", 114},        {"砍1", 140},
               {"砍2", 163},         {"砍3", 192},
               {"砍4", 217},         {"砍技1", 237},
               {"砍技2", 274},       {"投刀", 313},
               {"招1", 391},         testkit::playedElsewhere("变身", 422),
               {"爆炸", 462},        {"布阵", 503},
               {"招2", 541},         {"招3", 605},
               {"必杀", 688},        {"上必杀", 768},
               {"超必杀", 1192},     {"反震", 1337},
               {"跳砍", 1358},       {"击飞", 1504},
               {"胜利", 1528, 1528}, {"胜利2", 1614, 1614}},
           want, {146, 415, 422});
}

TEST(Tobrask1SecondForm, BodyOnlyReturnsToStandingAndCarriesNoHitAreaNorHurtBox) {
  testkit::Duel d(kMovie, kSecondForm);
  Harness& h = d.h;
  Side& p1 = *d.p1;
  expectSecondForm(h.trace());
  EXPECT_EQ(p1.bodyClip()->className(), "TobraskOskrel全动作_32");

  std::map<int, std::string> want = {
      {18, "E.walk()"}, {22, "E.walk()"}, {26, R"(M.loop("走"))"}, {39, "F.moveToTarget(4,0,true)"}};
  for (int f : {44,  50,  81,  336, 339, 376, 411, 436, 465, 563, 564,  629,
                750, 757, 774, 787, 794, 803, 810, 818, 849, 875, 1008, 1039})
    want[f] = "M.idle()";
  // Every slot's label and every hurt label plays a span that only idles; the span back to the first form
  // (82-321) has its own test.
  tourBody(h,
           {{"走", 26, 2},    {"跑", 44},    {"防御", 50},     {"跳", 81},        testkit::playedElsewhere("变身", 321),
            {"跳招", 336},    {"砍1", 339},  {"砍技1", 376},   {"砍技2", 411},    {"招1", 436},
            {"招2", 465},     {"招3", 563},  {"必杀", 564},    {"上必杀", 629},   {"超必杀", 750},
            {"被打", 757},    {"击飞", 774}, {"击飞_落", 787}, {"击飞_弹", 794},  {"击飞_倒", 803},
            {"击飞_起", 810}, {"起身", 818}, {"跳砍", 849},    {"空中必杀", 875}, {"胜利", 1008},
            {"胜利2", 1039}},
           want, {321});
  EXPECT_EQ(p1.root->currentFrame(), kSecondForm);

  const display::Timeline& body = p1.bodyClip()->timeline();
  std::set<std::string> children;
  for (const auto& p : body.placements()) children.insert(p.name);
  EXPECT_EQ(children, std::set<std::string>{"AImain"});
}

// The second body has no hurt box of its own: the engine's default box stands in for it, so the body is hit
// like any other, where the geometry puts the hit and where a touch is forced.
TEST(Tobrask1SecondForm, IsHitOverTheEnginesDefaultHurtBox) {
  testkit::Duel d(kMovie, kSecondForm);
  Harness& h = d.h;
  testkit::apart(h, 600);
  h.play(2, "砍1");
  h.step(8);
  EXPECT_TRUE(h.events("hit").empty()) << "out of reach";
  testkit::apart(h, 70);
  h.play(2, "砍1");
  h.step(8);
  ASSERT_EQ(h.events("hit").size(), 1u);
  EXPECT_EQ(h.events("hit")[0]->fields["to"], 1);
  EXPECT_EQ(h.bodyLabel(1), "被打");
  testkit::apart(h, 600);
  testkit::backToStanding(h);
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(h));
}

// 白衣Pelvast's time stop catches the second form in its passage back to the first: the stop holds the body
// until its end hit lands, which needs a body that can be hit; then the fighter stands and acts again.
TEST(Tobrask1AgainstWhitePelvast, ATimeStopInTheSecondFormsPassageEndsWithItsEndHitAndTheFighterActsAgain) {
  testkit::Duel d(kMovie, kSecondForm, "assets/fighter/white_pelvast.so");
  Harness& h = d.h;
  testkit::pressTransform(h);
  d.p2->fighter->setQi(300);
  h.match().press(2, api::Slot::bisha);
  h.step();
  ASSERT_EQ(h.bodyLabel(1), "变身");
  ASSERT_TRUE(h.stepToBodyFrame(2, 602));
  const int held = h.bodyFrame(1);
  h.step(42);  // the stop's runs
  EXPECT_EQ(h.bodyFrame(1), held) << "held in the passage";
  h.step();
  ASSERT_EQ(h.events("hit").size(), 1u);
  EXPECT_EQ(h.events("hit")[0]->fields["move"], "时停结束");
  EXPECT_EQ(h.bodyLabel(1), "被打");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 20));
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
}

// The match in which the fault was seen (launch match danv new_pelvast --seed 3): tobrask_1, in its second
// form, stopped acting for good after such a stop. It must act on to the end of the match.
TEST(Tobrask1AgainstWhitePelvast, Seed3KeepsActingToTheEndOfTheMatch) {
  Harness h(3);
  h.load(1, kMovie);
  h.load(2, "assets/fighter/white_pelvast.so");
  h.match().setInput(1, engine::randomInput());
  h.match().setInput(2, engine::randomInput());
  std::uint64_t lastActed = 0;
  for (int i = 0; i < 10000 && !h.match().over(); ++i) {
    const size_t mark = h.trace().entries().size();
    h.step();
    for (size_t e = mark; e < h.trace().entries().size(); ++e) {
      const engine::TraceEntry& t = h.trace().entries()[e];
      if (t.side == 1 && (t.event == "input" || t.isCall())) lastActed = t.frame;
    }
    ASSERT_LT(h.match().frame() - lastActed, 600u)
        << "tobrask_1 stopped acting on root frame " << h.side(1).root->currentFrame() << ", body frame "
        << h.bodyFrame(1);
  }
}

TEST(Tobrask1FormSwitch, TransformationInputSwitchesToTheSecondFormAndBackWithoutPresentation) {
  testkit::Duel d(kMovie);
  Harness& h = d.h;
  Side& p1 = *d.p1;

  struct Leg {
    int rootBefore, passageFirst, switchAt;
    const char* doZarvu;
    int rootAfter;
    const char* bodyAfter;
  };
  const Leg legs[] = {
      {2, 392, 415, "F.doZarvu()", kSecondForm, "TobraskOskrel全动作_32"},
      {kSecondForm, 82, 321, "F.doZarvu(2)", 2, "Tobrask全动作_1"},
  };
  for (const Leg& leg : legs) {
    ASSERT_EQ(p1.root->currentFrame(), leg.rootBefore);
    ASSERT_EQ(h.bodyLabel(1), "站立");
    size_t mark = h.trace().entries().size();
    testkit::pressTransform(h);
    h.step();
    EXPECT_EQ(h.bodyFrame(1), leg.passageFirst);
    EXPECT_EQ(h.bodyLabel(1), "变身");
    h.step(leg.switchAt - leg.passageFirst);

    // The switch is the passage's only call, on its frame, made by the old body.
    std::vector<std::string> byBody;
    for (size_t i = mark; i < h.trace().entries().size(); ++i) {
      const auto& e = h.trace().entries()[i];
      if (e.isCall() && e.clip == "mc") byBody.push_back(std::to_string(*e.clipFrame) + " " + text(e));
      EXPECT_NE(e.recv, "EffectCtrler") << "no presentation: " << text(e);
    }
    EXPECT_EQ(byBody, std::vector<std::string>{std::to_string(leg.switchAt) + " " + leg.doZarvu});
    // The new form frame ran its whole set-up; the new body, which has no entrance passage, stands.
    EXPECT_EQ(p1.root->currentFrame(), leg.rootAfter);
    EXPECT_EQ(p1.bodyClip()->className(), leg.bodyAfter);
    EXPECT_EQ(p1.root->get("mc").object().get(), p1.bodyClip());
    EXPECT_EQ(h.bodyLabel(1), "站立");
    if (leg.rootAfter == kSecondForm) {
      expectSecondForm(h.trace(), mark);
      EXPECT_EQ(p1.motion.speed(), 12);
      EXPECT_EQ(p1.motion.heavy(), 4);
      EXPECT_EQ(p1.profile.faces().count("Tobrask1"), 1u);
    } else {
      expectFirstForm(h.trace(), mark);
      EXPECT_EQ(p1.motion.speed(), 8);
      EXPECT_EQ(p1.motion.heavy(), 3);
      EXPECT_EQ(p1.profile.moves().at("飞刀3")->def.power, 400);
    }
  }
}

TEST(Tobrask1Blink, EveryBlinkPutsTheFighterAtTheOpponentOffsetFourAlongTheOpponentsFacingFacingIt) {
  struct Case {
    int form;
    const char* label;
    std::vector<int> blinks;
  };
  const Case cases[] = {
      {2, "跑", {36}},           {2, "砍技1", {227}}, {2, "招3", {569}}, {2, "必杀", {628, 638, 653, 665}},
      {kSecondForm, "跑", {39}},
  };
  for (const Case& c : cases) {
    Harness h;
    Side& p1 = h.load(1, kMovie, c.form);
    Side& p2 = h.load(2, testkit::kProbe);
    p1.motion.setCross(true);  // no push apart once the fighters stand together
    h.play(1, c.label);
    double at = 300;
    for (int frame : c.blinks) {
      // The opponent moves before each blink: each blink finds it where it is then.
      p2.motion.setX(at);
      p2.placeRoot();
      ASSERT_TRUE(h.stepToBodyFrame(1, frame)) << c.label;
      EXPECT_EQ(p1.motion.x(), p2.motion.x() + 4 * p2.motion.direct()) << c.label << " " << frame;
      EXPECT_EQ(p1.motion.y(), p2.motion.y()) << c.label << " " << frame;
      EXPECT_EQ(p1.motion.direct(), p2.motion.x() > p1.motion.x() ? 1 : -1)
          << c.label << " " << frame;  // turned to the opponent
      at -= 120;
    }
  }
}

// In a plain match the fighters push apart after a blink: the strikes that follow each blink must find the
// opponent there, on every blink.
TEST(Tobrask1Blink, TheStrikesAfterEachBlinkHitTheOpponent) {
  struct Case {
    const char* label;
    int end;
    std::vector<std::string> areas;  // the hit areas that hit, in order
  };
  const Case cases[] = {
      {"砍技1", 237, {"kj1atm"}},
      {"招3", 605, {"sh2atm", "sh21atm", "sh22atm"}},
      {"必杀", 688, {"bisha", "bisha", "bisha", "bisha"}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    p2.hits.setAllowLoseHp(false);
    h.play(1, c.label);
    ASSERT_TRUE(h.stepToBodyFrame(1, c.end - 1)) << c.label;
    std::vector<std::string> got;
    for (const auto* e : h.events("hit"))
      if (e->side == 1) got.push_back(e->fields["area"].get<std::string>());
    EXPECT_EQ(got, c.areas) << c.label;
  }
}

TEST(Tobrask1Spawns, KnivesExplosionAndFinalKnifeStartWhereTheyShouldAndHitWithTheirOwnDefinition) {
  struct Case {
    const char* label;
    int frame;
    const char* child;
    bool atTarget;  // where the offsets count from: the opponent, or the child's place on the body
    double dx, dy;
    int touchFrom, touchTo;  // the hit area's frames in the clip
    bool guarded;            // against an opponent that guards
    const char* dropped;
  };
  const Case cases[] = {
      {"跳招", 105, "刀2", false, 30, -60, 1, 20, true, "spent"},
      {"投刀", 295, "飞刀", false, 40, -90, 1, 30, true, "spent"},
      {"爆炸", 437, "爆", true, -30, -50, 3, 10, false, "played out"},  // breaks the guard
      {"上必杀", 748, "飞刀3", true, 0, 0, 2, 8, true, "played out"},
  };
  for (const Case& c : cases) {
    Harness h;
    Side& p1 = h.load(1, kMovie);
    Side& p2 = h.load(2, testkit::kProbe);
    p2.windows.setDefensing(true);
    h.match().touch(1, c.child, c.touchFrom, c.touchTo);
    h.play(1, c.label);
    ASSERT_TRUE(h.stepToBodyFrame(1, c.frame)) << c.child;
    auto added = h.events("attacker_added");
    ASSERT_EQ(added.size(), 1u) << c.child;
    EXPECT_EQ(added[0]->fields["name"], c.child);
    const Side& from = c.atTarget ? p2 : p1;
    EXPECT_EQ(added[0]->fields["x"].get<double>(), from.motion.x() + c.dx * p1.motion.direct()) << c.child;
    EXPECT_EQ(added[0]->fields["y"].get<double>(), from.motion.y() + c.dy) << c.child;
    h.step(40);
    auto hits = h.events("hit");
    ASSERT_EQ(hits.size(), 1u) << c.child;
    EXPECT_EQ(hits[0]->fields["move"], c.child);
    EXPECT_EQ(hits[0]->fields["guarded"], c.guarded) << c.child;
    auto dropped = h.events("attacker_dropped");
    ASSERT_EQ(dropped.size(), 1u) << c.child;
    EXPECT_EQ(dropped[0]->fields["why"], c.dropped) << c.child;
  }
}

TEST(Tobrask1Trap, WaitsOnItsSecondFrameUntilTouchedThenStabsWithItsOwnDefinitionAndPlaysOut) {
  Harness h;
  Side& p1 = h.load(1, kMovie);
  h.load(2, testkit::kProbe);
  h.play(1, "布阵");
  ASSERT_TRUE(h.stepToBodyFrame(1, 494));
  auto added = h.events("attacker_added");
  ASSERT_EQ(added.size(), 1u);
  // Laid ahead of the fighter, not at the opponent, and pulled down to the floor.
  EXPECT_EQ(added[0]->fields["x"].get<double>(), p1.motion.x() + 50 * p1.motion.direct());
  EXPECT_EQ(added[0]->fields["y"].get<double>(), p1.motion.y());
  ASSERT_EQ(p1.attackers.size(), 1u);
  auto trap = p1.attackers[0];
  EXPECT_EQ(trap->clip->className(), "陷阱_21");
  EXPECT_TRUE(trap->flight.applyG);

  h.step(200);  // untouched, it waits: no stab, no hit, still there
  EXPECT_TRUE(trap->alive);
  EXPECT_EQ(trap->clip->currentFrame(), 2);
  EXPECT_EQ(trap->clip->y, h.match().rules().groundY);
  EXPECT_TRUE(h.events("hit").empty());
  EXPECT_EQ(h.calls("stop", 1).size(), 1u);
  EXPECT_EQ(text(*h.calls("setHitTarget", 1).at(0)), R"(A.setHitTarget("陷阱","刺"))");

  h.match().touch(1, "陷阱", 2, 2);
  h.match().touch(1, "刺", 1, 24);
  h.step();
  auto fired = h.events("hit_target");
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0]->fields["child"], "陷阱");
  EXPECT_EQ(fired[0]->fields["label"], "刺");
  EXPECT_EQ(trap->clip->currentLabel(), "刺");
  h.step(30);
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "刺");
  EXPECT_FALSE(trap->alive);
  EXPECT_EQ(h.events("attacker_dropped").at(0)->fields["why"], "played out");
}

// Each window opens on the frame of its setter and not before; how long it stays open after that frame is
// the engine's rule, not the movie's.
TEST_F(Tobrask1, WindowsLetTheirInputCutInFromTheirFrameAndNotBefore) {
  struct Case {
    const char* label;
    api::Slot slot;
    int pressOn;   // the body frame entered on the step with the press
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {"跳", api::Slot::skillAIR, 91, 91},  {"跳", api::Slot::skillAIR, 92, 97},  // the thrown knife
      {"跳", api::Slot::attack, 91, 91},                                          // still acting
      {"跳", api::Slot::attack, 93, 115},  // the acting part ended at 92: a standing input plays
      {"砍1", api::Slot::attack, 133, 133}, {"砍1", api::Slot::attack, 134, 141},
      {"砍2", api::Slot::attack, 153, 153}, {"砍2", api::Slot::attack, 154, 164},
      {"砍2", api::Slot::skill2, 154, 238}, {"砍3", api::Slot::attack, 171, 193},
      {"砍4", api::Slot::attack, 204, 204},  // the last step opens no attack
      {"砍4", api::Slot::skill1, 204, 218}, {"招1", api::Slot::zhao3, 377, 542},
      {"跑", api::Slot::attack, 37, 37},  // the blink opens no window
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " " << api::slotName(c.slot) << " on " << c.pressOn;
  }
}

// The test of every movie ties each hit area to a move of its form (the first form defines no kj21, and that
// test lists kj21atm).
TEST_F(Tobrask1, TheFirstBodyHoldsItsHitAreasAndTheClipsItStartsEachOnlyOnItsFrame) {
  const std::set<std::string> areas = {"tkatm",  "k1atm",   "k3atm",  "k4atm",   "kj1atm",  "kj2atm", "kj21atm",
                                       "sh1atm", "sh12atm", "sh2atm", "sh21atm", "sh22atm", "cbsatm", "cbs3atm",
                                       "一段",   "二段",    "破",     "bisha",   "倒"};
  const std::set<std::string> spawned = {"刀2", "飞刀", "爆", "陷阱", "飞刀3"};
  std::set<std::string> children;
  for (const auto& p : p1->bodyClip()->timeline().placements()) {
    children.insert(p.name);
    // The spawned clips stand on the body only on the frame that spawns them.
    if (spawned.count(p.name)) {
      EXPECT_EQ(p.from, p.to) << p.name;
    }
  }
  std::set<std::string> want = areas;
  want.insert(spawned.begin(), spawned.end());
  want.insert({"bdmn", "AImain"});
  EXPECT_EQ(children, want);
}

}  // namespace
