// Input: what a player does on a frame, and a fighter's windows, the action slots that say which inputs it
// takes now and what each plays.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.hpp"
#include "engine_api/names.hpp"
#include "engine_api/slots.hpp"
#include "platform/engine/rules.hpp"

namespace engine {

class Match;

// What a side's player does on one frame.
struct Input {
  bool forward = false;              // walk towards the opponent
  bool back = false;                 // walk away; with the throw input, the second throw
  bool guard = false;                // guards, in the guard pose, for as long as it is held
  bool throwing = false;             // the throw input: throws an opponent within reach
  bool transform = false;            // the transformation input: plays the body's transformation passage
  std::optional<api::Slot> press{};  // the input of an action slot
  bool assist = false;               // calls the side's assist
};
using InputSource = std::function<Input(Match&, int side)>;

// A seeded random player: walks in, then presses action inputs now and then, guards for a while against an
// opponent that attacks, throws one within reach; a side with an assist calls it now and then.
InputSource randomInput();

// The inputs without an action slot that a move may open as windows (setDefense, setCatch1, setCatch2).
enum class Unslotted { guard, catch1, catch2 };
inline constexpr std::size_t kUnslottedCount = 3;

// The windows of a fighter: each action slot's label (none when locked), whether a move opened it, and the
// qi its window asks; the hurt action that a hit plays instead of the hurt reaction; the guard and the
// other flags of the live action record.
class Windows {
 public:
  explicit Windows(const Rules& r) : rules_(r) {
    for (const auto& info : api::kSlots) labels_[api::slotIndex(info.slot)].emplace(rules_.slotDefault(info.slot));
    for (bool& d : atDefault_) d = true;
    for (double& p : price_) p = -1;
  }

  const std::optional<std::string>& label(api::Slot s) const { return labels_[api::slotIndex(s)]; }
  // A window opened in this move: it stays open until a null closes it or the move ends.
  bool isOpen(api::Slot s) const { return open_[api::slotIndex(s)]; }
  // The qi that the slot's input costs: its window's price, else the rules' price.
  double price(api::Slot s) const {
    double p = price_[api::slotIndex(s)];
    return p >= 0 ? p : rules_.qiPrice(s);
  }

  // A write of the action record: a label opens the slot's input with it, null closes it.
  void write(api::Slot s, std::optional<std::string> label) {
    openedAllOn_[api::slotIndex(s)] = 0;
    open_[api::slotIndex(s)] = label.has_value();
    atDefault_[api::slotIndex(s)] = false;
    labels_[api::slotIndex(s)] = std::move(label);
  }
  // The same write with the slot's default label, which marks the label as holding it.
  void writeDefault(api::Slot s) {
    write(s, std::string(rules_.slotDefault(s)));
    atDefault_[api::slotIndex(s)] = true;
  }
  // A slot setter: no label opens the slot's default, a label opens that label, null closes the slot.
  void open(api::Slot s, const api::SlotLabel& label) {
    switch (label.kind()) {
      case api::SlotLabel::Kind::Default:
        writeDefault(s);
        break;
      case api::SlotLabel::Kind::Label:
        write(s, label.label());
        break;
      case api::SlotLabel::Kind::Null:
        write(s, std::nullopt);
        break;
    }
  }
  // Every slot at once, on frame `now` (setAllAct). A slot that a ban still running closed on this frame is
  // opened like the others but takes no input on this frame (heldShutByBan).
  void openAll(std::uint64_t now) {
    for (const auto& info : api::kSlots) {
      writeDefault(info.slot);
      openedAllOn_[api::slotIndex(info.slot)] = now;
    }
  }
  void setPrice(api::Slot s, double qi) { price_[api::slotIndex(s)] = std::max(0.0, qi); }

  const std::optional<std::string>& hurtAction() const { return hurt_; }
  void setHurtAction(std::optional<std::string> label) { hurt_ = std::move(label); }
  // Is a hurt action armed: a label other than the hurt label itself.
  bool hurtActionArmed() const { return hurt_ && *hurt_ != api::label::hurt; }
  void disarmHurtAction() { hurt_ = std::string(api::label::hurt); }

  bool defensing() const { return defensing_; }
  void setDefensing(bool on) { defensing_ = on; }
  bool defenseHiting() const { return defenseHiting_; }
  void setDefenseHiting(bool on) { defenseHiting_ = on; }
  bool dashing() const { return dashing_; }
  void setDashing(bool on) { dashing_ = on; }
  bool airMove() const { return air_; }
  void setAirMove(bool on) { air_ = on; }

  // The guard input holds the guard while it is pressed; a guard a script set stays the script's.
  void holdGuard() { defensing_ = guardByInput_ = true; }
  bool guardByInput() const { return guardByInput_; }

  // A window of an input without an action slot, opened in this move: the label that the input plays now,
  // or none. No label opens the rules' label, a label that label, null closes the window; a new move
  // closes it. Unlike an action slot it locks nothing: a standing fighter's input plays the rules' label.
  const std::optional<std::string>& unslotted(Unslotted u) const { return unslotted_[static_cast<std::size_t>(u)]; }
  // The label such an input plays without a window: the rules' guard pose, first or second throw.
  const std::string& unslottedDefault(Unslotted u) const {
    return u == Unslotted::guard ? rules_.guardLabel : u == Unslotted::catch1 ? rules_.catch1Label : rules_.catch2Label;
  }
  void openUnslotted(Unslotted u, const api::SlotLabel& label) {
    std::optional<std::string>& l = unslotted_[static_cast<std::size_t>(u)];
    switch (label.kind()) {
      case api::SlotLabel::Kind::Default:
        l = unslottedDefault(u);
        break;
      case api::SlotLabel::Kind::Label:
        l = label.label();
        break;
      case api::SlotLabel::Kind::Null:
        l.reset();
        break;
    }
  }

  // A new action: the windows of the last one close, their prices lapse, no dash and no guard.
  void startAction() {
    for (bool& o : open_) o = false;
    for (double& p : price_) p = -1;
    for (auto& l : unslotted_) l.reset();
    dashing_ = false;
    defensing_ = guardByInput_ = false;
  }
  // Back in standing: air control ends and every slot that is not locked gets its default label back. A
  // lock stays for now: reopening it here would let the input through on the frame a move idles in the
  // middle of a cooldown's ban; it reopens at the start of the next frame (reopenLocksIfDue). A hurt action
  // armed in the move still covers the hits of this frame, and is spent after them (spendHurtActionIfDue).
  void stand() {
    air_ = false;
    hurtSpent_ = true;
    reopenLocks_ = true;
    // A label that holds its default already (no write since it was last set so) is left as it is.
    for (const auto& info : api::kSlots) {
      const std::size_t i = api::slotIndex(info.slot);
      if (auto& l = labels_[i]; l && !atDefault_[i]) {
        l->assign(rules_.slotDefault(info.slot));
        atDefault_[i] = true;
      }
    }
  }
  // At the start of the frame after the fighter stood: the locked slots get their default labels back if it
  // still stands (a ban that still runs closes them again before any input is taken).
  void reopenLocksIfDue(bool standing) {
    if (!std::exchange(reopenLocks_, false) || !standing) return;
    for (const auto& info : api::kSlots)
      if (auto& l = labels_[api::slotIndex(info.slot)]; !l) {
        l.emplace(rules_.slotDefault(info.slot));
        atDefault_[api::slotIndex(info.slot)] = true;
      }
  }
  // After the hits of the frame the fighter stood: the hurt action is spent if it still stands.
  void spendHurtActionIfDue(bool standing) {
    if (std::exchange(hurtSpent_, false) && standing) disarmHurtAction();
  }

  // A per-frame handler of `by` closed the slot on frame `now` (a cooldown's ban).
  void closedByHandler(api::Slot s, std::uint64_t now, const std::shared_ptr<display::DisplayObject>& by) {
    ClosedByHandler& c = closedByHandler_[api::slotIndex(s)];
    c.frame = now;
    c.by = by;
  }
  // Is the slot one that openAll opened on frame `now` after a ban closed it on that frame, the ban's clip still
  // on the stage with its handler attached. Such a slot takes no input on this frame: opening every slot is no
  // cancel into the moves that a running ban keeps locked (the ban closes them again at its next run). A
  // window that a script opens by the slot's own setter still takes the frame's input; a ban that ends on
  // this frame (its handler detached) holds nothing.
  bool heldShutByBan(api::Slot s, std::uint64_t now) const {
    const std::size_t i = api::slotIndex(s);
    const ClosedByHandler& c = closedByHandler_[i];
    if (openedAllOn_[i] != now || c.frame != now) return false;
    auto by = c.by.lock();
    return by && by->stage() != nullptr && by->hasFrameHandlers();
  }

  // The body started an attacker clip on frame `now`. A clip with per-frame work of its own (a cooldown's
  // ban, a freeze) acts from the next frame on: the step that started it is committed to it, and on this
  // frame the windows open before it take no input, which would leave the step with its clip running and
  // start the next step's clip as well.
  void clipStarted(std::uint64_t now, const std::shared_ptr<display::Clip>& clip) {
    if (clipsStartedOn_ != now) clipsStarted_.clear();
    clipsStartedOn_ = now;
    StartedClip started{clip, {}};
    std::copy(std::begin(open_), std::end(open_), started.open.begin());
    clipsStarted_.push_back(std::move(started));
  }
  // Is the slot's window one that a clip started on frame `now` with per-frame work is committed to.
  bool committedBefore(api::Slot s, std::uint64_t now) const {
    if (clipsStartedOn_ != now) return false;
    for (const StartedClip& c : clipsStarted_)
      if (auto clip = c.clip.lock(); clip && c.open[api::slotIndex(s)] && clip->hasFrameHandlers()) return true;
    return false;
  }

 private:
  const Rules& rules_;
  std::optional<std::string> labels_[api::kSlotCount];
  // The slot's label is there and holds the slot's default: set where the default is written, cleared by any
  // other write, so that standing again rewrites only the labels a move changed.
  bool atDefault_[api::kSlotCount];
  bool open_[api::kSlotCount] = {};
  double price_[api::kSlotCount];
  std::optional<std::string> hurt_ = std::string(api::label::hurt);
  bool defensing_ = false, defenseHiting_ = false, dashing_ = false, air_ = false;
  bool guardByInput_ = false;
  std::optional<std::string> unslotted_[kUnslottedCount];  // the open windows of the inputs without a slot
  bool hurtSpent_ = false;    // stood this frame: the armed hurt action ends after the frame's hits
  bool reopenLocks_ = false;  // stood: locked slots open at the start of the next frame
  // The attacker clips that the body started on frame clipsStartedOn_, each with the windows open before it.
  struct StartedClip {
    std::weak_ptr<display::Clip> clip;
    std::array<bool, api::kSlotCount> open;
  };
  struct ClosedByHandler {
    std::uint64_t frame = 0;
    std::weak_ptr<display::DisplayObject> by;
  };
  ClosedByHandler closedByHandler_[api::kSlotCount];
  std::uint64_t openedAllOn_[api::kSlotCount] = {};  // the frame openAll last opened the slot (0: since written)
  std::uint64_t clipsStartedOn_ = 0;
  std::vector<StartedClip, display::Recycling<StartedClip>> clipsStarted_;  // recycled room, grown by a busy frame
};

}  // namespace engine
