#include "testing/play_rules.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine_api/names.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace testkit {

const std::vector<Waiver>& waivers() {
  static const std::vector<Waiver> list = {
      {"pelvast_6P",
       "Timeline_77",
       rule::effectOutlives,
       "armour",
       "the puppet form's standing and walking poses switch super armour on (body frames 1, 3, 10 and 13): "
       "the fighter stands armoured in them for as long as it keeps that form, which its timer ends (a form "
       "that the transformation passage entered has no timer until its summoning adds one)",
       {api::label::standing, api::label::walk}},
  };
  return list;
}

PlayRules::PlayRules(engine::Match& m, bool inputWatch) : PlayRules(m, inputWatch, Limits{}) {}

PlayRules::PlayRules(engine::Match& m, bool inputWatch, Limits limits)
    : m_(m), inputWatch_(inputWatch), limits_(limits), seen_(m.trace().entries().size()) {
  for (auto& s : sides_) s.lastInput = m.frame();
  // The player is asked after the frame's handlers and scripts, right before the engine takes its input:
  // what the fighter shows then is what the input meets.
  for (int n = 1; n <= 2; ++n) {
    engine::InputSource inner = m.input(n);
    if (!inner) continue;
    m.setInput(n, [inner, asked = asked_](engine::Match& match, int side) {
      AskedFor& a = asked[side - 1];
      a.frame = match.frame();
      if (match.hasSide(side)) a.look(match.side(side), match.frame());
      return inner(match, side);
    });
  }
}

void PlayRules::AskedFor::look(const engine::Side& s, std::uint64_t now) {
  down = false;
  what.clear();
  if (!s.motion.inAir()) flownOn.reset();
  if (s.hits.flying() && !s.hits.selfFlung() && !flownOn) flownOn = now;
  if (!s.alive()) return;
  const display::Clip* b = s.bodyClip();
  if (b != nullptr && api::label::isHurtLabel(b->currentLabel())) {
    down = true;
    what = "on " + b->currentLabel() + " (body frame " + std::to_string(b->currentFrame()) + ")";
  } else if (flownOn) {
    down = true;
    what = "in the air, knocked flying on frame " + std::to_string(*flownOn) + " and not landed since";
  }
}

bool PlayRules::waived(int side, const char* r, const std::string& effect) const {
  if (!m_.hasSide(side)) return false;
  const engine::Side& s = m_.side(side);
  const std::string movie = s.movie.info->name;
  const display::Clip* b = s.bodyClip();
  for (const Waiver& w : waivers())
    if (movie == w.movie && (*w.body == '\0' || (b != nullptr && b->className() == w.body)) &&
        std::string(r) == w.rule && (*w.effect == '\0' || effect == w.effect) &&
        (w.labels.empty() ||
         (b != nullptr && std::find(w.labels.begin(), w.labels.end(), b->currentLabel()) != w.labels.end())))
      return true;
  return false;
}

void PlayRules::breakRule(int side, const char* r, const std::string& detail, const std::string& key) {
  SideWatch& s = sides_[side - 1];
  // Each rule (and effect) is reported once a side: the first frame it breaks on names the fault.
  if (!s.reported.insert(std::string(r) + "/" + key).second) return;
  breaks_.push_back({r, m_.frame(), side, detail});
}

namespace {

// The fighter stands at rest: back in standing with its body on its standing or walking pose, on the floor,
// nothing of its own (an attacker clip, an assist call) playing on.
bool atRest(engine::Side& s) {
  if (!s.alive() || s.inSetup() || !s.standsReady() || s.motion.inAir()) return false;
  const display::Clip* b = s.bodyClip();
  if (b == nullptr) return false;
  const std::string label = b->currentLabel();
  if (label != api::label::standing && label != api::label::walk) return false;
  for (const auto& a : s.attackers)
    if (a->alive) return false;
  return !s.attackers.assistCalling();
}

// The action state of a move of the fighter's own: not standing, guarding or being hit.
bool inMoveAction(int state) {
  namespace st = api::action_state;
  return state != st::standing && state != st::guarding && state != st::beingHit;
}

// A label that no move owns: the standing and walking poses and the hurt labels.
bool noMoveOwns(const std::string& label) {
  return label == api::label::standing || label == api::label::walk || api::label::isHurtLabel(label);
}

}  // namespace

void PlayRules::checkKnockedOutMotion(int n, bool touched) {
  engine::Side& s = m_.side(n);
  SideWatch& w = sides_[n - 1];
  const engine::Motion& mo = s.motion;
  const bool onFloor = !mo.inAir();
  if (w.koSeen && !touched && !waived(n, rule::knockedOutBody)) {
    std::ostringstream d;
    // In the air it falls: its gravity on, its height changing, unless the other side keeps it aloft.
    const bool aloft = !onFloor && (!mo.applyG() || mo.y() == w.koY);
    w.koAloft = aloft ? w.koAloft + 1 : 0;
    if (w.koAloft > limits_.koAloftFrames) {
      d << "in the air at y " << mo.y() << (mo.applyG() ? "" : ", its gravity off,") << " for " << w.koAloft
        << " frames";
      breakRule(n, rule::knockedOutBody, d.str(), "aloft");
    }
    // Knocked flying and on the floor, it lands on the next step at the latest.
    w.koUnlanded = onFloor && s.hits.flying() ? w.koUnlanded + 1 : 0;
    if (w.koUnlanded > 1) {
      d.str("");
      d << "knocked flying on the floor at x " << mo.x() << " for " << w.koUnlanded << " frames, never landing";
      breakRule(n, rule::knockedOutBody, d.str(), "unlanded");
    }
    // On the floor it lies where it is: no speed of its own, nor the other fighter walking into it, moves it;
    // only the knock-back of a hit carries it on.
    // At a stage edge a fighter that cannot give way any further leaves the rest of the overlap to it.
    const bool pinned = [&] {
      if (!s.hasOpponent()) return false;
      const engine::Rules& r = m_.rules();
      const double ox = s.opponent().motion.x(), half = r.fighterHalfWidth;
      const bool atEdge = ox <= r.stageLeft + half || ox >= r.stageRight - half;
      return atEdge && std::fabs(std::fabs(mo.x() - ox) - 2 * half) < 1e-6;
    }();
    if (onFloor && w.koOnFloor && mo.x() != w.koX && w.koKnockBack == 0 && !pinned) {
      d.str("");
      d << "moves along the floor from x " << w.koX << " to " << mo.x();
      breakRule(n, rule::knockedOutBody, d.str(), "moves");
    }
  } else if (touched) {
    w.koAloft = w.koUnlanded = 0;
  }
  w.koSeen = true;
  w.koX = mo.x();
  w.koY = mo.y();
  w.koOnFloor = onFloor;
  w.koKnockBack = mo.knockBack();
}

void PlayRules::checkSide(int n, const std::vector<const engine::TraceEntry*>& events,
                          const std::vector<const engine::TraceEntry*>& gotos,
                          const std::vector<const engine::TraceEntry*>& gravity, bool touched, bool playedByOther) {
  engine::Side& s = m_.side(n);
  SideWatch& w = sides_[n - 1];
  const engine::Gauges& g = s.gauges;
  std::ostringstream d;

  // Gauges: hp and energy within 0 and their maximum, qi at most its maximum (it may be written below 0).
  if (g.hp() < 0 || g.hp() > g.hpMax() || g.energy() < 0 || g.energy() > g.energyMax() || g.qi() > g.qiMax()) {
    d << "hp " << g.hp() << " of " << g.hpMax() << ", energy " << g.energy() << " of " << g.energyMax() << ", qi "
      << g.qi() << " of " << g.qiMax();
    if (!waived(n, rule::gauges)) breakRule(n, rule::gauges, d.str());
    d.str("");
  }

  // What this frame's trace says of the side: input taken, and what happened after the knock-out.
  const bool input = s.lastInputFrame() == m_.frame();
  for (const engine::TraceEntry* e : events) {
    if (e->side != n) continue;
    // After the knock-out no hit lands and no assist call starts; the fighter knocked out adds no clip (the
    // winner's move plays on through the knock-out frames).
    if (overAt_ && e->frame > *overAt_ &&
        (e->event == "hit" || e->event == "assist_called" || (e->event == "attacker_added" && !s.alive()))) {
      if (!waived(n, rule::afterKnockout))
        breakRule(n, rule::afterKnockout, e->event + " " + e->fields.dump(), e->event);
    }
  }
  // Once knocked out, the body plays its knock-out passage (flying, landing once, lying) and holds, once: it
  // shows no standing, walking or getting-up label.
  if (!s.alive()) {
    for (const engine::TraceEntry* e : events)
      if (e->side == n && e->event == "knocked_out_held" && ++w.koHolds == 2 && !waived(n, rule::knockedOutBody))
        breakRule(n, rule::knockedOutBody, "held twice, the second time " + e->fields.dump(), "hold");
    if (const display::Clip* kb = s.bodyClip()) {
      const std::string label = kb->currentLabel();
      if ((label == api::label::standing || label == api::label::walk || label == api::label::hurtFlyRise ||
           label == api::label::getUp) &&
          !waived(n, rule::knockedOutBody))
        breakRule(n, rule::knockedOutBody, "shows " + label + " on body frame " + std::to_string(kb->currentFrame()),
                  "pose");
      // The landing begins where the body enters the label, or goes back to its start.
      const bool lands = label == api::label::hurtFlyFall && (w.koLabel != label || kb->currentFrame() < w.koFrame);
      if (lands && ++w.koLandings == 2 && !waived(n, rule::knockedOutBody))
        breakRule(n, rule::knockedOutBody, "lands a second time, on body frame " + std::to_string(kb->currentFrame()),
                  "landing");
      w.koLabel = label;
      w.koFrame = kb->currentFrame();
    }
    checkKnockedOutMotion(n, touched);
  }
  // Waiting in the air for its landing, the body keeps the label it waits on (a replay of its frame does not
  // carry it on) until it lands, a new hit gives it a hurt reaction, or a script sends it to a label or stops
  // it on a frame on purpose.
  for (const engine::TraceEntry* e : events)
    if (e->side == n && e->event == "awaits_landing") {
      w.waitBody = s.bodyClip();
      w.waitLabel = e->fields.value("label", std::string());
    } else if (e->side == n && e->event == "hurt") {
      w.waitBody = nullptr;
    }
  for (const engine::TraceEntry* e : gotos)
    if (e->recvSide == n) w.waitBody = nullptr;
  if (const display::Clip* wb = s.bodyClip(); w.waitBody != nullptr) {
    if (!s.alive() || !s.motion.inAir() || wb != w.waitBody) {
      w.waitBody = nullptr;
    } else if (wb->currentLabel() != w.waitLabel && !waived(n, rule::waitingBody)) {
      breakRule(n, rule::waitingBody,
                "waits on " + w.waitLabel + ", shows " + wb->currentLabel() + " on body frame " +
                    std::to_string(wb->currentFrame()) + " in the air");
      w.waitBody = nullptr;
    }
  }
  const bool held = s.held();

  // Standing or walking in mid-air: only for a short fall, unless something holds it aloft (a freeze, a clip
  // of the other side that switches its gravity off on this frame) or the move of its own under way switched
  // its gravity off. Gravity that the other side switched off comes back once the clip that did so has left
  // the fight. A fighter whose gravity a move of its own switched off after that move has ended (another
  // action of its own began since, or a hit's reaction, a goto of the other side or standing ended it) is left
  // hanging, whatever label it shows.
  for (const engine::TraceEntry* e : gravity) {
    if (e->recvSide != n) continue;
    const bool on = !e->args.empty() && e->args[0] == true;
    w.ownGravityOff = !on && e->side == n;
    if (w.ownGravityOff) w.ownGravityOffIn = s.ownActions();
    if (!on && e->side && *e->side != n) w.otherGravityOffOn = e->frame;
  }
  if (s.motion.applyG()) w.ownGravityOff = false;  // back on by standing, a knock flying or a script
  // Excused only while the fighter is still in that move: a hit's reaction or another action ends it.
  const bool offByMoveUnderWay = w.ownGravityOff && w.ownGravityOffIn == s.ownActions() && s.inOwnMove();
  const bool leftHanging = w.ownGravityOff && !offByMoveUnderWay;
  if (const display::Clip* ab = s.bodyClip();
      ab != nullptr && s.alive() && s.motion.inAir() && !held && w.otherGravityOffOn != m_.frame() &&
      (leftHanging ||
       (!w.ownGravityOff && (ab->currentLabel() == api::label::standing || ab->currentLabel() == api::label::walk)))) {
    if (++w.airStandFrames > limits_.airStandFrames && !waived(n, rule::standsInTheAir)) {
      d << "shows " << ab->currentLabel() << " at y " << s.motion.y() << " for " << w.airStandFrames
        << " frames (body frame " << ab->currentFrame() << "), gravity " << (s.motion.applyG() ? "on" : "off");
      breakRule(n, rule::standsInTheAir, d.str());
      d.str("");
    }
  } else {
    w.airStandFrames = 0;
  }

  // A move's action ends with the move: a body that shows its standing or walking pose or a hurt label (a
  // script of the other side sent it there) is in no move of its own for more than a moment. The action state
  // alone does not say it: an opponent's time stop marks the fighter it holds as in a super. Counted from the
  // last frame on which the other side played the body (a rewind plays it backwards by frame numbers and
  // leaves the action as it is).
  if (const display::Clip* mb = s.bodyClip(); mb != nullptr && s.alive() && !held && !playedByOther && s.inOwnMove() &&
                                              inMoveAction(s.actionState()) && noMoveOwns(mb->currentLabel())) {
    if (++w.moveOffPassage > limits_.moveOffPassageFrames && !waived(n, rule::moveOutlivesPassage)) {
      d << "action state " << s.actionState() << " on " << mb->currentLabel() << " (body frame " << mb->currentFrame()
        << ") for " << w.moveOffPassage << " frames, at y " << s.motion.y() << ", gravity "
        << (s.motion.applyG() ? "on" : "off");
      breakRule(n, rule::moveOutlivesPassage, d.str());
      d.str("");
    }
  } else {
    w.moveOffPassage = 0;
  }

  // A fighter down (shown on a hurt label, knocked flying until it lands) takes no input until it stands.
  AskedFor& asked = asked_[n - 1];
  if (input && asked.frame == m_.frame() && asked.down && !waived(n, rule::downActs))
    breakRule(n, rule::downActs, "takes input " + asked.what);
  // The end of the frame is looked at too, so that a knock flying and a landing between two asks count.
  asked.look(s, m_.frame());

  // A fighter that a freeze holds takes no input and does not walk.
  if (held && w.heldBefore && input && !waived(n, rule::heldActs))
    breakRule(n, rule::heldActs, "takes input while held");
  w.heldBefore = held;

  // A body left on one frame while nothing holds it.
  const display::Clip* b = s.bodyClip();
  const int frame = b != nullptr ? b->currentFrame() : -1;
  if (b == w.body && frame == w.bodyFrame && !held && s.alive()) {
    if (++w.sameFrames > limits_.stuckFrames && !waived(n, rule::stuckBody)) {
      d << "body " << b->name() << " on frame " << frame << " (" << b->currentLabel() << ") for " << w.sameFrames
        << " frames";
      breakRule(n, rule::stuckBody, d.str());
      d.str("");
    }
  } else {
    w.body = b;
    w.bodyFrame = frame;
    w.sameFrames = 0;
  }
  // A span counts as entered by a fighter in the fight, and by a knocked-out one only in its knock-out
  // passage: what its body shows beyond (a label a script sends it to) is no span that play enters.
  if (b != nullptr && (s.alive() || api::label::isHurtLabel(b->currentLabel())))
    shown_[s.movie.file.filename().string() + "\t" + b->className()].insert(b->currentLabel());

  // No input for long while the match runs on.
  if (input) w.lastInput = m_.frame();
  if (inputWatch_ && !m_.over() && s.alive() &&
      m_.frame() - w.lastInput > static_cast<std::uint64_t>(limits_.noInputFrames) && !waived(n, rule::noInput)) {
    d << "no input since frame " << w.lastInput;
    if (b != nullptr) d << ", body on frame " << frame << " (" << b->currentLabel() << ")";
    breakRule(n, rule::noInput, d.str());
    d.str("");
  }

  // What a move or clip of this side started ends with it, or at its owner's next standing: an effect that
  // runs on while the owner stands at rest is counted, and may run on so for a short while only.
  // At rest: neither a freeze nor anything of the opponent's (a clip, an assist call) may still hold the
  // effect on (an opponent's hold switches the held fighter's gravity off).
  auto opponentPlays = [&] {
    if (!s.hasOpponent()) return false;
    engine::Side& o = s.opponent();
    for (const auto& a : o.attackers)
      if (a->alive) return true;
    return o.attackers.assistCalling();
  };
  const bool rest = atRest(s) && !held && !opponentPlays() && (!s.hasOpponent() || s.opponent().alive());
  struct Effect {
    const char* name;
    bool on;
  };
  const engine::EffectImpl* afx = s.attackers.assister() ? s.attackers.assister()->fx.get() : nullptr;
  const bool opponentHidden = s.hasOpponent() && !static_cast<bool>(s.opponent().root->visible);
  const Effect effects[] = {
      {"shake", s.fx->shaking || (afx && afx->shaking)},
      {"cut-in", s.fx->zarvu || (afx && afx->zarvu)},
      {"slow motion", s.fx->slow != 1 || (afx && afx->slow != 1)},
      {"hidden opponent", opponentHidden && atRest(s.opponent())},
      {"crossing", s.motion.cross()},
      {"armour", s.hits.steel()},
      {"gravity off", !s.motion.applyG()},
  };
  for (const Effect& e : effects) {
    int& frames = w.effectFrames[e.name];
    frames = e.on && rest ? frames + 1 : 0;
    if (frames > limits_.effectFrames && !waived(n, rule::effectOutlives, e.name)) {
      d << e.name << " on for " << frames << " frames with the fighter at rest";
      breakRule(n, rule::effectOutlives, d.str(), e.name);
      d.str("");
    }
  }
}

void PlayRules::check() {
  const auto& entries = m_.trace().entries();
  std::vector<const engine::TraceEntry*> events, gotos, gravity;
  bool touched[2] = {false, false}, playedByOther[2] = {false, false};
  for (; seen_ < entries.size(); ++seen_) {
    const engine::TraceEntry& e = entries[seen_];
    // What the other side does to a fighter: a call or write on its objects, a move of it as its target, a hit.
    // (an assist's clip may make its calls as no side).
    if ((e.isCall() || e.isSet()) && e.recvSide && (*e.recvSide == 1 || *e.recvSide == 2)) {
      const int to = *e.recvSide;
      if (e.side != to) touched[to - 1] = true;
      // Its target moved to a mark of the mover's, or the mover onto its target.
      if (e.side == to && (e.call == "moveTarget" || e.call == "moveToTarget")) touched[2 - to] = true;
      // A script of its own that places it (a write of its x or y, a step or move onto its target).
      if ((e.recv == "Fighter" && (e.set == "x" || e.set == "y")) || e.call == "moveOnce" || e.call == "moveToTarget")
        touched[to - 1] = true;
    }
    if (e.isEvent() && e.event == "hit") {
      const int to = e.fields.value("to", 0);
      if (to == 1 || to == 2) touched[to - 1] = true;
    }
    if (e.isEvent()) {
      events.push_back(&e);
    } else if (e.isCall() && e.recvSide && (e.recv == "FighterMcCtrler" || e.recv == "FighterMc")) {
      // A goto to a label (a goFrame or loop names one), or one that stops the body on a frame.
      const bool byLabel = e.call == "goFrame" || e.call == "loop" ||
                           (e.call == "gotoAndPlay" && !e.args.empty() && e.args[0].is_string());
      if (byLabel || e.call == "gotoAndStop") gotos.push_back(&e);
      if (e.call == "isApplyG") gravity.push_back(&e);
    }
    // A goto of the other side on the body, to a label or a frame number (a hold, a replay, a rewind).
    if (e.isCall() && e.recvSide && (*e.recvSide == 1 || *e.recvSide == 2) && e.side != e.recvSide &&
        (e.recv == "FighterMcCtrler" || e.recv == "FighterMc" || e.recv == "Fighter") &&
        (e.call == "gotoAndPlay" || e.call == "gotoAndStop" || e.call == "goFrame" || e.call == "loop" ||
         e.call == "playBodyFrom"))
      playedByOther[*e.recvSide - 1] = true;
  }
  for (int n = 1; n <= 2; ++n)
    if (m_.hasSide(n)) checkSide(n, events, gotos, gravity, touched[n - 1], playedByOther[n - 1]);
  if (m_.over() && !overAt_) overAt_ = m_.frame();
}

std::string PlayRules::report(std::size_t max) const {
  std::ostringstream out;
  for (std::size_t i = 0; i < breaks_.size() && i < max; ++i) {
    const RuleBreak& b = breaks_[i];
    out << "\n  frame " << b.frame << ", side " << b.side << " ("
        << (m_.hasSide(b.side) ? m_.side(b.side).movie.info->name : "?") << "): " << b.rule << ": " << b.detail;
  }
  if (breaks_.size() > max) out << "\n  ... and " << breaks_.size() - max << " more";
  return out.str();
}

}  // namespace testkit
