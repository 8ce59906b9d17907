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
#include "routines/kit/clip_kit.hpp"

namespace fulbrick {

using display::Clip;

constexpr int kFrames = 80;
constexpr const char* kCheck = "tembrol";
constexpr const char* kDone = "tembroled";
constexpr display::Rect kCheckBox{0, -150, 360, 150};

void contact(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (!routines::touchesTarget(root, a, kCheck) || root.get(kDone).isTrue()) return;
  routines::targetCtrler(a).setDirectToTarget();
  routines::targetMc(a).hurtFly(-70, 3);
  a.shake(3, 3);
  root.set(kDone, true);
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("fulbrick", kFrames)
      .span(2, kFrames, "", "the ghost step and the contact check",
            {
                at(
                    2, [](Clip& root) { root.set(kDone, false); }, assist::fx::ghostStep(), assist::fx::endShadow()),
                clip(kCheck, 40, 70, boxed(kCheckBox).as("Tembrol")),
                at(51, assist::fx::endGhostStep()),
                each(52, 64, contact),
                at(kFrames, assist::finish()),
            });
}

}  // namespace fulbrick

FC_ASSIST(fulbrick::movie)
