// The time-stop pieces on their own: clips built here run as attacker clips of the probe fighter against the
// template fighter, whose body carries every hurt-state label, a guard label and a presentation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/time_stop.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

using api::Slot;
using engine::Side;
using routines::FreezeRelease;
using routines::HurtList;
using routines::TimeStop;
using testkit::Harness;

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

struct Kit {
  Harness h;
  Side* owner = &h.load(1, testkit::kProbe);
  Side* opp = &h.load(2, kTemplate);
  std::uint64_t first = 0;  // the display frame on which the clip showed its frame 1

  // Starts a clip of the row as the probe's attacker and steps once: the clip shows its frame 1.
  void spawn(const TimeStop& row, const std::string& name = "ts") { spawn(routines::timeStopTimeline(row), name); }
  void spawn(std::shared_ptr<const display::Timeline> timeline, const std::string& name = "ts") {
    auto make = routines::attackerClipOf(std::move(timeline), "test::TimeStop");
    auto clip = std::dynamic_pointer_cast<display::Clip>(make());
    clip->setName(name);
    owner->bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*owner->mc).addAttacker(name);
    h.step();
    first = h.match().frame();
  }
  // What the clip did on its frame `clipFrame` to the side `recvSide` (0: to either), in order.
  std::vector<std::string> did(int clipFrame, int recvSide = 2, const std::string& clip = "ts") {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == clip && (e.isCall() || e.isSet()) && e.frame == first + clipFrame - 1 &&
          (recvSide == 0 || e.recvSide == recvSide))
        out.push_back(testkit::bare(e));
    return out;
  }
  int oppFrame() { return h.bodyFrame(2); }
};

const std::vector<std::string>& kPauseRun = assistkit::kPauseFreezeRun;

TEST(PauseFreeze, OneRunNullsTheOwnerSlotsFirstThenHoldsAndResetsTheOpponentAndLeavesItsGravity) {
  Kit k;
  k.opp->windows.setDefensing(true);
  k.opp->windows.setDashing(true);
  k.opp->windows.setDefenseHiting(true);
  k.opp->windows.setAirMove(true);
  k.opp->windows.setHurtAction("招21");  // a counter the template's stance arms
  k.spawn({.ownerSlots = {Slot::bisha, Slot::zhao1}, .freezeStart = 1, .freezeEnd = 4, .frames = 6});
  k.h.step();
  EXPECT_EQ(k.did(2, 1), (std::vector<std::string>{"getAction", "bisha=null", "zhao1=null"}));
  EXPECT_EQ(k.did(2), kPauseRun);
  EXPECT_FALSE(k.opp->action->isDefensing() || k.opp->action->isDashing() || k.opp->action->isDefenseHiting() ||
               k.opp->action->airMove());
  EXPECT_EQ(k.opp->action->hurtAction(), std::optional<std::string>("被打"));
  k.h.step(4);
  // Three runs (clip frames 2 to 4), none after; no gravity switch, no release: the opponent stays held.
  EXPECT_EQ(k.h.calls("stop", 1).size(), 3u);
  EXPECT_TRUE(k.h.calls("isApplyG", 1).empty());
  EXPECT_TRUE(k.did(5, 0).empty());
  EXPECT_FALSE(k.opp->bodyClip()->isPlaying());
  EXPECT_EQ(k.owner->action->slot(Slot::bisha), std::nullopt) << "left null for the engine or the body to open";
}

TEST(PauseFreeze, HoldsAnOpponentOutsideTheSparedLabelsAndPlaysTheSparedOnFrameByFrame) {
  // Each case: where the opponent's body stands when the clip starts, the step, what each of the seven runs
  // (clip frames 2 to 8) does (H: the hold and reset, P: played on from its frame, -: nothing), and the
  // opponent's body frame after each of the clip's frames 2 to 9 (not checked where the step plays the
  // body on: how a body advances after a goto to the frame it shows is the display layer's).
  struct Case {
    const char* name;
    api::FrameRef start;
    routines::PauseFreeze step;
    const char* runs;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"in a move: held on the frame it shows, also after the span",
       "砍1",
       {},
       "HHHHHHH",
       {117, 117, 117, 117, 117, 117, 117, 117}},
      // Played on, the body gets up and stands; standing is no hurt label, so from then on it is held.
      {"getting up, all seven spared: played on until it stands", 1274, {}, "PPPPHHH", {}},
      {"rising, five spared: held at once",
       1258,
       {.spares = HurtList::firstFive},
       "HHHHHHH",
       {1259, 1259, 1259, 1259, 1259, 1259, 1259, 1259}},
      {"being hit, nothing done when spared", 75, {.playOnWhenSpared = false}, "---HHHH", {77, 78, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit k;
    k.h.play(2, c.start);
    k.spawn({.freezeStart = 1, .freezeEnd = 8, .step = routines::pauseFreezeStep(c.step), .frames = 9});
    std::vector<int> frames;
    for (int f = 2; f <= 9; ++f) {
      k.h.step();
      frames.push_back(k.oppFrame());
    }
    if (!c.frames.empty()) {
      EXPECT_EQ(frames, c.frames);
    }
    std::string runs;
    for (int f = 2; f <= 8; ++f) {
      std::vector<std::string> run = k.did(f);
      if (run == kPauseRun)
        runs += 'H';
      else if (run.empty())
        runs += '-';
      else if (run.size() == 1 && run[0].rfind("gotoAndPlay ", 0) == 0)
        runs += 'P';
      else
        runs += '?';
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_TRUE(k.did(9).empty());
  }
}

TEST(FrameHold, HoldsTheFrameWithoutGravityEndsThePresentationOnceAndMarksTheOpponentActingWhateverItShows) {
  Kit k;
  k.h.play(2, "砍1");
  k.opp->fx->bisha(true, "Tobrask2");  // a super presentation runs
  k.opp->windows.setDefensing(true);
  k.spawn({.freezeStart = 1, .freezeEnd = 4, .step = routines::frameHoldStep(), .frames = 5});
  k.h.step();
  // The first run reads actionState 10 (a move the engine started), so the presentation stays; the run
  // marks it 13, and the second run ends it, once for the whole stop.
  EXPECT_EQ(k.did(2), (std::vector<std::string>{"gotoAndStop 117", "isApplyG false", "stopMove", "dashStop",
                                                "getAction", "isDashing=false", "airMove=false", "hurtAction=\"被打\"",
                                                "endAct", "actionState=13"}));
  EXPECT_TRUE(k.opp->fx->presenting);
  k.h.step();
  EXPECT_FALSE(k.opp->fx->presenting);
  k.h.step();
  EXPECT_EQ(k.h.calls("endBisha", 1).size(), 1u);
  EXPECT_TRUE(k.opp->action->isDefensing()) << "the frame-hold reset leaves the guard flags alone";
  EXPECT_EQ(k.oppFrame(), 117);

  // An opponent being hit is not held, but still marked acting.
  Kit hurt;
  hurt.h.play(2, "被打");
  hurt.spawn({.freezeStart = 1, .freezeEnd = 3, .step = routines::frameHoldStep(), .frames = 3});
  hurt.h.step();
  EXPECT_EQ(hurt.did(2), (std::vector<std::string>{"endAct", "actionState=13"}));
}

TEST(FreezeRelease, SendsToStandingFromTheStandingSetOrAGuardLabelAndPlaysTheRestOnFromTheirFrame) {
  struct Case {
    api::FrameRef at;
    FreezeRelease how;
    const char* call;  // the one call on the opponent, "" for none
  };
  const Case cases[] = {
      {1, {}, "idle"},                                                        // 站立
      {10, {}, "idle"},                                                       // 走
      {120, {.guard = FreezeRelease::Guard::beginsWith}, "gotoAndPlay 120"},  // 砍1
      {1190, {}, "gotoAndPlay 1190"},                                         // 防御, no guard test
      {1190, {.guard = FreezeRelease::Guard::beginsWith}, "idle"},
      {1190, {.guard = FreezeRelease::Guard::contains}, "idle"},
      {60, {}, "gotoAndPlay 60"},  // 被打, nothing spared
      {60, {.spares = HurtList::firstFive}, ""},
      {1260, {.spares = HurtList::firstFive}, "gotoAndPlay 1260"},  // 击飞_起
      {1260, {.spares = HurtList::all}, ""},
  };
  for (const Case& c : cases) {
    Kit k;
    k.h.play(2, c.at);
    k.opp->bodyClip()->stop();
    k.h.match().trace().clear();
    routines::FreezeTarget opponent = routines::opponentOf(*k.owner->fc);
    routines::releaseFreeze(opponent, c.how);
    std::vector<std::string> got;
    for (const auto& e : k.h.trace().entries())
      if (e.isCall() && e.recvSide == 2) got.push_back(testkit::bare(e));
    EXPECT_EQ(got, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
        << k.h.bodyLabel(2) << " " << c.at.frame();
  }
}

TEST(TimeStopClip, AReleaseRunsOnTheLastFrameAfterTheLastRunAndASlotlessClipLeavesTheOwnerAlone) {
  Kit k;
  k.h.play(2, "砍1");
  k.spawn({.freezeStart = 2, .freezeEnd = 5, .release = routines::releaseStep(), .frames = 5});
  k.h.step(4);
  std::vector<std::string> last = k.did(5);
  ASSERT_EQ(last.size(), kPauseRun.size() + 1);
  EXPECT_EQ(std::vector<std::string>(last.begin(), last.end() - 1), kPauseRun);
  EXPECT_EQ(last.back(), "gotoAndPlay 118");
  EXPECT_EQ(k.h.calls("stop", 1).size(), 3u) << "registered on frame 2: runs on frames 3 to 5";
  EXPECT_TRUE(k.did(3, 1).empty()) << "no owner slot to close";
  k.h.step();
  EXPECT_EQ(k.oppFrame(), 119) << "released into its move";
}

TEST(TimeStopClip, ByTheFighterRoadItKeepsTheOwnerUnhittableAndItsReleaseBringsGravityBackAndArmsTheLanding) {
  Kit k;
  k.spawn(
      {.reach = routines::Reach::fighter,
       .ownerUnhittable = true,
       .freezeStart = 1,
       .freezeEnd = 3,
       .step = routines::frameHoldStep(),
       .release = routines::releaseStep(
           {.gravityBack = true, .landOn = "落地", .guard = FreezeRelease::Guard::contains, .spares = HurtList::all}),
       .frames = 4});
  k.h.step(2);
  auto without = [](std::vector<std::string> run, std::initializer_list<const char*> roads) {
    for (const char* r : roads) std::erase(run, r);
    return run;
  };
  const std::vector<std::string> frame2 = k.did(2, 0);
  // The owner first, reached as its opponent's opponent; then the opponent's controllers through its Fighter.
  EXPECT_EQ(std::vector<std::string>(frame2.begin(), frame2.begin() + 6),
            (std::vector<std::string>{"getTargetSP", "getCurrentTarget", "isAllowBeHit=false", "getTargetSP",
                                      "getCtrler", "getMcCtrl"}));
  EXPECT_EQ(without(frame2, {"getTargetSP", "getCurrentTarget", "getCtrler", "getMcCtrl"}),
            (std::vector<std::string>{"isAllowBeHit=false", "gotoAndStop 1", "isApplyG false", "stopMove", "dashStop",
                                      "getAction", "isDashing=false", "airMove=false", "hurtAction=\"被打\"", "endAct",
                                      "actionState=13"}));
  EXPECT_FALSE(k.owner->fighter->isAllowBeHit());
  // The release after the last run: gravity, the landing label, then from standing to standing.
  const std::vector<std::string> frame3 =
      without(k.did(3, 0), {"getTargetSP", "getCurrentTarget", "getCtrler", "getEffectCtrl", "getMcCtrl"});
  const std::vector<std::string> release(frame3.end() - 3, frame3.end());
  EXPECT_EQ(release, (std::vector<std::string>{"isApplyG true", "setTouchFloor \"落地\",true", "idle"}));
}

// The pause assist's row on an assist root built here: held from frame 20 to 55, released on 55.
const TimeStop kPauseAssist{
    .reach = routines::Reach::assist,
    .freezeStart = 19,
    .freezeEnd = 55,
    .step = routines::pauseFreezeStep({.spares = HurtList::firstFive, .playOnWhenSpared = false}),
    .release = routines::releaseStep(),
};

std::shared_ptr<display::Timeline> pauseAssist(display::Script resets = {}, display::Script extra = {}, int at = 0) {
  auto t = routines::assistTimeline(64, std::move(resets));
  routines::addTimeStop(*t, kPauseAssist);
  t->at(64, routines::assist::removeSelf());
  if (extra) t->at(at, std::move(extra));
  return t;
}

TEST(AssistTimeStop, HoldsForItsRunsAndReleasesAndACallThatEndsEarlyOrIsTakenAwayLeavesTheOpponentFree) {
  using assistkit::frames;
  const std::vector<int> once55{55};
  {
    SCOPED_TRACE("the whole call");
    assistkit::Kit k(pauseAssist());
    k.call();
    k.runTo(64);
    EXPECT_EQ(k.framesOf("stop", 2), frames(20, 55));
    EXPECT_EQ(k.framesOf("idle", 2), once55) << "released from standing to standing";
    EXPECT_EQ(k.ended(), "removeSelf");
  }
  struct Case {
    const char* name;
    display::Script resets;  // the movie's own frame-1 resets, before the stop's
    bool finishOn30;         // the call ends on frame 30; else the engine takes the assist away after it
    int releasedOn;
  };
  const Case cases[] = {
      {"the call ends on frame 30", {}, true, 30},
      {"the engine takes the assist away after frame 30", {}, false, 30},
      {"frame 1's run stops before the stop's script", [](display::Clip& r) { r.child("no such child"); }, true, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assistkit::Kit k(pauseAssist(c.resets, c.finishOn30 ? routines::assist::finish() : display::Script{}, 30));
    std::shared_ptr<display::Clip> root = k.owner->attackers.assistRoot();
    k.call();
    k.runTo(30);
    if (!c.finishOn30) k.h.match().removeAssist(1);
    k.h.step(40);
    EXPECT_EQ(k.framesOf("stop", 2), frames(20, 30));
    EXPECT_EQ(k.framesOf("idle", 2), std::vector<int>{c.releasedOn}) << "released once, when the call is over";
    EXPECT_FALSE(root->hasFrameHandler("velMoraHandler"));
    EXPECT_EQ(k.opp->actionState(), api::action_state::standing) << "the opponent stands free to act";
  }
}

TEST(TimeStopSignal, AFighterSignalsWhileALiveAttackerOfThatExactNameStandsInItsList) {
  auto marker = [] { return std::make_shared<display::Timeline>(5); };
  assistkit::Kit k(pauseAssist());
  for (const char* name : {"velmora", "Velmora", "velmora2"}) {
    auto clip = routines::attackerClipOf(marker(), "test::Marker")();
    clip->setName(name);
    k.owner->bodyClip()->addChild(clip);
    static_cast<api::FighterMcCtrler&>(*k.owner->mc).addAttacker(name);
    k.h.step();
    const bool exact = std::string(name) == routines::kTimeStopSignal;
    EXPECT_EQ(routines::signalsTimeStop(*k.owner->mc), exact) << name;
    EXPECT_EQ(routines::timeStopSignalled(k.assister()), exact) << name;
    k.h.step(6);
    EXPECT_FALSE(routines::timeStopSignalled(k.assister())) << name << ": played out, dropped";
  }
  // The target's own list counts as well.
  auto clip = routines::attackerClipOf(marker(), "test::Marker")();
  clip->setName("velmora");
  k.opp->bodyClip()->addChild(clip);
  static_cast<api::FighterMcCtrler&>(*k.opp->mc).addAttacker("velmora");
  k.h.step();
  EXPECT_FALSE(routines::signalsTimeStop(*k.owner->mc));
  EXPECT_TRUE(routines::timeStopSignalled(k.assister()));
}

// ---- the standing-lock time stop ------------------------------------------------------------------------

// One run of the standing lock on an opponent outside the hurt-state labels, after the gravity write: the pause
// freeze's run with the standing label played in place of the hold.
const std::vector<std::string> kStandingLockRun = [] {
  std::vector<std::string> run = kPauseRun;
  run[0] = "gotoAndPlay \"站立\"";
  return run;
}();

TEST(StandingLock, EveryRunWritesTheGravityThenLocksTheOpponentStandingOrPlaysItsHurtReactionOn) {
  // Each case: where the opponent's body stands when the clip starts, the gravity the row writes, and what each
  // of the six runs (clip frames 4 to 9) does after the gravity write (L: back to standing with the move ended
  // and the flags reset, P: played on from its frame).
  struct Case {
    const char* name;
    api::FrameRef start;
    bool gravity;
    const char* runs;
  };
  const Case cases[] = {
      {"in a move: sent back to standing on every run", "砍1", false, "LLLLLL"},
      {"guarding, with the gravity kept on", "防御", true, "LLLLLL"},
      // Played on, the get-up ends in standing, which is locked like any other label from then on.
      {"getting up: played on while it shows a hurt-state label", 1274, false, "PPLLLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit k;
    k.h.play(2, c.start);
    k.spawn(routines::standingLockTimeline({.freezeEnd = 9, .lock = {.gravity = c.gravity}}));
    k.h.step(8);
    std::string runs;
    for (int f = 4; f <= 9; ++f) {
      std::vector<std::string> run = k.did(f);
      ASSERT_FALSE(run.empty()) << "frame " << f;
      EXPECT_EQ(run[0], std::string("isApplyG ") + (c.gravity ? "true" : "false")) << "frame " << f;
      run.erase(run.begin());
      if (run == kStandingLockRun)
        runs += 'L';
      else if (run.size() == 1 && run[0].rfind("gotoAndPlay ", 0) == 0 && run[0] != kStandingLockRun[0])
        runs += 'P';
      else
        runs += '?';
    }
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(StandingLockStop, MarksTheOwnerRunsTwoHundredSeventyOneTimesThenSendsTheOpponentFlyingAndSwitchesTheForm) {
  Kit k;
  k.h.play(2, "砍1");
  k.spawn(routines::standingLockTimeline({}));  // heavenQUENTH's row: the defaults
  std::vector<int> marked;                      // the clip frames on which the owner's root reads shiting true
  for (int f = 2; f <= 277; ++f) {
    k.h.step();
    if (k.owner->root->get("shiting").isTrue()) marked.push_back(f);
  }
  EXPECT_EQ(marked, testkit::range(2, 274));
  EXPECT_TRUE(k.owner->root->get("shiting").isBool()) << "written false, not left unset";
  std::vector<int> runs;
  for (int f = 1; f <= 277; ++f)
    if (!k.did(f).empty() && k.did(f)[0] == "isApplyG false") runs.push_back(f);
  EXPECT_EQ(runs, testkit::range(4, 274));
  EXPECT_TRUE(k.did(3).empty() && k.did(1, 0).empty());
  // The release: the flag, the opponent to "击飞", the owner to root frame 3, in this order.
  EXPECT_EQ(k.did(275, 0), (std::vector<std::string>{"shiting=false", "gotoAndPlay \"击飞\"", "doZarvu 3"}));
  EXPECT_EQ(k.h.bodyLabel(2), "击飞");
  ASSERT_EQ(k.h.events("form").size(), 1u);
  EXPECT_EQ(k.h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(k.did(276, 0), std::vector<std::string>{"removeSelf"});
  EXPECT_EQ(testkit::droppedOf(k.h, "ts").first, "removeSelf");
}

TEST(StandingLockStop, ARowThatMakesNoSenseIsAnErrorNamingTheFault) {
  struct Case {
    routines::StandingLockStop row;
    const char* says;
  };
  const Case cases[] = {
      {{.handler = ""}, "needs a handler key"},
      {{.ownerFlag = ""}, "no owner root flag"},
      {{.endLabel = ""}, "no label to send the opponent to"},
      {{.freezeEnd = 3}, "freeze end 3 leaves no run after frame 3"},
      {{.toForm = 1}, "form frame 1 is not a form frame"},
  };
  for (const Case& c : cases) {
    try {
      routines::standingLockTimeline(c.row);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(TimeStopRow, ARowThatMakesNoSenseIsAnErrorNamingTheHandlerAndTheFault) {
  struct Case {
    TimeStop row;
    const char* says;
  };
  const Case cases[] = {
      {{.handler = "", .freezeEnd = 5}, "needs a handler key"},
      {{.handler = "t1", .freezeEnd = 5, .step = {}}, "no freeze step"},
      {{.handler = "t2", .freezeStart = 3, .freezeEnd = 3}, "freeze end 3 is not after freeze start 3"},
      {{.handler = "t3", .freezeStart = 0, .freezeEnd = 3}, "freeze start 0 lies outside"},
      {{.handler = "t4", .freezeEnd = 8, .frames = 6}, "freeze end 8 lies outside the clip's frames 1 to 6"},
      {{.handler = "t5", .reach = routines::Reach::assist, .freezeStart = 1, .freezeEnd = 5},
       "an assist's freeze cannot start on frame 1"},
      {{.handler = "t6",
        .reach = routines::Reach::assist,
        .ownerSlots = {Slot::bisha},
        .freezeStart = 2,
        .freezeEnd = 5},
       "an assist closes no owner slots"},
  };
  for (const Case& c : cases) {
    try {
      routines::timeStopTimeline(c.row);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
      if (!c.row.handler.empty()) {
        EXPECT_NE(m.find("time stop " + c.row.handler + ":"), std::string::npos) << m;
      }
    }
  }
}

}  // namespace

namespace {

// The three forms of the action-flag reset on an opponent that guards, dashes, moves in the air and has a
// counter armed: what each clears, and whether the next hit plays the plain reaction.
TEST(FlagReset, EachFormClearsItsFlagsAndAllButTheRewindsArmThePlainReaction) {
  struct Case {
    routines::FlagReset form;
    bool guardsCleared;
    std::optional<std::string> hurtAction;
  };
  const Case cases[] = {{routines::FlagReset::full, true, "被打"},
                        {routines::FlagReset::frameHold, false, "被打"},
                        {routines::FlagReset::keepHurt, true, "招21"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.form));
    Kit k;
    k.opp->windows.setDefensing(true);
    k.opp->windows.setDashing(true);
    k.opp->windows.setDefenseHiting(true);
    k.opp->windows.setAirMove(true);
    k.opp->windows.setHurtAction("招21");
    routines::resetActionFlags(*k.opp->mc, c.form);
    EXPECT_EQ(k.opp->action->isDefensing(), !c.guardsCleared);
    EXPECT_EQ(k.opp->action->isDefenseHiting(), !c.guardsCleared);
    EXPECT_FALSE(k.opp->action->isDashing());
    EXPECT_FALSE(k.opp->action->airMove());
    EXPECT_EQ(k.opp->action->hurtAction(), c.hurtAction);
  }
}

}  // namespace
