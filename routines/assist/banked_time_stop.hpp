// The banked frame-hold time stop of an assist: the target is held on the frame its body shows, the game
// falls silent for a while, every hit point the target loses is handed back at once and written into a bank,
// and when time resumes the target is released and the whole bank is taken from it in one write; with
// something banked, the target is then shown being hit (the hurt hold), else the call ends.
//
// Its pieces, on the assist's root clip (fields "unbs", "thp", "fthp" as the movies name them):
//   set-up     unbs = true (the target's presentation not yet ended), thp = the target's hp (the reference),
//              fthp = 0 (the bank)
//   on-step    the game silenced, the freeze step registered as a per-frame handler (a later on-step's
//              registration changes nothing), the assist's effect.slowDown(slowRate)
//   freeze     the frame-hold freeze of time_stop.hpp (all seven hurt labels spared, the frame-hold flag
//              reset), then the banking: an hp below thp adds thp - hp to fthp and writes hp back to thp
//   sound back the game as loud as it was before the stop silenced it
//   release    the handler removed, the freeze release of time_stop.hpp (gravity back; standing set or a
//              label that contains "防御": idle; a hurt label: nothing; else played on from its frame), then
//              hp - fthp in one write, never below 0; the slow motion ended, and the sound back if it is not
//              yet
//   empty bank finish() when fthp is 0
//   hurt show  the hurt hold (an InstantKill row without its hit-point write)
//
//   row                              set-up  on-steps         sound back  release  empty bank  hurt show
//   quenth_over_heaven (270 runs)        251  255 256 257 258         453      525         526  527 528 545
//   pelvast_vel_mora_b (68 runs)           2  130                     173      198         199  200 201 214
//
// pelvast_vel_mora_b adds its marker attacker "velmora" (time_stop.hpp's kTimeStopSignal) after its on-step,
// so that while the stop runs its owner signals it.
//
// The handler registered on the first on-step first runs on the next frame, before that frame's scripts;
// its last run is on the release frame, whose script then removes it. What a movie adds to one of these
// frames before addBankedTimeStop runs before the row's statements there, what it adds after runs after
// them (an entrance effect before or after the set-up, a marker attacker after the on-step).
//
// The silence is a hold on the match's sound service (media::SoundService::holdSilence): two stops that
// overlap leave the game as loud as it was before the first. A call that ends while the stop holds the
// target (the engine brings an ended call's root back to frame 1) ends the stop on frame 1: the target is
// released and the bank taken as at the release, the sound and the rate of the game come back, and no hurt
// is shown; should frame 1's run stop before (a reset of the movie's that reaches a missing object), the
// freeze step ends the stop on the next frame instead of holding on.
#pragma once

#include <string>
#include <vector>

#include "display/display.hpp"
#include "routines/assist/assist.hpp"

namespace routines {

struct BankedTimeStop {
  // The handler's key on the root; it names the handler and means nothing else.
  std::string handler = "velMoraHandler";
  int setupAt = 0;
  std::vector<int> onSteps = {};
  int soundBackAt = 0;
  int releaseAt = 0;
  int emptyBankEndAt = 0;
  // The hurt show after a non-empty bank; its zeroHp is ignored (the bank already took the hit points).
  InstantKill hurtShow = {};
  double slowRate = 2;
  // The freeze step and the release; the defaults are both rows'.
  FrameHold hold = {};
  FreezeRelease release = {.gravityBack = true, .guard = FreezeRelease::Guard::contains, .spares = HurtList::all};
};

// Adds the row's scripts. A row that makes no sense (an empty handler key, no on-step, frames outside the
// call or out of the order set-up < on-steps < release < empty bank < hurt show, the sound back before the
// first on-step or after the release) is an std::invalid_argument naming the handler and the frame.
void addBankedTimeStop(display::Timeline& timeline, const BankedTimeStop& row);

// Ends a stop that runs on this root as its release does, without a hurt show; a root with no stop running
// is left alone. The movie's way out when a path of its own leaves a stop early.
void endBankedTimeStop(display::Clip& root, const BankedTimeStop& row);

}  // namespace routines
