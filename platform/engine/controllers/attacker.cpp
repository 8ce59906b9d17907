// The controller of an attacker clip: its playhead, flight, hit targets and removal.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <utility>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::goTo;
using calls::list;
using calls::Nullable;

}  // namespace

std::shared_ptr<api::FighterCtrler> AttackerImpl::owner_fighter_ctrler() const { return owner.fc; }
std::shared_ptr<api::FighterMcCtrler> AttackerImpl::owner_mc_ctrler() const { return owner.mc; }

void AttackerImpl::gotoAndPlay(const api::FrameRef& to) {
  owner.traceCall("AttackerCtrler", "gotoAndPlay", list(to));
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
  clip->x = o.x() + dx * flight.direct;
  clip->y = o.y() + dy;
}
void AttackerImpl::stopFollowTarget() {
  owner.traceCall("AttackerCtrler", "stopFollowTarget", {});
  flight.followX = flight.followY = false;
}
void AttackerImpl::setCrossMap(bool on) {
  owner.traceCall("AttackerCtrler", "setCrossMap", list(on));
  flight.crossMap = on;
}
void AttackerImpl::setHitTarget(const std::string& child, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  owner.traceCall("AttackerCtrler", "setHitTarget", list(child, Nullable{label}));
  watches.set(child, std::move(label));
}
bool AttackerImpl::justHit(const std::string& move, std::optional<bool> flag) {
  owner.traceCall("AttackerCtrler", "justHit", list(move, flag));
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
  owner.endAct();
}
void AttackerImpl::removeSelf() {
  owner.traceCall("AttackerCtrler", "removeSelf", {});
  drop("removeSelf");
}

void AttackerImpl::drop(const char* why) {
  if (!alive) return;
  alive = false;
  owner.match.traceEvent("attacker_dropped", owner.index, {{"name", name}, {"why", why}});
  // Removal ends the clip's per-frame handlers; the clip itself lives on while a script still runs in it.
  clip->removeFromParent();
  clip->stop();
}

}  // namespace engine
