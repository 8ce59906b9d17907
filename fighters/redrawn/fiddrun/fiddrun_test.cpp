// The fighter Fiddrun, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine_api/names.hpp"
#include "testing/harness.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/fiddrun.so";

// A trace call as the tables below write it: M, E or F for the receiver, the method, the arguments.
std::string text(const engine::TraceEntry& e) {
  std::string recv = e.recv == "FighterMcCtrler" ? "M" : e.recv == "EffectCtrler" ? "E"
                     : e.recv == "FighterCtrler"  ? "F" : e.recv == "AttackerCtrler" ? "A" : e.recv;
  std::string args = e.isCall() ? e.args.dump() : "[" + e.value.dump() + "]";
  return recv + "." + (e.isCall() ? e.call : e.set + "=") + "(" + args.substr(1, args.size() - 2) + ")";
}

// A slot as the tables write it: its label, or "-" for null.
std::string slotText(Side& s, Slot slot) {
  auto v = s.action->slot(slot);
  return v ? *v : "-";
}

// The live attacker of that name, or null.
std::shared_ptr<engine::AttackerImpl> attacker(Side& s, const std::string& name) {
  for (auto& a : s.attackers)
    if (a->alive && a->name == name) return a;
  return nullptr;
}

// Why and on which display frame the latest attacker of that name was dropped; 0 when none was.
std::pair<std::string, std::uint64_t> dropOf(Harness& h, const std::string& name) {
  std::pair<std::string, std::uint64_t> out{"", 0};
  for (const auto* e : h.events("attacker_dropped"))
    if (e->fields["name"] == name) out = {e->fields["why"].get<std::string>(), e->frame};
  return out;
}

// The calls that the clip of that name made, in order, as text.
std::vector<std::string> callsBy(Harness& h, const std::string& clip) {
  std::vector<std::string> out;
  for (const auto& e : h.trace().entries())
    if ((e.isCall() || e.isSet()) && e.side == 1 && e.clip == clip) out.push_back(text(e));
  return out;
}

struct Fiddrun : ::testing::Test {
  Harness h;
  Side* p1 = &h.load(1, kMovie);
  Side* p2 = &h.load(2, testkit::kProbe);

  std::string slot(Slot s) { return slotText(*p1, s); }
  // Plays the body on to `frame` as a move the engine starts; the next step enters it.
  void playTo(int frame) { h.play(1, frame - 1); }
  // Presses an input of the fighter and steps once; the body's frame afterwards.
  int pressAndStep(Slot s) {
    h.match().press(1, s);
    h.step();
    return h.bodyFrame(1);
  }
};

// ---- set-up -------------------------------------------------------------------------------------------

// The table as the engine receives it: name, then power, hitType, hitx, hity, hurtTime, hurtType and
// isBreakDef.
const std::vector<std::string> kMoveRows = {
    "普攻1 20 2 1 0 400 0 false",   "普攻2 30 2 3 0 400 0 false",  "普攻3 30 3 1 0 400 0 false",
    "普攻4 30 2 1 -2 400 0 false",  "普攻5 50 6 3 10 400 1 false", "下u1 10 11 0 0 4000 0 true",
    "下u2 90 3 3 30 400 1 false",   "上j1 90 6 3 -7 1050 0 false", "上j2 90 6 3 10 500 1 false",
    "u1 20 1 0 0 500 0 false",      "u2 60 6 3 10 500 1 false",    "下u 40 5 1 -1 500 0 true",
    "上u 10 6 1 -1 500 0 false",    "踢 30 3 2 -1 1000 0 false",   "抓 10 11 0 0 1000 0 true",
    "风 8 1 3 0 500 0 true",        "i 14 1 0 0 500 0 false",      "i2 60 6 9 -3 1000 1 true",
    "波纹 10 2 0 0 1000 0 false",   "波纹2 60 7 9 -3 1000 1 true", "羽毛1 400 7 5 -4 1000 1 true",
    "羽毛2 400 7 5 -4 1000 1 true", "羽毛3 400 7 5 -4 1000 1 true", "羽毛4 400 7 5 -4 1000 1 true"};

TEST_F(Fiddrun, SetUpDefinesTheTableThenTheCryTheSettingsAndHitPointsAndBindsTheBodyLast) {
  std::vector<std::string> rows, rest;
  for (const auto& e : h.trace().entries()) {
    if (!(e.isCall() || e.isSet()) || e.side != 1) continue;
    EXPECT_EQ(e.recvSide, 1) << text(e);
    if (e.call == "defineAction") {
      EXPECT_TRUE(rest.empty()) << "the moves come first";
      std::string r = e.args[0].get<std::string>();
      for (const auto& [key, value] : e.args[1].items()) r += " " + value.dump();
      rows.push_back(r);
    } else {
      rest.push_back(text(e));
    }
  }
  EXPECT_EQ(rows, kMoveRows);
  // No portrait, no energy; hp after defenseType, initMc last.
  EXPECT_EQ(rest, (std::vector<std::string>{R"(F.defineHurtSound("snd_hurt1"))", R"(F.defineHurtFlySound("snd_hurt1"))",
                                            R"(F.defineDieSound("snd_hurt1"))", "F.speed=(12)", "F.jumpPower=(20)",
                                            "F.heavy=(3)", "F.defenseType=(1)", "F.hp=(1200)", R"(F.initMc("mc"))"}));
  EXPECT_EQ(p1->hp, 1200);
  EXPECT_EQ(p1->hpMax, 1200);
  EXPECT_EQ(p1->energy, 100);  // the engine's own: the form writes none
  EXPECT_TRUE(p1->faces.empty());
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
      {1211, R"(M.fire("羽毛2",{"x":{"start":20},"y":0)" + fire + R"( M.fire("羽毛4",{"x":{"start":18},"y":{"start":3})" +
                 fire + R"( M.fire("羽毛1",{"x":{"start":18},"y":{"start":-0.5})" + fire +
                 R"( M.fire("羽毛3",{"x":{"start":14},"y":{"start":1})" + fire},
      {1222, "M.idle()"},
  };
  for (int f = 168; f <= 266; ++f) m.emplace(f, "F.addHp(0.5)");  // 169 is in the table with its arming
  return m;
}

TEST_F(Fiddrun, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoFrameElseCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body from frame 2 to the end.
  const std::pair<const char*, int> spans[] = {
      {"走", 53},      {"跑", 66},      {"被打", 97},    {"砍1", 108},    {"砍2", 121},   {"砍3", 133},
      {"砍4", 146},    {"砍5", 167},    {"砍技1", 275},  {"砍技12", 291}, {"砍技2", 301}, {"跳砍", 319},
      {"招1", 379},    {"招2", 407},    {"扔仓鼠", 444}, {"招3", 459},    {"击飞", 540},  {"必杀", 689},
      {"超必杀", 981}, {"跳", 1049},    {"防御", 1129},  {"赢", 1168},    {"输", 1199},   {"上必杀", 1222}};
  // The opponent takes what the body's hits, figures and feathers deal without being knocked out.
  p2->hp = 100000;
  h.match().trace().clear();
  int covered = 1;
  for (auto [label, end] : spans) {
    int start = p1->bodyClip()->timeline().frameOf(label);
    ASSERT_EQ(start, covered + 1) << label << " must begin right after the span before it";
    h.play(1, label);
    h.step(end - start);
    // The span's last call: idle (standing, frame 1), or a loop back to the start of its label.
    int after = end == 53 || end == 1168 || end == 1199 ? start : 1;
    ASSERT_EQ(h.bodyFrame(1), after) << label;
    covered = end;
  }
  EXPECT_EQ(covered, p1->bodyClip()->totalFrames());

  std::map<int, std::string> got;
  for (const auto& e : h.trace().entries()) {
    if (!e.isCall() || e.side != 1 || e.clip != "mc" || !e.clipFrame) continue;
    std::string& s = got[*e.clipFrame];
    s += (s.empty() ? "" : " ") + text(e);
  }
  auto want = expectedScripts();
  for (const auto& [frame, calls] : want) EXPECT_EQ(got[frame], calls) << "frame " << frame;
  for (const auto& [frame, calls] : got) EXPECT_TRUE(want.count(frame)) << "frame " << frame << ": " << calls;

  const display::Timeline& body = p1->bodyClip()->timeline();
  std::set<int> scripted, expectedFrames;
  for (int f = 1; f <= body.totalFrames(); ++f)
    if (body.scriptsAt(f) != nullptr) scripted.insert(f);
  for (const auto& [frame, calls] : want) expectedFrames.insert(frame);
  EXPECT_EQ(scripted, expectedFrames);
}

TEST_F(Fiddrun, WindowsLetOnlyTheChainStepsTheU1AndTheThrowCutIn) {
  struct Case {
    const char* label;
    int pressOn;   // the body frame entered on the step with the press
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
  p1->qi = 300;
  for (const Case& c : cases) {
    h.play(1, c.label);
    ASSERT_TRUE(h.stepToBodyFrame(1, c.pressOn - 1)) << c.label;
    EXPECT_EQ(pressAndStep(c.slot), c.expected) << c.label << " pressed on " << c.pressOn;
  }
}

// ---- the heal stance --------------------------------------------------------------------------------------

// The fighter enters the stance with its down+J input, and the probe's hit lands in the engine's step of
// the frame that the stance shows then. The probe's 砍1 shows frame 10 at once and its hit area touches on
// frame 13, three steps later; the input plays the stance's frame 168 in the step that takes it, before
// that step's hits.
void hitInTheStanceOn(Harness& h, int frame) {
  h.match().touch(2, "k1atm", 13, 15);
  if (frame > 170) {
    h.match().press(1, Slot::skill1);
    h.step();
    ASSERT_TRUE(h.stepToBodyFrame(1, frame - 3));
    h.play(2, "砍1");
    h.step(3);
    return;
  }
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
      {1000, 0, nullptr, 1049.5},         // 99 runs of 0.5
      {1180, 0, nullptr, 1200},           // never above the maximum
      {1000, 168, "被打", 1000.5 - 30},   // not armed yet: the plain reaction, and the heal stops
      {1000, 169, "砍技12", 1001 - 30},   // armed: the counter strike, and the heal stops
      {1000, 266, "砍技12", 1049.5 - 30}, // the last heal frame
      {1000, 270, "砍技12", 1049.5 - 30}, // held without healing, still armed
  };
  for (const Case& c : cases) {
    Harness h;
    Side& p1 = h.load(1, kMovie);
    h.load(2, testkit::kProbe);
    p1.hp = c.hpBefore;
    if (c.hitOn == 0) {
      h.play(1, "砍技1");
      ASSERT_TRUE(h.stepToBodyFrame(1, 274));
      EXPECT_DOUBLE_EQ(p1.hp, c.hpAfter) << "through";
      h.step();
      EXPECT_EQ(h.bodyLabel(1), "站立");
      EXPECT_EQ(h.bodyFramesOf("addHp").size(), 99u);
      continue;
    }
    hitInTheStanceOn(h, c.hitOn);
    ASSERT_EQ(h.events("hit").size(), 1u) << c.hitOn;
    EXPECT_EQ(h.bodyLabel(1), c.labelAfterHit) << "hit on frame " << c.hitOn;
    EXPECT_DOUBLE_EQ(p1.hp, c.hpAfter) << "hit on frame " << c.hitOn;
    // Nothing heals after the hit.
    size_t heals = h.bodyFramesOf("addHp").size();
    h.step(20);
    EXPECT_EQ(h.bodyFramesOf("addHp").size(), heals) << "hit on frame " << c.hitOn;
    EXPECT_EQ(heals, static_cast<size_t>(std::min(c.hitOn, 266) - 167));
  }
}

TEST_F(Fiddrun, TheCounterStrikeStandsBehindTheOpponentAndAStanceThatEndedCountersNothing) {
  hitInTheStanceOn(h, 172);
  ASSERT_EQ(h.bodyLabel(1), "砍技12");
  ASSERT_EQ(h.bodyFrame(1), 276);
  // 40 beyond the opponent along the fighter's facing; the engine then parts the two bodies to their
  // width.
  const int facing = p1->direct;
  ASSERT_TRUE(h.stepToBodyFrame(1, 281));
  EXPECT_GE((p1->x - p2->x) * facing, 40);
  EXPECT_LE((p1->x - p2->x) * facing, 2 * engine::kFighterHalfWidth);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  EXPECT_EQ(h.bodyLabel(1), "站立");

  // After a stance that ran through, the next hit plays the plain reaction.
  h.play(1, "砍技1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  h.step();
  h.match().touch(2, "k1atm", 13, 15);
  h.play(2, "砍1");
  h.step(3);
  EXPECT_EQ(h.bodyLabel(1), "被打");
}

}  // namespace
