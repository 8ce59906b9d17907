// Time stops: the pieces with which a clip holds the opposing fighter still for a span of frames, unless the
// opponent is being hit or is down, and the clip (an attacker clip or an assist's root) that runs such a
// freeze.
//
// Every freeze is a per-frame step on the opponent, asked anew on each run (its root clip, body "mc" and
// controllers may change between frames). Its pieces:
//
//   hurt-state labels  "被打", "击飞", "击飞_倒", "击飞_落", "击飞_弹", "击飞_起", "起身": while the opponent's
//                      body shows one of them the step leaves it to its reaction. Some steps and releases
//                      spare only the first five (up to "击飞_弹").
//   action-flag reset  on the opponent's live FighterAction: isDefensing, isDashing, isDefenseHiting,
//                      airMove = false, hurtAction = "被打" (a counter or dodge that the opponent had armed is
//                      lost: the next hit plays the plain being-hit reaction). The frame-hold form writes only
//                      isDashing, airMove and hurtAction.
//   pause freeze       stop(), endBisha(), endAct(), stopMove(), dashStop(), then the reset; gravity is left
//                      to the engine, so an opponent held in the air still falls.
//   frame-hold freeze  gotoAndStop(current frame), isApplyG(false), stopMove(), dashStop(), the stop's one
//                      endBisha(), the frame-hold reset; and, whatever the label, endAct() and actionState 13.
//   freeze release     the end of a stop: gravity back and a landing label armed (where the row says so),
//                      then to standing (idle) from "站立", "走", "落地" or a guard label, otherwise played on
//                      from the frame it was held on (or left alone in a spared label).
//
// The copies, one row each:
//
//   白衣Pelvast's 一秒时停 to 五秒时停 (attacker clips, reach rootFields): the owner's bisha nulled first;
//       freeze 1 to 43, 72, 105, 140 or 184; pause freeze sparing all seven, played on; no release (the end
//       hit 时停结束 sets the opponent going)
//   pelvast_vel_mora_a (reach assist): freeze 19 to 55; pause freeze sparing the first five, left alone;
//       release with no guard test, no label left alone
//   Lorvand神父_Ferrund__gastrel's 元件26复制_18 (attacker clip, reach rootFields): freeze 3 to 97; pause
//       freeze sparing all seven, played on; release to standing also from a label that begins with "防御",
//       the first five left alone (the movie adds idle() on 96 and removeSelf() after the release)
//   Yavrosk's VEL_MORA__51 (attacker clip, reach fighter): freeze 2 to 81, the owner kept unhittable; frame
//       hold; release with gravity back, landing on "落地", to standing also from a label that contains
//       "防御", all seven left alone (the movie adds its root flags around the start and the release)
//   quenth_over_heaven and pelvast_vel_mora_b: banked_time_stop.hpp, on the frame hold and the release with
//       gravity back, a label that contains "防御", all seven left alone
//   pelvast's counter passage (two stage listeners of its body, reach fighter): a first hold of motion and
//       flags (hurt action null) while the own body shows "cbs" or "cbs2"; a second on the frame recorded at
//       1078 whatever the label, energy 0, actionState 13, banked (bankLoss); the bank taken at 1364
//       (takeBank); a counter cut off is released on the body's frame 1, gravity back, the bank taken
//   Calvoren版quenth's VELMORA_25 (attacker clip, reach fighter): the owner's bishaUP, bishaSUPER and zhao3
//       nulled; frame hold sparing all seven, its one endBisha while the backdrop is up, endAct without
//       actionState 13 (superState false), banked; release with gravity back, landing on "落地", a label that
//       contains "防御", the first five left alone, the bank taken and a finishing hit at 0
//   pelvast_6P's sj (attacker clip, reach rootFields): freeze 3 to 60; pause freeze sparing all seven, played
//       on; release to standing also from a label that begins with "防御", the first five left alone (the
//       movie adds removeSelf() on 62); its shting the same with freeze 3 to 150, played out
//   pelvast_6P's tswi, the hold-in-idle freeze: freeze 1 to 91; each run the release (no removal) and then
//       the pause freeze sparing the first five, in turn; its release is idle()
//   heavenQUENTH's 时停_125, the standing-lock time stop (StandingLockStop below): freeze 3 to 274, gravity
//       off, the owner's root flag shiting from frame 2 to the release on 275 ("击飞", root frame 3)
//   testurskel's 时删_5, the erase clip (StandingLockStop, time_erase.hpp): freeze 3 to 166, gravity on, shiting
//       from frame 2 to the release on 167 ("落地", root frame 2)
//   HadrunYevrane's 大蛛网_gif_30 and 定_31 (attacker clips, reach rootFields): freeze 3 to 218 or 300; pause
//       freeze sparing all seven, played on; release to standing also from a label that begins with "防御",
//       the first five left alone; the end hit (时停结束, 击飞) on the three frames after the release
//
// The standing-lock freeze does not hold the opponent on its frame: on every run it sets the opponent's
// gravity (off: an opponent in the air stays where it is) and, outside the seven hurt-state labels, sends it
// back to its standing label with gotoAndPlay("站立"), ends its presentation, move, motion and dash and
// resets its flags; in a hurt-state label it plays on from its frame. Its clip marks the owner's root while
// it runs and at its end sends the opponent to a label and switches the owner to a form frame.
//
// Selbrin's time rewind Quelmarn_26 is no freeze: it plays the opponent's body backwards, and on each frame
// ends the opponent's presentation, motion and dash and makes the keepHurt reset.
//
// A timed clip of a fighter (a cooldown-shaped attacker clip that also closes the owner's special):
//
//   const routines::TimeStop oneSecond{.handler = "velMoraHandler", .ownerSlots = {api::Slot::bisha},
//                                      .freezeStart = 1, .freezeEnd = 43, .frames = 46};
//   auto t = routines::timeStopTimeline(oneSecond);
//   t->place("时停结束", 44, 46, routines::box(kEverywhere));   // the end hit that sets the opponent going
//   body.place("一秒时停", 602, 602, routines::attackerClipOf(t, "一秒时停_31"));
//
// The handler registered on freezeStart first runs on the next frame, before that frame's scripts; its last
// run is on freezeEnd, whose script then removes it: freezeEnd − freezeStart runs. Each run nulls the owner's
// slots (in order) and makes the owner unhittable (where the row says so), then runs the step, then the
// per-run extra. With a release, freezeEnd's script runs it after the removal. What a movie adds to one of
// these frames before addTimeStop runs before the row's statements there, what it adds after runs after them
// (a shine after the start, a flag before the release, removeSelf() after it).
//
// On an assist's root a stop must not outlive its call: a call that ends before freezeEnd (the engine brings
// the root back to frame 1, also when it takes the assist away) ends the stop on frame 1 as freezeEnd would,
// release included; should frame 1's run stop before, the next run of the step ends it instead of holding on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "engine_api/names.hpp"
#include "engine_api/slots.hpp"

namespace routines {

// Which hurt-state labels a step or release spares.
enum class HurtList {
  all,        // the seven, "被打" to "起身"
  firstFive,  // "被打" to "击飞_弹": an opponent rising ("击飞_起") or getting up ("起身") is held like any other
};

// Is this label (exact text) one of the hurt-state labels of that list.
bool showsHurtState(std::string_view label, HurtList list = HurtList::all);

// The labels from which a freeze release sends the opponent to standing.
bool inStandingSet(std::string_view label);

// The opponent of a freeze. Each accessor reaches its object anew and stops the current run when it is
// missing; a step uses it within one run and keeps nothing.
struct FreezeTarget {
  std::function<display::Clip&()> body{};
  std::function<api::FighterMcCtrler&()> mc{};
  std::function<api::EffectCtrler&()> effect{};
  std::function<api::Fighter&()> fighter{};
};

// How a time-stop clip reaches its controller and the opponent's controllers.
enum class Reach {
  rootFields,  // an attacker clip; the opponent's root clip fields "$mc_ctrler" and "$effect_ctrler"
  fighter,     // an attacker clip; the opponent's Fighter: getTargetSP().getCtrler().getMcCtrl(), getEffectCtrl()
  assist,      // an assist's root; getTarget().getCtrler().getMcCtrl(), getEffectCtrl() (assist.hpp)
};

// The opponent of the owner whose FighterCtrler that is: its root clip `target`, that clip's body "mc" (the
// member, or the child of that name on a root that keeps no member); its controllers by `road` (rootFields or
// fighter); its Fighter through getTargetSP(). The controller must outlive the run.
FreezeTarget opponentOf(api::FighterCtrler& owner, Reach road = Reach::rootFields);
// The same from an attacker clip's controller (owner_fighter_ctrler).
FreezeTarget opponentOf(api::AttackerCtrler& clip, Reach road = Reach::rootFields);
// The target as an assist's time stop sees it: body through the owner's controller, the rest through
// getTarget().
FreezeTarget opponentOf(api::AssisterCtrler& assist);
// The target's body as an assist reaches it: owner_fighter_ctrler.target.mc.
display::Clip& targetBody(api::AssisterCtrler& assist);

// The time-stop signal: a live attacker of this name (exact text) in a fighter's attacker list says that the
// fighter stops time. A fighter's stop clip runs under it, or an assist adds a marker clip of it for its owner.
inline constexpr const char* kTimeStopSignal = "velmora";
// Does the fighter whose FighterMcCtrler that is signal a time stop (getAttacker("velmora") is live).
bool signalsTimeStop(api::FighterMcCtrler& fighter);

// The forms of the action-flag reset.
enum class FlagReset {
  full,       // isDefensing, isDashing, isDefenseHiting, airMove false, hurtAction "被打"
  frameHold,  // isDashing, airMove false, hurtAction "被打": guard flags are left alone
  keepHurt,   // isDefensing, isDashing, isDefenseHiting, airMove false: the hurt action is left as it is
};
// `hurt` is what the reset leaves in hurtAction: "被打", or null where a stop clears it.
void resetActionFlags(api::FighterMcCtrler& opponent, FlagReset form = FlagReset::full,
                      api::NullableLabel hurt = api::label::hurt);

// The pause freeze step.
struct PauseFreeze {
  HurtList spares = HurtList::all;
  // An opponent showing a spared label: played on from its current frame on every run (so that a reaction
  // the freeze interrupted resumes), or left untouched.
  bool playOnWhenSpared = true;
};
// One run: true when the opponent was held.
bool pauseFreeze(FreezeTarget& opponent, const PauseFreeze& how = {});

// The frame-hold freeze step.
struct FrameHold {
  HurtList spares = HurtList::all;
  // The stop's one endBisha(): made on a held frame while `pending` (below) is set and this test passes;
  // `pending` is then cleared. Default: the opponent's actionState reads 12 or 13 (special or super).
  std::function<bool(FreezeTarget&)> endBishaWhen = {};
  // Whatever the label, after the hold: endAct() and actionState = 13 ...
  bool markActing = true;
  // ... or, without the state, endAct() alone.
  bool superState = true;
};
// One run: true when the opponent was held. `pending` is the stop's "presentation not ended yet" flag.
bool frameHoldFreeze(FreezeTarget& opponent, bool& pending, const FrameHold& how = {});

// Damage banking: on every held frame hit points below the reference are written back to the reference and
// what that hands back is added to the bank (nothing once the match is decided: the engine then refuses the
// write, so the bank stops at a knock-out); at the release the whole bank is taken in one write, never below
// 0, so that every test of hp == 0 sees a bank larger than what was left.
void bankLoss(api::Fighter& target, double reference, double& bank);
void takeBank(api::Fighter& target, double bank);

// The freeze release.
struct FreezeRelease {
  // First, before the label is read: the opponent's gravity back on (isApplyG(true)) ...
  bool gravityBack = false;
  // ... then, when given, its landing label armed (setTouchFloor(label, true)).
  std::optional<std::string> landOn = std::nullopt;
  // Which guard labels also go to standing.
  enum class Guard {
    none,
    contains,    // any label that contains "防御"
    beginsWith,  // a label that begins with "防御"
  };
  Guard guard = Guard::none;
  // The labels that get no call at all; none: every label outside the standing set is played on, hurt
  // labels included.
  std::optional<HurtList> spares = std::nullopt;
};
void releaseFreeze(FreezeTarget& opponent, const FreezeRelease& how = {});

// The standing-lock freeze step.
struct StandingLock {
  // The gravity written on the opponent on every run, whatever it shows.
  bool gravity = false;
};
// One run: true when the opponent was sent back to standing.
bool standingLockFreeze(FreezeTarget& opponent, const StandingLock& how = {});

// Work of a time-stop clip on one frame: the clip and the opponent, reached for this run.
using FreezeWork = std::function<void(display::Clip& clip, FreezeTarget& opponent)>;

FreezeWork pauseFreezeStep(PauseFreeze how = {});
// The frame-hold step, its pending flag kept on the clip in member `pendingMember`: pending until the
// member reads false (so a fresh clip starts pending; a clip that runs several stops writes true again).
FreezeWork frameHoldStep(FrameHold how = {}, std::string pendingMember = "unbs");
FreezeWork releaseStep(FreezeRelease how = {});
FreezeWork standingLockStep(StandingLock how = {});
// The opponent sent to standing (idle()): a release that holds nothing back.
FreezeWork idleStep();
// The works in turn, each on the opponent as the one before left it.
FreezeWork inTurn(std::vector<FreezeWork> works);

// One time-stop clip: the freeze's span on the clip's frames, what each run does, and the release.
struct TimeStop {
  // The handler's key on the clip; it names the handler and means nothing else.
  std::string handler = "velMoraHandler";
  // The clip and its roads to the opponent.
  Reach reach = Reach::rootFields;
  // The owner's slots that each run nulls first, whatever the opponent shows (bisha: no special starts
  // while time stands still). None: the owner's slots are left alone. Only an attacker clip closes them.
  std::vector<api::Slot> ownerSlots = {};
  // Each run, after the slots: the owner's own Fighter (the opponent's getCurrentTarget()) made unhittable.
  bool ownerUnhittable = false;
  int freezeStart = 1;  // the frame whose script registers the step
  int freezeEnd = 0;    // the frame whose script removes it, after that frame's run
  FreezeWork step = pauseFreezeStep();
  // More work of each run, after the step (a bank of hit points, a flag).
  FreezeWork extra = {};
  // Run once at freezeEnd, after the removal; none: the pause freeze without release, which leaves the
  // opponent held with the flags of the last run until something plays it.
  FreezeWork release = {};
  // The clip's length; 0: freezeEnd.
  int frames = 0;
};

// Adds the clip's scripts to a timeline (an assist's: routines::assistTimeline). A row that makes no sense
// (an empty handler key, no step, a span that does not end after it starts or lies outside the timeline, an
// assist's span that starts on its rest frame 1, owner slots on an assist) is an std::invalid_argument naming
// the handler and what is wrong.
void addTimeStop(display::Timeline& timeline, const TimeStop& row);
// Ends a stop that runs on this clip as freezeEnd does (the handler removed, then the release); a clip with
// no stop running is left alone. The movie's way out when a path of its own leaves a stop early.
void endTimeStop(display::Clip& clip, const TimeStop& row);
// A timeline of row.frames frames (freezeEnd when 0) carrying the row; the movie adds its art (the end hit,
// drawings) and makes instances with attackerClipOf.
std::shared_ptr<display::Timeline> timeStopTimeline(const TimeStop& row);

// The pause freeze with release in its attacker-clip form: frames 1 and 2 do nothing, frame 3 registers the
// pause freeze (every hurt-state label spared and played on), which runs on frames 4 to `release`; `release`
// removes it and releases the opponent: to standing from "站立", "走", "落地" or a label that begins with
// "防御", left alone in the first five hurt-state labels, played on from its frame otherwise. The clip has
// `frames` frames (`release` when 0).
//
//   pelvast_6P's sj: pauseFreezeWithRelease(60, 62), shting: pauseFreezeWithRelease(150)
//   HadrunYevrane's 大蛛网_gif_30: pauseFreezeWithRelease(218, 221), 定_31: pauseFreezeWithRelease(300, 303)
TimeStop pauseFreezeWithRelease(int release, int frames = 0);

// The standing-lock time stop, an attacker clip of freezeEnd + 2 frames: frame 1 does nothing; frame 2 sets
// the owner's root flag true (owner_fighter_ctrler.self); frame 3 registers the standing-lock freeze, which
// freezeEnd's script removes after its run there (freezeEnd - 3 runs); frame freezeEnd + 1 sets the flag
// false, sends the opponent's body to endLabel (gotoAndPlay) and switches the owner to root frame toForm
// (doZarvu), in this order; frame freezeEnd + 2 removes the clip. A clip that leaves the fight before its end
// frame (dropped by the engine, the owner's list cleared) still ends the stop on the next frame: the flag false,
// the opponent's gravity on, and the owner switched to toForm unless it shows it already, so that the owner is
// never left flagged in the form it took for the stop.
//
//   heavenQUENTH's 时停_125: {.freezeEnd = 274, .lock = {.gravity = false}, .endLabel = "击飞", .toForm = 3}
//   the erase clip 时删_5 of the time-erase fighters (time_erase.hpp):
//                           {.freezeEnd = 166, .lock = {.gravity = true}, .endLabel = "落地", .toForm = 2}
struct StandingLockStop {
  std::string handler = "velMora";
  std::string ownerFlag = "shiting";
  int freezeEnd = 274;
  StandingLock lock = {};
  std::string endLabel = "击飞";
  int toForm = 3;
};
// The row's timeline. An empty handler key, flag or end label, a freeze that ends before it runs once
// (freezeEnd < 4) or a form frame below 2 is an std::invalid_argument naming the handler and the fault.
std::shared_ptr<display::Timeline> standingLockTimeline(const StandingLockStop& row);

}  // namespace routines
