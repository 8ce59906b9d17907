#include "routines/mechanics/passage_guard.hpp"

#include <memory>
#include <stdexcept>

#include "routines/mechanics/owner.hpp"

namespace routines {

void checkGuard(const PassageGuard& row) {
  // The name is made only for an error: a guard is checked each time it is armed.
  auto bad = [&](const std::string& what) {
    const std::string name = row.handler.empty() ? std::string("(no handler key)") : row.handler;
    throw std::invalid_argument("passage guard " + name + ": " + what);
  };
  if (row.handler.empty()) bad("the guard needs a handler key");
  if (!row.undo && !row.work) bad("neither an undo nor a work");
  if (row.until) {
    if (row.from != 0 || row.undoAt != 0)
      bad("a watch has no frames (it is given " + std::to_string(row.from) + " to " + std::to_string(row.undoAt) + ")");
    if (row.onRoot) bad("a watch lives on the clip it is armed on, not on a body's root");
    return;
  }
  if (row.undoAt <= row.from)
    bad("undo frame " + std::to_string(row.undoAt) + " is not after frame " + std::to_string(row.from));
  if (row.onRoot && row.work) bad("a guard on the root has no work");
}

namespace {

// A passage of frames, the body shown on frame f: a work keeps to the frames before the end frame, a guard
// holds on its undo frame too (whose own statements are the passage's undo).
GuardStep framesStep(const PassageGuard& row, int f) {
  const int last = row.work ? row.undoAt - 1 : row.undoAt;
  return row.from <= f && f <= last ? GuardStep::keep : GuardStep::undo;
}

// One run's step taken on the clip the handler lives on. The run outlives the handler's removal.
void take(display::Clip& on, const PassageGuard& row, GuardStep step) {
  if (step == GuardStep::keep) {
    if (row.work) row.work(on);
    return;
  }
  on.removeFrameHandler(row.handler);
  if (step == GuardStep::undo && row.undo) row.undo(on);
}

display::Clip& rootOf(const display::Clip& body) {
  return display::require(holder(body).asClip(), "the body's root clip");
}

}  // namespace

void armGuard(display::Clip& body, const PassageGuard& row) {
  checkGuard(row);
  if (guardArmed(body, row)) return;
  armGuard(body, std::make_shared<const PassageGuard>(row));
}

void armGuard(display::Clip& body, std::shared_ptr<const PassageGuard> row) {
  checkGuard(*row);
  const std::string& key = row->handler;
  if (row->onRoot) {
    // The body may leave the root (a change of form) and go: it is held weakly and looked for on the root.
    display::Clip& root = rootOf(body);
    display::Clip* on = &root;  // the handler lives on the root and ends with it
    std::weak_ptr<display::Object> bodyRef = body.weak_from_this();
    root.addFrameHandler(key, [on, bodyRef, shared = std::move(row)] {
      auto* b = dynamic_cast<display::Clip*>(bodyRef.lock().get());
      const bool onIt = b != nullptr && b->parent() == on;
      take(*on, *shared, onIt ? framesStep(*shared, b->currentFrame()) : GuardStep::undo);
    });
    return;
  }
  display::Clip* on = &body;  // the handler lives on the body and ends with it
  body.addFrameHandler(key, [on, shared = std::move(row)] {
    take(*on, *shared, shared->until ? shared->until(*on) : framesStep(*shared, on->currentFrame()));
  });
}

void disarmGuard(display::Clip& body, const PassageGuard& row) {
  display::DisplayObject& on = row.onRoot ? holder(body) : body;
  on.removeFrameHandler(row.handler);
}

bool guardArmed(const display::Clip& body, const PassageGuard& row) {
  const display::DisplayObject& on = row.onRoot ? holder(body) : static_cast<const display::DisplayObject&>(body);
  return on.hasFrameHandler(row.handler);
}

}  // namespace routines
