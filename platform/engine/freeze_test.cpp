// Freezes in play, through the movies as built: what a fighter that a freeze holds may do, and how every
// hold lets it go again. The opponent is the template fighter on side 2.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

using engine::Input;
using engine::Side;
using testkit::Harness;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

// The first frame on which side 1's movie held side 2: a stop, a stop on the frame shown, or a send back to
// standing.
std::optional<std::uint64_t> firstHold(Harness& h) {
  std::optional<std::uint64_t> first;
  auto look = [&](const char* method, bool standingOnly) {
    for (const auto* e : h.calls(method, 1)) {
      if (e->recvSide != 2 || e->recv != "FighterMcCtrler") continue;
      if (standingOnly && e->args.dump() != R"(["站立"])") continue;
      if (!first || e->frame < *first) first = e->frame;
    }
  };
  look("stop", false);
  look("gotoAndStop", false);
  look("gotoAndPlay", true);
  return first;
}

// The side's own action inputs that the engine took, by frame.
std::vector<std::uint64_t> inputsOf(Harness& h, int side) {
  std::vector<std::uint64_t> out;
  for (const auto* e : h.events("input"))
    if (e->side == side) out.push_back(e->frame);
  return out;
}

}  // namespace

// Once a freeze holds it, the opponent walks away, presses its attack and calls its assist on every frame: it
// neither walks, acts nor calls. A pause freeze stops it on its standing frame (a body that the engine itself stops
// there when it stands), a standing lock sends it back to its standing label on every frame.
TEST(Freeze, AHeldFighterNeitherWalksNorActs) {
  struct Case {
    const char* name;
    const char* movie;
    int form;
    const char* move;
  };
  for (const Case& c : {
           Case{"heavenQUENTH's standing lock", "assets/fighter/heavenquenth.so", 3, "上必杀"},
           Case{"白衣Pelvast's one-second stop", "assets/fighter/white_pelvast.so", 2, "必杀"},
           Case{"pelvast_6P's sj", "assets/fighter/pelvast_6p.so", 2, "砍技1"},
           Case{"HadrunYevrane's spider web", "assets/fighter/hadrunyevrane.so", 2, "招2"},
       }) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.load(1, c.movie, c.form);
    Side& o = h.load(2, kTemplate);
    h.match().addAssist(2, testkit::movie(testkit::kProbeAssist));
    bool pushing = false;
    h.match().setInput(2, [&](engine::Match&, int) {
      Input in;
      if (pushing) {
        in.back = true;
        in.press = api::Slot::attack;
        in.assist = true;
      }
      return in;
    });
    h.step();
    h.play(1, c.move);
    std::optional<std::uint64_t> from;
    for (int i = 0; i < 120 && !from; ++i) {
      h.step();
      from = firstHold(h);
    }
    ASSERT_TRUE(from) << "the freeze never held the opponent";
    h.step();  // the first frame of the hold that takes input is the next one
    pushing = true;
    const double x = o.motion.x();
    const std::size_t inputs = inputsOf(h, 2).size();
    for (int i = 0; i < 30; ++i) {
      h.step();
      EXPECT_DOUBLE_EQ(o.motion.x(), x) << "walked on match frame " << h.match().frame();
    }
    EXPECT_EQ(inputsOf(h, 2).size(), inputs) << "took an action input while held";
    EXPECT_TRUE(h.events("assist_called").empty()) << "called its assist while held";
  }
}

// An opponent that jumped the frame before the pause assist's freeze begins rises no further once held: its
// stopped motion ends the jump's upward speed, and it only falls.
TEST(Freeze, AFighterFrozenInMidJumpRisesNoFurther) {
  Harness h;
  h.load(1, kTemplate);
  Side& o = h.load(2, kTemplate);
  h.match().addAssist(1, testkit::movie("assets/fighter/fz/pelvast_vel_mora_a.so"));
  h.step();
  h.match().callAssist(1);
  while (h.match().frame() < 18) h.step();
  h.match().press(2, api::Slot::jump);
  h.step();
  ASSERT_EQ(inputsOf(h, 2), std::vector<std::uint64_t>{19});
  ASSERT_TRUE(o.motion.inAir());
  h.step(2);  // frame 20's run of the freeze stops the motion; frame 21 is its first frame without the rise
  double y = o.motion.y();
  for (int f = 22; f <= 55; ++f) {
    h.step();
    EXPECT_GE(o.motion.y(), y) << "rose on match frame " << f;
    y = o.motion.y();
  }
}

// Selbrin's holding figure knocks the opponent up and then stops its motion and sends it to standing: the rise
// that the hit gave is not the opponent's own motion, so it goes on, and the opponent falls back only after it.
TEST(Freeze, AStopOfMotionLeavesARiseThatAHitGave) {
  Harness h;
  h.load(1, "assets/fighter/selbrin.so");
  Side& o = h.load(2, kTemplate);
  h.step();
  h.play(1, "招33");
  auto stopped = [&] {
    for (const auto* e : h.calls("stopMove", 1))
      if (e->recvSide == 2) return true;
    return false;
  };
  for (int i = 0; i < 120 && !stopped(); ++i) h.step();
  ASSERT_TRUE(stopped()) << "the figure never stopped the opponent's motion";
  ASSERT_TRUE(o.motion.inAir()) << "the knock-up never lifted the opponent";
  for (int i = 1; i <= 2; ++i) {
    const double y = o.motion.y();
    h.step();
    EXPECT_LT(o.motion.y(), y) << "the rise ended with the stop, " << i << " frame(s) after it";
  }
}

// 白衣Pelvast's pause stop catches Calvoren版quenth in 招1's super armour: the stop's end hit, its only release,
// is taken without a reaction. Once the stop's clip has played out, the move plays on all the same, and the
// fighter stands again at its end.
TEST(Freeze, ABodyStoppedInSuperArmourPlaysOnWhenTheStopEnds) {
  Harness h;
  h.load(1, "assets/fighter/white_pelvast.so");
  Side& o = h.load(2, "assets/fighter/calvoren_quenth.so");
  h.step();
  h.play(1, "必杀");
  ASSERT_TRUE(h.stepToBodyFrame(1, 598, 40));
  h.play(2, "招1");
  std::optional<std::uint64_t> from;
  for (int i = 0; i < 20 && !from; ++i) {
    h.step();
    from = firstHold(h);
  }
  ASSERT_TRUE(from);
  h.step();
  const int heldOn = h.bodyFrame(2);
  ASSERT_EQ(h.bodyLabel(2), "招1");
  ASSERT_TRUE(o.hits.steel());
  bool steelEnd = false;
  for (int i = 0; i < 60; ++i) {
    h.step();
    for (const auto* e : h.events("hurt"))
      if (e->side == 2 && e->fields.value("reaction", "") == "steel body") steelEnd = true;
  }
  EXPECT_TRUE(steelEnd) << "the end hit meets the armour";
  EXPECT_NE(h.bodyFrame(2), heldOn) << "still held on its frame of 招1";
  h.step(60);
  EXPECT_EQ(h.bodyLabel(2), "站立");
}

// A hold that sends the opponent to its hurt label and stops it there, and then ends, leaves the opponent to
// recover as after a hit: it stands again and takes input. The banked stop's hurt hold (the owner's chain
// step lands while time stands still), and the requiem's knock-down on a body without "击飞_倒" and "击飞_起".
TEST(Freeze, AFighterHeldOnItsHurtLabelRecoversWhenTheHoldEnds) {
  struct Case {
    const char* name;
    const char* assist;
    const char* victim;
    double ownerHp;
    bool ownerHits;  // the owner's chain step, pressed on frame 140, lands on the held opponent
  };
  for (const Case& c : {
           Case{"the banked stop's hurt hold", "assets/fighter/fz/pelvast_vel_mora_b.so", kTemplate, 1000, true},
           Case{"the requiem on humbrek", "assets/fighter/fz/drumvel_requiem.so", "assets/fighter/humbrek.so", 250,
                false},
       }) {
    SCOPED_TRACE(c.name);
    Harness h;
    Side& owner = h.load(1, kTemplate);
    Side& o = h.load(2, c.victim);
    h.match().addAssist(1, testkit::movie(c.assist));
    owner.gauges.setHp(c.ownerHp);
    o.motion.setX(owner.motion.x() + 90);
    if (c.ownerHits) h.match().touch(1, "k1atm", 124, 131);
    h.step();
    h.match().callAssist(1);
    bool ended = false;
    int afterEnd = 0;
    for (int i = 0; i < 600 && afterEnd < 40; ++i) {
      if (c.ownerHits && h.match().frame() == 139) h.match().press(1, api::Slot::attack);
      h.step();
      if (!h.events("assist_ended").empty()) ended = true;
      if (ended) ++afterEnd;
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(h.calls("gotoAndStop", 1).empty() && h.calls("goFrame", 1).empty()) << "no hold on the hurt label";
    EXPECT_EQ(h.bodyLabel(2), "站立");
    const std::size_t inputs = inputsOf(h, 2).size();
    h.match().press(2, api::Slot::attack);
    h.step();
    EXPECT_EQ(inputsOf(h, 2).size(), inputs + 1) << "takes no input";
  }
}
