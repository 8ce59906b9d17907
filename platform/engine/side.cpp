#include "platform/engine/side.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/assist.hpp"

namespace engine {

namespace {

// The labels of a knock-out passage after the flight: landing, bounce, lying.
bool downLabel(std::string_view l) {
  return l == api::label::hurtFlyFall || l == api::label::hurtFlyBounce || l == api::label::hurtFlyDown;
}
// The labels of a knock-out passage: the hurt pose, flying, and those after the flight.
bool knockOutLabel(std::string_view l) { return l == api::label::hurt || l == api::label::hurtFly || downLabel(l); }
// The labels on which a fighter stands, walks or gets up.
bool standsOrGetsUp(std::string_view l) {
  return l == api::label::standing || l == api::label::walk || l == api::label::hurtFlyRise || l == api::label::getUp;
}

}  // namespace

Side::Side(Match& m, int i) : match(m), index(i), gauges(m.rules()), motion(m.rules()), windows(m.rules()) {
  holders_.reserve(4);       // a few freezes at once, so that a hold made in a steady frame allocates nothing
  gravityOffBy_.reserve(4);  // and a few clips of the other side switching its gravity off
  fighter = std::make_shared<FighterImpl>(*this);
  fc = std::make_shared<FighterCtrlerImpl>(*this);
  mc = std::make_shared<McCtrlerImpl>(*this);
  fx = std::make_shared<EffectImpl>(*this, "EffectCtrler");
  action = std::make_shared<ActionImpl>(*this);
  hitModel = std::make_shared<HitModelImpl>(*this);
  buff = std::make_shared<BuffImpl>(*this);
  voice = std::make_shared<VoiceImpl>(*this);
  fighterMc = std::make_shared<FighterMcImpl>(*this);
  motion.setDirect(i == 1 ? 1 : -1);
  motion.moveTo(i == 1 ? -rules().startX : rules().startX, rules().groundY);
}

Side::~Side() = default;

Side& Side::opponent() { return match.side(index == 1 ? 2 : 1); }
bool Side::hasOpponent() const { return match.hasSide(index == 1 ? 2 : 1); }

void Side::placeRoot() {
  if (!root) return;
  root->x = motion.x();
  root->y = motion.y();
  root->scaleX = motion.direct() * std::fabs(root->scaleX == 0 ? 1 : root->scaleX);
}

bool Side::playIfLabel(const std::string& label) { return playLabel(label, true); }

bool Side::playLabel(const std::string& label, bool play) {
  display::Clip* b = bodyClip();
  if (b == nullptr) return false;
  if (!alive_ && !bodyTakesGoto(b->timeline().frameOf(label), play, true)) return false;
  if (!b->hasLabel(label)) {
    match.traceEvent("missing_label", index, {{"label", label}});
    return false;
  }
  if (play)
    b->gotoAndPlay(label);
  else
    b->gotoAndStop(label);
  return true;
}

void Side::playHurtLabel(const char* label) {
  display::Clip* b = bodyClip();
  if (b == nullptr || koHeld_) return;
  // The label is looked up once, for the test and the goto: every hit that takes a reaction plays one.
  if (const int frame = b->timeline().frameOf(label); frame != 0) {
    b->gotoAndPlay(frame);
    return;
  }
  for (const char* instead : rules().hurtStandIns(label)) {
    if (!b->hasLabel(instead)) continue;
    match.traceEvent("missing_label", index, {{"label", label}, {"instead", instead}});
    b->gotoAndPlay(instead);
    return;
  }
  if (b->hasLabel(api::label::standing)) {
    match.traceEvent("missing_label", index, {{"label", label}, {"instead", api::label::standing}});
    b->gotoAndStop(api::label::standing);
  } else {
    match.traceEvent("missing_label", index, {{"label", label}, {"instead", 1}});
    b->gotoAndStop(1);
  }
}

bool Side::held() const {
  display::Clip* b = bodyClip();
  if (b == nullptr) return false;
  if (lockedOn_ == match.frame()) return true;
  if (b->isPlaying()) return false;
  if (!holders_.empty()) return true;
  // Stopped by the engine while the fighter falls to its landing: down, not held.
  if (awaitsLanding_) return false;
  // Stopped by no freeze: held anywhere but on the standing or walking pose, where the engine stops a
  // standing body itself.
  std::string l = b->currentLabel();
  return l != api::label::standing && l != api::label::walk;
}

bool Side::showsHurtLabel() const {
  const display::Clip* b = bodyClip();
  return b != nullptr && api::label::isHurtLabel(b->currentLabel());
}

bool Side::downed() const { return awaitsLanding_ || (hits.flying() && !hits.selfFlung()) || showsHurtLabel(); }

void Side::noteBodyCall(BodyCall call) {
  display::DisplayObject* by = display::currentRunner();
  if (by == nullptr) return;  // the engine's own call, or a test's
  const std::optional<int> from = match.sideOf(*by);
  if (!from) return;
  if (*from == index) {
    holders_.clear();  // the fighter's own scripts took the body over
    return;
  }
  display::Clip* b = bodyClip();
  if (b == nullptr) return;
  if (call != BodyCall::stop) {
    // A standing lock is a per-frame handler that sends the body back to standing: held on the frame it runs.
    if (call == BodyCall::playStanding && match.stage().phase() == display::Stage::Phase::Handlers)
      lockedOn_ = match.frame();
    if (b->isPlaying()) holders_.clear();  // let go; a play that found no label changes nothing
    return;
  }
  if (b->isPlaying()) return;
  for (const Holder& h : holders_)
    if (h.clip.lock().get() == by) return;
  holders_.push_back(holderOf(*by, *from));
}

void Side::noteGravity(bool on) {
  if (on) {
    gravityOffBy_.clear();
    return;
  }
  display::DisplayObject* by = display::currentRunner();
  const std::optional<int> from = by != nullptr ? match.sideOf(*by) : std::nullopt;
  if (!from || *from == index) {
    // The fighter's own move (or the engine's, a test's call): it stays off until a script or standing
    // switches it on.
    gravityOffBy_.clear();
    return;
  }
  gravityOffAt_ = match.frame();  // one of the other side keeps a knocked-out body aloft on this frame
  for (const Holder& h : gravityOffBy_)
    if (h.clip.lock().get() == by) return;
  gravityOffBy_.push_back(holderOf(*by, *from));
}

Side::Holder Side::holderOf(display::DisplayObject& by, int from) const {
  const Side& other = match.side(from);
  bool byAssist = false;
  for (const display::DisplayObject* o = &by; o != nullptr && !byAssist; o = o->parent())
    byAssist = o == other.attackers.assistRoot().get();
  return {by.self(), byAssist};
}

void Side::notePlacedByOther() {
  const display::DisplayObject* by = display::currentRunner();
  const std::optional<int> from = by != nullptr ? match.sideOf(*by) : std::nullopt;
  if (from && *from != index) placedAt_ = match.frame();
}

void Side::endGravityHoldIfOver() {
  if (gravityOffBy_.empty()) return;
  if (motion.applyG()) {
    gravityOffBy_.clear();  // a script, a knock flying or standing switched it on again
    return;
  }
  std::erase_if(gravityOffBy_, [this](const Holder& h) { return holderLeft(h); });
  // A knocked-out fighter falls by the knock-out rules (settleKnockedOut).
  if (!gravityOffBy_.empty() || !alive_) return;
  const display::Clip* b = bodyClip();
  const std::string label = b != nullptr ? b->currentLabel() : std::string();
  const bool down = motion.inAir() && api::label::isHurtLabel(label) && !hits.flying();
  if (down) {
    // Down in the air, as one that a hit knocked flying: it lands on the hurt landing label and gets up from
    // there, not on a landing label that a move or a freeze's release had armed.
    hits.setFlying(true);
    motion.stand();
  } else {
    motion.applyGravity(true);
  }
  match.traceEvent("gravity_back", index,
                   {{"label", label}, {"in_air", motion.inAir()}, {"knocked_flying", hits.flying()}});
}

bool Side::holderLeft(const Holder& h) const {
  std::shared_ptr<display::DisplayObject> c = h.clip.lock();
  if (!c || c->stage() == nullptr) return true;
  if (!h.byAssist) return false;
  const int other = index == 1 ? 2 : 1;
  return !match.hasSide(other) || !match.side(other).attackers.assistCalling();
}

void Side::endHoldIfOver() {
  if (holders_.empty()) return;
  std::erase_if(holders_, [this](const Holder& h) { return holderLeft(h); });
  if (!holders_.empty()) return;
  // What the holding side had queued for the body (a goFrame's next label) goes with the hold.
  fighterMc->dropNextOf(index == 1 ? 2 : 1);
  display::Clip* b = bodyClip();
  if (!alive_ || b == nullptr || b->isPlaying()) return;
  const std::string label = b->currentLabel();
  const int frame = b->currentFrame();
  if (waitsOnItsFrame()) {
    // Held while it waits for its landing: it goes on waiting on its frame.
    match.traceEvent("hold_ended", index, {{"label", label}, {"body_frame", frame}, {"then", "awaits landing"}});
    return;
  }
  if (label == api::label::standing || label == api::label::walk) {
    match.traceEvent("hold_ended", index, {{"label", label}, {"body_frame", frame}, {"then", "stands"}});
    toStanding();
    return;
  }
  if (api::label::isHurtLabel(label)) {
    // Held in a hurt pose (shown being hit, knocked down): the reaction plays on and ends as the shortest
    // hurt reaction of a hit does.
    newAction(api::action_state::beingHit);
    hits.stunAtLeast(rules().minHurtFrames);
    match.traceEvent("hold_ended", index,
                     {{"label", label}, {"body_frame", frame}, {"then", "hurt"}, {"frames", hits.stun()}});
  } else {
    match.traceEvent("hold_ended", index, {{"label", label}, {"body_frame", frame}, {"then", "plays on"}});
  }
  b->gotoAndPlay(frame);
}

void Side::newAction(int state, bool own) {
  // A new action (an input, a hit, standing again) ends every hold of a freeze: a freeze that still runs
  // holds the body again on its next run.
  holders_.clear();
  actionState_ = state;
  opening_ = false;
  awaitsLanding_ = false;
  ownMove_ = own && state != api::action_state::beingHit;
  if (own) {
    ++ownActions_;
    // The opponent no longer needs the places that this fighter's gone hit areas hit it from, but for those
    // of an action in which a hold made a clip again that still flies: it lands no more from there.
    if (hasOpponent())
      opponent().hits.forgetGoneAreas(ownActions_, [this](std::uint64_t action) { return madeAgainFlies(action); });
  }
  hits.startAction();
  motion.startAction();
  windows.startAction();
}

bool Side::madeAgainFlies(std::uint64_t action) const {
  return std::any_of(attackers.begin(), attackers.end(), [action](const auto& a) {
    return a->alive && a->madeAgain && a->from.known && a->from.action == action;
  });
}

Side::BodySent::BodySent(Side& side, bool toLabel) : side_(side) {
  const display::DisplayObject* by = display::currentRunner();
  if (by == nullptr || !side.hasOpponent()) return;
  const std::optional<int> from = side.match.sideOf(*by);
  byOther_ = from && *from != side.index;
  if (!byOther_) return;
  ++side.sentByOther_;
  if (toLabel && side.ownMove_ && side.alive_) {
    body_ = side.bodyClip();
    if (body_ != nullptr) label_ = &body_->currentLabel();
  }
}

Side::BodySent::~BodySent() {
  if (!byOther_) return;
  --side_.sentByOther_;
  const display::Clip* b = side_.bodyClip();
  if (b == nullptr) return;
  side_.opponent().hits.remade(*b, side_.ownActions_);
  // Sent off the label of its own move (not onto another frame of it): the move ends there.
  if (label_ != nullptr && b == body_ && side_.ownMove_ && side_.alive_ && b->currentLabel() != *label_)
    side_.leaveOwnMove(*label_);
}

void Side::leaveOwnMove(const std::string& from) {
  display::Clip* b = bodyClip();
  if (b == nullptr) return;
  ownMove_ = false;
  actionState_ = api::action_state::standing;
  opening_ = false;
  hits.startAction();
  motion.startAction();
  windows.startAction();
  const std::string& to = b->currentLabel();
  endOwnPassage("entrance left", api::label::isHurtLabel(to));
  match.traceEvent("move_left", index,
                   {{"from", from},
                    {"to", to},
                    {"body_frame", b->currentFrame()},
                    {"in_air", motion.inAir()},
                    {"gravity", motion.applyG()}});
  if (rules().moveEffectsEndWithIdle) endMoveEffects();
}

void Side::endOwnCrossing() {
  if (motion.cross() && !(crossByCall_ && attackers.assistCalling())) {
    match.traceEvent("cross_ended", index);
    motion.setCross(false);
  }
}

void Side::endOwnPassage(const char* entranceEnd, bool downInAir) {
  if (entering_) {
    entering_ = false;
    endSwitchEffects(entranceEnd);
  }
  hits.endMove();
  motion.dropTouchFloor();
  windows.stand();
  endOwnCrossing();
  endOwnGravityOff(downInAir);
}

void Side::endOwnGravityOff(bool downInAir) {
  // Gravity that the move switched off comes back; one that a clip of the other side holds off stays so while
  // that clip is in the fight (endGravityHoldIfOver).
  if (!gravityHeldByOther()) {
    motion.applyGravity(true);
    // Down in the air, as one that a hit knocked flying: it lands on the hurt landing label and gets up.
    if (motion.inAir() && downInAir && !hits.flying()) hits.setFlying(true);
  }
}

void Side::endAct() {
  if (actionState_ != api::action_state::beingHit) actionState_ = api::action_state::standing;
}

void Side::beforeOwnGoto(const std::string& label) {
  display::DisplayObject* by = display::currentRunner();
  display::Clip* b = bodyClip();
  if (by == nullptr || b == nullptr || !alive_ || !standsReady()) return;
  if (label == api::label::standing || label == api::label::walk || !b->hasLabel(label)) return;
  for (const display::DisplayObject* o = by; o != nullptr; o = o->parent())
    if (o == b) return;  // the body's own script or handler, or a clip of its own
  const std::optional<int> from = match.sideOf(*by);
  if (!from || *from != index) return;
  newAction(api::action_state::normalAttack);
  match.traceEvent("passage", index, {{"label", label}, {"by", by->name()}});
}

void Side::playMove(const api::FrameRef& from, const std::function<void()>& ready) {
  display::Clip* b = bodyClip();
  if (b == nullptr) return;
  newAction(api::action_state::normalAttack);
  match.traceEvent("play", index, {{"from", from.trace()}});
  if (ready) ready();
  // The move's first frame runs here, outside the match's step: its scripts, and those of the clips it adds,
  // draw from the match's source (forced draws first) through its stage, as they would in a step.
  if (from.isFrame())
    b->gotoAndPlay(from.frame());
  else
    playIfLabel(from.label());
  // Clips its first script adds start on their first frame with it, as they would in the engine's step.
  if (match.stage().phase() == display::Stage::Phase::Idle) match.stage().startNew();
}

void Side::toStanding() {
  if (!alive_) {
    // A knocked-out body that its passage idles holds the frame it shows: nothing after the knock-out
    // passage plays (no move, no gain, no end pose of the body's own).
    holdKnockedOut();
    return;
  }
  // Down in the air (knocked flying by anyone but its own recoil, or shown on a hurt label): it lands first.
  if (motion.inAir() && ((hits.flying() && !hits.selfFlung()) || showsHurtLabel())) {
    awaitLanding();
    return;
  }
  stand();
}

void Side::awaitLanding() {
  display::Clip* b = bodyClip();
  newAction(api::action_state::beingHit, false);
  awaitsLanding_ = true;
  // Knocked flying: not the fighter's own recoil, which lands without a hurt reaction.
  hits.setFlying(true);
  // It falls, also where a move or a hold had switched its gravity off, and lands on the hurt landing label
  // rather than on a landing label that a move had armed.
  motion.stand();
  if (b == nullptr) return;
  if (b->isPlaying()) b->stop();
  waitBody_ = body;
  waitFrame_ = b->currentFrame();
  match.traceEvent("awaits_landing", index, {{"label", b->currentLabel()}, {"body_frame", b->currentFrame()}});
}

void Side::stand() {
  if (entering_) {
    entering_ = false;
    endSwitchEffects("entrance ended");
  }
  ++standings_;
  newAction(api::action_state::standing);
  ownMove_ = false;
  hits.stand();
  motion.stand();
  windows.stand();
  endOwnCrossing();
  // The standing label's frame, looked up once (the goto by label would look it up again), else frame 1.
  if (display::Clip* b = bodyClip()) {
    const int standing = b->timeline().frameOf(api::label::standing);
    b->gotoAndStop(standing != 0 ? standing : 1);
  }
}

void Side::enterForm(int frame, bool switching) {
  std::shared_ptr<display::Clip> before = body.lock();
  inSetup_ = true;
  switching_ = switching;
  // A goto to the frame shown runs no script: the root leaves it for its first frame, which only stops it.
  if (root->currentFrame() == frame) root->gotoAndStop(1);
  root->gotoAndStop(frame);
  inSetup_ = switching_ = false;
  // The body that the switch replaced has left the root: it shows no further frame, and its per-frame
  // handlers ended with it. The rest of the frame script that asked for the switch still runs; marked with
  // its fighter's root, as an attacker clip is, it reaches the fighter's controllers, now those of the new
  // form.
  if (before && before.get() != bodyClip() && before->parent() == nullptr) before->set("$owner", display::Value(root));
}

void Side::endSwitchEffects(const char* why) {
  if (!rules().switchEffectsEnd || (!fx->zarvu && !fx->shaking)) return;
  match.traceEvent("switch_effects_ended", index, {{"zarvu", fx->zarvu}, {"shake", fx->shaking}, {"why", why}});
  fx->zarvu = fx->shaking = false;
}

void Side::endMoveEffects() {
  if (!fx->shaking && !fx->shadowing && fx->slow == 1) return;
  match.traceEvent("move_effects_ended", index,
                   {{"shake", fx->shaking}, {"shadow", fx->shadowing}, {"slow", fx->slow != 1}});
  fx->shaking = fx->shadowing = false;
  fx->slow = 1;
}

bool Side::showsUnhittableBody() const {
  display::Clip* b = bodyClip();
  if (b == nullptr) return false;
  const display::Value* unhittable = b->lookup(api::member::unhittable);  // read where it is kept: no copy
  return unhittable != nullptr && unhittable->isTrue() && b->childByName(api::member::bdmn) == nullptr;
}

void Side::bindBody(display::Clip& b) {
  body = std::static_pointer_cast<display::Clip>(b.self());
  inSetup_ = false;
  // The class name is a copy: made only for a trace that records events.
  if (match.tracingEvents())
    match.traceEvent("body_bound", index,
                     {{"body", b.name()}, {"class", b.className()}, {"root_frame", root ? root->currentFrame() : 0}});
  if (showsUnhittableBody()) match.traceEvent("body_unhittable", index, {{"class", b.className()}});
  entering_ = false;
  // A new body stands at once, wherever the fighter is (a knocked-out one holds it, as toStanding has it).
  if (alive_)
    stand();
  else
    toStanding();
  if (!switching_) return;
  if (const int entrance = b.timeline().frameOf(api::label::entrance); entrance != 0) {
    newAction(api::action_state::transformation);
    entering_ = true;
    b.gotoAndPlay(entrance);
  } else {
    endSwitchEffects("no entrance");
  }
}

bool Side::playOpening() {
  display::Clip* b = bodyClip();
  if (!alive_ || b == nullptr) return false;
  const std::string& own = rules().openingLabel;
  const std::string label = b->hasLabel(own) ? own : b->hasLabel(api::label::entrance) ? api::label::entrance : "";
  if (label.empty()) return false;
  newAction(api::action_state::transformation);
  opening_ = true;
  match.traceEvent("opening", index, {{"label", label}});
  b->gotoAndPlay(label);
  return true;
}

void Side::jumpNow() {
  if (!alive_ || bodyClip() == nullptr) return;
  motion.jump();
  const std::string& label = rules().jumpLabel;
  if (bodyClip()->hasLabel(label)) playLabel(label, true);
}

bool Side::takesHpWrites() const { return !match.over(); }

void Side::setCross(bool on) {
  bool byCall = false;
  if (const auto& assist = attackers.assistRoot(); on && assist)
    for (const display::DisplayObject* o = display::currentRunner(); o != nullptr && !byCall; o = o->parent())
      byCall = o == assist.get();
  crossByCall_ = byCall;
  motion.setCross(on);
}

void Side::setHp(double v) {
  // Once the match is decided its hit points stand: no write, heal or loss changes the outcome.
  if (!takesHpWrites()) return;
  gauges.setHp(v);
  if (gauges.hp() <= 0 && alive_) knockOut();
}

void Side::addHp(double n) { setHp(std::min(gauges.hp() + n, gauges.hpMax())); }

void Side::knockOut() {
  alive_ = false;
  gauges.knockOut();
  actionState_ = api::action_state::beingHit;
  match.traceEvent("knockout", index, {{"hp", gauges.hp()}});
  // The motion of its own move ends (a lethal hit plays no reaction that would end it): a speed of its own left
  // running would carry the body on, and lift it off the floor again on every landing.
  motion.startAction();
  // Knocked out in the air, the fighter falls and lands as one knocked flying does, also where a move had
  // switched its gravity off.
  if (motion.inAir()) {
    hits.setFlying(true);
    motion.applyGravity(true);
  }
  playHurtLabel(api::label::hurtFly);
}

void Side::holdKnockedOut() {
  display::Clip* b = bodyClip();
  if (b == nullptr || koHeld_) return;
  b->stop();
  // Knocked flying and not yet down, the body waits for its landing, which plays the rest of the passage.
  if ((hits.flying() || motion.inAir()) && !knockOutLandingShown()) {
    koAwaits_ = true;
    return;
  }
  koAwaits_ = false;
  koHeld_ = true;
  koBody_ = body;
  koFrame_ = b->currentFrame();
  match.traceEvent("knocked_out_held", index, {{"label", b->currentLabel()}, {"body_frame", koFrame_}});
}

bool Side::knockOutLandingShown() const {
  const display::Clip* b = bodyClip();
  return koLanded_ || (b != nullptr && downLabel(b->currentLabel()));
}

void Side::landKnockedOut() {
  hits.setFlying(false);
  koAwaits_ = false;
  // Down, it lies where it landed: the speed of a fling (hurtFly) does not carry it on along the floor.
  motion.startAction();
  const display::Clip* b = bodyClip();
  if (koHeld_ || knockOutLandingShown()) {
    // Down already: the passage plays on (or holds) as it is, and the landing does not play twice.
    match.traceEvent("landed", index, {{"label", b != nullptr ? b->currentLabel() : std::string()}});
    return;
  }
  koLanded_ = true;
  hits.stunAtLeast(rules().landingStun);
  playHurtLabel(api::label::hurtFlyFall);
}

bool Side::waitsOnItsFrame() const {
  const display::Clip* b = bodyClip();
  return awaitsLanding_ && b != nullptr && waitBody_.lock().get() == b && !b->isPlaying() &&
         b->currentFrame() == waitFrame_;
}

bool Side::bodyTakesGoto(int frame, bool play, bool byLabel) {
  // Waiting for its landing, the body keeps its frame against a play from a frame number: a replay of the
  // frame it shows (a time stop's, every frame) would carry it on past its passage, in mid-air.
  if (alive_) return byLabel || !play || !waitsOnItsFrame();
  if (koHeld_) return false;
  const display::Clip* b = bodyClip();
  if (b == nullptr) return true;
  const std::string label = b->timeline().labelAt(frame);
  if (standsOrGetsUp(label)) {
    holdKnockedOut();
    return false;
  }
  // Down, the body does not fly or land again: a goto that would play the hurt pose, the flight or the landing
  // again (the winner's move sending it there) changes nothing, and the passage plays on. One that plays it
  // on from where it is, or stops it on a frame (a freeze, a kill holding it on its hurt pose), goes ahead.
  const bool back = label == api::label::hurt || label == api::label::hurtFly || label == api::label::hurtFlyFall;
  return !(play && back && knockOutLandingShown() && (label != b->currentLabel() || frame < b->currentFrame()));
}

void Side::settleKnockedOut() {
  display::Clip* b = bodyClip();
  if (alive_ || b == nullptr) return;
  // In the air, the body falls to the floor, playing its passage, held or waiting for its landing: gravity
  // comes back on unless a script of the other side switched it off on this very frame (an opponent's time
  // stop that keeps it aloft frame by frame). Once that script stops, the body falls and lands.
  if (motion.inAir() && !motion.applyG() && gravityOffAt_ != match.frame()) {
    motion.applyGravity(true);
    hits.setFlying(true);
  }
  if (koHeld_) {
    // Nothing moves the held body; a goto of the clip itself (a script of its own) goes back.
    if (koBody_.lock().get() == b && b->currentFrame() != koFrame_) b->gotoAndStop(koFrame_);
    b->stop();
    return;
  }
  const std::string shown = b->currentLabel();
  if (downLabel(shown)) koLanded_ = true;
  if (!b->isPlaying() || b->totalFrames() <= 1) return;
  // The body's next frame: still in the span it shows, or in a later span of the passage (once down, only
  // the landing, the bounce and lying), it plays on.
  const int next = b->currentFrame() >= b->totalFrames() ? 1 : b->currentFrame() + 1;
  const std::string then = b->timeline().labelAt(next);
  const bool onward = knockOutLandingShown() ? downLabel(then) : knockOutLabel(then);
  if (next == 1 || standsOrGetsUp(shown) || (then != shown && !onward)) holdKnockedOut();
}

void Side::bodyStartedClip(const std::shared_ptr<AttackerImpl>& a) {
  if (!a || display::currentRunner() != bodyClip()) return;  // started by the body's own script or handler
  windows.clipStarted(match.frame(), a->clip);
}

void Side::noteClosedByHandler(api::Slot s) {
  if (match.stage().phase() != display::Stage::Phase::Handlers) return;
  display::DisplayObject* r = display::currentRunner();
  if (r == nullptr) return;
  windows.closedByHandler(s, match.frame(), r->self());
}

void Side::beginStep(std::uint64_t now) {
  // An assist whose call ended in this frame goes back to rest on frame 1.
  if (const auto& a = attackers.assister()) a->settle();
  gauges.expireBuffs(now);
  if (auto next = fighterMc->takeDue(now)) playLabel(next->name, next->isPlay);
}

void Side::endStep() {
  windows.spendHurtActionIfDue(actionState_ == api::action_state::standing);
  attackers.dropFinished();
}

}  // namespace engine
