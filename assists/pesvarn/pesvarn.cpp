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
#include "routines/parts.hpp"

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
constexpr int kBarrageFrames = 45;
std::shared_ptr<const Timeline> barrage() {
  auto t = std::make_shared<Timeline>(kBarrageFrames);
  t->at(1, [](Clip&) {});
  // Each placement is a new instance, so each one hits once.
  for (int from = 5; from + 2 <= 28; from += 3) t->place("gjatm", from, from + 2, routines::box());
  t->place("gj2atm", 34, 37, routines::box());
  return t;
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
