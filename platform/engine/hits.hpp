// Hits: the moves a fighter defines, what its hits have done, and how it reacts to the hits it takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Move definitions by name, with the order of their first definition. Kept in a list in name order (a
// set-up defines a few dozen moves, one after another, and each frame looks names up): no node per move.
class MoveTable {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<HitVOImpl>>;

  // Defines a move, or redefines it in its first place.
  void define(const std::string& name, const api::MoveDef& def) {
    if (moves_.empty()) {
      moves_.reserve(kRoom);
      order_.reserve(kRoom);
    }
    auto it = lower(name);
    if (it == moves_.end() || it->first != name) {
      it = moves_.insert(it, Entry{name, nullptr});
      order_.push_back(name);
    }
    it->second = std::make_shared<HitVOImpl>(name, def);
    kinds_ |= kindBit(name);
  }
  // The move of exactly that name, or null.
  std::shared_ptr<HitVOImpl> find(std::string_view name) const {
    // Most names asked for (every child of a clip that may carry hit areas, every frame) are no move's:
    // a name of a kind that no move has is answered without a search.
    if ((kinds_ & kindBit(name)) == 0) return nullptr;
    auto it = lower(name);
    return it == moves_.end() || it->first != name ? nullptr : it->second;
  }
  // The move that a hit area of that name deals: the move named so, bare or with "atm" after it; or null.
  std::shared_ptr<HitVOImpl> forArea(std::string_view area) const {
    if (auto m = find(area)) return m;
    if (area.size() > 3 && area.ends_with("atm")) return find(area.substr(0, area.size() - 3));
    return nullptr;
  }

  const std::vector<std::string>& order() const { return order_; }
  // Room the lists are made with: a fighter's set-up defines about this many moves.
  static constexpr std::size_t kRoom = 32;
  // Read as a map: by name, in name order. at() throws std::out_of_range for a name not defined.
  const std::shared_ptr<HitVOImpl>& at(const std::string& name) const {
    auto it = lower(name);
    if (it == moves_.end() || it->first != name) throw std::out_of_range("no move named " + name);
    return it->second;
  }
  std::size_t count(const std::string& name) const { return find(name) ? 1 : 0; }
  std::vector<Entry>::const_iterator begin() const { return moves_.begin(); }
  std::vector<Entry>::const_iterator end() const { return moves_.end(); }

 private:
  // The first entry not before `name`.
  template <class List>
  static auto lowerIn(List& list, std::string_view name) {
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const Entry& e, std::string_view n) { return std::string_view(e.first) < n; });
  }
  std::vector<Entry>::iterator lower(std::string_view name) { return lowerIn(moves_, name); }
  std::vector<Entry>::const_iterator lower(std::string_view name) const { return lowerIn(moves_, name); }
  // A name's kind, one of 64, from its length and its first and last bytes.
  static std::uint64_t kindBit(std::string_view n) {
    if (n.empty()) return 1;
    auto k = n.size() * 131 + static_cast<unsigned char>(n.front()) * 31 + static_cast<unsigned char>(n.back());
    return std::uint64_t{1} << (k % 64);
  }
  std::vector<Entry> moves_;  // in name order
  std::vector<std::string> order_;
  std::uint64_t kinds_ = 0;  // the kinds of the names defined
};

// Hit-target watches: a check child (by name) that touches the opponent sends its clip to a label. Kept in
// name order in a list with room for a few made with it, so that a watch set in a steady frame allocates
// nothing.
class Watches {
 public:
  Watches() { watches_.reserve(4); }
  // Watches the child for that label; null ends the watch.
  void set(const std::string& child, std::optional<std::string> label) {
    auto it = std::lower_bound(watches_.begin(), watches_.end(), child,
                               [](const Watch& w, const std::string& c) { return w.first < c; });
    bool found = it != watches_.end() && it->first == child;
    if (label && found)
      it->second = std::move(*label);
    else if (label)
      watches_.insert(it, {child, std::move(*label)});
    else if (found)
      watches_.erase(it);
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
  using Watch = std::pair<std::string, std::string>;  // check child, label
  std::vector<Watch> watches_;
};

// The moves whose hits a clip has landed (justHit of an attacker or an assist).
class LandedMoves {
 public:
  void add(const std::string& move) { moves_.insert(move); }
  void clear() { moves_.clear(); }
  bool has(const std::string& move) const { return moves_.count(move) != 0; }

 private:
  std::set<std::string> moves_;
};

// A fighter's hits, dealt and taken: which moves just landed, which hit areas have hit it, the last hit
// it took, its body's watches, and its hurt reaction (stun, knocked flying, steel body, whether it may be
// hit or lose hit points).
class Hits {
 public:
  // A hit of that move counts as just landed until the frame `until`, in this action.
  void land(const std::string& move, std::uint64_t until) { landed_[move] = until; }
  bool justHit(const std::string& move, std::uint64_t now) const {
    auto it = landed_.find(move);
    return it != landed_.end() && it->second >= now;
  }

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
  void setFlying(bool on) { flying_ = on; }
  bool steel() const { return steel_; }
  void setSteel(bool on) { steel_ = on; }
  bool allowBeHit() const { return allowBeHit_; }
  void setAllowBeHit(bool on) { allowBeHit_ = on; }
  bool allowLoseHp() const { return allowLoseHp_; }
  void setAllowLoseHp(bool on) { allowLoseHp_ = on; }

  // A new action: no hit of the last one counts as just landed.
  void startAction() { landed_.clear(); }
  // Back in standing: the hurt reaction is over and the body's watches end.
  void stand() {
    stun_ = 0;
    flying_ = false;
    steel_ = false;
    watches_.clear();
  }

 private:
  std::map<std::string, std::uint64_t> landed_;  // move -> the last frame its hit counts as just landed
  std::vector<Memory> memory_;
  std::shared_ptr<HitVOImpl> lastHit_;
  Watches watches_;
  int stun_ = 0;  // frames left of a hurt reaction
  bool flying_ = false, steel_ = false, allowBeHit_ = true, allowLoseHp_ = true;
};

}  // namespace engine
