// The passage guard: what a passage started, taken back when the passage is cut short, built once.
//
// Every row is a per-frame handler, keyed by the row's `handler`, that looks on each displayed frame at where
// its passage stands and takes one step (GuardStep): keep (the passage goes on: the row's per-frame work
// runs, if it has one), end (nothing is left to take back: the handler goes) or undo (the passage was cut
// short: the handler goes, then the row's undo runs, once). A row is of one of three kinds.
//
// A guard that undoes state: a passage that sets something that must not outlive it (a root flag that opens
// hidden moves or locks others, a hidden opponent, a continuous shake) undoes it on its undo frame. When the
// body leaves the passage before that frame (it is hit, or the engine plays another move) the undo frame
// never runs and the state stays. The guard closes that gap: armed on the frame that sets the state, it looks
// at the body's frame on every displayed frame, and on the first run that finds it outside the passage
// (frames `from` to `undoAt`) runs the undo and ends. The undo frame disarms it, so the undo runs once on
// either road: there as the passage's own statements, or from the guard; a run that finds the body on the
// undo frame without the disarm having run (a statement before it stopped the frame) holds, and the guard
// undoes once the body leaves that frame. A state of the fighter's root that
// must be taken back also when a change of form takes the body itself away (a pass-through) is guarded from
// the root (`onRoot`): the handler lives on the body's root, the body counts as gone once it no longer stands
// on that root, and the undo runs on the root.
//
// A per-frame work that ends with its span (`work`): the arming frame `from` starts it (its first run is on
// the next displayed frame), the end frame `undoAt` ends it after its run there, and it works only while the
// body shows frames `from` to `undoAt` − 1. A run that finds the body elsewhere (the move was cut short, or
// left by a cancel), the end frame included, ends it instead of working, so that no handler outlives its move.
//
// A watch that ends when some condition holds (`until`): no frames; on each run the row's test, asked of the
// clip the watch is armed on, says the step itself. The time stops arm two on the owner's root: one that
// waits for the stop clip to leave the fight early, one for the owner to reach a state in which it may be
// made hittable again.
//
// A follow-up that a passage opens (a cancel window into another span) is entered by a goto that takes
// effect at once, so the follow-up's first frame runs before the guard's next run: a follow-up that reads
// the state on its first frame still finds it, and the guard then takes it back.
//
//   const routines::PassageGuard rewind{.handler = "rewindUndo", .from = 635, .undoAt = 817,
//                                       .undo = routines::seq(fx::endBisha(), routines::showOpponent(true))};
//   .span(549, 818, "超必杀", "the time rewind",
//         {at(635, fx::bisha(true), routines::showOpponent(false)), guard(rewind),
//          at(817, fx::endBisha(), routines::showOpponent(true)), at(818, mc::idle())})
//   .span(442, 476, "招3", "hammer charge: strikes as soon as the opponent is within reach",
//         {at(442, mc::move(15, 0)), guard({.handler = "xx", .from = 442, .undoAt = 462, .work = reachWatch}),
//          label(462, "锤"), at(463, hammerStrike()), at(476, mc::idle())})
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/display.hpp"

namespace routines {

// What one run of a guard does.
enum class GuardStep {
  keep,  // the passage goes on: the row's work runs, if it has one
  end,   // nothing is left to take back: the handler goes
  undo,  // the passage was cut short: the handler goes, then the row's undo runs
};

struct PassageGuard {
  // The handler's key on the clip it lives on; it names the guard and means nothing else.
  std::string handler{};
  // A passage of frames: the frame that arms the guard (its first run is on the next displayed frame) and the
  // passage's own undo frame, which disarms it. A watch has neither.
  int from = 0;
  int undoAt = 0;
  // What the passage takes back when it is cut short, run on the clip the handler lives on.
  display::Script undo{};
  // The per-frame work of a span, run on the body on each run that finds it on frames from..undoAt − 1.
  display::Script work{};
  // The handler lives on the body's root (routines::holder), and the undo runs there.
  bool onRoot = false;
  // A watch: the step of each run, asked of the clip the watch is armed on.
  std::function<GuardStep(display::Clip& on)> until{};
};

// A row without a handler key, with neither an undo nor a work, whose undo frame is not after `from`, a watch
// with frames or on a root, or a work on a root, is an std::invalid_argument naming the handler.
void checkGuard(const PassageGuard& row);
// Arms the guard on the body clip (a watch: on the clip it watches from, the owner's root), from a script
// of the movie's own, or for a state that a test sets; arming an armed guard changes nothing. A row that
// makes no sense is checkGuard's error; a root guard on a body whose holder is no clip stops the run.
void armGuard(display::Clip& body, const PassageGuard& row);
// The same for a row made once and shared (a body's timeline holds it): arming copies nothing.
void armGuard(display::Clip& body, std::shared_ptr<const PassageGuard> row);
// Disarms it; a guard not armed is left alone.
void disarmGuard(display::Clip& body, const PassageGuard& row);
// Is the guard armed on the body (on its root for a root guard).
bool guardArmed(const display::Clip& body, const PassageGuard& row);

}  // namespace routines
