// pesvarn: an assist that opens with the cut-in and spawns a barrage clip at the target.
//
//   frame 1       stop
//   16, 38, 44    the cut-in opening: presentation without a face, its end, the shine 0x906038
//   60            the barrage "dwenlo" (Timeline_1, hit areas gjatm and gj2atm) spawned at the target's x
//                 moved by -40 along the owner's facing, at the assist's height, without gravity
//   90            the last frame: the clip plays out and comes back to rest on frame 1
//
// The assist keeps no state from one call to the next.
#include "routines/kit/clip_kit.hpp"

namespace pesvarn {

constexpr int kFrames = 90;
constexpr int kSpawnAt = 60;

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("pesvarn", kFrames)
      .moves({{"gj", moveDef(10, 2, 0, 0, 2000, 0, false)}, {"gj2", moveDef(20, 3, 4, 0, 2000, 0, true)}})
      .span(16, 44, "", "the cut-in opening", {cutIn()})
      .span(kSpawnAt, kSpawnAt, "", "the barrage, started at the target",
            {
                clip("dwenlo", kSpawnAt, kSpawnAt,
                     barrage({.frames = 45,
                              .blow = "gjatm",
                              .firstBlow = 5,
                              .count = 8,
                              .every = 3,
                              .finisher = "gj2atm",
                              .finisherFrom = 34,
                              .finisherTo = 37})
                         .as("Timeline_1")),
                at(kSpawnAt, assist::addAttacker(
                                 "dwenlo", {.x = api::Axis{.moveToTarget = true, .offset = -40}, .applyG = false})),
            });
}

}  // namespace pesvarn

FC_ASSIST(pesvarn::movie)
