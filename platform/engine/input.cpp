// Input: a side takes the action inputs that its windows let through, walks and guards; and the random player.
#include "platform/engine/input.hpp"

#include <cmath>

#include "platform/engine/side.hpp"

namespace engine {

namespace {

int stateFor(api::Slot s) {
  using api::Slot;
  namespace st = api::action_state;
  switch (s) {
    case Slot::attack:
    case Slot::attackAIR:
      return st::normalAttack;
    case Slot::skill1:
    case Slot::skill2:
    case Slot::zhao1:
    case Slot::zhao2:
    case Slot::zhao3:
    case Slot::skillAIR:
      return st::skill;
    case Slot::bisha:
    case Slot::bishaUP:
    case Slot::bishaAIR:
      return st::special;
    case Slot::bishaSUPER:
      return st::super;
    case Slot::dash:
      return st::dash;
    case Slot::jump:
      return st::standing;
  }
  return st::standing;
}

bool airSlot(api::Slot s) { return s == api::Slot::attackAIR || s == api::Slot::skillAIR || s == api::Slot::bishaAIR; }

}  // namespace

bool Side::tryInput(api::Slot s) {
  if (!alive_ || bodyClip() == nullptr) return false;
  const auto& label = windows.label(s);
  if (!label) return false;  // locked
  if (windows.heldShutByBan(s, match.frame())) return false;
  bool standing = standsReady();
  const bool byWindow = windows.isOpen(s);
  if (!byWindow) {
    // A window opened in a move stays open until a null closes it or the move ends. Without one only a
    // standing fighter acts, with ground inputs on the ground and air ones aloft.
    if (!standing) return false;
    if (airSlot(s) != motion.inAir()) return false;
  } else if (windows.committedBefore(s, match.frame())) {
    return false;  // the step started its clip on this frame, after the window opened: too late to leave it
  }
  if (!takesInput()) return false;  // held by a freeze, or down
  double cost = windows.price(s);
  if (!gauges.canPay(cost)) return false;
  if (!bodyClip()->hasLabel(*label)) {
    match.traceEvent("missing_label", index, {{"label", *label}, {"slot", std::string(api::slotName(s))}});
    return false;
  }
  std::string to = *label;
  gauges.pay(cost);
  newAction(stateFor(s));
  // Gravity that the fighter's own move switched off (a jump that floats at its peak) belongs to that move: a
  // move started from standing ready, through no window of the earlier move, begins under gravity, so that
  // an air move with no gravity call of its own falls instead of hanging where the earlier move left it. A
  // follow-up that a window of the move opened goes on with the move's gravity, and gravity that the other
  // side switched off stays off while its clip is in the fight.
  if (!byWindow && !motion.applyG() && !gravityHeldByOther()) motion.applyGravity(true);
  if (s == api::Slot::jump) motion.jump();
  lastInput_ = match.frame();
  match.traceEvent("input", index, {{"slot", std::string(api::slotName(s))}, {"label", to}});
  playLabel(to, true);
  return true;
}

bool Side::throwReaches() const {
  if (!hasOpponent() || motion.inAir()) return false;
  const Side& o = match.side(index == 1 ? 2 : 1);
  // An opponent on the floor, close by, and not being hit or down: a throw takes a standing, walking,
  // guarding or attacking fighter, never one in a hurt reaction.
  return o.alive() && !o.motion.inAir() && std::fabs(o.motion.x() - motion.x()) <= rules().throwReach &&
         o.actionState() != api::action_state::beingHit && !o.hits.flying();
}

bool Side::tryThrow(bool second) {
  const Unslotted which = second ? Unslotted::catch2 : Unslotted::catch1;
  const std::optional<std::string>& window = windows.unslotted(which);
  // A throw window opened in a move lets the throw cut in; without one only a fighter standing on the floor
  // throws.
  if (!window && (!standsReady() || motion.inAir())) return false;
  if (!throwReaches() || !takesInput()) return false;
  std::string label = window ? *window : windows.unslottedDefault(which);
  // Without a window, a body that lacks the rules' throw and carries the other throw label throws with that.
  if (const std::string& alt = second ? rules().catch2AltLabel : rules().catch1AltLabel;
      !window && !bodyClip()->hasLabel(label) && bodyClip()->hasLabel(alt))
    label = alt;
  const int n = second ? 2 : 1;
  if (!bodyClip()->hasLabel(label)) {
    match.traceEvent("missing_label", index, {{"label", label}, {"throw", n}});
    return false;
  }
  newAction(api::action_state::normalAttack);
  match.traceEvent("input", index, {{"throw", n}, {"label", label}});
  playLabel(label, true);
  return true;
}

bool Side::tryGuard() {
  const std::optional<std::string>& window = windows.unslotted(Unslotted::guard);
  // A guard window opened in a move lets the guard cut in; without one only a fighter standing on the floor
  // guards.
  if (!window && (!standsReady() || motion.inAir())) return false;
  if (!takesInput()) return false;
  const std::string label = window ? *window : windows.unslottedDefault(Unslotted::guard);
  newAction(api::action_state::guarding);
  windows.holdGuard();
  match.traceEvent("input", index, {{"guard", true}, {"label", label}});
  // A body without the guard pose guards all the same, shown standing.
  playLabel(label, true);
  return true;
}

void Side::handleInput(const Input& in) {
  if (!alive_ || bodyClip() == nullptr) return;
  if (in.press && tryInput(*in.press)) return;
  // A body that a freeze holds, or a fighter down (shown on a hurt label, knocked flying until it lands),
  // takes no input: each input below asks once its own conditions are met.
  if (in.throwing && tryThrow(in.back)) {
    lastInput_ = match.frame();
    return;
  }
  // The guard input holds the guard pose while it is pressed; released, the fighter stands again once the
  // stun of a guarded hit is over. A guard a script set stays the script's.
  if (guardsByInput()) {
    if (in.guard && takesInput()) lastInput_ = match.frame();
    if (!in.guard && hits.stun() == 0 && takesInput()) {
      lastInput_ = match.frame();
      match.traceEvent("input", index, {{"guard", false}});
      toStanding();
    }
    return;
  }
  if (in.guard && tryGuard()) {
    lastInput_ = match.frame();
    return;
  }
  bool standing = actionState_ == api::action_state::standing && hits.stun() == 0 && !hits.flying() && !motion.inAir();
  if (!standing || !takesInput()) return;
  if (in.transform && bodyClip()->hasLabel(api::label::transformation)) {
    newAction(api::action_state::transformation);
    lastInput_ = match.frame();
    match.traceEvent("input", index, {{"transform", true}, {"label", api::label::transformation}});
    playLabel(api::label::transformation, true);
    return;
  }
  if (in.forward || in.back) {
    if (!motion.walking() && playIfLabel(api::label::walk)) motion.setWalking(true);
    motion.walk(in.forward ? 1 : -1);
    lastInput_ = match.frame();
  } else if (motion.walking()) {
    toStanding();
  }
}

InputSource randomInput() {
  // The frames for which the player still holds the guard it took.
  int guardLeft = 0;
  return [guardLeft](Match& m, int n) mutable {
    Input in;
    Side& s = m.side(n);
    if (!m.hasSide(n == 1 ? 2 : 1)) return in;
    Side& o = s.opponent();
    Random& r = m.random();
    // Only a side with an assist draws for a call, so that the draws of every other match stay as they were.
    if (s.attackers.assister() && !s.attackers.assistCalling() && s.actionState() == api::action_state::standing &&
        !s.motion.inAir() && r.uniform() < m.rules().assistCallChance)
      in.assist = true;
    if (guardLeft > 0) {
      --guardLeft;
      in.guard = true;
      return in;
    }
    const Rules::RandomPlayer& p = m.rules().randomPlayer;
    // In the air by its own jump or move (not knocked flying), the player now and then presses one of the air
    // slots: aloft in its jump it starts an air move, in an air move it takes the window the move opened. Only
    // such airborne frames draw for it, so the draws of the frames on the floor are as they were.
    if (s.motion.inAir() && !s.hits.flying() && r.uniform() < p.airPressBelow) {
      static constexpr api::Slot kAirPicks[] = {api::Slot::attackAIR, api::Slot::skillAIR, api::Slot::bishaAIR};
      in.press = kAirPicks[r.below(static_cast<int>(std::size(kAirPicks)))];
      return in;
    }
    double gap = std::fabs(o.motion.x() - s.motion.x());
    double roll = r.uniform();
    if (gap > p.walkInGap) {
      in.forward = roll < p.walkInBelow;
      if (roll > p.jumpAbove) in.press = api::Slot::jump;
      return in;
    }
    static constexpr api::Slot kPicks[] = {api::Slot::attack,  api::Slot::attack,     api::Slot::attack,
                                           api::Slot::zhao1,   api::Slot::zhao2,      api::Slot::zhao3,
                                           api::Slot::skill1,  api::Slot::skill2,     api::Slot::bisha,
                                           api::Slot::bishaUP, api::Slot::bishaSUPER, api::Slot::dash};
    if (roll < p.pressBelow) {
      in.press = kPicks[r.below(static_cast<int>(std::size(kPicks)))];
    } else if (roll < p.transformBelow) {
      in.transform = true;
    } else if (roll < p.guardBelow) {
      // A standing player guards against an opponent that attacks, and holds the guard for a while (8 to 23
      // frames), not let go on the next.
      const int os = o.actionState();
      if (s.actionState() == api::action_state::standing && !s.motion.inAir() &&
          os >= api::action_state::normalAttack && os <= api::action_state::super) {
        in.guard = true;
        guardLeft = p.guardFramesMin - 1 + r.below(p.guardFramesSpread);
      }
    } else if (roll < p.backBelow) {
      in.back = true;
    } else if (roll < p.throwBelow && gap <= m.rules().throwReach) {
      in.throwing = true;
      in.back = roll >= p.secondThrowFrom;  // the second throw
    } else if (roll >= p.throwBelow && roll < p.closeJumpBelow) {
      in.press = api::Slot::jump;  // a jump up close, so that the air moves can reach the opponent
    }
    return in;
  };
}

}  // namespace engine
