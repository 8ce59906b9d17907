// kobrath through its built module: the grab window, the two endings, the barrage's figures and the
// hold-and-uppercut clip that plays on after the call.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using assistkit::Kit;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kMovie = "assets/fighter/fz/kobrath.so";
constexpr int kRunOut = 200;  // frames after a call within which everything it started has played

TEST(Kobrath, DefinesItsFiveMovesWhenTheControllerIsHandedOver) {
  Kit k(testkit::movie(kMovie));
  Strings rows;
  for (const auto* e : k.h.calls("defineAction", 1))
    if (e->recv == "AssisterCtrler") rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, (Strings{"ssq 50 4 -15 0 2000 0 false", "nappu 5 2 0 0 2000 0 false", "jf 70 3 10 -7 0 1 true",
                           "lz 50 4 0 0 2000 0 false", "sgq 100 3 10 -7 0 1 true"}));
}

// A grab that has hit by the time one of frames 49 to 53 asks goes to "Nappu" there; the barrage follows on
// frame 69 and the call hands over to "lzz" on frame 132. A grab that hits later is not followed up: the
// call ends on frame 66 and spawns nothing.
TEST(KobrathGrab, AHitSeenInTheWindowLeadsToTheBarrageAndALaterOneEndsTheCallOnFrame66) {
  struct Case {
    int hitOn;     // the root frame in whose engine step the grab hits; 0: it never does
    int jumpedOn;  // the window frame that goes to "Nappu"; 0: none
  };
  for (const Case& c : {Case{45, 49}, Case{48, 49}, Case{50, 51}, Case{52, 53}, Case{53, 0}, Case{56, 0}, Case{0, 0}}) {
    SCOPED_TRACE("grab hits on frame " + std::to_string(c.hitOn));
    Kit k(testkit::movie(kMovie));
    if (c.hitOn != 0) k.h.match().touch(1, "ssq", c.hitOn, c.hitOn);
    k.call();
    k.h.step(kRunOut);

    EXPECT_EQ(k.ownFramesOf("justHit", "ssq"), testkit::range(49, c.jumpedOn ? c.jumpedOn : 53));
    EXPECT_EQ(k.ended(), "removeSelf");
    if (c.jumpedOn != 0) {
      EXPECT_EQ(k.ownFramesOf("gotoAndPlay"), Ints{c.jumpedOn});
      EXPECT_EQ(k.ownFramesOf("addAttacker", "ld"), Ints{69});
      EXPECT_EQ(k.ownFramesOf("removeSelf"), Ints{132});
      EXPECT_EQ(k.ownFramesOf("addAttacker", "lzz"), Ints{132});
    } else {
      EXPECT_EQ(k.ownFramesOf("gotoAndPlay"), Ints{});
      EXPECT_EQ(k.ownFramesOf("removeSelf"), Ints{66});
      EXPECT_EQ(k.ownFramesOf("addAttacker"), Ints{});
    }
  }
}

// The same call against a target within reach and then out of it: the first call's hit does not carry into
// the second, which misses and ends on frame 66.
TEST(KobrathGrab, ASecondCallFindsNoHitOfTheFirst) {
  Kit k(testkit::movie(kMovie));
  testkit::apart(k.h, 60);
  k.call();
  k.h.step(kRunOut);
  ASSERT_EQ(testkit::timesAdded(k.h, "ld"), 1) << "the grab should reach a target 60 away";

  testkit::apart(k.h, 400);
  k.call();
  const size_t from = k.h.trace().entries().size();
  k.h.step(kRunOut);
  EXPECT_EQ(k.ended(), "removeSelf");
  EXPECT_EQ(testkit::timesAdded(k.h, "ld"), 1) << "the second call spawned a barrage";
  EXPECT_EQ(k.ownFramesOf("removeSelf", {}, "", from), Ints{66});
}

// The hold-and-uppercut clip is spawned after removeSelf() in the same frame script, plays on after the call
// and goes to "上勾拳" on whichever of its frames 2 to 8 first finds the hold's hit, frame 8 included; only
// a hold that has not hit by then sends frame 8 to "A".
TEST(KobrathHandOver, TheClipSpawnedAfterTheCallGoesToTheUppercutOnAnyHoldFrameThatFindsAHit) {
  struct Case {
    int holdHitsOn;  // the lzz frame in whose engine step the hold hits; 0: it never does
    int wentOn;      // the lzz frame that jumps
    const char* to;
  };
  for (const Case& c : {Case{1, 2, "上勾拳"}, Case{3, 4, "上勾拳"}, Case{6, 7, "上勾拳"}, Case{7, 8, "上勾拳"},
                        Case{8, 8, "A"}, Case{0, 8, "A"}}) {
    SCOPED_TRACE("hold hits on frame " + std::to_string(c.holdHitsOn));
    Kit k(testkit::movie(kMovie));
    k.h.match().touch(1, "ssq", 48, 48);  // seen on frame 49, which goes to "Nappu"
    if (c.holdHitsOn != 0) k.h.match().touch(1, "lzatm", c.holdHitsOn, c.holdHitsOn);
    k.call();
    k.runTo(49);
    k.h.step(132 - 67);  // from "Nappu" on frame 67 to the hand-over on 132
    ASSERT_EQ(k.ended(), "removeSelf");
    ASSERT_EQ(testkit::timesAdded(k.h, "lzz"), 1);
    // In the trace the spawn follows the end of the call.
    const auto& entries = k.h.trace().entries();
    auto at = [&](const char* call) {
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].clip == k.root->name() && entries[i].call == call && entries[i].clipFrame == 132) return i;
      return entries.size();
    };
    EXPECT_LT(at("removeSelf"), at("addAttacker"));
    EXPECT_NE(testkit::liveAttacker(*k.owner, "lzz"), nullptr) << "the clip plays on after the call";

    k.h.step(kRunOut);
    EXPECT_EQ(k.ownFramesOf("justHit", "lz", "lzz"), testkit::range(2, c.wentOn));
    EXPECT_EQ(k.ownFramesOf("gotoAndPlay", {}, "lzz"), Ints{c.wentOn});
    EXPECT_EQ(k.ownFramesOf("gotoAndPlay", c.to, "lzz"), Ints{c.wentOn});
    EXPECT_EQ(testkit::droppedOf(k.h, "lzz").first, "played out");
  }
}

// Every hit area deals its move with the assist's figures: the grab, the barrage's twelve blows and its
// knock-away, then the hold and the uppercut of the clip that plays on.
TEST(KobrathHits, TheGrabTheBarrageAndTheUppercutDealTheAssistsMoves) {
  Kit k(testkit::movie(kMovie));
  for (const char* area : {"nappuatm", "jfatm"}) k.h.match().touch(1, area, 1, 60);
  k.h.match().touch(1, "ssq", 49, 49);
  k.h.match().touch(1, "lzatm", 1, 1);
  k.h.match().touch(1, "sgqatm", 11, 14);
  k.call();
  k.h.step(kRunOut);
  Strings want{"ssq 50"};
  for (int i = 0; i < 12; ++i) want.push_back("nappu 5");
  want.insert(want.end(), {"jf 70", "lz 50", "sgq 100"});
  EXPECT_EQ(k.hitsDealt(), want);
}

}  // namespace
