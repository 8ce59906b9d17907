// The fighter Tarbiden, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "testing/movie_test_kit.hpp"

using api::Slot;
using testkit::Harness;

namespace {

// Used both by the duel fixture and by the set-up test that builds a bare root clip, so both
// exercise the same module.
constexpr const char* kMovie = "assets/fighter/tarbiden.so";

using testkit::text;

// Tarbiden on side 1 against the probe on side 2.
struct Tarbiden : testkit::Duel {
  // One frame played before the test begins, so that a clip that the test's first move adds at once has a
  // frame to be added on.
  Tarbiden() : Duel(kMovie, 2) { h.step(); }

  // Looked up again on each call and dereferenced without a check, so side 1 must have a body clip
  // at that moment.
  display::Clip& body() { return *p1->bodyClip(); }
  // State is read off the root clip, the same object on which tests plant values with `root->set`
  // before a move. The body's scripts and the effect clips share these fields, which is why a
  // value left by one move can change the next.
  double field(const char* name) { return p1->root->get(name).number(); }
  bool flag(const char* name) { return p1->root->get(name).isTrue(); }
  // Plays the move and steps until the body stands again (or `limit` frames have passed).
  void playOut(const api::FrameRef& move, int limit = 1500) {
    // Frame 1 is the standing pose and is tested before each step, so the loop stops on the very
    // frame the body returns to it. Running into `limit` raises no test failure; a test that
    // depends on the return has to check the body's frame itself.
    h.play(1, move);
    for (int i = 0; i < limit && h.bodyFrame(1) != 1; ++i) h.step();
  }
  std::vector<std::uint64_t> framesOf(const std::string& clip, const std::string& method) {
    return testkit::framesOf(h, clip, method);
  }
  // The calls of side 1's clips on side 2's objects of that method, in order, by their arguments.
  std::vector<std::string> onOpponent(const std::string& method) {
    // The second argument of `calls` picks the side whose clips made the call, and the receiver's
    // side is filtered here. Both are needed: side 1 gives itself qi with addQi, while its
    // projectile calls the same method on the opponent. The entries are copied out as text, so the
    // result stays usable while the match steps on.
    std::vector<std::string> out;
    for (const auto* e : h.calls(method, 1))
      if (e->recvSide == 2) out.push_back(text(*e));
    return out;
  }
  std::vector<std::uint64_t> framesOnOpponent(const std::string& method) {
    std::vector<std::uint64_t> out;
    for (const auto* e : h.calls(method, 1))
      if (e->recvSide == 2) out.push_back(e->frame);
    return out;
  }
  // Counts the play events logged since the match began, so the figure accumulates over a test;
  // cases that need a count from zero start a new duel. The cast gives a signed number to compare
  // with plain int literals.
  int plays(const char* sound) {
    return static_cast<int>(h.match().sound().events(media::SoundEvent::Kind::Play, sound).size());
  }
  // Is a picture of that class on the stage, above the fight.
  bool overlayShown() {
    // The overlay is looked for among the stage's own children, not under a fighter, and is
    // recognised by its class name alone.
    for (const auto& c : h.match().stage().children())
      if (c->className() == "bstx") return true;
    return false;
  }
};

// ---- the root clip and its set-up -----------------------------------------------------------------------

TEST(TarbidenSetUp, DefinesThe32MovesInOrderThenTheCriesTheStateFieldsAndTheSettings) {
  // The fixture has already stepped a frame, so the set-up is over and is read back from the
  // trace. Each row is a name and seven values joined by spaces, which makes a change in a single
  // value show up as a differing string.
  Tarbiden t;
  const std::vector<std::string> rows = {
      "bwd 5 0 0 0 1000 0 false",      "收 30 3 -2.5 -2.5 500 0 false", "跳招1 5 2 0 15 500 0 false",
      "跳招2 100 7 10 -3 500 1 false", "k1 30 2 2 0 400 0 false",       "k2 30 2 2 0 400 0 false",
      "k3 40 3 6 0 400 0 false",       "k4 10 11 0 0 400 0 false",      "k42 10 2 -7 0 400 0 false",
      "k6 40 3 8 -1 400 1 false",      "xj 7 2 2 0.1 400 0 false",      "dz 80 7 8 -3 400 1 true",
      "tk 30 9 8 0.3 700 0 false",     "wj 30 3 10 0 700 0 false",      "wj2 30 3 14 -8.5 2000 0 false",
      "wj3 30 9 4 -10 800 0 false",    "qaq 0 0 0 0 800 0 false",       "u剑 80 6 3 0 800 0 false",
      "tiao 15 6 3 6 800 1 false",     "ci 9 1 0 -0.1 800 0 false",     "zhaoda 60 7 2 -0.1 800 0 false",
      "quan1 0 7 0 0 800 0 false",     "quan2 2 0 10 -2 0 1 false",     "锤 100 3 3 -1 500 1 false",
      "sws1 10 11 0 0 1500 0 true",    "sws2 60 3 3 0 700 0 true",      "踢1 20 3 1 -1 800 0 true",
      "踢2 60 6 5 0 700 1 true",       "obld 4 2 0 0 71200 0 true",     "obld2 30 3 30 0 700 1 true",
      "scbw 5 2 0 0 1000 0 true",      "scbw2 15 9 0 0 700 1 true"};
  const std::vector<std::string> rest = {R"(F.defineHurtSound("snd_hurt1"))",
                                         R"(F.defineHurtFlySound("snd_hurt1"))",
                                         R"(F.defineDieSound("snd_hurt1"))",
                                         "root.xj2=(0)",
                                         "root.zljc=(0)",
                                         "root.lq=(0)",
                                         "root.ld=(0)",
                                         "root.tis=(20)",
                                         "F.speed=(8)",
                                         "F.jumpPower=(15)",
                                         "F.heavy=(3)",
                                         "F.defenseType=(1)",
                                         R"(F.initMc("mc"))"};
  testkit::expectSetUp(testkit::setUpOf(t.h.trace(), 1), rows, rest);
  EXPECT_TRUE(t.p1->profile.faces().empty()) << "no portrait";
  EXPECT_EQ(t.p1->gauges.hp(), t.h.match().rules().hp) << "hit points left to the engine";
  EXPECT_FALSE(t.p1->root->has("defineAction")) << "the set-up calls the controller itself";
  EXPECT_EQ(t.body().className(), "Tarbiden全动作_1");
  // `isBool` is asked as well because a field that was left undefined is not true either; the
  // set-up has to create these four as real booleans.
  for (const char* f : {"xj3", "tu", "sb", "cy"}) {
    const display::Value v = t.p1->root->get(f);
    EXPECT_TRUE(v.isBool() && !v.isTrue()) << f << " starts false";
  }
}

TEST(TarbidenSetUp, FrameTwoWithoutAFighterControllerDefinesNothingAndLeavesTheFieldsUnset) {
  Tarbiden t;
  std::shared_ptr<display::Clip> root = testkit::freshRoot(t.h, kMovie);
  // The mark is a position in the trace, taken after the root is built and before it is sent to
  // frame 2. Both checks below start from it, so what the fixture's own fighter logged earlier
  // does not count.
  const size_t mark = t.h.trace().entries().size();
  root->gotoAndStop(2);
  EXPECT_TRUE(testkit::setUpOf(t.h.trace(), "fresh", mark).rows.empty());
  EXPECT_TRUE(testkit::setUpOf(t.h.trace(), "fresh", mark).rest.empty());
  // These are the five number fields that the normal set-up gives 20 or 0. Finding them undefined
  // shows that the frame's script stopped before its assignments, not merely that the controller
  // calls were skipped.
  for (const char* f : {"tis", "lq", "zljc", "xj2", "ld"}) EXPECT_TRUE(root->get(f).isUndefined()) << f;
}

// ---- the body's frame table -------------------------------------------------------------------------------

std::string add(const char* child) { return std::string(R"(M.addAttacker(")") + child + R"(",{"applyG":false}))"; }

TEST(TarbidenBody, EveryPassageMakesTheCallsOfItsFrameTableAndNothingElse) {
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);  // nothing hits: every test of a hit fails and the passage plays on
  const std::string inReach = "F.targetInRange([0,50],[-30,30])";
  // The key is a body frame and the value is the text of the calls made there, in order and joined
  // by single spaces. A frame without an entry is expected to make no call, so a call added to a
  // frame's script needs an entry here.
  testkit::Frames want = {
      {36, R"(M.loop("走"))"},
      {37, add("sb1")},
      {38, "M.dash(3) " + add("sb2") + " " + add("sb3")},
      {44, "M.dashStop()"},
      {81, "M.isApplyG(false)"},
      {87, "M.move(3,4)"},
      {92, "M.stopMove() M.setSkillAIR()"},
      {97, "M.move(0,15)"},
      {99, R"(M.setTouchFloor("跳招3",true))"},
      {102, R"(M.loop("跳招2"))"},
      {103, "M.stopMove() E.shake(5,5) " + add("d1") + " " + add("d2")},
      {114, add("c1")},
      {115, "M.move(10,0)"},
      {117, "M.stopMove()"},
      {118, R"(M.setAttack("砍2"))"},
      {125, add("c2")},
      {126, "M.move(10,0)"},
      {128, "M.stopMove()"},
      {130, R"(M.setAttack("砍3"))"},
      {136, add("c3")},
      {137, "M.move(10,0)"},
      {140, "M.stopMove()"},
      {142, R"(M.setAttack("砍4"))"},
      {156, "E.shake(2,2) " + add("z1")},
      {163, R"(M.setAttack("砍5"))"},
      {171, "M.move(10,0) E.shake(5,5)"},
      {174, "M.stopMove()"},
      {189, "M.move(2,0) E.startShake(1,1)"},
      {191, add("q") + " " + add("q1")},
      {193, add("q2") + " " + add("q3")},
      {196, add("q4") + " " + add("q5")},
      {199, "M.stopMove() E.endShake()"},
      {217, add("sd12")},
      {221, R"(M.addAttacker("txsd",{"applyG":true}) E.shake(2,2))"},
      {227, "M.setSteelBody(true,false) E.startGlow(16720896) E.shadow(0,0,0)"},
      {230, "M.move(8,0)"},
      {233, "M.stopMove()"},
      {237, R"(F.justHit("wj",false))"},
      {251, add("ck") + " M.isApplyG(false)"},
      {253, "F.moveToTarget(30,0,true)"},
      {254, "F.setDirectToTarget()"},
      {267, "E.startShake(2,2)"},
      {268, "M.stopMove()"},
      {278, "E.endShake()"},
      {282, add("ck2")},
      {283, "E.shake(5,5)"},
      {286, "F.moveToTarget(-10,4,true) M.move(-6,-5)"},
      {289, "M.setSteelBody(false,false)"},
      {291, "M.setSkillAIR()"},
      {297, "M.stopMove()"},
      {303, "M.addQi(10)"},
      {305, "M.move(5,0)"},
      {309, "M.stopMove()"},
      {311, R"(M.setZhao1("招22"))"},
      {319, add("dg")},
      {320, "M.dash(10)"},
      {322, "M.dashStop()"},
      {355, "M.move(5,0)"},
      {358, "M.stopMove() M.addQi(30)"},
      {394, "M.addQi(20)"},
      {420, "M.move(6,0)"},
      {424, R"(F.justHit("quan1",false) M.stopMove() E.shake(2,3))"},
      {428, R"(F.justHit("quan1",false))"},
      {442, "M.move(15,0)"},
      {463, "M.stopMove() " + inReach},
      {526, "E.bisha(false)"},
      {555, "E.endBisha()"},
      {557, "E.startShake(2,2) M.move(1,0)"},
      {581, "E.endShake() M.stopMove()"},
      {623, "E.shake(3,3)"},
      {674, "E.shake(10,10)"},
      {679, "E.startShake(2,2)"},
      {947, "E.startShake(4,4)"},
      {957, "E.startShake(2,2)"},
      {963, "E.endShake()"},
      {980, "E.bisha(false) " + add("bw")},
      {1073, "E.endBisha()"},
      {1263, R"(M.loop("胜利重复"))"},
      {1324, R"(M.loop("失败重复"))"},
  };
  // Each of these is the last frame of a span in the tour below. The spans ending on 36, 1263 and
  // 1324 are absent because they loop there instead of going idle. Plain assignment is enough, as
  // none of these frames has an entry in the table above.
  for (int f : {45,  80,  96,  110, 121, 132, 146, 166, 183, 216,  226,  250, 298,
                314, 352, 393, 441, 476, 493, 525, 670, 979, 1074, 1144, 1215})
    want[f] = "M.idle()";
  // The float holds the probe from the frame after 259 on (each run counted on the frame the body shows when
  // it runs); the reach watch tests on 442 to 461 (the probe is never in reach); the pin tests obld once per
  // displayed frame of the one barrage pass, while the body steps four frames at a time.
  const testkit::Frames scripts = want;
  // Appending keeps the script's own calls and puts the float's run after them: 267 becomes
  // "E.startShake(2,2) M.isApplyG(false)", while 260, empty before, gets the call without a
  // leading space. The copy in `scripts` is taken first, so it holds the table without these
  // handler runs.
  for (int f = 259; f <= 297; ++f) want[f] += std::string(want[f].empty() ? "" : " ") + "M.isApplyG(false)";
  for (int f = 442; f <= 461; ++f) want[f] += std::string(want[f].empty() ? "" : " ") + inReach;
  // The pass shows 561, 565, 569, 573 and 577, five frames and so five tests. The frames between
  // them are stepped through without being displayed, and none of the five has an entry that the
  // assignment could overwrite.
  for (int f = 561; f <= 577; f += 4) want[f] = R"(F.justHit("obld",true))";
  testkit::BodyTour tour(t.h);
  // Runs before each span, because the spans share one duel and a move leaves fields, distance and
  // handlers behind. The general reset comes first and the special cases after it, so that the 600
  // for the charge is not overwritten by the 300.
  tour.beforeEach = [&](const testkit::TourSpan& span) {
    testkit::backToStanding(t.h);
    testkit::apart(t.h, 300);
    // The float lasts longer than the move that starts it, so going back to standing does not end
    // it. Left in place, its isApplyG calls would be recorded on frames of the next span.
    t.body().removeFrameHandler("zl");  // a float left running from the span before
    const std::string& from = span.from.label();
    if (from == "跳招") t.p1->motion.setY(-100);      // the air special falls to its landing
    if (from == "砍技1") t.p1->root->set("xj2", 14);  // one pass of the punch loop
    // The barrage count survives between uses. At 59 the pass that follows is the last one, so no
    // jump back to "ld" plays the same frames again.
    if (from == "必杀") t.p1->root->set("ld", 59);    // one pass of the barrage
    // At the 300 used elsewhere the charge could come within reach and jump to the strike. The
    // table expects the watch to fail on each frame from 442 to 461.
    if (from == "招3") testkit::apart(t.h, 600);      // the charge stops short of the probe
  };
  // Scripts that make no call here: the clean-up (1, 22), the field writes (225, 290, 315, 406, 579), the
  // float's attachment (259), the tests of a flag or counter that fail (184, 198, 558, 580), the sound of 220,
  // the reach watch's end (462) and the overlay (981).
  tour.play({{"走", 36, 22}, {"跑", 45},           {"跳", 80},          {"跳砍", 96},     {"跳招", 110},
             {"砍1", 121},   {"砍2", 132},         {"砍3", 146},        {"砍4", 166},     {"砍5", 183},
             {"砍技1", 216}, {"砍技12", 226},      {"砍技2", 250},      {"砍技22", 298},  {"招1", 314},
             {"招22", 352},  {"招222", 393},       {"招2", 441},        {"招3", 476},     {"摔", 493},
             {"上摔", 525},  {"必杀", 670},        {"上必杀", 979},     {"超必杀", 1074}, {"被打", 1144},
             {"击飞", 1215}, {"胜利", 1263, 1240}, {"失败", 1324, 1290}});
  tour.expectCoversTheBody(22);
  tour.expectCalls(want);
  // Takes the table as it was before the handler runs were merged in: frame 260, for instance, has
  // a call in `want` but no script of its own. The set adds the frames whose scripts stay silent
  // during the tour, so the two together must account for the scripted frames.
  tour.expectScriptedFrames(scripts, {1, 22, 184, 198, 220, 225, 259, 290, 315, 406, 462, 558, 579, 580, 981});
  // These labels begin no span of the tour, so it would not notice if one were missing. Moves,
  // loops and landings reach them by name, and frame 0 stands for a label that was not found.
  const display::Timeline& body = t.body().timeline();
  for (const char* l : {"落地", "跳招2", "跳招3", "xjc", "jiakuai", "锤", "ld", "防御", "击飞_落", "击飞_弹", "击飞_倒",
                        "击飞_起", "起身", "胜利重复", "失败重复"})
    EXPECT_NE(body.frameOf(l), 0) << l;
}

// ---- the fist move ------------------------------------------------------------------------------------------

TEST(TarbidenFist, EachLandedBlowTakes20MoreHitPointsThanTheLastAMissLeavesTheAmountAndTuPlaysTheVariant) {
  Tarbiden t;
  // Gives quan1 contact on 420 to 423, just ahead of the justHit test on 424. Whether that contact
  // counts as a hit is then decided in each round by setAllowBeHit.
  t.h.match().touch(1, "quan1", 420, 423);
  // One duel serves all four rounds because the amount is carried in `tis`. It starts at 20: the
  // first hit takes 20 and leaves 40, the miss leaves 40, the next hit takes 40 and leaves 60, the
  // last takes 60 and leaves the 80 checked below.
  for (bool lands : {true, false, true, true}) {
    testkit::backToStanding(t.h, 2);
    testkit::apart(t.h, 100);
    t.p2->hits.setAllowBeHit(lands);
    t.playOut("招2");
  }
  EXPECT_EQ(t.onOpponent("loseHp"), (std::vector<std::string>{"F.loseHp(20)", "F.loseHp(40)", "F.loseHp(60)"}))
      << "20, 40, 60: the miss between the first and the second changes nothing";
  EXPECT_EQ(t.field("tis"), 80);
  int quan2 = 0;
  // The comparison yields 0 or 1, so the sum is the number of hits made by quan2.
  for (const auto* e : t.h.events("hit")) quan2 += e->fields["move"] == "quan2";
  EXPECT_EQ(quan2, 3) << "quan2 follows every landed blow on 428";
  // The first use sets tu on 406; the second meets it on 394, plays "jiakuai" (407, past 406) and clears it;
  // so plain move and variant alternate. Every use adds 20 qi.
  EXPECT_EQ(t.h.bodyFramesOf("gotoAndPlay"), (std::vector<int>{394, 394}));
  EXPECT_EQ(t.h.bodyFramesOf("addQi"), (std::vector<int>{394, 394, 394, 394}));
  // Four uses set, clear, set and clear the flag. With an odd number of rounds it would end up
  // true.
  EXPECT_FALSE(t.flag("tu"));
}

// ---- the zhao1 countdown ------------------------------------------------------------------------------------

// The label with which frame 311 of the opener opens zhao1 `after` displayed frames after "招22" began (0:
// never began); "-" when it opens nothing.
std::string zhao1OfferAfter(int after) {
  // A new duel for each call, so no countdown carries over from one offer to the next. The opener
  // needs 12 steps to show frame 311, which is why 12 is taken off the first wait: for 298 it
  // steps 286, starts the opener and steps 12 more. A positive `after` therefore must not be below
  // 12.
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  if (after > 0) {
    t.h.play(1, "招22");
    t.h.step(after - 12);
  }
  t.h.play(1, "招1");
  t.h.step(12);
  EXPECT_EQ(t.h.bodyFrame(1), 311);
  // The text collected here only tells whether the opener made the call at all. According to the
  // body table 311 is the one frame that calls setZhao1, so playing "招22" beforehand adds nothing
  // to it. The label is then read from the slot itself.
  std::string opened;
  for (const auto* e : t.h.calls("setZhao1", 1)) opened += text(*e);
  return opened.empty() ? "-" : testkit::slotText(*t.p1, Slot::zhao1);
}

TEST(TarbidenCountdown, TheOpenerOffers招22ThenFor298Frames招222ThenNothingOnceThen招22Again) {
  // The count drops by one a displayed frame. With 1 left at 299 it stood at 2 at 298, where
  // "招222" is still offered, and reaches 0 at 300, where "招22" is offered again. A count of
  // exactly 1 satisfies neither test, hence the single empty frame.
  EXPECT_EQ(zhao1OfferAfter(0), "招22");
  EXPECT_EQ(zhao1OfferAfter(13), "招222");
  EXPECT_EQ(zhao1OfferAfter(298), "招222");
  EXPECT_EQ(zhao1OfferAfter(299), "-") << "the count is exactly 1";
  EXPECT_EQ(zhao1OfferAfter(300), "招22");
  Tarbiden t;
  t.h.play(1, "招22");
  // One step past the 300 that the countdown takes, so that the handler has also had its chance to
  // detach.
  t.h.step(301);
  EXPECT_EQ(t.field("lq"), 0);
  EXPECT_FALSE(t.body().hasFrameHandler("lqz")) << "the countdown detached itself";
}

// ---- the float ----------------------------------------------------------------------------------------------

TEST(TarbidenFloat, TheFirstFloatHoldsTheOpponent50FramesAndReleasesItOnThe52ndEveryLaterOne49) {
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  // Both rounds use the same duel on purpose. The first float counts from the 0 of the set-up, but
  // each float leaves `zljc` at 1, so the second starts one higher and holds one frame less.
  for (int held : {50, 49}) {
    SCOPED_TRACE(held);
    testkit::backToStanding(t.h);
    const size_t mark = t.h.trace().entries().size();
    t.h.play(1, "砍技22");
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 259));
    const std::uint64_t attached = t.h.match().frame();
    // Enough to pass the release, which comes 52 frames after the attachment in the first round
    // and 51 in the second. The move itself goes idle on 298, 39 frames after 259, so the float's
    // last runs happen while the body is already standing.
    t.h.step(70);
    std::vector<std::uint64_t> off, on;
    const auto& entries = t.h.trace().entries();
    for (size_t i = mark; i < entries.size(); ++i) {
      const auto& e = entries[i];
      // Keeping only calls received by side 2 leaves out the isApplyG(false) that the move makes
      // on frame 251, before the float is attached. Calls with false are holds; whatever else
      // arrives counts as a release, so an unexpected argument would show up in `on`.
      if (e.isCall() && e.side == 1 && e.recvSide == 2 && e.call == "isApplyG")
        (text(e) == "M.isApplyG(false)" ? off : on).push_back(e.frame);
    }
    EXPECT_EQ(off, testkit::range<std::uint64_t>(attached + 1, attached + held));
    // The release does not follow the last hold directly: the frame in between makes no call. In
    // the first round the holds run from +1 to +50, +51 is empty and the release is on +52.
    EXPECT_EQ(on, std::vector<std::uint64_t>{attached + held + 2});
    EXPECT_FALSE(t.body().hasFrameHandler("zl"));
    EXPECT_EQ(t.field("zljc"), 1) << "the last raise after the reset";
  }
}

TEST(TarbidenFloat, AFloatStartedWhileOneRunsLeavesItsCountAndItsHandlerSingle) {
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  t.h.play(1, "砍技22");
  ASSERT_TRUE(t.h.stepToBodyFrame(1, 259));
  // The 20 frames here and the 8 from the restart to frame 259 come to 28, well inside the 50 of
  // the first float, so it is still running when it is attached again.
  t.h.step(20);
  t.h.play(1, "砍技22");
  ASSERT_TRUE(t.h.stepToBodyFrame(1, 259));  // attaches zl again while it runs
  const double count = t.field("zljc");
  const size_t mark = t.h.trace().entries().size();
  t.h.step();
  // `count` is read after the second attachment. A restart would have put it back near zero, and a
  // handler attached twice would raise it by 2 in one step.
  EXPECT_EQ(t.field("zljc"), count + 1) << "not restarted";
  size_t runs = 0;
  const auto& entries = t.h.trace().entries();
  for (size_t i = mark; i < entries.size(); ++i)
    runs += entries[i].isCall() && entries[i].recvSide == 2 && entries[i].call == "isApplyG";
  EXPECT_EQ(runs, 1u) << "one run a frame";
}

// ---- the air special ------------------------------------------------------------------------------------------

TEST(TarbidenAirSpecial, WithTuSetFrame99PutsTheFighterAboveTheOpponentAndConsumesTu) {
  // Each value gets its own duel, since the move clears `tu`. Without it no moveToTarget is made;
  // with it there is one, on 99.
  for (bool tu : {false, true}) {
    SCOPED_TRACE(tu);
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.p1->root->set("tu", tu);
    // Negative y is above the floor. The height leaves the fighter still falling when frame 99
    // arms the landing.
    t.p1->motion.setY(-100);
    t.playOut("跳招");
    EXPECT_EQ(t.h.bodyFramesOf("moveToTarget"), tu ? std::vector<int>{99} : std::vector<int>{});
    if (tu) {
      EXPECT_EQ(text(*t.h.calls("moveToTarget", 1).front()), "F.moveToTarget(0,-10,true)");
    }
    EXPECT_FALSE(t.flag("tu"));
    EXPECT_EQ(testkit::timesAdded(t.h, "d1"), 1) << "the landing adds its fire";
  }
}

// Started close to the floor the fighter has landed before frame 99 arms the landing: the engine lands it there
// at once (the landing plays, no landing label is left armed) instead of letting "跳招2" loop for ever. From
// higher up, or with tu putting it above the opponent, the landing is played when the fighter touches the floor.
TEST(TarbidenAirSpecial, StartedNearTheFloorItLandsAtOnceOtherwiseTheLandingIsArmedForTheFall) {
  struct Case {
    double y;
    bool tu;
    bool landsAtOnce;
    bool loops;  // "跳招2" loops at least once before the landing (a landed fighter put up again falls slower)
  };
  for (const Case& c : {Case{0, false, true, false}, Case{-10, false, true, false}, Case{-25, false, false, false},
                        Case{-100, false, false, true}, Case{-10, true, false, true}, Case{-100, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " tu " << c.tu);
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.p1->root->set("tu", c.tu);
    t.p1->motion.setY(c.y);
    t.h.play(1, "跳招");
    // The counter is shared by both loops, so falling and recovering together get 300 frames. The
    // first loop waits for 103, where the landing begins; while the fighter is in the air, 102
    // keeps sending the body back to "跳招2".
    int i = 0;
    for (; i < 300 && t.h.bodyFrame(1) < 103; ++i) t.h.step();
    ASSERT_GE(t.h.bodyFrame(1), 103) << "the landing never came";
    EXPECT_FALSE(t.p1->motion.takeTouchFloor()) << "a landing label left armed after the landing";
    for (; i < 300 && t.h.bodyFrame(1) != 1; ++i) t.h.step();
    EXPECT_EQ(t.h.bodyFrame(1), 1) << "back to standing";
    EXPECT_FALSE(t.p1->motion.inAir());
    // The jump to the landing comes from the engine when the floor is touched, not from a
    // gotoAndPlay in the body's scripts.
    EXPECT_TRUE(t.h.bodyFramesOf("gotoAndPlay").empty());
    // A single entry even in the cases that loop, so "跳招2" must begin after 99: going round the
    // loop does not arm the landing again.
    EXPECT_EQ(t.h.bodyFramesOf("setTouchFloor"), std::vector<int>{99});
    const auto landings = t.h.events("touch_floor");
    ASSERT_EQ(landings.size(), 1u);
    // True when the fighter was already on the floor as the landing was armed, false when the fall
    // brought it down later. This is what separates the starts at 0 and -10 from the higher ones,
    // and from -10 with `tu`, which lifts the fighter first.
    EXPECT_EQ(landings.front()->fields.value("on_floor", false), c.landsAtOnce);
    EXPECT_EQ(landings.front()->fields["label"], "跳招3");
    EXPECT_EQ(!t.h.bodyFramesOf("loop").empty(), c.loops);
    EXPECT_EQ(testkit::timesAdded(t.h, "d1"), 1) << "one landing fire";
    EXPECT_FALSE(t.flag("tu"));
  }
}

// ---- the rapid-punch skill ------------------------------------------------------------------------------------

TEST(TarbidenRapidPunch, ThreeFullUsesPlayTheLoopTheFollowUpAndTheLoopAgain) {
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  std::vector<std::string> played;
  // The label is read between starting the move and the first step, which is why `playOut` is not
  // used. `xj3` makes the uses alternate: the first finds it false and plays the loop, which sets
  // it; the second is sent to the follow-up, which clears it; the third plays the loop again.
  for (int use = 0; use < 3; ++use) {
    t.h.play(1, "砍技1");
    played.push_back(t.h.bodyLabel(1));
    for (int i = 0; i < 400 && t.h.bodyFrame(1) != 1; ++i) t.h.step();
    EXPECT_EQ(t.field("xj2"), 0);
  }
  EXPECT_EQ(played, (std::vector<std::string>{"砍技1", "砍技12", "砍技1"}));
  EXPECT_EQ(testkit::timesAdded(t.h, "q"), 16) << "8 passes a loop, each adding q";
  EXPECT_EQ(testkit::timesAdded(t.h, "q5"), 16);
  EXPECT_EQ(testkit::timesAdded(t.h, "sd12"), 1);
  EXPECT_TRUE(t.flag("xj3")) << "the loop sets it; only the follow-up clears it";
}

// ---- the hammer charge --------------------------------------------------------------------------------------

TEST(TarbidenHammer, StrikesOnTheFirstFrameInReachAndOnlyThenAddsSegAndSetsCy) {
  for (double gap : {200.0, 600.0}) {
    SCOPED_TRACE(gap);
    Tarbiden t;
    testkit::apart(t.h, gap);
    // The strike needs the opponent within 0 to 50, and the charge has to cover the rest of the
    // gap. The 300 merely tells the two cases apart; it is not the limit of the charge.
    const bool reaches = gap < 300;
    t.playOut("招3");
    const auto jumps = t.h.bodyFramesOf("gotoAndPlay");
    int struck = 0;
    for (const auto* e : t.h.events("hit")) struck += e->fields["move"] == "锤";
    EXPECT_EQ(struck, reaches ? 1 : 0);
    EXPECT_EQ(testkit::timesAdded(t.h, "seg"), reaches ? 1 : 0);
    EXPECT_EQ(t.flag("cy"), reaches);
    if (!reaches) {
      EXPECT_TRUE(jumps.empty());
      EXPECT_EQ(t.h.bodyFramesOf("targetInRange").size(), 21u) << "442 to 461, then the strike's own test on 463";
      continue;
    }
    ASSERT_EQ(jumps.size(), 1u);
    // The watch tested on every frame before the jump, and not after it.
    const auto tests = t.h.bodyFramesOf("targetInRange");
    EXPECT_EQ(tests.back(), 463);
    // The last test but one is the watch's successful one, made on the frame from which it jumps;
    // the last is the strike's own on 463. A watch still attached after the jump would add tests
    // between them.
    EXPECT_EQ(tests[tests.size() - 2], jumps[0]);
  }
}

TEST(TarbidenHammer, AChargeCutShortByAHitLeavesNoWatchThatStrikesLater) {
  Tarbiden t;
  testkit::apart(t.h, 600);
  t.h.play(1, "招3");
  // Frame 450 lies inside 442 to 461, so the watch is attached when the hit arrives. The wrapper
  // is needed because a fatal failure in a helper returns from the helper alone, and the test
  // would carry on without the hit.
  ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(t.h, 450));
  ASSERT_TRUE(api::label::isHurtLabel(t.h.bodyLabel(1))) << t.h.bodyLabel(1);
  // A distance of 30 is inside the reach of 0 to 50, so a watch that had outlived the charge would
  // jump on one of the next five frames.
  testkit::apart(t.h, 30);  // the opponent within reach while the fighter reels
  t.h.step(5);
  EXPECT_FALSE(t.body().hasFrameHandler("xx"));
  EXPECT_TRUE(api::label::isHurtLabel(t.h.bodyLabel(1))) << "no jump to 锤 from the hurt reaction";
  EXPECT_EQ(t.h.bodyFramesOf("gotoAndPlay"), std::vector<int>{});
}

// ---- the barrage super ----------------------------------------------------------------------------------------

TEST(TarbidenBarrage, PlaysTheLoopsLeftAtFourFramesADisplayedFrameWithItsTwoSounds) {
  struct Case {
    double ldBefore;
    size_t loops;  // jumps back to "ld"
    int bos, bis;
  };
  // From 0 there are 59 jumps back and so 60 passes, which include the 21st and the 53rd with
  // their sounds. From 59 a single pass is left, with no jump and neither sound. Both cases end
  // with the count at 0.
  for (const Case c : {Case{0, 59, 1, 1}, Case{59, 0, 0, 0}}) {
    SCOPED_TRACE(c.ldBefore);
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.p1->root->set("ld", c.ldBefore);
    t.h.play(1, "必杀");
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 557));
    t.h.step();
    EXPECT_EQ(t.h.bodyFrame(1), 561) << "four steps of xld, in place of the body's own advance";
    for (int i = 0; i < 1000 && t.h.bodyFrame(1) != 1; ++i) t.h.step();
    size_t loops = 0;
    // Jumps are compared by their text, so a gotoAndPlay to another label is not taken for a pass
    // of the loop.
    for (const auto* e : t.h.calls("gotoAndPlay", 1)) loops += text(*e) == R"(M.gotoAndPlay("ld"))";
    EXPECT_EQ(loops, c.loops);
    EXPECT_EQ(t.plays("bos"), c.bos) << "on the 21st pass";
    EXPECT_EQ(t.plays("bis"), c.bis) << "on the 53rd pass";
    EXPECT_EQ(t.field("ld"), 0);
    EXPECT_FALSE(t.body().hasFrameHandler("xld"));
    EXPECT_FALSE(t.body().hasFrameHandler("xxld"));
  }
}

TEST(TarbidenBarrage, ThePinPutsTheOpponent60FromTheFighterOnItsOwnSideOnEveryFrameOnWhichObldHasJustHit) {
  // The opponent on the right (+60) or on the left (-60) of the fighter, which keeps facing right.
  for (double gap : {100.0, -100.0}) {
    SCOPED_TRACE(gap);
    Tarbiden t;
    testkit::apart(t.h, gap);
    // Contact spans the whole stretch in which the pin tests obld, so the test can succeed on
    // several displayed frames.
    t.h.match().touch(1, "obld", 560, 578);
    t.h.play(1, "必杀");
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 557));
    int pinned = 0;
    for (int i = 0; i < 40; ++i) {
      // Taken before the step because the fighter itself is moving during the barrage. The pin
      // works from the position it finds when it runs, and reading x afterwards could give a
      // different one.
      const double own = t.p1->root->x;
      const size_t mark = t.h.trace().entries().size();
      t.h.step();
      const auto& entries = t.h.trace().entries();
      for (size_t k = mark; k < entries.size(); ++k)
        if (entries[k].isSet() && entries[k].side == 1 && entries[k].recv == "Fighter" && entries[k].set == "x") {
          // The sign follows the side on which the opponent started, not the way the fighter
          // faces: with the fighter at 0 the pin writes 60 for a gap of 100 and -60 for a gap of
          // -100.
          EXPECT_DOUBLE_EQ(entries[k].value.get<double>(), own + (gap > 0 ? 60 : -60));
          ++pinned;
        }
    }
    // Without this the test would pass even if the pin had written nothing, since the comparison
    // sits inside the loop.
    EXPECT_GT(pinned, 0);
  }
}

TEST(TarbidenBarrage, ABarrageCutShortByAHitLeavesTheHurtReactionAtItsOwnPaceAndKeepsItsCount) {
  Tarbiden t;
  t.h.play(1, "必杀");
  ASSERT_TRUE(t.h.stepToBodyFrame(1, 557));
  t.h.step(20);
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(t.h));
  ASSERT_TRUE(api::label::isHurtLabel(t.h.bodyLabel(1))) << t.h.bodyLabel(1);
  // Read once the hurt reaction has begun and compared again after one more step, so a handler
  // that was still counting would show.
  const double ld = t.field("ld");
  EXPECT_GT(ld, 0);
  const int before = t.h.bodyFrame(1);
  t.h.step();
  // A barrage handler left on the body would carry the reaction four frames further in this step.
  EXPECT_EQ(t.h.bodyFrame(1), before + 1) << "one frame a displayed frame, not four";
  EXPECT_FALSE(t.body().hasFrameHandler("xld"));
  EXPECT_FALSE(t.body().hasFrameHandler("xxld"));
  EXPECT_EQ(t.field("ld"), ld) << "the count is left for the next barrage";
}

// ---- the overlay super ----------------------------------------------------------------------------------------

TEST(TarbidenOverlay, TheOverlayIsOnTheStageFrom981To1073AndGoesWithASuperCutShort) {
  {
    // The block ends the undisturbed run before the interrupted one starts with a duel of its own.
    // In the first, hits are switched off and the overlay is checked just before and just after
    // each edge: 980 and 981, then 1072 and 1073.
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.h.play(1, "超必杀");
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 980));
    EXPECT_FALSE(t.overlayShown());
    t.h.step();
    EXPECT_TRUE(t.overlayShown());
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 1072));
    EXPECT_TRUE(t.overlayShown());
    t.h.step();
    EXPECT_FALSE(t.overlayShown());
  }
  Tarbiden t;
  t.h.play(1, "超必杀");
  ASSERT_TRUE(t.h.stepToBodyFrame(1, 1000));
  ASSERT_TRUE(t.overlayShown());
  ASSERT_NO_FATAL_FAILURE(testkit::probeHits(t.h));
  // One step is allowed for the removal, which is far less than the hurt reaction needs to get
  // back to standing.
  t.h.step();
  EXPECT_FALSE(t.overlayShown()) << "taken off with the super, not left on the stage until the next standing";
}

// ---- the chain's sounds ----------------------------------------------------------------------------------------

TEST(TarbidenSounds, TheChainReplaysTheSoundsOf114And137AndMakesThemWhenItsStepIsPlayedAlone) {
  {
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    // Frame 118 is where the body opens the attack slot for "砍2", so the press carries the chain
    // on to the frame that replays the sound.
    ASSERT_TRUE(testkit::pressOn(t.h, "砍1", 118, Slot::attack));
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 126));
    EXPECT_EQ(t.plays("pg1"), 2) << "114 and 126, one sound object";
  }
  // Started alone, neither step passes the frame that first makes its sound: "砍2" skips 114 and
  // "砍4" skips 137. The single play counted shows that the replaying frame creates the sound when
  // it is not there yet.
  for (const char* step : {"砍2", "砍4"}) {
    SCOPED_TRACE(step);
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.playOut(step);
    EXPECT_EQ(t.plays(std::string(step) == "砍2" ? "pg1" : "pg2"), 1) << "made on the replaying frame";
  }
}

// ---- the effect clips ------------------------------------------------------------------------------------------

// Steps until the body has added the attacker of that name; false if it never does.
bool stepToAdded(Harness& h, const std::string& name, int limit = 600) {
  // `addedAt` gives 0 as long as the attacker has not been added, so the frame number doubles as
  // the flag. If it is already there, no step is made and the match stays where it is.
  for (int i = 0; i < limit && testkit::addedAt(h, name) == 0; ++i) h.step();
  return testkit::addedAt(h, name) != 0;
}

TEST(TarbidenEffectClips, EachSourceShowsItsClipWhichEndsItselfOnItsFrameOrPlaysOut) {
  struct Case {
    const char* move;
    const char* source;
    const char* clip;
    const char* why;  // "removeSelf", or "played out" after its last frame
    int endsOn;       // the clip's frame on which it goes
  };
  const Case cases[] = {
      {"跑", "sb1", "特效1电_6", "removeSelf", 80},        {"跑", "sb2", "特效2瞬步_7", "removeSelf", 20},
      {"跑", "sb3", "波纹电_14", "removeSelf", 18},        {"跳招", "d1", "特效8火_13", "removeSelf", 22},
      {"跳招", "d2", "特效5气_8", "removeSelf", 11},       {"砍1", "c1", "特效16打_26", "played out", 12},
      {"砍技12", "sd12", "特效30气_33", "removeSelf", 79}, {"砍技22", "ck2", "特效28光_32", "played out", 20},
      {"超必杀", "bw", "特效42光_39", "removeSelf", 47},   {"招3", "seg", "特效59光_62", "removeSelf", 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    testkit::apart(t.h, 200);
    if (std::string(c.move) == "跳招") t.p1->motion.setY(-100);
    if (std::string(c.move) == "招3") t.p2->hits.setAllowBeHit(true);  // the power-up comes with a landed hammer
    t.h.play(1, c.move);
    ASSERT_TRUE(stepToAdded(t.h, c.source));
    const std::uint64_t added = testkit::addedAt(t.h, c.source);
    // Fetched while the clip is alive. x is noted before the next step, so the two drift checks
    // compare neighbouring frames.
    auto clip = testkit::liveAttacker(*t.p1, c.source);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->clip->className(), c.clip);
    const double x = clip->clip->x;
    t.h.step();
    if (std::string(c.clip) == "特效16打_26") {
      EXPECT_DOUBLE_EQ(clip->clip->x - x, -13) << "drifts backward";
    }
    if (std::string(c.clip) == "特效28光_32") {
      EXPECT_DOUBLE_EQ(clip->clip->x, x) << "stands still";
    }
    t.h.step(c.endsOn + 5);
    // The clip shows its frame 1 on the frame it is added, so its frame n comes at added + n - 1:
    // sb3, which goes on 18, is dropped at added + 17. The steps above run 5 frames beyond that.
    EXPECT_EQ(testkit::droppedOf(t.h, c.source), std::make_pair(std::string(c.why), added + c.endsOn - 1));
  }
}

TEST(TarbidenEffectClips, SbMarksAnElectricClipFromItsFrame3To79AndTheDashAddsSb1OnlyWhileSbIsFalse) {
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  t.h.play(1, "跑");
  const std::uint64_t first = testkit::addedAt(t.h, "sb1");
  ASSERT_NE(first, 0u);
  t.h.step();
  EXPECT_FALSE(t.flag("sb")) << "frame 2";
  t.h.step();
  EXPECT_TRUE(t.flag("sb")) << "frame 3";
  t.h.step(10);
  t.playOut("跑");
  EXPECT_EQ(testkit::timesAdded(t.h, "sb1"), 1) << "no second electric clip while one lives";
  EXPECT_EQ(testkit::timesAdded(t.h, "sb2"), 2);
  EXPECT_EQ(testkit::timesAdded(t.h, "sb3"), 2);
  // Two electric clips at once (sb cleared by hand): the first one's frame 79 clears sb while the second lives.
  t.p1->root->set("sb", false);
  t.playOut("跑");
  ASSERT_EQ(testkit::timesAdded(t.h, "sb1"), 2);
  // Frame 79 of the first clip falls on first + 78, and the frames already played are taken off.
  // The short dashes leave the difference positive.
  t.h.step(static_cast<int>(first + 78 - t.h.match().frame()));
  EXPECT_FALSE(t.flag("sb"));
  EXPECT_NE(testkit::liveAttacker(*t.p1, "sb1"), nullptr) << "the second clip still runs";
}

TEST(TarbidenEffectClips, TheProjectileBurstsOnAProbeHitAndEndsAfter30PassesWhenItNeverHits) {
  {
    Tarbiden t;
    testkit::apart(t.h, 200);
    t.h.match().touch(1, "qaq", 2, 7);
    // With 10 qi against a loss of 30, the burst would take the gauge to -20, which brings out the
    // lower bound.
    t.p2->gauges.setQi(10);
    t.h.play(1, "招22");
    ASSERT_TRUE(stepToAdded(t.h, "dg"));
    t.h.step(40);
    EXPECT_EQ(t.onOpponent("addQi"), std::vector<std::string>{"M.addQi(-30)"});
    EXPECT_EQ(t.onOpponent("idle"), std::vector<std::string>{"M.idle()"});
    EXPECT_EQ(t.p2->gauges.qi(), 0) << "more than it had: the qi stops at 0";
    EXPECT_EQ(testkit::droppedOf(t.h, "dg").first, "removeSelf");
  }
  Tarbiden t;
  t.p2->hits.setAllowBeHit(false);
  t.h.play(1, "招22");
  ASSERT_TRUE(stepToAdded(t.h, "dg"));
  const std::uint64_t added = testkit::addedAt(t.h, "dg");
  t.h.step(300);
  // Pass n begins on the clip's frame 2 at added + 1 + 5 (n − 1) (frame 7 jumps back to frame 2 on its own
  // displayed frame); the 30th pass ends it.
  EXPECT_EQ(testkit::droppedOf(t.h, "dg"), std::make_pair(std::string("removeSelf"), added + 1 + 5 * 29));
  // One setCrossMap a pass, so this confirms the number of passes independently of the frame on
  // which the clip goes.
  EXPECT_EQ(testkit::framesOf(t.h, "dg", "setCrossMap").size(), 30u);
  EXPECT_TRUE(t.onOpponent("addQi").empty()) << "no burst without a hit";
}

TEST(TarbidenEffectClips, TheSlowMotionClipBansZhao3From2To45AndLeavesItsSlowMotionToTheEndOfTheMove) {
  struct Case {
    bool hammerLanded;  // cy set before the clip starts: "kai" skips the slow motion
    bool standsAt45;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.hammerLanded ? "cy" : "no cy") + (c.standsAt45 ? ", standing" : ", busy"));
    Tarbiden t;
    t.p2->hits.setAllowBeHit(false);
    t.p1->root->set("cy", c.hammerLanded);
    t.h.play(1, "超必杀");
    ASSERT_TRUE(stepToAdded(t.h, "bw"));
    const std::uint64_t added = testkit::addedAt(t.h, "bw");
    t.h.step(10);
    // A zhao3 window opened during the ban holds only until the handler's next run.
    t.p1->windows.open(Slot::zhao3, api::SlotLabel());
    t.h.step();
    EXPECT_EQ(testkit::slotText(*t.p1, Slot::zhao3), "-");
    if (c.standsAt45) t.p1->toStanding();
    t.h.step(40);
    // "kai" (frame 9) from frame 2 skips frames 3 to 8: the clip's frame 45, and its end, come 7 frames sooner.
    const std::uint64_t frame45 = added + (c.hammerLanded ? 37 : 44);
    std::vector<std::string> calls = testkit::callsOf(t.h, "bw");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FighterAction.zhao3=(null)"), frame45 - added)
        << "a run on every displayed frame from the clip's frame 2 to its frame 45";
    std::vector<std::uint64_t> slowed = testkit::framesOf(t.h, "bw", "slowDown");
    EXPECT_TRUE(testkit::framesOf(t.h, "bw", "endSlowDown").empty()) << "nothing in the clip ends the slow motion";
    if (c.hammerLanded) {
      EXPECT_TRUE(slowed.empty());
      EXPECT_EQ(t.plays("djs"), 0);
    } else {
      // added + 7 is the clip's frame 8, the last of those that "kai" skips; this is why the other
      // branch expects neither the slow motion nor the sound.
      EXPECT_EQ(slowed, std::vector<std::uint64_t>(3, added + 7)) << "the owner once, the opponent twice";
      EXPECT_EQ(t.plays("djs"), 1);
    }
    const double slow = c.hammerLanded ? 1 : 0.5;
    EXPECT_EQ(t.p1->fx->slow, slow) << "still slowed after the ban's end";
    EXPECT_EQ(t.p2->fx->slow, slow);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "M.zhao3()"), c.standsAt45 ? 1 : 0)
        << "zhao3 reopened on frame 45 only when the owner stands";
    if (c.standsAt45) {
      EXPECT_EQ(testkit::slotText(*t.p1, Slot::zhao3), "招3");
    }
    EXPECT_EQ(testkit::droppedOf(t.h, "bw"), std::make_pair(std::string("removeSelf"), frame45 + 2));
    // Putting the owner in standing has broken off the super, so there is no frame 1073 to wait
    // for in that case.
    if (c.standsAt45) continue;
    // The super goes on past the clip, slowed, and its idle on 1074 ends the owner's slow motion.
    EXPECT_EQ(t.p1->fx->slow, slow) << "the clip is gone, its slow motion is not";
    ASSERT_TRUE(t.h.stepToBodyFrame(1, 1073));
    EXPECT_EQ(t.p1->fx->slow, slow);
    t.h.step();
    EXPECT_EQ(t.h.bodyFrame(1), 1);
    EXPECT_EQ(t.p1->fx->slow, 1);
  }
}

TEST(TarbidenEffectClips, ThePowerUpRaisesTheOwnersSpeedAttackAndDefenceAndCutsTheOpponentsAttackFor540Frames) {
  Tarbiden t;
  testkit::apart(t.h, 200);
  t.h.play(1, "招3");
  ASSERT_TRUE(stepToAdded(t.h, "seg"));
  t.h.step();
  std::vector<std::string> buffs;
  // The receiver's side is put in front of each call, which tells the three raises for the owner
  // from the one cut for the opponent. An entry without a receiver side would read 0 and fail the
  // comparison.
  for (const auto& e : t.h.trace().entries())
    if (e.isCall() && e.recv == "BuffCtrler") buffs.push_back(std::to_string(e.recvSide.value_or(0)) + " " + text(e));
  EXPECT_EQ(buffs, (std::vector<std::string>{"1 BuffCtrler.speedUp(3,18)", "1 BuffCtrler.attackUp(1,18)",
                                             "1 BuffCtrler.defenseUp(2,18)", "2 BuffCtrler.attackDown(0.5,18)"}));
  // The raises are added to a rate of 1: 1 + 3 gives 4 for speed, 1 + 1 gives 2 for attack and 1 +
  // 2 gives 3 for defence. The opponent's attack rate simply becomes the 0.5 that was passed.
  EXPECT_DOUBLE_EQ(t.p1->gauges.speedRateNow(), 4);
  EXPECT_DOUBLE_EQ(t.p1->gauges.attackRateNow(), 2);
  EXPECT_DOUBLE_EQ(t.p1->gauges.defenseRateNow(), 3);
  EXPECT_DOUBLE_EQ(t.p2->gauges.attackRateNow(), 0.5);
  // The 18 in the calls is a number of buff time units, turned into frames by the match's rules.
  // The step already made after the clip was added comes on top, so each buff has run out when the
  // rates are read.
  t.h.step(18 * t.h.match().rules().buffTimeFrames);
  EXPECT_DOUBLE_EQ(t.p1->gauges.speedRateNow(), 1);
  EXPECT_DOUBLE_EQ(t.p1->gauges.attackRateNow(), 1);
  EXPECT_DOUBLE_EQ(t.p1->gauges.defenseRateNow(), 1);
  EXPECT_DOUBLE_EQ(t.p2->gauges.attackRateNow(), 1);
}

}  // namespace
