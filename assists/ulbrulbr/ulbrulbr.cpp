// UlbrUlbr: an assist that shows two presentations and then spawns a barrage clip above the target.
//
//   frame 1       stop
//   2, 50         a presentation without a face, and its end
//   64, 85        a second one, and its end
//   127           the barrage "krubokrubokrubo" (Timeline_1, hit areas krubo and krubo2) spawned at the
//                 target, moved by -35 along the owner's facing and 80 up, without gravity
//   140           the last frame: the clip plays out and comes back to rest on frame 1
//
// The assist keeps no state from one call to the next.
#include "routines/kit/clip_kit.hpp"

namespace ulbrulbr {

constexpr int kFrames = 140;
constexpr int kSpawnAt = 127;

routines::AssistMovie movie() {
  using namespace routines;
  namespace fx = assist::fx;
  return AssistMovie("UlbrUlbr", kFrames)
      .moves({{"krubo", moveDef(5, 2, 0, 0, 2000, 0, false)}, {"krubo2", moveDef(50, 3, 20, -5, 0, 1, true)}})
      .span(2, 85, "", "two presentations",
            {
                at(2, fx::bisha(false)),
                at(50, fx::endBisha()),
                at(64, fx::bisha(false)),
                at(85, fx::endBisha()),
            })
      .span(
          kSpawnAt, kSpawnAt, "", "the barrage, started at the target",
          {
              clip("krubokrubokrubo", kSpawnAt, kSpawnAt,
                   barrage({.frames = 50,
                            .blow = "krubo",
                            .firstBlow = 3,
                            .count = 16,
                            .every = 2,
                            .finisher = "krubo2",
                            .finisherFrom = 40,
                            .finisherTo = 43})
                       .as("Timeline_1")),
              at(kSpawnAt, assist::addAttacker("krubokrubokrubo", {.x = api::Axis{.moveToTarget = true, .offset = -35},
                                                                   .y = api::Axis{.moveToTarget = true, .offset = -80},
                                                                   .applyG = false})),
          });
}

}  // namespace ulbrulbr

FC_ASSIST(ulbrulbr::movie)
