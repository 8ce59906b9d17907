// The passage guard on a clip of a bare stage: the undo runs once when the clip leaves the passage early,
// never when the passage reaches its own undo frame.
#include <gtest/gtest.h>

#include "routines/movie_kit.hpp"
#include "testing/stage_kit.hpp"

using display::Clip;
using display::Timeline;
using routines::PassageGuard;

namespace {

struct GuardTest : testkit::StageFixture, ::testing::Test {
  // A passage on frames 3 to 6 of a 20-frame clip: frame 3 arms the guard, frame 6 disarms it.
  PassageGuard row{.handler = "undoGuard", .from = 3, .undoAt = 6, .undo = note("undo")};
  std::shared_ptr<Clip> body;

  void SetUp() override {
    auto t = std::make_shared<Timeline>(20);
    t->at(3, [this](Clip& c) { routines::armGuard(c, row); });
    t->at(6, [this](Clip& c) { routines::disarmGuard(c, row); });
    body = clip(t, "mc");
    stage->addChild(body);
  }
  // Steps until the clip shows `frame`.
  void to(int frame) {
    for (int i = 0; i < 40 && body->currentFrame() != frame; ++i) run(1);
    ASSERT_EQ(body->currentFrame(), frame);
  }
};

TEST_F(GuardTest, APassagePlayedThroughOrJumpingWithinItselfIsNeverUndoneByTheGuard) {
  to(5);
  body->gotoAndPlay(4);  // a loop inside the passage
  to(10);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(routines::guardArmed(*body, row)) << "the undo frame disarmed it";
}

TEST_F(GuardTest, LeavingEarlyRunsTheUndoOnceOnTheNextFrameWhereverTheClipWent) {
  // Each case: where the clip goes from frame 4 (a later frame, an earlier one, the first frame).
  for (int where : {12, 2, 1}) {
    SCOPED_TRACE(where);
    log.clear();
    body->gotoAndPlay(1);
    to(4);
    const auto left = stage->frame();
    body->gotoAndStop(where);
    run(1);
    EXPECT_EQ(log.framesOf("undo"), std::vector<int>{static_cast<int>(left + 1)});
    EXPECT_FALSE(routines::guardArmed(*body, row));
    run(5);
    EXPECT_EQ(log.entries().size(), 1u) << "once";
  }
}

TEST_F(GuardTest, ArmingTwiceKeepsOneGuardAndABadRowNamesItsHandler) {
  to(4);
  routines::armGuard(*body, row);
  body->gotoAndStop(15);
  run(2);
  EXPECT_EQ(log.entries().size(), 1u);

  struct Bad {
    PassageGuard row;
    const char* says;
  };
  const Bad bad[] = {
      {{.handler = "", .from = 3, .undoAt = 6, .undo = note("x")}, "(no handler key): the guard needs a handler key"},
      {{.handler = "g", .from = 3, .undoAt = 6}, "g: no undo"},
      {{.handler = "g", .from = 6, .undoAt = 6, .undo = note("x")}, "g: undo frame 6 is not after frame 6"},
  };
  for (const Bad& b : bad) {
    try {
      routines::guard(b.row);
      ADD_FAILURE() << b.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("passage guard ") + b.says);
    }
  }
}

}  // namespace
