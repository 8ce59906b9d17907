// The controllers that the engine hands a movie's clips, and through which movies act.
//
// Conventions of every interface here:
// - numbers are double, codes int, flags bool, labels and names std::string;
// - a property is a getter and a setter named after it (`speed()` / `setSpeed(double)`);
// - an argument that a call may leave out is a std::optional with an empty default, so the engine sees
//   exactly what was passed (`moveToTarget(dx, dy)` and `moveToTarget(dx, dy, false)` differ); the
//   defaults belong to these declarations, and implementations repeat none;
// - x of a motion counts along the fighter's (or clip's) facing, and y grows downward;
// - a reference to another object is a std::shared_ptr that may be null (a movie then stops its run
//   through display::require);
// - pictures and sounds go by their library symbol or class name.
// Operations that the engine tolerates (a missing child, ending an effect that is not running, a hold on
// a frozen opponent) are no-ops there, never errors.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "display/display.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/fwd.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"

namespace api {

// One fighter: its moves table, sounds, portraits, movement constants, body binding, form switch, target
// access, motion and hit points. In $fighter_ctrler; lives as long as the fighter, across forms.
class FighterCtrler : public virtual display::Object {
 public:
  ~FighterCtrler() override = default;
  std::string className() const override { return "api::FighterCtrler"; }

  // Set-up, in a form frame's order: moves, portraits, sounds, constants, then initMc last.
  virtual void defineAction(const std::string& name, const MoveDef& def) = 0;
  // The moves one after another, as defineAction defines each.
  virtual void defineActions(std::span<const MoveToDefine> moves) {
    for (const MoveToDefine& m : moves) defineAction(*m.name, *m.def);
  }
  virtual void defineBishaFace(const std::string& faceId, const std::string& picture) = 0;
  // One to three cry sounds.
  virtual void defineHurtSound(const std::string& sound, std::optional<std::string> sound2 = std::nullopt,
                               std::optional<std::string> sound3 = std::nullopt) = 0;
  virtual void defineHurtFlySound(const std::string& sound) = 0;
  virtual void defineDieSound(const std::string& sound) = 0;

  virtual double speed() const = 0;
  virtual void setSpeed(double v) = 0;
  virtual double jumpPower() const = 0;
  virtual void setJumpPower(double v) = 0;
  virtual double heavy() const = 0;
  virtual void setHeavy(double v) = 0;
  virtual int defenseType() const = 0;
  virtual void setDefenseType(int v) = 0;
  virtual double hp() const = 0;  // read in play as the current hit points
  virtual void setHp(double v) = 0;
  virtual double energy() const = 0;
  virtual void setEnergy(double v) = 0;

  // Binds the body clip of the form frame; also a body with no hit areas and no hurt box.
  virtual void initMc(display::Clip& body) = 0;

  // Form switch: no frame, the next form frame; a frame, the form on that root frame.
  virtual void doZarvu(std::optional<int> frame = std::nullopt) = 0;

  // Roads to other objects.
  virtual std::shared_ptr<display::Clip> target() const = 0;  // the opponent's root clip
  virtual std::shared_ptr<display::Clip> self() const = 0;    // the own root clip
  virtual std::shared_ptr<Fighter> getTargetSP() = 0;         // the opponent's Fighter
  virtual std::shared_ptr<FighterMcCtrler> getMcCtrl() = 0;
  virtual std::shared_ptr<EffectCtrler> getEffectCtrl() = 0;
  virtual std::shared_ptr<VoiceCtrler> getVoiceCtrl() = 0;
  virtual std::shared_ptr<HitModel> hitModel() const = 0;

  // Queries.
  // Has that move hit the opponent (polled; may stay true over several frames). With false, a hit of the
  // body's own hit area answers true to the end of the action.
  virtual bool justHit(const std::string& move, std::optional<bool> flag = std::nullopt) = 0;
  // Does the opponent lie within x and y around the fighter.
  virtual bool targetInRange(const Range& x, const Range& y) = 0;
  // The opponent's actionState code.
  virtual int getTargetState() = 0;

  // Motion.
  // Puts the fighter at the opponent's position, offset dx along its facing and dy downward.
  virtual void moveToTarget(double dx, double dy, std::optional<bool> flag = std::nullopt) = 0;
  virtual void moveOnce(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void setDirectToTarget() = 0;
  virtual void setCross(bool on) = 0;  // true: may pass through the opponent
  virtual void move(double dx, std::optional<double> dy = std::nullopt) = 0;

  // Hit points.
  virtual void addHp(double n) = 0;   // capped at the maximum
  virtual void loseHp(double n) = 0;  // no hit reaction; stops at 0
  virtual void loseHpPercent(double f) = 0;
};

// Drives a fighter's body clip: playhead, motion and gravity, cancel windows, spawned clips, qi, hurt
// action and hit-target overrides, the action record. In $mc_ctrler.
class FighterMcCtrler : public virtual display::Object {
 public:
  ~FighterMcCtrler() override = default;
  std::string className() const override { return "api::FighterMcCtrler"; }

  // Playhead and flow.
  virtual void idle() = 0;    // ends the move, back to standing
  virtual void endAct() = 0;  // ends the acting part while the clip plays on
  virtual void stop() = 0;
  virtual void loop(const std::string& label) = 0;
  virtual void gotoAndPlay(const FrameRef& to) = 0;
  virtual void gotoAndStop(const FrameRef& to) = 0;

  // Motion and physics, per frame until stopped, damped or the move ends.
  virtual void move(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void movePercent(double fx, std::optional<double> fy = std::nullopt) = 0;  // in units of speed
  virtual void damping(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void dampingPercent(double fx, std::optional<double> fy = std::nullopt) = 0;
  virtual void stopMove() = 0;
  virtual void dash(double strength) = 0;
  virtual void dashStop() = 0;
  virtual void isApplyG(bool on) = 0;  // false: no gravity
  virtual void setAirMove(bool on) = 0;
  virtual void hurtFly(double dx, double dy) = 0;
  // Moves the opponent to a child of the own body.
  virtual void moveTarget(const MoveTargetOpts& opts) = 0;
  // On landing the body goes to label.
  virtual void setTouchFloor(const std::string& label, std::optional<bool> flag = std::nullopt) = 0;
  virtual void setSteelBody(bool on, std::optional<bool> flag = std::nullopt) = 0;  // super armour

  // Cancel windows: each setter opens its slot with the default label, a label, or closes it (null).
  virtual void setAttack(SlotLabel label = {}) = 0;
  virtual void setAttackAIR(SlotLabel label = {}) = 0;
  virtual void setSkill1(SlotLabel label = {}) = 0;
  virtual void setSkill2(SlotLabel label = {}) = 0;
  virtual void setZhao1(SlotLabel label = {}) = 0;
  virtual void setZhao2(SlotLabel label = {}) = 0;
  virtual void setZhao3(SlotLabel label = {}) = 0;
  virtual void setSkillAIR(SlotLabel label = {}) = 0;
  // qi: the qi amount of the window.
  virtual void setBisha(SlotLabel label = {}, std::optional<double> qi = std::nullopt) = 0;
  virtual void setBishaUP(SlotLabel label = {}, std::optional<double> n = std::nullopt) = 0;
  virtual void setBishaSUPER(SlotLabel label = {}) = 0;
  virtual void setDash(SlotLabel label = {}) = 0;
  virtual void setJump(SlotLabel label = {}) = 0;
  // Windows of inputs that have no action slot.
  virtual void setMove(SlotLabel label = {}) = 0;
  virtual void setDefense(SlotLabel label = {}) = 0;
  virtual void setCatch1(SlotLabel label = {}) = 0;
  virtual void setCatch2(SlotLabel label = {}) = 0;
  virtual void setZarvu(SlotLabel label = {}) = 0;
  // Opens every slot.
  virtual void setAllAct() = 0;
  // Called at the end of a move ban in place of setZhao2() / setZhao3().
  virtual void zhao2() = 0;
  virtual void zhao3() = 0;

  // Reactions and watches.
  // The next hit on the fighter plays label instead of the hurt reaction.
  virtual void setHurtAction(const std::string& label) = 0;
  // When child touches the opponent the body goes to label; null switches the watch off.
  virtual void setHitTarget(const std::string& child, NullableLabel label) = 0;
  // Goes to label if move has hit, else plays on.
  virtual void justHitToPlay(const std::string& move, const std::string& label, bool a, bool b) = 0;

  // Spawns. Each call starts a new attacker clip, also of a name already running; a name without a child
  // does nothing.
  virtual void addAttacker(const std::string& child, std::optional<AddAttackerOpts> opts = std::nullopt) = 0;
  // The same with a record, so that `addAttacker("wa", {.applyG = false})` reads as the call it is.
  void addAttacker(const std::string& child, const AddAttackerOpts& opts) {
    addAttacker(child, std::optional<AddAttackerOpts>(opts));
  }
  virtual void fire(const std::string& child, const FireOpts& opts) = 0;
  // The live attacker of that name (exact text), or null.
  virtual std::shared_ptr<AttackerCtrler> getAttacker(const std::string& name) = 0;

  // Gauge, records, glow.
  virtual void addQi(double n) = 0;  // n may be negative; the gauge stops at 0
  virtual std::shared_ptr<FighterAction> getAction() = 0;
  virtual std::shared_ptr<FighterMc> getFighterMc() = 0;
  virtual void startGlow(Rgb colour) = 0;
  virtual void endGlow() = 0;
};

// Screen and fighter effects. In $effect_ctrler; an assist has its own (AssisterCtrler::effect()).
class EffectCtrler : public virtual display::Object {
 public:
  ~EffectCtrler() override = default;
  std::string className() const override { return "api::EffectCtrler"; }

  // Special (false) or super (true) presentation with the cut-in face.
  virtual void bisha(std::optional<bool> super = std::nullopt, std::optional<std::string> face = std::nullopt) = 0;
  virtual void endBisha() = 0;
  virtual void startZarvu(const std::string& face) = 0;  // transformation presentation
  virtual void endZarvu() = 0;
  // No colour: the engine's default.
  virtual void shine(std::optional<Rgb> colour = std::nullopt, std::optional<double> strength = std::nullopt) = 0;
  // One-shot shake; no amplitudes: the engine's default.
  virtual void shake(std::optional<double> dx = std::nullopt, std::optional<double> dy = std::nullopt,
                     std::optional<double> z = std::nullopt) = 0;
  virtual void startShake(double dx, double dy) = 0;  // continuous, until endShake
  virtual void endShake() = 0;
  // Afterimage trail: no tint, one value, or red, green and blue (values outside 0-255 occur).
  virtual void shadow(std::optional<int> r = std::nullopt, std::optional<int> g = std::nullopt,
                      std::optional<int> b = std::nullopt) = 0;
  virtual void endShadow() = 0;
  virtual void dash() = 0;  // dash dust
  virtual void walk() = 0;  // step dust
  virtual void jump() = 0;
  virtual void slowDown(double n) = 0;
  // Ends a slow motion that slowDown started: the game runs at its normal rate again. Nothing running:
  // nothing changes.
  virtual void endSlowDown() = 0;
  virtual void ghostStep() = 0;
  virtual void endGhostStep() = 0;
  virtual void startGlow(Rgb colour) = 0;
  virtual void endGlow() = 0;
};

// The engine's object for a spawned clip (addAttacker, fire). In $attacker_ctrler; also what
// FighterMcCtrler::getAttacker returns. Motion along the clip's facing, which is its owner's.
class AttackerCtrler : public virtual display::Object {
 public:
  ~AttackerCtrler() override = default;
  std::string className() const override { return "api::AttackerCtrler"; }

  // The owner's controllers; usable also after removeSelf.
  virtual std::shared_ptr<FighterCtrler> owner_fighter_ctrler() const = 0;
  virtual std::shared_ptr<FighterMcCtrler> owner_mc_ctrler() const = 0;

  virtual void gotoAndPlay(const FrameRef& to) = 0;
  virtual void gotoAndStop(const FrameRef& to) = 0;
  virtual void stop() = 0;
  virtual void move(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void damping(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void stopMove() = 0;
  // Onto the opponent's position plus the offset.
  virtual void moveToTarget(double dx, double dy, std::optional<bool> flag = std::nullopt) = 0;
  virtual void stopFollowTarget() = 0;
  virtual void setCrossMap(bool on) = 0;  // true: may leave the map's horizontal limits
  virtual void setHitTarget(const std::string& child, NullableLabel label) = 0;
  virtual bool justHit(const std::string& move, std::optional<bool> flag = std::nullopt) = 0;
  virtual void fire(const std::string& child, const FireOpts& opts) = 0;
  virtual std::shared_ptr<Fighter> getTargetSP() = 0;
  virtual void endAct() = 0;
  // Ends the clip and its per-frame handlers; the rest of the script still runs.
  virtual void removeSelf() = 0;
};

// The engine's object for an assist. In $assisterCtrler on the assist's root clip.
class AssisterCtrler : public virtual display::Object {
 public:
  ~AssisterCtrler() override = default;
  std::string className() const override { return "api::AssisterCtrler"; }

  virtual std::shared_ptr<FighterCtrler> owner_fighter_ctrler() const = 0;
  virtual std::shared_ptr<FighterMcCtrler> owner_mc_ctrler() const = 0;
  virtual std::shared_ptr<EffectCtrler> effect() const = 0;
  virtual std::shared_ptr<Fighter> getTarget() = 0;
  virtual std::shared_ptr<Fighter> getOwner() = 0;

  virtual void defineAction(const std::string& name, const MoveDef& def) = 0;
  // The moves one after another, as defineAction defines each.
  virtual void defineActions(std::span<const MoveToDefine> moves) {
    for (const MoveToDefine& m : moves) defineAction(*m.name, *m.def);
  }
  virtual void gotoAndPlay(const FrameRef& to) = 0;
  virtual void move(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void damping(double dx, std::optional<double> dy = std::nullopt) = 0;
  virtual void moveToTarget(double dx, double dy, std::optional<bool> flag = std::nullopt) = 0;
  virtual void setDirectToTarget() = 0;
  virtual void setHitTarget(const std::string& child, NullableLabel label) = 0;
  // Has that move hit the target; with a label, goes to it on a hit.
  virtual bool justHit(const std::string& move, std::optional<std::string> label = std::nullopt,
                       std::optional<bool> flag = std::nullopt) = 0;
  // The child runs as an attacker clip, entered in the owner's attacker list.
  virtual void addAttacker(const std::string& child, std::optional<AddAttackerOpts> opts = std::nullopt) = 0;
  void addAttacker(const std::string& child, const AddAttackerOpts& opts) {
    addAttacker(child, std::optional<AddAttackerOpts>(opts));
  }
  virtual void shake(std::optional<double> dx = std::nullopt, std::optional<double> dy = std::nullopt,
                     std::optional<double> z = std::nullopt) = 0;
  // Ends the call: no later frame script of this call runs.
  virtual void finish() = 0;
  // Ends the call like finish(); the rest of the script still runs.
  virtual void removeSelf() = 0;
};

}  // namespace api
