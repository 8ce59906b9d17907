// Motion: a side's frame of movement, its landing, and the two fighters parting.
#include "platform/engine/motion.hpp"

#include "platform/engine/side.hpp"

namespace engine {

void Side::stepMotion() {
  const bool landed = motion.advance(gauges.speedRateNow());
  if (!alive_) {
    // Knocked out, the fighter lands as one knocked flying does: a landing label that a move of its own had
    // armed plays no more. Knocked flying and found on the floor (a script of the other side put it there),
    // it lands all the same.
    motion.dropTouchFloor();
    if (hits.flying() && (landed || !motion.inAir())) landKnockedOut();
  } else if (!landed && motion.landsAtOnce() && hits.stun() == 0 && !hits.flying()) {
    // A landing label that the fighter's own move armed on the floor (an air move started close to the
    // floor lands before its script arms it, one played from the floor never leaves it): the fighter lands
    // on it at once. A script that arms it and lifts the fighter on the same frame has the fighter in the
    // air by now, and it lands later; one that a hit's reaction holds keeps the label for its next landing.
    std::optional<std::string> label = motion.takeTouchFloor();
    match.traceEvent("touch_floor", index, {{"label", *label}, {"on_floor", true}});
    playIfLabel(*label);
  } else if (landed) {
    if (auto label = motion.takeTouchFloor()) {
      match.traceEvent("touch_floor", index, {{"label", *label}});
      playIfLabel(*label);
    } else if (hits.flying()) {
      // The passage plays on only while the body is still in one with frames left to play: not in a hurt
      // label, not on the body's last frame and not back on its standing or walking pose, where a body that
      // ran past its last frame stands. A recoil that ends the body's timeline ends its passage, and the
      // fighter lands as one knocked flying does.
      const display::Clip* b = bodyClip();
      const std::string shown = b != nullptr ? b->currentLabel() : std::string();
      const bool passage = hits.selfFlung() && b != nullptr && !api::label::isHurtLabel(shown) &&
                           b->currentFrame() < b->totalFrames() && shown != api::label::standing &&
                           shown != api::label::walk;
      hits.setFlying(false);
      awaitsLanding_ = false;
      if (passage) {
        match.traceEvent("landed", index, {{"label", shown}});
      } else {
        hits.stunAtLeast(rules().landingStun);
        playHurtLabel(api::label::hurtFlyFall);
      }
    }
  }
  motion.keepOnStage();
  if (hasOpponent()) {
    Side& other = opponent();
    double d = other.motion.x() - motion.x();  // the facing follows the gap before the two part
    // A knocked-out body gives way to nobody: the fighter in the fight steps back from it. One that a script
    // of the other side carries on this frame (a throw placing it on a mark of the thrower's) parts as a
    // fighter in the fight does, half each, so the thrower does not step back the whole overlap.
    const bool firm = liesFirm(), otherFirm = other.liesFirm();
    if (motion.partFrom(other.motion, !firm || otherFirm, !otherFirm || firm)) other.placeRoot();
    if (actionState_ == api::action_state::standing && !motion.inAir() && hits.stun() == 0 && alive_) motion.turn(d);
  }
  // A guarded hit's stun ends in standing, unless the guard input still holds the guard pose.
  if (!hits.flying() && hits.tickStun() && alive_ && !guardsByInput()) toStanding();
  placeRoot();
}

}  // namespace engine
