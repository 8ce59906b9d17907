// tarbiden through its module, for the probe fighter (the owner) against the template fighter (the target):
// the hit path, the projectile's removal on a hit or on any change of its height, the wait through
// "loopstart" until the projectile is gone, the frame on which both tests succeed, and a second call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/controllers.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/tarbiden.so";
constexpr const char* kProjectile = "zubo1";

struct Tarbiden {
  assistkit::Kit k{testkit::movie(kFile)};
  size_t from = 0;  // the trace entry where the last call starts

  api::Fighter& target() { return k.target(); }
  std::shared_ptr<engine::AttackerImpl> projectile() { return testkit::liveAttacker(*k.owner, kProjectile); }
  // Steps the call to its end; `each()` runs before every frame.
  void callToEnd(const std::function<void()>& each = {}) {
    from = k.h.trace().entries().size();
    k.call();
    for (int i = 0; i < 400 && k.ended().empty(); ++i) {
      if (each) each();
      k.h.step();
    }
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
  }
  // The frames of its own on which `clip` (the root when empty) made that call, in the last call.
  Ints framesOf(const std::string& method, const std::string& arg = "", const std::string& clip = "") {
    return k.ownFramesOf(method, arg.empty() ? std::nullopt : std::optional<std::string>(arg), clip, from);
  }
  // The match frames of the root's calls of that method in the last call.
  std::vector<std::uint64_t> matchFramesOf(const std::string& method) {
    std::vector<std::uint64_t> out;
    const auto& all = k.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].clip == k.root->name() && all[i].call == method) out.push_back(all[i].frame);
    return out;
  }
};

TEST(Tarbiden, TheSetterDefinesItsThreeMovesInOrder) {
  Tarbiden t;
  EXPECT_EQ(t.k.definedMoves(), (Strings{"tarbiden1 20 9 0 0 2000 0 false", "tarbiden2 50 6 0 0 2000 0 false",
                                         "tarbiden3 150 7 4 6 0 1 false"}));
}

// The opening of every call: the presentation started and ended at once, the effect clip without gravity,
// the projectile with gravity on frame 11 after that frame's hit test.
TEST(Tarbiden, FrameTwoShowsThePresentationAndTheEffectAndFrameElevenSendsTheProjectile) {
  Tarbiden t;
  t.callToEnd();
  EXPECT_EQ(t.k.did(2, 1), (Strings{"bisha", "endBisha", R"(addAttacker "effect1",{"applyG":false})"}));
  EXPECT_EQ(t.k.did(11, 1), (Strings{R"(justHit "tarbiden1")", R"(addAttacker "zubo1",{"applyG":true})"}));
  EXPECT_EQ(testkit::droppedOf(t.k.h, "effect1").first, "played out");
}

// A projectile that hits: it goes to "remove" on its next test frame and removes itself on its frame 98;
// the root's next hit test goes to "snovrel", and the hit path runs to finish() on 73. The projectile's frame
// n plays with the root's frame 10 + n until the root's first loop, after which the root's frames run 3 ahead.
TEST(Tarbiden, AHitLeadsToTheHitPathAndTheProjectileRemovesItself) {
  struct Case {
    int hitOn;  // the projectile frame in whose engine step its hit area hits
    int rootSees;
  };
  for (const Case& c : {Case{2, 13}, Case{8, 19}, Case{20, 24}}) {
    SCOPED_TRACE("hit on projectile frame " + std::to_string(c.hitOn));
    Tarbiden t;
    t.target().setX(t.k.owner->motion.x() + 700 * t.k.owner->motion.direct());  // out of its way
    t.k.h.match().touch(1, "tarbiden1", c.hitOn, c.hitOn);
    t.callToEnd();
    t.k.h.step(100);
    EXPECT_EQ(t.framesOf("gotoAndPlay", "remove", kProjectile), Ints{c.hitOn + 1});
    EXPECT_EQ(t.framesOf("removeSelf", "", kProjectile), Ints{98});
    EXPECT_EQ(t.framesOf("gotoAndPlay", "snovrel"), Ints{c.rootSees});
    EXPECT_EQ(t.framesOf("dash"), Ints{35});
    EXPECT_EQ(t.framesOf("moveToTarget"), Ints{36});
    EXPECT_EQ(t.framesOf("finish"), Ints{73});
    EXPECT_EQ(t.k.ended(), "finish");
    t.k.expectNoScriptError();
  }
}

// Within its path the projectile hits the target by itself; the hit path's blows follow from 60 px beside it.
TEST(Tarbiden, AtTheFightersStartTheProjectileAndBothBlowsLand) {
  Tarbiden t;
  t.callToEnd();
  EXPECT_EQ(t.k.hitsDealt(), (Strings{"tarbiden1 20", "tarbiden2 50", "tarbiden3 150"}));
  EXPECT_EQ(t.framesOf("finish"), Ints{73});
}

// A projectile that never hits travels level and removes itself on its frame 98; the root waits in its loop
// and ends on the first gone test after that. One whose height changes by any amount, up or down, goes to
// "remove" on its next test frame.
TEST(Tarbiden, WithoutAHitTheCallEndsOnTheFirstGoneTestAfterTheProjectileIsGone) {
  struct Case {
    const char* name;
    int nudgedOn;  // the projectile frame before which its height is changed; 0: never
    double by;
    int removeOn;  // its frame that goes to "remove"; 0: none
  };
  const Case cases[] = {
      {"level all the way", 0, 0, 0},
      {"half a pixel down", 30, 0.5, 30},
      {"half a pixel up", 30, -0.5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tarbiden t;
    t.target().setIsAllowBeHit(false);
    t.callToEnd([&] {
      auto p = t.projectile();
      if (c.nudgedOn != 0 && p && p->clip->currentFrame() == c.nudgedOn - 1) p->clip->y += c.by;
    });
    EXPECT_EQ(t.framesOf("gotoAndPlay", "remove", kProjectile), c.removeOn ? Ints{c.removeOn} : Ints{});
    EXPECT_EQ(t.framesOf("justHit", "tarbiden1", kProjectile).size(), c.removeOn ? c.removeOn - 2u : 85u);
    EXPECT_EQ(t.framesOf("removeSelf", "", kProjectile), Ints{98});
    const std::uint64_t gone = testkit::droppedOf(t.k.h, kProjectile).second;
    // The root's frames after the projectile was gone, up to the end: at most one gone test passes first.
    const auto ends = t.matchFramesOf("finish");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(ends[0], gone);
    EXPECT_LE(ends[0], gone + 2) << "frame 26 and no more may come between";
    EXPECT_GE(t.framesOf("gotoAndPlay", "loopstart").size(), 1u);
    EXPECT_TRUE(t.framesOf("gotoAndPlay", "snovrel").empty());
    EXPECT_TRUE(t.framesOf("dash").empty());
    t.k.expectNoScriptError();
  }
}

// Sent out above the floor (its owner in the air when called), the projectile falls, goes to "remove" on its
// frame 3 and removes itself: no hit path.
TEST(Tarbiden, AProjectileSentOutAboveTheFloorFallsAndIsRemovedWithoutAHit) {
  Tarbiden t;
  t.k.owner->motion.setY(-100);
  t.callToEnd();
  EXPECT_EQ(t.framesOf("gotoAndPlay", "remove", kProjectile), Ints{3});
  EXPECT_TRUE(t.k.hitsDealt().empty());
  EXPECT_TRUE(t.framesOf("gotoAndPlay", "snovrel").empty());
  EXPECT_EQ(t.k.ended(), "finish");
}

// A projectile that is gone at once (as one the engine did not run): the first gone test, on frame 19, ends
// the call.
TEST(Tarbiden, AProjectileGoneAtOnceEndsTheCallOnFrame19) {
  Tarbiden t;
  t.callToEnd([&] {
    if (auto p = t.projectile()) p->drop("test");
  });
  EXPECT_EQ(t.framesOf("finish"), Ints{19});
  EXPECT_EQ(t.framesOf("gotoAndPlay", "loopstart"), Ints{});
}

// A hit found on the same frame on which the gone test finds the projectile gone: "snovrel", then finish() in
// that same script; the hit path never runs.
TEST(Tarbiden, AHitFoundWhenTheProjectileIsAlreadyGoneGoesToSnovrelAndFinishes) {
  Tarbiden t;
  t.target().setIsAllowBeHit(false);
  bool reported = false;
  t.callToEnd([&] {
    if (!reported && testkit::droppedOf(t.k.h, kProjectile).second != 0) {
      t.k.owner->attackers.assister()->hitWith("tarbiden1");
      reported = true;
    }
  });
  ASSERT_TRUE(reported);
  const Ints snovrel = t.framesOf("gotoAndPlay", "snovrel");
  ASSERT_EQ(snovrel.size(), 1u);
  EXPECT_EQ(t.framesOf("finish"), snovrel);
  EXPECT_GE(snovrel[0], 19);
  EXPECT_LE(snovrel[0], 25);
  EXPECT_TRUE(t.framesOf("dash").empty());
}

// Every call sends a fresh projectile, which takes its own height on its frame 2.
TEST(Tarbiden, ASecondCallSendsAFreshProjectileThatRecordsItsOwnHeight) {
  Tarbiden t;
  std::vector<double> heights;
  auto note = [&] {
    if (auto p = t.projectile(); p && p->clip->currentFrame() == 2) heights.push_back(p->clip->get("fy").number());
  };
  t.callToEnd(note);
  t.k.h.step(120);
  t.k.owner->motion.setY(-40);
  t.callToEnd(note);
  EXPECT_EQ(testkit::timesAdded(t.k.h, kProjectile), 2);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_EQ(heights[0], 0);
  EXPECT_LT(heights[1], 0) << "taken afresh where the second one was";
}

}  // namespace
