// One side of a match: the fighter's state and the controller objects the engine hands its movie.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine_api/controllers.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "platform/engine/match.hpp"

namespace engine {

class Side;
class AttackerImpl;
class AssisterImpl;

class HitVOImpl : public api::HitVO {
 public:
  HitVOImpl(std::string name, api::MoveDef def) : name(std::move(name)), def(def) {}
  double getDamage() const override { return damage >= 0 ? damage : def.power; }
  std::string name;
  api::MoveDef def;
  double damage = -1;  // what the hit dealt, once dealt
};

// Defined moves by name; looked up by a part of a name too (a transparent map).
using MoveTable = std::map<std::string, std::shared_ptr<HitVOImpl>, std::less<>>;

// The definition in `table` for a hit area of that name: the move of the name, or of the name without the
// suffix "atm"; null when neither is defined.
std::shared_ptr<HitVOImpl> lookUpMove(const MoveTable& table, std::string_view area);

class HitModelImpl : public api::HitModel {
 public:
  explicit HitModelImpl(Side& s) : side_(s) {}
  std::shared_ptr<api::HitVO> getHitVO(const std::string& name) override;

 private:
  Side& side_;
};

class ActionImpl : public api::FighterAction {
 public:
  explicit ActionImpl(Side& s) : side_(s) {}
  std::optional<std::string> slot(api::Slot s) const override { return slots[api::slotIndex(s)]; }
  void setSlot(api::Slot s, api::NullableLabel label) override;
  std::optional<std::string> hurtAction() const override { return hurt; }
  void setHurtAction(api::NullableLabel label) override;
  bool isDefensing() const override { return defensing; }
  void setIsDefensing(bool on) override;
  bool isDefenseHiting() const override { return defenseHiting; }
  void setIsDefenseHiting(bool on) override;
  bool isDashing() const override { return dashing; }
  void setIsDashing(bool on) override;
  bool airMove() const override { return air; }
  void setAirMove(bool on) override;

  // Engine side, untraced.
  std::optional<std::string> slots[api::kSlotCount];
  bool open[api::kSlotCount] = {};  // a window opened in this move, until closed or the move ends
  double price[api::kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // qi a window asks
  std::optional<std::string> hurt = std::string(api::label::hurt);
  bool defensing = false, defenseHiting = false, dashing = false, air = false;
  void resetToDefaults();  // every slot that is not locked gets its default label back
  void reopenLocks();      // every locked slot gets its default label back
 private:
  Side& side_;
};

class BuffImpl : public api::BuffCtrler {
 public:
  explicit BuffImpl(Side& s) : side_(s) {}
  void attackUp(double amount, double duration) override;
  void speedUp(double amount, double duration) override;
  void defenseUp(double amount, double duration) override;
  void attackDown(double amount, double duration) override;

 private:
  void add(const char* kind, double amount, double duration);
  Side& side_;
};

class VoiceImpl : public api::VoiceCtrler {
 public:
  explicit VoiceImpl(Side& s) : side_(s) {}
  void playVoice(int n) override;

 private:
  Side& side_;
};

class FighterMcImpl : public api::FighterMc {
 public:
  explicit FighterMcImpl(Side& s) : side_(s) {}
  void goFrame(const std::string& label, std::optional<bool> isPlay, std::optional<double> delay,
               std::optional<api::GoFrameNext> next) override;
  std::optional<api::GoFrameNext> pending;
  std::uint64_t pendingAt = 0;

 private:
  Side& side_;
};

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

 private:
  Side& side_;
};

class FighterCtrlerImpl : public api::FighterCtrler {
 public:
  explicit FighterCtrlerImpl(Side& s) : side_(s) {}
  void defineAction(const std::string& name, const api::MoveDef& def) override;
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
  void initMc(display::Clip& body) override;
  void doZarvu(std::optional<int> frame) override;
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
  void move(double dx, std::optional<double> dy) override;
  void addHp(double n) override;
  void loseHp(double n) override;
  void loseHpPercent(double f) override;

 private:
  Side& side_;
};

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
  void setHitTarget(const std::string& child, api::NullableLabel label) override;
  using api::FighterMcCtrler::setHitTarget;
  void justHitToPlay(const std::string& move, const std::string& label, bool a, bool b) override;
  void addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) override;
  void fire(const std::string& child, const api::FireOpts& opts) override;
  std::shared_ptr<api::AttackerCtrler> getAttacker(const std::string& name) override;
  void addQi(double n) override;
  std::shared_ptr<api::FighterAction> getAction() override;
  std::shared_ptr<api::FighterMc> getFighterMc() override;
  void startGlow(api::Rgb colour) override;
  void endGlow() override;

 private:
  void openSlot(const char* method, api::Slot s, const api::SlotLabel& label, const TraceArgs& extra = {});
  Side& side_;
};

class EffectImpl : public api::EffectCtrler {
 public:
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

  // Effects that span frames.
  bool presenting = false, superPresentation = false, zarvu = false, shaking = false, shadowing = false, ghost = false,
       glowing = false;
  std::string face;
  double slow = 1;
  api::Rgb glow = 0;

 private:
  Side& side_;
  const char* owner_;
};

// A hit that a hit area has dealt, so the same instance does not hit again.
struct HitMemory {
  std::weak_ptr<display::Object> area;
  int hits = 0;
  std::uint64_t lastFrame = 0;
};

class Side {
 public:
  Side(Match& match, int index);
  ~Side();
  Match& match;
  const int index;  // 1 or 2
  Side& opponent();
  bool hasOpponent() const;

  Movie movie;
  std::shared_ptr<display::Clip> root;
  std::weak_ptr<display::Clip> body;
  display::Clip* bodyClip() const { return body.lock().get(); }

  std::shared_ptr<FighterImpl> fighter;
  std::shared_ptr<FighterCtrlerImpl> fc;
  std::shared_ptr<McCtrlerImpl> mc;
  std::shared_ptr<EffectImpl> fx;
  std::shared_ptr<ActionImpl> action;
  std::shared_ptr<HitModelImpl> hitModel;
  std::shared_ptr<BuffImpl> buff;
  std::shared_ptr<VoiceImpl> voice;
  std::shared_ptr<FighterMcImpl> fighterMc;

  // Set-up values.
  std::vector<std::string> moveOrder;
  MoveTable moves;
  std::map<std::string, std::string> faces;
  std::vector<std::string> hurtSounds;
  std::string hurtFlySound, dieSound;
  double speed, jumpPower, heavy;
  int defenseType = 0;
  bool inSetup = false;      // between entering a form frame and its initMc
  bool switching = false;    // a form switch is under way
  bool hurtSpent = false;    // back in standing this frame: the armed hurt action ends after the frame's hits
  bool reopenLocks = false;  // back in standing: locked slots open at the start of the next frame

  // Gauges and state.
  double hp, hpMax, qi = 0, qiMax, fzqi = 0, energy, energyMax;
  bool energyOverLoad = false;
  double x = 0, y = 0;
  int direct = 1;
  int actionState = api::action_state::standing;
  bool allowBeHit = true, allowLoseHp = true, cross = false, steel = false, alive = true;
  double attackRate = 1, defenseRate = 1, speedRate = 1;
  std::shared_ptr<HitVOImpl> lastHit;

  // Motion: per-frame speed along the facing (x) and downward (y), its braking, gravity.
  double mvx = 0, mvy = 0, dampX = 0, dampY = 0, dashV = 0, fallV = 0;
  double kbx = 0;  // knock-back along the stage's x
  bool applyG = true, inAir = false, walking = false, guardByInput = false;
  std::optional<std::string> touchFloor;
  int stun = 0;                                   // frames left of a hurt reaction
  bool flying = false;                            // knocked flying
  std::map<std::string, std::string> hitTargets;  // check child -> label
  // move -> the last frame on which its hit in this action counts as just landed
  std::map<std::string, std::uint64_t> hitsThisAction;
  bool justHit(const std::string& move) const {
    auto it = hitsThisAction.find(move);
    return it != hitsThisAction.end() && it->second >= match.frame();
  }
  std::vector<HitMemory> hitMemory;
  std::vector<std::shared_ptr<AttackerImpl>> attackers;
  struct Buff {
    std::string kind;
    double amount;
    std::uint64_t until;
  };
  std::vector<Buff> buffs;
  std::shared_ptr<display::Clip> assistRoot;
  std::shared_ptr<AssisterImpl> assister;

  // Engine operations (untraced).
  void placeRoot();
  // Sends the body to a label, playing or held; a label the body lacks is traced and moves nothing.
  bool playLabel(const std::string& label, bool play = true);
  bool playIfLabel(const std::string& label);
  void toStanding();
  void newAction(int state);
  bool held() const;
  // Plays the body from a label or frame as a move (the engine's own start of a move). `ready`, when given,
  // runs once the move's action has begun and before the body enters its first frame (a scenario's writes).
  void playMove(const api::FrameRef& from, const std::function<void()>& ready = {});
  int standings = 0;  // how many times the fighter went back to standing
  // The attacker clips that the body's scripts started on this frame, each with the windows open before it.
  // A clip with per-frame work of its own (a cooldown's ban, a freeze) acts from the next frame on: the step
  // that started it is committed to it, and on this frame the windows open before it take no input, which
  // would leave the step with its clip running and start the next step's clip as well.
  struct StartedClip {
    std::weak_ptr<display::Clip> clip;
    std::array<bool, api::kSlotCount> open;
  };
  std::uint64_t clipsStartedOn = 0;
  std::vector<StartedClip> clipsStarted;
  void bodyStartedClip(const std::shared_ptr<AttackerImpl>& a);
  bool committedBefore(size_t slot) const;
  bool tryInput(api::Slot s);
  void handleInput(const Input& in);
  void stepMotion();
  void stepAttackers();
  void resolveHits(Side& defender);
  std::shared_ptr<HitVOImpl> moveFor(const std::string& childName) const;
  void dealHit(Side& attacker, HitVOImpl& hit, const std::string& area, AttackerImpl* via, double dirX);
  void setHpClamped(double v, bool clampAtZero);
  void knockOut();
  // Runs the child of that name as an attacker clip: a child of `from` when given, else of the body or the
  // root clip.
  std::shared_ptr<AttackerImpl> spawnAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts,
                                              const api::FireOpts* fire, const char* how,
                                              display::Clip* from = nullptr);
  void traceCall(const char* recv, const char* method, const TraceArgs& args) {
    match.traceCall(recv, index, method, args);
  }
  void traceSet(const char* recv, const char* property, const api::TraceValue& v) {
    match.traceSet(recv, index, property, v);
  }
};

class AttackerImpl : public api::AttackerCtrler {
 public:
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
  std::shared_ptr<display::Clip> clip;
  bool alive = true;
  int direct = 1;
  double vx = 0, vy = 0, dampX = 0, dampY = 0, fallV = 0;
  bool applyG = false, crossMap = false, followX = false, followY = false;
  double followOffX = 0, followOffY = 0;
  std::optional<api::FireOpts> fireOpts;
  int hitsLeft = -1;  // projectiles: hits before they are spent
  std::map<std::string, std::string> hitTargets;
  std::set<std::string> hitMoves;
  bool byAssist = false;  // added by the side's assist: its hit areas use the assist's moves
  void drop(const char* why);
};

}  // namespace engine
