// Motion: a side's frame of movement, its landing, and the two fighters parting.
#include "platform/engine/motion.hpp"

#include "platform/engine/side.hpp"

namespace engine {

void Side::stepMotion() {
  if (motion.advance(gauges.speedRateNow())) {
    if (auto label = motion.takeTouchFloor()) {
      match.traceEvent("touch_floor", index, {{"label", *label}});
      playIfLabel(*label);
    } else if (hits.flying() && alive_) {
      const display::Clip* b = bodyClip();
      const bool passage = hits.selfFlung() && b != nullptr && !api::label::isHurtLabel(b->currentLabel());
      hits.setFlying(false);
      if (passage) {
        match.traceEvent("landed", index, {{"label", b->currentLabel()}});
      } else {
        hits.stunAtLeast(rules().landingStun);
        playIfLabel(api::label::hurtFlyFall);
      }
    }
  }
  motion.keepOnStage();
  if (hasOpponent()) {
    Side& other = opponent();
    double d = other.motion.x() - motion.x();  // the facing follows the gap before the two part
    if (motion.partFrom(other.motion)) other.placeRoot();
    if (actionState_ == api::action_state::standing && !motion.inAir() && hits.stun() == 0 && alive_) motion.turn(d);
  }
  if (!hits.flying() && hits.tickStun() && alive_) toStanding();
  placeRoot();
}

}  // namespace engine
