// The fighter Fiddrun, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/fiddrun.so";

using testkit::droppedOf;
using testkit::liveAttacker;
using testkit::text;

// The calls that the clip of that name made, in order, as text; a ban's reads of the action record left
// out.
std::vector<std::string> callsBy(Harness& h, const std::string& clip) {
  std::vector<std::string> out;
  for (const auto& e : h.trace().entries())
    if ((e.isCall() || e.isSet()) && e.side == 1 && e.clip == clip && e.call != "getAction") out.push_back(text(e));
  return out;
}

// Fiddrun on side 1 against the probe fighter.
struct Fight : testkit::Duel {
  Fight() : Duel(kMovie) {}
  std::string slot(Slot s) { return testkit::slotText(*p1, s); }
  // Plays the body from `label` and steps until it shows `addedOn`, whose script adds the attacker of
  // that name: that attacker (on its frame 1), or null.
  std::shared_ptr<engine::AttackerImpl> start(const char* label, int addedOn, const std::string& name) {
    h.play(1, label);
    if (!h.stepToBodyFrame(1, addedOn)) return nullptr;
    return liveAttacker(*p1, name);
  }

  // The hamster, thrown: the body plays on from 440 and the next step enters 441, which adds it; the
  // hamster shows its frame 1 after that step.
  std::shared_ptr<engine::AttackerImpl> hamster;
  std::uint64_t thrownAt = 0;  // the display frame of the hamster's frame 1
  void throwHamster() {
    h.play(1, 440);
    h.step();
    hamster = liveAttacker(*p1, "仓鼠");
    thrownAt = h.match().frame();
  }
  int hamsterFrame() { return hamster->clip->currentFrame(); }
  // Steps until the hamster's hit 上u lands; false if nothing hits within the limit.
  bool stepToBite(int limit = 30) {
    for (int i = 0; i < limit && h.events("hit").empty(); ++i) h.step();
    return !h.events("hit").empty() && h.events("hit").back()->fields["move"] == "上u";
  }
  // The runs of the bite drain so far: the hamster's writes of the opponent's hit points.
  size_t drains() {
    size_t n = 0;
    for (const auto& e : h.trace().entries())
      if (e.isSet() && e.clip == "仓鼠" && e.recv == "Fighter" && e.set == "hp") ++n;
    return n;
  }
  // Is the fighter's up+U input taken now: presses it, steps, and tells whether the engine took it.
  bool upUTaken() {
    size_t inputs = h.events("input").size();
    h.match().press(1, Slot::zhao3);
    h.step();
    return h.events("input").size() > inputs;
  }
};

struct Fiddrun : ::testing::Test, Fight {};

// ---- set-up -------------------------------------------------------------------------------------------

// The table as the engine receives it: name, then power, hitType, hitx, hity, hurtTime, hurtType and
// isBreakDef.
const std::vector<std::string> kMoveRows = {
    "普攻1 20 2 1 0 400 0 false",   "普攻2 30 2 3 0 400 0 false",   "普攻3 30 3 1 0 400 0 false",
    "普攻4 30 2 1 -2 400 0 false",  "普攻5 50 6 3 10 400 1 false",  "下u1 10 11 0 0 4000 0 true",
    "下u2 90 3 3 30 400 1 false",   "上j1 90 6 3 -7 1050 0 false",  "上j2 90 6 3 10 500 1 false",
    "u1 20 1 0 0 500 0 false",      "u2 60 6 3 10 500 1 false",     "下u 40 5 1 -1 500 0 true",
    "上u 10 6 1 -1 500 0 false",    "踢 30 3 2 -1 1000 0 false",    "抓 10 11 0 0 1000 0 true",
    "风 8 1 3 0 500 0 true",        "i 14 1 0 0 500 0 false",       "i2 60 6 9 -3 1000 1 true",
    "波纹 10 2 0 0 1000 0 false",   "波纹2 60 7 9 -3 1000 1 true",  "羽毛1 400 7 5 -4 1000 1 true",
    "羽毛2 400 7 5 -4 1000 1 true", "羽毛3 400 7 5 -4 1000 1 true", "羽毛4 400 7 5 -4 1000 1 true"};

TEST_F(Fiddrun, SetUpDefinesTheTableThenTheCryTheSettingsAndHitPointsAndBindsTheBodyLast) {
  // No portrait, no energy; hp after defenseType, initMc last.
  testkit::expectSetUp(testkit::setUpOf(h.trace(), 1), kMoveRows,
                       testkit::afterMoves({.cry = "snd_hurt1", .speed = 12, .jumpPower = 20, .heavy = 3, .hp = 1200}));
  EXPECT_EQ(p1->gauges.hp(), 1200);
  EXPECT_EQ(p1->gauges.hpMax(), 1200);
  EXPECT_EQ(p1->gauges.energy(), 100);  // the engine's own: the form writes none
  EXPECT_TRUE(p1->profile.faces().empty());
  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

// ---- the body's frames ----------------------------------------------------------------------------------

std::map<int, std::string> expectedScripts() {
  const std::string fire = R"(,"hold":2,"hits":1,"hp":100}))";
  std::map<int, std::string> m = {
      {30, R"(M.addAttacker("气",{"applyG":false}))"},
      {36, R"(M.addAttacker("气2",{"applyG":false}))"},
      {42, R"(M.addAttacker("气3",{"applyG":false}))"},
      {48, R"(M.addAttacker("气4",{"applyG":false}))"},
      {53, R"(M.loop("走"))"},
      {54, "M.dash(2) E.dash()"},
      {65, "M.dashStop()"},
      {66, "M.idle()"},
      {97, "M.idle()"},
      {101, "M.move(3,0)"},
      {103, "M.stopMove()"},
      {104, R"(M.setAttack("砍2"))"},
      {108, "M.idle()"},
      {112, "M.move(3,0)"},
      {114, "M.stopMove()"},
      {116, R"(M.setAttack("砍3"))"},
      {121, "M.idle()"},
      {122, "M.move(3,0)"},
      {127, "M.move(3,0)"},
      {129, "M.stopMove()"},
      {131, R"(M.setAttack("砍4"))"},
      {133, "M.idle()"},
      {137, "M.move(3,0)"},
      {141, R"(M.setAttack("砍5"))"},
      {146, "M.idle()"},
      {147, "E.shadow(25,25,25)"},
      {152, "M.move(6,0)"},
      {156, "M.stopMove()"},
      {164, "E.endShadow()"},
      {167, "M.idle()"},
      {169, R"(F.addHp(0.5) M.setHurtAction("砍技12"))"},
      {275, "M.idle()"},
      {276, "M.addQi(20)"},
      {281, "F.moveToTarget(40,0,true)"},
      {291, "M.idle()"},
      {292, "E.shadow(25,25,25) M.isApplyG(false) M.addQi(20)"},
      {295, "M.move(10,-20)"},
      {300, "M.stopMove() E.endShadow()"},
      {301, "M.idle()"},
      {302, "M.isApplyG(false)"},
      {307, "M.move(20,25)"},
      {310, "E.endShadow()"},
      {319, "M.idle()"},
      {320, "M.addQi(20)"},
      {322, R"(M.addAttacker("气2",{"applyG":false}) M.addAttacker("气1",{"applyG":false}) )"
            R"(M.addAttacker("u技",{"applyG":false}) M.dash(1.4))"},
      {330, "M.dashStop()"},
      {379, "M.idle()"},
      {380, "M.addQi(10)"},
      {388, R"(M.addAttacker("风气",{"applyG":false}))"},
      {393, "M.setZhao1()"},
      {399, R"(M.setZhao3("扔仓鼠"))"},
      {407, "M.idle()"},
      {408, "M.addQi(10)"},
      {441, R"(M.addAttacker("仓鼠",{"applyG":false}))"},
      {444, "M.idle()"},
      {445, "M.addQi(10)"},
      {456, R"(M.setZhao3("扔仓鼠"))"},
      {459, "M.idle()"},
      {540, "M.idle()"},
      {541, "E.bisha(false)"},
      {556, "E.endBisha() F.moveToTarget(0,0,true)"},
      {689, "M.idle()"},
      {981, "M.idle()"},
      {1049, "M.idle()"},
      {1129, "M.idle()"},
      {1168, R"(M.loop("赢"))"},
      {1199, R"(M.loop("输"))"},
      {1200, "E.bisha(false)"},
      {1210, "E.endBisha()"},
      {1211, R"(M.fire("羽毛2",{"x":{"start":20},"y":0)" + fire +
                 R"( M.fire("羽毛4",{"x":{"start":18},"y":{"start":3})" + fire +
                 R"( M.fire("羽毛1",{"x":{"start":18},"y":{"start":-0.5})" + fire +
                 R"( M.fire("羽毛3",{"x":{"start":14},"y":{"start":1})" + fire},
      {1222, "M.idle()"},
  };
  for (int f = 168; f <= 266; ++f) m.emplace(f, "F.addHp(0.5)");  // 169 is in the table with its arming
  return m;
}

TEST_F(Fiddrun, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body from frame 2 to the end;
  // its last call is idle (standing, frame 1) or a loop back to the start of its label.
  // The opponent takes what the body's hits, figures and feathers deal without being knocked out.
  p2->gauges.setHp(100000);
  testkit::BodyTour tour(h);
  auto want = expectedScripts();
  tour.expectFrameTable(
      {{"走", 53, 2},   {"跑", 66},   {"被打", 97},    {"砍1", 108},       {"砍2", 121},       {"砍3", 133},
       {"砍4", 146},    {"砍5", 167}, {"砍技1", 275},  {"砍技12", 291},    {"砍技2", 301},     {"跳砍", 319},
       {"招1", 379},    {"招2", 407}, {"扔仓鼠", 444}, {"招3", 459},       {"击飞", 540},      {"必杀", 689},
       {"超必杀", 981}, {"跳", 1049}, {"防御", 1129},  {"赢", 1168, 1130}, {"输", 1199, 1169}, {"上必杀", 1222}},
      want);
}

TEST_F(Fiddrun, WindowsLetOnlyTheChainStepsTheU1AndTheThrowCutIn) {
  struct Case {
    const char* label;
    int pressOn;  // the body frame entered on the step with the press
    Slot slot;
    int expected;  // the body frame after that step
  };
  const Case cases[] = {
      {"砍1", 103, Slot::attack, 103},    // before the window
      {"砍1", 104, Slot::attack, 109},    // "砍2"
      {"砍1", 107, Slot::attack, 109},    // the window stays open until the move ends
      {"砍2", 116, Slot::attack, 122},    // "砍3"
      {"砍3", 131, Slot::attack, 134},    // "砍4"
      {"砍4", 141, Slot::attack, 147},    // "砍5"
      {"砍5", 160, Slot::attack, 160},    // the last step opens nothing
      {"砍2", 118, Slot::skill1, 118},    // no skill window ...
      {"砍4", 144, Slot::bisha, 144},     // ... no special window ...
      {"砍5", 150, Slot::dash, 150},      // ... no dash window
      {"招2", 392, Slot::zhao1, 392},     // before 招2's window to 招1
      {"招2", 393, Slot::zhao1, 320},     // "招1"
      {"招2", 399, Slot::zhao3, 408},     // the throw
      {"招2", 398, Slot::zhao3, 398},     // before it
      {"招3", 456, Slot::zhao3, 408},     // 招3's window to the throw
      {"砍技1", 200, Slot::attack, 200},  // the heal stance opens nothing
  };
  p1->gauges.setQi(300);
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::pressOn(h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(h.bodyFrame(1), c.expected) << c.label << " pressed on " << c.pressOn;
  }
}

// ---- the heal stance --------------------------------------------------------------------------------------

// The fighter enters the stance with its down+J input, and the probe's hit lands in the engine's step of
// the frame that the stance shows then. The probe's 砍1 shows frame 10 at once and its hit area touches on
// frame 13, three steps later; the input plays the stance's frame 168 in the step that takes it, before
// that step's hits.
void hitInTheStanceOn(Harness& h, int frame) {
  if (frame > 170) {
    h.match().press(1, Slot::skill1);
    h.step();
    testkit::probeHitsOn(h, frame);
    return;
  }
  // Sooner: the probe starts before the input is taken.
  h.match().touch(2, "k1atm", 13, 15);
  h.play(2, "砍1");
  int before = 170 - frame;  // steps before the one that takes the input
  h.step(before);
  h.match().press(1, Slot::skill1);
  h.step(3 - before);
  ASSERT_EQ(h.events("input").size(), 1u);
}

TEST(FiddrunHealStance, HealsHalfAPointEachFrameTo266AndCountersAHitFrom169) {
  // hitOn 0: no hit.
  struct Case {
    double hpBefore;
    int hitOn;
    const char* labelAfterHit;
    double hpAfter;  // at the stance's end, or right after the hit
  };
  const Case cases[] = {
      {1000, 0, nullptr, 1049.5},          // 99 runs of 0.5
      {1180, 0, nullptr, 1200},            // never above the maximum
      {1000, 168, "被打", 1000.5 - 30},    // not armed yet: the plain reaction, and the heal stops
      {1000, 169, "砍技12", 1001 - 30},    // armed: the counter strike, and the heal stops
      {1000, 266, "砍技12", 1049.5 - 30},  // the last heal frame
      {1000, 270, "砍技12", 1049.5 - 30},  // held without healing, still armed
  };
  for (const Case& c : cases) {
    Fight f;
    Harness& h = f.h;
    Side& p1 = *f.p1;
    p1.gauges.setHp(c.hpBefore);
    if (c.hitOn == 0) {
      h.play(1, "砍技1");
      ASSERT_TRUE(h.stepToBodyFrame(1, 274));
      EXPECT_DOUBLE_EQ(p1.gauges.hp(), c.hpAfter) << "through";
      h.step();
      EXPECT_EQ(h.bodyLabel(1), "站立");
      EXPECT_EQ(h.bodyFramesOf("addHp").size(), 99u);
      continue;
    }
    hitInTheStanceOn(h, c.hitOn);
    ASSERT_EQ(h.events("hit").size(), 1u) << c.hitOn;
    EXPECT_EQ(h.bodyLabel(1), c.labelAfterHit) << "hit on frame " << c.hitOn;
    EXPECT_DOUBLE_EQ(p1.gauges.hp(), c.hpAfter) << "hit on frame " << c.hitOn;
    // Nothing heals after the hit.
    size_t heals = h.bodyFramesOf("addHp").size();
    h.step(20);
    EXPECT_EQ(h.bodyFramesOf("addHp").size(), heals) << "hit on frame " << c.hitOn;
    EXPECT_EQ(heals, static_cast<size_t>(std::min(c.hitOn, 266) - 167));
  }
}

TEST_F(Fiddrun, TheCounterStrikeStandsAtTheOpponentAndAStanceThatEndedCountersNothing) {
  hitInTheStanceOn(h, 172);
  ASSERT_EQ(h.bodyLabel(1), "砍技12");
  ASSERT_EQ(h.bodyFrame(1), 276);
  // 40 from the opponent along the opponent's facing, turned to it; the engine then parts the two bodies
  // to their width.
  ASSERT_TRUE(h.stepToBodyFrame(1, 281));
  EXPECT_GE((p1->motion.x() - p2->motion.x()) * p2->motion.direct(), 40);
  EXPECT_LE((p1->motion.x() - p2->motion.x()) * p2->motion.direct(), 2 * h.match().rules().fighterHalfWidth);
  EXPECT_EQ(p1->motion.direct(), p2->motion.x() > p1->motion.x() ? 1 : -1);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  EXPECT_EQ(h.bodyLabel(1), "站立");

  // After a stance that ran through, the next hit plays the plain reaction.
  h.play(1, "砍技1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  h.step();
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(h));
  EXPECT_EQ(h.bodyLabel(1), "被打");
}

// ---- the hamster ----------------------------------------------------------------------------------------

TEST(FiddrunHamster, AMissKeepsUpUClosedInFlightAndReopensItOnFrame16OnlyIfTheFighterStands) {
  // zhao3 after each step, hamster frames 1 to 16, "-" for null. Standing: the body's window of 399 (the
  // body entering it on the hamster's frame 6) holds for its own frame only, and an up+U on the next frame
  // finds the slot closed; the fighter stands again from 407 (hamster frame 14). Not standing: the heal
  // stance starts after the throw has idled (hamster frame 5) and runs past frame 16.
  struct Case {
    bool standing;
    const char* zhao3;
  };
  const Case cases[] = {
      {true, "招3 - - - - 扔仓鼠 - - - - - - - - 招3 招3"},
      {false, "招3 - - - - - - - - - - - - - 招3 -"},
  };
  for (const Case& c : cases) {
    Fight f;
    f.p2->motion.setX(450);  // out of the hamster's reach
    f.p2->placeRoot();
    f.throwHamster();
    ASSERT_NE(f.hamster, nullptr);
    std::string seen = f.slot(Slot::zhao3);
    for (int frame = 2; frame <= 16; ++frame) {
      if (frame == 5 && !c.standing) f.h.play(1, "砍技1");
      if (frame == 6 && c.standing) f.h.play(1, 398);
      if (frame == 7 && c.standing) f.h.match().press(1, Slot::zhao3);
      f.h.step();
      if (frame == 7 && c.standing) {
        EXPECT_EQ(f.h.bodyFrame(1), 400) << "no second hamster";
      }
      ASSERT_EQ(f.hamsterFrame(), frame);
      seen += " " + f.slot(Slot::zhao3);
    }
    EXPECT_EQ(seen, c.zhao3) << (c.standing ? "standing" : "in a move");
    EXPECT_EQ(droppedOf(f.h, "仓鼠"), std::make_pair(std::string("removeSelf"), f.thrownAt + 15));
    EXPECT_TRUE(f.h.events("hit").empty());
    // The miss ends with its motion stopped, then removeSelf, then the restore when the fighter stands.
    std::vector<std::string> last;
    for (const auto& e : f.h.trace().entries())
      if (e.isCall() && e.clip == "仓鼠" && e.clipFrame == 16 && e.recv != "FighterCtrler" && e.call != "getAction")
        last.push_back(text(e));
    std::vector<std::string> end = {"A.move(0,0)", "A.removeSelf()"};
    if (c.standing) end.push_back("M.setZhao3()");
    EXPECT_EQ(last, end);
    if (c.standing) {
      EXPECT_TRUE(f.upUTaken());
      EXPECT_EQ(f.h.bodyLabel(1), "招3");
    } else {
      // Closed past the hamster's end while the move goes on; the engine gives the slot its default back on
      // the frame after the fighter stands again, and a body window still opens the throw.
      ASSERT_TRUE(f.h.stepToBodyFrame(1, 1));
      EXPECT_EQ(f.slot(Slot::zhao3), "-");
      f.h.step();
      EXPECT_EQ(f.slot(Slot::zhao3), "招3");
      f.h.play(1, 398);
      f.h.step();
      EXPECT_EQ(f.slot(Slot::zhao3), "扔仓鼠");
      EXPECT_TRUE(f.upUTaken());
      EXPECT_EQ(f.h.bodyFrame(1), 408);
    }
  }
}

TEST_F(Fiddrun, ABiteThatRunsThroughDrains151Point9Over217FramesAndLeavesUpUClosed) {
  throwHamster();
  ASSERT_TRUE(stepToBite());
  EXPECT_LT(hamsterFrame(), 15);
  // The next frame's watch finds the bite and sends the hamster to "咬", whose frame registers the drain.
  h.step();
  ASSERT_EQ(hamsterFrame(), 18);
  EXPECT_EQ(drains(), 0u);
  // The engine holds justHit true until the fighter's next action; a move of the fighter ends it, so that
  // the bite runs through.
  h.play(1, "砍1");
  const std::uint64_t bitAt = h.match().frame();
  const double hp = p2->gauges.hp();
  std::vector<std::string> oneRun;
  while (liveAttacker(*p1, "仓鼠")) {
    h.step();
    if (drains() == 1 && oneRun.empty())
      for (const auto& e : h.trace().entries())
        if (e.frame == h.match().frame() && e.clip == "仓鼠") oneRun.push_back(text(e));
    // It rides on the opponent: put on it by each run, then carried ahead by its own motion.
    if (liveAttacker(*p1, "仓鼠")) {
      EXPECT_LE(std::fabs(hamster->clip->x - p2->motion.x()), 20.0 + 1e-9);
    }
  }
  EXPECT_EQ(drains(), 217u);
  EXPECT_NEAR(hp - p2->gauges.hp(), 151.9, 1e-6);
  EXPECT_EQ(droppedOf(h, "仓鼠"), std::make_pair(std::string("removeSelf"), bitAt + 217));
  EXPECT_EQ(oneRun[0], R"(F.justHit("上u",false))");
  EXPECT_EQ(std::vector<std::string>(oneRun.end() - 3, oneRun.end()),
            (std::vector<std::string>{"F.getTargetSP()", "Fighter.hp=(" + oneRun[oneRun.size() - 2].substr(12),
                                      "A.moveToTarget(0,0)"}));
  // Nothing reopens up+U: the fighter stands, and its input stays closed until a body window.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  EXPECT_EQ(slot(Slot::zhao3), "-");
  EXPECT_FALSE(upUTaken());
  h.play(1, "招3");  // its own window of 456 opens the throw
  ASSERT_TRUE(h.stepToBodyFrame(1, 456));
  EXPECT_TRUE(upUTaken());
  EXPECT_EQ(h.bodyFrame(1), 408);
}

TEST_F(Fiddrun, ABiteThatKeepsLandingHoldsAtItsStartDrainingOnceAFrameAndEnds217FramesAfterTheLast) {
  // While the engine counts the hit as just landed (for its hurt time, 500 ms: 15 frames) the watch sends
  // the hamster back to "咬" on every frame it has moved on from there; then the bite runs through from the
  // last restart. The drain runs once a frame, however often frame 18 recurs.
  throwHamster();
  ASSERT_TRUE(stepToBite());
  h.step();
  ASSERT_EQ(hamsterFrame(), 18);
  const std::size_t drainsBefore = drains();
  const std::uint64_t registeredAt = h.match().frame();
  std::uint64_t last = registeredAt;
  int restarts = 0;
  for (int i = 0; i < 60 && hamsterFrame() <= 19; ++i) {
    const double hp = p2->gauges.hp();
    h.step();
    EXPECT_NEAR(hp - p2->gauges.hp(), 0.7, 1e-9) << i;
    if (hamsterFrame() == 18) {
      ++restarts;
      last = h.match().frame();
    }
  }
  EXPECT_GE(restarts, 5);
  while (liveAttacker(*p1, "仓鼠")) h.step();
  const auto drop = droppedOf(h, "仓鼠");
  EXPECT_EQ(drop, std::make_pair(std::string("removeSelf"), last + 217));
  EXPECT_EQ(drains() - drainsBefore, drop.second - registeredAt);
}

// ---- the other attacker clips -------------------------------------------------------------------------

TEST_F(Fiddrun, USlashThatTouchesNothingLeavesOnFrame11AndOneThatTouchesJumpsOntoTheOpponentAndHitsTwice) {
  struct Case {
    bool touch;
    std::vector<std::string> calls;
    std::vector<std::string> hits;
    const char* drop;
    int lasts;  // display frames from the one that adds the clip to the one that drops it
  };
  const Case cases[] = {
      {false, {R"(A.setHitTarget("u","切"))", "A.removeSelf()"}, {}, "removeSelf", 10},
      // The touch on frame 2 sends the clip to 切 in that frame; it plays out on its frame 30.
      {true, {R"(A.setHitTarget("u","切"))", "A.moveToTarget(0,0)"}, {"u1", "u2"}, "played out", 1 + 18},
  };
  for (const Case& c : cases) {
    Fight f;
    if (c.touch) f.h.match().touch(1, "u", 2, 11);
    ASSERT_NE(f.start("招1", 322, "u技"), nullptr);
    const std::uint64_t added = f.h.match().frame();
    bool onTarget = false;
    while (auto slash = liveAttacker(*f.p1, "u技")) {
      f.h.step();
      if (slash->clip->currentFrame() == 12)
        onTarget = slash->clip->x == f.p2->motion.x() && slash->clip->y == f.p2->motion.y();
    }
    EXPECT_EQ(callsBy(f.h, "u技"), c.calls);
    EXPECT_EQ(testkit::eventField(f.h, "hit", "move"), c.hits);
    EXPECT_EQ(droppedOf(f.h, "u技"), std::make_pair(std::string(c.drop), added + c.lasts));
    EXPECT_EQ(onTarget, c.touch);
    if (c.touch) {
      ASSERT_EQ(f.h.events("hit_target").size(), 1u);
      EXPECT_EQ(f.h.events("hit_target")[0]->fields.dump(), R"({"child":"u","label":"切","clip":"u技"})");
    }
  }
}

TEST_F(Fiddrun, TheQiEffectsLeaveOnTheirFrame15AndTheGustCrossesTheMapSideAndPlaysOut) {
  struct Case {
    const char* label;
    int addedOn;
    const char* name;
    std::vector<std::string> calls;
    const char* drop;
    int lastFrame;
  };
  const Case cases[] = {
      {"走", 30, "气", {"A.removeSelf()"}, "removeSelf", 15},
      {"招1", 322, "气1", {"A.removeSelf()"}, "removeSelf", 15},
      {"招2", 388, "风气", {"A.move(10,0)", "A.setCrossMap(true)"}, "played out", 40},
  };
  for (const Case& c : cases) {
    Fight f;
    // Near the right side of the map, facing it, so that the gust runs past the side.
    f.p1->motion.setX(300);
    f.p2->motion.setX(350);
    f.p1->placeRoot();
    f.p2->placeRoot();
    auto a = f.start(c.label, c.addedOn, c.name);
    ASSERT_NE(a, nullptr) << c.name;
    const std::uint64_t added = f.h.match().frame();
    double furthest = a->clip->x;
    while (liveAttacker(*f.p1, c.name)) {
      f.h.step();
      furthest = std::max(furthest, a->clip->x);
    }
    EXPECT_EQ(callsBy(f.h, c.name), c.calls) << c.name;
    EXPECT_EQ(droppedOf(f.h, c.name), std::make_pair(std::string(c.drop), added + c.lastFrame - 1)) << c.name;
    if (std::string(c.name) == "风气") {
      EXPECT_GT(furthest, f.h.match().rules().stageRight);
    }
  }
}

// ---- the feather volley -------------------------------------------------------------------------------

TEST_F(Fiddrun, TheFourFeathersLeaveOnOneFrameWithTheirStartSpeedsAndEachHitsWithItsOwnMove) {
  p2->gauges.setHp(100000);
  h.play(1, "上必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1211));
  struct Expected {
    const char* name;
    double vx, vy;
  };
  const Expected order[] = {{"羽毛2", 20, 0}, {"羽毛4", 18, 3}, {"羽毛1", 18, -0.5}, {"羽毛3", 14, 1}};
  const auto added = h.events("attacker_added");
  ASSERT_EQ(added.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Expected& want = order[i];
    EXPECT_EQ(added[i]->fields["name"], want.name);
    EXPECT_EQ(added[i]->fields["how"], "fire");
    EXPECT_EQ(added[i]->frame, h.match().frame());
    // The frame's engine step has moved each by its start speed.
    auto f = liveAttacker(*p1, want.name);
    ASSERT_NE(f, nullptr) << want.name;
    EXPECT_DOUBLE_EQ(f->clip->x - added[i]->fields["x"].get<double>(), want.vx * p1->motion.direct()) << want.name;
    EXPECT_DOUBLE_EQ(f->clip->y - added[i]->fields["y"].get<double>(), want.vy) << want.name;
  }
  // Nothing of a feather stays in the body to strike as a part of it.
  for (const Expected& want : order) EXPECT_EQ(p1->bodyClip()->childByName(want.name), nullptr) << want.name;
  h.step(30);
  const auto hits = h.events("hit");
  ASSERT_FALSE(hits.empty());
  for (const auto* e : hits) {
    EXPECT_EQ(e->fields["move"], e->fields["area"]);
    EXPECT_EQ(e->fields["damage"], 400);
  }
}

}  // namespace
