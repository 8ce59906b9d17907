// The body controller: the body's playhead, motion, action slots, attacker clips and glow.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <cmath>
#include <utility>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using api::TraceList;
using calls::frameOf;
using calls::goTo;
using calls::list;
using calls::Nullable;
using calls::push;

}  // namespace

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

void McCtrlerImpl::stop() {
  side_.traceCall("FighterMcCtrler", "stop", {});
  if (auto* b = side_.bodyClip()) b->stop();
  side_.noteBodyCall(Side::BodyCall::stop);
}

void McCtrlerImpl::loop(const std::string& label) {
  side_.traceCall("FighterMcCtrler", "loop", list(label));
  const Side::BodySent sent(side_, true);
  side_.playIfLabel(label);
  side_.noteBodyCall(label == api::label::standing ? Side::BodyCall::playStanding : Side::BodyCall::play);
}

void McCtrlerImpl::gotoAndPlay(const api::FrameRef& to) {
  side_.traceCall("FighterMcCtrler", "gotoAndPlay", list(to));
  if (to.isLabel()) side_.beforeOwnGoto(to.label());
  const Side::BodySent sent(side_, to.isLabel());
  if (auto* b = side_.bodyClip(); b && side_.bodyTakesGoto(frameOf(*b, to), true, to.isLabel()) && !goTo(*b, to, true))
    side_.match.traceEvent("missing_label", side_.index, {{"label", to.label()}});
  side_.noteBodyCall(to.label() == api::label::standing ? Side::BodyCall::playStanding : Side::BodyCall::play);
}

void McCtrlerImpl::gotoAndStop(const api::FrameRef& to) {
  side_.traceCall("FighterMcCtrler", "gotoAndStop", list(to));
  const Side::BodySent sent(side_, to.isLabel());
  if (auto* b = side_.bodyClip();
      b && side_.bodyTakesGoto(frameOf(*b, to), false, to.isLabel()) && !goTo(*b, to, false))
    side_.match.traceEvent("missing_label", side_.index, {{"label", to.label()}});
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
  side_.noteGravity(on);
}

void McCtrlerImpl::setAirMove(bool on) {
  side_.traceCall("FighterMcCtrler", "setAirMove", list(on));
  side_.windows.setAirMove(on);
}

void McCtrlerImpl::hurtFly(double dx, double dy) {
  side_.traceCall("FighterMcCtrler", "hurtFly", list(dx, dy));
  side_.motion.move(dx, std::nullopt);
  // Flung by its own body's script (a recoil in a passage), the fighter lands without a hurt reaction and the
  // passage plays on; flung by anyone else, it lands as a fighter knocked flying does.
  const display::DisplayObject* by = display::currentRunner();
  const bool self = by != nullptr && by == side_.bodyClip();
  side_.motion.launch(dy, self);
  side_.hits.setFlying(true, self);
  side_.setActionState(api::action_state::beingHit);
}

void McCtrlerImpl::moveTarget(const api::MoveTargetOpts& opts) {
  side_.traceCall("FighterMcCtrler", "moveTarget", list(opts));
  auto* b = side_.bodyClip();
  if (!b || !side_.hasOpponent()) return;
  display::DisplayObject* mark = b->childByName(opts.followmc);
  if (!mark) return;  // a name with no child moves nothing
  display::Point g = mark->localToGlobal({0, 0});
  display::Point at = side_.match.fightLayer().globalToLocal(g);
  Side& o = side_.opponent();
  if (opts.speed <= 0) {
    o.motion.moveTo(at.x, at.y);
  } else {
    double dx = at.x - o.motion.x(), dy = at.y - o.motion.y(), d = std::hypot(dx, dy);
    double k = d <= opts.speed ? 1 : opts.speed / d;
    o.motion.moveTo(o.motion.x() + dx * k, o.motion.y() + dy * k);
  }
  o.notePlacedByOther();
  o.placeRoot();
}

void McCtrlerImpl::setTouchFloor(const std::string& label, std::optional<bool> flag) {
  side_.traceCall("FighterMcCtrler", "setTouchFloor", list(label, flag));
  // The fighter's own movie arms the landing of its own move: found on the floor, the fighter lands on it at
  // once. The opponent's movie (a freeze's release) arms one on a fighter that may never have left the
  // floor: that one waits for the next landing.
  const display::DisplayObject* by = display::currentRunner();
  const std::optional<int> armer = by != nullptr ? side_.match.sideOf(*by) : std::nullopt;
  side_.motion.setTouchFloor(label, !armer || *armer == side_.index);
}

void McCtrlerImpl::setSteelBody(bool on, std::optional<bool> flag) {
  side_.traceCall("FighterMcCtrler", "setSteelBody", list(on, flag));
  side_.hits.setSteel(on);
}

void McCtrlerImpl::openSlot(const char* method, api::Slot s, const api::SlotLabel& label, const TraceArgs& extra) {
  auto args = [&](TraceList& l) {
    push(l, label);
    // A second argument follows the label; with no label it stands alone.
    for (auto& e : extra.list()) l.push_back(std::move(e));
  };
  side_.traceCall("FighterMcCtrler", method, TraceArgs(args));
  if (label.kind() == api::SlotLabel::Kind::Null) side_.noteClosedByHandler(s);
  side_.windows.open(s, label);
}

void McCtrlerImpl::setAttack(api::SlotLabel l) { openSlot("setAttack", api::Slot::attack, l); }
void McCtrlerImpl::setAttackAIR(api::SlotLabel l) { openSlot("setAttackAIR", api::Slot::attackAIR, l); }
void McCtrlerImpl::setSkill1(api::SlotLabel l) { openSlot("setSkill1", api::Slot::skill1, l); }
void McCtrlerImpl::setSkill2(api::SlotLabel l) { openSlot("setSkill2", api::Slot::skill2, l); }
void McCtrlerImpl::setZhao1(api::SlotLabel l) { openSlot("setZhao1", api::Slot::zhao1, l); }
void McCtrlerImpl::setZhao2(api::SlotLabel l) { openSlot("setZhao2", api::Slot::zhao2, l); }
void McCtrlerImpl::setZhao3(api::SlotLabel l) { openSlot("setZhao3", api::Slot::zhao3, l); }
void McCtrlerImpl::setSkillAIR(api::SlotLabel l) { openSlot("setSkillAIR", api::Slot::skillAIR, l); }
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
  side_.traceCall("FighterMcCtrler", "setHitTarget", list(child, Nullable{label}));
  side_.hits.watches().set(child, std::move(label));
}

void McCtrlerImpl::justHitToPlay(const std::string& move, const std::string& label, bool a, bool b) {
  side_.traceCall("FighterMcCtrler", "justHitToPlay", list(move, label, a, b));
  if (side_.justHit(move)) side_.playIfLabel(label);
}

void McCtrlerImpl::addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) {
  side_.traceCall("FighterMcCtrler", "addAttacker", list(child, opts));
  side_.bodyStartedClip(side_.spawnAttacker(child, opts, nullptr, "addAttacker"));
}

void McCtrlerImpl::fire(const std::string& child, const api::FireOpts& opts) {
  side_.traceCall("FighterMcCtrler", "fire", list(child, opts));
  side_.bodyStartedClip(side_.spawnAttacker(child, std::nullopt, &opts, "fire"));
}

std::shared_ptr<api::AttackerCtrler> McCtrlerImpl::getAttacker(const std::string& name) {
  side_.traceCall("FighterMcCtrler", "getAttacker", list(name));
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
  side_.fx->glowOn(colour);
}
void McCtrlerImpl::endGlow() {
  side_.traceCall("FighterMcCtrler", "endGlow", {});
  side_.fx->glowOff();
}

}  // namespace engine
