// The Drembel fighter, loaded as a module into a match of the stand-in engine: its three forms, the switch
// from the second form's transformation passage into the third form, the entrance passages, every scripted
// frame of the three bodies and the mechanics that ride on them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "routines/mechanics/form_switch.hpp"
#include "testing/movie_test_kit.hpp"

using display::Value;
using engine::Side;
using testkit::Harness;

namespace {

// Loads the built module into simulated matches, drives a body by label or key press, steps it
// frame by frame and compares the engine's trace and the resulting state with values written out
// below. Trace text names the receiver by a letter, M, E or F, followed by the call and its
// arguments. The tables of rows, scripts and spans are literals, not derived from the movie, so a
// frame or number changed there has to be changed here too. Most tests follow one order: load a
// form, bring the body to the frame before the one of interest, take one step, then look. Where a
// trace would mix two episodes, a test clears it or searches from a later index.
constexpr const char* kMovie = "assets/fighter/drembel.so";
// Set-up entries are picked out of the trace by this clip name. It is the name of the loaded root;
// the root made by freshRoot goes by "fresh" instead, which keeps the two apart in one trace.
constexpr const char* kRootName = "Drembel";

using testkit::text;

// ---- the three set-ups ---------------------------------------------------------------------------------

const std::vector<std::string> kFirstRows = {
    "tk 30 2 3 6 300 0 false",           "tz 50 3 3 5 400 0 false",      "k1 20 2 2 0 300 0 false",
    "k2 30 2 3 0 600 0 false",           "k3 40 2 5 0 600 0 false",      "da 40 2 2 0 600 0 false",
    "捶 50 3 5 0 500 1 false",           "kj1 100 5 8 -1 0 1 true",      "子弹 50 3 2 0 300 1 false",
    "连打 10 2 1 0 300 0 false",         "僵直 10 2 1 0 900 0 false",    "反捶 50 3 -5 0 500 1 false",
    "Pravell神拳 40 2 -2 0 300 0 false", "连踢 10 2 0 0 300 0 false",    "跳k 10 2 1 1 300 0 false",
    "kj2 10 2 3 0 200 0 false",          "kj22 20 2 5 0 400 0 false",    "kj23 20 2 3 0 300 0 false",
    "kj24 40 3 5 0 400 0 false",         "kj25 40 3 4 -7 400 0 false",   "zh1 20 1 3 0 300 0 false",
    "zh2 20 1 5 0 300 0 false",          "zh3 30 1 10 -7 500 0 false",   "zh32 60 3 8 0 0 1 false",
    "sh1 0 11 0 0 1000 0 true",          "sh12 50 3 5 0 1000 0 false",   "sh2 0 11 0 0 1000 0 true",
    "sh21 20 4 0 0 1000 0 false",        "sh22 20 4 -10 0 1000 1 false", "bs1 10 4 10 0 1000 0 false",
    "bs3 30 4 0 0 800 0 false",          "bs 100 5 10 0 0 1 true",       "sbs 30 2 0 2 800 0 false false",
    "sbs2 30 1 10 0 0 1 false false",    "cbs1 15 1 0 0 1000 0 false",   "cbs2 20 1 0 -10 2000 0 false",
    "cbs3 30 4 0 10 1000 0 true",        "cbs 200 5 20 0 0 1 false"};

// A row is the move's name followed by its values in moveDef order: the first form's da,
// moveDef(40, 2, 2, 0, 600, 0, false), reads "da 40 2 2 0 600 0 false". These 20 rows come from
// the standard second-form set, so an edit to that shared set shows up here. kj21 has a row in
// this table but none in the first form's.
const std::vector<std::string> kSecondRows = {
    "tk 60 2 3 6 300 0 false",     "tz 80 3 3 5 400 0 false",   "k1 20 1 2 0 300 0 false",
    "k2 60 3 3 0 300 0 false",     "k3 60 6 2 -7 500 0 false",  "kj1 200 3 10 0 0 1 false",
    "kj2 10 11 0 0 800 0 true",    "kj21 190 3 15 0 0 1 false", "zh1 20 1 2 0 500 0 false",
    "zh11 20 2 -4 0 500 0 false",  "zh2 60 3 10 0 0 1 false",   "sh1 0 11 0 0 1000 0 true",
    "sh12 50 6 5 -3 1000 0 false", "sh2 0 11 0 0 1000 0 true",  "sh22 150 3 10 0 1000 1 false",
    "zh3 20 1 0 -5 500 0 false",   "bs1 30 4 6 0 800 0 false",  "bs2 130 5 10 0 0 1 false",
    "sbs 350 3 15 -15 0 1 false",  "cbs 500 5 50 0 0 1 false"};

// The third-form set gives many names it shares with the second different values, so the tables
// cannot be merged: k1 is 25 1 2 0 400 here and 20 1 2 0 300 there, while tz, sh1, sh12, sh2 and
// sh22 agree. The shots rely on the rows zh1, bs and bs1.
const std::vector<std::string> kThirdRows = {
    "tk 40 3 3 6 300 0 false",       "tz 80 3 3 5 400 0 false",     "k1 25 1 2 0 400 0 false",
    "k2 50 3 10 0 600 0 false",      "k3 80 6 -7 -7 600 0 false",   "kj1 120 5 8 -5 0 1 true",
    "kj2 100 5 8 -5 300 1 false",    "zh1 60 3 7 -3 0 1 false",     "zh2 110 5 10 0 0 1 false",
    "zh3 20 1 2 -5 500 0 false",     "zh32 30 1 0 -6 500 0 false",  "zh33 30 1 5 -8 500 1 false",
    "sh1 0 11 0 0 1000 0 true",      "sh12 50 6 5 -3 1000 0 false", "sh2 0 11 0 0 1000 0 true",
    "sh22 150 3 10 0 1000 1 false",  "bs 50 3 5 0 500 0 false",     "bs1 100 5 20 0 0 1 true",
    "sbs 350 3 10 -15 0 1 false",    "cbs 350 5 20 0 0 1 false",    "cbs2 100 5 20 0 1000 0 false",
    "cbs3 300 5 20 -20 1000 1 false"};

// One form as the tests expect it. frame is the root frame, not a form number counted from one,
// and rows points at one of the tables above without owning it.
struct FormCase {
  int frame;
  const char* body;
  const std::vector<std::string>* rows;
  int speed, jumpPower, heavy;
};
// The order matters: the entry for root frame n stands at index n - 2. The entrance test looks up
// kForms[c.to - 2] and the switch test takes kForms[2] as the third form, so a row inserted or
// moved here would make them compare against the wrong form.
const FormCase kForms[] = {
    {2, "Tobrask全动作_1", &kFirstRows, 8, 15, 3},
    {3, "TobraskOskrel全动作_47", &kSecondRows, 12, 15, 4},
    {4, "Wembit全动作_58", &kThirdRows, 10, 15, 5},
};

// What a form's set-up made after its moves, in order; initMc last. Every form: the same four faces and one
// cry, no hp, no energy.
std::vector<std::string> afterMoves(const FormCase& f) {
  // The qualified call reaches the kit's function of the same name, which builds the expected
  // list. What differs between the forms is just speed, jump power and heaviness; faces and cry
  // are the same for the three.
  return testkit::afterMoves({.faces = testkit::standardFaces(),
                              .cry = "snd_hurt1",
                              .speed = f.speed,
                              .jumpPower = f.jumpPower,
                              .heavy = f.heavy});
}

// The set-up entries that one clip made from trace entry `from` on: the rows, and the rest in order.
void expectSetUp(const engine::Trace& trace, const std::string& clip, const FormCase& f, size_t from = 0) {
  SCOPED_TRACE("root frame " + std::to_string(f.frame));
  // The root keeps its name through a switch, so after one the trace can hold two set-ups under
  // the same clip. Passing the index of the doZarvu call as from leaves the earlier form's rows
  // out of the comparison.
  testkit::expectSetUp(testkit::setUpOf(trace, clip, from), *f.rows, afterMoves(f));
}

// Fixture with one match per test. p1 and p2 stay null until load runs, so a test has to call it
// before touching either; they point at what the harness returned and are good as long as h is.
struct Drembel : ::testing::Test {
  Harness h;
  Side* p1 = nullptr;
  Side* p2 = nullptr;
  // form is the root frame to start on, 2 to 4. Side 1 gets the fighter and side 2 the probe,
  // which the tests use as opponent.
  void load(int form) {
    p1 = &h.load(1, kMovie, form);
    p2 = &h.load(2, testkit::kProbe);
    p2->hits.setAllowBeHit(false);  // a knocked-out opponent would end the match under long plays
  }
};

// A new harness for each form keeps the set-up entries of one form out of the next one's trace.
// The body is checked from two directions: as the clip the side reports and as the root's own
// member "mc", which must be the same object.
TEST(DrembelForms, EachFormFrameSetsUpItsFormAndBindsItsBody) {
  for (const FormCase& f : kForms) {
    Harness fresh;
    Side& s = fresh.load(1, kMovie, f.frame);
    SCOPED_TRACE(f.body);
    expectSetUp(fresh.trace(), kRootName, f);
    EXPECT_EQ(s.root->currentFrame(), f.frame);
    ASSERT_NE(s.bodyClip(), nullptr);
    EXPECT_EQ(s.bodyClip()->className(), f.body);
    EXPECT_EQ(s.bodyClip()->name(), "mc");
    EXPECT_EQ(s.root->get("mc").object().get(), s.bodyClip());
    EXPECT_EQ(fresh.bodyLabel(1), "站立");
    EXPECT_EQ(s.profile.faces().at("Tobrask4"), "bsface4");
    // Starting directly on a form's frame records no "form" event. The switch test depends on this
    // when it counts exactly one such event.
    EXPECT_TRUE(fresh.events("form").empty());
  }
}

// Checks that the set-up hangs on entering the frame with the fighter controller already present.
// Supplying the controller afterwards and letting a step pass must not make up for it; the frame
// has to be entered again.
TEST_F(Drembel, AFormFrameEnteredBeforeTheFighterControllerDefinesNothingUntilEnteredAgain) {
  load(2);
  for (const FormCase& f : kForms) {
    SCOPED_TRACE(f.body);
    // This second root stands beside the one that load placed and borrows side 1's controllers.
    // The fighter controller is held back at first, which creates the condition under test.
    auto root = testkit::freshRoot(h, kMovie);
    root->callMember("setFighterMcCtrler", Value(p1->mc));
    root->callMember("setEffectCtrler", Value(p1->fx));
    h.match().trace().clear();
    root->gotoAndStop(f.frame);
    ASSERT_NE(root->childByName("mc"), nullptr);  // the body stands on the frame, unbound
    EXPECT_EQ(root->childByName("mc")->className(), f.body);
    root->callMember("setFighterCtrler", Value(p1->fc));
    h.step();
    for (const auto& e : h.trace().entries()) EXPECT_NE(e.clip, "fresh") << text(e);
    // Going to frame 1 first leaves the form's frame, so the jump that follows is a new entry and
    // runs the set-up, this time with all three controllers in place.
    root->gotoAndStop(1);
    root->gotoAndStop(f.frame);
    expectSetUp(h.trace(), "fresh", f);
    // The extra root is taken off the layer so that the next pass starts without it; otherwise two
    // clips named "fresh" would stand in the match.
    h.match().fightLayer().removeChild(*root);
  }
}

// ---- the switch ----------------------------------------------------------------------------------------

size_t indexOf(const engine::Trace& trace, const std::string& what, size_t from = 0) {
  // Calls and sets are compared by their whole text, arguments included: "F.doZarvu()" does not
  // match "F.doZarvu(4)". Other kinds of entries are passed over but still count in the index.
  const auto& all = trace.entries();
  for (size_t i = from; i < all.size(); ++i)
    if ((all[i].isCall() || all[i].isSet()) && text(all[i]) == what) return i;
  // No match gives the size of the trace, one past the last index. A caller that needs the entry
  // to exist therefore compares the result with the size before using it as an index.
  return all.size();
}

// Follows one switch from the key press to standing again. The second body begins the presentation
// and the shake, the third body ends them, so both must survive the change of body in between.
TEST_F(Drembel, TheTransformationPassageSwitchesToTheThirdFormWhosePassageEndsThePresentation) {
  load(3);
  testkit::pressTransform(h);
  h.step();
  ASSERT_EQ(h.bodyLabel(1), "变身");
  ASSERT_EQ(h.bodyFrame(1), 1060);
  // Kept for a comparison of addresses alone. After the switch this pointer is not followed, since
  // the old body has been replaced by then.
  display::Clip* oldBody = p1->bodyClip();

  // The presentation from 1069, the shake from 1091, the switch on 1141: 81 frames after the first.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1069));
  EXPECT_TRUE(p1->fx->zarvu);
  EXPECT_EQ(p1->fx->face, "Tobrask4");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1091));
  EXPECT_TRUE(p1->fx->shaking);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1140));
  ASSERT_TRUE(h.events("form").empty());
  // Clearing on frame 1140 leaves just the step of frame 1141 in the trace. That is what lets the
  // loop below demand that no call at all comes before doZarvu.
  h.match().trace().clear();
  h.step();

  // Root frame 4 with the third-form set and body; the entrance passage plays; the presentation and the
  // shake of the old body still run.
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 4);
  EXPECT_EQ(p1->root->currentFrame(), 4);
  ASSERT_NE(p1->bodyClip(), oldBody);
  EXPECT_EQ(p1->bodyClip()->className(), "Wembit全动作_58");
  EXPECT_EQ(p1->root->get("mc").object().get(), p1->bodyClip());
  EXPECT_EQ(h.bodyLabel(1), "出场");
  EXPECT_EQ(h.bodyFrame(1), 957);
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::transformation);
  // The second form had speed 12 and heaviness 4, so 10 and 5 show that the new set-up has already
  // taken effect within the step of the switch. Jump power is 15 in both and proves nothing by
  // itself.
  EXPECT_EQ(p1->motion.speed(), 10);
  EXPECT_EQ(p1->motion.heavy(), 5);
  EXPECT_EQ(p1->motion.jumpPower(), 15);
  EXPECT_EQ(p1->profile.defenseType(), 1);
  EXPECT_TRUE(p1->fx->zarvu);
  EXPECT_TRUE(p1->fx->shaking);

  // doZarvu was the old body's only and last call of its frame; the new set-up ran after it, whole, and
  // registered the face of the presentation again.
  const auto& trace = h.trace();
  size_t zarvu = indexOf(trace, "F.doZarvu()");
  ASSERT_LT(zarvu, trace.entries().size());
  for (size_t i = 0; i < zarvu; ++i) EXPECT_FALSE(trace.entries()[i].isCall()) << text(trace.entries()[i]);
  EXPECT_EQ(trace.entries()[zarvu].clipFrame, 1141);
  for (const auto& e : trace.entries()) {
    // At this point the root stands on frame 4 and the new body on 957, so a clip frame of 1141
    // marks a call that the old body's script made. One found besides doZarvu would mean that the
    // script went on after its own body was replaced.
    if (e.isCall() && e.clipFrame == 1141) {
      EXPECT_EQ(text(e), "F.doZarvu()") << "a call after the switch";
    }
  }
  expectSetUp(trace, kRootName, kForms[2], zarvu);
  size_t face = indexOf(trace, R"(F.defineBishaFace("Tobrask4","bsface4"))", zarvu);
  EXPECT_LT(face, trace.entries().size());

  // The new body ends the shake on 1025 and the presentation on 1033, and stands on 1043.
  struct Moment {
    int frame;
    bool shaking, zarvu;
  };
  // Each ending is checked on the frame before it and on the frame itself: the shake runs on 1024
  // and is over on 1025, the presentation runs on 1032 and is over on 1033. An ending that is one
  // frame early or late fails one of the pair.
  for (Moment m : {Moment{1024, true, true}, {1025, false, true}, {1032, false, true}, {1033, false, false}}) {
    ASSERT_TRUE(h.stepToBodyFrame(1, m.frame, 200)) << m.frame;
    EXPECT_EQ(p1->fx->shaking, m.shaking) << m.frame;
    EXPECT_EQ(p1->fx->zarvu, m.zarvu) << m.frame;
  }
  // trace is a reference to the live trace, so this search also covers what the steps since the
  // switch have added.
  EXPECT_GT(indexOf(trace, "E.endZarvu()"), face);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1042));
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::transformation);
  // This step reaches frame 1043, whose idle sends the body to standing at once. The state is
  // therefore already standing after the step, and the label is no longer that of the passage.
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::standing);
  EXPECT_EQ(h.events("form").size(), 1u);
}

// The same press is given to the three forms. A body without the label "变身" must ignore it and
// stay in standing, and the label checks confirm that this is the reason and not the timing of the
// press.
TEST(DrembelForms, OnlyTheSecondFormHasATransformationPassage) {
  for (const FormCase& f : kForms) {
    SCOPED_TRACE(f.body);
    testkit::Duel d(kMovie, f.frame);
    Harness& fresh = d.h;
    Side& s = *d.p1;
    testkit::pressTransform(fresh);
    fresh.step();
    EXPECT_EQ(fresh.bodyLabel(1), f.frame == 3 ? "变身" : "站立");
    EXPECT_EQ(s.bodyClip()->hasLabel("变身"), f.frame == 3);
    EXPECT_EQ(s.bodyClip()->hasLabel("出场"), f.frame != 2);
  }
}

// Covers the entrances apart from the second body's own passage: the test itself starts the
// presentation and the shake, then asks for the form by number. The entrance must end both even
// though no transformation passage was played.
TEST(DrembelForms, AnEntrancePassageEndsTheShakeAndThePresentationWhicheverBodyBeganThem) {
  // The engine's switch from another form; the old form began the presentation and the shake.
  struct Case {
    int from, to;
    const char* body;
    int first;
    std::vector<int> endShakes;
    int endZarvu, idle;
  };
  const Case cases[] = {
      {2, 3, "TobraskOskrel全动作_47", 825, {929, 974}, 980, 990},
      {2, 4, "Wembit全动作_58", 957, {1025}, 1033, 1043},
      {3, 4, "Wembit全动作_58", 957, {1025}, 1033, 1043},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + std::string(" from root frame ") + std::to_string(c.from));
    Harness fresh;
    Side& s = fresh.load(1, kMovie, c.from);
    fresh.load(2, testkit::kProbe);
    api::EffectCtrler& fx = *s.fx;
    fx.startZarvu("Tobrask4");
    fx.startShake(0, 3);
    // Here the target is an argument, as in doZarvu(4), while the second body's script calls
    // doZarvu() without one. The text searched for below includes that number for the same reason.
    static_cast<api::FighterCtrler&>(*s.fc).doZarvu(c.to);
    ASSERT_EQ(s.bodyClip()->className(), c.body);
    EXPECT_EQ(fresh.bodyFrame(1), c.first);
    EXPECT_EQ(fresh.bodyLabel(1), "出场");
    // The trace was not cleared after loading, so it still holds the set-up of the form that was
    // left. Searching from the doZarvu entry skips it.
    expectSetUp(fresh.trace(), kRootName, kForms[c.to - 2],
                indexOf(fresh.trace(), "F.doZarvu(" + std::to_string(c.to) + ")"));
    // For the second body this is frame 928. The next step shows 929, where the shake ends while
    // the presentation has to go on until 980.
    ASSERT_TRUE(fresh.stepToBodyFrame(1, c.endShakes[0] - 1, 200));
    EXPECT_TRUE(s.fx->shaking);
    fresh.step();
    EXPECT_FALSE(s.fx->shaking);
    EXPECT_TRUE(s.fx->zarvu);
    ASSERT_TRUE(fresh.stepToBodyFrame(1, c.idle - 1, 200));
    EXPECT_FALSE(s.fx->zarvu);
    EXPECT_EQ(fresh.bodyFramesOf("endShake"), c.endShakes);  // a second endShake with none running is harmless
    EXPECT_EQ(fresh.bodyFramesOf("endZarvu"), std::vector<int>{c.endZarvu});
    fresh.step();
    EXPECT_EQ(fresh.bodyLabel(1), "站立");
    EXPECT_EQ(s.fighter->actionState(), api::action_state::standing);
    EXPECT_TRUE(fresh.events("script_stopped").empty());
  }
}

// Checks the two passage builders without a match. Each case breaks one rule on a body of 100
// frames, and the text of the exception must name the offending frame or value.
TEST(PassageHelpers, RejectFramesOutsideTheBodyTheOrderOrThePassage) {
  auto message = [](auto&& add) {
    // The timeline is made anew on each call, so nothing a case added before it threw can affect
    // another one. This also allows the check below to run a case a second time when it prints a
    // failure.
    display::Timeline body(100);
    try {
      add(body);
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    // A builder that accepts the bad passage ends up here. The text contains none of the expected
    // phrases, so the case fails and says why.
    return std::string("no error");
  };
  struct Case {
    std::function<void(display::Timeline&)> add;
    const char* says;
  };
  // The bounds are stricter than the passage's own frames: a presentation starting on 90 is
  // refused when the switch is on 90 too, because it has to begin before the switch. Form 1 is
  // refused as a target.
  const Case cases[] = {
      {[](auto& b) { routines::addTransformationPassage(b, {.first = 60, .face = "F", .cutIn = 70, .switchAt = 101}); },
       "past the body's last frame 100"},
      {[](auto& b) { routines::addTransformationPassage(b, {.first = 60, .face = "F", .cutIn = 90, .switchAt = 90}); },
       "startZarvu on frame 90 is outside the passage 60-90"},
      {[](auto& b) { routines::addTransformationPassage(b, {.first = 60, .face = "F", .cutIn = 50, .switchAt = 90}); },
       "startZarvu on frame 50"},
      {[](auto& b) { routines::addTransformationPassage(b, {.first = 60, .shine = 1, .switchAt = 90}); },
       "a shine without the shake frame"},
      {[](auto& b) { routines::addTransformationPassage(b, {.first = 60, .switchAt = 90, .toForm = 1}); },
       "doZarvu(1)"},
      {[](auto& b) {
         // Frame 15 lies inside the passage 10-40 but before the shake starts on 20. The earliest
         // frame for its end is 21, the one after the start.
         routines::addEntrancePassage(b, {.first = 10, .startShakeAt = 20, .endShakeAt = {15}, .idleAt = 40});
       },
       "endShake on frame 15 comes before frame 21"},
      {[](auto& b) { routines::addEntrancePassage(b, {.first = 10, .endCutInAt = 45, .idleAt = 40}); },
       "endZarvu on frame 45 is outside the passage 10-40"},
      {[](auto& b) { routines::addEntrancePassage(b, {.first = 50, .idleAt = 40}); }, "comes before its first"},
  };
  for (const Case& c : cases) EXPECT_NE(message(c.add).find(c.says), std::string::npos) << message(c.add);
  // A passage without a presentation is only the switch (and, here, its label).
  display::Timeline body(100);
  routines::addTransformationPassage(body, {.first = 60, .switchAt = 90, .toForm = 2});
  EXPECT_EQ(body.frameOf("变身"), 60);
  // Frame 90 must be the one frame with a script; the label on 60 alone does not put a script
  // there.
  for (int f = 1; f <= 100; ++f) EXPECT_EQ(body.scriptsAt(f) != nullptr, f == 90) << f;
}

// ---- every scripted frame ------------------------------------------------------------------------------

using testkit::Frames;

// The key is the body frame and the text is its calls in the order they are made, separated by
// spaces. The order is part of the check: on frame 426 the qi has to come before the figure. Frame
// 146 is not listed because its script calls nothing; bodies() names it separately.
Frames firstBodyScripts() {
  const std::string noG = R"("applyG":false)";
  // Writes the text of an addAttacker call. xt and yt say whether that axis is measured from the
  // opponent, xo and yo are the offsets: the figure on frame 592 stands at the opponent's x plus
  // 15 and at its owner's height, hence true, 15, false, 0.
  auto at = [&](const char* name, bool xt, int xo, bool yt, int yo) {
    return std::string(R"(M.addAttacker(")") + name + R"(",{"x":{"moveToTarget":)" + (xt ? "true" : "false") +
           R"(,"offset":)" + std::to_string(xo) + R"(},"y":{"moveToTarget":)" + (yt ? "true" : "false") +
           R"(,"offset":)" + std::to_string(yo) + "}," + noG + "})";
  };
  return {
      {14, "E.walk()"},
      {22, "E.walk()"},
      {24, R"(M.loop("走"))"},
      {35, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.dash()"},
      {44, "M.dashStop()"},
      {49, "M.idle()"},
      {79, "M.idle()"},
      {101, at("跳k", false, 15, false, 15)},
      {107, "M.idle()"},
      {130, "M.movePercent(0.25,0)"},
      {134, R"(M.setAttack("砍2") M.setZhao1() M.setBisha() M.stopMove())"},
      {140, "M.idle()"},
      {148, "M.movePercent(0.5,0)"},
      {154, R"(M.setAttack("砍3") M.setZhao1() M.setBisha() M.setSkill2())"},
      {155, "M.stopMove()"},
      {163, "M.idle()"},
      {169, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {178, R"(M.setBishaSUPER() M.setSkill1() M.setZhao2() M.setAttack("砍4"))"},
      {185, "M.endAct()"},
      {192, "M.idle()"},
      {194, at("k4", false, 25, false, -1000)},
      {204, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {242, "M.idle()"},
      {246, at("下j", false, 25, false, 0)},
      {247, "M.addQi(10)"},
      {284, "M.idle()"},
      {315, at("打", false, 15, false, 0)},
      {372, "M.idle()"},
      {374, "M.addQi(10)"},
      {378, "M.movePercent(1,0)"},
      {384, "M.dampingPercent(0.05,0)"},
      {401, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {409, "M.endAct()"},
      {415, "M.idle()"},
      {426, "M.addQi(5) " + at("射击", false, 35, false, 0)},
      {443, R"(M.fire("子弹",{"x":{"start":20,"hit":5},"y":0,"hold":2,"hits":5,"hp":200}))"},
      {462, "M.idle()"},
      {467, R"(M.setHurtAction("反击"))"},
      {482, "M.idle()"},
      {483, at("踢", true, 15, true, -25)},
      {508, "M.idle()"},
      {527, at("冲", false, 15, false, 0)},
      {548, "M.idle()"},
      {558, "M.addQi(10)"},
      {577, "M.idle()"},
      {588, "M.addQi(20)"},
      {592, at("Drembel", true, 15, false, 0)},
      {641, "M.idle()"},
      {649, R"(E.bisha(true,"Tobrask2"))"},
      {668, at("ULBR", false, 15, false, 0)},
      {691, "F.addHp(200)"},
      {739, "E.endBisha()"},
      {742, "M.idle()"},
      {754, R"(E.bisha(true,"Tobrask2"))"},
      {785, at("Nappu", true, 15, true, -25) + " E.endBisha()"},
      {863, "M.idle()"},
      {878, R"(M.setHurtAction("bisha"))"},
      {909, "M.move(-2,0) E.shadow(0,123,14)"},
      {943, R"(M.stopMove() E.bisha(true,"Tobrask2") E.endShadow())"},
      {1035, "E.endBisha() E.shadow(177,128,255)"},
      {1178, R"(E.bisha(true,"Tobrask2"))"},
      {1209, "E.endBisha()"},
      {1338, "M.idle()"},
      {1423, "M.movePercent(0.5,0)"},
      {1424, "M.idle()"},
      {1439, "M.idle()"},
      {1520, "M.idle()"},
      {1593, "M.stop()"},
      {1655, "M.move(1,0)"},
      {1660, "M.stopMove()"},
  };
}

// The entries from 875 to 990 and from 1069 to 1141 spell out what the entrance and transformation
// passages add to the body, including the shake's values 0 and 3, which the movie does not state
// itself.
Frames secondBodyScripts() {
  return {
      {18, "E.walk()"},
      {22, "E.walk()"},
      {26, R"(M.loop("走"))"},
      {38, "M.dash(2.5) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(255,0,0) E.dash()"},
      {46, "M.dashStop()"},
      {50, "M.idle()"},
      {81, "M.idle()"},
      {90, "M.setAirMove(true)"},
      {97, R"(M.setSkillAIR("跳招"))"},
      {101, "M.idle()"},
      {106, "M.move(-2,-2)"},
      {112, R"(M.movePercent(2,1) M.setTouchFloor("落地",true) E.shadow(255,0,0))"},
      {125, R"(M.loop("跳招loop"))"},
      {134, "M.movePercent(0.3,0) M.dampingPercent(0.03,0)"},
      {138, R"(M.setAttack("砍2") M.setBisha())"},
      {146, "M.idle()"},
      {154, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {159, R"(M.setAttack("砍3") M.setBisha())"},
      {167, "M.endAct()"},
      {169, "M.idle()"},
      {175, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {181, R"(M.setAttack("砍4") M.setBishaSUPER() M.setSkill1() M.setSkill2() M.setZhao2())"},
      {191, "M.endAct()"},
      {198, "M.idle()"},
      {202, "M.movePercent(1,0) M.dampingPercent(0.05,0)"},
      {210, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {220, "M.idle()"},
      {225, "M.addQi(10)"},
      {229, "M.movePercent(1.5,0)"},
      {235, "M.dampingPercent(0.1,0)"},
      {242, "M.idle()"},
      {255, "M.addQi(10)"},
      {263, "E.shine(16257056)"},
      {279, "M.movePercent(1.5,0) M.dampingPercent(0.15,0)"},
      {286, "M.endAct()"},
      {299, "M.idle()"},
      {312, "M.addQi(5)"},
      {315, "E.shine(16257056)"},
      {324, R"(M.setAttack("砍1"))"},
      {331, "M.endAct()"},
      {335, "M.idle()"},
      {340, "M.addQi(10)"},
      {346, "E.shine(16257056)"},
      {353, "M.endAct()"},
      {359, "M.idle()"},
      {377, "M.addQi(5)"},
      {385, "E.shine(15652400)"},
      {405, "M.idle()"},
      {412, "M.addQi(10)"},
      {426, "M.idle()"},
      {437, "M.addQi(20)"},
      {455, "M.idle()"},
      {469, R"(E.bisha(false,"Tobrask3"))"},
      {491, "E.endBisha()"},
      {496, "M.movePercent(2,0)"},
      {501, "M.movePercent(0.5,0)"},
      {531, "E.shine(39160)"},
      {537, "M.dampingPercent(0.05,0) E.shine()"},
      {542, "M.endAct()"},
      {556, "M.idle()"},
      {566, R"(E.bisha(false,"Tobrask4"))"},
      {582, "E.endBisha()"},
      {586, "E.shake(0,5)"},
      {591, "E.shine()"},
      {592, "E.shine(6291480)"},
      {603, "M.endAct()"},
      {612, "M.idle()"},
      {631, R"(E.bisha(true,"Tobrask4"))"},
      {635, "E.shine()"},
      {679, "E.endBisha()"},
      {683, "E.shine()"},
      {684, "E.shine(6621708)"},
      {720, "M.endAct()"},
      {734, "M.idle()"},
      {820, "M.movePercent(0.5,0)"},
      {824, "M.idle()"},
      {875, "E.startShake(0,3)"},
      {929, "E.endShake()"},
      {974, "E.endShake()"},
      {980, "E.endZarvu()"},
      {990, "M.idle()"},
      {1031, "M.stop()"},
      {1059, "M.stop()"},
      {1069, R"(E.startZarvu("Tobrask4"))"},
      {1091, "E.startShake(0,3)"},
      {1141, "F.doZarvu()"},
  };
}

Frames thirdBodyScripts() {
  // The trace tells an opened slot from a closed one by its argument: setZhao2() on 460 opens,
  // setZhao2(null) on 466 closes. The six shots are left out of this list and added after it.
  Frames m = {
      {18, "E.walk()"},
      {24, "E.walk()"},
      {26, R"(M.loop("走"))"},
      {33, "M.dash(3) M.setBisha() M.setBishaUP() M.setBishaSUPER() E.shadow(255) E.dash()"},
      {40, "E.endShadow()"},
      {41, "M.dashStop()"},
      {43, "M.idle()"},
      {80, "M.idle()"},
      {90, "M.setAirMove(true)"},
      {97, R"(M.setSkillAIR("跳招"))"},
      {101, "M.idle()"},
      {106, "M.move(0,-12) E.shadow(255,0,0)"},
      {110, R"(M.movePercent(2,1) M.setTouchFloor("落地",true))"},
      {121, R"(M.loop("跳招loop"))"},
      {132, "M.movePercent(0.3,0) M.dampingPercent(0.03,0)"},
      {136, R"(M.setAttack("砍2") M.setBisha() M.setZhao1())"},
      {144, "M.idle()"},
      {152, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {161, R"(M.setAttack("砍3") M.setBisha() M.setZhao1())"},
      {164, "M.endAct()"},
      {167, "M.idle()"},
      {173, "M.movePercent(1.3,0) M.dampingPercent(0.1,0)"},
      {179, R"(M.setBishaSUPER() M.setSkill1() M.setSkill2() M.setZhao2() M.setAttack("砍4"))"},
      {185, "M.endAct()"},
      {192, "M.idle()"},
      {200, "M.movePercent(0.5,0) M.dampingPercent(0.05,0)"},
      {208,
       R"(M.addAttacker("shou",{"x":{"moveToTarget":true,"offset":0},"y":{"moveToTarget":false,"offset":0},"applyG":false}))"},
      {222, "M.setBishaUP() M.setZhao3() M.setDash()"},
      {229, "M.endAct()"},
      {234, "M.idle()"},
      {241, "M.addQi(10)"},
      {247, "E.shake(0,3)"},
      {261, "M.endAct()"},
      {272, "M.idle()"},
      {311, "M.addQi(10)"},
      {312, "M.movePercent(-3,0) E.dash() E.shadow()"},
      {318, "M.stopMove()"},
      {324, "F.moveToTarget(-150,0,true)"},
      {325, "M.movePercent(3,0) E.slowDown(0.5)"},
      {333, "M.dampingPercent(0.2,0) E.endShadow()"},
      {338, "M.endAct()"},
      {345, "M.idle()"},
      {385, "M.addQi(10)"},
      {389, R"(M.fire("zh1atm",{"x":{"start":35,"add":-0.5,"min":10},"y":0,"hold":60,"hits":1}))"},
      {401, "M.idle()"},
      {404, "M.addQi(10)"},
      {410, "E.shine(16257056)"},
      {421, "M.endAct() M.setDash()"},
      {426, "M.idle()"},
      {441, "M.addQi(10)"},
      {460, "M.setZhao2() M.setDash()"},
      {466, "M.setZhao2(null) M.setDash(null)"},
      {475, "M.endAct()"},
      {481, "M.idle()"},
      {489, "M.addQi(10)"},
      {502, "M.idle()"},
      {512, "M.addQi(20)"},
      {530, "M.idle()"},
      {550, R"(E.bisha(false,"Tobrask4"))"},
      {576, "E.endBisha()"},
      {620, "M.endAct()"},
      {636, "M.idle()"},
      {667, R"(E.bisha(false,"Tobrask4"))"},
      {688, "E.endBisha() E.shake(0,5)"},
      {693, "E.shine()"},
      {694, "E.shine(6291480)"},
      {708, "M.endAct()"},
      {718, "M.idle()"},
      {733, R"(E.bisha(false,"Tobrask4"))"},
      {801, "E.endBisha()"},
      {805, "E.shine()"},
      {806, "E.shine(6621708)"},
      {832, "M.endAct()"},
      {847, "M.idle()"},
      {934, "M.movePercent(0.5,0)"},
      {941, "M.idle()"},
      {956, "M.idle()"},
      {971, "E.startShake(0,3)"},
      {1025, "E.endShake()"},
      {1033, "E.endZarvu()"},
      {1043, "M.idle()"},
      {1084, "M.stop()"},
      {1112, "M.stop()"},
  };
  // Mirrors the loop of sixShots() in the movie: 577, 583, 589, 595, 601 and 607, where the last
  // fails f < 607 and so names bs1atm. If the number or spacing of the shots changes there, both
  // bounds here must follow.
  for (int f = 577; f <= 607; f += 6)
    m[f] = std::string(R"(M.movePercent(-0.5,0) M.dampingPercent(0.1,0) E.shine(6621708) M.fire(")") +
           (f < 607 ? "bsatm" : "bs1atm") + R"(",{"x":{"start":30,"add":-1,"min":15},"y":0,"hold":60,"hits":1}))";
  return m;
}

// The spans are played from their labels; 跳招 is played high in the air, so that its dive loops instead of
// landing.
struct BodyCase {
  int form;
  std::vector<testkit::TourSpan> spans;
  Frames scripts;
  // Frames that carry a script which makes no call. They need a list of their own, because such a
  // frame leaves nothing in the trace and would otherwise count as a script that the table does
  // not know.
  std::set<int> emptyScripts;
};

// A span gives its label, its last frame and the body frame that follows. Idle leads to 1, a loop
// to its label (the second body's dive goes from 125 to 113), and a stopped pose stays where it
// is. "变身" leads from 1141 to 957, which is already the third body's entrance. A span starts right
// after the one before it ends, so a new span in the movie needs its row in the same place.
std::vector<BodyCase> bodies() {
  return {
      {2,
       {{"走", 24, 2},      {"跑", 49, 1},     {"被打", 79, 1},   {"跳", 107, 1},       {"砍1", 140, 1},
        {"砍2", 163, 1},    {"砍3", 192, 1},   {"砍4", 242, 1},   {"砍技1", 284, 1},    {"砍技2", 372, 1},
        {"招1", 415, 1},    {"招12", 462, 1},  {"招13", 482, 1},  {"反击", 508, 1},     {"招14", 548, 1},
        {"招2", 577, 1},    {"招3", 641, 1},   {"必杀", 742, 1},  {"上必杀", 863, 1},   {"超必杀", 1338, 1},
        {"bisha", 1424, 1}, {"防御", 1439, 1}, {"击飞", 1520, 1}, {"胜利", 1593, 1593}, {"胜利2", 1660, 1660}},
       firstBodyScripts(),
       {146}},
      {3,
       {{"走", 26, 2},     {"跑", 50, 1},        {"被打", 81, 1},       {"跳", 101, 1},     {"跳招", 125, 113},
        {"砍1", 146, 1},   {"砍2", 169, 1},      {"砍3", 198, 1},       {"砍4", 220, 1},    {"砍技1", 242, 1},
        {"砍技2", 299, 1}, {"招1", 335, 1},      {"招12", 359, 1},      {"招13", 405, 1},   {"招2", 426, 1},
        {"招3", 455, 1},   {"必杀", 556, 1},     {"上必杀", 612, 1},    {"超必杀", 734, 1}, {"招21", 824, 1},
        {"出场", 990, 1},  {"胜利", 1031, 1031}, {"胜利2", 1059, 1059}, {"变身", 1141, 957}},
       secondBodyScripts(),
       {}},
      {4,
       {{"走", 26, 2},     {"跑", 43, 1},     {"被打", 80, 1},      {"跳", 101, 1},       {"跳招", 121, 111},
        {"砍1", 144, 1},   {"砍2", 167, 1},   {"砍3", 192, 1},      {"砍4", 234, 1},      {"砍技1", 272, 1},
        {"砍技2", 345, 1}, {"招1", 401, 1},   {"招12", 426, 1},     {"招13", 481, 1},     {"招2", 502, 1},
        {"招3", 530, 1},   {"必杀", 636, 1},  {"上必杀", 718, 1},   {"超必杀", 847, 1},   {"招21", 941, 1},
        {"防御", 956, 1},  {"出场", 1043, 1}, {"胜利", 1084, 1084}, {"胜利2", 1112, 1112}},
       thirdBodyScripts(),
       {}},
  };
}

// Plays a body span by span and compares the calls of each frame with its table in both
// directions: a listed call that does not come fails, and so does a call on a frame that is not
// listed.
TEST(DrembelBodies, EveryScriptedFrameOfEachBodyMakesItsCallsAndNoOtherFrameCallsAnything) {
  for (const BodyCase& body : bodies()) {
    SCOPED_TRACE("root frame " + std::to_string(body.form));
    testkit::Duel d(kMovie, body.form);
    Harness& fresh = d.h;
    Side& s = *d.p1;
    d.p2->hits.setAllowBeHit(false);
    // The spans, played from their labels, cover the body from frame 2 to its last frame.
    testkit::BodyTour tour(fresh);
    bool aloft = false;
    tour.beforeEach = [&](const testkit::TourSpan& span) {
      // Without this reset the span after the dive would begin 3000 up in the air. The flag still
      // describes the previous span here; it is set for the coming one just below.
      if (aloft) {  // back on the ground after a span played aloft
        s.motion.rest();
        s.placeRoot();
      }
      aloft = span.from.label() == "跳招";
      if (aloft) {
        // Height is negative y, so this lifts the fighter far above the floor. The dive moves on
        // to "落地" when it touches the floor, and the row in bodies() expects it to reach its loop
        // frame instead.
        s.motion.setY(-3000);
        s.placeRoot();
      }
    };
    // The frames that carry a script are exactly those of the table, and the empty ones.
    tour.expectFrameTable(body.spans, body.scripts, body.emptyScripts);

    // Only the second body asks for another form, once, on its last frame.
    EXPECT_EQ(fresh.bodyFramesOf("doZarvu"), body.form == 3 ? std::vector<int>{1141} : std::vector<int>{});
    EXPECT_TRUE(fresh.events("script_stopped").empty());
  }
}

TEST(DrembelBodies, OfTheChildrenOfTheBodiesOnlyTheRapidHitFigureCarriesScripts) {
  // Figures, shots, hit areas and boxes play without code; 下j_14 has its empty frame 1 and the two frames
  // that give the opponent its trail.
  for (const FormCase& f : kForms) {
    SCOPED_TRACE(f.body);
    Harness fresh;
    Side& s = fresh.load(1, kMovie, f.frame);
    std::set<std::string> seen;
    for (const auto& p : s.bodyClip()->timeline().placements()) {
      // Builds the child straight from its placement without playing the body, so figures that
      // appear late are examined too. The scripts are not run; the test just asks whether a frame
      // has one.
      std::shared_ptr<display::DisplayObject> child = p.make();
      // A child that is not a clip gives null here. The loop below then does not run, and the
      // child counts as having no scripts.
      auto* clip = dynamic_cast<display::Clip*>(child.get());
      std::set<int> scripted;
      for (int frame = 1; clip && frame <= clip->totalFrames(); ++frame)
        if (clip->timeline().scriptsAt(frame) != nullptr) scripted.insert(frame);
      const std::set<int> expected = p.name == "下j" ? std::set<int>{1, 34, 45} : std::set<int>{};
      EXPECT_EQ(scripted, expected) << p.name;
      if (p.name == "下j") {
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->className(), "下j_14");
      }
      seen.insert(p.name);
    }
    // Makes sure the figure was actually met. If it were renamed or dropped, the comparison above
    // would expect no scripts anywhere and could pass without having looked at it.
    EXPECT_EQ(seen.count("下j"), f.frame == 2 ? 1u : 0u);
  }
}

// ---- mechanics -----------------------------------------------------------------------------------------

TEST(DrembelCounters, AHitAfterTheArmingFramePlaysTheArmedLabelUntilTheStanceEnds) {
  // The opponent's hit lands in the engine's step of the frame that the stance shows then. A hurt action
  // armed once stays armed until a hit uses it or the fighter is back in standing.
  struct Case {
    const char* stance;
    int frame;
    const char* label;
    int bodyFrameAfter;
  };
  // The edges lie around the arming frames. A hit on 466 comes one frame too early and gives the
  // plain reaction at 50, while one on 467 already finds the action armed, since the frame's
  // script has run by then. The hit on 1200 shows that the super stays armed long after 878.
  const Case cases[] = {
      {"招13", 466, "被打", 50},      {"招13", 467, "反击", 483},     {"招13", 468, "反击", 483},
      {"招13", 481, "反击", 483},     {"招13", 484, "被打", 50},  // after the stance's idle at 482
      {"超必杀", 878, "bisha", 1339}, {"超必杀", 879, "bisha", 1339}, {"超必杀", 1200, "bisha", 1339},
  };
  for (const Case& c : cases) {
    testkit::Duel d(kMovie);
    Harness& h = d.h;
    h.play(1, c.stance);
    // The helper contains assertions of its own, and a fatal one would merely leave the helper.
    // The wrapper ends the test as well, so the checks below do not judge a hit that never landed.
    ASSERT_NO_FATAL_FAILURE(testkit::probeHitsOn(h, c.frame));
    EXPECT_EQ(h.bodyLabel(1), c.label) << "hit on frame " << c.frame;
    EXPECT_EQ(h.bodyFrame(1), c.bodyFrameAfter) << "hit on frame " << c.frame;
  }
}

// Looks at the hp on 690, on 691 and again back in standing. Starting from 500 the expected value
// is 700; near the top the side's own maximum caps it.
TEST(DrembelHealing, TheSpecialHealsTwoHundredOnceUpToTheMaximum) {
  for (double before : {500.0, 900.0, 1000.0}) {
    Harness fresh;
    Side& s = fresh.load(1, kMovie);
    fresh.load(2, testkit::kProbe);
    s.gauges.setHp(before);
    fresh.play(1, "必杀");
    ASSERT_TRUE(fresh.stepToBodyFrame(1, 690));
    EXPECT_EQ(s.gauges.hp(), before);
    fresh.step();
    EXPECT_EQ(s.gauges.hp(), std::min(before + 200, s.gauges.hpMax())) << before;
    ASSERT_TRUE(fresh.stepToBodyFrame(1, 1));
    EXPECT_EQ(s.gauges.hp(), std::min(before + 200, s.gauges.hpMax())) << before;
    // The count is needed besides the hp: with the gauge already at its maximum, a second heal
    // would not change the value and would go unnoticed.
    EXPECT_EQ(fresh.calls("addHp", 1).size(), 1u);
  }
}

TEST_F(Drembel, FiguresStandWhereTheirRecordsPutThem) {
  load(2);
  // The opponent at 150 and the fighter at -200 are far enough apart that a figure placed from the
  // wrong side cannot land on the expected position by chance.
  p2->motion.setX(150);
  p2->placeRoot();
  struct Case {
    const char* label;
    const char* name;
    bool atTargetX;
    double xOffset;
    bool atTargetY;
    double yOffset;
  };
  const Case cases[] = {
      {"砍4", "k4", false, 25, false, -1000},
      {"反击", "踢", true, 15, true, -25},
      {"招3", "Drembel", true, 15, false, 0},
      {"砍技1", "下j", false, 25, false, 0},
  };
  for (const Case& c : cases) {
    h.match().trace().clear();
    p1->motion.setX(-200);
    p1->placeRoot();
    h.play(1, c.label);
    for (int i = 0; i < 60 && h.events("attacker_added").empty(); ++i) h.step();
    auto added = h.events("attacker_added");
    ASSERT_EQ(added.size(), 1u) << c.name;
    EXPECT_EQ(added[0]->fields["name"], c.name);
    // The x offset follows the facing, the y offset does not. With direct() at 1, k4 stands at
    // -200 + 25 = -175 and the kick at 150 + 15 = 165; facing the other way, the same offsets
    // would be subtracted.
    double x = (c.atTargetX ? p2->motion.x() : p1->motion.x()) + c.xOffset * p1->motion.direct();
    double y = (c.atTargetY ? p2->motion.y() : p1->motion.y()) + c.yOffset;
    EXPECT_DOUBLE_EQ(added[0]->fields["x"].get<double>(), x) << c.name;
    EXPECT_DOUBLE_EQ(added[0]->fields["y"].get<double>(), y) << c.name;
    // Lets the move run out, so that the next case starts from standing and not in the middle of
    // this one.
    ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  }
  // Frame 668 names a figure that the body does not hold: nothing is added.
  h.match().trace().clear();
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 668));
  ASSERT_EQ(h.events("attacker_missing").size(), 1u);
  EXPECT_EQ(h.events("attacker_missing")[0]->fields["name"], "ULBR");
  EXPECT_TRUE(h.events("attacker_added").empty());
}

TEST_F(Drembel, TheRapidHitFigureLeavesAWhiteTrailOnTheOpponentFromItsFrame34) {
  load(2);
  h.play(1, "砍技1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 278));  // the figure, started on 246, shows its frame 33
  EXPECT_FALSE(p2->fx->shadowing);
  // The figure's frame is the body frame less 245, so this step shows its frame 34, the first one
  // that starts the trail. The fighter itself must stay without one.
  h.step();
  EXPECT_TRUE(p2->fx->shadowing);
  EXPECT_FALSE(p1->fx->shadowing);
  h.step(30);                              // the body has gone back to standing; the figure plays on
  std::vector<std::pair<int, int>> calls;  // the figure's frame, the side whose effects received it
  // Asks for the calls side 1 made, and then checks who received them: the script belongs to the
  // fighter's figure, but the effects are those of side 2.
  for (const auto* e : h.calls("shadow", 1)) {
    EXPECT_EQ(e->clip, "下j");
    EXPECT_EQ(e->args.dump(), "[255,255,255]");
    calls.push_back({e->clipFrame.value_or(0), e->recvSide.value_or(0)});
  }
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{34, 2}, {45, 2}}));
}

TEST(DrembelShots, TheDeceleratingShotSlowsToTenAndKeepsThatSpeed) {
  // A stage wide enough that the shot stays in the map for the whole count.
  Harness h(1, engine::MatchOptions{.rules = {.stageLeft = -100000, .stageRight = 100000}});
  Side& p1 = h.load(1, kMovie, 4);
  h.load(2, testkit::kProbe).hits.setAllowBeHit(false);
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 389));
  ASSERT_EQ(p1.attackers.size(), 1u);
  display::Clip& shot = *p1.attackers[0]->clip;
  EXPECT_EQ(shot.name(), "zh1atm");
  EXPECT_NE(shot.childByName("zh1atm"), nullptr);  // the hit area it carries
  double x = shot.x;
  // Speed 35 on the frame it leaves, 0.5 less on each following one, at 10 after 50 frames of slowing.
  for (int k = 1; k <= 70; ++k) {
    h.step();
    // Checked before the clip is read, because shot refers to the clip of this attacker and must
    // not be used once the attacker has gone.
    ASSERT_EQ(p1.attackers.size(), 1u) << k;
    // The distance covered in one step is the speed, taken without sign so that the facing does
    // not matter. The first step gives 34.5, the 50th reaches 35 - 25 = 10, and the remaining 20
    // steps must stay at 10.
    EXPECT_DOUBLE_EQ(std::fabs(shot.x - x), std::max(10.0, 35 - 0.5 * k)) << "frame " << k << " of the flight";
    x = shot.x;
  }
}

TEST_F(Drembel, TheSixShotSpecialFiresSixProjectilesSixFramesApartTheLastFromBs1atm) {
  load(4);
  h.play(1, "必杀");
  // Plays the special to its end, since a seventh shot or a late one could come after 607. The
  // lists below are then complete, and their lengths count as much as their values.
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  EXPECT_EQ(h.bodyFramesOf("fire"), (std::vector<int>{577, 583, 589, 595, 601, 607}));
  std::vector<std::string> names;
  for (const auto* e : h.events("attacker_added")) {
    EXPECT_EQ(e->fields["how"], "fire");
    names.push_back(e->fields["name"].get<std::string>());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"bsatm", "bsatm", "bsatm", "bsatm", "bsatm", "bs1atm"}));
  EXPECT_EQ(h.bodyFramesOf("shine"), (std::vector<int>{577, 583, 589, 595, 601, 607}));
}

TEST(DrembelWindow, TheThirdFormOpensZhao2AndDashOnFrame460AndClosesThemOn466) {
  // The window opened on frame 460 stays open until frame 466 closes it with null: six frames.
  struct Case {
    api::Slot slot;
    int pressOn;
    int expected;  // the body frame after that step
  };
  // 482 is the first frame of "招2" and 27 that of "跑", so these values mean the press was
  // accepted. A refused press leaves the body on the frame it was pressed on, as on 459 and 466. A
  // press on 460 already works, because the script opens the slot before the press is judged.
  const Case cases[] = {
      {api::Slot::zhao2, 459, 459}, {api::Slot::zhao2, 460, 482}, {api::Slot::zhao2, 463, 482},
      {api::Slot::zhao2, 465, 482}, {api::Slot::zhao2, 466, 466}, {api::Slot::dash, 460, 27},
      {api::Slot::dash, 465, 27},   {api::Slot::dash, 466, 466},
  };
  for (const Case& c : cases) {
    testkit::Duel d(kMovie, 4);
    Harness& h = d.h;
    ASSERT_TRUE(testkit::pressOn(h, "招13", c.pressOn, c.slot));
    EXPECT_EQ(h.bodyFrame(1), c.expected) << api::slotName(c.slot) << " pressed on " << c.pressOn;
    if (c.pressOn == 466) {
      EXPECT_EQ(testkit::slotText(*d.p1, c.slot), "-");  // closed, not just shut for the frame
    }
  }
}

}  // namespace
