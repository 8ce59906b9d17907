#include "display/display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "display/scratch.hpp"
#include "testing/stage_kit.hpp"

using display::Clip;
using display::DisplayObject;
using display::Stage;
using display::Timeline;
using display::Value;
using testkit::StageFixture;

namespace {

std::vector<int> range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

class DisplayTest : public ::testing::Test, public StageFixture {
 protected:
  void TearDown() override {
    stage->diagnostics().take();
    display::Diagnostics::offStage().take();
  }
};

// A clip that loops over `frames` frames and notes every frame it enters.
std::shared_ptr<Timeline> noting(StageFixture& f, int frames, const std::string& who) {
  auto t = std::make_shared<Timeline>(frames);
  for (int i = 1; i <= frames; ++i) t->at(i, f.note(who + std::to_string(i)));
  return t;
}

}  // namespace

TEST_F(DisplayTest, HandlerAddedOnFrameARemovedOnFrameBRunsBMinusATimesBeforeScripts) {
  // Stage frame n shows clip frame n; the handler is added by frame 3's script and removed by frame 7's.
  auto t = std::make_shared<Timeline>(10);
  Clip* self = nullptr;
  for (int i = 1; i <= 10; ++i) t->at(i, note("script"));
  t->at(3, [&](Clip& c) { c.addFrameHandler("tick", [this] { log.note("handler"); }); });
  t->at(7, [&](Clip& c) { c.removeFrameHandler("tick"); });
  auto c = clip(t, "c");
  self = c.get();
  stage->addChild(c);
  run(10);
  EXPECT_EQ(log.framesOf("handler"), range(4, 7));  // 7 - 3 = 4 runs, first on frame 4
  // On each of those frames the handler ran before the frame's script.
  for (int f = 4; f <= 7; ++f) {
    auto& e = log.entries();
    auto h = std::find(e.begin(), e.end(), std::to_string(f) + ":handler");
    auto s = std::find(e.begin(), e.end(), std::to_string(f) + ":script");
    EXPECT_LT(h, s) << "frame " << f;
  }
  EXPECT_FALSE(self->hasFrameHandler("tick"));
}

TEST_F(DisplayTest, HandlerIdentityAddTwiceOnceRemoveAbsentNothing) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  stage->addChild(c);
  int runs = 0;
  c->addFrameHandler("h", [&] { ++runs; });
  c->addFrameHandler("h", [&] { runs += 100; });  // same key: changes nothing
  c->removeFrameHandler("absent");
  stage->addFrameHandler(
      "h", [&] { ++runs; }, c.get());  // same key on another object is another handler
  run(3);
  EXPECT_EQ(runs, 6);
}

TEST_F(DisplayTest, HandlersRunInRegistrationOrderAndAddedOnesWaitAFrame) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  stage->addChild(c);
  stage->addFrameHandler("first", [&] {
    log.note("first");
    c->addFrameHandler("late", [&] { log.note("late"); });
  });
  c->addFrameHandler("second", [&] { log.note("second"); });
  run(2);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"1:first", "1:second", "2:first", "2:second", "2:late"}));
}

TEST_F(DisplayTest, HandlersOfSeveralObjectsRunInTheOrderAddedWhileTheirObjectIsOnTheStage) {
  auto a = clip(std::make_shared<Timeline>(1), "a");
  auto b = clip(std::make_shared<Timeline>(1), "b");
  auto off = clip(std::make_shared<Timeline>(1), "off");  // not on the stage yet
  stage->addChild(a);
  stage->addChild(b);
  run(1);  // handlers added off the stage count from the frame of the stage that ticked last: this one
  a->addFrameHandler("a1", [&] { log.note("a1"); });
  off->addFrameHandler("off", [&] { log.note("off"); });
  b->addFrameHandler("b1", [&] { log.note("b1"); });
  a->addFrameHandler("a2", [&] {
    log.note("a2");
    // Attached by a handler: its handler waits for the next frame, as one added during this one would.
    if (off->parent() == nullptr) stage->addChild(off);
  });
  {
    auto gone = clip(std::make_shared<Timeline>(1), "gone");
    stage->addChild(gone);
    gone->addFrameHandler("gone", [&] { log.note("gone"); });
    stage->removeChild(*gone);
  }  // its handler went with it, and so does the object
  run(2);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2:a1", "2:b1", "2:a2", "3:a1", "3:off", "3:b1", "3:a2"}));
  // A handler that removes itself and then fails is reported under its own key.
  b->addFrameHandler("fails", [&] {
    b->removeFrameHandler("fails");
    throw std::runtime_error("late");
  });
  run(2);
  auto msgs = stage->diagnostics().take();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].find("b handler fails: stopped by an error: late"), std::string::npos) << msgs[0];
}

TEST_F(DisplayTest, HandlersWhoseNeighboursComeAndGoMidFrameRunOnceAFrameInOrder) {
  // The handlers of one object move in its list when one before them goes: each is still found (and run
  // once, in the order added) in that frame and the next ones, also after one is added behind them.
  auto c = clip(std::make_shared<Timeline>(1), "c");
  stage->addChild(c);
  c->addFrameHandler("a", [&] { log.note("a"); });
  c->addFrameHandler("b", [&] {
    log.note("b");
    c->removeFrameHandler("a");
  });
  c->addFrameHandler("c", [&] {
    log.note("c");
    c->addFrameHandler("e", [&] { log.note("e"); });
  });
  c->addFrameHandler("d", [&] {
    log.note("d");
    c->removeFrameHandler("c");
  });
  run(3);
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"1:a", "1:b", "1:c", "1:d", "2:b", "2:d", "2:e", "3:b", "3:d", "3:e"}));
}

TEST_F(DisplayTest, StatementsAfterAGotoStillRunAndTheJumpFollowsTheScript) {
  auto t = std::make_shared<Timeline>(10);
  t->label(5, "five").label(8, "eight");
  t->at(2, [&](Clip& c) {
    c.gotoAndStop("five");
    log.note("after goto, frame " + std::to_string(c.currentFrame()));
    c.gotoAndStop("eight");  // of two jumps the last wins
    log.note("after second goto");
  });
  t->at(5, note("five ran"));
  t->at(8, note("eight ran"));
  auto c = clip(t, "c");
  stage->addChild(c);
  run(4);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2:after goto, frame 2", "2:after second goto", "2:eight ran"}));
  EXPECT_EQ(c->currentFrame(), 8);
  EXPECT_EQ(c->currentLabel(), "eight");
  EXPECT_FALSE(c->isPlaying());
}

TEST_F(DisplayTest, GotoToTheFrameShownRunsNoScript) {
  auto t = noting(*this, 3, "f");
  t->at(2, [](Clip& c) { c.gotoAndStop(2); });
  auto c = clip(t, "c");
  stage->addChild(c);
  run(2);
  EXPECT_EQ(log.framesOf("f2"), std::vector<int>{2});
  c->gotoAndStop(2);  // from outside, too
  c->gotoAndPlay(2);
  run(1);
  EXPECT_EQ(log.framesOf("f2"), std::vector<int>{2});
  EXPECT_EQ(log.framesOf("f3"), std::vector<int>{3});  // played on from frame 2 on the next frame
}

TEST_F(DisplayTest, GotoToTheShownFrameFromAHandlerHoldsOrPlaysOn) {
  auto t = noting(*this, 10, "f");
  auto c = clip(t, "c");
  stage->addChild(c);
  bool hold = true;
  stage->addFrameHandler("freeze", [&] {
    if (hold)
      c->gotoAndStop(c->currentFrame());
    else
      c->gotoAndPlay(c->currentFrame());
  });
  run(4);  // frame 1 shows first; from frame 2 on the handler holds it
  EXPECT_EQ(c->currentFrame(), 1);
  hold = false;
  run(3);  // playing on from the frame held, one frame a displayed frame
  EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(DisplayTest, GotoFromOutsideTakesEffectAtOnceAndReplacesTheAdvance) {
  auto t = noting(*this, 10, "f");
  t->label(6, "six");
  auto c = clip(t, "c");
  stage->addChild(c);
  stage->addFrameHandler("jump", [&] {
    if (stage->frame() == 3) c->gotoAndPlay("six");
  });
  run(4);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"1:f1", "2:f2", "3:f6", "4:f7"}));
}

TEST_F(DisplayTest, ClipSpawnedDuringAFrameRunsItsFirstScriptInThatFrame) {
  auto child = noting(*this, 2, "child");
  auto parentT = std::make_shared<Timeline>(5);
  std::shared_ptr<Clip> spawned;
  parentT->at(2, [&](Clip& p) {
    spawned = clip(child, "spawned");
    p.addChild(spawned);
  });
  auto late = noting(*this, 1, "late");
  auto p = clip(parentT, "p");
  stage->addChild(p);
  // A clip added during the host's step, after the scripts, starts in that frame too.
  run(1);
  stage->tick([&] { stage->addChild(clip(late, "late")); });
  run(1);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2:child1", "2:late1", "3:child2"}));
}

TEST_F(DisplayTest, ClipsAddedAnywhereInTheTreeStartInTheFrameTheyCome) {
  // A tree that has started (a with a1 under it); then a clip b, added in the host's step, adds from its
  // first script a clip under a1, a part of the tree that the walk has passed, and a subtree made off the
  // stage whose clip two levels down has not started either: all start in that frame, in the tree's order.
  auto plain = std::make_shared<Timeline>(1);
  auto a = clip(plain, "a");
  auto a1 = clip(plain, "a1");
  a->addChild(a1);
  stage->addChild(a);
  run(1);
  auto bT = std::make_shared<Timeline>(1);
  auto leaf = noting(*this, 1, "leaf");
  auto deep = noting(*this, 1, "deep");
  bT->at(1, [&](Clip&) {
    log.note("b1");
    a1->addChild(clip(leaf, "leaf"));
    auto box = std::make_shared<DisplayObject>();
    auto inner = std::make_shared<DisplayObject>();
    inner->addChild(clip(deep, "deep"));
    box->addChild(inner);
    a->addChild(box);
  });
  stage->tick([&] { stage->addChild(clip(bT, "b")); });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2:b1", "2:leaf1", "2:deep1"}));
  // Started clips moved to another parent, and a tree that only moves, start nothing again; a clip added
  // under the moved one still starts.
  stage->addChild(a1);
  a1->addChild(clip(noting(*this, 1, "late"), "late"));
  run(2);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2:b1", "2:leaf1", "2:deep1", "3:late1"}));
}

TEST_F(DisplayTest, PlacedChildLivesWhileThePlayheadIsInItsSpan) {
  auto part = noting(*this, 3, "part");
  auto t = std::make_shared<Timeline>(8);
  t->place("hand", 2, 3, [&] { return std::make_shared<Clip>(part); }, {.x = 10});
  t->keep("hand", 4, 4, {.x = 20});  // the same instance, moved
  t->place("foot", 2, 2, [&] { return std::make_shared<Clip>(); });
  t->place("foot", 3, 3, [&] { return std::make_shared<Clip>(); });  // touching, but another instance
  EXPECT_THROW(t->keep("toe", 3, 4, {}), std::invalid_argument);
  t->at(2, [&](Clip& c) { log.note("parent sees " + c.child("hand").name()); });
  auto c = clip(t, "c");
  stage->addChild(c);
  run(1);
  EXPECT_EQ(c->childByName("hand"), nullptr);
  run(1);
  DisplayObject* hand = c->childByName("hand");
  ASSERT_NE(hand, nullptr);
  std::weak_ptr<DisplayObject> foot2 = c->childByName("foot")->self();
  hand->addFrameHandler("h", [&] { log.note("hand handler"); });
  std::weak_ptr<DisplayObject> first = hand->self();
  run(1);
  EXPECT_TRUE(foot2.expired());
  EXPECT_NE(c->childByName("foot"), nullptr);
  run(1);
  EXPECT_EQ(c->childByName("hand"), hand);
  EXPECT_EQ(hand->x, 20);
  run(1);
  EXPECT_EQ(c->childByName("hand"), nullptr);
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"2:parent sees hand", "2:part1", "3:hand handler", "3:part2", "4:hand handler",
                                      "4:part3", "5:hand handler"}));  // handlers run before the advance
  // Jumping back into the span makes a new instance.
  c->gotoAndStop(2);
  EXPECT_TRUE(first.expired());
  ASSERT_NE(c->childByName("hand"), nullptr);
  EXPECT_FALSE(c->childByName("hand")->hasFrameHandler("h"));
}

TEST(TimelineLabels, ANameGivenTwiceGoesToItsFirstFrameAndALabelAddedLaterCounts) {
  Timeline t(9);
  t.label(7, "hit").label(3, "hit").label(3, "stand").label(5, "hi").label(5, "hit2");
  t.prepare();  // the labels indexed by name before any is asked for
  const std::pair<const char*, int> cases[] = {{"hit", 3}, {"stand", 3}, {"hi", 5}, {"hit2", 5},
                                               {"hi ", 0}, {"h", 0},     {"", 0},   {"zz", 0}};
  for (const auto& [label, frame] : cases) EXPECT_EQ(t.frameOf(label), frame) << label;
  t.label(1, "hit").label(9, "late");  // after the index was made
  EXPECT_EQ(t.frameOf("hit"), 1);
  EXPECT_EQ(t.frameOf("late"), 9);
  EXPECT_EQ(t.labelAt(4), "stand");
}

TEST_F(DisplayTest, PlacedChildrenStackInTheTimelinesOrderAndAPlacementAddedLaterCounts) {
  auto t = std::make_shared<Timeline>(4);
  auto plain = [] { return std::make_shared<Clip>(); };
  t->place("front", 2, 9, plain);  // past the last frame: it stays to the end
  t->place("back", 1, 4, plain);
  t->prepare();  // the frame index made before any play: a placement added after it still counts
  auto c = clip(t, "c");
  stage->addChild(c);
  run(1);
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& k : c->children()) out.push_back(k->name());
    return out;
  };
  EXPECT_EQ(names(), std::vector<std::string>{"back"});
  t->place("top", 3, 3, plain);  // added to the timeline after the clip has shown it
  run(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"front", "back"}));  // earlier in the timeline: further back
  run(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"front", "back", "top"}));
  run(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"front", "back"}));
  c->gotoAndStop(3);
  EXPECT_EQ(names(), (std::vector<std::string>{"front", "back", "top"}));
  EXPECT_EQ(t->placementAt("top", 3)->name, "top");
  EXPECT_EQ(t->placementAt("top", 4), nullptr);
  EXPECT_EQ(t->placementAt("nobody", 3), nullptr);
}

TEST_F(DisplayTest, APlacedSpanKeepsItsInstancesFrameToFrameAndCatchesUpWithChanges) {
  auto t = std::make_shared<Timeline>(6);
  int asked = 0;
  t->place("back", 1, 6, [] { return std::make_shared<Clip>(); });
  // Makes nothing the first time it is asked: asked again on the next frame of its span.
  t->place("shy", 2, 6,
           [&]() -> std::shared_ptr<DisplayObject> { return ++asked == 1 ? nullptr : std::make_shared<Clip>(); });
  auto c = clip(t, "c");
  stage->addChild(c);
  run(2);
  std::weak_ptr<DisplayObject> back = c->childByName("back")->self();
  EXPECT_EQ(c->childByName("shy"), nullptr);
  run(1);
  ASSERT_NE(c->childByName("shy"), nullptr);
  EXPECT_EQ(asked, 2);
  // A placement added where the clip stands: made on the next frame, though that frame places as the last.
  t->place("late", 1, 6, [] { return std::make_shared<Clip>(); });
  run(1);
  EXPECT_NE(c->childByName("late"), nullptr);
  // An instance a script took away stays away for the rest of its span; the others are the same objects.
  c->removeChild(*c->childByName("late"));
  run(2);
  EXPECT_EQ(c->childByName("late"), nullptr);
  EXPECT_EQ(c->childByName("back"), back.lock().get());
  EXPECT_EQ(asked, 2);
}

TEST_F(DisplayTest, MissingObjectStopsTheRestOfThatRunOnly) {
  auto t = std::make_shared<Timeline>(3);
  t->at(
      1, note("first half"), [&](Clip& c) { c.child("nobody"); }, note("never"));
  t->at(2, note("next frame"));
  auto c = clip(t, "c");
  stage->addChild(c);
  int handlerRuns = 0;
  c->addFrameHandler("h", [&] {
    ++handlerRuns;
    c->get("$mc_ctrler").need<Clip>("controller");
    log.note("handler end");
  });
  auto other = clip(noting(*this, 3, "other"), "other");
  stage->addChild(other);
  run(2);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"1:first half", "1:other1", "2:next frame", "2:other2"}));
  EXPECT_EQ(handlerRuns, 2);  // runs again on every frame
  EXPECT_TRUE(stage->diagnostics().messages().empty());
}

TEST_F(DisplayTest, OtherErrorsInAScriptAreReportedAndContained) {
  auto t = std::make_shared<Timeline>(2);
  t->at(
      1, [](Clip&) { throw std::runtime_error("boom"); }, note("never"));
  t->at(2, note("two"));
  auto c = clip(t, "c");
  stage->addChild(c);
  run(2);
  EXPECT_EQ(log.entries(), std::vector<std::string>{"2:two"});
  auto msgs = stage->diagnostics().take();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].find("boom"), std::string::npos);
  EXPECT_NE(msgs[0].find("c frame 1"), std::string::npos);
}

// Two stages in one process (two matches) keep to themselves: an object that comes onto a stage lives in that
// stage's frames, whatever another stage has ticked, and each stage has its own reports, draws and keys.
TEST_F(DisplayTest, TwoStagesKeepTheirFramesReportsDrawsAndKeysApart) {
  auto other = std::make_shared<Stage>();
  for (int i = 0; i < 5; ++i) other->tick();  // far ahead of this stage, which has shown no frame yet
  // Made off any stage, between frames: its handler runs from this stage's next frame on.
  auto late = std::make_shared<DisplayObject>();
  late->setName("late");
  late->addFrameHandler("h", [&] { log.note("late"); });
  stage->addChild(late);
  run(1);
  EXPECT_EQ(log.framesOf("late"), std::vector<int>{1});

  // A script on each stage draws and then fails: from its own stage's source, into its own stage's reports.
  stage->drawFrom([] { return 0.25; });
  other->drawFrom([] { return 0.75; });
  std::vector<double> drawn;
  auto failing = [&](const std::string& name) {
    auto t = std::make_shared<Timeline>(1);
    t->at(1, [&drawn](Clip& c) {
      drawn.push_back(display::random(c));
      throw std::runtime_error("failed on " + c.name());
    });
    return clip(t, name);
  };
  stage->addChild(failing("here"));
  other->addChild(failing("there"));
  other->tick();
  run(1);
  EXPECT_EQ(drawn, (std::vector<double>{0.75, 0.25}));
  const auto here = stage->diagnostics().take(), there = other->diagnostics().take();
  ASSERT_EQ(here.size(), 1u);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_NE(here[0].find("failed on here"), std::string::npos) << here[0];
  EXPECT_NE(there[0].find("failed on there"), std::string::npos) << there[0];
  EXPECT_TRUE(display::Diagnostics::offStage().messages().empty());

  // A body that its own script takes off the stage still reports to the stage its run started on.
  auto leaving = std::make_shared<Timeline>(1);
  leaving->at(1, [](Clip& c) {
    c.removeFromParent();
    throw std::runtime_error("left");
  });
  stage->addChild(clip(leaving, "leaving"));
  run(1);
  EXPECT_EQ(stage->diagnostics().take().size(), 1u);
  EXPECT_TRUE(display::Diagnostics::offStage().take().empty());

  // Without a source of its host a stage draws from a fixed seed of its own: two such stages draw alike.
  Stage a, b;
  const double first = a.draw();
  EXPECT_EQ(b.draw(), first);
  EXPECT_NE(a.draw(), first);

  // Each stage numbers its keys on its own.
  EXPECT_EQ(stage->uniqueKey("watch"), "watch1");
  EXPECT_EQ(other->uniqueKey("watch"), "watch1");
  EXPECT_EQ(stage->uniqueKey("watch"), "watch2");
}

TEST_F(DisplayTest, ClipHandlersEndWithItIncludingStageHandlersItGuards) {
  auto holder = clip(std::make_shared<Timeline>(1), "holder");
  auto c = clip(std::make_shared<Timeline>(1), "c");
  auto inner = clip(std::make_shared<Timeline>(1), "inner");
  c->addChild(inner);
  holder->addChild(c);
  stage->addChild(holder);
  int own = 0, nested = 0, onStage = 0;
  c->addFrameHandler("own", [&] { ++own; });
  inner->addFrameHandler("nested", [&] { ++nested; });
  stage->addFrameHandler(
      "walk", [&] { ++onStage; }, c.get());
  // Handlers that another object of the tree holds for a clip under the removed one end too; those it holds
  // for a clip that stays, and its own, run on.
  auto sibling = clip(std::make_shared<Timeline>(1), "sibling");
  holder->addChild(sibling);
  int forInner = 0, forHolder = 0, siblingOwn = 0;
  sibling->addFrameHandler(
      "for inner", [&] { ++forInner; }, inner.get());
  sibling->addFrameHandler(
      "for holder", [&] { ++forHolder; }, holder.get());
  sibling->addFrameHandler("own", [&] { ++siblingOwn; });
  run(2);
  std::weak_ptr<Clip> gone = c;
  holder->removeChild(*c);
  c.reset();
  inner.reset();
  run(2);
  EXPECT_EQ(own, 2);
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(onStage, 2);
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(stage->hasFrameHandler("walk"));
  EXPECT_EQ(forInner, 2);
  EXPECT_FALSE(sibling->hasFrameHandler("for inner"));
  EXPECT_EQ(forHolder, 4);
  EXPECT_EQ(siblingOwn, 4);
  // A move to another parent keeps the handlers.
  auto mover = clip(std::make_shared<Timeline>(1), "mover");
  holder->addChild(mover);
  int moved = 0;
  mover->addFrameHandler("m", [&] { ++moved; });
  run(1);
  stage->addChild(mover);
  run(1);
  EXPECT_EQ(moved, 2);
}

TEST_F(DisplayTest, HandlerThatRemovesItsOwnClipFinishesSafely) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  stage->addChild(c);
  int after = 0;
  c->addFrameHandler("self", [&, raw = c.get()] {
    raw->removeFromParent();
    raw->set("still", true);  // the clip is kept alive until the handler returns
    ++after;
  });
  c.reset();
  run(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(DisplayTest, UnwrittenMemberIsUndefinedNeitherTrueNorFalse) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  Value v = c->get("velMora");
  EXPECT_TRUE(v.isUndefined());
  EXPECT_FALSE(v.truthy());
  EXPECT_FALSE(v.isTrue());
  EXPECT_FALSE(v == Value(false));
  EXPECT_FALSE(v == Value(true));
  EXPECT_FALSE(v == Value::null());
  c->set("velMora", false);
  EXPECT_TRUE(c->get("velMora") == Value(false));
  c->set("velMora", true);
  EXPECT_TRUE(c->get("velMora").isTrue());
}

TEST_F(DisplayTest, AWriteWatchHearsMemberWritesAndVisibleUntilItIsEmptied) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  auto other = clip(std::make_shared<Timeline>(1), "other");
  std::vector<std::string> heard;
  c->watchWrites([&](const display::MemberName& m, const Value& v) {
    heard.push_back(std::string(std::string_view(m)) + "=" + v.text());
  });
  c->set("zhanli", true);
  c->set("zhanli", true);  // every write, also of the value it holds
  c->set("n", 3);
  c->visible = false;
  c->visible = other->visible;  // from another object's visible: a write of its value
  other->set("zhanli", false);  // another object's members are its own
  other->visible = false;
  c->watchWrites({});
  c->set("zhanli", false);
  c->visible = false;
  EXPECT_EQ(heard, (std::vector<std::string>{"zhanli=true", "zhanli=true", "n=3", "visible=false", "visible=true"}));
  EXPECT_FALSE(c->visible);
  EXPECT_TRUE(c->get("zhanli") == Value(false));
}

// Members written in bulk from a sorted table land among those there as set() would put them: found by name
// afterwards, those there overwritten or kept as asked, every write heard.
TEST_F(DisplayTest, MembersWrittenInNameOrderMergeWithThoseThere) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  c->set("b", 1);
  c->set("d", 2);
  c->set("zz", 3);
  std::vector<std::string> heard;
  c->watchWrites([&](const display::MemberName& m, const Value& v) {
    heard.push_back(std::string(std::string_view(m)) + "=" + v.text());
  });
  std::vector<std::string> names = {"a", "b", "c", "d", "e", "a member name longer than a string keeps"};
  std::sort(names.begin(), names.end());
  c->setInNameOrder(
      names, [&](std::size_t i) { return Value(names[i] + "!"); }, false);
  for (std::string n : {"a", "c", "e", "a member name longer than a string keeps"})
    EXPECT_EQ(c->get(n).text(), n + "!") << n;
  EXPECT_EQ(c->get("b").number(), 1);  // kept
  EXPECT_EQ(c->get("d").number(), 2);
  EXPECT_EQ(heard.size(), 4u);
  c->setInNameOrder(names, [&](std::size_t i) { return Value(static_cast<int>(i)); });
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(c->get(names[i]).number(), static_cast<double>(i));
  EXPECT_EQ(c->get("zz").number(), 3);
  EXPECT_EQ(heard.size(), 10u);
  c->unset("c");
  EXPECT_FALSE(c->has("c"));
  EXPECT_TRUE(c->has("d"));
}

// An object that starts from a model's members reads as one that was written member by member: a new object
// takes the model's set in one copy, with the named members written on it and a name the model lacks
// added; one that has members or a write watch already gets them written one by one, every write heard; the
// model is left as it was.
TEST_F(DisplayTest, MembersCopiedFromAModelReadAsWrittenOneByOne) {
  auto model = clip(std::make_shared<Timeline>(1), "model");
  model->set("a", 1);
  model->set("call", Value::null());
  model->set("a member name longer than a string keeps", "long");
  model->set("z", 2);
  const std::vector<std::string> names = {"call", "new", "z"};
  auto valueOf = [&](std::size_t i) { return Value(names[i] + "!"); };
  auto expectCopied = [&](const Clip& c) {
    EXPECT_EQ(c.get("a").number(), 1);
    EXPECT_EQ(c.get("a member name longer than a string keeps").text(), "long");
    for (const std::string& n : names) EXPECT_EQ(c.get(n).text(), n + "!") << n;
  };

  auto fresh = clip(std::make_shared<Timeline>(1), "fresh");
  fresh->setMembersLike(*model, names, valueOf);
  expectCopied(*fresh);
  fresh->set("a", 5);  // its own copy
  EXPECT_EQ(model->get("a").number(), 1);
  EXPECT_TRUE(model->get("call").isNull());
  EXPECT_FALSE(model->has("new"));

  auto watched = clip(std::make_shared<Timeline>(1), "watched");
  watched->set("own", 3);
  std::vector<std::string> heard;
  watched->watchWrites([&](const display::MemberName& m, const Value&) { heard.emplace_back(std::string_view(m)); });
  watched->setMembersLike(*model, names, valueOf);
  expectCopied(*watched);
  EXPECT_EQ(watched->get("own").number(), 3);
  EXPECT_EQ(heard.size(), 7u);  // the model's four, then the three names
}

TEST(ValueTest, ReadingsAndReferences) {
  struct Case {
    Value v;
    bool truthy;
    std::string text;
  };
  const Case cases[] = {{Value(), false, "undefined"}, {Value::null(), false, "null"}, {Value(0), false, "0"},
                        {Value(2.5), true, "2.5"},     {Value(""), false, ""},         {Value("0"), true, "0"},
                        {Value(true), true, "true"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.truthy(), c.truthy) << c.text;
    EXPECT_EQ(c.v.text(), c.text);
  }
  EXPECT_EQ(Value("12").number(), 12);
  EXPECT_TRUE(std::isnan(Value("x1").number()));

  // A plain reference does not keep its object; `keep` does.
  auto obj = std::make_shared<Clip>();
  Value weak(obj), strong = Value::keep(obj);
  std::weak_ptr<Clip> w = obj;
  obj.reset();
  EXPECT_FALSE(w.expired());
  EXPECT_TRUE(weak.isRef());
  strong = Value();
  EXPECT_TRUE(w.expired());
  EXPECT_TRUE(weak.isNull());
  EXPECT_THROW(weak.need<Clip>("gone"), display::MissingObject);
  EXPECT_THROW(Value(3).call(), display::MissingObject);

  Value f = display::Callable([](display::Args a) { return Value(a[0].number() + a[1].number()); });
  EXPECT_EQ(f(2, 3).number(), 5);
}

TEST_F(DisplayTest, GotoLoopWithinOneFrameIsStoppedAndReported) {
  auto t = std::make_shared<Timeline>(3);
  int runs = 0;
  t->at(2, [&](Clip& c) {
    ++runs;
    c.gotoAndPlay(3);
  });
  t->at(3, [&](Clip& c) {
    ++runs;
    c.gotoAndPlay(2);
  });
  auto c = clip(t, "looper");
  stage->addChild(c);
  auto calm = clip(noting(*this, 3, "calm"), "calm");
  stage->addChild(calm);
  run(2);
  EXPECT_EQ(runs, Clip::kMaxRunsPerFrame);
  auto msgs = stage->diagnostics().take();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].find("looper"), std::string::npos);
  EXPECT_EQ(log.framesOf("calm2"), std::vector<int>{2});  // the rest of the frame ran
  run(2);  // from frame 3 it wraps to 1, then enters 2 again: a fresh budget, stopped again
  EXPECT_EQ(runs, 2 * Clip::kMaxRunsPerFrame);
  EXPECT_EQ(stage->diagnostics().take().size(), 1u);
}

TEST_F(DisplayTest, PlaybackStepsLoopsAndLabels) {
  auto t = noting(*this, 4, "f");
  t->label(1, "a").label(3, "c");
  auto c = clip(t, "c");
  stage->addChild(c);
  run(5);
  EXPECT_EQ(log.framesOf("f1"), (std::vector<int>{1, 5}));  // loops back to 1 after the last frame
  EXPECT_EQ(c->currentLabel(), "a");
  c->gotoAndStop(4);
  EXPECT_EQ(c->currentLabel(), "c");  // the last label at or before the frame
  c->prevFrame();
  EXPECT_EQ(c->currentFrame(), 3);
  c->nextFrame();
  c->nextFrame();  // at the end: stays
  EXPECT_EQ(c->currentFrame(), 4);
  EXPECT_EQ(c->totalFrames(), 4);
  EXPECT_THROW(c->gotoAndPlay("nowhere"), display::MissingObject);
  EXPECT_EQ(c->currentFrame(), 4);
}

TEST_F(DisplayTest, TreeOrderAndParentsBeforeChildren) {
  auto p = clip(noting(*this, 2, "p"), "p");
  auto a = clip(noting(*this, 2, "a"), "a");
  auto b = clip(noting(*this, 2, "b"), "b");
  p->addChild(a);
  p->addChild(b);
  stage->addChild(p);
  EXPECT_EQ(p->childIndex(*b), 1);
  p->setChildIndex(*b, 0);
  EXPECT_EQ(p->childAt(0), b.get());
  EXPECT_EQ(a->parent(), p.get());
  EXPECT_EQ(a->stage(), stage.get());
  run(1);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"1:p1", "1:b1", "1:a1"}));
  EXPECT_THROW(p->child("zz"), display::MissingObject);
  // An object cannot take its ancestor as a child.
  a->addChild(p);
  EXPECT_EQ(p->parent(), stage.get());
}

TEST_F(DisplayTest, BoundsAndHitTestsInStageCoordinates) {
  auto root = std::make_shared<Clip>();
  root->x = 100;
  auto body = std::make_shared<Clip>();
  body->scaleX = -1;  // facing left mirrors the body
  root->addChild(body);
  auto hitArea = std::make_shared<DisplayObject>();
  hitArea->setContentBounds({10, -20, 30, 20});
  body->addChild(hitArea);
  stage->addChild(root);
  auto hurt = std::make_shared<DisplayObject>();
  hurt->setContentBounds({0, -40, 20, 40});
  hurt->x = 65;  // covers x 65..85; the mirrored hit area covers 60..90
  stage->addChild(hurt);
  EXPECT_TRUE(hitArea->hitTestObject(*hurt));
  display::Rect g = hitArea->boundsIn(nullptr);
  EXPECT_DOUBLE_EQ(g.x, 60);
  EXPECT_DOUBLE_EQ(g.width, 30);
  hurt->x = 95;
  EXPECT_FALSE(hitArea->hitTestObject(*hurt));
  EXPECT_DOUBLE_EQ(body->width(), 30);
  body->setWidth(60);
  EXPECT_DOUBLE_EQ(body->scaleX, 2);
  EXPECT_DOUBLE_EQ(root->height(), 20);
  EXPECT_EQ(root->className(), "display::Clip");
}

TEST_F(DisplayTest, PointsCarriedIntoAnotherSpaceAsThroughTheStage) {
  // stage > view > world > layer > root > body > area, and a branch beside the layer: `space` is the layer.
  struct Case {
    const char* what;
    std::function<void(DisplayObject& view, DisplayObject& layer)> shape;
    bool underSpace;
  };
  const Case cases[] = {
      {"untransformed above the layer", [](DisplayObject&, DisplayObject&) {}, true},
      {"a moved view", [](DisplayObject& view, DisplayObject&) { view.x = 12.5; }, true},
      {"a rotated, scaled layer",
       [](DisplayObject&, DisplayObject& layer) {
         layer.rotation = 30;
         layer.scaleY = 0.5;
       },
       true},
      {"an object beside the layer", [](DisplayObject&, DisplayObject&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = std::make_shared<DisplayObject>(), world = std::make_shared<DisplayObject>();
    auto layer = std::make_shared<DisplayObject>(), beside = std::make_shared<DisplayObject>();
    auto root = std::make_shared<Clip>(), body = std::make_shared<Clip>();
    auto area = std::make_shared<DisplayObject>();
    stage->addChild(view);
    view->addChild(world);
    world->addChild(layer);
    world->addChild(beside);
    (c.underSpace ? *layer : *beside).addChild(root);
    root->addChild(body);
    body->addChild(area);
    root->x = 340;
    root->y = -75.25;
    body->scaleX = -1;
    area->x = 3;
    area->rotation = -12;
    beside->y = 7;
    c.shape(*view, *layer);
    display::Point exact[2] = {{10, -20}, {-4.5, 0.1}}, compared[2] = {exact[0], exact[1]};
    area->localToSpace(exact, layer.get());
    area->localToSpaceCompared(compared, *layer);
    for (int i = 0; i < 2; ++i) {
      display::Point p = i == 0 ? display::Point{10, -20} : display::Point{-4.5, 0.1};
      display::Point through = layer->globalToLocal(area->localToGlobal(p));
      EXPECT_EQ(exact[i].x, through.x);
      EXPECT_EQ(exact[i].y, through.y);
      EXPECT_EQ(compared[i].x, through.x);
      EXPECT_EQ(compared[i].y, through.y);
    }
    stage->removeChild(*view);
  }
}

TEST(ValueTest, AReferenceReadWhereItIsKept) {
  auto holder = std::make_shared<DisplayObject>();
  EXPECT_EQ(holder->lookup("target"), nullptr);
  auto first = std::make_shared<Clip>(), second = std::make_shared<Clip>();
  auto plain = std::make_shared<DisplayObject>();
  holder->set("target", Value(first));
  const Value* v = holder->lookup("target");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->ptr<Clip>(), first.get());
  EXPECT_EQ(v->ptr<Clip>(), first.get());  // again, from the cast made once
  EXPECT_EQ(v->ptr<Stage>(), nullptr);     // another type: not a stage
  EXPECT_EQ(v->ptr<DisplayObject>(), first.get());
  EXPECT_EQ(v->ptr<Clip>(), first.get());
  holder->set("target", Value(plain));  // rewritten: the new object, with a cast of its own
  EXPECT_EQ(holder->lookup("target")->ptr<Clip>(), nullptr);
  EXPECT_EQ(holder->lookup("target")->ptr<DisplayObject>(), plain.get());
  holder->set("target", Value(second));
  EXPECT_EQ(holder->lookup("target")->ptr<Clip>(), second.get());
  second.reset();  // gone: a plain reference reads as nothing
  EXPECT_EQ(holder->lookup("target")->ptr<Clip>(), nullptr);
  holder->set("target", 3);
  EXPECT_EQ(holder->lookup("target")->ptr<DisplayObject>(), nullptr);
}

TEST_F(DisplayTest, MembersReadAgainAndAgainFollowWritesAndRemovals) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  c->set("a", 1);
  c->set("b", 2);
  std::string name = "a";
  EXPECT_EQ(c->get(name).number(), 1);
  EXPECT_EQ(c->get(name).number(), 1);
  name = "b";  // the same text buffer now names another member
  EXPECT_EQ(c->get(name).number(), 2);
  c->set("a", 3);
  EXPECT_EQ(c->lookup("a")->number(), 3);
  c->unset("a");
  EXPECT_TRUE(c->get("a").isUndefined());
  EXPECT_EQ(c->lookup("a"), nullptr);
  EXPECT_FALSE(c->has("a"));
  c->set("a", 4);
  EXPECT_EQ(c->get("a").number(), 4);
  c->unset("b");
  EXPECT_EQ(c->get("a").number(), 4);
  EXPECT_TRUE(c->get("b").isUndefined());
}

TEST_F(DisplayTest, ACallableMemberMayOverwriteItselfWhileItRuns) {
  auto c = clip(std::make_shared<Timeline>(1), "c");
  std::string seen;
  const std::string text(100, 'x');  // held by the function itself, past any small-object room
  Clip* self = c.get();
  c->set("f", display::Callable([&seen, self, text](display::Args) {
           self->set("f", 1);  // the member that holds this function
           seen = text;        // still there: the call holds the function
           return Value("done");
         }));
  EXPECT_EQ(c->callMember("f").text(), "done");
  EXPECT_EQ(seen, text);
  EXPECT_EQ(c->get("f").number(), 1);
  EXPECT_THROW(c->callMember("f"), display::MissingObject);  // a number is not callable
  EXPECT_THROW(c->callMember("nothing"), display::MissingObject);
}

// ---- recycled blocks ----

TEST(Scratch, NestedListsStayApartAndInPlaceAsDeeperLevelsAreMade) {
  // A walk far deeper than the levels made at first: every level's list is its own and keeps what it holds
  // while the levels under it are made and taken.
  auto nest = [](auto& self, int depth) -> void {
    display::Scratch<int> list;
    EXPECT_TRUE(list->empty()) << depth;
    for (int i = 0; i < 40; ++i) list->push_back(depth * 100 + i);  // beyond the room a list is made with
    if (depth < 50) self(self, depth + 1);
    ASSERT_EQ(list->size(), 40u) << depth;
    for (int i = 0; i < 40; ++i) EXPECT_EQ((*list)[static_cast<size_t>(i)], depth * 100 + i) << depth;
  };
  nest(nest, 0);
  display::Scratch<int> again;  // taken again: it comes empty
  EXPECT_TRUE(again->empty());
}

TEST(Recycle, ABlockGivenBackIsTakenAgainForItsSizeOnly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer blocks go to the heap and back";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "under AddressSanitizer blocks go to the heap and back";
#endif
#endif
  namespace recycle = display::recycle;
  // Sizes of one class share their blocks; another class does not get them.
  void* a = recycle::take(40);
  recycle::give(a, 40);
  void* b = recycle::take(33);  // 33..48 bytes: the class of 40
  EXPECT_EQ(b, a);
  void* other = recycle::take(80);
  EXPECT_NE(other, a);
  // A block is writable over the whole size asked for; the last given back is the first taken.
  std::memset(b, 0xab, 33);
  void* c = recycle::take(48);
  EXPECT_NE(c, b);
  recycle::give(b, 33);
  recycle::give(c, 48);
  EXPECT_EQ(recycle::take(40), c);
  EXPECT_EQ(recycle::take(40), b);
  recycle::give(b, 40);
  recycle::give(c, 40);
  recycle::give(other, 80);
  // Blocks larger than the largest class come from the heap and go back to it.
  void* big = recycle::take(recycle::kLargest + 1);
  std::memset(big, 0, recycle::kLargest + 1);
  recycle::give(big, recycle::kLargest + 1);
  recycle::give(nullptr, 40);  // nothing to give back
}

TEST(Recycle, MembersWrittenAndTakenAwayAgainAndAgainKeepTheirValues) {
  // Member nodes are recycled blocks: objects that come and go with members of their own never mix them up.
  const std::string longName = "a member name long enough to live outside the string";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::shared_ptr<DisplayObject>> objects;
    for (int i = 0; i < 20; ++i) {
      auto o = std::make_shared<DisplayObject>();
      o->set("n", i);
      o->set(longName, std::string(40, static_cast<char>('a' + i)));
      objects.push_back(o);
    }
    for (int i = 0; i < 20; i += 2) objects[static_cast<size_t>(i)]->unset("n");
    for (int i = 0; i < 20; ++i) {
      const DisplayObject& o = *objects[static_cast<size_t>(i)];
      EXPECT_EQ(o.has("n"), i % 2 == 1);
      if (i % 2 == 1) {
        EXPECT_EQ(o.get("n"), Value(i));
      }
      EXPECT_EQ(o.get(longName).text(), std::string(40, static_cast<char>('a' + i)));
    }
  }
}
