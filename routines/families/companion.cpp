/*
 * Drives a companion clip for the fighter that owns it, and supplies the scripts by which the
 * clip's own timeline and the owner's body steer it. The way to the owner starts at the clip's
 * attacker controller, which the engine hands over through the callable that companionClip puts on
 * the clip, so appear does nothing until that has happened. From then on the frame handlers and
 * the owner's body talk through fields on the owner root: position and clash go out, the recall
 * comes in. END takes all this back and removes the clip. The sp functions bind no particular
 * clip; they find it when they run, so one timeline serves every clip made on it.
 */
#include "routines/families/companion.hpp"

#include <cmath>
#include <limits>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/families/wrapper_root.hpp"
#include "routines/kit/movie_kit.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/owner.hpp"

namespace routines {

using display::Value;

namespace {

constexpr const char* kCompanion = "SP";  // the child and attacker name, and the body member
constexpr const char* kClashBox = "forHit";
constexpr const char* kGrip = "move_mc";
// Stands for "no position" in SPX and SPY once the clip has ended. NaN is unequal to every number
// and to itself, so a reader must test it with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Both values are exact as doubles, so the == and != tests in halveSpeed and restoreSpeed are
// reliable.
constexpr double kRushSpeed = 5, kSpeed = 10;

api::FighterCtrler& ownerFc(const Companion& c) {
  return display::require(c.ctrl().owner_fighter_ctrler(), "owner_fighter_ctrler");
}
api::FighterMcCtrler& ownerMc(const Companion& c) {
  return display::require(c.ctrl().owner_mc_ctrler(), "owner_mc_ctrler");
}
api::EffectCtrler& ownerFx(const Companion& c) { return display::require(ownerFc(c).getEffectCtrl(), "getEffectCtrl"); }
api::Fighter& opponentOf(const Companion& c) { return display::require(ownerFc(c).getTargetSP(), "getTargetSP"); }
// Read by way of the opponent: the direct() of the fighter that the opponent currently targets. It
// therefore needs an opponent that has a target.
int ownFacing(const Companion& c) {
  return display::require(opponentOf(c).getCurrentTarget(), "getCurrentTarget").direct();
}
display::Clip& opponentBody(const Companion& c) { return bodyOf(display::require(ownerFc(c).target(), "target")); }

// Turns a function on the companion into a frame script. The clip is cast anew on each run, so a
// script placed on another kind of clip fails in require instead of working on a wrong object.
Script on(std::function<void(Companion&)> f) {
  return [f = std::move(f)](display::Clip& c) { f(Companion::of(c)); };
}

}  // namespace

// Without a barrage symbol the pointer stays null; createSound(2) then fills nothing, and
// startSound(2) and stopSound(2) return at once.
CompanionSounds::CompanionSounds(const CompanionRow& row)
    : rushCry(std::make_shared<media::Sound>(row.rushCry)),
      barrage(row.barrage ? std::make_shared<media::Sound>(*row.barrage) : nullptr) {}

// The base is built first, while `row` still holds its pointer; only then is it moved into row_.
// made_ reads *row_, so row_ must stay declared before made_ in the class.
Companion::Companion(std::shared_ptr<const display::Timeline> timeline, std::shared_ptr<const CompanionRow> row,
                     std::shared_ptr<const CompanionSounds> sounds)
    : display::Clip(std::move(timeline), row->className),
      row_(std::move(row)),
      made_(sounds ? std::move(sounds) : std::make_shared<const CompanionSounds>(*row_)) {}

Companion::~Companion() = default;

Companion& Companion::of(display::Clip& clip) {
  return display::require(dynamic_cast<Companion*>(&clip), "companion clip");
}

api::AttackerCtrler& Companion::ctrl() const { return attackerCtrler(*this); }
WrapperRoot& Companion::ownerRoot() const { return WrapperRoot::of(ownerFc(*this).self().get()); }
WrapperBody& Companion::ownerBody() const { return WrapperBody::of(findBody(ownerRoot())); }

void Companion::appear() {
  // Frame 1 also runs before the engine hands the clip its controller: with none there is no owner to
  // appear for, and the script would end at its first reach for it. Asked without the throw, which costs as
  // much as tens of ordinary frames.
  const display::Value* ctrler = lookup(api::member::attacker_ctrler);
  if (ctrler == nullptr || ctrler->ptr<api::AttackerCtrler>() == nullptr) return;
  WrapperRoot& r = ownerRoot();
  r.set(wrapper::SPstate, 0);
  r.set(wrapper::SP, true);
  // END compares this member with the clip before clearing it, and opponentCompanion on the other
  // side reads it to find this clip.
  ownerBody().set(kCompanion, Value(self()));
  Companion* me = this;  // the handlers live on the clip and end with it
  // END detaches the handlers by these same three names; a renamed or added one must be changed
  // there too.
  addFrameHandler("follow", [me] { me->follow(); });
  addFrameHandler("SPHandler", [me] { me->SPHandler(); });
  addFrameHandler("HitWithTarget", [me] { me->HitWithTarget(); });
}

void Companion::follow() {
  api::FighterCtrler& fc = ownerFc(*this);
  // One registered hit is enough. The second argument is part of the question: "zh3" is asked with
  // false, the other three with true.
  if (!(fc.justHit("zh3", false) || fc.justHit("kj1", true) || fc.justHit("bs2", true) || fc.justHit("tz", true)))
    return;
  const display::DisplayObject& grip = child(kGrip);
  api::Fighter& opponent = opponentOf(*this);
  // The grip's x is unmirrored, so the side is chosen here: with x = 300 and grip.x = 60 the
  // opponent goes to 360 when selfDirect is 1 and to 240 for any other value, including the
  // initial 0.
  opponent.setX(selfDirect == 1 ? x + grip.x : x - grip.x);
  opponent.setY(y + grip.y);
}

void Companion::SPHandler() {
  WrapperRoot& r = ownerRoot();
  auto position = [&] {
    r.set(wrapper::SPX, x);
    r.set(wrapper::SPY, y);
  };
  auto recall = [&] {
    // The label test matters because removeSP stays on until END clears it: without the test each
    // frame would send the clip back to the start of "end" and it would never get to END.
    if (r.isOn(wrapper::removeSP) && currentLabel() != "end") ctrl().gotoAndPlay("end");
  };
  if (row_->recallFirst) {
    recall();
    position();
  } else {
    position();
    recall();
  }
  // Read after the recall step, which may have moved the clip.
  const std::string label = currentLabel();
  if (row_->barrage) {
    bool plays = false;
    for (const auto& l : row_->barrageLabels) plays = plays || label == l;
    // Runs again on every frame outside the listed labels, since stopSound keeps the channel it
    // stopped.
    if (!plays) stopSound(2);
  }
  // Sound 3 belongs to the label "bs" alone, whatever the row says about a barrage.
  if (label != "bs") stopSound(3);
}

// A member that is empty, names this very clip or names a clip off the stage counts as no
// companion. The result is a plain pointer that keeps nothing alive: use it within the same script
// and do not store it.
display::Clip* Companion::opponentCompanion() const {
  auto other = opponentBody(*this).get(kCompanion).as<display::Clip>();
  if (!other || other.get() == this || other->stage() == nullptr) return nullptr;
  return other.get();
}

// The boxes are looked up at each call, so a frame on which either clip has no "forHit" child is
// no clash.
bool Companion::clashes() const {
  display::Clip* other = opponentCompanion();
  if (other == nullptr || stage() == nullptr) return false;
  const display::DisplayObject* mine = childByName(kClashBox);
  const display::DisplayObject* theirs = other->childByName(kClashBox);
  return mine != nullptr && theirs != nullptr && mine->hitTestObject(*theirs);
}

// Both branches write forHit, so the field holds the result of the latest run. While the boxes
// overlap the damping and the shake are requested again on each frame. When they part only forHit
// changes here; a started shake runs on until endShake or END.
void Companion::HitWithTarget() {
  WrapperRoot& r = ownerRoot();
  if (clashes()) {
    ctrl().damping(row_->clashDamping, 0);
    if (row_->clashShake) startShake(3, 3);
    r.set(wrapper::forHit, true);
  } else {
    r.set(wrapper::forHit, false);
  }
}

// The tests cascade: n = 1 opens all three slots, n = 2 opens Zhao2 and Zhao3, n = 3 only Zhao3.
// Any other n opens nothing, though the owner root is still required to exist.
void Companion::OwnerZhao(int n, const std::string& label) {
  WrapperRoot& r = ownerRoot();
  if (n < 1 || n > 3) return;
  if (n <= 1) r.Zhao1(label);
  if (n <= 2) r.Zhao2(label);
  r.Zhao3(label);
}

// The same cascade over two slots: n = 1 opens both, n = 2 only Skill2.
void Companion::OwnerSkill(int n, const std::string& label) {
  WrapperRoot& r = ownerRoot();
  if (n < 1 || n > 2) return;
  if (n <= 1) r.Skill1(label);
  r.Skill2(label);
}

// The same cascade as OwnerZhao: n = 1 puts the label in Bisha, BishaUP and BishaSUPER.
void Companion::OwnerBisha(int n, const std::string& label) {
  WrapperRoot& r = ownerRoot();
  if (n < 1 || n > 3) return;
  if (n <= 1) r.Bisha(label);
  if (n <= 2) r.BishaUP(label);
  r.BishaSUPER(label);
}

// The slot is opened in either case; CWAI and the row's label decide only whether doAction is
// called before it. A row without the label never calls it.
void Companion::OwnerAttack(const std::string& label) {
  WrapperRoot& r = ownerRoot();
  if (row_->aiAttackLabel && label == *row_->aiAttackLabel && r.isOn(wrapper::CWAI)) ownerBody().doAction(10, label);
  r.Attack(label);
}

void Companion::OwnerMove() { ownerRoot().Move(); }

// Closes the slots once. A slot opened after the call stays open, so a rush that must keep them
// shut has to run this on each of its frames.
void Companion::kj1Null() {
  api::FighterAction& a = display::require(ownerMc(*this).getAction(), "getAction");
  for (api::Slot s : row_->rushLocks) a.setSlot(s, nullptr);
}

// Everything here reaches the owner through the clip's controller, so removeSelf has to remain the
// last step.
void Companion::END() {
  WrapperRoot& r = ownerRoot();
  r.set(wrapper::SPX, kNaN);
  r.set(wrapper::SPY, kNaN);
  // With SP false again, companionSummon may add the next companion.
  r.set(wrapper::SP, false);
  // Left on, this would send the next companion to "end" on the first run of its SPHandler.
  r.set(wrapper::removeSP, false);
  r.set(wrapper::walk, false);
  r.set(wrapper::SPstate, -1);
  removeFrameHandler("follow");
  removeFrameHandler("SPHandler");
  removeFrameHandler("HitWithTarget");
  r.set(wrapper::forHit, false);
  // What the clip changed and has not given back yet: a rush cut off before its end left the owner at half
  // speed, a clash that ended with the clip left the owner's screen shaking.
  if (halved_) restoreSpeed();
  if (shaking_) endShake();
  // The owner may have no body at this moment; then there is no member to clear.
  if (display::Clip* body = findBody(r)) {
    // Cleared only while it still names this clip, so that a companion which has since taken the
    // member keeps it.
    if (body->get(kCompanion).as<display::Clip>().get() == this) body->set(kCompanion, Value::null());
  }
  ctrl().removeSelf();
}

// An owner at any speed other than 10 is left alone, and halved_ stays false, so END has nothing
// to give back.
void Companion::halveSpeed() {
  api::FighterCtrler& fc = ownerFc(*this);
  if (fc.speed() != kSpeed) return;
  fc.setSpeed(kRushSpeed);
  halved_ = true;
}

// Goes by the present speed: 5 becomes 10, while a speed that something else changed during the
// rush, say to 8, is kept.
void Companion::restoreSpeed() {
  api::FighterCtrler& fc = ownerFc(*this);
  halved_ = false;
  if (fc.speed() == kRushSpeed) fc.setSpeed(kSpeed);
}

// Repeated starts set the same flag, so a single endShake settles them all.
void Companion::startShake(double dx, double dy) {
  ownerFx(*this).startShake(dx, dy);
  shaking_ = true;
}

void Companion::endShake() {
  ownerFx(*this).endShake();
  shaking_ = false;
}

// Sounds 1 and 3 share one sound object but have channels of their own, so either can be stopped
// without the other.
void Companion::createSound(int n) {
  if (n < 1 || n > 3) return;
  if (const auto& sound = n == 2 ? made_->barrage : made_->rushCry) sounds_[n - 1] = sound;
}

// Needs an earlier createSound(n); without it nothing plays. A second start replaces the stored
// channel, and stopSound then reaches only the newer one.
void Companion::startSound(int n) {
  if (n < 1 || n > 3 || !sounds_[n - 1]) return;
  channels_[n - 1] = sounds_[n - 1]->play();
}

void Companion::stopSound(int n) {
  // A channel that this clip has not started is skipped.
  if (n < 1 || n > 3 || !channels_[n - 1]) return;
  channels_[n - 1]->stop();
}

// Tells whether the sound was ever started, not whether it is playing: stopSound leaves the
// channel in place.
bool Companion::soundStarted(int n) const { return n >= 1 && n <= 3 && channels_[n - 1] != nullptr; }

display::Factory companionClip(std::shared_ptr<const display::Timeline> timeline, CompanionRow row) {
  // The row and its sounds are built once here and shared by every clip that the factory makes.
  auto shared = std::make_shared<const CompanionRow>(std::move(row));
  auto sounds = std::make_shared<const CompanionSounds>(*shared);
  return [timeline = std::move(timeline), shared, sounds]() -> std::shared_ptr<display::DisplayObject> {
    auto c = std::make_shared<Companion>(timeline, shared, sounds);
    // A shared pointer in the callable would form a cycle, the clip holding the callable and the
    // callable the clip, and the clip would never be freed.
    display::Clip* raw = c.get();  // the member lives on the clip
    c->set(api::handover::setAttackerCtrler, display::Callable([raw](display::Args args) {
             raw->set(api::member::attacker_ctrler, args.empty() ? Value() : args[0]);
             return Value();
           }));
    return c;
  };
}

// SP is not set here: it turns true when the new clip's appear runs with its controller.
display::Script companionSummon() {
  return onRoot([](WrapperRoot& r) {
    if (!r.isOn(wrapper::SP)) r.AddAttacker(kCompanion);
  });
}

// The companion stands on this single body frame, under the same name that AddAttacker is given.
Part summonAt(int frame, display::Factory companion) {
  return group({at(frame, companionSummon()), clip(kCompanion, frame, frame, std::move(companion), {.x = 50})});
}

// The command is dropped without an error when the state is not listed, when the list is empty or
// when no companion is found; `after` then does not run either.
display::Script companionRoute(std::string label, std::vector<int> states,
                               std::function<void(api::AttackerCtrler&)> after) {
  return onRoot([label = std::move(label), states = std::move(states), after = std::move(after)](WrapperRoot& r) {
    const double now = r.number(wrapper::SPstate);
    bool allowed = false;
    for (int s : states) allowed = allowed || now == s;
    if (!allowed) return;
    std::shared_ptr<api::AttackerCtrler> companion = r.mcCtrl().getAttacker(kCompanion);
    if (!companion) return;
    companion->gotoAndPlay(label);
    if (after) after(*companion);
  });
}

namespace sp {

Script appear() {
  return on([](Companion& c) { c.appear(); });
}
Script state(int value) {
  return on([value](Companion& c) { c.ownerRoot().set(wrapper::SPstate, value); });
}
Script move(double dx, double dy) {
  return on([=](Companion& c) { c.ctrl().move(dx, dy); });
}
Script damping(double dx, double dy) {
  return on([=](Companion& c) { c.ctrl().damping(dx, dy); });
}
Script gotoAndPlay(std::string label) {
  return on([label = std::move(label)](Companion& c) { c.ctrl().gotoAndPlay(label); });
}
Script setHitTarget(std::string child, api::NullableLabel label) {
  return on(
      [child = std::move(child), label = std::move(label)](Companion& c) { c.ctrl().setHitTarget(child, label); });
}
Script end() {
  return on([](Companion& c) { c.END(); });
}
Script shake(double dx, double dy) {
  return on([=](Companion& c) { ownerFx(c).shake(dx, dy); });
}
Script startShake(double dx, double dy) {
  // Goes through the companion, unlike shake, so that the clip remembers the shake and END can
  // stop it.
  return on([=](Companion& c) { c.startShake(dx, dy); });
}
Script endShake() {
  return on([](Companion& c) { c.endShake(); });
}
Script slowDown(double n) {
  return on([n](Companion& c) { ownerFx(c).slowDown(n); });
}
Script hitE(std::string move) {
  return on([move = std::move(move)](Companion& c) { c.ownerBody().hitE(move); });
}
Script hitFly(std::string move, bool flag, double distance, double dy) {
  return on([=](Companion& c) { c.ownerBody().hitFly(move, flag, distance, dy); });
}
Script touWall(std::string move) {
  return on([move = std::move(move)](Companion& c) { c.ownerBody().TouWall(move); });
}
Script ownerZhao(int n, std::string label) {
  return on([=](Companion& c) { c.OwnerZhao(n, label); });
}
Script ownerSkill(int n, std::string label) {
  return on([=](Companion& c) { c.OwnerSkill(n, label); });
}
Script ownerBisha(int n, std::string label) {
  return on([=](Companion& c) { c.OwnerBisha(n, label); });
}
Script ownerAttack(std::string label) {
  return on([label = std::move(label)](Companion& c) { c.OwnerAttack(label); });
}
// Straight to the owner's controller: neither the root's Attack nor the doAction step of
// OwnerAttack takes part.
Script ownerSetAttack(std::string label) {
  return on([label = std::move(label)](Companion& c) { ownerMc(c).setAttack(label); });
}
Script ownerSetJump() {
  return on([](Companion& c) { ownerMc(c).setJump(); });
}
Script ownerSlotNull(api::Slot slot) {
  return on([slot](Companion& c) { display::require(ownerMc(c).getAction(), "getAction").setSlot(slot, nullptr); });
}
Script ownerMove() {
  return on([](Companion& c) { c.OwnerMove(); });
}
Script kj1Null() {
  return on([](Companion& c) { c.kj1Null(); });
}
// Has to run before a dragging hit registers, because follow picks the opponent's side from
// selfDirect.
Script faceOwner() {
  return on([](Companion& c) { c.selfDirect = ownFacing(c); });
}
// Holds only until the next run of HitWithTarget, which writes the field again.
Script forHitOff() {
  return on([](Companion& c) { c.ownerRoot().set(wrapper::forHit, false); });
}
Script walk(bool on_) {
  return on([on_](Companion& c) { c.ownerRoot().set(wrapper::walk, on_); });
}
Script halveSpeed() {
  return on([](Companion& c) { c.halveSpeed(); });
}
Script restoreSpeed() {
  return on([](Companion& c) { c.restoreSpeed(); });
}
Script rearmOpponent() {
  return on([](Companion& c) { opponentOf(c).setIsAllowBeHit(true); });
}
Script createSound(int n) {
  return on([n](Companion& c) { c.createSound(n); });
}
Script startSound(int n) {
  return on([n](Companion& c) { c.startSound(n); });
}
Script stopSound(int n) {
  return on([n](Companion& c) { c.stopSound(n); });
}
// Tests the boxes at the moment the script runs; it does not rely on the forHit field.
Script ifClash(Script then) {
  return [then = std::move(then)](display::Clip& clip) {
    if (Companion::of(clip).clashes()) then(clip);
  };
}
Script ifPelvastClash(Script then) {
  return [then = std::move(then)](display::Clip& clip) {
    Companion& c = Companion::of(clip);
    if (opponentBody(c).get(wrapper::PELVAST).truthy() && c.clashes()) then(clip);
  };
}
// The other clip may have a different timeline, so a label it lacks leaves it playing as it was.
Script sendOpponentCompanion(std::string label) {
  return on([label = std::move(label)](Companion& c) {
    if (display::Clip* other = c.opponentCompanion(); other && other->hasLabel(label)) other->gotoAndPlay(label);
  });
}
// Either child may be absent on the current frame; that counts as no touch.
Script ifTouches(std::string child, std::string label) {
  return on([child = std::move(child), label = std::move(label)](Companion& c) {
    const display::DisplayObject* probe = c.childByName(child);
    const display::DisplayObject* hurt = opponentBody(c).childByName(api::member::bdmn);
    if (probe != nullptr && hurt != nullptr && probe->hitTestObject(*hurt)) c.ctrl().gotoAndPlay(label);
  });
}
Script ifJustHit(std::string move, std::optional<bool> flag, std::string label) {
  return on([=](Companion& c) {
    if (ownerFc(c).justHit(move, flag)) c.ctrl().gotoAndPlay(label);
  });
}

}  // namespace sp

}  // namespace routines
