// The fighter truvell, loaded from its module into matches of the stand-in engine.
#include <gtest/gtest.h>

#include "testing/movie_test_kit.hpp"
#include "testing/second_template_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/truvell.so";
constexpr const char* kRootName = "truvell";

const std::vector<std::string> kMoveRows = {
    "tk 30 1 2 6 300 0 false",       "tz 80 5 5 8 300 1 false",       "k1 40 2 3 0 300 0 false",
    "k2 50 2 2 0 400 0 false",       "k3 70 5 2 0 300 0 false",       "kj1 80 3 8 0 0 1 true",
    "kj21 20 1 1 0 100 0 false",     "kj2 60 4 1 -10 500 0 false",    "zh1 80 5 3 0 300 1 false",
    "zh2 80 6 8 -3 600 0 false",     "zh3 80 5 5 -5 300 1 false",     "sh1 0 11 0 0 1000 0 true",
    "sh12 50 3 5 0 1000 0 false",    "sh2 0 11 0 0 1000 0 true",      "sh22 150 6 10 -10 0 1 false",
    "bs1 10 2 5 0 1000 0 false",     "bs 240 5 10 0 0 1 false",       "bs11 8 2 5 0 1000 0 false",
    "bs12 8 2 5 0 1000 0 false",     "bs13 8 2 5 0 1000 0 false",     "bs14 8 2 5 0 1000 0 false",
    "bs15 8 2 5 0 1000 0 false",     "bs16 8 2 5 0 1000 0 false",     "bs111 20 7 5 0 1000 1 true",
    "luanji 20 2 1.5 0 100 0 false", "luanji2 20 5 1 0 100 1 false",  "shangti 70 5 1 -15 500 0 false",
    "dao 50 5 2 0 500 0 false",      "lun 70 5 0 5 500 1 true",       "luanda 20 2 3 0 1000 0 false",
    "jiguang 20 2 3 0 1000 0 false", "jiguang2 20 9 3 0 1000 1 true", "sbs 250 5 3 -8 0 1 false",
    "cbs 450 5 40 0 0 1 false"};

// The four Savrek faces, the first form's cries, the settings, the body: no defense type, hp or energy.
const std::vector<std::string> kAfterMoves = secondkit::firstFormRest(10, 15, 3);

struct Truvell : ::testing::Test, testkit::Duel {
  Truvell() : Duel(kMovie) {}
};

TEST_F(Truvell, SetUpDefinesTheTableThenFacesCriesAndSettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(testkit::setUpOf(h.trace(), kRootName), kMoveRows, kAfterMoves);
  EXPECT_EQ(p1->bodyClip()->className(), "Savrek全动作_1");
  EXPECT_EQ(p1->root->totalFrames(), 2) << "one form";
  EXPECT_TRUE(p1->root->get("defineAction").isUndefined()) << "the second-template root keeps no copy";
}

TEST_F(Truvell, TheFormFrameDoesNothingBeforeTheFighterControllerIsHandedOver) {
  auto root = testkit::freshRoot(h, kMovie);
  root->gotoAndStop(2);
  testkit::SetUp none = testkit::setUpOf(h.trace(), "fresh");
  EXPECT_TRUE(none.rows.empty() && none.rest.empty());
  root->callMember("setFighterCtrler", Value(p1->fc));
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  testkit::expectSetUp(testkit::setUpOf(h.trace(), "fresh"), kMoveRows, kAfterMoves);
}

// The fire call of a barrage frame as the trace writes it.
std::string fireOf(const char* child, bool slow = false) {
  return std::string(R"(M.fire(")") + child +
         (slow ? R"(",{"x":{"start":20,"add":2,"max":30},"y":0,"hold":60,"hits":1,"hp":300}))"
               : R"(",{"x":{"start":20,"add":20,"max":40},"y":0,"hold":60,"hits":1}))");
}

// Every scripted frame of the body, with its calls in order.
testkit::Frames expectedScripts() {
  const std::string shine = "E.shine(9697014)";
  testkit::Frames m = secondkit::layoutOpeningFrames();  // frames 12 to 98, unchanged
  m.merge(testkit::Frames{
      {103, "M.addQi(5) M.move(0,-5) M.damping(0,0.5)"},
      {110, shine},
      {119, "M.idle()"},
      {135, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {140, "M.idle()"},
      {147, "M.movePercent(0.5,0)"},
      {153, R"(M.setSkill2() M.setAttack("砍3") M.setBishaSUPER() M.setZhao2() M.stopMove())"},
      {161, "M.endAct()"},
      {163, "M.idle()"},
      {167, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {174, "M.setSkill1() M.setZhao3() M.setZhao2() M.setDash()"},
      {178, "M.idle()"},
      {185, "M.idle()"},
      {188, "M.addQi(10)"},
      {198, R"(M.setSkill1("砍技12"))"},
      {207, "M.idle()"},
      {213, "M.endAct()"},
      {220, "M.idle()"},
      {233, "M.idle()"},
      {240, "M.addQi(10)"},
      {255, "M.endAct()"},
      {257, "M.idle()"},
      {267, "M.idle()"},
      {276, "M.addQi(5)"},
      {281, shine},
      {285, "M.endAct()"},
      {297, "M.idle()"},
      {300, "M.idle()"},
      {308, "M.addQi(10)"},
      {314, R"(M.setZhao2("招21"))"},
      {319, "M.idle()"},
      {340, "M.idle()"},
      {365, R"(M.setHurtAction("招31") M.addQi(5))"},
      {379, "M.endAct() M.setDash() M.setJump()"},
      {387, "M.idle()"},
      {402, "M.addQi(10)"},
      {407, "M.movePercent(1) M.dampingPercent(0.2)"},
      {419, "M.idle()"},
      {444, "M.addQi(20)"},
      {449, "M.movePercent(1) M.dampingPercent(0.2)"},
      {462, "M.idle()"},
      {484, R"(E.bisha(false,"Savrek1"))"},
      {512, "E.endBisha()"},
      {515, fireOf("bs1atm") + " M.move(-0.5,0) " + shine + " E.startShake(1,1)"},
      {564, fireOf("bs111atm")},
      {570, fireOf("bs1atm")},
      {576, "M.endAct()"},
      {596, "M.idle()"},
      {613, "M.move(8,0) E.walk()"},
      {630, "E.endBisha()"},
      {634, shine},
      {658, "M.endAct()"},
      {688, "M.idle()"},
      {697, R"(E.bisha(false,"Savrek1"))"},
      {709, "E.endBisha()"},
      {710, "M.movePercent(0.5,0)"},
      {715, shine},
      {729, "M.endAct()"},
      {772, "M.stopMove()"},
      {793, "M.idle()"},
      {805, R"(E.bisha(true,"Savrek2"))"},
      {821, "E.endBisha()"},
      {851, "M.endAct()"},
      {900, "M.idle()"},
      {981, "M.idle()"},
      {1001, "M.idle()"},
      {1071, "M.idle()"},
      {1134, "M.stop()"},
      {1145, "M.stop()"},
      {1173, "M.stop()"},
      {1182, "M.movePercent(0.1,0)"},
      {1233, "M.idle()"},
  });
  const char* cycle[] = {"bs11atm", "bs12atm", "bs13atm", "bs14atm", "bs15atm", "bs16atm"};
  for (int f = 516; f <= 563; ++f) m[f] = fireOf(cycle[(f - 516) % 6], f == 547) + (f == 526 ? " " + shine : "");
  // The re-arming handlers reach the opponent once a frame, zd on the display frames that enter 516 to 572,
  // jg on those that enter 833 to 852; a handler runs before the body advances, so the trace writes each run
  // under the frame the body showed then, after that frame's own calls. (The write itself is the opponent's.)
  for (int f = 515; f <= 571; ++f) m[f] += (m[f].empty() ? "" : " ") + std::string("F.getTargetSP()");
  for (int f = 832; f <= 851; ++f) m[f] += (m[f].empty() ? "" : " ") + std::string("F.getTargetSP()");
  return m;
}

TEST_F(Truvell, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  testkit::BodyTour tour(h);
  tour.ownFramesOnly = true;
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::backToStanding(h, 2);
    testkit::apart(h, 700);
  };
  tour.play({{"走", 26, 2},        {"跑", 49},     {"被打", 79},       {"跳", 98},           {"跳招", 119},
             {"砍1", 140},         {"砍2", 163},   {"砍3", 178},       {"跳砍", 185},        {"砍技1", 207},
             {"砍技12", 220},      {"砍技2", 233}, {"招1", 257},       {"招11", 267},        {"招12", 297},
             {"招13", 300},        {"招2", 319},   {"招21", 340},      {"招3", 387},         {"招31", 419},
             {"招32", 462},        {"必杀", 596},  {"必杀2", 688},     {"上必杀", 793},      {"超必杀", 900},
             {"击飞", 981},        {"防御", 1001}, {"空中必杀", 1071}, {"胜利", 1134, 1134}, {"胜利2", 1145, 1145},
             {"失败", 1173, 1173}, {"开场", 1233}});
  tour.expectCoversTheBody();
  const testkit::Frames want = expectedScripts();
  tour.expectCalls(want);
  // The frames on which only a handler reaches the opponent carry no script; 572 and 852 carry the scripts
  // that remove the handlers, which make no call.
  testkit::Frames scripted = want;
  for (int f : {565, 566, 567, 568, 569, 571}) scripted.erase(f);
  for (int f = 833; f <= 850; ++f) scripted.erase(f);
  tour.expectScriptedFrames(scripted, {572, 852});
}

TEST_F(Truvell, TheBarrageFires51ShotsFromEightChildrenWithTheSlowShotOnlyOn547) {
  testkit::apart(h, 700);
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 580));
  // Frame by frame: the child fired, "-" for none; the slow record only on 547.
  std::map<int, std::string> fired;
  for (const auto* e : h.calls("fire", 1)) {
    ASSERT_EQ(e->clip, "mc");
    const std::string child = e->args[0].get<std::string>();
    const bool slow = e->args[1]["x"]["add"] == 2;
    const int f = e->clipFrame.value_or(0);
    EXPECT_EQ(slow, f == 547) << f;
    EXPECT_EQ(e->args[1].contains("hp"), slow) << f;
    fired[f] += child;
  }
  std::string run;
  for (int f = 515; f <= 572; ++f) run += (fired.count(f) ? fired[f].substr(0, fired[f].size() - 3) : "-") + " ";
  std::string want = "bs1 ";
  for (int lap = 0; lap < 8; ++lap) want += "bs11 bs12 bs13 bs14 bs15 bs16 ";
  want += "bs111 - - - - - bs1 - - ";
  EXPECT_EQ(run, want);
  // Each call launches a projectile of its own.
  int launched = 0;
  for (const auto* e : h.events("attacker_added"))
    if (e->fields["how"] == "fire") ++launched;
  EXPECT_EQ(launched, 51);
}

TEST_F(Truvell, TheBarrageKeepsTheOpponentHittableOnEveryFrameOfItsSpanAndStopsWhenCutShort) {
  // Whatever the opponent made itself before each frame, zd writes it hittable on every frame from 516 to 572.
  testkit::apart(h, 700);
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 515));
  std::string hittable;
  for (int f = 516; f <= 574; ++f) {
    p2->fighter->setIsAllowBeHit(false);
    h.step();
    hittable += p2->fighter->isAllowBeHit() ? 'T' : 'F';
  }
  EXPECT_EQ(hittable, std::string(57, 'T') + "FF");

  // Cut short on 530, the engine playing the hurt reaction: the handler ends on its next run, writing
  // nothing more.
  testkit::Duel d(kMovie);
  d.h.play(1, "必杀");
  ASSERT_TRUE(d.h.stepToBodyFrame(1, 530));
  d.h.play(1, "被打");
  const size_t writes = d.h.calls("isAllowBeHit", 1).size();
  d.h.step();
  EXPECT_FALSE(d.p1->bodyClip()->hasFrameHandler("zd"));
  d.h.step(100);
  EXPECT_EQ(d.h.calls("isAllowBeHit", 1).size(), writes) << "no write after the special was cut short";

  // The later special's jg: from 833 to 852 only.
  testkit::Duel j(kMovie);
  testkit::apart(j.h, 700);
  j.h.play(1, "超必杀");
  std::set<int> frames;
  ASSERT_TRUE(j.h.stepToBodyFrame(1, 899));
  for (const auto* e : j.h.calls("isAllowBeHit", 1)) frames.insert(e->clipFrame.value_or(0) + 1);
  const std::vector<int> span = testkit::range(833, 852);
  EXPECT_EQ(frames, std::set<int>(span.begin(), span.end())) << "a run under the frame the body showed, one before";
}

}  // namespace
