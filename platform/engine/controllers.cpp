// The controller objects that movies call. Every call and every property write is traced first, then
// carried out on the side's state; what spans frames is finished by the match's step.
#include "platform/engine/controllers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using api::TraceList;
using api::TraceValue;
using calls::goTo;
using calls::list;
using calls::nullable;
using calls::Nullable;
using calls::push;

// A clip's name as a trace prints it.
std::string clipName(const display::Clip& c) { return c.name(); }

}  // namespace

// ---- HitModel, FighterAction, buffs, voice, FighterMc -------------------------------------------

std::shared_ptr<api::HitVO> HitModelImpl::getHitVO(const std::string& name) {
  // list() keeps references to its arguments, so it is handed to the trace within the same
  // statement, while they still live.
  side_.traceCall("HitModel", "getHitVO", list(name));
  // FighterImpl::beHit compares hits by pointer with what this look-up gives, so a definition
  // fetched here and passed back to the same fighter counts as a self-hit. An equal copy under the
  // same name would not.
  return side_.profile.moves().find(name);
}

// The label as it stands, whether or not the window is open now; openSlot adds that question.
std::optional<std::string> ActionImpl::slot(api::Slot s) const { return side_.windows.label(s); }
// Open now: a window that the fighter's move opened, or any slot that is not locked while it stands ready.
std::optional<std::string> ActionImpl::openSlot(api::Slot s) const {
  if (side_.windows.isOpen(s) || side_.standsReady()) return side_.windows.label(s);
  return std::nullopt;
}
void ActionImpl::setSlot(api::Slot s, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  // The check saves building the slot's name and the trace value when nothing records calls; the
  // write below happens either way.
  if (side_.match.tracingCalls())
    side_.traceSet("FighterAction", std::string(api::slotName(s)).c_str(), nullable(label));
  // A null label closes the slot, and the side is told so before the write. McCtrlerImpl::openSlot
  // keeps the same order for its own null labels.
  if (!label) side_.noteClosedByHandler(s);
  side_.windows.write(s, std::move(label));
}

std::optional<std::string> ActionImpl::hurtAction() const { return side_.windows.hurtAction(); }
// Null is let through as an empty optional here, whereas McCtrlerImpl::setHurtAction always passes
// a label.
void ActionImpl::setHurtAction(api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  if (side_.match.tracingCalls()) side_.traceSet("FighterAction", "hurtAction", nullable(label));
  side_.windows.setHurtAction(std::move(label));
}

bool ActionImpl::isDefensing() const { return side_.windows.defensing(); }
void ActionImpl::setIsDefensing(bool on) {
  side_.traceSet("FighterAction", "isDefensing", on);
  side_.windows.setDefensing(on);
}
bool ActionImpl::isDefenseHiting() const { return side_.windows.defenseHiting(); }
void ActionImpl::setIsDefenseHiting(bool on) {
  side_.traceSet("FighterAction", "isDefenseHiting", on);
  side_.windows.setDefenseHiting(on);
}
bool ActionImpl::isDashing() const { return side_.windows.dashing(); }
void ActionImpl::setIsDashing(bool on) {
  side_.traceSet("FighterAction", "isDashing", on);
  side_.windows.setDashing(on);
}
bool ActionImpl::airMove() const { return side_.windows.airMove(); }
void ActionImpl::setAirMove(bool on) {
  side_.traceSet("FighterAction", "airMove", on);
  side_.windows.setAirMove(on);
}

// Shared by the four buff calls. The kind selects the gauge effect, and the method name serves
// only the trace, so it has to be the name the script called.
void BuffImpl::add(BuffKind kind, const char* method, double amount, double duration) {
  side_.traceCall("BuffCtrler", method, list(amount, duration));
  // The duration counts in units of the rules' buffTimeFrames (seconds at the engine's frame rate).
  const double frames = std::max(0.0, duration) * side_.rules().buffTimeFrames;
  // The buff is given an end frame, not a countdown. With buffTimeFrames at 30, a duration of 1.25
  // makes 37.5 frames, rounded up to 38, so a buff added on frame 100 gets 138. A negative
  // duration was raised to 0 above, which also keeps the cast to an unsigned number valid.
  side_.gauges.addBuff(kind, amount, side_.match.frame() + static_cast<std::uint64_t>(std::ceil(frames)));
}
void BuffImpl::attackUp(double amount, double duration) { add(BuffKind::attackUp, "attackUp", amount, duration); }
void BuffImpl::speedUp(double amount, double duration) { add(BuffKind::speedUp, "speedUp", amount, duration); }
void BuffImpl::defenseUp(double amount, double duration) { add(BuffKind::defenseUp, "defenseUp", amount, duration); }
// The amount goes on with its sign unchanged: the kind, not the sign, says that this one lowers
// the attack.
void BuffImpl::attackDown(double amount, double duration) { add(BuffKind::attackDown, "attackDown", amount, duration); }

void VoiceImpl::playVoice(int n) { side_.traceCall("VoiceCtrler", "playVoice", list(n)); }

// Sends the body to a label at once and may arm one follow-up, which is kept here until takeDue
// hands it out or dropNextOf removes it.
void FighterMcImpl::goFrame(const std::string& label, std::optional<bool> isPlay, std::optional<double> delay,
                            std::optional<api::GoFrameNext> next) {
  side_.traceCall("FighterMc", "goFrame", list(label, isPlay, delay, next));
  // Without isPlay the body plays on from the label (a get-up sent this way gets up); false holds it there.
  {
    const Side::BodySent sent(side_);
    side_.playLabel(label, isPlay.value_or(true));
  }
  // Holding is tested first, so a body held on the standing label is noted as stopped, not as
  // playing its stand.
  side_.noteBodyCall(!isPlay.value_or(true)          ? Side::BodyCall::stop
                     : label == api::label::standing ? Side::BodyCall::playStanding
                                                     : Side::BodyCall::play);
  // Each call replaces the follow-up of the one before, and a call without one cancels it.
  pending_ = next;
  // The wait is the follow-up's own delay in whole frames, with any fraction dropped: a delay of
  // 2.7 set on frame 100 falls due on frame 102. A negative delay is due at once.
  pendingAt_ = side_.match.frame() + static_cast<std::uint64_t>(std::max(0.0, next ? next->delay : 0.0));
  const display::DisplayObject* by = display::currentRunner();
  // Remembers whose script armed the follow-up, which may be the opponent's. With no script
  // running there is no side to name.
  pendingBy_ = by != nullptr ? side_.match.sideOf(*by) : std::nullopt;
}

// Removes the follow-up only when that side's script armed it. One armed with no script running
// equals no side number and so stays.
void FighterMcImpl::dropNextOf(int side) {
  if (pending_ && pendingBy_ == side) pending_.reset();
}

// Hands out the follow-up on the first question asked at or after its due frame. The exchange
// empties the slot in the same step, so one follow-up is never delivered twice.
std::optional<api::GoFrameNext> FighterMcImpl::takeDue(std::uint64_t now) {
  if (!pending_ || now < pendingAt_) return std::nullopt;
  return std::exchange(pending_, std::nullopt);
}

// ---- Fighter -------------------------------------------------------------------------------------

double FighterImpl::x() const { return side_.motion.x(); }
// The motion holds the position and the root clip shows it. Setters that change the motion's place
// therefore call placeRoot after the write, or the clip would still stand at the old spot when the
// call returns.
void FighterImpl::setX(double v) {
  side_.traceSet("Fighter", "x", v);
  side_.motion.setX(v);
  side_.placeRoot();
}
double FighterImpl::y() const { return side_.motion.y(); }
void FighterImpl::setY(double v) {
  side_.traceSet("Fighter", "y", v);
  side_.motion.putY(v);
  side_.placeRoot();
}
int FighterImpl::direct() const { return side_.motion.direct(); }
void FighterImpl::setDirect(int d) {
  side_.traceSet("Fighter", "direct", d);
  side_.motion.setDirect(d);
  side_.placeRoot();
}
double FighterImpl::hp() const { return side_.gauges.hp(); }
// The refusal comes before the trace, so a refused write leaves no record, unlike the other
// setters here, which trace first.
void FighterImpl::setHp(double v) {
  if (!side_.takesHpWrites()) return;  // refused: the hit points stand
  side_.traceSet("Fighter", "hp", v);
  side_.setHp(v);
}
double FighterImpl::hpMax() const { return side_.gauges.hpMax(); }
double FighterImpl::qi() const { return side_.gauges.qi(); }
void FighterImpl::setQi(double v) {
  side_.traceSet("Fighter", "qi", v);
  side_.gauges.setQi(v);
}
double FighterImpl::fzqi() const { return side_.gauges.fzqi(); }
void FighterImpl::setFzqi(double v) {
  side_.traceSet("Fighter", "fzqi", v);
  side_.gauges.setFzqi(v);
}
double FighterImpl::energy() const { return side_.gauges.energy(); }
void FighterImpl::setEnergy(double v) {
  side_.traceSet("Fighter", "energy", v);
  side_.gauges.setEnergy(v);
}
bool FighterImpl::energyOverLoad() const { return side_.gauges.energyOverLoad(); }
void FighterImpl::setEnergyOverLoad(bool on) {
  side_.traceSet("Fighter", "energyOverLoad", on);
  side_.gauges.setEnergyOverLoad(on);
}
int FighterImpl::actionState() const { return side_.actionState(); }
void FighterImpl::setActionState(int code) {
  side_.traceSet("Fighter", "actionState", code);
  side_.setActionState(code);
}
bool FighterImpl::isAllowBeHit() const { return side_.hits.allowBeHit(); }
void FighterImpl::setIsAllowBeHit(bool on) {
  side_.traceSet("Fighter", "isAllowBeHit", on);
  side_.hits.setAllowBeHit(on);
}
bool FighterImpl::isAllowLoseHP() const { return side_.hits.allowLoseHp(); }
void FighterImpl::setIsAllowLoseHP(bool on) {
  side_.traceSet("Fighter", "isAllowLoseHP", on);
  side_.hits.setAllowLoseHp(on);
}
bool FighterImpl::isCross() const { return side_.motion.cross(); }
// Goes through the side, as FighterCtrlerImpl::setCross does, so that both ways of setting it have
// the same effect.
void FighterImpl::setIsCross(bool on) {
  side_.traceSet("Fighter", "isCross", on);
  side_.setCross(on);
}
bool FighterImpl::isSteelBody() const { return side_.hits.steel(); }
bool FighterImpl::isInAir() const { return side_.motion.inAir(); }
bool FighterImpl::isAlive() const { return side_.alive(); }
double FighterImpl::attackRate() const { return side_.gauges.attackRate(); }
void FighterImpl::setAttackRate(double v) {
  side_.traceSet("Fighter", "attackRate", v);
  side_.gauges.setAttackRate(v);
}
std::shared_ptr<api::HitVO> FighterImpl::lastHitVO() const { return side_.hits.lastHit(); }
std::shared_ptr<api::FighterCtrler> FighterImpl::getCtrler() {
  // Getter methods are traced as calls, while plain property reads such as hp() leave no record.
  side_.traceCall("Fighter", "getCtrler", {});
  return side_.fc;
}
std::shared_ptr<api::Fighter> FighterImpl::getCurrentTarget() {
  side_.traceCall("Fighter", "getCurrentTarget", {});
  // Null when the side has no opponent, so callers have to allow for it.
  return side_.hasOpponent() ? side_.opponent().fighter : nullptr;
}
std::shared_ptr<api::BuffCtrler> FighterImpl::getBuffCtrl() {
  side_.traceCall("Fighter", "getBuffCtrl", {});
  return side_.buff;
}

// Sorts a hit by its source: the fighter's own definition becomes a self-hit, and anything else is
// dealt as the opponent's, unless the opponent is knocked out or the body cannot be hit. Both of
// those cases leave a hit_missed event saying why.
void FighterImpl::beHit(std::shared_ptr<api::HitVO> hit, api::HitRect rect) {
  auto vo = std::dynamic_pointer_cast<HitVOImpl>(hit);
  // Built by hand because the trace shows the hit by its name alone, or null when it is not a
  // HitVOImpl. An absent rectangle adds nothing to the list.
  auto args = [&](TraceList& l) {
    l.emplace_back(vo ? TraceValue(vo->name) : TraceValue());
    push(l, rect);
  };
  side_.traceCall("Fighter", "beHit", TraceArgs(args));
  // A null hit, or one of another type, ends here after being traced.
  if (!vo) return;
  // The hit comes from this fighter itself when it is one of its own moves' definitions (a movie that
  // starts its own action through a self-hit), else from the opponent.
  if (side_.profile.moves().find(vo->name) == vo || !side_.hasOpponent()) {
    // With no opponent every hit takes this branch, which is why opponent() may be called freely
    // below. The self-hit also skips the check for an unhittable body.
    side_.dealSelfHit(*vo);
    return;
  }
  Side& from = side_.opponent();
  // A knocked-out fighter hits nothing (once the match is decided no hit lands at all: dealHit).
  if (!from.alive() && !side_.match.over()) {
    side_.match.traceEvent("hit_missed", from.index, {{"to", side_.index}, {"move", vo->name}, {"why", "knocked out"}});
    return;
  }
  if (side_.showsUnhittableBody()) {
    side_.match.traceEvent("hit_missed", side_.opponent().index,
                           {{"to", side_.index}, {"move", vo->name}, {"why", "unhittable body"}});
    return;
  }
  // The direction handed on is the opponent's facing, not worked out from where the two fighters
  // stand.
  side_.dealHit(from, *vo, vo->name, nullptr, from.motion.direct());
}

void FighterImpl::addHp(double n) {
  side_.traceCall("Fighter", "addHp", list(n));
  side_.addHp(n);
}
void FighterImpl::useQi(double n) {
  side_.traceCall("Fighter", "useQi", list(n));
  side_.gauges.useQi(n);
}
void FighterImpl::useEnergy(double n) {
  side_.traceCall("Fighter", "useEnergy", list(n));
  side_.gauges.useEnergy(n);
}
bool FighterImpl::hasEnergy(double n, std::optional<bool> flag) {
  side_.traceCall("Fighter", "hasEnergy", list(n, flag));
  return side_.gauges.hasEnergy(n);
}
void FighterImpl::energyExplode() {
  side_.traceCall("Fighter", "energyExplode", {});
  side_.gauges.explodeEnergy();
}
// Forgets the hits on both sides, not only on this one; without an opponent only its own are
// cleared.
void FighterImpl::clearHurtHits() {
  side_.traceCall("Fighter", "clearHurtHits", {});
  side_.hits.forgetHits();
  if (side_.hasOpponent()) side_.opponent().hits.forgetHits();
}
void FighterImpl::idle() {
  side_.traceCall("Fighter", "idle", {});
  side_.toStanding();
}
void FighterImpl::jump() {
  side_.traceCall("Fighter", "jump", {});
  side_.jumpNow();
}
void FighterImpl::sayIntro() { side_.traceCall("Fighter", "sayIntro", {}); }
bool FighterImpl::getIsTouchSide() {
  side_.traceCall("Fighter", "getIsTouchSide", {});
  const Rules& o = side_.rules();
  double x = side_.motion.x();
  // Touching is judged by the body's edge, and the limits count. With a stage from 0 to 1000 and a
  // half width of 20, x = 20 and x = 980 both touch, while 21 does not.
  return x <= o.stageLeft + o.fighterHalfWidth || x >= o.stageRight - o.fighterHalfWidth;
}
// Takes a frame number, so the call is noted as plain play and never as standing. Without a body
// nothing jumps, but the call is still noted.
void FighterImpl::playBodyFrom(int frame) {
  side_.traceCall("Fighter", "playBodyFrom", list(frame));
  const Side::BodySent sent(side_);
  if (display::Clip* b = side_.bodyClip()) b->gotoAndPlay(frame);
  side_.noteBodyCall(Side::BodyCall::play);
}

// ---- FighterCtrler -------------------------------------------------------------------------------

void FighterCtrlerImpl::defineAction(const std::string& name, const api::MoveDef& def) {
  side_.traceCall("FighterCtrler", "defineAction", list(name, def));
  side_.profile.defineMove(name, def);
}
void FighterCtrlerImpl::defineBishaFace(const std::string& faceId, const std::string& picture) {
  side_.traceCall("FighterCtrler", "defineBishaFace", list(faceId, picture));
  side_.profile.defineFace(faceId, picture);
}
void FighterCtrlerImpl::defineHurtSound(const std::string& sound, std::optional<std::string> sound2,
                                        std::optional<std::string> sound3) {
  side_.traceCall("FighterCtrler", "defineHurtSound", list(sound, sound2, sound3));
  // The sounds given keep their order and absent ones leave no gap: a first and a third sound make
  // a list of two.
  std::vector<std::string> sounds = {sound};
  if (sound2) sounds.push_back(*sound2);
  if (sound3) sounds.push_back(*sound3);
  side_.profile.setHurtSounds(std::move(sounds));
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
// Follows the same split as the hit points: a write during set-up gives the starting energy, a
// write in play changes the current one.
void FighterCtrlerImpl::setEnergy(double v) {
  side_.traceSet("FighterCtrler", "energy", v);
  if (side_.inSetup())
    side_.gauges.startEnergy(v);
  else
    side_.gauges.setEnergy(v);
}

void FighterCtrlerImpl::initMc(display::Clip& body) {
  side_.traceCall("FighterCtrler", "initMc", list(clipName(body)));
  side_.bindBody(body);
}

// Moves the fighter to another form. Forms are frames of the root clip, and the body's own
// timeline matters only where no form takes over.
void FighterCtrlerImpl::doZarvu(std::optional<int> frame) {
  side_.traceCall("FighterCtrler", "doZarvu", list(frame));
  if (!side_.root) return;
  // Without an argument the form after the one shown is meant: from root frame 2 this gives 3.
  int to = frame ? *frame : side_.root->currentFrame() + 1;
  // doZarvu(n) of the form shown sets that form up again; doZarvu() past the last form frame changes nothing.
  if (to < 2 || to > side_.root->totalFrames()) {
    side_.match.traceEvent("form_unchanged", side_.index, {{"root_frame", to}});
    // No form takes over: what the passage started ends here, or nothing would ever end it. A passage whose
    // switch stands on the body's last frame has nothing left to play: the fighter stands again, as it would
    // in a new form, instead of running on past the body's end in its transformation.
    side_.endSwitchEffects("no such form");
    // All the conditions are needed: a call from another clip's script, or from a body with frames
    // left, must not cut the passage short, and a knocked-out fighter must not be stood up.
    if (display::Clip* b = side_.bodyClip();
        b != nullptr && display::currentRunner() == b && b->currentFrame() >= b->totalFrames() && side_.alive())
      side_.toStanding();
    return;
  }
  side_.match.traceEvent("form", side_.index, {{"root_frame", to}});
  side_.enterForm(to, true);
}

// Gives the opponent's root clip, while getTargetSP gives its fighter object. Both are null
// without an opponent.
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
  // Only an explicit false gets this far, since an absent flag does not compare equal to false.
  // The rule must also be switched on, and the hit must come from the body.
  return flag == false && side_.rules().justHitFalseHoldsForAction && side_.hits.bodyLandedInAction(move);
}

bool FighterCtrlerImpl::targetInRange(const api::Range& x, const api::Range& y) {
  side_.traceCall("FighterCtrler", "targetInRange", list(x, y));
  if (!side_.hasOpponent()) return false;
  const Motion& me = side_.motion;
  const Motion& o = side_.opponent().motion;
  // The horizontal distance is turned by the fighter's own facing, so positive means in front. A
  // fighter at 300 facing -1 with its opponent at 220 gets (220 - 300) * -1 = 80. The vertical
  // distance is not turned.
  double dx = (o.x() - me.x()) * me.direct(), dy = o.y() - me.y();
  // Both ends of each range count as inside, so a range whose two ends are equal matches exactly
  // that distance.
  return x.lo <= dx && dx <= x.hi && y.lo <= dy && dy <= y.hi;
}

int FighterCtrlerImpl::getTargetState() {
  side_.traceCall("FighterCtrler", "getTargetState", {});
  // Without an opponent the answer is 0 instead of a state code read from the other side.
  return side_.hasOpponent() ? side_.opponent().actionState() : 0;
}

void FighterCtrlerImpl::moveToTarget(double dx, double dy, std::optional<bool> flag) {
  side_.traceCall("FighterCtrler", "moveToTarget", list(dx, dy, flag));
  if (!side_.hasOpponent()) return;
  // The offset counts along the opponent's facing (a negative dx lands behind it); with the flag the
  // fighter then faces the opponent.
  const Motion& o = side_.opponent().motion;
  // With the opponent at 500 facing -1, a dx of -40 gives 500 + 40 = 540, which is behind it.
  side_.motion.moveTo(o.x() + dx * o.direct(), o.y() + dy);
  // Turning comes after the move, because which way the opponent lies depends on the new position.
  if (flag.value_or(false)) side_.motion.faceToward(o.x());
  side_.placeRoot();
}

// Shifts the fighter within this call and places the root at once. move() instead hands its values
// to the motion and leaves the root alone.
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
  // A missing dy becomes 0 here. McCtrlerImpl::move passes the optional on as it is, so there the
  // motion can tell no vertical value from a vertical value of 0.
  side_.motion.move(dx, dy.value_or(0));
}

void FighterCtrlerImpl::addHp(double n) {
  side_.traceCall("FighterCtrler", "addHp", list(n));
  side_.addHp(n);
}

void FighterCtrlerImpl::loseHp(double n) {
  side_.traceCall("FighterCtrler", "loseHp", list(n));
  // Goes through Side::setHp and not straight to the gauge, the same way as a write of hp in play.
  side_.setHp(side_.gauges.hp() - n);
}

// The share is taken of the current hit points, not of the maximum: 0.25 of 800 leaves 600, and a
// second such call leaves 450.
void FighterCtrlerImpl::loseHpPercent(double f) {
  side_.traceCall("FighterCtrler", "loseHpPercent", list(f));
  side_.setHp(side_.gauges.hp() - side_.gauges.hp() * f);
}

// ---- FighterMcCtrler -----------------------------------------------------------------------------

void McCtrlerImpl::idle() {
  side_.traceCall("FighterMcCtrler", "idle", {});
  // Standing first: an entrance passage that ends here ends the form change's effects as such.
  side_.toStanding();
  if (side_.rules().moveEffectsEndWithIdle) side_.endMoveEffects();
}

void McCtrlerImpl::endAct() {
  side_.traceCall("FighterMcCtrler", "endAct", {});
  side_.endAct();
}

// A missing body is passed over, yet the call is still noted as a stop.
void McCtrlerImpl::stop() {
  side_.traceCall("FighterMcCtrler", "stop", {});
  if (auto* b = side_.bodyClip()) b->stop();
  side_.noteBodyCall(Side::BodyCall::stop);
}

void McCtrlerImpl::loop(const std::string& label) {
  side_.traceCall("FighterMcCtrler", "loop", list(label));
  const Side::BodySent sent(side_);
  side_.playIfLabel(label);
  // The note goes by the label asked for. A loop on the standing label counts as standing, so it
  // is told apart from a move that loops on some other label.
  side_.noteBodyCall(label == api::label::standing ? Side::BodyCall::playStanding : Side::BodyCall::play);
}

void McCtrlerImpl::gotoAndPlay(const api::FrameRef& to) {
  side_.traceCall("FighterMcCtrler", "gotoAndPlay", list(to));
  const Side::BodySent sent(side_);
  // goTo fails only for a label the clip lacks, so there is always a label to put in the event.
  // The body then stays on the frame where it was.
  if (auto* b = side_.bodyClip(); b && !goTo(*b, to, true))
    side_.match.traceEvent("missing_label", side_.index, {{"label", to.label()}});
  side_.noteBodyCall(to.label() == api::label::standing ? Side::BodyCall::playStanding : Side::BodyCall::play);
}

void McCtrlerImpl::gotoAndStop(const api::FrameRef& to) {
  side_.traceCall("FighterMcCtrler", "gotoAndStop", list(to));
  const Side::BodySent sent(side_);
  if (auto* b = side_.bodyClip(); b && !goTo(*b, to, false))
    side_.match.traceEvent("missing_label", side_.index, {{"label", to.label()}});
  // Noted as a stop even for the standing label, since a held body does not play its stand.
  side_.noteBodyCall(Side::BodyCall::stop);
}

void McCtrlerImpl::move(double dx, std::optional<double> dy) {
  side_.traceCall("FighterMcCtrler", "move", list(dx, dy));
  side_.motion.move(dx, dy);
}

void McCtrlerImpl::movePercent(double fx, std::optional<double> fy) {
  side_.traceCall("FighterMcCtrler", "movePercent", list(fx, fy));
  side_.motion.moveShare(fx, fy);
}

void McCtrlerImpl::damping(double dx, std::optional<double> dy) {
  side_.traceCall("FighterMcCtrler", "damping", list(dx, dy));
  side_.motion.damping(dx, dy);
}

void McCtrlerImpl::dampingPercent(double fx, std::optional<double> fy) {
  side_.traceCall("FighterMcCtrler", "dampingPercent", list(fx, fy));
  side_.motion.dampingShare(fx, fy);
}

void McCtrlerImpl::stopMove() {
  side_.traceCall("FighterMcCtrler", "stopMove", {});
  side_.motion.stopMove();
}

// The motion and the dashing flag change together here and again in dashStop. FighterImpl's
// scripts see the flag through isDashing, so changing one without the other would make that answer
// disagree with the movement.
void McCtrlerImpl::dash(double strength) {
  side_.traceCall("FighterMcCtrler", "dash", list(strength));
  side_.motion.dash(strength);
  side_.windows.setDashing(true);
}

void McCtrlerImpl::dashStop() {
  side_.traceCall("FighterMcCtrler", "dashStop", {});
  side_.motion.dashStop();
  side_.windows.setDashing(false);
}

void McCtrlerImpl::isApplyG(bool on) {
  side_.traceCall("FighterMcCtrler", "isApplyG", list(on));
  side_.motion.applyGravity(on);
}

void McCtrlerImpl::setAirMove(bool on) {
  side_.traceCall("FighterMcCtrler", "setAirMove", list(on));
  side_.windows.setAirMove(on);
}

void McCtrlerImpl::hurtFly(double dx, double dy) {
  side_.traceCall("FighterMcCtrler", "hurtFly", list(dx, dy));
  // Only the horizontal part goes in as a move; the vertical part is given to launch below.
  // Passing no dy, instead of 0, leaves it plain that this call sets none.
  side_.motion.move(dx, std::nullopt);
  // Flung by its own body's script (a recoil in a passage), the fighter lands without a hurt reaction and the
  // passage plays on; flung by anyone else, it lands as a fighter knocked flying does.
  const display::DisplayObject* by = display::currentRunner();
  // The null test matters: with no script running and no body, both pointers would be null and
  // equal, and the fling would wrongly count as the fighter's own.
  const bool self = by != nullptr && by == side_.bodyClip();
  side_.motion.launch(dy, self);
  // Motion and hits get the same answer about who did the flinging, so that the two agree on how
  // the fighter lands.
  side_.hits.setFlying(true, self);
  side_.setActionState(api::action_state::beingHit);
}

// Pulls the opponent towards a named child of this fighter's body, such as the point where a throw
// holds it. One call makes one step, so a pull at limited speed has to be repeated to arrive.
void McCtrlerImpl::moveTarget(const api::MoveTargetOpts& opts) {
  side_.traceCall("FighterMcCtrler", "moveTarget", list(opts));
  auto* b = side_.bodyClip();
  if (!b || !side_.hasOpponent()) return;
  display::DisplayObject* mark = b->childByName(opts.followmc);
  if (!mark) return;  // a name with no child moves nothing
  display::Point g = mark->localToGlobal({0, 0});
  // The child's origin goes out to global coordinates and back into the fight layer, the space in
  // which fighters' positions are set. Its raw x and y would count only inside its parent clip.
  display::Point at = side_.match.fightLayer().globalToLocal(g);
  Side& o = side_.opponent();
  // A speed of 0 or less means no limit: the opponent is put on the mark at once.
  if (opts.speed <= 0) {
    o.motion.moveTo(at.x, at.y);
  } else {
    double dx = at.x - o.motion.x(), dy = at.y - o.motion.y(), d = std::hypot(dx, dy);
    // The step is cut to the speed along the straight line. For dx 30 and dy 40 the distance is
    // 50, so speed 10 gives k = 0.2 and a step of 6 and 8. Within reach k is 1, which lands
    // exactly on the mark and also keeps a distance of 0 out of the division.
    double k = d <= opts.speed ? 1 : opts.speed / d;
    o.motion.moveTo(o.motion.x() + dx * k, o.motion.y() + dy * k);
  }
  // The opponent was moved, so its root is placed, not this fighter's.
  o.placeRoot();
}

void McCtrlerImpl::setTouchFloor(const std::string& label, std::optional<bool> flag) {
  side_.traceCall("FighterMcCtrler", "setTouchFloor", list(label, flag));
  // The fighter's own movie arms the landing of its own move: found on the floor, the fighter lands on it at
  // once. The opponent's movie (a freeze's release) arms one on a fighter that may never have left the
  // floor: that one waits for the next landing.
  const display::DisplayObject* by = display::currentRunner();
  const std::optional<int> armer = by != nullptr ? side_.match.sideOf(*by) : std::nullopt;
  // With no script running the call counts as the fighter's own.
  side_.motion.setTouchFloor(label, !armer || *armer == side_.index);
}

void McCtrlerImpl::setSteelBody(bool on, std::optional<bool> flag) {
  side_.traceCall("FighterMcCtrler", "setSteelBody", list(on, flag));
  side_.hits.setSteel(on);
}

// Common path of the slot setters: it traces the call under the setter's name, notes a closing and
// opens the window. The setters must not trace for themselves, or the call would be recorded
// twice.
void McCtrlerImpl::openSlot(const char* method, api::Slot s, const api::SlotLabel& label, const TraceArgs& extra) {
  // A default label adds nothing to the list, so setBisha with a default label and a qi of 50 is
  // recorded as just 50, while a null label is recorded as null.
  auto args = [&](TraceList& l) {
    push(l, label);
    // A second argument follows the label; with no label it stands alone.
    for (auto& e : extra.list()) l.push_back(std::move(e));
  };
  side_.traceCall("FighterMcCtrler", method, TraceArgs(args));
  if (label.kind() == api::SlotLabel::Kind::Null) side_.noteClosedByHandler(s);
  side_.windows.open(s, label);
}

// Each setter pairs the name a script calls with its slot. The two have to match, since the trace
// shows the first and the window opens by the second.
void McCtrlerImpl::setAttack(api::SlotLabel l) { openSlot("setAttack", api::Slot::attack, l); }
void McCtrlerImpl::setAttackAIR(api::SlotLabel l) { openSlot("setAttackAIR", api::Slot::attackAIR, l); }
void McCtrlerImpl::setSkill1(api::SlotLabel l) { openSlot("setSkill1", api::Slot::skill1, l); }
void McCtrlerImpl::setSkill2(api::SlotLabel l) { openSlot("setSkill2", api::Slot::skill2, l); }
void McCtrlerImpl::setZhao1(api::SlotLabel l) { openSlot("setZhao1", api::Slot::zhao1, l); }
void McCtrlerImpl::setZhao2(api::SlotLabel l) { openSlot("setZhao2", api::Slot::zhao2, l); }
void McCtrlerImpl::setZhao3(api::SlotLabel l) { openSlot("setZhao3", api::Slot::zhao3, l); }
void McCtrlerImpl::setSkillAIR(api::SlotLabel l) { openSlot("setSkillAIR", api::Slot::skillAIR, l); }
// Opens the window first and then sets its price. When no qi is given, this call leaves the price
// alone.
void McCtrlerImpl::setBisha(api::SlotLabel l, std::optional<double> qi) {
  openSlot("setBisha", api::Slot::bisha, l, list(qi));
  // The window's own qi amount is what its input costs.
  if (qi) side_.windows.setPrice(api::Slot::bisha, *qi);
}
void McCtrlerImpl::setBishaUP(api::SlotLabel l, std::optional<double> n) {
  openSlot("setBishaUP", api::Slot::bishaUP, l, list(n));
}
void McCtrlerImpl::setBishaSUPER(api::SlotLabel l) { openSlot("setBishaSUPER", api::Slot::bishaSUPER, l); }
void McCtrlerImpl::setDash(api::SlotLabel l) { openSlot("setDash", api::Slot::dash, l); }
void McCtrlerImpl::setJump(api::SlotLabel l) { openSlot("setJump", api::Slot::jump, l); }
// Inputs without an action slot. The guard and throw windows let those inputs cut into the move with the
// label given (Windows::openUnslotted); the walking and transformation windows are recorded only: those two
// inputs act only for a fighter that stands.
void McCtrlerImpl::setMove(api::SlotLabel l) { side_.traceCall("FighterMcCtrler", "setMove", list(l)); }
void McCtrlerImpl::setDefense(api::SlotLabel l) {
  side_.traceCall("FighterMcCtrler", "setDefense", list(l));
  side_.windows.openUnslotted(Unslotted::guard, l);
}
void McCtrlerImpl::setCatch1(api::SlotLabel l) {
  side_.traceCall("FighterMcCtrler", "setCatch1", list(l));
  side_.windows.openUnslotted(Unslotted::catch1, l);
}
void McCtrlerImpl::setCatch2(api::SlotLabel l) {
  side_.traceCall("FighterMcCtrler", "setCatch2", list(l));
  side_.windows.openUnslotted(Unslotted::catch2, l);
}
void McCtrlerImpl::setZarvu(api::SlotLabel l) { side_.traceCall("FighterMcCtrler", "setZarvu", list(l)); }

void McCtrlerImpl::setAllAct() {
  side_.traceCall("FighterMcCtrler", "setAllAct", {});
  side_.windows.openAll(side_.match.frame());
}

// The end of a move ban: the slot opens again with its default label, as its setter would.
void McCtrlerImpl::zhao2() {
  side_.traceCall("FighterMcCtrler", "zhao2", {});
  side_.windows.open(api::Slot::zhao2, api::SlotLabel::byDefault());
}
void McCtrlerImpl::zhao3() {
  side_.traceCall("FighterMcCtrler", "zhao3", {});
  side_.windows.open(api::Slot::zhao3, api::SlotLabel::byDefault());
}

void McCtrlerImpl::setHurtAction(const std::string& label) {
  side_.traceCall("FighterMcCtrler", "setHurtAction", list(label));
  side_.windows.setHurtAction(label);
}

void McCtrlerImpl::setHitTarget(const std::string& child, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  // Nullable makes a null label appear in the trace as null; a plain empty optional would be left
  // out. The trace has to come before the next statement, which moves the label's text away.
  side_.traceCall("FighterMcCtrler", "setHitTarget", list(child, Nullable{label}));
  side_.hits.watches().set(child, std::move(label));
}

// Asks once, at the moment of the call. A hit that lands later starts nothing unless the script
// calls again, so a wait for a hit repeats this over the frames of its window.
void McCtrlerImpl::justHitToPlay(const std::string& move, const std::string& label, bool a, bool b) {
  side_.traceCall("FighterMcCtrler", "justHitToPlay", list(move, label, a, b));
  if (side_.justHit(move)) side_.playIfLabel(label);
}

void McCtrlerImpl::addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) {
  side_.traceCall("FighterMcCtrler", "addAttacker", list(child, opts));
  // Passing options but no FireOpts makes an ordinary attacker clip, while fire below does the
  // reverse and makes a projectile. In both cases the result is reported to the side as a clip
  // that the body started.
  side_.bodyStartedClip(side_.spawnAttacker(child, opts, nullptr, "addAttacker"));
}

void McCtrlerImpl::fire(const std::string& child, const api::FireOpts& opts) {
  side_.traceCall("FighterMcCtrler", "fire", list(child, opts));
  side_.bodyStartedClip(side_.spawnAttacker(child, std::nullopt, &opts, "fire"));
}

std::shared_ptr<api::AttackerCtrler> McCtrlerImpl::getAttacker(const std::string& name) {
  side_.traceCall("FighterMcCtrler", "getAttacker", list(name));
  // Names may repeat: the live attacker added last is the one found, and null comes back when none
  // is live.
  return side_.attackers.find(name);
}

void McCtrlerImpl::addQi(double n) {
  side_.traceCall("FighterMcCtrler", "addQi", list(n));
  side_.gauges.addQi(n);
}

std::shared_ptr<api::FighterAction> McCtrlerImpl::getAction() {
  side_.traceCall("FighterMcCtrler", "getAction", {});
  return side_.action;
}
std::shared_ptr<api::FighterMc> McCtrlerImpl::getFighterMc() {
  side_.traceCall("FighterMcCtrler", "getFighterMc", {});
  return side_.fighterMc;
}

void McCtrlerImpl::startGlow(api::Rgb colour) {
  side_.traceCall("FighterMcCtrler", "startGlow", list(colour));
  // Uses glowOn and not EffectImpl::startGlow, which would trace the same call a second time under
  // another name.
  side_.fx->glowOn(colour);
}
void McCtrlerImpl::endGlow() {
  side_.traceCall("FighterMcCtrler", "endGlow", {});
  side_.fx->glowOff();
}

// ---- EffectCtrler --------------------------------------------------------------------------------

void EffectImpl::bisha(std::optional<bool> super, std::optional<std::string> f) {
  side_.traceCall(owner_, "bisha", list(super, f));
  presenting = true;
  superPresentation = super.value_or(false);
  face = f.value_or("");
  if (superPresentation) side_.match.showBackdrop(true);
}
void EffectImpl::endBisha() {
  side_.traceCall(owner_, "endBisha", {});
  // The flags are read before they are cleared, as they alone tell whether this presentation had
  // raised the backdrop. Ending when nothing is presented leaves the backdrop alone.
  if (presenting && superPresentation) side_.match.showBackdrop(false);
  presenting = superPresentation = false;
}
void EffectImpl::startZarvu(const std::string& f) {
  side_.traceCall(owner_, "startZarvu", list(f));
  zarvu = true;
  // The same field serves bisha and the transformation, so the later call decides which face is
  // held.
  face = f;
}
void EffectImpl::endZarvu() {
  side_.traceCall(owner_, "endZarvu", {});
  zarvu = false;
}
void EffectImpl::shine(std::optional<api::Rgb> colour, std::optional<double> strength) {
  side_.traceCall(owner_, "shine", list(colour, strength));
}
// A single shake is only recorded. startShake, in contrast, sets a state that holds until
// endShake.
void EffectImpl::shake(std::optional<double> dx, std::optional<double> dy, std::optional<double> z) {
  side_.traceCall(owner_, "shake", list(dx, dy, z));
}
void EffectImpl::startShake(double dx, double dy) {
  side_.traceCall(owner_, "startShake", list(dx, dy));
  shaking = true;
}
void EffectImpl::endShake() {
  side_.traceCall(owner_, "endShake", {});
  shaking = false;
}
void EffectImpl::shadow(std::optional<int> r, std::optional<int> g, std::optional<int> b) {
  side_.traceCall(owner_, "shadow", list(r, g, b));
  // Only the fact that a shadow is on is kept here; its colour goes to the trace.
  shadowing = true;
}
void EffectImpl::endShadow() {
  side_.traceCall(owner_, "endShadow", {});
  shadowing = false;
}
void EffectImpl::dash() { side_.traceCall(owner_, "dash", {}); }
void EffectImpl::walk() { side_.traceCall(owner_, "walk", {}); }
void EffectImpl::jump() { side_.traceCall(owner_, "jump", {}); }
void EffectImpl::slowDown(double n) {
  side_.traceCall(owner_, "slowDown", list(n));
  // A new factor replaces the old one and does not multiply it: 2 and then 3 leaves 3, and a
  // single endSlowDown returns to 1.
  slow = n;
}
void EffectImpl::endSlowDown() {
  side_.traceCall(owner_, "endSlowDown", {});
  slow = 1;
}
void EffectImpl::ghostStep() {
  side_.traceCall(owner_, "ghostStep", {});
  ghost = true;
}
void EffectImpl::endGhostStep() {
  side_.traceCall(owner_, "endGhostStep", {});
  ghost = false;
}
void EffectImpl::startGlow(api::Rgb colour) {
  side_.traceCall(owner_, "startGlow", list(colour));
  glowOn(colour);
}
void EffectImpl::endGlow() {
  side_.traceCall(owner_, "endGlow", {});
  glowOff();
}
// Untraced half of the glow, shared by startGlow here and by McCtrlerImpl::startGlow, each of
// which records the call under its own name first.
void EffectImpl::glowOn(api::Rgb colour) {
  glowing = true;
  glow = colour;
}
// The colour stays stored, so readers have to look at glowing before they use it.
void EffectImpl::glowOff() { glowing = false; }

// ---- AttackerCtrler ------------------------------------------------------------------------------

std::shared_ptr<api::FighterCtrler> AttackerImpl::owner_fighter_ctrler() const { return owner.fc; }
std::shared_ptr<api::FighterMcCtrler> AttackerImpl::owner_mc_ctrler() const { return owner.mc; }

void AttackerImpl::gotoAndPlay(const api::FrameRef& to) {
  owner.traceCall("AttackerCtrler", "gotoAndPlay", list(to));
  // For a missing label the clip stays where it is, and the result is dropped: the missing_label
  // event belongs to the body's jumps.
  goTo(*clip, to, true);
}
void AttackerImpl::gotoAndStop(const api::FrameRef& to) {
  owner.traceCall("AttackerCtrler", "gotoAndStop", list(to));
  goTo(*clip, to, false);
}
void AttackerImpl::stop() {
  owner.traceCall("AttackerCtrler", "stop", {});
  clip->stop();
}
void AttackerImpl::move(double dx, std::optional<double> dy) {
  owner.traceCall("AttackerCtrler", "move", list(dx, dy));
  // A clip's braking belongs to the motion it brakes: a new motion runs unbraked until a damping of its own.
  flight.drift.restart(dx, dy);
}
void AttackerImpl::damping(double dx, std::optional<double> dy) {
  owner.traceCall("AttackerCtrler", "damping", list(dx, dy));
  // Has to come after the move it brakes, because move restarts the drift and a damping set
  // earlier would be lost.
  flight.drift.damping(dx, dy);
}
void AttackerImpl::stopMove() {
  owner.traceCall("AttackerCtrler", "stopMove", {});
  flight.drift.stop();
}
void AttackerImpl::moveToTarget(double dx, double dy, std::optional<bool> flag) {
  owner.traceCall("AttackerCtrler", "moveToTarget", list(dx, dy, flag));
  if (!owner.hasOpponent()) return;
  const Motion& o = owner.opponent().motion;
  // The offset counts along the clip's own facing, not the opponent's as in
  // FighterCtrlerImpl::moveToTarget. With the opponent at 500 and the clip facing -1, a dx of 40
  // gives 460. The clip carries its own position, so no root has to be placed.
  clip->x = o.x() + dx * flight.direct;
  clip->y = o.y() + dy;
}
void AttackerImpl::stopFollowTarget() {
  owner.traceCall("AttackerCtrler", "stopFollowTarget", {});
  // Following ends on both axes together, and the clip stays where it last was until its drift or
  // another call moves it.
  flight.followX = flight.followY = false;
}
void AttackerImpl::setCrossMap(bool on) {
  owner.traceCall("AttackerCtrler", "setCrossMap", list(on));
  flight.crossMap = on;
}
void AttackerImpl::setHitTarget(const std::string& child, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  owner.traceCall("AttackerCtrler", "setHitTarget", list(child, Nullable{label}));
  // These watches belong to this clip, apart from the body's, which McCtrlerImpl::setHitTarget
  // keeps with the side's hits.
  watches.set(child, std::move(label));
}
bool AttackerImpl::justHit(const std::string& move, std::optional<bool> flag) {
  owner.traceCall("AttackerCtrler", "justHit", list(move, flag));
  // Looks only at hits that this clip landed; those of the body or of other clips do not count.
  return landed.has(move);
}
void AttackerImpl::fire(const std::string& child, const api::FireOpts& opts) {
  owner.traceCall("AttackerCtrler", "fire", list(child, opts));
  // The clip's own child first: a clip carries what it throws.
  owner.spawnAttacker(child, std::nullopt, &opts, "fire", clip.get());
}
std::shared_ptr<api::Fighter> AttackerImpl::getTargetSP() {
  owner.traceCall("AttackerCtrler", "getTargetSP", {});
  return owner.hasOpponent() ? owner.opponent().fighter : nullptr;
}
void AttackerImpl::endAct() {
  owner.traceCall("AttackerCtrler", "endAct", {});
  // Ends the act of the owning fighter, through the same call as the body's own endAct.
  owner.endAct();
}
void AttackerImpl::removeSelf() {
  owner.traceCall("AttackerCtrler", "removeSelf", {});
  drop("removeSelf");
}

// Takes the clip out of play once. Further calls return at the guard, so there is a single
// attacker_dropped event, carrying the first reason. The object stays in the side's list until
// dropFinished clears it out, so code walking the list has to check alive.
void AttackerImpl::drop(const char* why) {
  if (!alive) return;
  // Cleared before the clip is removed, so that a drop reached again during the removal would stop
  // at the guard.
  alive = false;
  owner.match.traceEvent("attacker_dropped", owner.index, {{"name", name}, {"why", why}});
  // Removal ends the clip's per-frame handlers; the clip itself lives on while a script still runs in it.
  clip->removeFromParent();
  clip->stop();
}

}  // namespace engine
