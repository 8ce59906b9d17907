// The stance clip: an attacker clip that keeps one hurt action armed for its owner over a span of its own
// frames, so that every hit landing on the owner during the span plays that label, not only the first one
// (the engine spends an armed hurt action on the hit that uses it).
//
// A body frame starts it with addAttacker(name). The engine hands it its AttackerCtrler through the callable
// member "setAttackerCtrler", which stores it in "$attacker_ctrler". On every displayed frame on which the
// clip shows a frame from `first` to `last`, setHurtAction(label) goes to the owner's FighterMcCtrler
// (owner_mc_ctrler) before the engine resolves that frame's hits. One per-frame handler does it, so the
// span needs no script per frame: the script of frame first - 1 registers it (its first run is on the next
// displayed frame, the one that shows `first`) and the script of frame `last` removes it after its run
// there. A span that starts on frame 1 is armed by frame 1's own script, then by the handler.
//
// The clip locks no slot, touches neither the opponent nor qi, never clears the hurt action it armed (the
// last arming stays until a hit uses it or the engine drops it) and never removes itself: it ends when its
// frames run out, and its handler ends with it.
//
//   const routines::Stance dodge{.handler = "dodge", .first = 2, .last = 296, .label = "必杀闪"};
//   body.place("必杀躲避", 775, 775, routines::stanceClip(dodge, "必杀躲避_34"));
//
// A movie that needs more of the clip (children, scripts of its own) takes the timeline from
// stanceTimeline(row), or adds the row to a timeline of its own with addStance, and makes instances with
// routines::attackerClipOf (routines/mechanics/cooldown.hpp).
#pragma once

#include <memory>
#include <string>

#include "display/display.hpp"

namespace routines {

// One stance clip.
struct Stance {
  // The handler's key on the clip; it names the handler and means nothing else.
  std::string handler = "stance";
  // The first and the last clip frame on which the hurt action is armed, 1 <= first <= last.
  int first = 2;
  int last = 0;
  // The label that a hit during the span plays in place of the hurt reaction.
  std::string label;
  // The clip's length; 0: `last` (the engine drops the clip after that frame).
  int frames = 0;
};

// Adds the row's frame scripts to a timeline. An empty handler key or label, or a span that is not
// 1 <= first <= last <= the timeline's length, is an std::invalid_argument naming the handler and what is
// wrong.
void addStance(display::Timeline& timeline, const Stance& row);

// A timeline of row.frames frames (or row.last when 0) carrying the row.
std::shared_ptr<display::Timeline> stanceTimeline(const Stance& row);

// Makes instances of a stance clip class built from the row alone (its timeline is built once, here); each
// has the callable member "setAttackerCtrler".
display::Factory stanceClip(const Stance& row, std::string className);

}  // namespace routines
