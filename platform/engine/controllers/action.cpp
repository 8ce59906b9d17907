// The live action record: reads of the side's windows, and writes that are traced first.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <utility>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::nullable;

}  // namespace

std::optional<std::string> ActionImpl::slot(api::Slot s) const { return side_.windows.label(s); }
// Open now: a window that the fighter's move opened, or any slot that is not locked while it stands ready.
std::optional<std::string> ActionImpl::openSlot(api::Slot s) const {
  if (side_.windows.isOpen(s) || side_.standsReady()) return side_.windows.label(s);
  return std::nullopt;
}
void ActionImpl::setSlot(api::Slot s, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  if (side_.match.tracingCalls())
    side_.traceSet("FighterAction", std::string(api::slotName(s)).c_str(), nullable(label));
  if (!label) side_.noteClosedByHandler(s);
  side_.windows.write(s, std::move(label));
}

std::optional<std::string> ActionImpl::hurtAction() const { return side_.windows.hurtAction(); }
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

}  // namespace engine
