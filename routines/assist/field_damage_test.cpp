// The per-frame field damage on roots built here, with the rows of the two assists that use it.
#include "routines/assist/field_damage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"

using assistkit::frames;
using assistkit::Kit;
using routines::FieldDamage;

namespace {

// The field figure's row: 20 hit points on every frame of 19 to 319 on which "zemblik" touches the hurt box.
FieldDamage figureRow() {
  return {.name = "figure", .from = 19, .to = 319, .test = routines::touching("zemblik"), .loss = 20};
}
// The fall field's row: 2 hit points on every frame of 3 to 301 on which the target is more than 10 px
// below its highest point since frame 2.
FieldDamage fallRow() {
  return {
      .name = "fall", .from = 3, .to = 301, .test = routines::belowHighestPoint("fy", 10), .loss = 2, .recordAt = 2};
}

constexpr display::Rect kEverywhere{-5000, -5000, 10000, 10000};
constexpr display::Rect kFarAway{90000, 0, 10, 10};

// A root with the row, the kill label at `killAt` and `frames` frames; "zemblik", when placed, covers
// `figure` on the frames of each span given.
std::shared_ptr<display::Timeline> fieldTimeline(const FieldDamage& row, int killAt, int frames,
                                                 std::vector<std::pair<int, int>> figureOn = {},
                                                 display::Rect figure = kEverywhere) {
  auto t = routines::assistTimeline(frames);
  t->label(killAt, "kill");
  for (auto [from, to] : figureOn)
    t->place("zemblik", from, to, [figure] {
      auto o = std::make_shared<display::DisplayObject>();
      o->setContentBounds(figure);
      return o;
    });
  routines::addFieldDamage(*t, row);
  return t;
}

TEST(FieldDamage, TheFigureCostsTwentyOnEachFrameOfContactInsideTheSpanAndKillsOnTheFrameTheTargetReachesZero) {
  // In contact from frame 2 to 330: nothing before 19; 1000 hit points last 50 frames, so frame 68 takes
  // the last 20 and sends the call to "kill" on that same frame.
  Kit k(fieldTimeline(figureRow(), 323, 330, {{2, 330}}));
  k.call();
  k.runTo(18);
  EXPECT_TRUE(k.framesOf("loseHp 20").empty()) << "contact before the span costs nothing";
  k.runTo(70);
  EXPECT_EQ(k.framesOf("loseHp 20", 2), frames(19, 68));
  EXPECT_EQ(k.target().hp(), 0);
  EXPECT_EQ(k.framesOf("gotoAndPlay \"kill\""), std::vector<int>{68});

  // Contact only outside the span (frames 2 to 18 and 320 to 321): the call reaches its normal end.
  auto t = fieldTimeline(figureRow(), 323, 330, {{2, 18}, {320, 321}});
  t->at(322, routines::assist::finish());
  Kit outside(t);
  outside.call();
  outside.runTo(330);
  EXPECT_TRUE(outside.framesOf("loseHp 20").empty());
  EXPECT_TRUE(outside.framesOf("gotoAndPlay \"kill\"").empty());
  EXPECT_EQ(outside.ended(), "finish");
  EXPECT_EQ(outside.framesOf("finish"), std::vector<int>{322});
}

TEST(FieldDamage, ATargetAlreadyAtZeroIsSentToTheKillOnTheSpansFirstFrameWithOrWithoutContact) {
  struct Case {
    const char* name;
    FieldDamage row;
  };
  for (const Case& c : {Case{"figure far from the target", figureRow()}, Case{"fall field", fallRow()}}) {
    SCOPED_TRACE(c.name);
    Kit k(fieldTimeline(c.row, c.row.to + 4, c.row.to + 10, {{2, c.row.to}}, kFarAway));
    k.target().setHp(0);
    k.call();
    k.runTo(c.row.from);
    EXPECT_TRUE(k.framesOf("loseHp 20").empty());
    EXPECT_EQ(k.framesOf("gotoAndPlay \"kill\""), std::vector<int>{c.row.from});
  }
}

TEST(FieldDamage, TheFallFieldCostsOnlyMoreThanTenPixelsBelowTheHighestPointAndTheRecordOnlyMovesUp) {
  // The target's height on each frame from 2 (y grows downward; the floor is 0): from a jump at -100.
  struct Frame {
    int frame;
    double y;
    bool costs;
  };
  const Frame path[] = {
      {2, -100, false},    // the record
      {3, -90, false},     // exactly 10 below: nothing
      {4, -89.5, true},    // 10.5 below: 2 hit points
      {5, -100.5, false},  // above the record by a little: the record moves up, nothing lost
      {6, -90.5, false},   // 10 below the new record
      {7, -90, true},      // 10.5 below it
      {8, 0, true},        // landed: still below the record, on every frame
  };
  Kit k(fieldTimeline(fallRow(), 305, 315));
  k.target().setY(-100);
  k.call();  // frame 2 takes the record
  std::vector<int> costly;
  for (const Frame& f : path) {
    if (f.frame == 2) continue;
    k.target().setY(f.y);
    k.runTo(f.frame);
    if (f.costs) costly.push_back(f.frame);
  }
  EXPECT_EQ(k.framesOf("loseHp 2", 2), costly);
  EXPECT_EQ(k.root->get("fy").number(), -100.5);

  // The next call records the height of its own frame 2, not the earlier highest point.
  Kit again(fieldTimeline(fallRow(), 305, 315));
  again.target().setY(-40);
  again.call();
  EXPECT_EQ(again.root->get("fy").number(), -40);
}

TEST(FieldDamage, ALastHitPointTakenSendsTheCallToTheKillOnThatFrame) {
  Kit k(fieldTimeline(fallRow(), 305, 315));
  k.call();
  k.runTo(9);
  k.target().setHp(1);
  k.target().setY(50);  // far below the record taken on the floor (0) on frame 2
  k.runTo(10);
  EXPECT_EQ(k.target().hp(), 0);
  EXPECT_EQ(k.framesOf("loseHp 2", 2), std::vector<int>{10});
  EXPECT_EQ(k.framesOf("gotoAndPlay \"kill\""), std::vector<int>{10});
}

TEST(FieldDamage, ARowThatMakesNoSenseIsAnErrorNamingTheRowAndWhatIsWrong) {
  struct Case {
    FieldDamage row;
    int killAt;
    const char* says;
  };
  auto with = [](FieldDamage r, auto change) {
    change(r);
    return r;
  };
  const Case cases[] = {
      {with(figureRow(), [](FieldDamage& r) { r.test = {}; }), 323, "field damage figure: no test"},
      {with(figureRow(), [](FieldDamage& r) { r.from = 1; }), 323,
       "span 1 to 319 does not lie within the call's frames 2 to 330"},
      {with(figureRow(), [](FieldDamage& r) { r.to = 18; }), 323, "span ends on 18 before it starts on 19"},
      {with(figureRow(), [](FieldDamage& r) { r.loss = 0; }), 323, "a loss of 0"},
      {figureRow(), 319, "kill label \"kill\" on frame 319 is not after the span's end 319"},
      {with(figureRow(), [](FieldDamage& r) { r.killLabel = "dead"; }), 323, "the timeline has no label \"dead\""},
      {with(fallRow(), [](FieldDamage& r) { r.recordAt = 0; }), 323,
       "the test keeps a record but the row names no frame"},
      {with(fallRow(), [](FieldDamage& r) { r.recordAt = 3; }), 323,
       "record frame 3 is not a frame of the call before the span"},
  };
  for (const Case& c : cases) {
    std::string m = "no error";
    try {
      auto t = routines::assistTimeline(330);
      t->label(c.killAt, "kill");
      routines::addFieldDamage(*t, c.row);
    } catch (const std::invalid_argument& e) {
      m = e.what();
    }
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

}  // namespace
