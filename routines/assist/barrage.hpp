// The barrage hit window of an assist: on every frame of the barrage the assist asks whether the barrage's
// move has hit (justHit). On a frame that says yes it keeps its per-frame handler on, which re-arms the
// target whenever it is being hit (actionState 21: isAllowBeHit = true), so that a blow that stays in
// contact lands again and again instead of once, and it takes the row's energy from the target; on a frame
// that says no it switches the handler off. A later frame switches it off for sure.
//
//   row                  move polled   barrage frames   energy per reported hit   off for sure
//   barrage assist       "feldrosk0"   68 to 171        4                         172
//   requiem barrage      "drumvel1"    23 to 129        0 (energy untouched)      130
//
// The energy never goes below 0: a target with less than the row's figure left is brought to 0.
//
// The handler is registered on the root under the row's key: registering it again leaves one, removing it
// when it is off does nothing, and it ends with the root (the engine taking the assist away).
#pragma once

#include <string>

#include "display/display.hpp"

namespace routines {

struct BarrageWindow {
  std::string name = "barrage";            // names the row in errors
  std::string handler = "speedUpHandler";  // the handler's key on the root
  std::string move;                        // the move whose hits are asked for
  int from = 0;                            // the barrage frames, both ends included
  int to = 0;
  double energyPerHit = 0;  // taken from the target on each frame that reports a hit; 0: none
  int offAt = 0;            // the frame whose script switches the handler off whatever came before
};

// Switches the row's handler on (registered once) or off.
void switchBarrageWindow(display::Clip& root, const BarrageWindow& row, bool on);

// Adds the row's scripts. A row that makes no sense (an empty handler key or move, barrage frames outside the
// call or ending before they start, an off frame that is not after the barrage or lies outside the timeline,
// a negative energy figure) is an std::invalid_argument naming the row and what is wrong.
void addBarrageWindow(display::Timeline& timeline, const BarrageWindow& row);

}  // namespace routines
