// pesvarn through its built module: its frame table, the end by playing out, and the barrage that it spawns
// at the target and that plays on after the call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::Kit;
using Strings = std::vector<std::string>;

constexpr const char* kMovie = "assets/fighter/fz/pesvarn.so";
constexpr int kLastFrame = 90;

TEST(Pesvarn, DefinesItsTwoMoves) {
  Kit k(testkit::movie(kMovie));
  Strings rows;
  for (const auto* e : k.h.calls("defineAction", 1))
    if (e->recv == "AssisterCtrler") rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, (Strings{"gj 10 2 0 0 2000 0 false", "gj2 20 3 4 0 2000 0 true"}));
}

// Each call plays the cut-in opening and the spawn, and nothing else; it ends neither way, plays out after
// its last frame and rests on frame 1 until the next call, which plays the same.
TEST(Pesvarn, EveryCallPlaysTheOpeningAndTheSpawnAndPlaysOutToFrameOne) {
  Kit k(testkit::movie(kMovie));
  const testkit::Frames table{
      {16, "E.bisha(false)"},
      {38, "E.endBisha()"},
      {44, "E.shine(9461816)"},
      {60, R"(AssisterCtrler.addAttacker("dwenlo",{"x":{"moveToTarget":true,"offset":-40},"applyG":false}))"},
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
    k.h.step(30);
    EXPECT_EQ(k.root->currentFrame(), 1);
    EXPECT_FALSE(k.root->isPlaying());
  }
}

// The barrage stands at the target's x moved 40 back along the owner's facing, at the assist's height, and
// deals eight blows "gj" and a last one "gj2" with the assist's figures, the last after the call is over.
TEST(Pesvarn, TheBarrageStandsAtTheTargetAndDealsItsBlowsAfterTheCallHasEnded) {
  Kit k(testkit::movie(kMovie));
  k.call();
  k.runTo(60);
  auto barrage = testkit::liveAttacker(*k.owner, "dwenlo");
  ASSERT_NE(barrage, nullptr);
  EXPECT_EQ(barrage->clip->x, k.opp->motion.x() - 40 * k.owner->motion.direct());
  EXPECT_EQ(barrage->clip->y, k.root->y);
  k.h.step(100);
  EXPECT_EQ(testkit::droppedOf(k.h, "dwenlo").first, "played out");
  Strings want(8, "gj 10");
  want.push_back("gj2 20");
  EXPECT_EQ(k.hitsDealt(), want);
  EXPECT_EQ(k.h.events("hit").size(), want.size()) << "only the barrage hits";
  EXPECT_GT(k.h.events("hit").back()->frame, k.h.events("assist_ended").back()->frame);
}

}  // namespace
