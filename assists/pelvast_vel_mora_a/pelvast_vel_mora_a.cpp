// pelvast_vel_mora_a: an assist that pauses time for the target for 36 frames and then lets it go. It never
// hits, defines no move and keeps no state of its own: a pause freeze switched on and off by its frames.
//
//   frame 1    stop (the rest between calls); a stop still running when a call ends early ends here
//   frame 19   the freeze on (the step first runs on frame 20), then the shine 0xFFCCFF
//   20-55      the pause freeze, once a frame, 36 runs: a target outside the first five hurt labels ("被打"
//              to "击飞_弹") is held on its frame (stop), its presentation, act, motion and dash ended and its
//              action flags reset (its guard, dash and air move cleared, its hurt action "被打"); one in those
//              five is left alone; its gravity is never touched
//   frame 55   the freeze off and the release: standing from "站立", "走", "落地", else played on from the
//              frame it shows (hurt labels and guard labels too); then the shine again
//   frame 64   removeSelf()
//
// Whether the freeze runs is only whether its handler is registered on the root.
#include "routines/kit/clip_kit.hpp"

namespace pelvast_vel_mora_a {

constexpr int kFrames = 64;
constexpr api::Rgb kShine = 0xFFCCFF;  // a pale pink

routines::AssistMovie movie() {
  using namespace routines;
  namespace fx = assist::fx;
  return AssistMovie("pelvast_vel_mora_a", kFrames)
      .span(19, kFrames, "", "the time stop with its shines",
            {
                timeStop({
                    .handler = "velMoraHandler",
                    .reach = Reach::assist,
                    .freezeStart = 19,
                    .freezeEnd = 55,
                    .step = pauseFreezeStep({.spares = HurtList::firstFive, .playOnWhenSpared = false}),
                    .release = releaseStep({.guard = FreezeRelease::Guard::none, .spares = std::nullopt}),
                }),
                at(19, fx::shine(kShine)),
                at(55, fx::shine(kShine)),
                at(kFrames, assist::removeSelf()),
            });
}

}  // namespace pelvast_vel_mora_a

FC_ASSIST(pelvast_vel_mora_a::movie)
