// The passage guard on a body under a root clip of a bare stage, each kind of row on every road out of its
// passage: played through, cut short, left by a cancel, taken off its root, and the watch's own test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "routines/kit/movie_kit.hpp"
#include "testing/stage_kit.hpp"

using display::Clip;
using display::Timeline;
using routines::GuardStep;
using routines::PassageGuard;

namespace {

// What the rows' scripts did, one word each: "w3" a work run on body frame 3, "undo12/mc" an undo run with
// the body on 12 on the clip named mc, "f12" the follow-up's first frame.
struct Notes {
  std::string text;
  void add(const std::string& word) { text += (text.empty() ? "" : " ") + word; }
};

// A 20-frame body "mc" under a root clip "root": frame 3 arms the row, frame 6 disarms it (its undo frame).
struct Rig : testkit::StageFixture {
  Notes notes;
  std::shared_ptr<Clip> root, body;
  PassageGuard row;

  enum class Kind { guard, work, rootGuard };
  // How the body leaves the passage once it shows frame 5.
  enum class Road { through, loop, to12, to2, to1, cancel, undoStopped, offRoot };

  explicit Rig(Kind kind) {
    row = {.handler = "g", .from = 3, .undoAt = 6};
    if (kind == Kind::work)
      row.work = [this](Clip& on) { notes.add("w" + std::to_string(on.currentFrame())); };
    else
      row.undo = [this](Clip& on) { notes.add("undo" + std::to_string(body->currentFrame()) + "/" + on.name()); };
    row.onRoot = kind == Kind::rootGuard;
  }
  // Plays the body up to frame 5, sends it on its road and plays six displayed frames more.
  void play(Road road) {
    auto t = std::make_shared<Timeline>(20);
    t->at(3, [this](Clip& c) { routines::armGuard(c, row); });
    if (road == Road::undoStopped) t->at(6, [](Clip& c) { c.child("no such child"); });  // stops frame 6
    t->at(6, [this](Clip& c) { routines::disarmGuard(c, row); });
    // The follow-up: a cancel from frame 5's script into frame 12, whose first frame reads the state.
    if (road == Road::cancel) t->at(5, [](Clip& c) { c.gotoAndPlay(12); });
    t->at(12, [this](Clip&) { notes.add("f12"); });
    root = clip(std::make_shared<Timeline>(1), "root");
    body = clip(t, "mc");
    root->addChild(body);
    stage->addChild(root);
    while (body->currentFrame() != 5 && body->currentFrame() != 12) run(1);
    if (road == Road::loop) body->gotoAndPlay(4);
    if (road == Road::to12) body->gotoAndStop(12);
    if (road == Road::to2) body->gotoAndStop(2);
    if (road == Road::to1) body->gotoAndStop(1);
    if (road == Road::offRoot) root->removeChild(*body);
    run(6);
  }
};

// The three kinds of frame rows on every road. The body arms the row on 3; each run sees the frame that the
// body showed on the displayed frame before, 3 first.
TEST(PassageGuard, EachKindOfFrameRowOnEveryRoadOutOfItsPassage) {
  using Road = Rig::Road;
  using Kind = Rig::Kind;
  struct Case {
    Road road;
    const char* what;
    const char* guard;      // a guard with an undo, on the body
    const char* work;       // a per-frame work of frames 3 to 5
    const char* rootGuard;  // a guard with an undo, on the body's root
  };
  const Case cases[] = {
      {Road::through, "played through: the undo frame ends it", "", "w3 w4 w5", ""},
      {Road::loop, "a loop inside the passage", "", "w3 w4 w4 w5", ""},
      {Road::to12, "cut short to a later frame", "f12 undo12/mc", "w3 w4 f12", "f12 undo12/root"},
      {Road::to2, "cut short to an earlier frame", "undo2/mc", "w3 w4", "undo2/root"},
      {Road::to1, "cut short to the first frame", "undo1/mc", "w3 w4", "undo1/root"},
      // The follow-up's first frame runs before the guard's next run, so it still finds the state.
      {Road::cancel, "left by a cancel", "f12 undo12/mc", "w3 w4 f12", "f12 undo12/root"},
      // The undo frame shown without its disarm: a guard holds there (its statements are the passage's own
      // undo), a work has ended with its span.
      {Road::undoStopped, "the undo frame stopped before its disarm", "undo7/mc", "w3 w4 w5", "undo7/root"},
      // A change of form takes the body off its root: its own handlers end with it, so only the root's guard
      // takes the state back.
      {Road::offRoot, "the body taken off its root", "", "w3 w4", "undo5/root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Kind kind : {Kind::guard, Kind::work, Kind::rootGuard}) {
      Rig r(kind);
      r.play(c.road);
      const char* want = kind == Kind::guard ? c.guard : kind == Kind::work ? c.work : c.rootGuard;
      EXPECT_EQ(r.notes.text, want) << "kind " << static_cast<int>(kind);
      EXPECT_FALSE(r.body->hasFrameHandler("g") || r.root->hasFrameHandler("g")) << "kind " << static_cast<int>(kind);
    }
  }
}

// A watch: its test, asked of the clip it is armed on, says each run's step; it never runs after its end.
TEST(PassageGuard, AWatchTakesTheStepsItsTestSaysUntilItEnds) {
  using S = GuardStep;
  struct Case {
    const char* what;
    std::vector<GuardStep> steps;  // the test's answers, run by run; the last one repeats
    bool withWork;
    const char* notes;
    int runs;
  };
  const Case cases[] = {
      {"kept until its condition holds, then undone once", {S::keep, S::keep, S::undo}, false, "undo/mc", 3},
      {"undone on its first run", {S::undo}, false, "undo/mc", 1},
      {"ended by its test: nothing to take back", {S::keep, S::end}, false, "", 2},
      {"a work runs on each run that keeps it", {S::keep, S::keep, S::end}, true, "w w", 3},
      {"a condition that never holds keeps it on", {S::keep}, false, "", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::StageFixture s;
    Notes notes;
    int runs = 0;
    auto clip = s.clip(std::make_shared<Timeline>(1), "mc");
    s.stage->addChild(clip);
    PassageGuard row{.handler = "watch", .until = [&](Clip&) {
                       ++runs;
                       return c.steps[std::min<size_t>(runs, c.steps.size()) - 1];
                     }};
    (c.withWork ? row.work : row.undo) = [&notes, &c](Clip& on) {
      notes.add(c.withWork ? std::string("w") : "undo/" + on.name());
    };
    routines::armGuard(*clip, row);
    routines::armGuard(*clip, row);  // armed twice: still one watch
    s.run(8);
    EXPECT_EQ(notes.text, c.notes);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(routines::guardArmed(*clip, row), c.runs == 8);
  }
}

TEST(PassageGuard, AWatchEndsWithItsClipAndADisarmedOneNeverRuns) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "the clip taken off the stage" : "disarmed");
    testkit::StageFixture s;
    int runs = 0;
    auto clip = s.clip(std::make_shared<Timeline>(1), "mc");
    s.stage->addChild(clip);
    const PassageGuard row{.handler = "watch",
                           .undo = [&runs](Clip&) { runs += 100; },
                           .until = [&runs](Clip&) { return ++runs == 2 ? GuardStep::undo : GuardStep::keep; }};
    routines::armGuard(*clip, row);
    s.run(1);  // its first run, kept
    if (removed)
      s.stage->removeChild(*clip);
    else
      routines::disarmGuard(*clip, row);
    s.run(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(clip->hasFrameHandler("watch"));
  }
}

// The kit's part on a body: the arming script on its first frame, the disarming one on its undo frame, each
// in the span's order of parts; a work runs while the body shows the frames before its end.
TEST(PassageGuard, TheKitPartArmsOnItsFrameAndEndsOnItsUndoFrameOrWhenTheBodyLeaves) {
  using namespace routines;
  for (bool leave : {false, true}) {
    std::vector<int> seen;
    const auto t = Body("Body", 20)
                       .span(1, 20, "a", "a move",
                             {guard({.handler = "h",
                                     .from = 3,
                                     .undoAt = 8,
                                     .work = [&seen](Clip& body) { seen.push_back(body.currentFrame()); }})})
                       .timeline("kit");
    display::Stage stage;
    auto body = std::make_shared<Clip>(t, "kit::Body");
    stage.addChild(body);
    for (int i = 0; i < 5; ++i) stage.tick();  // frames 1 to 5
    if (leave) body->gotoAndStop(15);
    for (int i = 0; i < 10; ++i) stage.tick();
    const std::vector<int> want = leave ? std::vector<int>{3, 4} : std::vector<int>{3, 4, 5, 6, 7};
    EXPECT_EQ(seen, want) << leave;
    EXPECT_FALSE(body->hasFrameHandler("h"));
  }
}

TEST(PassageGuard, ARowThatMakesNoSenseIsAnErrorNamingItsHandler) {
  const display::Script x = [](Clip&) {};
  const auto test = [](Clip&) { return GuardStep::keep; };
  struct Bad {
    PassageGuard row;
    const char* says;
  };
  const Bad bad[] = {
      {{.handler = "", .from = 3, .undoAt = 6, .undo = x}, "(no handler key): the guard needs a handler key"},
      {{.handler = "g", .from = 3, .undoAt = 6}, "g: neither an undo nor a work"},
      {{.handler = "g", .from = 6, .undoAt = 6, .undo = x}, "g: undo frame 6 is not after frame 6"},
      {{.handler = "h", .from = 8, .undoAt = 8, .work = x}, "h: undo frame 8 is not after frame 8"},
      {{.handler = "g", .from = 3, .undoAt = 6, .work = x, .onRoot = true}, "g: a guard on the root has no work"},
      {{.handler = "w", .until = test}, "w: neither an undo nor a work"},
      {{.handler = "w", .from = 3, .undoAt = 6, .undo = x, .until = test},
       "w: a watch has no frames (it is given 3 to 6)"},
      {{.handler = "w", .undo = x, .onRoot = true, .until = test}, "w: a watch lives on the clip it is armed on"},
      {{.handler = "w", .undo = x, .until = test}, "w: a watch has no frames for the kit to arm it on"},
  };
  for (const Bad& b : bad) {
    try {
      routines::guard(b.row);
      ADD_FAILURE() << b.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("passage guard ") + b.says, 0), 0u) << e.what();
    }
  }
  // Arming checks the row as the kit does.
  testkit::StageFixture s;
  auto clip = s.clip(std::make_shared<Timeline>(1), "mc");
  EXPECT_THROW(routines::armGuard(*clip, bad[1].row), std::invalid_argument);
}

}  // namespace
