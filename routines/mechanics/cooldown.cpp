/*
 * Turns one row of settings into frame scripts that lock an owner's action slots for a span of
 * frames and later reopen them. A row is checked first, then copied into scripts on a timeline,
 * and clips made from that timeline play them. The start script registers a per-frame handler that
 * nulls the slots, an end script removes it by key, and restore scripts call the owner's setters.
 * Scripts and handler reach the owner through the controller stored on the clip, so the engine
 * must hand that over before the first of them runs.
 */
#include "routines/mechanics/cooldown.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/mechanics/owner.hpp"
#include "routines/mechanics/parts.hpp"

namespace routines {

namespace {

// The placeholder can appear only for the empty-key error, because validate makes that check
// before any other.
[[noreturn]] void bad(const Cooldown& row, const std::string& what) {
  throw std::invalid_argument("cooldown " + (row.handler.empty() ? std::string("(no handler key)") : row.handler) +
                              ": " + what);
}

// Frames count from 1 and both ends are allowed: with a total of 9, frames 1 and 9 pass while 0
// and 10 throw.
void checkFrame(const Cooldown& row, int frame, int total, const char* what) {
  if (frame < 1 || frame > total)
    bad(row, std::string(what) + " " + std::to_string(frame) + " lies outside the clip's frames 1 to " +
                 std::to_string(total));
}

// Runs before anything is added, so a rejected row leaves the timeline as it was.
void validate(const Cooldown& row, int total) {
  if (row.handler.empty()) bad(row, "the ban handler needs a key");
  if (row.slots.empty()) bad(row, "no slot to ban");
  checkFrame(row, row.banStart, total, "ban start");
  for (int end : row.banEnd) {
    checkFrame(row, end, total, "ban end");
    // Registration is added before removal, so with both on frame 3 the handler would be gone
    // before its first run, which comes a frame after the start.
    if (end <= row.banStart)
      bad(row, "ban end " + std::to_string(end) + " is not after ban start " + std::to_string(row.banStart));
  }
  for (const Restore& r : row.restore) {
    checkFrame(row, r.frame, total, "restore frame");
    if (r.reopen.empty()) bad(row, "the restore on frame " + std::to_string(r.frame) + " reopens nothing");
    for (const Reopen& o : r.reopen) {
      if (o.slot == api::Slot::bishaAIR) bad(row, "bishaAIR has no setter to reopen it with");
      if (api::slotName(o.slot).empty()) bad(row, "a reopen names no known slot");
      if (o.plainMethod && o.slot != api::Slot::zhao2 && o.slot != api::Slot::zhao3)
        bad(row, "the plain method exists only for zhao2 and zhao3, not " + std::string(api::slotName(o.slot)));
      if (o.plainMethod && !o.label.isDefault()) bad(row, "the plain method takes no label");
    }
  }
  for (int f : row.removeSelfAt) checkFrame(row, f, total, "removeSelf frame");
  for (const std::string& l : row.removeWhenOwnerShows)
    if (l.empty()) bad(row, "an empty label to watch the owner's body for");
}

// One run of the ban handler.
void runBan(display::Clip& clip, const Cooldown& row) {
  api::AttackerCtrler& a = attackerCtrler(clip);
  if (row.before) row.before(clip, a);
  banSlots(a, row.slots, row.actionPerWrite);
  if (row.after) row.after(clip, a);
  // Tested after the ban, so the run that removes the clip has still nulled the slots. Rows
  // without watched labels never look up the owner's body here.
  if (!row.removeWhenOwnerShows.empty()) {
    const std::string label = ownerBody(a).currentLabel();
    const auto& watch = row.removeWhenOwnerShows;
    if (std::find(watch.begin(), watch.end(), label) != watch.end()) a.removeSelf();
  }
}

}  // namespace

// Starts from the ban start and takes the maximum, since the lists need not be sorted: start 2,
// end 9 and a restore on 10 give 10.
int lastScriptedFrame(const Cooldown& row) {
  int last = row.banStart;
  for (int f : row.banEnd) last = std::max(last, f);
  for (const Restore& r : row.restore) last = std::max(last, r.frame);
  for (int f : row.removeSelfAt) last = std::max(last, f);
  return last;
}

void addCooldown(display::Timeline& timeline, const Cooldown& row) {
  validate(row, timeline.totalFrames());
  // The scripts and the handler outlive this call, so they share one constant copy instead of
  // referring to the caller's row.
  auto shared = std::make_shared<const Cooldown>(row);

  // Scripts of one frame run in the order added: removal of the clip, registration, removal of the
  // handler, then the restores.
  for (int f : row.removeSelfAt) timeline.at(f, [](display::Clip& c) { attackerCtrler(c).removeSelf(); });

  // With start 2 and end 9 the handler runs on frames 3 to 9. Its last run precedes the scripts of
  // frame 9, so a restore there is not nulled again.
  timeline.at(row.banStart, [shared](display::Clip& c) {
    display::Clip* clip = &c;  // the handler lives on the clip and ends with it
    c.addFrameHandler(shared->handler, [clip, shared] { runBan(*clip, *shared); });
  });

  for (int f : row.banEnd) timeline.at(f, [key = row.handler](display::Clip& c) { c.removeFrameHandler(key); });

  for (const Restore& r : row.restore) {
    timeline.at(r.frame, [r](display::Clip& c) {
      api::AttackerCtrler& a = attackerCtrler(c);
      // Decided once: if the owner is in another pose, the whole restore is skipped and not
      // retried on a later frame.
      if (r.rule == RestoreRule::ifStanding && !ownerShows(a, api::label::standing)) return;
      std::shared_ptr<api::FighterMcCtrler> mc = a.owner_mc_ctrler();
      for (const Reopen& o : r.reopen) reopen(display::require(mc, "owner_mc_ctrler"), o);
    });
  }
}

std::shared_ptr<display::Timeline> cooldownTimeline(const Cooldown& row) {
  // The floor of 1 lets a row with ban start 0 and nothing later reach validate, which then
  // reports the bad frame.
  auto t = std::make_shared<display::Timeline>(row.frames > 0 ? row.frames : std::max(1, lastScriptedFrame(row)));
  addCooldown(*t, row);
  return t;
}

display::Factory attackerClipOf(std::shared_ptr<const display::Timeline> timeline, std::string className) {
  // An instance as clipOf makes it (frame index made with the movie, one class name for every instance), with
  // the handover setter that keeps the controller the engine hands over.
  return [make = clipOf(std::move(timeline), std::move(className))]() -> std::shared_ptr<display::DisplayObject> {
    std::shared_ptr<display::DisplayObject> c = make();
    // A raw pointer, because a shared one held by the clip's own member would form a cycle and
    // keep the clip alive.
    display::DisplayObject* raw = c.get();  // the member lives on the clip
    c->set(api::handover::setAttackerCtrler, display::Callable([raw](display::Args args) {
             raw->set(api::member::attacker_ctrler, args.empty() ? display::Value() : args[0]);
             return display::Value();
           }));
    return c;
  };
}

// The timeline is built during this call, so a bad row throws here and not when an instance is
// made.
display::Factory cooldownClip(const Cooldown& row, std::string className) {
  return attackerClipOf(cooldownTimeline(row), std::move(className));
}

api::AttackerCtrler& attackerCtrler(const display::DisplayObject& clip) {
  // Read where the member is kept: the handlers of a live clip ask for it every frame.
  return memberObject<api::AttackerCtrler>(clip, api::member::attacker_ctrler);
}

display::Clip& ownerBody(api::AttackerCtrler& ctrler) {
  std::shared_ptr<api::FighterCtrler> fc = ctrler.owner_fighter_ctrler();
  std::shared_ptr<display::Clip> root = display::require(fc, "owner_fighter_ctrler").self();
  return bodyOf(display::require(root, "self"));
}

bool ownerShows(api::AttackerCtrler& ctrler, const std::string& label) {
  return ownerBody(ctrler).currentLabel() == label;
}

void banSlots(api::AttackerCtrler& ctrler, const std::vector<api::Slot>& slots, bool perWrite) {
  std::shared_ptr<api::FighterMcCtrler> mc = ctrler.owner_mc_ctrler();
  api::FighterMcCtrler& owner = display::require(mc, "owner_mc_ctrler");
  // For three slots this calls getAction three times, against once below. A record replaced
  // between two writes is therefore picked up by the next write.
  if (perWrite) {
    for (api::Slot s : slots) display::require(owner.getAction(), "getAction").setSlot(s, nullptr);
    return;
  }
  std::shared_ptr<api::FighterAction> action = owner.getAction();
  for (api::Slot s : slots) display::require(action, "getAction").setSlot(s, nullptr);
}

void reopen(api::FighterMcCtrler& mc, const Reopen& r) {
  const api::SlotLabel& l = r.label;
  switch (r.slot) {
    case api::Slot::attack:
      mc.setAttack(l);
      return;
    case api::Slot::attackAIR:
      mc.setAttackAIR(l);
      return;
    case api::Slot::skill1:
      mc.setSkill1(l);
      return;
    case api::Slot::skill2:
      mc.setSkill2(l);
      return;
    case api::Slot::zhao1:
      mc.setZhao1(l);
      return;
    case api::Slot::zhao2:
      // The label is ignored on the plain path. validate rejects that pairing in rows, but direct
      // callers get no such check.
      if (r.plainMethod)
        mc.zhao2();
      else
        mc.setZhao2(l);
      return;
    case api::Slot::zhao3:
      if (r.plainMethod)
        mc.zhao3();
      else
        mc.setZhao3(l);
      return;
    case api::Slot::skillAIR:
      mc.setSkillAIR(l);
      return;
    case api::Slot::bisha:
      mc.setBisha(l);
      return;
    case api::Slot::bishaUP:
      mc.setBishaUP(l);
      return;
    case api::Slot::bishaSUPER:
      mc.setBishaSUPER(l);
      return;
    case api::Slot::dash:
      mc.setDash(l);
      return;
    case api::Slot::jump:
      mc.setJump(l);
      return;
    // Leaves the switch to reach the throw below, as does a value outside the enum; the other
    // cases return.
    case api::Slot::bishaAIR:
      break;
  }
  throw std::invalid_argument("no setter reopens the slot " + std::string(api::slotName(r.slot)));
}

}  // namespace routines
