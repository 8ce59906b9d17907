// pelvast_fel_drosk: an assist that rains one long run of small, fast blows on the target, then a heavy one.
//
//   frame 1        stop: the rest between calls (nothing to reset)
//   frames 2-67    the figure rushes out: nothing happens
//   frames 68-171  the barrage hit window: a frame whose question finds a hit of "feldrosk0" keeps the
//                  handler "speedUpHandler" on (a target being hit is re-armed on every frame) and takes 4 of
//                  the target's energy, never below 0; a frame that finds none switches the handler off
//   frame 172      the handler off, whatever came before
//   frames 175-180 the heavy blow "feldrosk" (never asked for)
//   frame 219      finish()
//
// The blows "feldrosk0" stand on frames 67 to 170, a new one on each frame, so that the barrage lands a hit on
// every frame of contact; a hit in the engine step of frame f is found by the question of frame f + 1. Both
// hit areas reach from just in front of the figure to 320 px ahead, chest high.
#include "routines/kit/clip_kit.hpp"

namespace pelvast_fel_drosk {

constexpr int kFrames = 219;
constexpr display::Rect kReach{20, -130, 300, 100};

routines::AssistMovie movie() {
  using namespace routines;
  const BarrageWindow window{
      .name = "pelvast_fel_drosk", .move = "feldrosk0", .from = 68, .to = 171, .energyPerHit = 4, .offAt = 172};
  return AssistMovie("pelvast_fel_drosk", kFrames)
      .moves({{"feldrosk0", moveDef(5, 2, 0.25, 0, 1000, 0, false)}, {"feldrosk", moveDef(30, 3, 5, 0, 0, 1, false)}})
      .span(window.from - 1, kFrames, "", "the barrage and its last blow",
            {
                // A new blow on each frame, so that each frame of contact lands a hit.
                blows("feldrosk0", window.from - 1, window.to - window.from + 1, 1, kReach),
                barrageWindow(window),
                area("feldrosk", 175, 180, kReach),
                at(kFrames, assist::finish()),
            });
}

}  // namespace pelvast_fel_drosk

FC_ASSIST(pelvast_fel_drosk::movie)
