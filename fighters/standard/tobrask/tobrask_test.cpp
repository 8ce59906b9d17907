// The fighter tobrask, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kMovie = "assets/fighter/tobrask.so";

struct Tobrask : ::testing::Test, testkit::Duel {
  Tobrask() : Duel(kMovie) {}
  std::string slot(Slot s) { return testkit::slotText(*p1, s); }
  // Plays the body on to `frame` as a move the engine starts; the next step enters it.
  void playTo(int frame) { h.play(1, frame - 1); }
};

// ---- set-up ---------------------------------------------------------------------------------------------

// The table as the engine receives it: name, then power, hitType, hitx, hity, hurtTime, hurtType, isBreakDef
// and, where the row carries it, checkDirect.
const std::vector<std::string> kMoveRows = {
    "tk 30 2 3 4 500 0 false",        "tz 95 3 10 10 500 1 true",         "k1 30 2 2 0 400 0 false",
    "k2 45 2 3 0 610 0 false",        "k3 95 7 5 0 600 1 true",           "k4 65 3 5 -7 610 0 false",
    "kj1 20 2 0 0 500 0 false",       "kj2 10 2 3 0 200 0 false",         "kj22 20 2 5 0 400 0 false",
    "kj23 20 2 3 0 300 0 false",      "kj24 40 3 5 0 400 0 false",        "kj25 40 3 4 -7 500 0 false",
    "zh1 750 7 6 0 800 1 true",       "zh2 20 2 5 0 300 1 false",         "zh3 30 1 10 -7 500 0 false",
    "zh32 60 3 8 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",         "sh12 50 3 3 0 1000 0 false",
    "sh2 0 11 0 0 1000 0 true",       "sh21 85 3 5 0 1000 1 false",       "sh22 15 2 0 0 1000 0 false",
    "bs1 40 2 6 0 1000 1 false",      "bs3 30 4 0 0 800 0 false",         "bs 100 5 10 0 0 1 true",
    "sbs 30 2 0 2 800 0 false false", "sbs2 55 3 1 -6 500 0 false false", "cbs1 40 2 0 -4 1000 0 false",
    "cbs2 45 7 3 -5 500 1 false",     "cbs3 70 3 2 0 1000 0 true",        "cbs 200 5 20 0 0 1 false"};

TEST_F(Tobrask, SetUpDefinesItsTableThenAllFourFacesTheCrySettingsAndBindsTheBodyLast) {
  testkit::expectSetUp(
      testkit::setUpOf(h.trace(), 1), kMoveRows,
      testkit::afterMoves(
          {.faces = testkit::standardFaces(), .cry = "snd_hurt1", .speed = 9, .jumpPower = 15, .heavy = 3}));
  // As the engine holds them: twelve rows equal the standard move core, and only the upper supers carry
  // checkDirect (false, as their last key).
  EXPECT_EQ(testkit::equalToCore(*p1), (std::vector<std::string>{"kj2", "kj22", "kj23", "kj24", "zh3", "zh32", "sh1",
                                                                 "sh2", "bs3", "bs", "sbs", "cbs"}));
  EXPECT_EQ(testkit::checkDirects(*p1), (std::map<std::string, bool>{{"sbs", false}, {"sbs2", false}}));
  EXPECT_EQ(p1->profile.moves().at("zh1")->def.power, 750);
  EXPECT_EQ(p1->bodyClip()->className(), "Tobrask全动作_1");
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

// ---- the body -----------------------------------------------------------------------------------------

// Every scripted frame of the body, with its calls in order.
std::map<int, std::string> expectedScripts() {
  const std::string noG = R"({"applyG":false})";
  std::map<int, std::string> m = {
      {16, "E.walk()"},
      {24, "E.walk()"},
      {25, R"(M.loop("走"))"},
      {37, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(355,0,0) E.dash()"},
      {46, "M.dashStop()"},
      {51, "M.idle()"},
      {81, "M.idle()"},
      {87, "M.setAirMove(true)"},
      {97, R"(M.setSkillAIR("跳招"))"},
      {100, "M.idle()"},
      {103, "M.isApplyG(false)"},
      {120, "M.idle()"},
      {138, "M.movePercent(0.25,0)"},
      {141, R"(M.setAttack("砍2") M.setZhao1() M.setBisha())"},
      {142, "M.stopMove()"},
      {148, "M.idle()"},
      {154, "M.movePercent(0.25,0)"},
      {157, "M.stopMove()"},
      {164, R"(M.setAttack("砍3") M.setZhao2() M.setBisha() M.setSkill2() M.setSkill1("kj12"))"},
      {172, "M.idle()"},
      {176, "M.movePercent(0.25,0)"},
      {178, "M.stopMove()"},
      {184, R"(M.setBishaSUPER() M.setSkill1() M.setZhao3("招31"))"},
      {188, "M.endAct()"},
      {192, "M.idle()"},
      {197, "M.stopMove()"},
      {198, "M.addQi(10)"},
      {222, R"(M.setZhao3("招31"))"},
      {227, "M.setDash()"},
      {228, "M.setBishaUP()"},
      {232, "M.idle()"},
      {276, R"(M.setHitTarget("sh1atm","砍技22"))"},
      {298, "M.idle()"},
      {325, "M.addQi(10)"},
      {329, "M.movePercent(1,0)"},
      {335, "M.dampingPercent(0.05,0)"},
      {352, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {360, "M.endAct()"},
      {366, "M.idle()"},
      {378, "M.addQi(5)"},
      {394, R"(M.addAttacker("za1",)" + noG + R"() M.addAttacker("za2",)" + noG + R"() M.addAttacker("NIYANG",)" + noG +
                ")"},
      {401, "M.idle()"},
      {406, "M.endAct()"},
      {407, "M.addQi(10)"},
      {440, "M.idle()"},
      {467, "M.addQi(5)"},
      {476,
       R"(M.addAttacker("zhao",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":true,"offset":0},"applyG":false}))"},
      {477, R"(M.addAttacker("nc",)" + noG + ")"},
      {482, "M.setDash()"},
      {483, "M.setDash()"},
      {494, "M.idle()"},
      {502, "M.addQi(10)"},
      {507, "M.movePercent(0.25,0)"},
      {509, "M.stopMove()"},
      {520, "M.idle()"},
      {532, "M.addQi(20)"},
      {571, "M.idle()"},
      {584, R"(E.bisha(false,"Tobrask1"))"},
      {590, "E.endBisha()"},
      {591,
       R"(M.addAttacker("diyi",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":false,"offset":0},"applyG":false}))"},
      {683, "M.idle()"},
      {688, R"(E.bisha(false,"Tobrask1"))"},
      {700, "E.endBisha()"},
      {786, "M.idle()"},
      {800, R"(E.bisha(true,"Tobrask2"))"},
      {814, "E.endBisha()"},
      {821, R"(M.fire("zh1atm",{"x":{"start":15,"hit":3},"y":0,"hold":1,"hits":3}))"},
      {879, "M.idle()"},
      {947, "M.movePercent(0.5,0)"},
      {952, "M.idle()"},
      {972, "M.idle()"},
      {1045, "M.idle()"},
      {1086, "M.stop()"},
      {1114, "M.stop()"},
      {1154, "M.idle()"},
      {1166, R"(M.setSkill1("kj12"))"},
      {1181, "M.idle()"},
  };
  for (int f = 409; f <= 437; ++f) m.emplace(f, R"(M.setHurtAction("kj234"))");
  return m;
}

TEST_F(Tobrask, EveryScriptedFrameOfTheBodyMakesItsCallsAndNoOtherFrameCallsAnything) {
  // Each span, played from its label to its last scripted frame, covers the body from frame 2 to the end;
  // its last call is idle (standing, frame 1), the walk's loop or an end pose's stop.
  testkit::BodyTour tour(h);
  // Each span starts from the fighters' opening places, and the opponent takes no hit: a knockout would end
  // the match mid-span.
  tour.beforeEach = [&](const testkit::TourSpan&) {
    testkit::apart(h, 300);
    p2->fighter->setIsAllowBeHit(false);
  };
  auto want = expectedScripts();
  tour.expectFrameTable(
      {{"走", 25, 2},   {"跑", 51},      {"被打", 81},   {"跳", 100},    {"跳招", 120},        {"砍1", 148},
       {"砍2", 172},    {"砍3", 192},    {"砍技1", 232}, {"砍技2", 298}, {"砍技22", 366},      {"招1", 401},
       {"招2", 440},    {"招3", 494},    {"招31", 520},  {"kj12", 571},  {"必杀", 683},        {"上必杀", 786},
       {"超必杀", 879}, {"kj234", 952},  {"跳砍", 972},  {"击飞", 1045}, {"胜利", 1086, 1086}, {"胜利2", 1114, 1114},
       {"招123", 1154}, {"招1232", 1181}},
      want);
  EXPECT_TRUE(h.events("hit_target").empty()) << "the grab touched nothing, so its span ran to its idle";
  const display::Timeline& body = p1->bodyClip()->timeline();

  // The hurt labels lie inside the knock-down span, in their order, so that a hit finds each of them.
  int last = 0;
  for (const char* l : {"击飞", "击飞_落", "击飞_弹", "击飞_倒", "击飞_起", "起身"}) {
    int f = body.frameOf(l);
    EXPECT_GT(f, last) << l;
    EXPECT_LE(f, 1045) << l;
    last = f;
  }
  // The super fires the body's zh1atm as a projectile.
  bool fired = false;
  for (const auto* e : h.events("attacker_added"))
    fired = fired || (e->fields["name"] == "zh1atm" && e->fields["how"] == "fire");
  EXPECT_TRUE(fired);
}

TEST(TobraskChain, WindowsLetTheirInputsCutInFromTheirFrame) {
  struct Case {
    const char* label;
    int pressOn;  // the body frame entered on the step with the press
    Slot slot;
    const char* plays;  // the label shown after that step; the span's own when nothing cut in
  };
  // How long a window holds after its frame is the engine's; the body fixes the frame it opens on.
  const Case cases[] = {
      {"砍1", 140, Slot::attack, "砍1"},   {"砍1", 141, Slot::attack, "砍2"},
      {"砍1", 141, Slot::zhao1, "招1"},    {"砍2", 164, Slot::attack, "砍3"},
      {"砍2", 164, Slot::skill1, "kj12"},  {"砍2", 164, Slot::skill2, "砍技2"},
      {"砍3", 184, Slot::attack, "砍3"},   {"砍3", 184, Slot::zhao3, "招31"},
      {"砍3", 184, Slot::skill1, "砍技1"}, {"砍3", 184, Slot::bishaSUPER, "超必杀"},
      {"砍技1", 222, Slot::zhao3, "招31"}, {"招1232", 1166, Slot::skill1, "kj12"},
  };
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    d.p1->fighter->setQi(1000);
    ASSERT_TRUE(testkit::pressOn(d.h, c.label, c.pressOn, c.slot)) << c.label;
    EXPECT_EQ(d.h.bodyLabel(1), c.plays) << c.label << ", " << api::slotName(c.slot) << " on " << c.pressOn;
  }
}

TEST(TobraskCounterStance, AHitPlaysKj234FromFrame409OnEveryFrameTo437) {
  // Whether the hurt action armed on 437 outlives the stance is the engine's choice: the body does not
  // clear it.
  struct Case {
    int frame;
    const char* label;
  };
  const Case cases[] = {{408, "被打"}, {409, "kj234"}, {420, "kj234"}, {437, "kj234"}};
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    d.h.play(1, "招2");
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(d.h, c.frame));
    EXPECT_EQ(d.h.bodyLabel(1), c.label) << "hit on frame " << c.frame;
  }
}

TEST(TobraskGrab, GoesToItsFollowUpOnlyWhenSh1atmTouches) {
  for (bool touched : {true, false}) {
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    if (touched) h.match().touch(1, "sh1atm", 280, 280);
    h.play(1, "砍技2");
    ASSERT_TRUE(h.stepToBodyFrame(1, 279));
    h.step();
    EXPECT_EQ(h.bodyFrame(1), touched ? 299 : 280) << touched;
    EXPECT_EQ(h.events("hit_target").size(), touched ? 1u : 0u);
    if (!touched) {
      h.step(298 - 280);
      EXPECT_EQ(h.bodyLabel(1), "站立");
    }
  }
}

// ---- the cooldown clips -----------------------------------------------------------------------------

TEST_F(Tobrask, CooldownClipsBanTheirSlotFromFrameThreeAndReopenItOnTheirLastFrameWhenTheOwnerStands) {
  struct Case {
    const char* span;
    const char* child;
    Slot slot;
    int last;  // the clip frame that ends the ban
    const char* setter;
    const char* defaultLabel;
  };
  const Case cases[] = {{"招1", "NIYANG", Slot::zhao1, 9, "setZhao1", "招1"},
                        {"招3", "nc", Slot::zhao3, 21, "setZhao3", "招3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    h.match().trace().clear();
    h.play(1, c.span);
    std::vector<std::string> seen;  // the slot after each step from the clip's frame 1 on
    for (int i = 0; i < 200 && seen.size() < static_cast<size_t>(c.last + 1); ++i) {
      h.step();
      if (testkit::addedAt(h, c.child) != 0) seen.push_back(slot(c.slot));
    }
    const std::uint64_t first = testkit::addedAt(h, c.child);
    ASSERT_NE(first, 0u);
    std::vector<int> nulls, reopened;
    for (const auto& e : h.trace().entries()) {
      if (e.clip != c.child) continue;
      int clipFrame = static_cast<int>(e.frame - first) + 1;
      if (e.isSet() && e.set == api::slotName(c.slot) && e.value.is_null()) nulls.push_back(clipFrame);
      if (e.isCall() && e.call == c.setter) {
        EXPECT_EQ(e.args.dump(), "[]");  // no label: the slot's default
        reopened.push_back(clipFrame);
      }
    }
    EXPECT_EQ(nulls, testkit::range(3, c.last)) << "one run per frame, frames 3 to " << c.last;
    EXPECT_EQ(reopened, std::vector<int>{c.last});
    // The owner idled before the clip's last frame: the slot is shut on the frames of the ban and open
    // with its default label from the last frame on.
    std::vector<std::string> expect(c.last + 1, "-");
    expect[0] = expect[1] = expect[c.last - 1] = expect[c.last] = c.defaultLabel;
    EXPECT_EQ(seen, expect);
    bool dropped = false;
    for (const auto* e : h.events("attacker_dropped"))
      dropped = dropped ||
                (e->fields["name"] == c.child && e->frame == first + c.last - 1 && e->fields["why"] == "played out");
    EXPECT_TRUE(dropped) << "plays out after its last frame";
  }
}

TEST(TobraskCooldown, ABodyWindowDuringTheBanHoldsForItsFrameAndTheSlotStaysShutUntilTheOwnersMoveEnds) {
  // NIYANG starts on 招1's frame 394; right after that step the body jumps to 砍1 so that frame 141, whose
  // script opens zhao1, comes on the clip's frame 5. The clip's frame 9 falls on frame 145, inside 砍1.
  for (bool press : {false, true}) {
    testkit::Duel d(kMovie);
    Harness& fresh = d.h;
    fresh.play(1, 393);
    fresh.step();
    ASSERT_EQ(fresh.bodyFrame(1), 394);
    fresh.play(1, 137);
    std::vector<std::string> seen;
    for (int clipFrame = 2; clipFrame <= 16; ++clipFrame) {
      if (press && clipFrame == 5) fresh.match().press(1, Slot::zhao1);
      fresh.step();
      seen.push_back(testkit::slotText(*d.p1, Slot::zhao1));
    }
    if (press) {
      ASSERT_EQ(fresh.events("input").size(), 1u);
      EXPECT_EQ(fresh.events("input").at(0)->fields["label"], "招1") << "the window let the input in";
      continue;
    }
    // Frames 2 to 16 of the clip: the window on 5 only, nothing reopened on 9; 砍1 idles on frame 148 (clip
    // frame 12) and the engine gives the slot back at the start of the next frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"招1", "-", "-", "招1", "-", "-", "-", "-", "-", "-", "-", "招1", "招1",
                                              "招1", "招1"}));
    EXPECT_EQ(fresh.bodyLabel(1), "站立");
  }
}

TEST_F(Tobrask, TwoCooldownsEachBanOnTheirOwnAndTheRestoreGivesTheDefaultLabel) {
  // zhao1 holds the follow-up "招123" before the first clip starts.
  p1->mc->setZhao1("招123");
  playTo(394);
  h.step();  // clip A, frame 1
  h.step();
  playTo(394);
  h.step();  // clip B, frame 1; A's frame 3
  playTo(400);
  std::vector<std::string> seen;
  for (int i = 0; i < 9; ++i) {
    h.step();
    seen.push_back(slot(Slot::zhao1));
  }
  // A's frames 4 to 12, B's 2 to 10; the owner stands from A's frame 5 on. A reopens on its frame 9, B
  // shuts the slot on the next frame and reopens it on its own frame 9, each time with the default label.
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-", "-", "-", "招1", "-", "招1", "招1"}));
  int nulls = 0;
  for (const auto& e : h.trace().entries())
    if (e.clip == "NIYANG" && e.isSet() && e.set == "zhao1") ++nulls;
  EXPECT_EQ(nulls, 14);
}

// ---- the follow-up clips ----------------------------------------------------------------------------

TEST(TobraskFollowUp, ClipsHoldZhao1OnTheirLabelForFortyTwoFramesAndWriteNothingBack) {
  struct Case {
    const char* span;
    const char* child;
    const char* label;
  };
  const Case cases[] = {{"招3", "zhao", "招123"}, {"必杀", "diyi", "招1232"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.child);
    testkit::Duel d(kMovie);
    Harness& fresh = d.h;
    fresh.play(1, c.span);
    std::uint64_t first = 0;
    for (int i = 0; i < 300 && first == 0; ++i) {
      fresh.step();
      first = testkit::addedAt(fresh, c.child);
    }
    ASSERT_NE(first, 0u);
    fresh.step(43);
    std::vector<int> frames;
    for (const auto* e : fresh.calls("setZhao1", 1)) {
      EXPECT_EQ(e->clip, c.child);
      EXPECT_EQ(e->args.dump(), std::string("[\"") + c.label + "\"]");
      frames.push_back(static_cast<int>(e->frame - first) + 1);
    }
    EXPECT_EQ(frames, testkit::range(2, 43));
    // The clip is gone; the slot keeps the follow-up label, which the input plays.
    EXPECT_EQ(testkit::slotText(*d.p1, Slot::zhao1), c.label);
    if (std::string(c.child) == "zhao") {
      EXPECT_EQ(fresh.bodyLabel(1), "站立");
      fresh.match().press(1, Slot::zhao1);
      fresh.step();
      EXPECT_EQ(fresh.bodyLabel(1), c.label);
    }
  }
}

TEST_F(Tobrask, ACooldownAfterAFollowUpClipReopensZhao1OnItsDefault) {
  // 招3's zhao leaves "招123" in the slot; 招1's NIYANG then bans it and reopens the plain "招1".
  h.play(1, "招3");
  h.step(80);
  ASSERT_EQ(slot(Slot::zhao1), "招123");
  ASSERT_EQ(h.bodyLabel(1), "站立");
  playTo(394);
  h.step(9);
  EXPECT_EQ(slot(Slot::zhao1), "招1");
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

}  // namespace
