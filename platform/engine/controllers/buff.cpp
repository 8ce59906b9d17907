// The buff controller: timed raises and cuts of attack, speed and defence.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

void BuffImpl::add(BuffKind kind, const char* method, double amount, double duration) {
  side_.traceCall("BuffCtrler", method, list(amount, duration));
  // The duration counts in units of the rules' buffTimeFrames (seconds at the engine's frame rate).
  const double frames = std::max(0.0, duration) * side_.rules().buffTimeFrames;
  side_.gauges.addBuff(kind, amount, side_.match.frame() + static_cast<std::uint64_t>(std::ceil(frames)));
}
void BuffImpl::attackUp(double amount, double duration) { add(BuffKind::attackUp, "attackUp", amount, duration); }
void BuffImpl::speedUp(double amount, double duration) { add(BuffKind::speedUp, "speedUp", amount, duration); }
void BuffImpl::defenseUp(double amount, double duration) { add(BuffKind::defenseUp, "defenseUp", amount, duration); }
void BuffImpl::attackDown(double amount, double duration) { add(BuffKind::attackDown, "attackDown", amount, duration); }

}  // namespace engine
