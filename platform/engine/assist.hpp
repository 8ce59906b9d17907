// The assist side of the engine: the assist movie of a fighter, its controller, and the life of its calls.
//
// A side loads its assist movie once (Match::addAssist): the root clip is created in the fight layer, hidden,
// gets setAssistCtrler, and then starts on frame 1, whose script stops it. A call (Match::callAssist, or a
// side's call input) shows the root at its owner's position and facing and plays it on from frame 1, so that
// frame 2 is the first frame of every call. While a call runs, the root's hit areas (children named after
// the assist's moves, bare or with "atm") hit the owner's opponent with the assist's definitions, as do the
// hit areas of the attacker clips that the assist adds; those clips stand in the owner's attacker list and
// play on after the call. A call ends with finish() or removeSelf() (from a frame script, a per-frame
// handler or a sound's completion) or when the root plays out and comes back to frame 1. An ended call's root
// is held at once (no later frame script of that call runs), hidden, and at the next engine step sent back
// to frame 1, whose script runs again there and holds it until the next call. The root, its fields, its
// children and its per-frame handlers live on from call to call.
//
// The engine takes an assist away (Match::removeAssist) in three steps: a running call ends; the root goes
// back to frame 1, whose script runs, so that what the movie undoes there between calls (a time stop that
// still holds the target, silences the game or slows it) is undone; then the root leaves the fight layer,
// and every per-frame handler of the root and of its children ends with it, however the movie registered
// it. Attacker clips that the assist added stand in the owner's list and play on.
//
// A call that the movie never ends is ended by the engine once it has run the rules' assistCallFrames, as
// finish() would end it.
//
// Trace: "assist_loaded", "assist_called" (with the call's number), "assist_ended" (how: "finish",
// "removeSelf", "played out", "ran out", "removed"), "assist_removed"; every controller call as for the other
// controllers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine_api/controllers.hpp"
#include "platform/engine/side.hpp"

namespace engine {

class AssisterImpl : public api::AssisterCtrler {
 public:
  AssisterImpl(Side& owner, std::shared_ptr<display::Clip> clip);
  std::shared_ptr<api::FighterCtrler> owner_fighter_ctrler() const override;
  std::shared_ptr<api::FighterMcCtrler> owner_mc_ctrler() const override;
  std::shared_ptr<api::EffectCtrler> effect() const override;
  std::shared_ptr<api::Fighter> getTarget() override;
  std::shared_ptr<api::Fighter> getOwner() override;
  void defineAction(const std::string& name, const api::MoveDef& def) override;
  // Ignored (traced) while no call runs: between calls the root rests on frame 1.
  void gotoAndPlay(const api::FrameRef& to) override;
  void move(double dx, std::optional<double> dy) override;
  void damping(double dx, std::optional<double> dy) override;
  void moveToTarget(double dx, double dy, std::optional<bool> flag) override;
  void setDirectToTarget() override;
  void setHitTarget(const std::string& child, api::NullableLabel label) override;
  using api::AssisterCtrler::setHitTarget;
  // True when a hit area of that move, on the root or in an attacker clip the assist added, has hit in this
  // call since the last justHit of that move: each hit is reported once, to the first question after it, so
  // that a clip asking on every frame learns on which frames its move hit. With a label the root then goes
  // to it.
  bool justHit(const std::string& move, std::optional<std::string> label, std::optional<bool> flag) override;
  void addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) override;
  using api::AssisterCtrler::addAttacker;
  void shake(std::optional<double> dx, std::optional<double> dy, std::optional<double> z) override;
  void finish() override;
  void removeSelf() override;

  // --- engine side, untraced ---
  // Starts a call unless one runs.
  void call();
  // Ends the running call (a no-op when none runs).
  void endCall(const char* how);
  // An ended call's root goes back to frame 1 (its script runs) and rests there.
  void settle();
  // Takes the assist out of the match: the call ends, frame 1's script runs once more, the root leaves the
  // fight layer with its handlers.
  void tearDown();
  // The engine's step for the assist: its motion while a call runs, and the end of a call whose root has
  // played out back to frame 1.
  void step();
  // The assist's definition for a hit area of that name (bare or with "atm"), or null.
  std::shared_ptr<HitVOImpl> moveFor(const std::string& area) const;
  // A hit area of the assist (on its root or in one of its attacker clips) has hit with that move.
  void hitWith(const std::string& move) { landed.add(move); }

  Side& owner;
  std::shared_ptr<display::Clip> clip;
  std::shared_ptr<EffectImpl> fx;
  DefinedMoves moves;
  Watches watches;     // hit-target watches of the root's children
  LandedMoves landed;  // moves that hit in this call
  bool calling = false;
  bool settling = false;  // ended, not yet back on frame 1
  std::uint64_t calls = 0;
  std::uint64_t calledAt = 0;  // the match frame of the running call's start
  int direct = 1;
  Drift drift;  // the root's speed along its facing while a call runs
  // A hop: a move() with an upward speed lifted the root off the floor, and it falls back under the rules'
  // assistGravity until it lands. A root that stands in the air otherwise (at an airborne owner or target)
  // stays where it is put.
  bool hopping = false;
  double fallV = 0;
};

}  // namespace engine
