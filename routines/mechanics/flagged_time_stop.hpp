// The flagged frame-hold time stop: a fighter's own time-stop attacker clip that holds the opponent on the
// frame its body shows, keeps its own fighter from being hit, and tells any movie that holds the owner's root
// clip that time stands still, through three Boolean flags on that root:
//
//   velMora   true from the start until the release: the owner holds its opponent in a stopped time
//   fd        the same span, written after velMora at the start and after the release at its end
//   shiting   true from the start until the tail's end, `tailEndAt − releaseAt` frames after the release
//
// Root clips do not declare the flags; this clip creates them by writing them, so a reader takes an absent
// flag as false (timeStopFlag). The body runs the clip under the instance name "velmora" (kTimeStopSignal of
// time_stop.hpp), which puts it in the owner's attacker list as the time-stop signal that other movies look
// for. The stop is a TimeStop row of time_stop.hpp (reach fighter, the owner kept unhittable, the frame hold)
// with the flags and the release below around it.
//
// Frames of a row (the canonical one: start 2, release 81, tail end 117):
//
//   start     velMora = true; the per-frame step registered (weakly: it ends with the clip); unbs = true (the
//             opponent's presentation not yet ended in this stop); fd = true; shiting = true
//   step      on frames start + 1 to release: the own fighter's isAllowBeHit = false, then the frame-hold
//             freeze of time_stop.hpp unchanged (all seven hurt labels spared; the stop's one endBisha when
//             the opponent's actionState reads 12 or 13; whatever the label, endAct() and actionState 13).
//             No damage banking: hit points the opponent loses during the stop stay lost.
//   release   velMora = false; the owner's setBishaSUPER() when the opponent shows exactly "站立" or "防御";
//             the own fighter hittable again when its actionState is below 15, 16 or 20 (a dash, 17 to 19 and
//             being hit or above keep it unhittable); the step removed; the opponent's isApplyG(true) and
//             setTouchFloor("落地", true); the freeze release (standing set or any label that contains
//             "防御": idle; a hurt label: nothing; else played on from its frame); then fd = false
//   tail end  shiting = false
//
//   row                          start  release  tail end
//   second-template fighter's       2       81       117
//   a longer copy                   2      270       306
//
// The clip never removes itself; the engine drops it when it has played out, which a row's length keeps
// after the tail end. A movie that needs more of the clip (labels a body sends it to, a drawing) takes the
// timeline from flaggedTimeStopTimeline(row) and adds to it.
//
// Three deliberate choices beyond the frame table:
// - A release whose opponent cannot be reached still writes its flags: velMora and fd are cleared and the
//   own fighter made hittable as far as it can be reached, so that a stop never leaves its flags set.
// - Overlapping runs on one owner (the body adds "velmora" again while an earlier run still holds) are one
//   stop: a run whose release comes while a later run of the same name lives in the owner's attacker list
//   leaves the opponent held, the owner unhittable and the flags set, and a run whose tail ends while a later
//   one lives leaves shiting set; the last run releases. Without this the first run's release would let the
//   opponent go (idle) and clear the flags while the later run still holds it.
// - A release that leaves the own fighter unhittable by its state does not leave it so for good: a watch on
//   the owner's root (a passage guard watch, "velMoraHitWatch") makes it hittable on the first frame that finds it
//   in a state the release makes hittable (it stands, attacks, guards ...). The watch ends there, or as soon as a later
//   run of the same owner holds (that run's release decides), or with the root; it outlives the clip.
#pragma once

#include <memory>
#include <string>

#include "display/display.hpp"
#include "routines/mechanics/time_stop.hpp"

namespace routines {

// The time-stop root flags.
namespace time_stop_flag {
inline constexpr const char* velMora = "velMora";
inline constexpr const char* fd = "fd";
inline constexpr const char* shiting = "shiting";
}  // namespace time_stop_flag

// Reads a time-stop flag of a root clip: true only when written true; an absent flag is false.
bool timeStopFlag(const display::Clip& root, const char* flag);

// One copy of the clip.
struct FlaggedTimeStop {
  // The step's key on the clip; it names the handler and means nothing else.
  std::string handler = "velMoraHandler";
  int startAt = 2;
  int releaseAt = 81;
  int tailEndAt = 117;
  // The clip's length; 0: tailEndAt (the engine drops a clip after the script of its last frame).
  int frames = 0;
};

// Adds the row's scripts to a timeline. A row that makes no sense (an empty handler key, frames out of the
// order 1 <= start < release < tail end <= the timeline's length) is an std::invalid_argument naming the
// handler and the frame.
void addFlaggedTimeStop(display::Timeline& timeline, const FlaggedTimeStop& row);

// A timeline of row.frames frames carrying the row.
std::shared_ptr<display::Timeline> flaggedTimeStopTimeline(const FlaggedTimeStop& row);

// Makes instances of the clip class built from the row alone; each has the callable member
// "setAttackerCtrler".
display::Factory flaggedTimeStopClip(const FlaggedTimeStop& row, std::string className);

}  // namespace routines
