// pesvarn: an assist that opens with the cut-in and spawns a barrage clip at the target.
//
//   frame 1       stop
//   16, 38, 44    the cut-in opening: presentation without a face, its end, the shine 0x906038
//   60            the barrage "dwenlo" (Timeline_1, hit areas gjatm and gj2atm) spawned at the target's x
//                 moved by -40 along the owner's facing, at the assist's height, without gravity
//   90            the last frame: the clip plays out and comes back to rest on frame 1
//
// The assist keeps no state from one call to the next.
#include <memory>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/cooldown.hpp"

namespace pesvarn {

using display::Clip;
using display::Timeline;

constexpr int kFrames = 90;
constexpr int kSpawnAt = 60;

routines::MoveTable moves() {
  using routines::moveDef;
  return {{"gj", moveDef(10, 2, 0, 0, 2000, 0, false)}, {"gj2", moveDef(20, 3, 4, 0, 2000, 0, true)}};
}

// The barrage: a hit-area holder, eight blows "gj" and the last one "gj2".
std::shared_ptr<const Timeline> barrage() {
  return routines::barrageTimeline({.frames = 45,
                                    .blow = "gjatm",
                                    .firstBlow = 5,
                                    .count = 8,
                                    .every = 3,
                                    .finisher = "gj2atm",
                                    .finisherFrom = 34,
                                    .finisherTo = 37});
}

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    routines::addCutInOpening(*t);
    t->place("dwenlo", kSpawnAt, kSpawnAt, routines::attackerClipOf(barrage(), "pesvarn::Timeline_1"));
    t->at(kSpawnAt, routines::assist::addAttacker(
                        "dwenlo", {.x = api::Axis{.moveToTarget = true, .offset = -40}, .applyG = false}));
    return t;
  }();
  return routines::newAssistRoot(timeline, "pesvarn::MainTimeline", moves());
}

}  // namespace pesvarn

FC_MOVIE(api::MovieKind::Assist, "pesvarn", pesvarn::createRoot)
