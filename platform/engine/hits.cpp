// Hits: hit areas that touch the opponent's hurt box deal their moves; a hit's damage, qi and hurt reaction;
// hit-target watches.
#include "platform/engine/hits.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "display/scratch.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

// A box in a display object's own space, carried into another space, for overlap tests.
display::Rect rectIn(const display::DisplayObject& o, const display::DisplayObject& space, const display::Rect& b) {
  display::Point corners[2] = {{b.left(), b.top()}, {b.right(), b.bottom()}};
  o.localToSpaceCompared(corners, space);
  const display::Point &a = corners[0], &c = corners[1];
  return {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
}

// A display object's box in another space; `fallback` (in the object's own space) when it has no bounds of
// its own.
display::Rect boxIn(const display::DisplayObject& o, const display::DisplayObject& space,
                    const display::Rect& fallback) {
  display::Rect b = o.bounds();
  return rectIn(o, space, b.empty() ? fallback : b);
}

}  // namespace

void Hits::remade(const display::Clip& body, std::uint64_t action) {
  for (Memory& m : memory_) {
    const Place& p = m.place;
    if (!p.known || p.action != action || p.body.lock().get() != &body) continue;
    // The area that hit is still shown: the goto kept it.
    if (auto old = std::dynamic_pointer_cast<display::DisplayObject>(m.area.lock())) {
      const display::DisplayObject* o = old.get();
      while (o != nullptr && o != &body) o = o->parent();
      if (o != nullptr) continue;
    }
    const display::Timeline::Placement* now = body.timeline().placementOf(p.id, body.currentFrame());
    if (now == nullptr || now->run != p.run) continue;
    display::DisplayObject* area = body.childByName(now->name);
    // An area inside that child: the first of its name, depth first.
    if (area != nullptr && !p.area.empty()) {
      display::DisplayObject* found = nullptr;
      auto find = [&](auto& self, const display::DisplayObject& in) -> void {
        for (const auto& c : in.children()) {
          if (found != nullptr) return;
          if (c->name() == p.area) {
            found = c.get();
            return;
          }
          self(self, *c);
        }
      };
      find(find, *area);
      area = found;
    }
    if (area != nullptr) m.area = area->self();
  }
}

std::shared_ptr<HitVOImpl> Side::moveFor(const std::string& n) const { return profile.moves().forArea(n); }

void Side::dealHit(Side& from, HitVOImpl& hit, const std::string& area, AttackerImpl* via, double dirX) {
  if (match.over()) return;  // no hit lands after the knock-out
  const api::MoveDef& def = hit.def;
  const Rules& r = rules();
  double rate = from.gauges.attackRateNow();
  double defense = gauges.defenseRateNow();
  bool guarded = windows.defensing() && !def.isBreakDef;
  double damage = std::max(0.0, def.power * std::max(0.0, rate) / std::max(r.minDefense, defense));
  if (guarded) damage *= r.guardDamage;
  // The hit stays registered (justHit) while its hurt reaction would last.
  const int registered = std::max(r.minHurtFrames, static_cast<int>(std::ceil(def.hurtTime / r.frameMs)));
  from.hits.land(hit.name, match.frame() + static_cast<std::uint64_t>(registered), via == nullptr);
  if (via != nullptr) via->landed.add(hit.name);
  hits.setLastHit(hit, damage);
  std::optional<std::string> counter = windows.hurtAction();
  // Whether the trace takes events is asked first: a match that writes no trace builds none of its fields.
  if (match.tracingEvents())
    match.traceEvent("hit", from.index,
                     {{"to", index}, {"move", hit.name}, {"area", area}, {"damage", damage}, {"guarded", guarded}});
  if (hits.allowLoseHp()) {
    // The damage first, then what it does: a knock-out that it causes is traced after it.
    const double left = std::max(0.0, gauges.hp() - damage);
    if (match.tracingEvents()) match.traceEvent("damage", index, {{"amount", damage}, {"hp", left}});
    setHp(left);
  }
  from.gauges.gainQi(r.attackerQiGain);
  gauges.gainQi(r.defenderQiGain);
  if (!alive_) return;
  const bool counters = counter && *counter != api::label::hurt && bodyClip() && bodyClip()->hasLabel(*counter);
  // Super armour takes the hit without a reaction, unless a hurt action is armed: an armoured counter stance
  // still counters.
  if (hits.steel() && !counters) {
    match.traceEvent("hurt", index, {{"reaction", "steel body"}});
    return;
  }
  if (guarded) {
    hits.setStun(r.guardStun);
    motion.setKnockBack(dirX * std::max(r.minGuardPush, std::fabs(def.hitx)) * r.guardPush);
    match.traceEvent("hurt", index, {{"reaction", "guard"}});
    return;
  }
  if (counters) {
    windows.disarmHurtAction();
    newAction(api::action_state::counter);
    match.traceEvent("hurt", index, {{"reaction", "hurt action"}, {"label", *counter}});
    playLabel(*counter, true);
    return;
  }
  // A hurt reaction that ends a move of the fighter's own gives back the gravity that the move switched off
  // (as the move's own end would), so that one hit in the air falls in its hurt pose as one whose gravity
  // was on does, rather than playing on aloft in its hurt passage. The reaction keeps it down: a stun that
  // runs out in mid-air waits for the landing (awaitLanding).
  const bool endsOwnMove = ownMove_;
  newAction(api::action_state::beingHit, false);
  hits.setSteel(false);
  if (endsOwnMove) endOwnGravityOff(false);
  hits.setStun(registered);  // as long as the hit stays registered
  motion.setKnockBack(dirX * def.hitx);
  const bool launch = def.hurtType == r.launchHurtType;
  bool fly = launch || def.hurtType == 1 || def.hity < r.flyHity;
  if (fly) {
    // A fighter knocked flying falls, also one whose gravity a move (its own or a hold on it) had switched
    // off: without it the fighter would float flying for good and never land to stand again.
    hits.setFlying(true);
    motion.applyGravity(true);
    motion.launch(std::min(def.hity, 0.0) - (launch ? r.launchLift : r.flyLift));
  }
  const char* label = fly ? api::label::hurtFly : api::label::hurt;
  const char* reaction = launch ? "launch" : fly ? "fly" : "hit";
  if (match.tracingEvents())
    match.traceEvent("hurt", index, {{"reaction", reaction}, {"label", label}, {"frames", hits.stun()}});
  playHurtLabel(label);
}

void Side::dealSelfHit(HitVOImpl& hit) {
  if (match.over() || !alive_) return;
  std::optional<std::string> counter = windows.hurtAction();
  if (counter && *counter != api::label::hurt) {
    // The movie's own way to start an action: no damage, no qi, the state as it wrote it. A label that the
    // body does not carry starts nothing.
    windows.disarmHurtAction();
    match.traceEvent("hurt", index, {{"reaction", "self hit"}, {"move", hit.name}, {"label", *counter}});
    if (!bodyClip() || !bodyClip()->hasLabel(*counter)) {
      match.traceEvent("missing_label", index, {{"label", *counter}});
      return;
    }
    newAction(actionState_);
    playLabel(*counter, true);
    return;
  }
  dealHit(*this, hit, hit.name, nullptr, motion.direct());
}

void Side::resolveHits(Side& def) {
  // After the knock-out frame nothing lands: the knock-out frames play out with the outcome as it stands.
  if (match.over()) return;
  // Scripts run while hits are dealt (a hurt action, a watch's label) and may change either side's tree:
  // everything looked at here is held until the pass is over. No script runs in the pass before the first
  // touch is tested: what the defender shows as the pass begins is looked at when a touch first needs it.
  std::shared_ptr<display::Clip> dbody = def.body.lock();
  display::DisplayObject& space = match.fightLayer();
  const Rules& r = rules();
  // The hurt box in the fight layer's space as the pass begins: made when a hit area first needs it, and at
  // the latest before the first hit runs scripts that may move the defender. A body without a hurt box of
  // its own is hit over the engine's default box about it.
  std::optional<display::Rect> hurtBox;
  auto hurtBoxNow = [&] {
    if (!dbody || hurtBox) return;
    const display::DisplayObject* hurt = dbody->childByName(api::member::bdmn);
    hurtBox = hurt ? boxIn(*hurt, space, r.hurtBox) : rectIn(*dbody, space, r.hurtBox);
  };
  // A body that no hit reaches: nothing touches it, not even a touch that a test forces.
  std::optional<bool> unreachable;

  auto touches = [&](display::DisplayObject& area, display::Clip* carrier) {
    if (!unreachable) unreachable = def.showsUnhittableBody();
    if (*unreachable) return false;
    if (match.forcedTouch(index, area.name(), carrier ? carrier->currentFrame() : 0)) return true;
    if (dbody == nullptr) return false;
    hurtBoxNow();
    return boxIn(area, space, r.hitArea).intersects(*hurtBox);
  };

  const std::shared_ptr<AssisterImpl>& assister = attackers.assister();
  // The clips whose hit areas may hit, as the pass begins. They are held from the first hit on (their holdings
  // stand where they are until a script runs): a script of a hit may drop an attacker or end the call.
  struct Source {
    display::Clip* clip;
    AttackerImpl* via;
    const std::shared_ptr<display::Clip>* clipHeld;
    const std::shared_ptr<AttackerImpl>* viaHeld;
    bool byAssist;  // its hit areas use the assist's moves
    bool isBody;
  };
  display::Scratch<Source> sources;
  const std::shared_ptr<display::Clip> ownBody = body.lock();
  if (ownBody) sources->push_back({ownBody.get(), nullptr, &ownBody, nullptr, false, true});
  for (auto& a : attackers)
    if (a->alive) sources->push_back({a->clip.get(), a.get(), &a->clip, &a, a->byAssist && assister, false});
  if (attackers.assistCalling())
    sources->push_back({attackers.assistRoot().get(), nullptr, &attackers.assistRoot(), nullptr, true, false});
  struct Held {
    std::shared_ptr<display::Clip> clip;
    std::shared_ptr<AttackerImpl> via;
  };
  std::optional<display::Scratch<Held>> heldSources;

  for (const Source& src : *sources) {
    // Hit areas: children (and grandchildren) named after a move, bare or with "atm".
    struct Candidate {
      display::DisplayObject* obj;
      display::Clip* carrier;       // the clip that shows it
      display::DisplayObject* top;  // the source's child that is it or holds it
    };
    display::Scratch<Candidate> todo;
    // The objects of the list, held from the first hit on, whose scripts may take them out of the tree: the
    // list's plain pointers stand until then (a carrier and a top are the source's clip or in the list).
    std::optional<display::Scratch<std::shared_ptr<display::DisplayObject>>> held;
    for (auto& c : src.clip->children()) todo->push_back({c.get(), src.clip, c.get()});
    constexpr std::string_view hurtBoxName = api::member::bdmn;
    for (size_t i = 0; i < todo->size(); ++i) {
      // An index, not a reference, into the list, which grows as it goes.
      display::DisplayObject* obj = (*todo)[i].obj;
      display::Clip* carrier = (*todo)[i].carrier;
      display::DisplayObject* top = (*todo)[i].top;
      if (display::Clip* cc = obj->asClip(); cc && obj->name() != hurtBoxName) {
        for (auto& g : cc->children()) {
          todo->push_back({g.get(), cc, top});
          if (held) (*held)->push_back(g);
        }
      }
      if (src.via && !src.via->alive) break;
      if (!def.alive_ || !def.hits.allowBeHit()) continue;
      const std::shared_ptr<HitVOImpl>* named =
          src.byAssist ? assister->moves.areaMove(obj->name()) : profile.moves().areaMove(obj->name());
      if (named == nullptr) continue;
      if (!touches(*obj, carrier)) continue;
      std::weak_ptr<display::Object> weak = obj->weak_from_this();
      // A clip that a hold started again from the child that one hit from does not hit again with that area.
      if (src.via && src.via->madeAgain && def.hits.hitFrom(src.via->from, obj->name())) continue;
      const Hits::Memory* mem = def.hits.memoryOf(weak);
      Flight* flight = src.via ? &src.via->flight : nullptr;
      if (flight && flight->hitsLeft > 0) {
        // A projectile hits up to its count, a few frames apart.
        if (mem && match.frame() - mem->lastFrame < static_cast<std::uint64_t>(r.projectileHitGap)) continue;
      } else if (mem) {
        continue;  // this hit area has hit already
      }
      Hits::Place place;
      if (src.isBody) {
        if (const auto* p = src.clip->timeline().placementAt(top->name(), src.clip->currentFrame())) {
          place = {true,       src.clip->weak_from_this(), p->id, p->run, obj == top ? std::string() : obj->name(),
                   ownActions_};
        }
      } else if (src.via && src.via->from.known) {
        place = src.via->from;
        place.area = obj->name();
      }
      // A hit: its scripts may change the tree from here on.
      if (!heldSources) {
        heldSources.emplace();
        for (const Source& s : *sources) (*heldSources)->push_back({*s.clipHeld, s.viaHeld ? *s.viaHeld : nullptr});
      }
      if (!held) {
        held.emplace();
        for (const Candidate& c : *todo) (*held)->push_back(c.obj->self());
      }
      // The move is held for the hit: a script that defines it again meanwhile makes a new record.
      const std::shared_ptr<HitVOImpl> move = *named;
      def.hits.remember(weak, match.frame(), std::move(place), ownActions_,
                        [this](std::uint64_t action) { return madeAgainFlies(action); });
      double dirX = flight ? flight->direct : motion.direct();
      hurtBoxNow();  // a forced touch may be the first hit: the box stands as it was before its scripts
      def.dealHit(*this, *move, obj->name(), src.via, dirX);
      if (src.byAssist) assister->hitWith(move->name);
      if (flight && flight->hitsLeft > 0 && --flight->hitsLeft == 0) src.via->drop("spent");
    }
  }

  // Hit-target watches: a check child touching the opponent sends its clip to the label. The watches
  // that fire are taken out first; their labels play after the pass.
  struct Fired {
    std::shared_ptr<display::Clip> clip;
    std::string child, label, owner;
    bool body;
  };
  std::vector<Fired> fired;
  auto scan = [&](Watches& watches, const std::shared_ptr<display::Clip>& clip, const std::string& owner, bool isBody) {
    if (!clip) return;
    watches.take(
        [&](const std::string& child) {
          display::DisplayObject* check = clip->childByName(child);
          return check && touches(*check, clip.get());
        },
        [&](const std::string& child, const std::string& label) {
          fired.push_back({clip, child, label, owner, isBody});
        });
  };
  scan(hits.watches(), body.lock(), "", true);
  // No script runs while the watches are scanned: the attacker list stands still.
  for (auto& a : attackers)
    if (a->alive) scan(a->watches, a->clip, a->name, false);
  if (attackers.assistCalling())
    scan(attackers.assister()->watches, attackers.assistRoot(), attackers.assistRoot()->name(), false);
  for (const Fired& f : fired) {
    if (f.body)
      match.traceEvent("hit_target", index, {{"child", f.child}, {"label", f.label}});
    else
      match.traceEvent("hit_target", index, {{"child", f.child}, {"label", f.label}, {"clip", f.owner}});
    if (f.body)
      playIfLabel(f.label);
    else if (f.clip->hasLabel(f.label))
      f.clip->gotoAndPlay(f.label);
  }
}

}  // namespace engine
