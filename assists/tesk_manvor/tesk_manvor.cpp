// tesk_manvor: a rolling figure that kills on contact. From frame 31 it walks toward the target at 4 px a
// frame while the target is more than 100 px away horizontally, and stands on its "loop" label when closer; a
// touch watch on its stone, armed again on every frame, sends the clip to "kill" as soon as the stone touches
// the target. The kill takes the target's hit points to 0 and holds its body on "被打".
//
//   frame 1        stop: the rest between calls; the assist's motion stopped (move(0, 0)), the walk
//                  "teskManvor" removed
//   frames 31-73   the stone "stone", from 120 px behind the figure to 120 px in front of it
//   frame 31       the walk started
//   "loop" 32      the walk cycle, to frame 60
//   frame 60       back to "loop"
//   "kill" 73      the walk removed, hit points 0, the body held on "被打" and armed (one frame, no second
//                  arming); frames 74-81 carry no script
//   frames 73-81   the hit area "teskmanvor" over the kill
//   frame 82       finish()
//
// The walk, on every frame while it runs: a target more than 100 px away horizontally (the vertical distance
// plays no part) turns the assist toward it and moves it 4 px a frame; a nearer one stops it and starts
// "loop" again; either way the stone's watch is armed again for "kill". Frames 61-72 are reached by no path:
// the cycle jumps back from 60, and the touch jumps to 73.
#include <cmath>
#include <string>

#include "engine_api/fighter.hpp"
#include "routines/kit/clip_kit.hpp"

namespace tesk_manvor {

using display::Clip;

constexpr int kFrames = 82;
constexpr int kWalkAt = 31, kLoopAt = 32, kCycleEnd = 60, kKillAt = 73;
constexpr double kNear = 100, kStep = 4;
constexpr const char* kWalk = "teskManvor";
constexpr const char* kStone = "stone";
constexpr display::Rect kStoneBox{-120, -100, 240, 100};

void walk(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (std::fabs(routines::target(a).x() - root.x) > kNear) {
    a.setDirectToTarget();
    a.move(kStep, 0);
  } else {
    a.move(0, 0);
    a.gotoAndPlay("loop");
  }
  a.setHitTarget(kStone, std::string("kill"));
}

routines::AssistMovie movie() {
  using namespace routines;
  // The stone stands from the walk to the kill, over the loop's label: one span, its labels as parts.
  return AssistMovie("tesk_manvor", kFrames)
      .moves({{"teskmanvor", moveDef(1, 10, 0, 0, 0, 1, false)}})
      .rest([](Clip& root) {
        assisterCtrler(root).move(0, 0);
        root.removeFrameHandler(kWalk);
      })
      .span(kWalkAt, kFrames, "", "the rolling stone, its loop and the kill of a target it reaches",
            {
                clip(kStone, kWalkAt, kKillAt, boxed(kStoneBox).as("Stone")),
                label(kLoopAt, "loop"),
                label(kKillAt, "kill"),
                at(kWalkAt, startRootHandler(kWalk, walk)),
                at(kCycleEnd, assist::gotoAndPlay("loop")),
                instantKill({.name = "tesk_manvor",
                             .frame = kKillAt,
                             .firstSteps = stopRootHandler(kWalk),
                             .zeroHp = true,
                             .armAgainAt = std::nullopt,
                             .endAt = kFrames,
                             .end = CallEnd::finish}),
                area("teskmanvor", kKillAt, kFrames - 1),
            });
}

}  // namespace tesk_manvor

FC_ASSIST(tesk_manvor::movie)
