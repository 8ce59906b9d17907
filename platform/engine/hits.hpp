// Hits: the moves a fighter defines, what its hits have done, and how it reacts to the hits it takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine_api/fighter.hpp"
#include "engine_api/records.hpp"
#include "platform/display/display.hpp"

namespace engine {

// The engine's holding of one move definition; a copy of it records a hit that was dealt.
class HitVOImpl : public api::HitVO {
 public:
  HitVOImpl(std::string name, api::MoveDef def) : name(std::move(name)), def(def) {}
  double getDamage() const override { return damage >= 0 ? damage : def.power; }
  std::string name;
  api::MoveDef def;
  double damage = -1;  // what the hit dealt, once dealt
};

// Move definitions by name, with the order of their first definition.
class MoveTable {
 public:
  using Map = std::map<std::string, std::shared_ptr<HitVOImpl>>;

  // Defines a move, or redefines it in its first place.
  void define(const std::string& name, const api::MoveDef& def) {
    if (moves_.count(name) == 0) order_.push_back(name);
    moves_[name] = std::make_shared<HitVOImpl>(name, def);
  }
  // The move of exactly that name, or null.
  std::shared_ptr<HitVOImpl> find(const std::string& name) const {
    auto it = moves_.find(name);
    return it == moves_.end() ? nullptr : it->second;
  }
  // The move that a hit area of that name deals: the move named so, bare or with "atm" after it; or null.
  std::shared_ptr<HitVOImpl> forArea(const std::string& area) const {
    if (auto m = find(area)) return m;
    if (area.size() > 3 && area.compare(area.size() - 3, 3, "atm") == 0) return find(area.substr(0, area.size() - 3));
    return nullptr;
  }

  const std::vector<std::string>& order() const { return order_; }
  // Read as a map: by name, in name order.
  const std::shared_ptr<HitVOImpl>& at(const std::string& name) const { return moves_.at(name); }
  std::size_t count(const std::string& name) const { return moves_.count(name); }
  Map::const_iterator begin() const { return moves_.begin(); }
  Map::const_iterator end() const { return moves_.end(); }

 private:
  Map moves_;
  std::vector<std::string> order_;
};

// Hit-target watches: a check child (by name) that touches the opponent sends its clip to a label.
class Watches {
 public:
  // Watches the child for that label; null ends the watch.
  void set(const std::string& child, std::optional<std::string> label) {
    if (label)
      watches_[child] = std::move(*label);
    else
      watches_.erase(child);
  }
  void clear() { watches_.clear(); }
  // Takes out, in name order, the watches whose child `touches` says touches, and hands each to `fired`
  // (child, label).
  template <class Touches, class Fired>
  void take(Touches&& touches, Fired&& fired) {
    for (auto it = watches_.begin(); it != watches_.end();) {
      if (touches(it->first)) {
        fired(it->first, it->second);
        it = watches_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  std::map<std::string, std::string> watches_;
};

// The moves whose hits a clip has landed (justHit of an attacker or an assist).
class LandedMoves {
 public:
  void add(const std::string& move) { moves_.insert(move); }
  void clear() { moves_.clear(); }
  bool has(const std::string& move) const { return moves_.count(move) != 0; }
  // Has that move landed; it is forgotten, so that only a later hit makes it land again.
  bool take(const std::string& move) { return moves_.erase(move) != 0; }

 private:
  std::set<std::string> moves_;
};

// A fighter's hits, dealt and taken: which moves just landed, which hit areas have hit it, the last hit
// it took, its body's watches, and its hurt reaction (stun, knocked flying, steel body, whether it may be
// hit or lose hit points).
class Hits {
 public:
  // A hit of that move counts as just landed until the frame `until`, in this action; `byBody` when a hit area
  // of the body itself dealt it.
  void land(const std::string& move, std::uint64_t until, bool byBody) {
    landed_[move] = until;
    if (byBody) bodyLanded_.insert(move);
  }
  bool justHit(const std::string& move, std::uint64_t now) const {
    auto it = landed_.find(move);
    return it != landed_.end() && it->second >= now;
  }
  // Has a hit area of the body landed a hit of that move in this action (however long ago).
  bool bodyLandedInAction(const std::string& move) const { return bodyLanded_.count(move) != 0; }

  // A hit area's hits on this fighter: how many, and the frame of the last one.
  struct Memory {
    std::weak_ptr<display::Object> area;
    int hits = 0;
    std::uint64_t lastFrame = 0;
  };
  // What this fighter remembers of the hit area; null when it never hit.
  Memory* memoryOf(const std::weak_ptr<display::Object>& area) {
    auto it = std::find_if(memory_.begin(), memory_.end(),
                           [&](const Memory& m) { return !m.area.owner_before(area) && !area.owner_before(m.area); });
    return it == memory_.end() ? nullptr : &*it;
  }
  // Counts a hit of the area on this frame.
  void remember(const std::weak_ptr<display::Object>& area, std::uint64_t now) {
    Memory* m = memoryOf(area);
    if (m == nullptr) {
      // Areas that are gone can never hit again: their entries go, so that the memory (and the areas'
      // blocks that a weak reference holds) does not grow with the match.
      std::erase_if(memory_, [](const Memory& e) { return e.area.expired(); });
      m = &memory_.emplace_back(Memory{area, 0, 0});
    }
    m->hits++;
    m->lastFrame = now;
  }
  // Every hit area may hit this fighter again.
  void forgetHits() { memory_.clear(); }
  // The hit areas inside `root` (at any depth) may hit this fighter again.
  void forgetHitsUnder(const display::DisplayObject& root) {
    std::erase_if(memory_, [&root](const Memory& m) {
      auto area = std::dynamic_pointer_cast<display::DisplayObject>(m.area.lock());
      for (const display::DisplayObject* o = area.get(); o != nullptr; o = o->parent())
        if (o == &root) return true;
      return false;
    });
  }

  const std::shared_ptr<HitVOImpl>& lastHit() const { return lastHit_; }
  void setLastHit(std::shared_ptr<HitVOImpl> hit) { lastHit_ = std::move(hit); }

  Watches& watches() { return watches_; }

  int stun() const { return stun_; }
  void setStun(int frames) { stun_ = frames; }
  void stunAtLeast(int frames) { stun_ = std::max(stun_, frames); }
  // One frame of the stun off; true when it has just run out.
  bool tickStun() { return stun_ > 0 && --stun_ == 0; }
  bool flying() const { return flying_; }
  // Knocked flying, or no longer. `self`: the fighter's own body flung it (FighterMcCtrler::hurtFly from its
  // own script), and the body plays on through its passage rather than a hurt reaction.
  void setFlying(bool on, bool self = false) {
    flying_ = on;
    selfFlung_ = on && self;
  }
  bool selfFlung() const { return selfFlung_; }
  bool steel() const { return steel_; }
  void setSteel(bool on) { steel_ = on; }
  bool allowBeHit() const { return allowBeHit_; }
  void setAllowBeHit(bool on) { allowBeHit_ = on; }
  bool allowLoseHp() const { return allowLoseHp_; }
  void setAllowLoseHp(bool on) { allowLoseHp_ = on; }

  // A new action: no hit of the last one counts as just landed.
  void startAction() {
    landed_.clear();
    bodyLanded_.clear();
  }
  // Back in standing: the hurt reaction is over and the body's watches end.
  void stand() {
    stun_ = 0;
    flying_ = selfFlung_ = false;
    steel_ = false;
    watches_.clear();
  }

 private:
  std::map<std::string, std::uint64_t> landed_;  // move -> the last frame its hit counts as just landed
  std::set<std::string> bodyLanded_;             // moves the body's own hit areas landed in this action
  std::vector<Memory> memory_;
  std::shared_ptr<HitVOImpl> lastHit_;
  Watches watches_;
  int stun_ = 0;  // frames left of a hurt reaction
  bool flying_ = false, selfFlung_ = false, steel_ = false, allowBeHit_ = true, allowLoseHp_ = true;
};

}  // namespace engine
