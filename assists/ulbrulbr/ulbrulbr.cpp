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
#include <memory>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/cooldown.hpp"
#include "routines/parts.hpp"

namespace ulbrulbr {

using display::Clip;
using display::Timeline;
namespace fx = routines::assist::fx;

constexpr int kFrames = 140;
constexpr int kSpawnAt = 127;

routines::MoveTable moves() {
  using routines::moveDef;
  return {{"krubo", moveDef(5, 2, 0, 0, 2000, 0, false)}, {"krubo2", moveDef(50, 3, 20, -5, 0, 1, true)}};
}

// The barrage: a hit-area holder, sixteen blows "krubo" and the last one "krubo2".
constexpr int kBarrageFrames = 50;
std::shared_ptr<const Timeline> barrage() {
  auto t = std::make_shared<Timeline>(kBarrageFrames);
  t->at(1, [](Clip&) {});
  // Each placement is a new instance, so each one hits once.
  for (int from = 3; from + 1 <= 34; from += 2) t->place("krubo", from, from + 1, routines::box());
  t->place("krubo2", 40, 43, routines::box());
  return t;
}

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    t->at(2, fx::bisha(false));
    t->at(50, fx::endBisha());
    t->at(64, fx::bisha(false));
    t->at(85, fx::endBisha());
    t->place("krubokrubokrubo", kSpawnAt, kSpawnAt, routines::attackerClipOf(barrage(), "UlbrUlbr::Timeline_1"));
    t->at(kSpawnAt,
          routines::assist::addAttacker("krubokrubokrubo", {.x = api::Axis{.moveToTarget = true, .offset = -35},
                                                            .y = api::Axis{.moveToTarget = true, .offset = -80},
                                                            .applyG = false}));
    return t;
  }();
  return routines::newAssistRoot(timeline, "UlbrUlbr::MainTimeline", moves());
}

}  // namespace ulbrulbr

FC_MOVIE(api::MovieKind::Assist, "UlbrUlbr", ulbrulbr::createRoot)
