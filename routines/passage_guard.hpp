// The passage guard: what a body passage takes back on a late frame of its own, taken back also when the
// passage is cut short.
//
// A passage that sets something that must not outlive it (a root flag that opens hidden moves or locks
// others, a hidden opponent, per-frame handlers that act on either fighter, a continuous shake) undoes it
// on its undo frame. When the body leaves the passage before that frame (it is hit, or the engine plays
// another move) the undo frame never runs and the state stays. The guard closes that gap: armed on the frame
// that sets the state, a per-frame handler of the body looks at the body's frame on every displayed frame,
// and on the first run that finds it outside the passage (frames `from` to `undoAt`) runs the undo and ends.
// The undo frame disarms it, so the undo runs once on either road: there as the passage's own statements,
// or from the guard.
//
// A follow-up that the passage opens (a cancel window into another span) is entered by a goto that takes
// effect at once, so the follow-up's first frame runs before the guard's next run: a follow-up that reads
// the state on its first frame still finds it, and the guard then takes it back.
//
//   const routines::PassageGuard rewind{.handler = "rewindUndo", .from = 635, .undoAt = 817,
//                                       .undo = routines::seq(fx::endBisha(), routines::showOpponent(true))};
//   .span(549, 818, "超必杀", "the time rewind",
//         {at(635, fx::bisha(true), routines::showOpponent(false)), guard(rewind),
//          at(817, fx::endBisha(), routines::showOpponent(true)), at(818, mc::idle())})
#pragma once

#include <memory>
#include <string>

#include "platform/display/display.hpp"

namespace routines {

struct PassageGuard {
  // The handler's key on the body; it names the guard and means nothing else.
  std::string handler{};
  // The frame that sets the state and arms the guard; the guard's first run is on the next displayed frame.
  int from = 0;
  // The passage's own undo frame: it disarms the guard.
  int undoAt = 0;
  // What the undo frame takes back, run on the body clip.
  display::Script undo{};
};

// A row without a handler key or an undo, or whose undo frame is not after `from`, is an
// std::invalid_argument naming the handler.
void checkGuard(const PassageGuard& row);
// Arms the guard on the body clip (from a script of the movie's own, for a state that a test sets); arming an
// armed guard changes nothing. A row that makes no sense is checkGuard's error.
void armGuard(display::Clip& body, const PassageGuard& row);
// The same for a row made once and shared (a body's timeline holds it): arming copies nothing.
void armGuard(display::Clip& body, std::shared_ptr<const PassageGuard> row);
// Disarms it; a guard not armed is left alone.
void disarmGuard(display::Clip& body, const PassageGuard& row);
// Is the guard armed on the body.
bool guardArmed(const display::Clip& body, const PassageGuard& row);

}  // namespace routines
