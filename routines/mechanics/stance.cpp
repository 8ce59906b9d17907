/*
 * Turns a stance row into frame scripts on a timeline. The three public functions build on one
 * another down to addStance, which validates the row before it adds any script, so a rejected row
 * leaves the timeline as it was.
 */
#include "routines/mechanics/stance.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine_api/controllers.hpp"
#include "routines/mechanics/cooldown.hpp"

namespace routines {

namespace {

[[noreturn]] void bad(const Stance& row, const std::string& what) {
  throw std::invalid_argument("stance " + (row.handler.empty() ? std::string("(no handler key)") : row.handler) + ": " +
                              what);
}

void validate(const Stance& row, int total) {
  if (row.handler.empty()) bad(row, "the stance handler needs a key");
  if (row.label.empty()) bad(row, "no hurt action to arm");
  if (row.first < 1) bad(row, "first frame " + std::to_string(row.first) + " is before frame 1");
  if (row.last < row.first)
    bad(row, "last frame " + std::to_string(row.last) + " is before first frame " + std::to_string(row.first));
  if (row.last > total)
    bad(row,
        "last frame " + std::to_string(row.last) + " lies outside the clip's frames 1 to " + std::to_string(total));
}

// One arming: the owner's next hit plays the label.
void arm(display::Clip& clip, const std::string& label) {
  // Looked up anew at each arming; the local pointer holds the controller for the call, and a null
  // one stops the run.
  std::shared_ptr<api::FighterMcCtrler> mc = attackerCtrler(clip).owner_mc_ctrler();
  display::require(mc, "owner_mc_ctrler").setHurtAction(label);
}

}  // namespace

void addStance(display::Timeline& timeline, const Stance& row) {
  validate(row, timeline.totalFrames());
  // Copied because the scripts outlive the caller's row.
  const std::string key = row.handler, label = row.label;

  // A span from frame 1 is armed by that frame's script: a handler registered there first runs on frame 2.
  if (row.first == 1) timeline.at(1, [label](display::Clip& c) { arm(c, label); });
  // With first = last = 1 the script above already covers the whole span.
  if (row.last == 1) return;

  // For first 2 and last 296, frame 1 registers the handler, which arms on frames 2 to 296.
  timeline.at(row.first == 1 ? 1 : row.first - 1, [key, label](display::Clip& c) {
    display::Clip* clip = &c;  // the handler lives on the clip and ends with it
    c.addFrameHandler(key, [clip, label] { arm(*clip, label); });
  });
  timeline.at(row.last, [key](display::Clip& c) { c.removeFrameHandler(key); });
}

std::shared_ptr<display::Timeline> stanceTimeline(const Stance& row) {
  // A row left at last = 0 still gets one frame here, so that addStance rejects it with its own
  // message.
  auto t = std::make_shared<display::Timeline>(row.frames > 0 ? row.frames : std::max(1, row.last));
  addStance(*t, row);
  return t;
}

display::Factory stanceClip(const Stance& row, std::string className) {
  return attackerClipOf(stanceTimeline(row), std::move(className));
}

}  // namespace routines
