// fulbrick: an assist that knocks the target away from its owner. Each call opens with a ghost step; then, on
// frames 52 to 64, the first contact of its check clip "tembrol" with the target's hurt box turns the target
// to face the owner, knocks it flying backwards (-70 along its facing, so away from the owner on either
// side) and shakes the screen, once per call. It defines no moves and writes no hit points.
//
//   frame 1        stop: the rest between calls
//   frame 2        "tembroled" false; the ghost step started, the afterimage trail ended
//   frames 40-70   the check clip "tembrol", reaching 360 px in front of the assist (tested for overlap only)
//   frame 51       the ghost step ended
//   frames 52-64   the contact test, the same on each frame
//   frame 80       finish()
#include <memory>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/parts.hpp"

namespace fulbrick {

using display::Clip;

constexpr int kFrames = 80;
constexpr const char* kCheck = "tembrol";
constexpr const char* kDone = "tembroled";
// The check clip in the assist's coordinates (x along its facing from its feet, y growing downward).
constexpr display::Rect kCheckBox{0, -150, 360, 150};

// One frame of the contact test: the first contact of the call knocks the target away.
void contact(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (!routines::touchesTarget(root, a, kCheck) || root.get(kDone).isTrue()) return;
  routines::targetCtrler(a).setDirectToTarget();
  routines::targetMc(a).hurtFly(-70, 3);
  a.shake(3, 3);
  root.set(kDone, true);
}

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    t->at(
        2, [](Clip& root) { root.set(kDone, false); }, routines::assist::fx::ghostStep(),
        routines::assist::fx::endShadow());
    t->place(kCheck, 40, 70, routines::box(kCheckBox, "fulbrick::Tembrol"));
    t->at(51, routines::assist::fx::endGhostStep());
    t->each(52, 64, contact);
    t->at(kFrames, routines::assist::finish());
    return t;
  }();
  return routines::newAssistRoot(timeline, "fulbrick::MainTimeline", {});
}

}  // namespace fulbrick

FC_MOVIE(api::MovieKind::Assist, "fulbrick", fulbrick::createRoot)
