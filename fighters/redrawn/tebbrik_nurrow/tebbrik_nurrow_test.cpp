// The Tebbrik_Nurrow fighter, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "testing/movie_test_kit.hpp"

using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/tebbrik_nurrow.so";
constexpr const char* kRootName = "Tebbrik_Nurrow";
constexpr int kFirstForm = 2;
constexpr int kSecondForm = 3;

using testkit::text;

// Form 1: the nineteen core names carry the core's values; the others these.
const std::vector<std::string> kFirstFormNames = {"马",   "抓",   "砍1",  "砍2",  "牙弹", "铁球",   "Bammo",  "kj2",
                                                  "kj22", "kj23", "kj24", "kj25", "i",    "Bammo2", "下爪弹", "zh32",
                                                  "sh1",  "sh12", "sh2",  "sh21", "sh22", "bs1",    "bs3",    "bs",
                                                  "sbs",  "sbs2", "cbs1", "cbs2", "cbs3", "cbs"};
const std::map<std::string, std::string> kFirstFormOwnRows = {
    {"马", "马 60 3 8 4 400 1 false"},        {"抓", "抓 80 11 1 1 400 1 true"},
    {"砍1", "砍1 20 3 2 0 300 0 false"},      {"砍2", "砍2 30 3 3 0 600 0 false"},
    {"牙弹", "牙弹 100 6 5 0 600 0 false"},   {"铁球", "铁球 50 3 5 -7 500 1 false"},
    {"Bammo", "Bammo 24 1 0 1 0 0 true"},     {"kj25", "kj25 40 3 4 -7 500 0 false"},
    {"i", "i 200 3 -10 3 300 1 false"},       {"Bammo2", "Bammo2 20 3 10 4 300 1 false"},
    {"下爪弹", "下爪弹 30 1 5 0 500 1 false"}};

const std::vector<std::string> kSecondFormRows = {
    "新牙弹 80 3 3 0 300 0 false",    "Sirvane冲击 999999999 3 3 5 400 0 false",
    "回旋爪牙 100 3 2 0 300 0 false", "牙三Bammo 25 2 0 0 400 0 false",
    "冲击 150 3 0 0 500 0 false",     "Bammo 60 1 0 0 0 0 false",
    "大Bammo 40 3 0 0 800 0 true",    "冲击Bammo 100 3 1000 0 800 1 false",
    "zh1 20 1 2 0 500 0 false",       "zh11 20 2 -4 0 500 0 false",
    "zh2 60 3 10 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",
    "sh12 50 6 5 -3 1000 0 false",    "sh2 0 11 0 0 1000 0 true",
    "sh22 150 3 10 0 1000 1 false",   "zh3 20 1 0 -5 500 0 false",
    "bs1 30 4 6 0 800 0 false",       "bs2 130 5 10 0 0 1 false",
    "sbs 350 3 15 -15 0 1 false",     "cbs 500 5 50 0 0 1 false"};

// After the moves: the two crossed faces, no sound, the settings, hp and energy in form 2, initMc last.
const std::vector<std::pair<std::string, std::string>> kFaces = {{"必杀1", "bsface2"}, {"必杀2", "bsface1"}};
const std::vector<std::string> kFirstFormRest =
    testkit::afterMoves({.faces = kFaces, .speed = 5, .jumpPower = 12, .heavy = 3});
const std::vector<std::string> kSecondFormRest =
    testkit::afterMoves({.faces = kFaces, .speed = 16, .jumpPower = 15, .heavy = 4, .hp = 2000, .energy = 1000});

// One form's whole set-up as the root made it from trace entry `from` on.
void expectForm(const engine::Trace& trace, int form, size_t from = 0) {
  SCOPED_TRACE("root frame " + std::to_string(form));
  if (form == kFirstForm)
    testkit::expectSetUp(testkit::setUpOf(trace, kRootName, from),
                         testkit::rowsOverCore(kFirstFormNames, kFirstFormOwnRows), kFirstFormRest);
  else
    testkit::expectSetUp(testkit::setUpOf(trace, kRootName, from), kSecondFormRows, kSecondFormRest);
}

TEST(TebbrikNurrowSetUp, EachFormDefinesItsTableFacesAndSettingsWithoutSoundsAndBindsItsBodyLast) {
  struct Case {
    int form;
    const char* body;
    double speed, jumpPower, heavy, hp, energy;
    std::set<std::string> parts;  // the body's children that no move names
  };
  const Case cases[] = {
      {kFirstForm, "Tobrask全动作_1", 5, 12, 3, 1000, 100, {"bdmn", "AImain", "变身"}},
      {kSecondForm, "TobraskOskrel全动作_12", 16, 15, 4, 2000, 1000, {"bdmn", "AImain", "牙三Bammi", "zz", "hx"}},
  };
  for (const Case& c : cases) {
    Harness h;
    Side& p1 = h.load(1, kMovie, c.form);
    h.load(2, testkit::kProbe);
    expectForm(h.trace(), c.form);
    for (const char* sound : {"defineHurtSound", "defineHurtFlySound", "defineDieSound"})
      EXPECT_TRUE(h.calls(sound, 1).empty()) << sound;
    EXPECT_EQ(p1.profile.faces(), (std::map<std::string, std::string>{{"必杀1", "bsface2"}, {"必杀2", "bsface1"}}));
    EXPECT_EQ(p1.motion.speed(), c.speed);
    EXPECT_EQ(p1.motion.jumpPower(), c.jumpPower);
    EXPECT_EQ(p1.motion.heavy(), c.heavy);
    EXPECT_EQ(p1.profile.defenseType(), 1);
    // Form 2's hp and energy are the fighter's, current and maximum; form 1 leaves the engine's.
    EXPECT_EQ(p1.gauges.hp(), c.hp);
    EXPECT_EQ(p1.gauges.hpMax(), c.hp);
    EXPECT_EQ(p1.gauges.energy(), c.energy);
    EXPECT_EQ(p1.gauges.energyMax(), c.energy);
    EXPECT_EQ(p1.root->currentFrame(), c.form);
    EXPECT_EQ(p1.bodyClip()->className(), c.body);
    EXPECT_EQ(p1.root->get("mc").object().get(), p1.bodyClip());
    EXPECT_EQ(h.bodyLabel(1), "站立");

    // Every other child of the body is a hit area tied to a move of this form.
    for (const auto& p : p1.bodyClip()->timeline().placements())
      EXPECT_EQ(p1.moveFor(p.name) != nullptr, c.parts.count(p.name) == 0) << c.form << " " << p.name;
  }
}

// A tour of a body: each span starts from standing, and the opponent takes no hit, which would knock it out
// half-way.
void tourBody(Harness& h, const std::vector<testkit::TourSpan>& spans, const testkit::Frames& want,
              const std::set<int>& alsoScripted) {
  h.side(2).hits.setAllowBeHit(false);
  testkit::BodyTour tour(h);
  tour.beforeEach = [&](const testkit::TourSpan&) { testkit::backToStanding(h); };
  tour.expectFrameTable(spans, want, alsoScripted);
}

std::string fire(const std::string& child, const std::string& record) {
  return R"(M.fire(")" + child + R"(",)" + record + ")";
}

TEST(TebbrikNurrowFirstBody, EveryPassageMakesTheCallsOfItsFrameTableAndNothingElse) {
  Harness h;
  h.load(1, kMovie);
  h.load(2, testkit::kProbe);
  const std::string special = R"(E.bisha(false,"必杀1"))";
  const std::string fan = R"({"x":{"start":4,"add":1,"max":7},"y":{"start":2,"add":1,"max":)";
  std::map<int, std::string> want = {
      {61, R"(M.loop("走"))"},
      {64, "M.setAirMove(true)"},
      {71, fire("马", R"({"x":{"start":15,"add":3,"max":20},"y":0,"hold":60,"hits":1,"hp":20})")},
      {124, R"(M.setAttack("砍2"))"},
      {140, "M.addQi(10) F.addHp(10)"},
      {159, "M.addQi(10)"},
      {161, fire("牙弹", R"({"x":{"start":15,"add":3,"max":30},"y":0,"hold":60,"hits":1,"hp":20})")},
      {190, "M.addQi(10)"},
      {198, fire("铁球", R"({"x":{"start":15,"add":3,"max":30},"y":0,"hold":60,"hits":1,"hp":20})")},
      {219, "M.addQi(10)"},
      {238,
       fire("牙弹", R"({"x":{"start":5,"add":1,"max":15},"y":{"start":-2,"add":-0.5,"max":-8},"hold":5,"hits":1})")},
      {294, "M.addQi(10)"},
      {306, fire("牙弹", R"({"x":{"start":5,"add":1,"max":15},"y":{"start":3,"add":1,"max":4},"hold":5,"hits":1})")},
      {386, special},
      {403, R"(M.addAttacker("i",{"x":{"moveToTarget":true,"offset":10},"applyG":false}) E.endBisha())"},
      {442, special},
      // The fan leaves in the order of its vertical limits 6, 5, 4, 3.
      {454, "E.endBisha() " + fire("牙弹", fan + R"(6},"hold":5,"hits":1})") + " " +
                fire("牙弹", fan + R"(5},"hold":5,"hits":1})") + " " + fire("牙弹", fan + R"(4},"hold":5,"hits":1})") +
                " " + fire("牙弹", fan + R"(3},"hold":5,"hits":1})")},
      {506, special},
      {529, "E.endBisha()"},
  };
  for (int f : {92, 118, 127, 139, 158, 189, 218, 293, 350, 369, 385, 441, 505, 640, 658, 671, 701, 734, 766, 796})
    want[f] = "M.idle()";
  // The transformation passage (797-1229) switches the form: its own test plays it.
  tourBody(h, {{"走", 61, 2},       {"跳", 92, 1},
               {"被打", 118, 1},    {"砍1", 127, 1},
               {"砍2", 139, 1},     {"砍技1", 158, 1},
               {"砍技2", 189, 1},   {"招1", 218, 1},
               {"招2", 293, 1},     {"招3", 350, 1},
               {"防御", 369, 1},    {"跳砍", 385, 1},
               {"必杀", 441, 1},    {"上必杀", 505, 1},
               {"超必杀", 640, 1},  {"击飞", 658, 1},
               {"击飞_落", 671, 1}, {"击飞_弹", 701, 1},
               {"击飞_倒", 734, 1}, {"击飞_起", 766, 1},
               {"起身", 796, 1},    testkit::playedElsewhere("变身", 1229)},
           want, {797, 828, 1229});
  EXPECT_EQ(h.side(1).root->currentFrame(), kFirstForm);
}

TEST(TebbrikNurrowSecondBody, EveryPassageMakesTheCallsOfItsFrameTableAndNothingElse) {
  Harness h;
  h.load(1, kMovie, kSecondForm);
  h.load(2, testkit::kProbe);
  const std::string special = R"(E.bisha(false,"必杀2"))";
  std::map<int, std::string> want = {
      {10, "E.walk()"},
      {31, R"(M.loop("走"))"},
      {37, "M.dash(3)"},
      {53, "M.dashStop()"},
      {136,
       R"(M.addAttacker("zz",{"x":{"followTarget":true,"offset":-10},"y":{"followTarget":true,"offset":-10},"applyG":false}))"},
      {158,
       R"(M.addAttacker("hx",{"x":{"moveToTarget":true,"offset":-2},"y":{"moveToTarget":true,"offset":-2},"applyG":false}))"},
      {234, fire("冲击", R"({"x":{"start":15,"hit":3},"y":0,"hold":2,"hits":1,"hp":100})")},
      {290, special},
      {319, "E.endBisha()"},
      {533, special},
      {569, "E.endBisha()"},
      {605, R"(M.moveTarget({"followmc":"Sirvane冲击","speed":200}))"},
      {643, "E.shake(10,10)"},
  };
  for (int f : {84, 120, 148, 178, 226, 251}) want[f] = "M.addQi(10)";
  for (int f : {54, 81, 119, 147, 177, 225, 250, 289, 532, 651, 675, 715, 774, 2218}) want[f] = "M.idle()";
  tourBody(h,
           {{"走", 31, 2},
            {"跑", 54, 1},
            {"跳", 81, 1},
            {"砍1", 119, 1},
            {"砍技1", 147, 1},
            {"砍技2", 177, 1},
            {"招1", 225, 1},
            {"招2", 250, 1},
            {"招3", 289, 1},
            {"必杀", 532, 1},
            {"超必杀", 651, 1},
            {"被打", 675, 1},
            {"防御", 715, 1},
            {"击飞", 774, 1},
            {"胜利", 2218, 1}},
           want, {});
  EXPECT_EQ(h.side(1).root->currentFrame(), kSecondForm);
}

TEST(TebbrikNurrowFormSwitch, TransformationEndsItsOwnCutInPullsNothingAndSwitchesForGoodToForm2) {
  testkit::Duel d(kMovie);
  Harness& h = d.h;
  Side &p1 = *d.p1, &p2 = *d.p2;
  p1.gauges.setHp(400);  // hurt in form 1: the switch writes form 2's own hit points
  size_t mark = h.trace().entries().size();
  testkit::pressTransform(h);
  h.step();
  ASSERT_EQ(h.bodyFrame(1), 797);
  EXPECT_EQ(h.bodyLabel(1), "变身");
  EXPECT_TRUE(p1.fx->zarvu);
  EXPECT_EQ(p1.fx->face, "必杀2");

  ASSERT_TRUE(h.stepToBodyFrame(1, 827));
  EXPECT_TRUE(p1.fx->zarvu);
  const double x2 = p2.motion.x(), y2 = p2.motion.y();
  h.step();
  // The cut-in ends on 828, before the pull to "必杀", which the body does not hold: nothing moves.
  EXPECT_FALSE(p1.fx->zarvu);
  EXPECT_EQ(p1.bodyClip()->childByName("必杀"), nullptr);
  EXPECT_EQ(p2.motion.x(), x2);
  EXPECT_EQ(p2.motion.y(), y2);

  ASSERT_TRUE(h.stepToBodyFrame(1, 1228));
  EXPECT_EQ(p1.root->currentFrame(), kFirstForm);
  h.step();

  // The passage's calls, in order, all by the old body; doZarvu is the last one.
  std::vector<std::string> byBody;
  size_t switchAt = 0;
  for (size_t i = mark; i < h.trace().entries().size(); ++i) {
    const auto& e = h.trace().entries()[i];
    if (!e.isCall() || e.clip != "mc") continue;
    byBody.push_back(std::to_string(*e.clipFrame) + " " + text(e));
    if (e.call == "doZarvu") switchAt = i;
  }
  EXPECT_EQ(byBody,
            (std::vector<std::string>{R"(797 E.startZarvu("必杀2"))", "828 E.endZarvu()",
                                      R"(828 M.moveTarget({"followmc":"必杀","speed":100}))", "1229 F.doZarvu()"}));
  ASSERT_GT(switchAt, 0u);

  // Root frame 3 ran its whole set-up: hp 2000 and energy 1000 written before initMc take effect.
  expectForm(h.trace(), kSecondForm, switchAt);
  EXPECT_EQ(p1.root->currentFrame(), kSecondForm);
  EXPECT_EQ(p1.bodyClip()->className(), "TobraskOskrel全动作_12");
  EXPECT_EQ(p1.root->get("mc").object().get(), p1.bodyClip());
  EXPECT_EQ(p1.gauges.hp(), 2000);
  EXPECT_EQ(p1.gauges.energy(), 1000);
  EXPECT_EQ(p1.motion.speed(), 16);
  EXPECT_EQ(p1.profile.moves().at("Bammo")->def.power, 60);
  // No entrance passage: the new body stands at once.
  EXPECT_EQ(h.bodyLabel(1), "站立");

  // Form 2 has no way back: the transformation input finds no passage, and the form stays.
  size_t after = h.trace().entries().size();
  testkit::pressTransform(h);
  h.step(5);
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1.root->currentFrame(), kSecondForm);
  for (size_t i = after; i < h.trace().entries().size(); ++i) EXPECT_NE(h.trace().entries()[i].call, "doZarvu");
}

// The chain: 砍1 opens 砍2 from 124 on, and 砍2 opens nothing; form 2 opens no window at all.
TEST(TebbrikNurrowChain, OnlyTheFirstStepOpensTheSecond) {
  struct Case {
    int form;
    const char* label;
    int pressOn;   // the body frame entered on the step with the press
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {kFirstForm, "砍1", 123, 123}, {kFirstForm, "砍1", 124, 128},  {kFirstForm, "砍1", 126, 128},
      {kFirstForm, "砍2", 136, 136}, {kSecondForm, "砍1", 100, 100},
  };
  for (const Case& c : cases) {
    testkit::Duel d(kMovie, c.form);
    ASSERT_TRUE(testkit::pressOn(d.h, c.label, c.pressOn, api::Slot::attack)) << c.label;
    EXPECT_EQ(d.h.bodyFrame(1), c.expected) << c.form << " " << c.label << " pressed on " << c.pressOn;
  }
}

// Every clip the bodies launch starts where its record puts it and hits with its own definition.
TEST(TebbrikNurrowSpawns, ProjectilesAndFiguresStartWhereTheirRecordsPutThemAndHitWithTheirOwnMove) {
  struct Case {
    int form;
    const char* label;
    int frame;
    const char* child;
    const char* move;  // the hit area inside the clip
    int touchFrom, touchTo;
  };
  const Case cases[] = {
      {kFirstForm, "跳", 71, "马", "马", 1, 60},        {kFirstForm, "砍技2", 161, "牙弹", "牙弹", 1, 60},
      {kFirstForm, "招1", 198, "铁球", "铁球", 1, 60},  {kFirstForm, "招2", 238, "牙弹", "牙弹", 1, 60},
      {kFirstForm, "招3", 306, "牙弹", "牙弹", 1, 60},  {kFirstForm, "必杀", 403, "i", "i", 5, 15},
      {kSecondForm, "砍技1", 136, "zz", "zh1", 3, 8},   {kSecondForm, "砍技2", 158, "hx", "回旋爪牙", 4, 14},
      {kSecondForm, "招2", 234, "冲击", "冲击", 1, 40},
  };
  for (const Case& c : cases) {
    Harness h;
    Side& p1 = h.load(1, kMovie, c.form);
    Side& p2 = h.load(2, testkit::kProbe);
    h.match().touch(1, c.move, c.touchFrom, c.touchTo);
    h.play(1, c.label);
    ASSERT_TRUE(h.stepToBodyFrame(1, c.frame)) << c.child;
    auto added = h.events("attacker_added");
    ASSERT_EQ(added.size(), 1u) << c.child;
    EXPECT_EQ(added[0]->fields["name"], c.child);
    const double x = added[0]->fields["x"].get<double>(), y = added[0]->fields["y"].get<double>();
    // The child left the body as it started.
    EXPECT_EQ(p1.bodyClip()->childByName(c.child), nullptr) << c.child;
    const std::string child = c.child;
    if (child == "i") {
      EXPECT_EQ(x, p2.motion.x() + 10 * p1.motion.direct());
      EXPECT_EQ(y, p1.motion.y());
    } else if (child == "hx") {
      EXPECT_EQ(x, p2.motion.x() - 2 * p1.motion.direct());
      EXPECT_EQ(y, p2.motion.y() - 2);
    } else if (child == "zz") {
      // It rides along with the opponent, 10 behind and 10 above it.
      ASSERT_EQ(p1.attackers.size(), 1u);
      const auto& clip = *p1.attackers[0]->clip;
      for (double to : {p2.motion.x() + 40, p2.motion.x() - 60}) {
        p2.motion.setX(to);
        p2.placeRoot();
        h.step();
        EXPECT_EQ(clip.x, p2.motion.x() - 10 * p1.motion.direct());
        EXPECT_EQ(clip.y, p2.motion.y() - 10);
      }
    } else {
      // Projectiles leave from the muzzle ahead of the fighter.
      EXPECT_EQ(x, p1.motion.x() + 40 * p1.motion.direct()) << c.child;
      EXPECT_EQ(y, p1.motion.y() - 80) << c.child;
    }
    h.step(40);
    auto hits = h.events("hit");
    ASSERT_FALSE(hits.empty()) << c.child;
    EXPECT_EQ(hits[0]->fields["move"], c.move) << c.child;
    EXPECT_EQ(hits[0]->fields["damage"].get<double>(), p1.profile.moves().at(c.move)->def.power) << c.child;
    auto dropped = h.events("attacker_dropped");
    ASSERT_EQ(dropped.size(), 1u) << c.child;
    EXPECT_EQ(dropped[0]->fields["why"], h.calls("fire", 1).empty() ? "played out" : "spent") << c.child;
  }
}

TEST(TebbrikNurrowFan, TheFourShotsLeaveTogetherAndEachStopsFallingAtItsOwnLimit) {
  Harness h;
  Side& p1 = h.load(1, kMovie);
  h.load(2, testkit::kProbe).hits.setAllowBeHit(false);
  h.play(1, "上必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 454));
  ASSERT_EQ(p1.attackers.size(), 4u);
  const double limits[] = {6, 5, 4, 3};
  const double startY = p1.attackers[0]->clip->y;
  for (int i = 0; i < 4; ++i) {
    const auto& a = *p1.attackers[i];
    EXPECT_EQ(a.name, "牙弹");
    ASSERT_TRUE(a.flight.fireOpts.has_value());
    ASSERT_NE(a.flight.fireOpts->y.ramp(), nullptr);
    EXPECT_EQ(a.flight.fireOpts->y.ramp()->max, limits[i]) << i;
    EXPECT_EQ(a.clip->y, startY) << "all four leave from one point";
  }
  h.step(10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p1.attackers[i]->flight.drift.vy, limits[i]) << i;
  // The steeper the limit, the lower the shot.
  for (int i = 1; i < 4; ++i) EXPECT_LT(p1.attackers[i]->clip->y, p1.attackers[i - 1]->clip->y) << i;
}

TEST(TebbrikNurrowHeal, TheGrabThatHealsAddsTenHitPointsAndTenQiOnItsFirstFrame) {
  Harness h;
  Side& p1 = h.load(1, kMovie);
  h.load(2, testkit::kProbe);
  p1.gauges.setHp(900);
  p1.gauges.setQi(0);
  h.play(1, "砍技1");
  h.step();
  ASSERT_EQ(h.bodyFrame(1), 141);
  EXPECT_EQ(p1.gauges.hp(), 910);
  EXPECT_EQ(p1.gauges.qi(), 10);
}

// The one-hit kill pulls the opponent at speed 200 onto its hold point "Sirvane冲击", whose hit on the
// frame of the pull deals 999999999. Opponents nearer than the point, just past it and 170 past it (within
// one pull's reach) all end on it.
TEST(TebbrikNurrowOneHitKill, ThePullBringsTheOpponentOntoSirvaneImpactWhichKillsAtOnce) {
  for (double distance : {60.0, 120.0, 250.0}) {  // from the fighter to the opponent, along the facing
    Harness h;
    Side& p1 = h.load(1, kMovie, kSecondForm);
    Side& p2 = h.load(2, testkit::kProbe);
    p1.motion.setX(-200);
    p1.placeRoot();
    p2.motion.setX(p1.motion.x() + distance * p1.motion.direct());
    p2.placeRoot();
    p1.gauges.setQi(p1.gauges.qiMax());
    h.match().press(1, api::Slot::bishaSUPER);
    h.step();
    ASSERT_EQ(h.bodyLabel(1), "超必杀") << distance;
    ASSERT_TRUE(h.stepToBodyFrame(1, 604));
    EXPECT_TRUE(h.events("hit").empty()) << distance;
    h.step();
    const display::DisplayObject* hold = p1.bodyClip()->childByName("Sirvane冲击");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(p2.motion.x(), h.match().fightLayer().globalToLocal(hold->localToGlobal({0, 0})).x) << distance;
    auto hits = h.events("hit");
    ASSERT_EQ(hits.size(), 1u) << distance;
    EXPECT_EQ(hits[0]->fields["move"], "Sirvane冲击");
    EXPECT_EQ(hits[0]->fields["damage"].get<double>(), 999999999.0);
    EXPECT_EQ(p2.gauges.hp(), 0);
    EXPECT_FALSE(p2.alive());
    EXPECT_EQ(h.events("knockout").size(), 1u);
  }
}

TEST(TebbrikNurrowSecondBody, ImpactBammoKnocksTheOpponentBackByAThousand) {
  Harness h;
  Side& p1 = h.load(1, kMovie, kSecondForm);
  Side& p2 = h.load(2, testkit::kProbe);
  h.match().touch(1, "冲击Bammo", 500, 510);
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 499));
  h.step();
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "冲击Bammo");
  EXPECT_EQ(p2.motion.knockBack(), 1000 * p1.motion.direct());
  h.step(3);
  // Thrown to the edge of the map on the far side.
  EXPECT_EQ(p2.motion.x(), h.match().rules().stageRight - h.match().rules().fighterHalfWidth);
}

}  // namespace
