// The effect controller: presentations, shakes, shadows, slow-downs, ghost steps and glows.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

// With no arguments this is a plain presentation with an empty face: super falls back to false, f
// to "", and the earlier face is overwritten.
void EffectImpl::bisha(std::optional<bool> super, std::optional<std::string> f) {
  side_.traceCall(owner_, "bisha", list(super, f));
  presenting = true;
  superPresentation = super.value_or(false);
  face = f.value_or("");
  if (superPresentation) side_.match.showBackdrop(true);
}
void EffectImpl::endBisha() {
  side_.traceCall(owner_, "endBisha", {});
  // The backdrop belongs to the match, not to this controller, so it is lowered only when a super
  // presentation of its own is running. The flags must be tested here before the next line clears
  // them.
  if (presenting && superPresentation) side_.match.showBackdrop(false);
  presenting = superPresentation = false;
}
void EffectImpl::startZarvu(const std::string& f) {
  side_.traceCall(owner_, "startZarvu", list(f));
  zarvu = true;
  // Shares the face field with bisha, so the later of the two calls decides it; endZarvu leaves it
  // set.
  face = f;
}
void EffectImpl::endZarvu() {
  side_.traceCall(owner_, "endZarvu", {});
  zarvu = false;
}
void EffectImpl::shine(std::optional<api::Rgb> colour, std::optional<double> strength) {
  side_.traceCall(owner_, "shine", list(colour, strength));
}
// A single shake leaves no state behind beyond its trace line, whereas startShake holds its flag
// until endShake.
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
  // Just the flag is kept; r, g and b go no further than the trace.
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
  // A new factor replaces the old one and does not multiply it: slowDown(2) followed by
  // slowDown(3) leaves 3. The neutral value is 1, which endSlowDown restores.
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
// Does the work of startGlow without a trace line, so a direct caller leaves no call in the trace;
// glowOff pairs with endGlow in the same way.
void EffectImpl::glowOn(api::Rgb colour) {
  glowing = true;
  glow = colour;
}
void EffectImpl::glowOff() { glowing = false; }

}  // namespace engine
