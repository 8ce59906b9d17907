#include "routines/passage_guard.hpp"

#include <memory>
#include <stdexcept>

namespace routines {

void checkGuard(const PassageGuard& row) {
  // The name is made only for an error: a guard is checked each time it is armed.
  auto bad = [&](const std::string& what) {
    const std::string name = row.handler.empty() ? std::string("(no handler key)") : row.handler;
    throw std::invalid_argument("passage guard " + name + ": " + what);
  };
  if (row.handler.empty()) bad("the guard needs a handler key");
  if (!row.undo) bad("no undo");
  if (row.undoAt <= row.from)
    bad("undo frame " + std::to_string(row.undoAt) + " is not after frame " + std::to_string(row.from));
}

void armGuard(display::Clip& body, const PassageGuard& row) {
  checkGuard(row);
  if (body.hasFrameHandler(row.handler)) return;
  armGuard(body, std::make_shared<const PassageGuard>(row));
}

void armGuard(display::Clip& body, std::shared_ptr<const PassageGuard> row) {
  checkGuard(*row);
  display::Clip* clip = &body;  // the handler lives on the body and ends with it
  const std::string& key = row->handler;
  body.addFrameHandler(key, [clip, shared = std::move(row)] {
    const int f = clip->currentFrame();
    if (shared->from <= f && f <= shared->undoAt) return;
    clip->removeFrameHandler(shared->handler);
    shared->undo(*clip);
  });
}

void disarmGuard(display::Clip& body, const PassageGuard& row) { body.removeFrameHandler(row.handler); }

bool guardArmed(const display::Clip& body, const PassageGuard& row) { return body.hasFrameHandler(row.handler); }

}  // namespace routines
