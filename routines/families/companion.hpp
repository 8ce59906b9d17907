// The companion clip: the figure that fights beside a wrapper-root fighter. The body adds it under the
// instance name "SP" (companionSummon) and commands it by label (companionRoute); it reports its life and
// state through the owner root's link fields (SP, SPstate, SPX, SPY, walk, forHit), obeys the recall field
// removeSP, opens follow-up windows in the owner's slots, drags the opponent to its grip point while its
// dragging hits stay registered, and halts when its clash box meets the opponent's companion's.
//
// One design, two clips: what distinguishes pelvast's FELDROSK_11 from Calvoren版quenth's VELMORA_12 is a
// CompanionRow (the order of its link handler's steps, its clash stop, its barrage sound, its rush locks, the
// opponent logic's hook of its attack opener) and its route table, which the movie writes with the scripts of
// namespace sp on the clip's timeline.
//
// Frame 1 (sp::appear): SPstate := 0, SP := true, the owner body's member "SP" := this clip (what the
// opponent's clip reaches as target.mc.SP), then the handlers follow, SPHandler and HitWithTarget, which run
// from the next frame on for as long as the clip lives. END resets the link fields, detaches the handlers and
// removes the clip; it also gives back what the clip itself changed and left running: the owner's speed that
// its rush halved, and the owner's continuous shake that its clash started.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "engine_api/slots.hpp"
#include "media/media.hpp"
#include "routines/kit/movie_kit.hpp"

namespace routines {

class WrapperRoot;
class WrapperBody;

// What distinguishes one companion clip from the other.
struct CompanionRow {
  std::string className;
  media::SoundSymbol rushCry;                      // sound1/s1 (the rush) and sound3/s3 (the special)
  std::optional<media::SoundSymbol> barrage = {};  // sound2/s2; none: the clip has no barrage sound
  // SPHandler: the recall step before the position step (else after it).
  bool recallFirst = false;
  // The labels on which the barrage sound plays on; on any other it is stopped.
  std::vector<std::string> barrageLabels = {"zh3", "zh32"};
  // HitWithTarget while the clash boxes overlap: damping(clashDamping, 0), then, with clashShake, the owner's
  // startShake(3, 3).
  double clashDamping = 100;
  bool clashShake = false;
  // OwnerAttack(label) with this label and the owner's CWAI on: the owner body's doAction(10, label) first.
  std::optional<std::string> aiAttackLabel = {};
  // The owner's slots that kj1Null closes, in order.
  std::vector<api::Slot> rushLocks = {};
};

// The sound objects of a row, made once for all its clips: a sound object only stands for its symbol, and
// each play of it gives a channel of its own.
struct CompanionSounds {
  explicit CompanionSounds(const CompanionRow& row);
  std::shared_ptr<media::Sound> rushCry;
  std::shared_ptr<media::Sound> barrage;  // null: the row has no barrage sound
};

class Companion : public display::Clip {
 public:
  // `sounds` null: the clip makes the row's sound objects for itself.
  Companion(std::shared_ptr<const display::Timeline> timeline, std::shared_ptr<const CompanionRow> row,
            std::shared_ptr<const CompanionSounds> sounds = nullptr);
  ~Companion() override;
  static Companion& of(display::Clip& clip);

  const CompanionRow& row() const { return *row_; }
  api::AttackerCtrler& ctrl() const;
  WrapperRoot& ownerRoot() const;
  WrapperBody& ownerBody() const;

  // Frame 1.
  void appear();
  // The per-frame handlers.
  void follow();
  void SPHandler();
  void HitWithTarget();
  // Does the own clash box overlap the clash box of the opponent's companion clip (target.mc.SP) now.
  bool clashes() const;
  // The opponent's companion clip on the stage, or null.
  display::Clip* opponentCompanion() const;

  // Window openers: slot n of the group and every later one, all with the label.
  void OwnerZhao(int n, const std::string& label);
  void OwnerSkill(int n, const std::string& label);
  void OwnerBisha(int n, const std::string& label);
  void OwnerAttack(const std::string& label);
  void OwnerMove();
  void kj1Null();
  void END();

  // The owner's speed: halved for the rush when it is 10, back to 10 when it is 5.
  void halveSpeed();
  void restoreSpeed();
  // The owner's continuous shake, as this clip started and ended it.
  void startShake(double dx, double dy);
  void endShake();

  // The clip's sounds: 1 the rush cry, 2 the barrage, 3 the special's rush cry.
  void createSound(int n);
  void startSound(int n);
  void stopSound(int n);
  bool soundStarted(int n) const;

  int selfDirect = 0;  // the owner's facing, taken at the start of each dragging route

 private:
  std::shared_ptr<const CompanionRow> row_;
  std::shared_ptr<const CompanionSounds> made_;
  std::shared_ptr<media::Sound> sounds_[3];
  std::shared_ptr<media::SoundChannel> channels_[3];
  bool halved_ = false;   // this clip halved the owner's speed
  bool shaking_ = false;  // this clip started the owner's continuous shake
};

// Makes companion clips on the timeline (its routes written with sp::), each with "setAttackerCtrler".
display::Factory companionClip(std::shared_ptr<const display::Timeline> timeline, CompanionRow row);

// The body's side: adds the companion "SP" while root SP is false; sends a live one to `label` when root
// SPstate is one of `states`, then runs `after` on its controller. summonAt is the summon on a body frame with
// the companion standing there, in front of the fighter, for the engine to run.
display::Script companionSummon();
Part summonAt(int frame, display::Factory companion);
display::Script companionRoute(std::string label, std::vector<int> states,
                               std::function<void(api::AttackerCtrler&)> after = {});

// The frame scripts of a companion's routes.
namespace sp {
using display::Script;
Script appear();
Script state(int value);  // root SPstate
Script move(double dx, double dy);
Script damping(double dx, double dy);
Script gotoAndPlay(std::string label);
Script setHitTarget(std::string child, api::NullableLabel label);
Script end();
// The owner's effects.
Script shake(double dx, double dy);
Script startShake(double dx, double dy);
Script endShake();
Script slowDown(double n);
// The owner body's services.
Script hitE(std::string move);
Script hitFly(std::string move, bool flag, double distance, double dy = 0);
Script touWall(std::string move);
// Windows and locks.
Script ownerZhao(int n, std::string label);
Script ownerSkill(int n, std::string label);
Script ownerBisha(int n, std::string label);
Script ownerAttack(std::string label);
Script ownerSetAttack(std::string label);  // the owner's setAttack(label)
Script ownerSetJump();
Script ownerSlotNull(api::Slot slot);
Script ownerMove();
Script kj1Null();
// Link fields and state.
Script faceOwner();  // selfDirect := the owner's facing
Script forHitOff();  // root forHit := false
Script walk(bool on);
Script halveSpeed();
Script restoreSpeed();
Script rearmOpponent();  // the opponent's isAllowBeHit := true
// Sounds 1 to 3.
Script createSound(int n);
Script startSound(int n);
Script stopSound(int n);
// Tests.
Script ifClash(Script then);
// The clash with the companion of an opponent whose body carries PELVAST.
Script ifPelvastClash(Script then);
// The opponent's companion plays on from the label.
Script sendOpponentCompanion(std::string label);
// The child touches the opponent body's hurt box: go to the label.
Script ifTouches(std::string child, std::string label);
// The owner's justHit(move[, flag]) is true: go to the label.
Script ifJustHit(std::string move, std::optional<bool> flag, std::string label);
}  // namespace sp

}  // namespace routines
