// The fighter controller: moves, sounds and figures defined, the body bound, and the calls on
// the target.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <utility>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

void FighterCtrlerImpl::defineAction(const std::string& name, const api::MoveDef& def) {
  // The trace's arguments are made only for a trace that records calls: a set-up and every form switch
  // define a few dozen moves.
  if (side_.match.tracingCalls()) side_.traceCall("FighterCtrler", "defineAction", list(name, def));
  side_.profile.defineMove(name, def);
}
void FighterCtrlerImpl::defineActions(std::span<const api::MoveToDefine> moves) {
  // A form's set-up and every form switch: with no trace of the calls, the moves go straight to the table.
  if (side_.match.tracingCalls()) {
    for (const api::MoveToDefine& m : moves) defineAction(*m.name, *m.def);
    return;
  }
  side_.profile.defineMoves(moves);
}
void FighterCtrlerImpl::defineBishaFace(const std::string& faceId, const std::string& picture) {
  side_.traceCall("FighterCtrler", "defineBishaFace", list(faceId, picture));
  side_.profile.defineFace(faceId, picture);
}
void FighterCtrlerImpl::defineHurtSound(const std::string& sound, std::optional<std::string> sound2,
                                        std::optional<std::string> sound3) {
  side_.traceCall("FighterCtrler", "defineHurtSound", list(sound, sound2, sound3));
  side_.profile.setHurtSounds(sound, sound2, sound3);
}
void FighterCtrlerImpl::defineHurtFlySound(const std::string& sound) {
  side_.traceCall("FighterCtrler", "defineHurtFlySound", list(sound));
  side_.profile.setHurtFlySound(sound);
}
void FighterCtrlerImpl::defineDieSound(const std::string& sound) {
  side_.traceCall("FighterCtrler", "defineDieSound", list(sound));
  side_.profile.setDieSound(sound);
}
double FighterCtrlerImpl::speed() const { return side_.motion.speedNow(); }
void FighterCtrlerImpl::setSpeed(double v) {
  side_.traceSet("FighterCtrler", "speed", v);
  side_.motion.setSpeed(v);
}
double FighterCtrlerImpl::jumpPower() const { return side_.motion.jumpPower(); }
void FighterCtrlerImpl::setJumpPower(double v) {
  side_.traceSet("FighterCtrler", "jumpPower", v);
  side_.motion.setJumpPower(v);
}
double FighterCtrlerImpl::heavy() const { return side_.motion.heavy(); }
void FighterCtrlerImpl::setHeavy(double v) {
  side_.traceSet("FighterCtrler", "heavy", v);
  side_.motion.setHeavy(v);
}
int FighterCtrlerImpl::defenseType() const { return side_.profile.defenseType(); }
void FighterCtrlerImpl::setDefenseType(int v) {
  side_.traceSet("FighterCtrler", "defenseType", v);
  side_.profile.setDefenseType(v);
}
double FighterCtrlerImpl::hp() const { return side_.gauges.hp(); }
void FighterCtrlerImpl::setHp(double v) {
  // In a form's set-up the value is the fighter's hit points, maximum and current; in play, the current.
  // Once the match is decided they stand either way: the write is refused.
  if (!side_.takesHpWrites()) return;
  side_.traceSet("FighterCtrler", "hp", v);
  if (!side_.inSetup())
    side_.setHp(v);
  else
    side_.gauges.startHp(v);
}
double FighterCtrlerImpl::energy() const { return side_.gauges.energy(); }
void FighterCtrlerImpl::setEnergy(double v) {
  side_.traceSet("FighterCtrler", "energy", v);
  if (side_.inSetup())
    side_.gauges.startEnergy(v);
  else
    side_.gauges.setEnergy(v);
}

void FighterCtrlerImpl::initMc(display::Clip& body) {
  // The body's name where it is kept: copied only into a trace that takes the call.
  side_.traceCall("FighterCtrler", "initMc", list(body.name()));
  side_.bindBody(body);
}

void FighterCtrlerImpl::doZarvu(std::optional<int> frame) {
  side_.traceCall("FighterCtrler", "doZarvu", list(frame));
  if (!side_.root) return;
  int to = frame ? *frame : side_.root->currentFrame() + 1;
  // A knocked-out fighter switches form no more (a form's own end check, a timer that runs on): a new body
  // would stand, and the knock-out passage of the body shown plays on and holds.
  if (!side_.alive()) {
    side_.match.traceEvent("form_refused", side_.index, {{"root_frame", to}});
    return;
  }
  // doZarvu(n) of the form shown sets that form up again; doZarvu() past the last form frame changes nothing.
  if (to < 2 || to > side_.root->totalFrames()) {
    side_.match.traceEvent("form_unchanged", side_.index, {{"root_frame", to}});
    // No form takes over: what the passage started ends here, or nothing would ever end it. A passage whose
    // switch stands on the body's last frame has nothing left to play: the fighter stands again, as it would
    // in a new form, instead of running on past the body's end in its transformation.
    side_.endSwitchEffects("no such form");
    if (display::Clip* b = side_.bodyClip();
        b != nullptr && display::currentRunner() == b && b->currentFrame() >= b->totalFrames() && side_.alive())
      side_.toStanding();
    return;
  }
  side_.match.traceEvent("form", side_.index, {{"root_frame", to}});
  side_.enterForm(to, true);
}

std::shared_ptr<display::Clip> FighterCtrlerImpl::target() const {
  return side_.hasOpponent() ? side_.opponent().root : nullptr;
}
std::shared_ptr<display::Clip> FighterCtrlerImpl::self() const { return side_.root; }
std::shared_ptr<api::Fighter> FighterCtrlerImpl::getTargetSP() {
  side_.traceCall("FighterCtrler", "getTargetSP", {});
  return side_.hasOpponent() ? side_.opponent().fighter : nullptr;
}
std::shared_ptr<api::FighterMcCtrler> FighterCtrlerImpl::getMcCtrl() {
  side_.traceCall("FighterCtrler", "getMcCtrl", {});
  return side_.mc;
}
std::shared_ptr<api::EffectCtrler> FighterCtrlerImpl::getEffectCtrl() {
  side_.traceCall("FighterCtrler", "getEffectCtrl", {});
  return side_.fx;
}
std::shared_ptr<api::VoiceCtrler> FighterCtrlerImpl::getVoiceCtrl() {
  side_.traceCall("FighterCtrler", "getVoiceCtrl", {});
  return side_.voice;
}
std::shared_ptr<api::HitModel> FighterCtrlerImpl::hitModel() const { return side_.hitModel; }

bool FighterCtrlerImpl::justHit(const std::string& move, std::optional<bool> flag) {
  side_.traceCall("FighterCtrler", "justHit", list(move, flag));
  // With false a hit that the body's own hit area landed holds for the rest of the action, so that a hold
  // repeated on each frame of a window keeps finding it; otherwise (and for the hits of attacker clips) a hit
  // counts while its hurt reaction would last.
  if (side_.justHit(move)) return true;
  return flag == false && side_.rules().justHitFalseHoldsForAction && side_.hits.bodyLandedInAction(move);
}

bool FighterCtrlerImpl::targetInRange(const api::Range& x, const api::Range& y) {
  side_.traceCall("FighterCtrler", "targetInRange", list(x, y));
  if (!side_.hasOpponent()) return false;
  const Motion& me = side_.motion;
  const Motion& o = side_.opponent().motion;
  double dx = (o.x() - me.x()) * me.direct(), dy = o.y() - me.y();
  return x.lo <= dx && dx <= x.hi && y.lo <= dy && dy <= y.hi;
}

int FighterCtrlerImpl::getTargetState() {
  side_.traceCall("FighterCtrler", "getTargetState", {});
  return side_.hasOpponent() ? side_.opponent().actionState() : 0;
}

void FighterCtrlerImpl::moveToTarget(double dx, double dy, std::optional<bool> flag) {
  side_.traceCall("FighterCtrler", "moveToTarget", list(dx, dy, flag));
  if (!side_.hasOpponent()) return;
  // The offset counts along the opponent's facing (a negative dx lands behind it); with the flag the
  // fighter then faces the opponent.
  // The mover places itself, not its target: next to a knocked-out body it steps back from it alone.
  const Motion& o = side_.opponent().motion;
  side_.motion.moveTo(o.x() + dx * o.direct(), o.y() + dy);
  if (flag.value_or(false)) side_.motion.faceToward(o.x());
  side_.placeRoot();
}

void FighterCtrlerImpl::moveOnce(double dx, std::optional<double> dy) {
  side_.traceCall("FighterCtrler", "moveOnce", list(dx, dy));
  side_.motion.moveBy(dx, dy.value_or(0));
  side_.placeRoot();
}

void FighterCtrlerImpl::setDirectToTarget() {
  side_.traceCall("FighterCtrler", "setDirectToTarget", {});
  if (!side_.hasOpponent()) return;
  side_.motion.faceToward(side_.opponent().motion.x());
  side_.placeRoot();
}

void FighterCtrlerImpl::setCross(bool on) {
  side_.traceCall("FighterCtrler", "setCross", list(on));
  side_.setCross(on);
}

void FighterCtrlerImpl::move(double dx, std::optional<double> dy) {
  side_.traceCall("FighterCtrler", "move", list(dx, dy));
  side_.motion.move(dx, dy.value_or(0));
}

void FighterCtrlerImpl::addHp(double n) {
  side_.traceCall("FighterCtrler", "addHp", list(n));
  side_.addHp(n);
}

void FighterCtrlerImpl::loseHp(double n) {
  side_.traceCall("FighterCtrler", "loseHp", list(n));
  side_.setHp(side_.gauges.hp() - n);
}

void FighterCtrlerImpl::loseHpPercent(double f) {
  side_.traceCall("FighterCtrler", "loseHpPercent", list(f));
  side_.setHp(side_.gauges.hp() - side_.gauges.hp() * f);
}

}  // namespace engine
