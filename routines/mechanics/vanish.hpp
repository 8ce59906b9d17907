// The vanish clip: an attacker clip that hides its owner's opponent (the opponent's root clip, the owner's
// FighterCtrler target) on some of its frames and shows it on others, and on its last scripted frame removes
// itself and shows the opponent again. Hiding writes the root clip's visible and nothing else of the opponent.
//
// Every copy is one row: the frames that hide, the frames that show, the end frame.
//
//   heavenQUENTH's 敌人消失_12:  {.hideAt = {1, 181}, .showAt = {180}, .endAt = 719}   hidden 717 frames
//   heavenQUENTH's 敌人消失_230: {.hideAt = {1, 2}, .showAt = {537}, .endAt = 538}     hidden 536 frames
//
// A clip that leaves the fight before its end (the engine drops it, the owner's list is cleared) would leave
// the opponent hidden for good. While the clip keeps the opponent hidden, a watch on the stage (registered on
// the hiding frame, keyed by the clip) looks on every frame whether the clip is still in the fight; once it is
// not, it shows the opponent again and removes itself. A clip that shows the opponent itself ends its watch.
#pragma once

#include <memory>
#include <vector>

#include "display/display.hpp"

namespace routines {

struct Vanish {
  std::vector<int> hideAt = {};
  std::vector<int> showAt = {};
  // removeSelf(), then the opponent shown.
  int endAt = 0;
};

// Adds the row's scripts to a timeline. No end frame, a frame outside the timeline or after the end, or a
// frame that both hides and shows is an std::invalid_argument naming the frame.
void addVanish(display::Timeline& timeline, const Vanish& row);

// A timeline of `frames` frames (endAt when 0) carrying the row; the movie adds its hit areas and makes
// instances with attackerClipOf.
std::shared_ptr<display::Timeline> vanishTimeline(const Vanish& row, int frames = 0);

}  // namespace routines
