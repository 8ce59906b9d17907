// The flagged frame-hold time stop: clips built here run as the probe's attacker "velmora" against the template
// fighter, or against a small body whose labels are the ones the release tells apart.
#include "routines/mechanics/flagged_time_stop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/parts.hpp"
#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

using engine::Side;
using routines::FlaggedTimeStop;
using testkit::Harness;
namespace flag = routines::time_stop_flag;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

// A body whose labels the release tells apart: standing, the exact guard label, a guard label that only
// contains it, walking, landing, a move and the being-hit reaction; each span long enough to stay in.
std::shared_ptr<display::Clip> labelledBody() {
  static const auto t = [] {
    auto tl = std::make_shared<display::Timeline>(80);
    tl->label(1, "站立").label(10, "防御").label(20, "空中防御").label(30, "走").label(40, "落地");
    tl->label(50, "砍1").label(60, "被打");
    tl->place("bdmn", 1, 80, routines::box(routines::kHurtBox));
    return tl;
  }();
  return std::make_shared<display::Clip>(t, "test::Body");
}

struct Kit {
  Harness h;
  Side* owner = &h.load(1, testkit::kProbe);
  Side* opp = &h.load(2, kTemplate);
  std::vector<std::uint64_t> starts;  // the display frame on which each run showed its frame 1

  // Binds labelledBody() as the opponent's body in place of the template's.
  void relabelOpponent() {
    opp->bodyClip()->removeFromParent();
    auto b = labelledBody();
    b->setName("mc");
    opp->root->addChild(b);
    opp->root->set("mc", display::Value::keep(b));
    opp->bindBody(*b);
  }
  // Starts a run of the row as the probe's attacker "velmora" and steps once: the run shows its frame 1.
  void spawn(const FlaggedTimeStop& row = {}) {
    auto clip = std::dynamic_pointer_cast<display::Clip>(routines::flaggedTimeStopClip(row, "test::VelMora")());
    clip->setName(routines::kTimeStopSignal);
    owner->bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*owner->mc).addAttacker(routines::kTimeStopSignal);
    h.step();
    starts.push_back(h.match().frame());
  }
  // Steps until run `run` shows its frame `f` (so its scripts there have run).
  void toRunFrame(int f, size_t run = 0) {
    while (h.match().frame() < starts.at(run) + f - 1) h.step();
  }
  // What the run did on its frame `f`, in order: calls on side `recvSide` (0: any) and root-flag writes,
  // without the calls that only reach another object (getTargetSP, getCtrler and the like).
  std::vector<std::string> did(int f, int recvSide = 0, size_t run = 0) {
    static const std::set<std::string> roads = {"getTargetSP", "getCurrentTarget", "getCtrler",
                                                "getMcCtrl",   "getEffectCtrl",    "getAction"};
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == routines::kTimeStopSignal && e.frame == starts.at(run) + f - 1 && (e.isCall() || e.isSet()) &&
          (recvSide == 0 || e.recvSide == recvSide) && !roads.count(e.call))
        out.push_back(testkit::bare(e));
    return out;
  }
  // The owner's three flags as one text, velMora, fd, shiting: T true, F false, - absent.
  std::string flags() {
    std::string s;
    for (const char* f : {flag::velMora, flag::fd, flag::shiting}) {
      display::Value v = owner->root->get(f);
      s += v.isUndefined() ? '-' : v.isTrue() ? 'T' : 'F';
    }
    return s;
  }
};

TEST(FlaggedTimeStop, TheFlagsStandFrameByFrameAndTheOwnerIsUnhittableWhileTheOpponentIsHeld) {
  Kit k;
  EXPECT_FALSE(routines::timeStopFlag(*k.owner->root, flag::velMora)) << "never stopped time: absent, read false";
  k.h.play(2, "砍1");
  k.spawn();
  // Frame by frame from the run's frame 1 to 118: the flags, whether the owner can be hit, the opponent's
  // body frame; a letter per frame.
  std::string flags, hittable;
  std::vector<int> oppFrames;
  for (int f = 1; f <= 118; ++f) {
    k.toRunFrame(f);
    flags += k.flags() + " ";
    hittable += k.owner->fighter->isAllowBeHit() ? 'T' : 'F';
    if (f >= 3 && f <= 81) oppFrames.push_back(k.h.bodyFrame(2));
  }
  std::string want;
  for (int f = 1; f <= 118; ++f) want += f == 1 ? "--- " : f <= 80 ? "TTT " : f <= 116 ? "FFT " : "FFF ";
  EXPECT_EQ(flags, want);
  EXPECT_EQ(hittable, "TT" + std::string(78, 'F') + std::string(38, 'T')) << "unhittable from frame 3 to the release";
  EXPECT_EQ(oppFrames, std::vector<int>(79, oppFrames.front())) << "held on its frame on every step";
  // The flags in their order on the run's frames 2, 81 and 117; the step's own writes come before frame 81's
  // script on that frame.
  EXPECT_EQ(k.did(2), (std::vector<std::string>{"velMora=true", "fd=true", "shiting=true"}));
  std::vector<std::string> release = k.did(81);
  auto from = std::find(release.begin(), release.end(), "velMora=false");
  EXPECT_EQ(
      std::vector<std::string>(from, release.end()),
      (std::vector<std::string>{"velMora=false", "isAllowBeHit=true", "isApplyG true", "setTouchFloor \"落地\",true",
                                "gotoAndPlay " + std::to_string(oppFrames.front()), "fd=false"}));
  EXPECT_EQ(k.did(117), (std::vector<std::string>{"shiting=false"}));
  EXPECT_EQ(k.h.calls("gotoAndStop", 1).size(), 79u) << "the step ran on frames 3 to 81";
  EXPECT_EQ(k.h.calls("setBishaSUPER", 1).size(), 0u) << "the opponent was in a move";
  // The run plays out after its frame 117: the engine drops it then, not before.
  auto drops = k.h.events("attacker_dropped");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]->frame, k.starts[0] + 116);
  EXPECT_EQ(drops[0]->fields["why"], "played out");
}

// A short run: the stop starts on frame 2, the release comes on 6, the tail ends on 8.
const FlaggedTimeStop kShort{.startAt = 2, .releaseAt = 6, .tailEndAt = 8};

TEST(FlaggedTimeStop, TheReleaseOpensTheSuperOnlyOnExactStandingOrGuardAndSendsTheOpponentOnByItsLabel) {
  struct Case {
    int at;            // the opponent's body frame when the run starts
    bool super;        // the owner's setBishaSUPER()
    const char* last;  // the release's last call on the opponent after setTouchFloor; "" for none
  };
  const Case cases[] = {
      {1, true, "idle"},              // 站立
      {10, true, "idle"},             // 防御, exact
      {20, false, "idle"},            // 空中防御 contains the guard label
      {30, false, "idle"},            // 走
      {40, false, "idle"},            // 落地
      {50, false, "gotoAndPlay 52"},  // 砍1: held on the frame it had reached (52), played on from it
      {60, false, ""},                // 被打: not held, and left to its reaction
  };
  for (const Case& c : cases) {
    Kit k;
    k.relabelOpponent();
    if (c.at == 1)
      k.opp->bodyClip()->gotoAndStop(1);
    else
      k.h.play(2, c.at);
    k.spawn(kShort);
    k.toRunFrame(6);
    std::vector<std::string> opp = k.did(6, 2);
    auto floor = std::find(opp.begin(), opp.end(), "setTouchFloor \"落地\",true");
    ASSERT_NE(floor, opp.end()) << c.at;
    EXPECT_EQ(*(floor - 1), "isApplyG true") << c.at;
    EXPECT_EQ(std::vector<std::string>(floor + 1, opp.end()),
              *c.last ? std::vector<std::string>{c.last} : std::vector<std::string>{})
        << c.at;
    EXPECT_EQ(k.h.calls("setBishaSUPER", 1).size(), c.super ? 1u : 0u) << c.at;
  }
}

TEST(FlaggedTimeStop, TheReleaseMakesTheOwnerHittableAgainOnlyFromItsListedActionStates) {
  // 0 to 14 (standing, attacking, special, super), 16 (counter) and 20 (guarding): hittable again; 15
  // (dash), 17 to 19 and 21 (being hit) or above: unhittable still.
  const std::vector<int> states = {0, 10, 14, 15, 16, 17, 19, 20, 21, 50};
  std::string got;
  for (int s : states) {
    Kit k;
    k.spawn(kShort);
    k.toRunFrame(5);
    k.owner->setActionState(s);
    k.toRunFrame(6);
    got += k.owner->fighter->isAllowBeHit() ? 'T' : 'F';
  }
  EXPECT_EQ(got, "TTTFTFFTFF");
}

// A release that leaves the owner unhittable by its state watches it: the owner is made hittable on the first
// frame that finds it in a state the release would have made hittable, also once the clip has played out, and
// not while a later run of the owner holds. Each case sets the owner's state before the release (run frame 6)
// and before each later frame; the letters say whether the owner can be hit on each of those frames.
TEST(FlaggedTimeStop, AnOwnerLeftUnhittableByItsStateIsMadeHittableOnTheFirstFrameItsStateAllows) {
  struct Case {
    std::vector<int> states;  // from the release on
    const char* hittable;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, 15}, "TTT", "standing at the release: hittable by it, nothing more"},
      {{15, 15, 17, 19, 0, 15}, "FFFFTT", "a dash, 17 and 19 keep it; standing frees it"},
      {{21, 16}, "FT", "being hit, then a counter"},
      {{50, 20}, "FT", "above 21, then guarding"},
      {{15, 15, 15, 15, 11}, "FFFFT", "the clip (8 frames) has played out before the owner attacks"},
      {{15, 15, 15}, "FFF", "the match ends with the watch on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k;
    k.spawn(kShort);
    std::string got;
    for (size_t i = 0; i < c.states.size(); ++i) {
      k.toRunFrame(5 + int(i));
      k.owner->setActionState(c.states[i]);
      k.toRunFrame(6 + int(i));
      got += k.owner->fighter->isAllowBeHit() ? 'T' : 'F';
    }
    EXPECT_EQ(got, c.hittable);
    if (c.states.size() == 5) {
      EXPECT_EQ(k.h.events("attacker_dropped").size(), 1u) << "the clip had gone";
    }
    int writes = 0;
    for (const auto& e : k.h.trace().entries()) writes += e.recvSide == 1 && testkit::bare(e) == "isAllowBeHit=true";
    EXPECT_EQ(writes, c.hittable[c.states.size() - 1] == 'T' ? 1 : 0) << "made hittable once";
  }
}

TEST(FlaggedTimeStop, ALaterRunThatHoldsKeepsTheOwnerUnhittableAndItsOwnReleaseDecides) {
  for (int atSecondRelease : {0, 15}) {
    SCOPED_TRACE(atSecondRelease);
    Kit k;
    k.spawn(kShort);
    k.toRunFrame(5);
    k.owner->setActionState(15);
    k.toRunFrame(6);
    ASSERT_FALSE(k.owner->fighter->isAllowBeHit());
    k.spawn(kShort);  // the second run shows its frame 1 on the first one's frame 7, its start on 8
    k.toRunFrame(2, 1);
    k.owner->setActionState(0);
    for (int f = 3; f <= 6; ++f) {
      if (f == 6) k.owner->setActionState(atSecondRelease);
      k.toRunFrame(f, 1);
      if (f < 6) {
        EXPECT_FALSE(k.owner->fighter->isAllowBeHit()) << "the second run holds on its frame " << f;
      }
    }
    EXPECT_EQ(k.owner->fighter->isAllowBeHit(), atSecondRelease == 0) << "the second release decides";
    k.owner->setActionState(0);
    k.h.step();
    EXPECT_TRUE(k.owner->fighter->isAllowBeHit()) << "and its own watch frees a dashing owner once it stands";
  }
}

TEST(FlaggedTimeStop, AnOpponentHeldInTheAirHangsWithoutGravityAndLandsOnItsLandingLabelAfterTheRelease) {
  Kit k;
  k.relabelOpponent();
  k.h.play(2, 50);
  k.opp->motion.setY(-200);
  k.spawn(kShort);
  k.toRunFrame(3);
  const double hung = k.opp->motion.y();
  EXPECT_LT(hung, -150);
  k.toRunFrame(5);
  EXPECT_EQ(k.opp->motion.y(), hung) << "no gravity while held";
  k.toRunFrame(6);
  EXPECT_EQ(k.h.calls("isApplyG", 1).size(), 5u) << "four runs off, the release on";
  ASSERT_TRUE(k.h.stepToBodyFrame(2, 40, 200)) << "lands on 落地";
  EXPECT_EQ(k.h.bodyLabel(2), "落地");
}

TEST(FlaggedTimeStop, RunsThatOverlapAreOneStopThatTheLastReleases) {
  Kit k;
  k.h.play(2, "砍1");
  k.spawn();
  k.toRunFrame(30);
  k.spawn();  // the second run shows its frame f on the first one's frame f + 30
  k.toRunFrame(81);
  EXPECT_EQ(k.flags(), "TTT") << "the first run's release leaves the stop to the second";
  EXPECT_EQ(k.h.calls("isApplyG", 1).back()->args.dump(), "[false]");
  EXPECT_FALSE(k.owner->fighter->isAllowBeHit());
  const int held = k.h.bodyFrame(2);
  k.toRunFrame(80, 1);
  EXPECT_EQ(k.flags(), "TTT");
  EXPECT_EQ(k.h.bodyFrame(2), held) << "held all along";
  k.toRunFrame(81, 1);
  EXPECT_EQ(k.flags(), "FFT");
  EXPECT_TRUE(k.owner->fighter->isAllowBeHit());
  EXPECT_EQ(k.h.calls("gotoAndPlay", 1).size(), 1u) << "one release";
  k.toRunFrame(117);
  EXPECT_EQ(k.flags(), "FFT") << "the first run's tail end leaves shiting to the second";
  k.toRunFrame(117, 1);
  EXPECT_EQ(k.flags(), "FFF");
}

TEST(FlaggedTimeStop, AReleaseThatCannotReachTheOpponentsBodyStillClearsItsFlagsAndFreesTheOwner) {
  Kit k;
  k.spawn(kShort);
  k.toRunFrame(5);
  // The opponent's root keeps no body from now on: the step and the release stop where they read it.
  k.opp->root->set("mc", display::Value());
  k.opp->bodyClip()->setName("elsewhere");
  k.toRunFrame(6);
  EXPECT_EQ(k.flags(), "FFT");
  EXPECT_TRUE(k.owner->fighter->isAllowBeHit());
  k.toRunFrame(8);
  EXPECT_EQ(k.flags(), "FFF");
}

TEST(FlaggedTimeStopRow, ARowThatMakesNoSenseIsAnErrorNamingTheHandlerAndTheFrame) {
  struct Case {
    FlaggedTimeStop row;
    const char* says;
  };
  const Case cases[] = {
      {{.handler = ""}, "(no handler key): the freeze step needs a handler key"},
      {{.handler = "s1", .startAt = 0}, "s1: start 0 is before the clip's frame 1"},
      {{.handler = "s2", .startAt = 81}, "s2: release 81 is not after start 81"},
      {{.handler = "s3", .tailEndAt = 81}, "s3: tail end 81 is not after release 81"},
      {{.handler = "s4", .frames = 116}, "s4: tail end 117 lies outside the clip's frames 1 to 116"},
  };
  for (const Case& c : cases) {
    try {
      routines::flaggedTimeStopTimeline(c.row);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
