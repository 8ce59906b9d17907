// pindrask through its module, for the probe fighter (the owner) against the template fighter (the target):
// nothing before the first call, the crawl towards the target, the hop, a time stop of either fighter (a
// "velmora" marker in its attacker list, as a time-stop clip or assist puts there), the explosion and its two
// endings, the crawl sound on one channel, and the assist taken away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "media/media.hpp"
#include "routines/mechanics/parts.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/movie_test_kit.hpp"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/pindrask.so";
constexpr const char* kCrawl = "lis1";

struct Crawler {
  assistkit::Kit k{testkit::movie(kFile)};

  api::Fighter& target() { return k.target(); }
  // The target `gap` px in front of the owner.
  void targetAt(double gap) { target().setX(k.owner->motion.x() + gap * k.owner->motion.direct()); }
  // A time-stop marker in the attacker list of side `side`, live for the crawl steps of the next `frames`
  // frames (it is dropped when it has played to its last frame).
  void marker(int side, int frames) {
    engine::Side& s = k.h.side(side);
    auto clip = routines::plainClip(frames, "test::Marker")();
    clip->setName("velmora");
    s.bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*s.mc).addAttacker("velmora", api::AddAttackerOpts{.applyG = false});
  }
  // One step: `before` runs first; then what the root did in that step (its handler and scripts), the roads
  // to objects and the watch it renews every frame left out.
  Strings step(const std::function<void()>& before = {}) {
    if (before) before();
    const size_t from = k.h.trace().entries().size();
    k.h.step();
    Strings out;
    const auto& all = k.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].clip == k.root->name() && (all[i].isCall() || all[i].isSet()) && !assistkit::isRoad(all[i]) &&
          all[i].call != "setHitTarget" && all[i].call != "setDirectToTarget")
        out.push_back(assistkit::text(all[i]));
    return out;
  }
  // The root's motion calls (move, damping) on each of the next n steps, one text per step ("" for none).
  Strings motion(int n, const std::function<void(int)>& before = {}) {
    Strings out;
    for (int i = 0; i < n; ++i) {
      std::string moves;
      for (const std::string& c : step(before ? [&] { before(i); } : std::function<void()>{}))
        if (c.rfind("move ", 0) == 0 || c.rfind("damping ", 0) == 0) moves += (moves.empty() ? "" : "; ") + c;
      out.push_back(moves);
    }
    return out;
  }
};

Strings repeat(const std::string& s, int n) { return Strings(static_cast<size_t>(n), s); }
Strings join(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Pindrask, TheSetterDefinesTheExplosion) {
  Crawler c;
  EXPECT_EQ(c.k.definedMoves(), Strings{"atm1 25 7 7 -4 0 1 false"});
}

// Loaded and resting, the crawler does nothing at all: no crawl step runs before the first call. Called, it
// faces the target, renews its watch and crawls 1 px a frame towards it on every frame of the call, its first
// frame (2) included, as a step registered beforehand would have run it there.
TEST(Pindrask, NothingRunsBeforeTheFirstCallThenItCrawlsOnePixelAFrameFromFrameTwo) {
  Crawler c;
  c.targetAt(300);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(c.step().empty()) << "resting, frame " << i;
  EXPECT_FALSE(c.k.root->hasFrameHandler(kCrawl));
  const double x0 = c.k.owner->motion.x();
  c.k.call();
  EXPECT_TRUE(c.k.root->hasFrameHandler(kCrawl)) << "registered on frame 2";
  EXPECT_EQ(c.k.did(2, 0), (Strings{"setDirectToTarget", "setHitTarget \"wrenmal2\",\"hit\"", "getAttacker \"velmora\"",
                                    "getAttacker \"velmora\"", "move 1,0"}))
      << "the crawl step of the call's first frame, once";
  EXPECT_EQ(c.motion(30), repeat("move 1,0", 30)) << "frames 3 to 32, one step each";
  EXPECT_EQ(c.k.ownFramesOf("setDirectToTarget").size(), 31u);
  EXPECT_EQ(c.k.ownFramesOf("setHitTarget", "wrenmal2").size(), 31u);
  EXPECT_EQ(c.k.root->x - x0, 31 * c.k.owner->motion.direct()) << "towards the target, from the owner's place";
  c.k.expectNoScriptError();
}

// A crawler less than 1 px from the target's x gets no new motion: the last one goes on. (The target is in the
// air, out of the probe's reach, and rose after frame 3's hop decision.)
TEST(Pindrask, WithinOnePixelOfTheTargetsXItGetsNoNewMotion) {
  Crawler c;
  c.targetAt(300);
  c.k.call();
  EXPECT_EQ(c.motion(3), repeat("move 1,0", 3)) << "frames 3 to 5";
  const auto hover = [&](int) {
    c.target().setY(-200);
    c.k.root->x = c.k.opp->root->x + 0.5;
  };
  EXPECT_EQ(c.motion(5, hover), repeat("", 5));
  EXPECT_EQ(c.k.root->currentFrame(), 10);
}

// While either fighter has a live "velmora" in its attacker list the crawler is told to stand still, on every
// frame; it crawls on once the marker is gone. Only the exact name counts.
TEST(Pindrask, ATimeStopOfEitherFighterHoldsTheCrawlerStill) {
  struct Case {
    const char* name;
    int side;  // whose list holds the marker; 0: none
  };
  for (const Case& t : {Case{"the owner stops time", 1}, Case{"the target stops time", 2}, Case{"no one", 0}}) {
    SCOPED_TRACE(t.name);
    Crawler c;
    c.targetAt(300);
    c.k.call();
    c.motion(5);
    if (t.side != 0) c.marker(t.side, 12);
    const Strings still = join(repeat("move 0,0", 12), repeat("move 1,0", 8));
    EXPECT_EQ(c.motion(20), t.side != 0 ? still : repeat("move 1,0", 20));
    c.k.expectNoScriptError();
  }
}

// A target higher than the crawler on frame 3 makes it hop: move(1, -30) and damping(0, 1.5), then no crawl
// motion until frame 24 clears the hop (its crawl step runs before its script). The crawler rises, comes back down
// under the engine's gravity and lands on the floor.
TEST(Pindrask, ATargetHigherOnFrameThreeMakesItHopAndItLandsAgain) {
  Crawler c;
  c.targetAt(300);
  c.target().setY(-200);
  c.k.call();
  double highest = 0;
  const Strings m = c.motion(23, [&](int) {
    c.target().setY(-200);  // held up there for the test
    highest = std::min(highest, c.k.root->y);
  });
  EXPECT_EQ(m[0], "move 1,0; move 1,-30; damping 0,1.5") << "frame 3: its crawl step, then its script";
  EXPECT_EQ(Strings(m.begin() + 1, m.begin() + 22), repeat("", 21)) << "frames 4 to 24, whose script clears the hop";
  EXPECT_EQ(m[22], "move 1,0") << "frame 25";
  EXPECT_LT(highest, -100);
  c.k.h.step(20);
  EXPECT_EQ(c.k.root->y, 0) << "back on the floor";
}

// Within 1 px of the target's x the hop goes straight up; a target that rises after frame 3 makes no hop until
// the next pass of frame 3.
TEST(Pindrask, AHopGoesStraightUpUnderTheTargetAndWaitsForTheNextPassOfFrameThree) {
  {
    Crawler c;
    c.targetAt(0.5);
    c.k.owner->motion.setY(0);
    c.target().setY(-300);  // above the probe: no touch
    c.k.call();
    EXPECT_EQ(c.motion(1, [&](int) { c.target().setY(-300); })[0], "move 0,-30; damping 0,1.5");
  }
  Crawler c;
  c.targetAt(300);
  c.k.call();
  c.motion(1);  // frame 3: the target on the floor
  const Strings m = c.motion(35, [&](int) { c.target().setY(-200); });
  EXPECT_EQ(Strings(m.begin(), m.begin() + 33), repeat("move 1,0", 33)) << "frames 4 to 36";
  EXPECT_EQ(m[33], "move 1,0; move 1,-30; damping 0,1.5")
      << "frame 37's crawl step, then its script goes back to \"start\", whose frame 3 hops at once";
  EXPECT_EQ(m[34], "") << "hopping";
}

// A time stop during a hop: the hop's motion is set to (0, 0) and not taken up again; after the marker is gone
// the crawler gets no motion until frame 24 clears the hop, and crawls from then on.
TEST(Pindrask, ATimeStopDuringAHopEndsItsMotionAndTheCrawlWaitsForFrame24) {
  Crawler c;
  c.targetAt(300);
  c.target().setY(-200);
  c.k.call();
  const auto up = [&](int) { c.target().setY(-200); };
  EXPECT_EQ(c.motion(1, up)[0], "move 1,0; move 1,-30; damping 0,1.5") << "frame 3";
  c.motion(2, up);  // frames 4 and 5
  c.marker(2, 6);
  const Strings m = c.motion(20, up);  // frames 6 to 25
  EXPECT_EQ(Strings(m.begin(), m.begin() + 6), repeat("move 0,0", 6)) << "frames 6 to 11";
  EXPECT_EQ(Strings(m.begin() + 6, m.begin() + 19), repeat("", 13)) << "frames 12 to 24";
  EXPECT_EQ(m[19], "move 1,0") << "frame 25";
}

// A touch of the probe sets off the explosion: "hit" (frame 44) ends the crawl and its sound and stops the
// crawler; frame 50 asks whether the explosion hit; a missed one plays "snd2" on 76; frame 215 registers the
// crawl step again and goes back to "start". A touch during a time stop sets it off the same way.
TEST(Pindrask, ATouchSetsOffTheExplosionAndAMissPlaysItsSound) {
  struct Case {
    const char* name;
    bool inReach;  // the target within the explosion (else the probe's touch is forced from afar)
    bool timeStopped;
  };
  for (const Case& t : {Case{"a hit", true, false}, Case{"a miss", false, false}, Case{"in a time stop", true, true}}) {
    SCOPED_TRACE(t.name);
    Crawler c;
    c.targetAt(t.inReach ? 20 : 400);
    if (!t.inReach) c.k.h.match().touch(1, "wrenmal2", 10, 10);
    if (t.timeStopped) c.marker(2, 300);
    c.k.call();
    for (int i = 0; i < 400 && c.k.root->currentFrame() != 44; ++i) c.step();
    ASSERT_EQ(c.k.root->currentFrame(), 44);
    EXPECT_FALSE(c.k.root->hasFrameHandler(kCrawl));
    const Strings hit = c.k.didOwn(44);
    ASSERT_FALSE(hit.empty());
    EXPECT_EQ(hit.back(), "damping 1000,1000");
    media::SoundService& sound = c.k.h.match().sound();
    EXPECT_EQ(sound.count(media::SoundEvent::Kind::Play, "snd1"), sound.count(media::SoundEvent::Kind::Stop, "snd1"))
        << "the crawl sound stopped";
    for (int i = 0; i < 40; ++i) c.k.h.step();
    EXPECT_EQ(c.k.root->get("isHuman").isTrue(), t.inReach);
    EXPECT_EQ(sound.count(media::SoundEvent::Kind::Play, "snd2"), t.inReach ? 0 : 1);
    for (int i = 0; i < 200 && c.k.root->currentFrame() != 3; ++i) c.k.h.step();
    EXPECT_TRUE(c.k.root->hasFrameHandler(kCrawl)) << "crawling again";
    EXPECT_EQ(c.k.ended(), "") << "the crawler never ends its call";
    c.k.expectNoScriptError();
  }
}

// Each pass of frame 3 starts the crawl sound after stopping the one before, so one plays at a time.
TEST(Pindrask, TheCrawlSoundPlaysOnceAtATime) {
  Crawler c;
  c.targetAt(400);
  c.k.call();
  c.k.h.step(35 * 4);
  media::SoundService& sound = c.k.h.match().sound();
  EXPECT_EQ(sound.count(media::SoundEvent::Kind::Play, "snd1"), 5);
  int playing = 0;
  for (const auto& ch : sound.active()) playing += ch->soundName() == "snd1";
  EXPECT_EQ(playing, 1);
}

// Taken away by the engine in the middle of a hop, the crawler stops for good: its crawl step ends, its sound
// stops and the hop is over.
TEST(Pindrask, TakenAwayItsCrawlStepSoundAndHopEnd) {
  Crawler c;
  c.targetAt(400);
  c.target().setY(-200);
  c.k.call();
  c.k.h.step(10);
  ASSERT_TRUE(c.k.root->get("jumping").isTrue());
  std::shared_ptr<display::Clip> root = c.k.owner->attackers.assistRoot();
  c.k.h.match().removeAssist(1);
  EXPECT_FALSE(root->hasFrameHandlers());
  for (const auto& ch : c.k.h.match().sound().active()) EXPECT_NE(ch->soundName(), "snd1");
  const size_t moves = c.k.ownFramesOf("move").size();
  c.k.h.step(20);
  EXPECT_EQ(c.k.ownFramesOf("move").size(), moves);
  EXPECT_FALSE(root->get("jumping").isTrue());
}

}  // namespace
