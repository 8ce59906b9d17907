// Attackers: a side starts attacker clips from its body's children, flies them frame by frame, and drops
// them when they are spent, removed or played out.
#include "platform/engine/attackers.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/assist.hpp"
#include "platform/engine/side.hpp"

namespace engine {

bool Flight::step(display::Clip& c, const Rules& r, const Motion* target) {
  c.x += drift.vx * direct;
  c.y += drift.vy;
  drift.brake();
  // A projectile moves at its start speed on its first frame, then ramps.
  if (fireOpts) {
    const api::Ramp& rx = fireOpts->x;
    if (rx.add) {
      drift.vx += *rx.add;
      if (rx.max) drift.vx = std::min(drift.vx, *rx.max);
      if (rx.min) drift.vx = std::max(drift.vx, *rx.min);
    }
    if (const api::Ramp* ry = fireOpts->y.ramp(); ry && ry->add) {
      drift.vy += *ry->add;
      if (ry->max) drift.vy = *ry->add < 0 ? std::max(drift.vy, *ry->max) : std::min(drift.vy, *ry->max);
      if (ry->min) drift.vy = std::max(drift.vy, *ry->min);
    }
  }
  if (applyG) {
    fallV += r.attackerGravity;
    c.y = std::min(c.y + fallV, r.groundY);
  }
  if (target != nullptr) {
    if (followX) c.x = target->x() + followOffX * direct;
    if (followY) c.y = target->y() + followOffY;
  }
  if (crossMap) return false;
  bool out = c.x < r.stageLeft || c.x > r.stageRight;
  c.x = std::clamp(c.x, r.stageLeft, r.stageRight);
  return out && projectile();
}

std::shared_ptr<AttackerImpl> Attackers::find(const std::string& name) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->alive && (*it)->name == name) return *it;
  return nullptr;
}

void Attackers::dropFinished() {
  for (auto& a : list_) {
    if (!a->alive) continue;
    if (a->clip->parent() == nullptr)
      a->drop("removed");
    else if (a->clip->started() && a->clip->currentFrame() >= a->clip->totalFrames())
      a->drop("played out");
  }
  std::erase_if(list_, [](const std::shared_ptr<AttackerImpl>& a) { return !a->alive; });
}

bool Attackers::assistCalling() const { return assister_ && assister_->calling; }

std::shared_ptr<AttackerImpl> Side::spawnAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts,
                                                  const api::FireOpts* fire, const char* how, display::Clip* first,
                                                  bool firstOnly) {
  // A fighter that is knocked out starts nothing more: not its body, not its attacker clips.
  if (!alive_) {
    match.traceEvent("attacker_refused", index, {{"name", child}, {"how", how}, {"why", "knocked out"}});
    return nullptr;
  }
  // Where the child is looked for: the clip given first (an attacker clip that fires its own child), then,
  // unless that clip alone holds it (an assist's children), the body and the root (a list on the stack:
  // asking for a child that is not there makes nothing).
  display::Clip* const holders[3] = {first, firstOnly ? nullptr : bodyClip(), firstOnly ? nullptr : root.get()};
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
  // The clip shares the made object's count (asClip, not a cast through the type's names).
  const auto asClip = [](std::shared_ptr<display::DisplayObject> o) {
    display::Clip* c = o ? o->asClip() : nullptr;
    return c != nullptr ? std::shared_ptr<display::Clip>(std::move(o), c) : std::shared_ptr<display::Clip>();
  };
  std::shared_ptr<display::Clip> clip;
  if (placement != nullptr && placement->make) clip = asClip(placement->make());
  if (!clip && src != nullptr) clip = asClip(src->self());
  if (!clip) {
    match.traceEvent("attacker_missing", index, {{"name", child}, {"how", how}, {"why", "not a clip"}});
    return nullptr;
  }
  display::Point local = src ? display::Point{src->x, src->y} : display::Point{placement->where.x, placement->where.y};
  display::Point at = match.fightLayer().globalToLocal(holder->localToGlobal(local));
  double sx = src ? src->scaleX : (placement ? placement->where.scaleX : 1);
  if (src != nullptr && src != clip.get()) src->removeFromParent();
  const int direct = motion.direct();
  clip->setName(child);
  clip->x = at.x;
  clip->y = at.y;
  clip->scaleX = direct * std::fabs(sx == 0 ? 1 : sx);

  // The controller takes a recycled block: a clip fired again and again takes the room of one gone before.
  auto a = std::allocate_shared<AttackerImpl>(display::Recycling<AttackerImpl>{}, *this, child, clip);
  if (holder == bodyClip() && placement != nullptr) {
    a->from = {true, body, placement->id, placement->run, std::string(), ownActions_};
    a->madeAgain = sentByOther_ > 0;
  }
  Flight& f = a->flight;
  f.direct = direct;
  if (opts) {
    f.applyG = opts->applyG.value_or(false);
    Side* opp = hasOpponent() ? &opponent() : nullptr;
    if (opts->x) {
      double off = opts->x->offset.value_or(0);
      if (opts->x->moveToTarget.value_or(false) && opp)
        clip->x = opp->motion.x() + off * direct;
      else
        clip->x += off * direct;
      if (opts->x->followTarget.value_or(false)) {
        f.followX = true;
        f.followOffX = off;
      }
    }
    if (opts->y) {
      double off = opts->y->offset.value_or(0);
      if (opts->y->moveToTarget.value_or(false) && opp)
        clip->y = opp->motion.y() + off;
      else
        clip->y += off;
      if (opts->y->followTarget.value_or(false)) {
        f.followY = true;
        f.followOffY = off;
      }
    }
  }
  if (fire != nullptr) {
    f.fireOpts = *fire;
    f.drift.vx = fire->x.start;
    f.drift.vy = fire->y.isNumber() ? fire->y.number() : fire->y.ramp()->start;
    f.hitsLeft = std::max(1, fire->hits);
  }
  clip->set("$owner", display::Value(root));
  match.fightLayer().addChild(clip);
  attackers.add(a);
  match.traceEvent("attacker_added", index, {{"name", child}, {"how", how}, {"x", clip->x}, {"y", clip->y}});
  if (const display::Value* set = clip->lookup(api::handover::setAttackerCtrler); set && set->isCallable()) {
    display::runGuarded(clip.get(), child + " setAttackerCtrler",
                        [&] { clip->callMember(api::handover::setAttackerCtrler, display::Value(a)); });
  }
  return a;
}

void Side::stepAttackers() {
  const Motion* target = hasOpponent() ? &opponent().motion : nullptr;
  for (auto& a : attackers) {
    if (!a->alive) continue;
    display::Clip& c = *a->clip;
    const display::Point from{c.x, c.y};
    const bool left = a->flight.step(c, rules(), target);
    // Where the clip's own motion took it this frame, so that its speed shows in the trace.
    if (c.x != from.x || c.y != from.y)
      match.traceEvent("attacker_moved", index, {{"name", a->name}, {"x", c.x}, {"y", c.y}});
    if (left) a->drop("left the map");
  }
  if (const auto& a = attackers.assister()) a->step();
}

}  // namespace engine
