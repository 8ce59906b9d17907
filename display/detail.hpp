// What the display layer's sources share among themselves and show nobody else: the runs in progress, the
// registrations of the per-frame handlers, the displayed frame of an object and the stage listeners' keys.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.hpp"

namespace display::detail {

// The script and handler runs in progress, innermost last, each with the stage it belongs to (stageOfRun);
// room for the deepest nesting that a frame reaches from the start, so that a deeper run than any before
// takes no heap in a steady frame.
struct Running {
  DisplayObject* who;
  Stage* stage;
};
extern std::vector<Running> g_runners;  // in runner.cpp

// Every handler added and not yet seen gone, in the order added (by its seq), with its owner: a frame finds
// the due ones in this order, without a walk of the tree or a sort. An entry whose handler has gone drops
// out the next time a frame looks; an owner's entries go with the owner.
struct Registration {
  DisplayObject* owner;
  std::uint64_t seq;
  std::uint32_t hint = 0;  // the handler's place in its owner's list when last found there
};
std::vector<Registration>& registrations();  // in object.cpp

// The displayed frame an object lives in: its stage's, or for an object off any stage, the frame of the stage
// whose run is in progress (a clip that a script makes and starts before it adds it), else none (0).
inline std::uint64_t frameOf(const DisplayObject& o) {
  Stage* s = stageOfRun(&o);
  return s ? s->frame() : 0;
}

// The separator between a stage listener's key and its object's identity in the stage's key of it.
inline constexpr char kListenerSeparator = '\x1f';

}  // namespace display::detail
