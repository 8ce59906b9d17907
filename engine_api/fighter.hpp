// The engine's fighter objects as movies see them: the Fighter, its live action record, its hit model
// and move holdings, its buff and voice controllers, and the body driver FighterMc.
//
// Every interface derives virtually from display::Object, so that a clip member can refer to it and an
// engine class may implement several of them on one object. A property is a getter and a setter of the
// same name (`hp()` / `setHp(double)`), so that every write passes through the engine.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "display/value.hpp"
#include "engine_api/fwd.hpp"
#include "engine_api/records.hpp"
#include "engine_api/slots.hpp"

namespace api {

// The engine's holding of one move definition, found again by HitModel::getHitVO; otherwise opaque,
// passed back to Fighter::beHit.
class HitVO : public virtual display::Object {
 public:
  ~HitVO() override = default;
  std::string className() const override { return "api::HitVO"; }

  // The damage this hit dealt or deals.
  virtual double getDamage() const = 0;
};

// A fighter's move definitions, by move name.
class HitModel : public virtual display::Object {
 public:
  ~HitModel() override = default;
  std::string className() const override { return "api::HitModel"; }

  // The definition made under that name, or null when the fighter defined none.
  virtual std::shared_ptr<HitVO> getHitVO(const std::string& name) = 0;
};

// Timed raises and cuts of a fighter's values.
class BuffCtrler : public virtual display::Object {
 public:
  ~BuffCtrler() override = default;
  std::string className() const override { return "api::BuffCtrler"; }

  virtual void attackUp(double amount, double duration) = 0;
  virtual void speedUp(double amount, double duration) = 0;
  virtual void defenseUp(double amount, double duration) = 0;
  virtual void attackDown(double amount, double duration) = 0;
};

// A fighter's voice lines.
class VoiceCtrler : public virtual display::Object {
 public:
  ~VoiceCtrler() override = default;
  std::string className() const override { return "api::VoiceCtrler"; }

  virtual void playVoice(int n) = 0;
};

// The engine's driver of a fighter's body clip.
class FighterMc : public virtual display::Object {
 public:
  ~FighterMc() override = default;
  std::string className() const override { return "api::FighterMc"; }

  // Sends the body to label, playing or held, and after delay on to next. Only the label may be given.
  virtual void goFrame(const std::string& label, std::optional<bool> isPlay = std::nullopt,
                       std::optional<double> delay = std::nullopt, std::optional<GoFrameNext> next = std::nullopt) = 0;
};

// The action record of a fighter (FighterMcCtrler::getAction()), live: a read gives the state now, a
// write takes effect at once.
class FighterAction : public virtual display::Object {
 public:
  ~FighterAction() override = default;
  std::string className() const override { return "api::FighterAction"; }

  // A slot: the label its input plays, or nullopt (null: locked). Writing a label redirects the input,
  // writing null locks it.
  virtual std::optional<std::string> slot(Slot s) const = 0;
  virtual void setSlot(Slot s, NullableLabel label) = 0;
  // The slot as open now: its label while the fighter's input would take it (a window that the current move
  // opened, or any slot that is not locked while the fighter stands ready), else nullopt. By default the
  // slot itself, for a record that keeps no windows.
  virtual std::optional<std::string> openSlot(Slot s) const { return slot(s); }

  // The same slots by name.
#define FC_API_SLOT(name, Name)                                        \
  std::optional<std::string> name() const { return slot(Slot::name); } \
  void set##Name(NullableLabel label) { setSlot(Slot::name, std::move(label)); }
  FC_API_SLOT(attack, Attack)
  FC_API_SLOT(attackAIR, AttackAIR)
  FC_API_SLOT(skill1, Skill1)
  FC_API_SLOT(skill2, Skill2)
  FC_API_SLOT(zhao1, Zhao1)
  FC_API_SLOT(zhao2, Zhao2)
  FC_API_SLOT(zhao3, Zhao3)
  FC_API_SLOT(skillAIR, SkillAIR)
  FC_API_SLOT(bisha, Bisha)
  FC_API_SLOT(bishaUP, BishaUP)
  FC_API_SLOT(bishaAIR, BishaAIR)
  FC_API_SLOT(bishaSUPER, BishaSUPER)
  FC_API_SLOT(dash, Dash)
  FC_API_SLOT(jump, Jump)
#undef FC_API_SLOT

  // The label that the next hit on the fighter plays ("被打": the plain reaction), or nullopt (null).
  virtual std::optional<std::string> hurtAction() const = 0;
  virtual void setHurtAction(NullableLabel label) = 0;

  // Motion flags.
  virtual bool isDefensing() const = 0;
  virtual void setIsDefensing(bool on) = 0;
  virtual bool isDefenseHiting() const = 0;
  virtual void setIsDefenseHiting(bool on) = 0;
  virtual bool isDashing() const = 0;
  virtual void setIsDashing(bool on) = 0;
  virtual bool airMove() const = 0;
  virtual void setAirMove(bool on) = 0;
};

// The engine's fighter object, as the target accessors return it. Position and facing share one space
// with root clips, attacker clips and assists; y grows downward. Every write takes effect at once.
class Fighter : public virtual display::Object {
 public:
  ~Fighter() override = default;
  std::string className() const override { return "api::Fighter"; }

  // Position; a write moves the fighter at once.
  virtual double x() const = 0;
  virtual void setX(double v) = 0;
  virtual double y() const = 0;
  virtual void setY(double v) = 0;
  // Facing: 1 right, -1 left.
  virtual int direct() const = 0;
  virtual void setDirect(int d) = 0;

  // Hit points (fractions occur; 0 knocks the fighter out) and their maximum.
  virtual double hp() const = 0;
  virtual void setHp(double v) = 0;
  virtual double hpMax() const = 0;
  // Gauges; direct writes of qi and fzqi may go below 0, energy stays within 0 and its maximum.
  virtual double qi() const = 0;
  virtual void setQi(double v) = 0;
  virtual double fzqi() const = 0;
  virtual void setFzqi(double v) = 0;
  virtual double energy() const = 0;
  virtual void setEnergy(double v) = 0;
  virtual bool energyOverLoad() const = 0;
  virtual void setEnergyOverLoad(bool on) = 0;

  // What the fighter does now: one of the action_state codes.
  virtual int actionState() const = 0;
  virtual void setActionState(int code) = 0;

  // Hit permissions and body state.
  virtual bool isAllowBeHit() const = 0;  // true: the next hit lands; false: unhittable
  virtual void setIsAllowBeHit(bool on) = 0;
  virtual bool isAllowLoseHP() const = 0;
  virtual void setIsAllowLoseHP(bool on) = 0;
  virtual bool isCross() const = 0;
  virtual void setIsCross(bool on) = 0;
  virtual bool isSteelBody() const = 0;
  virtual bool isInAir() const = 0;
  virtual bool isAlive() const = 0;
  virtual double attackRate() const = 0;
  virtual void setAttackRate(double v) = 0;
  // The last hit the fighter took, or null.
  virtual std::shared_ptr<HitVO> lastHitVO() const = 0;

  // Roads to other objects.
  virtual std::shared_ptr<FighterCtrler> getCtrler() = 0;
  // The fighter's opponent (on the caller's opponent: the caller's own Fighter).
  virtual std::shared_ptr<Fighter> getCurrentTarget() = 0;
  virtual std::shared_ptr<BuffCtrler> getBuffCtrl() = 0;

  // Deals that hit to this fighter without contact; a null hit does nothing.
  virtual void beHit(std::shared_ptr<HitVO> hit, HitRect rect = {}) = 0;
  virtual void addHp(double n) = 0;  // capped at the maximum
  virtual void useQi(double n) = 0;
  virtual void useEnergy(double n) = 0;
  virtual bool hasEnergy(double n, std::optional<bool> flag = std::nullopt) = 0;
  virtual void energyExplode() = 0;
  virtual void clearHurtHits() = 0;
  virtual void idle() = 0;  // ends the fighter's action
  virtual void jump() = 0;
  virtual void sayIntro() = 0;
  // Does the fighter touch a side limit of the stage.
  virtual bool getIsTouchSide() = 0;
  // Sends the fighter's body clip straight to that frame number and plays it from there, as a goto on the
  // clip itself: no label is looked up and the fighter's action is left as it is; the frame's script runs as
  // on any entry. A frame outside the body is brought to its first or last frame. What a time rewind that
  // plays the opponent's body backwards calls on every frame.
  virtual void playBodyFrom(int frame) = 0;
};

}  // namespace api
