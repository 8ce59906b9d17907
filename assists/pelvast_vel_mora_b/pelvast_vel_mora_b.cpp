// pelvast_vel_mora_b: an assist that stops time for 68 frames. The target is held on the very frame its
// body shows, the game falls silent for a while, every hit point the target loses is handed back at once and
// banked, and when time resumes the whole bank is taken from it in one go; with something banked the target
// is then shown being hit. While the stop runs, the marker clip "velmora" stands in the owner's attacker list:
// the time-stop signal that other movies read.
//
//   frame 1    stop (the rest between calls); a stop still running when a call ends early ends here
//   frame 2    the set-up of the banked stop (unbs, thp = the target's hp, fthp = 0), then the entrance:
//              ghostStep(), endShadow()
//   frame 124  endGhostStep()
//   frame 130  the on-step (the game silenced, the freeze step registered, slowDown(2)), then the marker
//              "velmora" added as an attacker without gravity
//   131-198    the frame-hold freeze with the banking, 68 runs
//   frame 173  sound back
//   frame 198  the release: gravity back, to standing from "站立", "走", "落地" or a label that contains
//              "防御", a hurt label left alone, else played on; then hp - fthp in one write (never below 0)
//   frame 199  finish() with nothing banked
//   200, 201   the hurt hold: the target held on "被打" and armed, armed again
//   frame 214  removeSelf()
//
// The marker plays 69 frames from frame 130, the stop's span, and the engine drops it when it has played out
// after the release; it has no script and no hit area, and the move "velmora" that bears its name is dealt
// by nothing.
#include "routines/kit/clip_kit.hpp"

namespace pelvast_vel_mora_b {

constexpr int kFrames = 214;
constexpr int kMarkerAt = 130;
constexpr int kMarkerFrames = 69;  // frames 130 to 198 of the root

routines::AssistMovie movie() {
  using namespace routines;
  namespace fx = assist::fx;
  return AssistMovie("pelvast_vel_mora_b", kFrames)
      .moves({{"velmora", moveDef(1, 10, 0, 0, 0, 1, true)}})
      .span(2, kFrames, "", "the banked time stop, signalled by its marker",
            {
                bankedTimeStop({.setupAt = 2,
                                .onSteps = {kMarkerAt},
                                .soundBackAt = 173,
                                .releaseAt = 198,
                                .emptyBankEndAt = 199,
                                .hurtShow = {.frame = 200, .armAgainAt = 201, .endAt = 214}}),
                at(2, fx::ghostStep(), fx::endShadow()),
                at(124, fx::endGhostStep()),
                clip(kTimeStopSignal, kMarkerAt, kMarkerAt, attacker(Reel(kMarkerFrames))),
                at(kMarkerAt, assist::addAttacker(kTimeStopSignal, {.applyG = false})),
            });
}

}  // namespace pelvast_vel_mora_b

FC_ASSIST(pelvast_vel_mora_b::movie)
