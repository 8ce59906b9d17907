// The controller objects that the engine hands a movie: the fighter, its controllers, its live action
// record, its hit model, buffs and voice, the body driver, the effect controller, and the controller of
// attacker clips (the assist's is in assist.hpp). Each traces the call or write, then carries it out through
// the operations of the side's parts (platform/engine/side.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine_api/controllers.hpp"
#include "engine_api/fighter.hpp"
#include "platform/engine/attackers.hpp"
#include "platform/engine/gauges.hpp"
#include "platform/engine/hits.hpp"
#include "platform/engine/motion.hpp"
#include "platform/engine/trace.hpp"

namespace engine {

// A forward declaration is enough because the classes here hold only references to a Side. A
// source file that reaches into side_ needs the full type from platform/engine/side.hpp.
class Side;

// Holds no hit data itself: a name is looked up through the side at each call, and the result
// comes back as a shared_ptr, so a caller can keep the hit alive on its own.
class HitModelImpl : public api::HitModel {
 public:
  explicit HitModelImpl(Side& s) : side_(s) {}
  std::shared_ptr<api::HitVO> getHitVO(const std::string& name) override;

 private:
  // A reference, not ownership: the Side must outlive this object. It also means the object cannot
  // be reassigned to another side. The same holds for the Side reference in each class below.
  Side& side_;
};

// The live action record: a view of the side's windows that traces every write.
class ActionImpl : public api::FighterAction {
 public:
  explicit ActionImpl(Side& s) : side_(s) {}
  std::optional<std::string> slot(api::Slot s) const override;
  std::optional<std::string> openSlot(api::Slot s) const override;
  void setSlot(api::Slot s, api::NullableLabel label) override;
  std::optional<std::string> hurtAction() const override;
  void setHurtAction(api::NullableLabel label) override;
  bool isDefensing() const override;
  void setIsDefensing(bool on) override;
  bool isDefenseHiting() const override;
  void setIsDefenseHiting(bool on) override;
  bool isDashing() const override;
  void setIsDashing(bool on) override;
  bool airMove() const override;
  void setAirMove(bool on) override;

 private:
  // The const getters above can still reach a mutable Side, since const on a method does not carry
  // through a reference member. Keeping those getters free of writes is up to their definitions,
  // not the compiler.
  Side& side_;
};

// The public calls differ in the kind of buff and in their name; amount and duration have the same
// meaning of place in each, which is what lets one private helper serve them.
class BuffImpl : public api::BuffCtrler {
 public:
  explicit BuffImpl(Side& s) : side_(s) {}
  void attackUp(double amount, double duration) override;
  void speedUp(double amount, double duration) override;
  void defenseUp(double amount, double duration) override;
  void attackDown(double amount, double duration) override;

 private:
  // Takes the name of the public method next to the kind, so that the trace can show the call the
  // movie made and not this helper. A new kind of buff needs its BuffKind and its own name passed
  // here.
  void add(BuffKind kind, const char* method, double amount, double duration);
  Side& side_;
};

// Keeps no record of what is playing; the number is handed on through the side.
class VoiceImpl : public api::VoiceCtrler {
 public:
  explicit VoiceImpl(Side& s) : side_(s) {}
  void playVoice(int n) override;

 private:
  Side& side_;
};

// Unlike the plain views of a side above, this one has state of its own: the single `next` that
// waits for its delay. goFrame can leave one, takeDue hands it out when it is due, and dropNextOf
// cancels it by who asked. Nothing in the class runs on a timer, so a waiting `next` plays only if
// takeDue is called as time advances.
class FighterMcImpl : public api::FighterMc {
 public:
  explicit FighterMcImpl(Side& s) : side_(s) {}
  // The body to the label, playing unless isPlay is false, and after `delay` frames on to `next`.
  void goFrame(const std::string& label, std::optional<bool> isPlay, std::optional<double> delay,
               std::optional<api::GoFrameNext> next) override;
  // The label that a goFrame's `next` plays, taken once its delay has run by `now`.
  std::optional<api::GoFrameNext> takeDue(std::uint64_t now);
  // Drops a `next` still waiting that a script of that side asked for (a hold of that side has ended).
  void dropNextOf(int side);

 private:
  Side& side_;
  // Room for one waiting `next` only, so two cannot queue up. Empty means that nothing waits.
  std::optional<api::GoFrameNext> pending_;
  // Belongs to pending_ and is on the same clock as takeDue's `now`. Zero is an ordinary value of
  // that clock, so test pending_ and not this to learn whether something waits. The type is
  // unsigned: a subtraction that would go below zero wraps to a huge number.
  std::uint64_t pendingAt_ = 0;
  // Optional because 0 could be a real side number and cannot double as "nobody". An empty
  // optional compares unequal to every int, so a plain comparison with a side number does not
  // match when no requester is recorded.
  std::optional<int> pendingBy_;  // the side whose script asked for it
};

// Stores no copy of position, hp or qi: the only member is the side, so two FighterImpl objects on
// one Side cannot drift apart. Values without a setter here, such as hpMax, isInAir and isAlive,
// can only be read through this interface.
class FighterImpl : public api::Fighter {
 public:
  explicit FighterImpl(Side& s) : side_(s) {}
  double x() const override;
  void setX(double v) override;
  double y() const override;
  void setY(double v) override;
  int direct() const override;
  void setDirect(int d) override;
  double hp() const override;
  void setHp(double v) override;
  double hpMax() const override;
  double qi() const override;
  void setQi(double v) override;
  double fzqi() const override;
  void setFzqi(double v) override;
  double energy() const override;
  void setEnergy(double v) override;
  bool energyOverLoad() const override;
  void setEnergyOverLoad(bool on) override;
  int actionState() const override;
  void setActionState(int code) override;
  bool isAllowBeHit() const override;
  void setIsAllowBeHit(bool on) override;
  bool isAllowLoseHP() const override;
  void setIsAllowLoseHP(bool on) override;
  bool isCross() const override;
  void setIsCross(bool on) override;
  // Read-only on the fighter; the call that switches it is setSteelBody on the clip controller,
  // McCtrlerImpl.
  bool isSteelBody() const override;
  bool isInAir() const override;
  bool isAlive() const override;
  double attackRate() const override;
  void setAttackRate(double v) override;
  std::shared_ptr<api::HitVO> lastHitVO() const override;
  std::shared_ptr<api::FighterCtrler> getCtrler() override;
  std::shared_ptr<api::Fighter> getCurrentTarget() override;
  std::shared_ptr<api::BuffCtrler> getBuffCtrl() override;
  void beHit(std::shared_ptr<api::HitVO> hit, api::HitRect rect) override;
  void addHp(double n) override;
  void useQi(double n) override;
  void useEnergy(double n) override;
  bool hasEnergy(double n, std::optional<bool> flag) override;
  void energyExplode() override;
  void clearHurtHits() override;
  void idle() override;
  void jump() override;
  void sayIntro() override;
  bool getIsTouchSide() override;
  void playBodyFrom(int frame) override;

 private:
  Side& side_;
};

// Brings together the calls that define a fighter (moves, faces, sounds, speed, body) and those
// that act on it during play (moving, hp loss, questions about the target). It is also the way
// from a fighter to its clip, effect and voice controllers and its hit model.
class FighterCtrlerImpl : public api::FighterCtrler {
 public:
  explicit FighterCtrlerImpl(Side& s) : side_(s) {}
  void defineAction(const std::string& name, const api::MoveDef& def) override;
  // The span only views the caller's moves. They must stay alive for the length of the call, and
  // anything needed afterwards has to be copied out.
  void defineActions(std::span<const api::MoveToDefine> moves) override;
  void defineBishaFace(const std::string& faceId, const std::string& picture) override;
  void defineHurtSound(const std::string& sound, std::optional<std::string> sound2,
                       std::optional<std::string> sound3) override;
  void defineHurtFlySound(const std::string& sound) override;
  void defineDieSound(const std::string& sound) override;
  double speed() const override;
  void setSpeed(double v) override;
  double jumpPower() const override;
  void setJumpPower(double v) override;
  double heavy() const override;
  void setHeavy(double v) override;
  int defenseType() const override;
  void setDefenseType(int v) override;
  double hp() const override;
  void setHp(double v) override;
  double energy() const override;
  void setEnergy(double v) override;
  // Passed by reference, so the parameter itself hands over no ownership of the body.
  void initMc(display::Clip& body) override;
  void doZarvu(std::optional<int> frame) override;
  // Gives the display clip of the target, while getTargetSP gives the fighter interface. Only the
  // latter can be asked for hp or state.
  std::shared_ptr<display::Clip> target() const override;
  std::shared_ptr<display::Clip> self() const override;
  std::shared_ptr<api::Fighter> getTargetSP() override;
  std::shared_ptr<api::FighterMcCtrler> getMcCtrl() override;
  std::shared_ptr<api::EffectCtrler> getEffectCtrl() override;
  std::shared_ptr<api::VoiceCtrler> getVoiceCtrl() override;
  std::shared_ptr<api::HitModel> hitModel() const override;
  bool justHit(const std::string& move, std::optional<bool> flag) override;
  bool targetInRange(const api::Range& x, const api::Range& y) override;
  int getTargetState() override;
  void moveToTarget(double dx, double dy, std::optional<bool> flag) override;
  void moveOnce(double dx, std::optional<double> dy) override;
  void setDirectToTarget() override;
  void setCross(bool on) override;
  // An absent dy stays distinct from a zero: move(5, std::nullopt) and move(5, 0.0) reach the
  // definition as different calls. The optional parameters of the other controllers work the same
  // way.
  void move(double dx, std::optional<double> dy) override;
  void addHp(double n) override;
  void loseHp(double n) override;
  void loseHpPercent(double f) override;

 private:
  Side& side_;
};

// The controller with the widest reach: it steers the body's frames, its motion, the moves a
// player may start next, hit reactions and the launching of attackers. It keeps nothing itself, so
// the effects of these calls live in the side and outlast the object.
class McCtrlerImpl : public api::FighterMcCtrler {
 public:
  explicit McCtrlerImpl(Side& s) : side_(s) {}
  void idle() override;
  void endAct() override;
  void stop() override;
  void loop(const std::string& label) override;
  void gotoAndPlay(const api::FrameRef& to) override;
  void gotoAndStop(const api::FrameRef& to) override;
  void move(double dx, std::optional<double> dy) override;
  void movePercent(double fx, std::optional<double> fy) override;
  void damping(double dx, std::optional<double> dy) override;
  void dampingPercent(double fx, std::optional<double> fy) override;
  void stopMove() override;
  void dash(double strength) override;
  void dashStop() override;
  void isApplyG(bool on) override;
  void setAirMove(bool on) override;
  void hurtFly(double dx, double dy) override;
  void moveTarget(const api::MoveTargetOpts& opts) override;
  void setTouchFloor(const std::string& label, std::optional<bool> flag) override;
  void setSteelBody(bool on, std::optional<bool> flag) override;
  void setAttack(api::SlotLabel label) override;
  void setAttackAIR(api::SlotLabel label) override;
  void setSkill1(api::SlotLabel label) override;
  void setSkill2(api::SlotLabel label) override;
  void setZhao1(api::SlotLabel label) override;
  void setZhao2(api::SlotLabel label) override;
  void setZhao3(api::SlotLabel label) override;
  void setSkillAIR(api::SlotLabel label) override;
  void setBisha(api::SlotLabel label, std::optional<double> qi) override;
  void setBishaUP(api::SlotLabel label, std::optional<double> n) override;
  void setBishaSUPER(api::SlotLabel label) override;
  void setDash(api::SlotLabel label) override;
  void setJump(api::SlotLabel label) override;
  void setMove(api::SlotLabel label) override;
  void setDefense(api::SlotLabel label) override;
  void setCatch1(api::SlotLabel label) override;
  void setCatch2(api::SlotLabel label) override;
  void setZarvu(api::SlotLabel label) override;
  void setAllAct() override;
  void zhao2() override;
  void zhao3() override;
  void setHurtAction(const std::string& label) override;
  // Overriding one overload hides the base's other overloads of that name from callers that hold
  // this class. The using-declaration after it brings them back, so keep the two together.
  void setHitTarget(const std::string& child, api::NullableLabel label) override;
  using api::FighterMcCtrler::setHitTarget;
  void justHitToPlay(const std::string& move, const std::string& label, bool a, bool b) override;
  void addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) override;
  void fire(const std::string& child, const api::FireOpts& opts) override;
  std::shared_ptr<api::AttackerCtrler> getAttacker(const std::string& name) override;
  void addQi(double n) override;
  std::shared_ptr<api::FighterAction> getAction() override;
  std::shared_ptr<api::FighterMc> getFighterMc() override;
  // Works on the same glow as EffectImpl::startGlow, through the untraced glowOn. Calling the
  // traced version from here would put two entries in the trace for one call.
  void startGlow(api::Rgb colour) override;
  void endGlow() override;

 private:
  // Common path of the label setters. `method` is the public name for the trace, and `extra` has
  // room for arguments beyond the label, such as the qi of setBisha. By default it binds to a
  // temporary that dies when the call ends, so the reference must not be stored.
  void openSlot(const char* method, api::Slot s, const api::SlotLabel& label, const TraceArgs& extra = {});
  Side& side_;
};

// Keeps the state of effects that last over frames, in public fields that other code can read. A
// lasting effect has a start call and an end call, as with startShake and endShake, and stays on
// between them. Calls such as shine, shake and walk have no matching end.
class EffectImpl : public api::EffectCtrler {
 public:
  // The owner text is kept as a bare pointer and not copied, so pass a string literal or something
  // else that outlives this object.
  EffectImpl(Side& s, const char* owner) : side_(s), owner_(owner) {}
  void bisha(std::optional<bool> super, std::optional<std::string> face) override;
  void endBisha() override;
  void startZarvu(const std::string& face) override;
  void endZarvu() override;
  void shine(std::optional<api::Rgb> colour, std::optional<double> strength) override;
  void shake(std::optional<double> dx, std::optional<double> dy, std::optional<double> z) override;
  void startShake(double dx, double dy) override;
  void endShake() override;
  void shadow(std::optional<int> r, std::optional<int> g, std::optional<int> b) override;
  void endShadow() override;
  void dash() override;
  void walk() override;
  void jump() override;
  void slowDown(double n) override;
  void endSlowDown() override;
  void ghostStep() override;
  void endGhostStep() override;
  void startGlow(api::Rgb colour) override;
  void endGlow() override;

  // Untraced: the glow that the clip controller's glow calls also switch.
  void glowOn(api::Rgb colour);
  // Counterpart of glowOn, and equally without a trace: a caller that wants the call recorded has
  // to do it itself.
  void glowOff();

  // Effects that span frames.
  bool presenting = false, superPresentation = false, zarvu = false, shaking = false, shadowing = false, ghost = false,
       glowing = false;
  // One string, although both bisha and startZarvu can bring a face, so two faces cannot be held
  // at once.
  std::string face;
  // Starts at 1, the neutral factor: scaling time by it changes nothing until slowDown is called.
  double slow = 1;
  // Read it together with `glowing`. The 0 is only a starting value and does not say that the glow
  // is off.
  api::Rgb glow = 0;

 private:
  Side& side_;
  const char* owner_;
};

// One object for each attacker clip, with its own motion, watches and landed moves, so several
// clips of one side do not disturb each other. The owner accessors lead back to the fighter's
// controllers, which lets a clip's script act on the fighter that launched it.
class AttackerImpl : public api::AttackerCtrler {
 public:
  // The parameters share their names with the members. Inside the parentheses the name means the
  // parameter, which is left moved-from, so code added to the constructor body should use
  // this->name and this->clip.
  AttackerImpl(Side& owner, std::string name, std::shared_ptr<display::Clip> clip)
      : owner(owner), name(std::move(name)), clip(std::move(clip)) {}
  std::shared_ptr<api::FighterCtrler> owner_fighter_ctrler() const override;
  std::shared_ptr<api::FighterMcCtrler> owner_mc_ctrler() const override;
  void gotoAndPlay(const api::FrameRef& to) override;
  void gotoAndStop(const api::FrameRef& to) override;
  void stop() override;
  void move(double dx, std::optional<double> dy) override;
  void damping(double dx, std::optional<double> dy) override;
  void stopMove() override;
  void moveToTarget(double dx, double dy, std::optional<bool> flag) override;
  void stopFollowTarget() override;
  void setCrossMap(bool on) override;
  void setHitTarget(const std::string& child, api::NullableLabel label) override;
  using api::AttackerCtrler::setHitTarget;
  bool justHit(const std::string& move, std::optional<bool> flag) override;
  void fire(const std::string& child, const api::FireOpts& opts) override;
  std::shared_ptr<api::Fighter> getTargetSP() override;
  void endAct() override;
  void removeSelf() override;

  Side& owner;
  std::string name;
  // Shared, so leaving the display tree does not destroy the clip while this object or another
  // holder still points to it.
  std::shared_ptr<display::Clip> clip;
  // Needed because a script may keep its shared_ptr after the clip has left play: the object still
  // exists then, and its existence alone does not show that the clip is in use.
  bool alive = true;
  // Motion of this clip alone, apart from that of the owner's body.
  Flight flight;
  Watches watches;        // hit-target watches of the clip's children
  LandedMoves landed;     // the moves whose hits the clip has landed
  bool byAssist = false;  // added by the side's assist: its hit areas use the assist's moves
  // Started from a child of the owner's body: where that child stood (Hits::Place, without the area), and
  // whether a script of the other side, sending the body onto that frame, started it there again.
  Hits::Place from;
  bool madeAgain = false;
  // Takes the clip out of play: it leaves the display tree and stops.
  void drop(const char* why);
};

}  // namespace engine
