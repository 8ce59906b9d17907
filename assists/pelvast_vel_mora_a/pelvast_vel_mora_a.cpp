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
#include <memory>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/time_stop.hpp"

namespace pelvast_vel_mora_a {

namespace fx = routines::assist::fx;
using routines::HurtList;

constexpr int kFrames = 64;
constexpr api::Rgb kShine = 0xFFCCFF;  // a pale pink

const routines::TimeStop& timeStop() {
  static const routines::TimeStop row{
      .handler = "velMoraHandler",
      .reach = routines::Reach::assist,
      .freezeStart = 19,
      .freezeEnd = 55,
      .step = routines::pauseFreezeStep({.spares = HurtList::firstFive, .playOnWhenSpared = false}),
      .release = routines::releaseStep({.guard = routines::FreezeRelease::Guard::none, .spares = std::nullopt}),
  };
  return row;
}

std::shared_ptr<display::Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    routines::addTimeStop(*t, timeStop());
    t->at(19, fx::shine(kShine));
    t->at(55, fx::shine(kShine));
    t->at(64, routines::assist::removeSelf());
    return t;
  }();
  return routines::newAssistRoot(timeline, "pelvast_vel_mora_a::MainTimeline", {});
}

}  // namespace pelvast_vel_mora_a

FC_MOVIE(api::MovieKind::Assist, "pelvast_vel_mora_a", pelvast_vel_mora_a::createRoot)
