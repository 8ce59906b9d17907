// The cooldown clip: an attacker clip that keeps one or more of its owner's inputs locked for a span of
// frames and, as a rule, reopens them at its end only if the owner stands.
//
// A body frame starts it with addAttacker(name). The engine hands it its AttackerCtrler through the callable
// member "setAttackerCtrler", which stores it in "$attacker_ctrler". During the ban span one per-frame
// handler on the clip writes null into the owner's action slots, in the row's order, on every displayed
// frame; a cancel window that the owner's body opens meanwhile by the slot's setter therefore holds only for
// the rest of the frame that opened it (one that setAllAct opens takes no input on that frame). At the ban
// end the handler is removed and the restores decide, once, whether to reopen.
//
// Every copy is one row of the same columns:
//
//   slots       the slots that each run of the handler nulls, in order, on the action record that one
//               getAction() per run returns, or one per write
//   ban start   the frame whose script registers the handler (its first run is on the next frame)
//   ban end     the frame(s) whose script removes it; none: the ban lasts as long as the clip
//   restore     setter calls on the owner's FighterMcCtrler, each on a frame, under a rule:
//               ifStanding (the owner's body shows "站立", exact text, on that frame) or always
//   removal     plays out (the engine drops the clip after its last frame), removeSelf() on named frames,
//               or removeSelf() from inside the handler as soon as the owner's body shows a listed label
//   extra       per-frame work of the same handler, before or after the ban
//
// The canonical row, a zhao1 lock of seven runs (frames 3 to 9) that reopens zhao1 on frame 9 if the owner
// stands, the clip playing out:
//
//   const routines::Cooldown zhao1Lock{
//       .handler = "zhao1Ban",
//       .slots = {api::Slot::zhao1},
//       .banStart = 2,
//       .banEnd = {9},
//       .restore = {{.frame = 9, .reopen = {{api::Slot::zhao1}}}},
//   };
//   body.place("NIYANG", 394, 394, routines::cooldownClip(zhao1Lock, "ZHENG3_25"));
//
// A movie that needs more of the clip (hit areas, labels, scripts of its own) takes the timeline from
// cooldownTimeline(row), or adds the row to a timeline of its own with addCooldown, and makes instances with
// attackerClipOf. The scripts of one frame run in the order they were added: what the movie adds to a frame
// before addCooldown runs before the row's statements there (a clip that stops moving, then removes itself),
// what it adds after runs after them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "engine_api/slots.hpp"

namespace routines {

// When a restore reopens its slots.
enum class RestoreRule {
  ifStanding,  // only if the owner's body shows "站立" on the restore's frame; otherwise the slots stay shut
  always,      // unconditionally (inside the ban span it holds only until the handler's next run)
};

// One call that reopens a slot on the owner's FighterMcCtrler.
struct Reopen {
  api::Slot slot = api::Slot::attack;
  // The setter's argument: none (the slot's default label), or a label.
  api::SlotLabel label = {};
  // The plain zhao2() / zhao3() operation in place of setZhao2() / setZhao3(); only for those two slots,
  // and without a label.
  bool plainMethod = false;
};

// The reopening calls of one frame.
struct Restore {
  int frame = 0;
  std::vector<Reopen> reopen = {};
  RestoreRule rule = RestoreRule::ifStanding;
};

// Per-frame work of the ban handler besides the ban. It gets the cooldown clip and its AttackerCtrler.
using CooldownWork = std::function<void(display::Clip& clip, api::AttackerCtrler& ctrler)>;

// One row of the cooldown table.
struct Cooldown {
  // The handler's key on the clip; it names the handler and means nothing else.
  std::string handler = "ban";
  std::vector<api::Slot> slots = {};
  // Each write takes the owner's live action record anew (one getAction() per slot) instead of once per run.
  bool actionPerWrite = false;
  int banStart = 2;
  // Empty: the handler stays registered for as long as the clip lives. A clip with several endings (a
  // trap that plays on to another passage when touched) names the frame of each.
  std::vector<int> banEnd = {};
  // In frame order or not; on one frame, in the order given. No entry: nothing is ever reopened.
  std::vector<Restore> restore = {};
  std::vector<int> removeSelfAt = {};
  // The handler removes the clip, after the ban and the work after it, on the first run on which the
  // owner's body shows one of these labels (exact text); nothing is restored then.
  std::vector<std::string> removeWhenOwnerShows = {};
  CooldownWork before = {};  // runs first in each run of the handler
  CooldownWork after = {};   // runs after the slots are nulled
  // The clip's length; 0: its last scripted frame (the engine drops it after that frame).
  int frames = 0;
};

// The last frame that the row scripts.
int lastScriptedFrame(const Cooldown& row);

// Adds the row's frame scripts to a timeline: on each frame, in this order, removeSelf(), the handler's
// registration, its removal, then the restores of that frame. A row that makes no sense (no slot or an
// empty handler key, a ban end not after the ban start, a frame outside the timeline, a restore without
// calls, a reopen of bishaAIR, which has no setter, a plain method other than zhao2() / zhao3() or with a
// label, an empty label to watch for) is an std::invalid_argument naming the handler and what is wrong.
void addCooldown(display::Timeline& timeline, const Cooldown& row);

// A timeline of row.frames frames (or the last scripted frame when 0) carrying the row.
std::shared_ptr<display::Timeline> cooldownTimeline(const Cooldown& row);

// Makes instances of an attacker clip class: each has the callable member "setAttackerCtrler", which stores
// its argument in "$attacker_ctrler".
display::Factory attackerClipOf(std::shared_ptr<const display::Timeline> timeline, std::string className);

// Makes instances of a cooldown clip class built from the row alone (its timeline is built once, here).
display::Factory cooldownClip(const Cooldown& row, std::string className);

// Pieces of the routine that other attacker clips use.
// The clip's "$attacker_ctrler"; stops the current run when it has none.
api::AttackerCtrler& attackerCtrler(const display::DisplayObject& clip);
// The owner's current body clip, reached as owner_fighter_ctrler.self().mc (the root's "mc" member, or on a
// root that keeps no such member its child "mc"); stops the run when missing.
display::Clip& ownerBody(api::AttackerCtrler& ctrler);
// Does the owner's body show exactly that label now.
bool ownerShows(api::AttackerCtrler& ctrler, const std::string& label);
// Nulls the slots of the owner's live FighterAction, in order: on the record of one getAction(), or with
// perWrite on a record taken anew for each slot.
void banSlots(api::AttackerCtrler& ctrler, const std::vector<api::Slot>& slots, bool perWrite = false);
// Makes one reopening call on a FighterMcCtrler.
void reopen(api::FighterMcCtrler& mc, const Reopen& r);

}  // namespace routines
