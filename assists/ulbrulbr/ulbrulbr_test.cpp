// UlbrUlbr through its built module: its frame table, the end by playing out, and the barrage that it
// spawns above the target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::Kit;
using Strings = std::vector<std::string>;

constexpr const char* kMovie = "assets/fighter/fz/ulbrulbr.so";
constexpr int kLastFrame = 140;

TEST(UlbrUlbr, DefinesItsTwoMoves) {
  Kit k(testkit::movie(kMovie));
  Strings rows;
  for (const auto* e : k.h.calls("defineAction", 1))
    if (e->recv == "AssisterCtrler") rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, (Strings{"krubo 5 2 0 0 2000 0 false", "krubo2 50 3 20 -5 0 1 true"}));
}

// Each call plays its two presentations and the spawn, and nothing else; it ends neither way, plays out
// after its last frame and rests on frame 1 until the next call, which plays the same.
TEST(UlbrUlbr, EveryCallPlaysTwoPresentationsAndTheSpawnAndPlaysOutToFrameOne) {
  Kit k(testkit::movie(kMovie));
  const testkit::Frames table{
      {2, "E.bisha(false)"},
      {50, "E.endBisha()"},
      {64, "E.bisha(false)"},
      {85, "E.endBisha()"},
      {127, R"(AssisterCtrler.addAttacker("krubokrubokrubo",{"x":{"moveToTarget":true,"offset":-35},)"
            R"("y":{"moveToTarget":true,"offset":-80},"applyG":false}))"},
  };
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    const size_t from = k.h.trace().entries().size();
    k.call();
    k.runTo(kLastFrame);
    EXPECT_EQ(k.ended(), "");
    k.h.step();
    EXPECT_EQ(k.ended(), "played out");
    EXPECT_EQ(testkit::callsByFrame(k.h.trace(), k.root->name(), 1, from), table);
    k.h.step(60);
    EXPECT_EQ(k.root->currentFrame(), 1);
    EXPECT_FALSE(k.root->isPlaying());
  }
}

// The barrage stands at the target moved 35 back along the owner's facing and 80 up, and deals sixteen
// blows "krubo" and a last one "krubo2" with the assist's figures.
TEST(UlbrUlbr, TheBarrageStandsAboveTheTargetAndDealsItsBlows) {
  Kit k(testkit::movie(kMovie));
  k.call();
  k.runTo(127);
  auto barrage = testkit::liveAttacker(*k.owner, "krubokrubokrubo");
  ASSERT_NE(barrage, nullptr);
  EXPECT_EQ(barrage->clip->x, k.opp->motion.x() - 35 * k.owner->motion.direct());
  EXPECT_EQ(barrage->clip->y, k.opp->motion.y() - 80);
  k.h.step(100);
  EXPECT_EQ(testkit::droppedOf(k.h, "krubokrubokrubo").first, "played out");
  Strings want(16, "krubo 5");
  want.push_back("krubo2 50");
  EXPECT_EQ(k.hitsDealt(), want);
  EXPECT_EQ(k.h.events("hit").size(), want.size()) << "only the barrage hits";
}

}  // namespace
