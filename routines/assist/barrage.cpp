/*
 * Turns a per-frame handler on and off by whether the assist's move has just hit, and takes energy
 * from the target on the frames that report a hit. The choice is made anew on each frame of the
 * span, so a frame without a hit removes the handler an earlier hit had put there. The script on
 * offAt is needed for the case where the last frame of the span still reports a hit.
 */
#include "routines/assist/barrage.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/assist/assist.hpp"

namespace routines {

namespace {

[[noreturn]] void bad(const BarrageWindow& row, const std::string& what) {
  throw std::invalid_argument("barrage window " + row.name + ": " + what);
}

void validate(const display::Timeline& t, const BarrageWindow& row) {
  if (row.handler.empty()) bad(row, "no handler key");
  if (row.move.empty()) bad(row, "no move to ask for");
  if (row.from < 2 || row.to > t.totalFrames())
    bad(row, "barrage frames " + std::to_string(row.from) + " to " + std::to_string(row.to) +
                 " do not lie within the call's frames 2 to " + std::to_string(t.totalFrames()));
  if (row.to < row.from)
    bad(row, "barrage ends on " + std::to_string(row.to) + " before it starts on " + std::to_string(row.from));
  if (row.offAt <= row.to || row.offAt > t.totalFrames())
    bad(row, "off frame " + std::to_string(row.offAt) + " is not a frame of the call after the barrage's end " +
                 std::to_string(row.to));
  // The negated comparison refuses NaN as well as negative figures.
  if (!(row.energyPerHit >= 0)) bad(row, "an energy figure of " + std::to_string(row.energyPerHit) + " per hit");
}

// The handler: a target being hit is re-armed on every frame.
void rearm(display::Clip& root) {
  api::Fighter& t = target(assisterCtrler(root));
  // A target in another state is left alone, and nothing here sets the flag back to false.
  if (t.actionState() == api::action_state::beingHit) t.setIsAllowBeHit(true);
}

}  // namespace

void switchBarrageWindow(display::Clip& root, const BarrageWindow& row, bool on) {
  if (!on) {
    root.removeFrameHandler(row.handler);
    return;
  }
  display::Clip* raw = &root;  // the handler lives on the root and ends with it
  root.addFrameHandler(row.handler, [raw] { rearm(*raw); });
}

void addBarrageWindow(display::Timeline& timeline, const BarrageWindow& row) {
  validate(timeline, row);
  timeline.each(row.from, row.to, [row](display::Clip& root) {
    api::AssisterCtrler& a = assisterCtrler(root);
    if (!a.justHit(row.move)) {
      switchBarrageWindow(root, row, false);
      return;
    }
    switchBarrageWindow(root, row, true);
    if (row.energyPerHit > 0) {
      api::Fighter& t = target(a);
      // With 4 per hit, a target at 3 would come to -1 and is brought to 0 instead.
      t.setEnergy(std::max(0.0, t.energy() - row.energyPerHit));
    }
  });
  timeline.at(row.offAt, [row](display::Clip& root) { switchBarrageWindow(root, row, false); });
}

}  // namespace routines
