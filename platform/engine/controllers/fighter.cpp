// The fighter: its position, gauges and flags, and the calls that act on it.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using api::TraceList;
using api::TraceValue;
using calls::list;
using calls::push;

}  // namespace

// Property reads in this class go untraced; writes and method calls are what the trace shows.
double FighterImpl::x() const { return side_.motion.x(); }
void FighterImpl::setX(double v) {
  side_.traceSet("Fighter", "x", v);
  side_.notePlacedByOther();  // a write by the other side's script (its target's x) places it
  side_.motion.setX(v);
  // The motion holds the position, so placeRoot comes after the write; setY and setDirect keep the
  // same order.
  side_.placeRoot();
}
double FighterImpl::y() const { return side_.motion.y(); }
void FighterImpl::setY(double v) {
  side_.traceSet("Fighter", "y", v);
  // Unlike setX, a write of y is not noted as a placement by the other side.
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
void FighterImpl::setHp(double v) {
  // The test stands before the trace, so a refused write leaves no trace line either.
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
  side_.traceCall("Fighter", "getCtrler", {});
  return side_.fc;
}
std::shared_ptr<api::Fighter> FighterImpl::getCurrentTarget() {
  side_.traceCall("Fighter", "getCurrentTarget", {});
  return side_.hasOpponent() ? side_.opponent().fighter : nullptr;
}
std::shared_ptr<api::BuffCtrler> FighterImpl::getBuffCtrl() {
  side_.traceCall("Fighter", "getBuffCtrl", {});
  return side_.buff;
}

// Runs on the fighter that is struck. The call is traced first, then sorted: a self-hit, a hit
// that misses because of the state of either fighter, or a hit dealt by the opponent.
void FighterImpl::beHit(std::shared_ptr<api::HitVO> hit, api::HitRect rect) {
  // The cast gives null for a null hit as well as for a HitVO that is not the engine's own type.
  // The trace then shows an empty value in place of the name, and the call ends after it.
  auto vo = std::dynamic_pointer_cast<HitVOImpl>(hit);
  // Captures vo and rect by reference, so it may be used only while this call is running.
  auto args = [&](TraceList& l) {
    l.emplace_back(vo ? TraceValue(vo->name) : TraceValue());
    push(l, rect);
  };
  side_.traceCall("Fighter", "beHit", TraceArgs(args));
  if (!vo) return;
  // The hit comes from this fighter itself when it is one of its own moves' definitions (a movie that
  // starts its own action through a self-hit), else from the opponent.
  if (side_.profile.moves().find(vo->name) == vo || !side_.hasOpponent()) {
    // The test compares the object, not the name: if both fighters define a move "a", the
    // opponent's "a" is a different object and does not count as a self-hit. A hit with no
    // opponent present also ends here, which is what makes the opponent() calls below valid.
    side_.dealSelfHit(*vo);
    return;
  }
  Side& from = side_.opponent();
  // A knocked-out fighter hits nothing (once the match is decided no hit lands at all: dealHit).
  if (!from.alive() && !side_.match.over()) {
    // Missed hits are logged under the striking side's index, with the struck side in "to"; "why"
    // tells the two kinds of miss apart.
    side_.match.traceEvent("hit_missed", from.index, {{"to", side_.index}, {"move", vo->name}, {"why", "knocked out"}});
    return;
  }
  // Checked after the self-hit branch, so a fighter can still start its own action through a
  // self-hit while its body is unhittable.
  if (side_.showsUnhittableBody()) {
    side_.match.traceEvent("hit_missed", side_.opponent().index,
                           {{"to", side_.index}, {"move", vo->name}, {"why", "unhittable body"}});
    return;
  }
  // The direction passed is the striker's facing, not that of the fighter being hit.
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
// The flag is traced but has no part in the answer, which rests on n alone.
bool FighterImpl::hasEnergy(double n, std::optional<bool> flag) {
  side_.traceCall("Fighter", "hasEnergy", list(n, flag));
  return side_.gauges.hasEnergy(n);
}
void FighterImpl::energyExplode() {
  side_.traceCall("Fighter", "energyExplode", {});
  side_.gauges.explodeEnergy();
}
void FighterImpl::clearHurtHits() {
  side_.traceCall("Fighter", "clearHurtHits", {});
  side_.hits.forgetHits();
  // Both sides forget their hits, not just this fighter.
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
  // True at either wall, whichever way the fighter faces, and the limits are inclusive. With a
  // stage from 0 to 1000 and a half width of 25, x counts as touching at 25 or less and at 975 or
  // more.
  return x <= o.stageLeft + o.fighterHalfWidth || x >= o.stageRight - o.fighterHalfWidth;
}
void FighterImpl::playBodyFrom(int frame) {
  side_.traceCall("Fighter", "playBodyFrom", list(frame));
  // Needs to stay a named local: it lives to the end of the method and so spans both the goto and
  // the note after it, while an unnamed temporary would end on this line.
  const Side::BodySent sent(side_, false);
  // bodyTakesGoto is asked only when there is a body, and it can refuse the jump; the playhead
  // then stays where it is.
  if (display::Clip* b = side_.bodyClip(); b && side_.bodyTakesGoto(frame, true, false)) b->gotoAndPlay(frame);
  // Noted even when there was no body or the goto was refused.
  side_.noteBodyCall(Side::BodyCall::play);
}

}  // namespace engine
