// wimbral_mol_vask through its module, for the probe fighter (the owner) against the template fighter (the
// target): the frames of a call, the restoration sequence after a hit, its ends (the record reached, a
// target knocked out, hit points raised by others), its life after the call, and a call made while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/wimbral_mol_vask.so";
constexpr const char* kRestoration = "molvaskRecovery";

struct Wimbral {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // Calls the assist with the target in its strike's reach (60 px in front of the owner, where the assist
  // stands) or out of it (300 px).
  void call(bool hit) {
    target().setX(k.owner->motion.x() + (hit ? 60 : 300));
    k.call();
  }
  // A call whose strike hits, with the target's hit points set to `hp` just before the restoration starts.
  void callWithHitThenSet(double hp) {
    call(true);
    k.runTo(74);
    target().setHp(hp);
  }
  bool restoring() { return k.root->hasFrameHandler(kRestoration); }
  // The hit points that the root wrote to the target, in order, from match frame `from` on.
  Numbers writes(std::uint64_t from = 0) {
    Numbers out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.frame >= from && e.recvSide == 2 && e.set == "hp")
        out.push_back(e.value.get<double>());
    return out;
  }
  // The match frames of those writes.
  std::vector<std::uint64_t> writeFrames() {
    std::vector<std::uint64_t> out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && e.recvSide == 2 && e.set == "hp") out.push_back(e.frame);
    return out;
  }
};

TEST(WimbralMolVask, TheSetterDefinesTheOneMoveMolvask) {
  Wimbral d;
  Strings rows;
  for (const auto* e : d.k.definitions()) rows.push_back(testkit::row(*e));
  EXPECT_EQ(rows, Strings{"molvask 20 2 0 0 100 0 false"});
  EXPECT_EQ(d.k.root->currentFrame(), 1);
}

TEST(WimbralMolVask, ACallPresentsOnFrame8AsksOnFrame13AndRemovesItselfOn85WithOrWithoutAHit) {
  for (bool hit : {true, false}) {
    SCOPED_TRACE(hit ? "a hit" : "no hit");
    Wimbral d;
    d.call(hit);
    d.k.runTo(86);
    EXPECT_EQ(d.k.did(8, 1), (Strings{"bisha false", "endBisha"}));
    EXPECT_EQ(d.k.ownFramesOf("justHit", "molvask"), std::vector<int>{13});
    EXPECT_EQ(d.k.ownFramesOf("removeSelf"), std::vector<int>{85});
    EXPECT_EQ(d.k.ended(), "removeSelf");
    EXPECT_EQ(d.k.hitsDealt(), hit ? Strings{"molvask 20"} : Strings{});
    EXPECT_EQ(d.k.root->get("thp").number(), 1000) << "recorded on frame 11, before the strike's hit";
    EXPECT_EQ(d.k.root->get("molvask1").isTrue(), hit);
    if (hit) {
      // 20 below the record: four raises of 5 back to 1000, then the setting frame; from frame 76 on.
      EXPECT_EQ(d.writes(), (Numbers{985, 990, 995, 1000, 1000}));
      EXPECT_EQ(d.writeFrames().front(), d.k.matchFrameOf(76));
    } else {
      EXPECT_TRUE(d.writes().empty()) << "no hit at frame 13: no restoration";
    }
    EXPECT_FALSE(d.restoring());
    EXPECT_EQ(d.target().hp(), 1000);
    d.k.expectNoScriptError();
  }
}

TEST(WimbralMolVask, TheRestorationRunsToTheRecordAndEndsOnTheTargetsHitPointsOfEachFrame) {
  struct Case {
    const char* name;
    double hpAt74;   // the target's hit points just before the restoration starts
    Numbers writes;  // what the restoration writes, a frame each
    double lastHp;   // the target's hit points once it has ended
  };
  const Case cases[] = {
      // 12 below the record: the last raise passes it by 3 for one frame, the next sets it.
      {"988 of a record of 1000", 988, {993, 998, 1003, 1000}, 1000},
      // Raised above the record by something else: set down to it, at once.
      {"healed to 1010", 1010, {1000}, 1000},
      {"at the record", 1000, {1000}, 1000},
      // Already knocked out: ended at 0; its write of 0 comes after the match is decided, is refused and is no
      // write in the trace.
      {"knocked out", 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wimbral d;
    d.callWithHitThenSet(c.hpAt74);
    d.k.runTo(75);
    ASSERT_TRUE(d.restoring()) << "the restoration runs in every case; its writes are what it does";
    const std::uint64_t from = d.k.h.match().frame() + 1;
    d.k.runTo(86);
    EXPECT_EQ(d.writes(from), c.writes);
    EXPECT_FALSE(d.restoring());
    EXPECT_EQ(d.target().hp(), c.lastHp);
    d.k.expectNoScriptError();
  }
}

TEST(WimbralMolVask, DamageTakenWhileItRunsIsRestoredTooAndAKnockOutOnTheWayEndsItAtZero) {
  Wimbral d;
  d.callWithHitThenSet(900);
  d.k.runTo(78);  // 76, 77, 78 raise: 915
  EXPECT_EQ(d.target().hp(), 915);
  d.target().setHp(815);  // hit by someone else
  d.k.runTo(80);
  EXPECT_EQ(d.target().hp(), 825) << "the loss is restored as well, up to the record";
  d.target().setHp(0);  // knocked out
  const std::uint64_t next = d.k.h.match().frame() + 1;
  d.k.h.step();
  EXPECT_EQ(d.writes(next), Numbers{0});
  EXPECT_FALSE(d.restoring());
  d.k.h.step(10);
  EXPECT_EQ(d.target().hp(), 0) << "never raised again";
  d.k.expectNoScriptError();
}

TEST(WimbralMolVask, TheRestorationOutlivesItsCallAndALaterCallsRecordIsWhatItWorksTowardFromThenOn) {
  Wimbral d;
  d.callWithHitThenSet(300);  // 140 frames of raising
  d.k.runTo(86);
  ASSERT_EQ(d.k.ended(), "removeSelf");
  d.k.h.step(20);
  EXPECT_EQ(d.k.root->currentFrame(), 1);
  EXPECT_TRUE(d.restoring()) << "after removeSelf and at rest it goes on";
  EXPECT_EQ(d.target().hp(), 300 + 5 * (10 + 1 + 20));
  // A second call, without a hit: its frame 11 takes the hit points of that moment as the record, and the
  // running restoration meets it on frame 12 and ends there.
  d.call(false);
  d.k.runTo(11);
  const double recorded = d.target().hp();
  EXPECT_EQ(d.k.root->get("thp").number(), recorded);
  EXPECT_TRUE(d.restoring());
  d.k.runTo(12);
  EXPECT_FALSE(d.restoring());
  EXPECT_EQ(d.target().hp(), recorded);
  d.k.runTo(86);
  EXPECT_FALSE(d.restoring()) << "no hit: no new restoration";
  d.k.expectNoScriptError();
}

TEST(WimbralMolVask, AHitWhileARestorationStillRunsAtFrame75LeavesTheOneRestorationRunning) {
  Wimbral d;
  d.callWithHitThenSet(300);
  d.k.runTo(86);
  d.call(true);  // its record is taken mid-way; then the target falls far below it
  d.k.runTo(14);
  d.target().setHp(10);
  d.k.runTo(75);
  ASSERT_TRUE(d.restoring());
  d.k.runTo(80);
  const Numbers after = d.writes(d.k.matchFrameOf(73));
  ASSERT_EQ(after.size(), 8u);
  for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i] - after[i - 1], 5) << "one restoration, 5 a frame";
  d.k.expectNoScriptError();
}

}  // namespace
