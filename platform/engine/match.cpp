#include "platform/engine/match.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/scratch.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/calls.hpp"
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

// A display object's box in the fight layer's space; `fallback` (in the object's own space) when it has
// no bounds of its own.
display::Rect boxIn(const display::DisplayObject& o, const display::DisplayObject& space,
                    const display::Rect& fallback) {
  display::Rect b = o.bounds();
  if (b.empty()) b = fallback;
  display::Point a = space.globalToLocal(o.localToGlobal({b.left(), b.top()}));
  display::Point c = space.globalToLocal(o.localToGlobal({b.right(), b.bottom()}));
  return {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
}

using calls::toward;

}  // namespace

// ---- Side ----------------------------------------------------------------------------------------

Side::Side(Match& m, int i) : match(m), index(i) {
  fighter = std::make_shared<FighterImpl>(*this);
  fc = std::make_shared<FighterCtrlerImpl>(*this);
  mc = std::make_shared<McCtrlerImpl>(*this);
  fx = std::make_shared<EffectImpl>(*this, "EffectCtrler");
  action = std::make_shared<ActionImpl>(*this);
  hitModel = std::make_shared<HitModelImpl>(*this);
  buff = std::make_shared<BuffImpl>(*this);
  voice = std::make_shared<VoiceImpl>(*this);
  fighterMc = std::make_shared<FighterMcImpl>(*this);
  const Rules& r = m.rules();
  for (const auto& info : api::kSlots) action->slots[api::slotIndex(info.slot)] = r.slotDefault(info.slot);
  speed = r.speed;
  jumpPower = r.jumpPower;
  heavy = r.heavy;
  hp = hpMax = r.hp;
  qiMax = r.qiMax;
  energy = energyMax = r.energy;
  direct = i == 1 ? 1 : -1;
  x = i == 1 ? -r.startX : r.startX;
  y = r.groundY;
}

Side::~Side() = default;

Side& Side::opponent() { return match.side(index == 1 ? 2 : 1); }
bool Side::hasOpponent() const { return match.hasSide(index == 1 ? 2 : 1); }

void Side::placeRoot() {
  if (!root) return;
  root->x = x;
  root->y = y;
  root->scaleX = direct * std::fabs(root->scaleX == 0 ? 1 : root->scaleX);
}

bool Side::playIfLabel(const std::string& label) { return playLabel(label, true); }

bool Side::playLabel(const std::string& label, bool play) {
  display::Clip* b = bodyClip();
  if (b == nullptr) return false;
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

bool Side::held() const {
  // A body stopped anywhere but on its standing or walking pose is held (a freeze, an end pose): it takes
  // no action input until something plays it.
  display::Clip* b = bodyClip();
  if (b == nullptr || b->isPlaying()) return false;
  std::string l = b->currentLabel();
  return l != api::label::standing && l != api::label::walk;
}

void Side::newAction(int state) {
  actionState = state;
  hitsThisAction.clear();
  mvx = mvy = dampX = dampY = dashV = 0;
  walking = false;
  action->dashing = false;
  action->defensing = false;
  for (bool& o : action->open) o = false;
  for (double& p : action->price) p = -1;
}

void Side::playMove(const api::FrameRef& from, const std::function<void()>& ready) {
  display::Clip* b = bodyClip();
  if (b == nullptr) return;
  newAction(api::action_state::normalAttack);
  match.traceEvent("play", index, {{"from", from.trace()}});
  if (ready) ready();
  if (from.isFrame())
    b->gotoAndPlay(from.frame());
  else
    playIfLabel(from.label());
  // Clips its first script adds start on their first frame with it, as they would in the engine's step.
  if (match.stage().phase() == display::Stage::Phase::Idle) match.stage().startNew();
}

void Side::toStanding() {
  if (!alive) return;
  ++standings;
  newAction(api::action_state::standing);
  stun = 0;
  flying = false;
  steel = false;
  touchFloor.reset();
  hitTargets.clear();
  // Gravity and air control switched off for a move come back with standing.
  applyG = true;
  action->air = false;
  // Back in standing the fighter counters nothing: a hurt action armed in the move still covers the hits
  // of this frame, and is spent after them.
  hurtSpent = true;
  reopenLocks = true;
  action->resetToDefaults();
  if (display::Clip* b = bodyClip()) {
    if (b->hasLabel(api::label::standing))
      b->gotoAndStop(api::label::standing);
    else
      b->gotoAndStop(1);
  }
}

void Side::bodyStartedClip(const std::shared_ptr<AttackerImpl>& a) {
  if (!a || display::currentRunner() != bodyClip()) return;  // started by the body's own script or handler
  if (clipsStartedOn != match.frame()) clipsStarted.clear();
  clipsStartedOn = match.frame();
  StartedClip started{a->clip, {}};
  std::copy(std::begin(action->open), std::end(action->open), started.open.begin());
  clipsStarted.push_back(std::move(started));
}

bool Side::committedBefore(size_t slot) const {
  if (clipsStartedOn != match.frame()) return false;
  for (const StartedClip& c : clipsStarted)
    if (auto clip = c.clip.lock(); clip && c.open[slot] && clip->hasFrameHandlers()) return true;
  return false;
}

bool Side::tryInput(api::Slot s) {
  if (!alive || bodyClip() == nullptr) return false;
  size_t i = api::slotIndex(s);
  const auto& label = action->slots[i];
  if (!label) return false;  // locked
  bool standing = actionState == api::action_state::standing && stun == 0 && !flying;
  if (!action->open[i]) {
    // A window opened in a move stays open until a null closes it or the move ends. Without one only a
    // standing fighter acts, with ground inputs on the ground and air ones aloft.
    if (!standing) return false;
    if (airSlot(s) != inAir) return false;
  } else if (committedBefore(i)) {
    return false;  // the step started its clip on this frame, after the window opened: too late to leave it
  }
  if (held()) return false;
  double cost = action->price[i] >= 0 ? action->price[i] : match.rules().qiPrice(s);
  if (qi < cost) return false;
  if (!bodyClip()->hasLabel(*label)) {
    match.traceEvent("missing_label", index, {{"label", *label}, {"slot", std::string(api::slotName(s))}});
    return false;
  }
  std::string to = *label;
  qi -= cost;
  newAction(stateFor(s));
  if (s == api::Slot::jump) {
    fallV = -jumpPower;
    inAir = true;
  }
  match.traceEvent("input", index, {{"slot", std::string(api::slotName(s))}, {"label", to}});
  playLabel(to, true);
  return true;
}

void Side::handleInput(const Input& in) {
  if (!alive || bodyClip() == nullptr) return;
  if (in.press && tryInput(*in.press)) return;
  bool standing = actionState == api::action_state::standing && stun == 0 && !flying && !inAir;
  if (!standing || held()) return;
  if (in.transform && bodyClip()->hasLabel(api::label::transformation)) {
    newAction(api::action_state::transformation);
    match.traceEvent("input", index, {{"transform", true}, {"label", api::label::transformation}});
    playLabel(api::label::transformation, true);
    return;
  }
  // The guard input holds the guard while it is pressed; a guard a script set stays the script's.
  if (in.guard) {
    action->defensing = guardByInput = true;
    return;
  }
  if (guardByInput) action->defensing = guardByInput = false;
  if (in.forward || in.back) {
    if (!walking && playIfLabel(api::label::walk)) walking = true;
    mvx = (in.forward ? 1 : -1) * speed * speedRate;
  } else if (walking) {
    toStanding();
  }
}

void Side::setHpClamped(double v, bool /*clampAtZero*/) {
  // Once the match is decided its hit points stand: no write, heal or loss changes the outcome.
  if (match.over()) return;
  // Hit points never read below 0; reaching 0 knocks the fighter out.
  hp = std::max(0.0, v);
  if (hp <= 0 && alive) knockOut();
}

void Side::knockOut() {
  alive = false;
  actionState = api::action_state::beingHit;
  match.traceEvent("knockout", index, {{"hp", hp}});
  if (display::Clip* b = bodyClip(); b && b->hasLabel(api::label::hurtFly)) b->gotoAndPlay(api::label::hurtFly);
}

std::shared_ptr<HitVOImpl> lookUpMove(const MoveTable& table, std::string_view n) {
  auto it = table.find(n);
  if (it != table.end()) return it->second;
  if (n.size() > 3 && n.ends_with("atm")) {
    it = table.find(n.substr(0, n.size() - 3));
    if (it != table.end()) return it->second;
  }
  return nullptr;
}

std::shared_ptr<HitVOImpl> Side::moveFor(const std::string& n) const { return lookUpMove(moves, n); }

void Side::dealHit(Side& from, HitVOImpl& hit, const std::string& area, AttackerImpl* via, double dirX) {
  if (match.over()) return;  // no hit lands after the knock-out
  const api::MoveDef& def = hit.def;
  double rate = from.attackRate;
  for (const auto& b : from.buffs) {
    if (b.kind == "attackUp") rate += b.amount;
    if (b.kind == "attackDown") rate -= b.amount;
  }
  double defense = defenseRate;
  for (const auto& b : buffs)
    if (b.kind == "defenseUp") defense += b.amount;
  bool guarded = action->defensing && !def.isBreakDef;
  const Rules& r = match.rules();
  double damage = std::max(0.0, def.power * std::max(0.0, rate) / std::max(r.minDefense, defense));
  if (guarded) damage *= r.guardDamage;
  // The hit stays registered (justHit) while its hurt reaction would last.
  int registered = std::max(r.minHurtFrames, static_cast<int>(std::ceil(def.hurtTime / r.frameMs)));
  from.hitsThisAction[hit.name] = match.frame() + static_cast<std::uint64_t>(registered);
  if (via != nullptr) via->hitMoves.insert(hit.name);
  lastHit = std::make_shared<HitVOImpl>(hit.name, def);
  lastHit->damage = damage;
  std::optional<std::string> counter = action->hurt;
  match.traceEvent("hit", from.index,
                   {{"to", index}, {"move", hit.name}, {"area", area}, {"damage", damage}, {"guarded", guarded}});
  if (allowLoseHp) {
    setHpClamped(hp - damage, true);
    match.traceEvent("damage", index, {{"amount", damage}, {"hp", hp}});
  }
  from.qi = std::min(from.qiMax, from.qi + r.attackerQiGain);
  qi = std::min(qiMax, qi + r.defenderQiGain);
  if (!alive) return;
  if (steel) {
    match.traceEvent("hurt", index, {{"reaction", "steel body"}});
    return;
  }
  if (guarded) {
    stun = r.guardStun;
    kbx = dirX * std::max(r.minGuardPush, std::fabs(def.hitx)) * r.guardPush;
    match.traceEvent("hurt", index, {{"reaction", "guard"}});
    return;
  }
  if (counter && *counter != api::label::hurt && bodyClip() && bodyClip()->hasLabel(*counter)) {
    action->hurt = std::string(api::label::hurt);
    newAction(api::action_state::counter);
    match.traceEvent("hurt", index, {{"reaction", "hurt action"}, {"label", *counter}});
    playLabel(*counter, true);
    return;
  }
  newAction(api::action_state::beingHit);
  steel = false;
  stun = std::max(r.minHurtFrames, static_cast<int>(std::ceil(def.hurtTime / r.frameMs)));
  kbx = dirX * def.hitx;
  bool fly = def.hurtType == 1 || def.hity < r.flyHity;
  if (fly) {
    flying = true;
    inAir = true;
    fallV = std::min(def.hity, 0.0) - r.flyLift;
  }
  const char* label = fly ? api::label::hurtFly : api::label::hurt;
  match.traceEvent("hurt", index, {{"reaction", fly ? "fly" : "hit"}, {"label", label}, {"frames", stun}});
  playIfLabel(label);
}

std::shared_ptr<AttackerImpl> Side::spawnAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts,
                                                  const api::FireOpts* fire, const char* how, display::Clip* from) {
  std::vector<display::Clip*> holders;
  if (from != nullptr)
    holders = {from};
  else
    holders = {bodyClip(), root.get()};
  display::DisplayObject* src = nullptr;
  display::Clip* holder = nullptr;
  const display::Timeline::Placement* placement = nullptr;
  for (display::Clip* h : holders) {
    if (h == nullptr) continue;
    src = h->childByName(child);
    placement = h->timeline().placementAt(child, h->currentFrame());
    if (src != nullptr || placement != nullptr) {
      holder = h;
      break;
    }
  }
  if (holder == nullptr) {
    match.traceEvent("attacker_missing", index, {{"name", child}, {"how", how}});
    return nullptr;
  }
  // A fresh instance of the child's symbol runs as the attacker; the child that the body shows leaves it.
  std::shared_ptr<display::Clip> clip;
  if (placement != nullptr && placement->make) clip = std::dynamic_pointer_cast<display::Clip>(placement->make());
  if (!clip && src != nullptr) clip = std::dynamic_pointer_cast<display::Clip>(src->self());
  if (!clip) {
    match.traceEvent("attacker_missing", index, {{"name", child}, {"how", how}, {"why", "not a clip"}});
    return nullptr;
  }
  display::Point local = src ? display::Point{src->x, src->y} : display::Point{placement->where.x, placement->where.y};
  display::Point at = match.fightLayer().globalToLocal(holder->localToGlobal(local));
  double sx = src ? src->scaleX : (placement ? placement->where.scaleX : 1);
  if (src != nullptr && src != clip.get()) src->removeFromParent();
  clip->setName(child);
  clip->x = at.x;
  clip->y = at.y;
  clip->scaleX = direct * std::fabs(sx == 0 ? 1 : sx);

  auto a = std::make_shared<AttackerImpl>(*this, child, clip);
  a->direct = direct;
  if (opts) {
    a->applyG = opts->applyG.value_or(false);
    Side* opp = hasOpponent() ? &opponent() : nullptr;
    if (opts->x) {
      double off = opts->x->offset.value_or(0);
      if (opts->x->moveToTarget.value_or(false) && opp)
        clip->x = opp->x + off * direct;
      else
        clip->x += off * direct;
      if (opts->x->followTarget.value_or(false)) {
        a->followX = true;
        a->followOffX = off;
      }
    }
    if (opts->y) {
      double off = opts->y->offset.value_or(0);
      if (opts->y->moveToTarget.value_or(false) && opp)
        clip->y = opp->y + off;
      else
        clip->y += off;
      if (opts->y->followTarget.value_or(false)) {
        a->followY = true;
        a->followOffY = off;
      }
    }
  }
  if (fire != nullptr) {
    a->fireOpts = *fire;
    a->vx = fire->x.start;
    a->vy = fire->y.isNumber() ? fire->y.number() : fire->y.ramp()->start;
    a->hitsLeft = std::max(1, fire->hits);
  }
  clip->set("$owner", display::Value(root));
  match.fightLayer().addChild(clip);
  attackers.push_back(a);
  match.traceEvent("attacker_added", index, {{"name", child}, {"how", how}, {"x", clip->x}, {"y", clip->y}});
  if (clip->get(api::handover::setAttackerCtrler).isCallable()) {
    display::runGuarded(clip.get(), child + " setAttackerCtrler",
                        [&] { clip->callMember(api::handover::setAttackerCtrler, display::Value(a)); });
  }
  return a;
}

void Side::stepMotion() {
  const Rules& o = match.rules();
  speedRate = 1;
  for (const auto& b : buffs)
    if (b.kind == "speedUp") speedRate += b.amount;
  double vx = mvx + dashV;
  x += vx * direct + kbx;
  y += mvy;
  toward(mvx, dampX);
  toward(mvy, dampY);
  toward(kbx, o.knockBackDecay);
  if (y < o.groundY) inAir = true;
  if (inAir && applyG) {
    fallV += heavy * o.gravityPerHeavy;
    y += fallV;
  }
  if (y >= o.groundY) {
    y = o.groundY;
    if (inAir) {
      inAir = false;
      fallV = 0;
      if (mvy > 0) mvy = 0;
      if (touchFloor) {
        std::string label = *touchFloor;
        touchFloor.reset();
        match.traceEvent("touch_floor", index, {{"label", label}});
        playIfLabel(label);
      } else if (flying && alive) {
        flying = false;
        stun = std::max(stun, o.landingStun);
        playIfLabel(api::label::hurtFlyFall);
      }
    }
  }
  const double half = o.fighterHalfWidth;
  x = std::clamp(x, o.stageLeft + half, o.stageRight - half);
  if (hasOpponent()) {
    Side& other = opponent();
    double d = other.x - x;
    // Fighters on the ground do not pass through each other unless one may cross.
    if (!cross && !other.cross && !inAir && !other.inAir && std::fabs(d) < 2 * half) {
      double push = (2 * half - std::fabs(d)) / 2;
      double s = d >= 0 ? 1 : -1;
      x = std::clamp(x - push * s, o.stageLeft + half, o.stageRight - half);
      other.x = std::clamp(other.x + push * s, o.stageLeft + half, o.stageRight - half);
      other.placeRoot();
    }
    if (actionState == api::action_state::standing && !inAir && stun == 0 && alive && d != 0) direct = d > 0 ? 1 : -1;
  }
  if (stun > 0 && !flying && --stun == 0 && alive) toStanding();
  placeRoot();
}

void Side::stepAttackers() {
  const Rules& o = match.rules();
  for (auto& a : attackers) {
    if (!a->alive) continue;
    display::Clip& c = *a->clip;
    c.x += a->vx * a->direct;
    c.y += a->vy;
    toward(a->vx, a->dampX);
    toward(a->vy, a->dampY);
    // A projectile moves at its start speed on its first frame, then ramps.
    if (a->fireOpts) {
      const api::Ramp& rx = a->fireOpts->x;
      if (rx.add) {
        a->vx += *rx.add;
        if (rx.max) a->vx = std::min(a->vx, *rx.max);
        if (rx.min) a->vx = std::max(a->vx, *rx.min);
      }
      if (const api::Ramp* ry = a->fireOpts->y.ramp(); ry && ry->add) {
        a->vy += *ry->add;
        if (ry->max) a->vy = *ry->add < 0 ? std::max(a->vy, *ry->max) : std::min(a->vy, *ry->max);
        if (ry->min) a->vy = std::max(a->vy, *ry->min);
      }
    }

    if (a->applyG) {
      a->fallV += o.attackerGravity;
      c.y = std::min(c.y + a->fallV, o.groundY);
    }
    if (hasOpponent()) {
      Side& opp = opponent();
      if (a->followX) c.x = opp.x + a->followOffX * a->direct;
      if (a->followY) c.y = opp.y + a->followOffY;
    }
    if (!a->crossMap) {
      bool out = c.x < o.stageLeft || c.x > o.stageRight;
      c.x = std::clamp(c.x, o.stageLeft, o.stageRight);
      if (out && a->fireOpts) a->drop("left the map");
    }
  }
}

void Side::resolveHits(Side& def) {
  // After the knock-out frame nothing lands: the knock-out frames play out with the outcome as it stands.
  if (match.over()) return;
  // Scripts run while hits are dealt (a hurt action, a watch's label) and may change either side's tree:
  // everything looked at here is held until the pass is over.
  std::shared_ptr<display::Clip> dbody = def.body.lock();
  std::shared_ptr<display::DisplayObject> hurt;
  if (dbody) {
    if (display::DisplayObject* h = dbody->childByName(api::member::bdmn)) hurt = h->self();
  }
  display::DisplayObject& space = match.fightLayer();
  // The hurt box in the fight layer's space as the pass begins: made when a hit area first needs it, and at
  // the latest before the first hit runs scripts that may move the defender.
  std::optional<display::Rect> hurtBox;
  auto hurtBoxNow = [&] {
    if (hurt && !hurtBox) hurtBox = boxIn(*hurt, space, match.rules().hurtBox);
  };

  auto touches = [&](display::DisplayObject& area, display::Clip* carrier) {
    if (match.forcedTouch(index, area.name(), carrier ? carrier->currentFrame() : 0)) return true;
    if (hurt == nullptr) return false;
    hurtBoxNow();
    return boxIn(area, space, match.rules().hitArea).intersects(*hurtBox);
  };

  struct Source {
    std::shared_ptr<display::Clip> clip;
    std::shared_ptr<AttackerImpl> via;
    bool byAssist;  // its hit areas use the assist's moves
  };
  display::Scratch<Source> sources;
  if (auto b = body.lock()) sources->push_back({b, nullptr, false});
  for (auto& a : attackers)
    if (a->alive) sources->push_back({a->clip, a, a->byAssist && assister});
  if (assistRoot && assister && assister->calling) sources->push_back({assistRoot, nullptr, true});

  for (const Source& src : *sources) {
    // Hit areas: children (and grandchildren) named after a move, bare or with "atm".
    display::Scratch<std::pair<std::shared_ptr<display::DisplayObject>, display::Clip*>> todo;
    for (auto& c : src.clip->children()) todo->push_back({c, src.clip.get()});
    for (size_t i = 0; i < todo->size(); ++i) {
      auto [obj, carrier] = (*todo)[i];
      if (display::Clip* cc = obj->asClip(); cc && obj->name() != api::member::bdmn) {
        for (auto& g : cc->children()) todo->push_back({g, cc});
      }
      if (src.via && !src.via->alive) break;
      if (!def.alive || !def.allowBeHit) continue;
      auto move = src.byAssist ? assister->moveFor(obj->name()) : moveFor(obj->name());
      if (!move) continue;
      if (!touches(*obj, carrier)) continue;
      std::weak_ptr<display::Object> weak = obj;
      auto mem = std::find_if(def.hitMemory.begin(), def.hitMemory.end(), [&](const HitMemory& m) {
        return !m.area.owner_before(weak) && !weak.owner_before(m.area);
      });
      if (src.via && src.via->hitsLeft > 0) {
        // A projectile hits up to its count, a few frames apart.
        if (mem != def.hitMemory.end() &&
            match.frame() - mem->lastFrame < static_cast<std::uint64_t>(match.rules().projectileHitGap))
          continue;
      } else if (mem != def.hitMemory.end()) {
        continue;  // this hit area has hit already
      }
      if (mem == def.hitMemory.end()) {
        // Areas that are gone can never hit again: their entries go, so that the memory (and the areas'
        // blocks that a weak reference holds) does not grow with the match.
        std::erase_if(def.hitMemory, [](const HitMemory& m) { return m.area.expired(); });
        def.hitMemory.push_back({weak, 0, 0});
        mem = def.hitMemory.end() - 1;
      }
      mem->hits++;
      mem->lastFrame = match.frame();
      double dirX = src.via ? src.via->direct : direct;
      hurtBoxNow();  // a forced touch may be the first hit: the box stands as it was before its scripts
      def.dealHit(*this, *move, obj->name(), src.via.get(), dirX);
      if (src.byAssist) assister->hitWith(move->name);
      if (src.via && src.via->hitsLeft > 0 && --src.via->hitsLeft == 0) src.via->drop("spent");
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
  auto scan = [&](std::map<std::string, std::string>& watches, const std::shared_ptr<display::Clip>& clip,
                  const std::string& owner, bool isBody) {
    if (!clip) return;
    for (auto it = watches.begin(); it != watches.end();) {
      display::DisplayObject* check = clip->childByName(it->first);
      if (check && touches(*check, clip.get())) {
        fired.push_back({clip, it->first, it->second, owner, isBody});
        it = watches.erase(it);
      } else {
        ++it;
      }
    }
  };
  scan(hitTargets, body.lock(), "", true);
  // No script runs while the watches are scanned: the attacker list stands still.
  for (auto& a : attackers)
    if (a->alive) scan(a->hitTargets, a->clip, a->name, false);
  if (assister && assister->calling) scan(assister->hitTargets, assistRoot, assistRoot->name(), false);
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

// ---- Match ---------------------------------------------------------------------------------------

namespace {

// The game view: the container four levels above a body, with the camera that movies ask to follow clips.
class GameView : public display::DisplayObject {
 public:
  explicit GameView(Match& m) : DisplayObject("engine::GameView") {
    setName("gameView");
    camera_ = std::make_shared<display::DisplayObject>("engine::Camera");
    camera_->setName("camera");
    camera_->set("focus", display::Callable([&m](display::Args args) {
                   if (m.tracingEvents()) {
                     Json names = Json::array();
                     for (const auto& a : args)
                       if (auto o = a.as<display::DisplayObject>()) names.push_back(o->name());
                     m.traceEvent("camera_focus", std::nullopt, {{"clips", names}});
                   }
                   return display::Value();
                 }));
    set("camera", display::Value::keep(camera_));
  }

 private:
  std::shared_ptr<display::DisplayObject> camera_;
};

}  // namespace

Match::Match(MatchOptions options)
    : options_(options), random_(options.seed), stage_(std::make_shared<display::Stage>()) {
  gameView_ = std::make_shared<GameView>(*this);
  world_ = std::make_shared<display::DisplayObject>("engine::World");
  world_->setName("world");
  fightLayer_ = std::make_shared<display::DisplayObject>("engine::FightLayer");
  fightLayer_->setName("fightLayer");
  backdrop_ = std::make_shared<display::DisplayObject>("net.zelkor.game.wyq.views.effects::BlackBackView");
  backdrop_->setName("blackBack");
  stage_->addChild(gameView_);
  gameView_->addChild(world_);
  world_->addChild(fightLayer_);
}

Match::~Match() {
  // Clips first: their scripts and handlers may refer to the sides' controllers.
  for (auto& s : sides_)
    if (s) {
      s->attackers.clear();
      s->assister.reset();
    }
  fightLayer_.reset();
  world_.reset();
  gameView_.reset();
  stage_.reset();
  for (auto& s : sides_)
    if (s) {
      s->root.reset();
      s->assistRoot.reset();
    }
}

Side& Match::side(int n) { return *sides_[n - 1]; }
const Side& Match::side(int n) const { return *sides_[n - 1]; }
bool Match::hasSide(int n) const { return n >= 1 && n <= 2 && sides_[n - 1] != nullptr; }

Side& Match::addFighter(int n, const Movie& movie, int form) {
  if (n != 1 && n != 2) throw std::invalid_argument("side must be 1 or 2, not " + std::to_string(n));
  if (sides_[n - 1]) throw std::invalid_argument("side " + std::to_string(n) + " already has a fighter");
  if (movie.info == nullptr || movie.info->kind != api::MovieKind::Fighter)
    throw MovieLoadError("movie " + movie.file.string() + ": not a fighter movie");
  auto root = movie.createRoot();
  if (form < 2 || form > root->totalFrames())
    throw std::invalid_argument("movie " + movie.label + ": no form frame " + std::to_string(form) +
                                " (its root clip has form frames 2 to " + std::to_string(root->totalFrames()) + ")");
  sides_[n - 1] = std::make_unique<Side>(*this, n);
  Side& s = *sides_[n - 1];
  s.movie = movie;
  s.root = std::move(root);
  if (s.root->name().empty()) s.root->setName(movie.info->name);
  fightLayer_->addChild(s.root);
  s.placeRoot();
  s.root->start();  // frame 1: the root stops itself
  for (auto [method, ctrl] :
       {std::pair<const char*, display::Value>{api::handover::setFighterCtrler, display::Value(s.fc)},
        {api::handover::setFighterMcCtrler, display::Value(s.mc)},
        {api::handover::setEffectCtrler, display::Value(s.fx)}}) {
    if (!s.root->get(method).isCallable())
      throw MovieLoadError("movie " + movie.file.string() + ": its root clip has no " + method);
    display::runGuarded(s.root.get(), std::string(movie.info->name) + " " + method,
                        [&, m = method, c = ctrl] { s.root->callMember(m, c); });
  }
  traceEvent("fighter_loaded", n, {{"movie", movie.info->name}, {"from", movie.label}, {"form", form}});
  s.inSetup = true;
  s.root->gotoAndStop(form);
  s.inSetup = false;
  if (s.bodyClip() == nullptr) traceEvent("no_body", n, {{"form", form}});
  return s;
}

void Match::setInput(int n, InputSource source) { inputs_[n - 1] = std::move(source); }
void Match::press(int n, api::Slot slot) { pressed_[n - 1].push_back(slot); }
void Match::touch(int n, std::string area, int from, int to) { touches_.push_back({n, std::move(area), from, to}); }

bool Match::forcedTouch(int n, const std::string& area, int clipFrame) const {
  for (const auto& t : touches_)
    if (t.side == n && t.area == area && t.from <= clipFrame && clipFrame <= t.to) return true;
  return false;
}

void Match::showBackdrop(bool on) {
  bool shown = backdrop_->parent() == gameView_.get();
  if (on && !shown) gameView_->addChildAt(backdrop_, 0);
  if (!on && shown) gameView_->removeChild(*backdrop_);
}

void Match::step() {
  // Scripts of this match draw from its random source, play on its sound service, and what the script
  // runner has to stop shows in its trace.
  media::SoundService::Use use(sound_);
  display::RandomSource draws([this] { return random_.uniform(); });
  // A fighter that stood again gets its locked slots back now, before the frame's handlers: a ban that
  // still runs closes them again before any input is taken.
  for (auto& s : sides_)
    if (s && std::exchange(s->reopenLocks, false) && s->actionState == api::action_state::standing)
      s->action->reopenLocks();
  auto previous = display::Diagnostics::instance().setSink([this](const std::string& m) {
    traceEvent("script_stopped", std::nullopt, {{"message", m}});
  });
  for (auto& f : frameStart_) f(*this);
  sound_.tick();
  stage_->tick([this] { engineStep(); });
  display::Diagnostics::instance().setSink(std::move(previous));
}

void Match::run(int frames) {
  for (int i = 0; i < frames; ++i) step();
}

void Match::engineStep() {
  inStep_ = true;
  std::uint64_t now = frame();
  for (int n = 1; n <= 2; ++n) {
    if (!hasSide(n)) continue;
    Side& s = side(n);
    // An assist whose call ended in this frame goes back to rest on frame 1.
    if (s.assister) s.assister->settle();
    s.buffs.erase(std::remove_if(s.buffs.begin(), s.buffs.end(), [&](const Side::Buff& b) { return b.until <= now; }),
                  s.buffs.end());
    if (s.fighterMc->pending && now >= s.fighterMc->pendingAt) {
      api::GoFrameNext next = *s.fighterMc->pending;
      s.fighterMc->pending.reset();
      s.playLabel(next.name, next.isPlay);
    }
    // Input is taken after the frame's handlers and scripts: a window a script opened this frame and a
    // ban a handler wrote meet here.
    if (!over_) {
      Input in = inputs_[n - 1] ? inputs_[n - 1](*this, n) : Input{};
      if (in.assist) callAssist(n);
      auto queued = std::move(pressed_[n - 1]);
      pressed_[n - 1].clear();
      bool acted = false;
      for (api::Slot p : queued)
        if (!acted) acted = s.tryInput(p);
      if (!acted) s.handleInput(in);
    }
  }
  for (int n = 1; n <= 2; ++n)
    if (hasSide(n)) {
      side(n).stepMotion();
      side(n).stepAttackers();
      if (side(n).assister) side(n).assister->step();
    }
  if (hasSide(1) && hasSide(2)) {
    side(1).resolveHits(side(2));
    side(2).resolveHits(side(1));
  }
  for (int n = 1; n <= 2; ++n) {
    if (!hasSide(n)) continue;
    Side& s = side(n);
    if (std::exchange(s.hurtSpent, false) && s.actionState == api::action_state::standing)
      s.action->hurt = std::string(api::label::hurt);
    for (auto& a : s.attackers) {
      if (!a->alive) continue;
      if (a->clip->parent() == nullptr)
        a->drop("removed");
      else if (a->clip->started() && a->clip->currentFrame() >= a->clip->totalFrames())
        a->drop("played out");
    }
    s.attackers.erase(std::remove_if(s.attackers.begin(), s.attackers.end(),
                                     [](const std::shared_ptr<AttackerImpl>& a) { return !a->alive; }),
                      s.attackers.end());
  }
  // The outcome is decided at the end of the frame of the first knock-out: everything of that frame (both
  // sides' hits, scripts, projectiles) counts as simultaneous, so two fighters down on it make a draw.
  if (!over_) {
    bool down[2] = {hasSide(1) && !side(1).alive, hasSide(2) && !side(2).alive};
    if (down[0] && down[1])
      endMatch(std::nullopt, "double knockout");
    else if (down[0] || down[1])
      endMatch(hasSide(down[0] ? 2 : 1) ? std::optional<int>(down[0] ? 2 : 1) : std::nullopt, "knockout");
  }
  inStep_ = false;
}

void Match::endMatch(std::optional<int> winner, const char* why) {
  over_ = true;
  winner_ = winner;
  endAt_ = frame() + static_cast<std::uint64_t>(options_.rules.koFrames);
  traceEvent("match_over", std::nullopt, {{"winner", winner}, {"why", why}});
}

Match::Caller Match::caller() const {
  Caller c;
  display::DisplayObject* r = display::currentRunner();
  if (r == nullptr) return c;
  c.clip = &r->name();
  if (display::Clip* clip = r->asClip()) c.clipFrame = clip->currentFrame();
  for (display::DisplayObject* o = r; o != nullptr && !c.side; o = o->parent()) {
    for (int n = 1; n <= 2 && !c.side; ++n) {
      if (!hasSide(n)) continue;
      const Side& s = side(n);
      if (o == s.root.get() || o == s.assistRoot.get()) c.side = n;
    }
    if (c.side) break;
    display::Value owner = o->get("$owner");
    if (auto ownerRoot = owner.as<display::Clip>()) {
      for (int n = 1; n <= 2 && !c.side; ++n)
        if (hasSide(n) && side(n).root == ownerRoot) c.side = n;
    }
  }
  return c;
}

void Match::traceFrom(TraceRecord& r, const char* recv, int recvSide) {
  r.frame = frame();
  Caller c = caller();
  r.side = c.side;
  r.clip = c.clip;
  r.clipFrame = c.clipFrame;
  r.recv = recv;
  r.recvSide = recvSide;
  trace_.add(r);
}

void Match::traceCall(const char* recv, int recvSide, const char* method, const TraceArgs& args) {
  if (!trace_.recordsCalls()) return;
  api::TraceList list = args.list();
  TraceRecord r;
  r.kind = TraceRecord::Kind::Call;
  r.name = method;
  r.args = &list;
  traceFrom(r, recv, recvSide);
}

void Match::traceSet(const char* recv, int recvSide, const char* property, const api::TraceValue& value) {
  if (!trace_.recordsCalls()) return;
  TraceRecord r;
  r.kind = TraceRecord::Kind::Set;
  r.name = property;
  r.value = &value;
  traceFrom(r, recv, recvSide);
}

void Match::traceEvent(const char* event, std::optional<int> side, TraceFields fields) {
  if (!trace_.recordsEvents()) return;
  TraceRecord r;
  r.frame = frame();
  r.side = side;
  r.name = event;
  r.fields = std::span<const TraceField>(fields.begin(), fields.size());
  trace_.add(r);
}

std::string outcome(const Match& m) {
  if (m.winner())
    return "winner: side " + std::to_string(*m.winner()) + " (" + m.side(*m.winner()).movie.info->name + ")";
  if (m.over()) return "winner: none, a draw (double knock-out)";
  return "winner: none (frame limit)";
}

// ---- input ---------------------------------------------------------------------------------------

InputSource randomInput() {
  return [](Match& m, int n) {
    Input in;
    Side& s = m.side(n);
    if (!m.hasSide(n == 1 ? 2 : 1)) return in;
    Side& o = s.opponent();
    Random& r = m.random();
    // Only a side with an assist draws for a call, so that the draws of every other match stay as they were.
    if (s.assister && !s.assister->calling && s.actionState == api::action_state::standing && !s.inAir &&
        r.uniform() < m.rules().assistCallChance)
      in.assist = true;
    double gap = std::fabs(o.x - s.x);
    double roll = r.uniform();
    if (gap > 90) {
      in.forward = roll < 0.8;
      if (roll > 0.97) in.press = api::Slot::jump;
      return in;
    }
    static constexpr api::Slot kPicks[] = {api::Slot::attack,  api::Slot::attack,     api::Slot::attack,
                                           api::Slot::zhao1,   api::Slot::zhao2,      api::Slot::zhao3,
                                           api::Slot::skill1,  api::Slot::skill2,     api::Slot::bisha,
                                           api::Slot::bishaUP, api::Slot::bishaSUPER, api::Slot::dash};
    if (roll < 0.3)
      in.press = kPicks[r.below(static_cast<int>(std::size(kPicks)))];
    else if (roll < 0.305)
      in.transform = true;
    else if (roll < 0.35)
      in.guard = true;
    else if (roll < 0.4)
      in.back = true;
    return in;
  };
}

}  // namespace engine
