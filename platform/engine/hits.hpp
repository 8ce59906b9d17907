// Hits: the moves a fighter defines, what its hits have done, and how it reacts to the hits it takes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/records.hpp"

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

// The moves that a side has defined (defineAction), by name, with the order of their first definition. The entries are
// kept in a list in the order of their first definition; a name is found by its kind (a cheap mark of the name): each
// kind leads to the first entry of that kind and each entry to the next of its kind, and with a few dozen moves nearly
// every kind has one move or none. A new name is put at the end of the list and of its kind's chain, with no search
// and nothing moved; the name order that a reader of the whole table asks for is made when it is asked for. A
// redefinition that nothing but the table holds takes the new definition in the record it has (as good as a new one,
// since nothing else can tell): setting up a form again allocates nothing for its moves.
class DefinedMoves {
 public:
  // A move as a walk of the table shows it: its name (kept in its record) and its record.
  using Entry = std::pair<const std::string&, const std::shared_ptr<HitVOImpl>&>;

  // Defines a move, or redefines it in its first place. A form switch defines its form's moves again, one after
  // another: a name that is the only move of its kind is found with one comparison, with no search.
  [[gnu::always_inline]] void define(const std::string& name, const api::MoveDef& def) {
    if (!redefineNext(name, def)) defineFound(name, def);
  }
  // Defines the moves of a list in its order, as define would one after another: a form's set-up and every
  // switch into the form. Nearly every move is the one that came after the move before it the last time:
  // it is taken in its place with one comparison of the names, read in the table's own copies, and nothing
  // is called for it.
  void defineAll(std::span<const api::MoveToDefine> moves) {
    for (const api::MoveToDefine& m : moves) define(*m.name, *m.def);
  }
  // The move of exactly that name, or null.
  std::shared_ptr<HitVOImpl> find(std::string_view name) const {
    // Most names asked for (every child of a clip that may carry hit areas, every frame) are no move's:
    // a name of a kind that no move has is answered without a comparison, and a kind that one move alone
    // has with one.
    const Index place = placeOf(name);
    return place == kNoEntry ? nullptr : places_[place].record;
  }
  // The move that a hit area of that name deals: the move named so, bare or with "atm" after it; or null.
  std::shared_ptr<HitVOImpl> forArea(std::string_view area) const {
    const std::shared_ptr<HitVOImpl>* m = areaMove(area);
    return m == nullptr ? nullptr : *m;
  }
  // The same, as the table holds it (no copy of the record's holding, for a name that most often is no
  // move's): valid until the next definition.
  [[gnu::always_inline]] const std::shared_ptr<HitVOImpl>* areaMove(std::string_view area) const {
    Index place = placeOf(area);
    if (place == kNoEntry && area.size() > 3 && area.ends_with("atm")) place = placeOf(area.substr(0, area.size() - 3));
    return place == kNoEntry ? nullptr : &places_[place].record;
  }

  // The names in the order of their first definition.
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    names.reserve(places_.size());
    for (const Place& p : places_) names.push_back(p.record->name);
    return names;
  }
  // Room the list is made with: a fighter's set-up defines a few dozen moves, and a form switch adds the
  // names of its form's own (some fighters reach 70 in all), so that a match does not move the list when
  // another form comes in.
  static constexpr std::size_t kRoom = 128;
  // Read as a map: by name, in name order. at() throws std::out_of_range for a name not defined.
  const std::shared_ptr<HitVOImpl>& at(const std::string& name) const {
    const Index place = placeOf(name);
    if (place == kNoEntry) throw std::out_of_range("no move named " + name);
    return places_[place].record;
  }
  std::size_t count(const std::string& name) const { return find(name) ? 1 : 0; }

  using Index = std::uint32_t;
  // The entries in name order.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = Entry;
    Iterator(const DefinedMoves* t, std::vector<Index>::const_iterator at) : table_(t), at_(at) {}
    Entry operator*() const {
      const std::shared_ptr<HitVOImpl>& r = table_->places_[*at_].record;
      return {r->name, r};
    }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++at_;
      return was;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const DefinedMoves* table_;
    std::vector<Index>::const_iterator at_;
  };
  // A walk in name order; the order is made here if a name came in since it was last made.
  Iterator begin() const { return {this, byName().begin()}; }
  Iterator end() const { return {this, byName().end()}; }

 private:
  // A move's record (which keeps its name: one copy of the name for the table and the record), the place of
  // the move defined after it the last time (kNoEntry for none yet), and the place of the next move of its
  // kind (kNoEntry for none).
  struct Place {
    std::shared_ptr<HitVOImpl> record;
    std::uint32_t follow;
    std::uint32_t sameKind;
  };
  // The place of the move of exactly that name, found along its kind's chain; kNoEntry if none.
  Index placeOf(std::string_view name) const {
    Index i = byKind_[kindOf(name)];
    while (i != kNoEntry && places_[i].record->name != name) i = places_[i].sameKind;
    return i;
  }
  // Are two names the same, compared in place eight bytes at a time: move names are short, and the
  // comparison of a form's list is made once per move at every switch.
  static bool sameName(const std::string& a, const std::string& b) {
    std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
      std::uint64_t x, y;
      std::memcpy(&x, p, 8);
      std::memcpy(&y, q, 8);
      if (x != y) return false;
    }
    for (; n > 0; --n)
      if (*p++ != *q++) return false;
    return true;
  }
  // A form defines its moves in the same order every time it is entered: the move that came after the last
  // one defined, the last time, is tried first, with one comparison. True when it was that move, redefined.
  [[gnu::always_inline]] bool redefineNext(const std::string& name, const api::MoveDef& def) {
    if (last_ == kNoEntry) return false;
    const Index guess = places_[last_].follow;
    if (guess == kNoEntry || !sameName(places_[guess].record->name, name)) return false;
    redefine(guess, name, def);
    last_ = guess;
    return true;
  }
  // Defines a move that is not the one tried first: found along its kind's chain, or new at the end.
  void defineFound(const std::string& name, const api::MoveDef& def) {
    if (places_.empty()) places_.reserve(kRoom);
    Index place = placeOf(name);
    if (place == kNoEntry) {
      place = static_cast<Index>(places_.size());
      places_.push_back({newRecord(name, def), kNoEntry, kNoEntry});
      // At the end of its kind's chain: the chain keeps the order of first definition.
      Index* link = &byKind_[kindOf(name)];
      while (*link != kNoEntry) link = &places_[*link].sameKind;
      *link = place;
      sorted_ = false;
    } else {
      redefine(place, name, def);
    }
    if (last_ != kNoEntry) places_[last_].follow = place;
    last_ = place;
  }
  // The new definition of the move in that place: in the record it has when nothing but the table holds it.
  void redefine(Index place, const std::string& name, const api::MoveDef& def) {
    std::shared_ptr<HitVOImpl>& held = places_[place].record;
    if (held.use_count() == 1) {
      held->def = def;
      held->damage = -1;
    } else {
      remake(held, name, def);
    }
  }
  // A record that something besides the table holds keeps what it has: the move takes a new one.
  [[gnu::noinline]] static void remake(std::shared_ptr<HitVOImpl>& held, const std::string& name,
                                       const api::MoveDef& def) {
    held = newRecord(name, def);
  }
  // A record in a recycled block: the set-ups of the matches that come and go take the blocks of the records
  // that went with the matches before.
  static std::shared_ptr<HitVOImpl> newRecord(const std::string& name, const api::MoveDef& def) {
    return std::allocate_shared<HitVOImpl>(display::Recycling<HitVOImpl>{}, name, def);
  }
  const std::vector<Index>& byName() const {
    if (!sorted_) {
      byName_.resize(places_.size());
      for (Index i = 0; i < byName_.size(); ++i) byName_[i] = i;
      std::sort(byName_.begin(), byName_.end(),
                [this](Index a, Index b) { return places_[a].record->name < places_[b].record->name; });
      sorted_ = true;
    }
    return byName_;
  }
  // A name's kind, one of kKinds, from its length and its first, second and last bytes: with a few dozen
  // moves defined, a name that is none of theirs is nearly always of a kind that none of them has.
  static constexpr std::size_t kKinds = 1024;
  static std::size_t kindOf(std::string_view n) {
    if (n.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(n[i])); };
    const std::size_t second = n.size() > 1 ? byte(1) : 0;
    return (n.size() * 131 + byte(0) * 31 + second * 7 + byte(n.size() - 1)) % kKinds;
  }
  static constexpr Index kNoEntry = ~Index{0};
  std::vector<Place> places_;  // in the order of their first definition
  Index last_ = kNoEntry;      // the place of the move defined last
  // Each kind's first entry, kNoEntry for a kind that no move has.
  std::array<Index, kKinds> byKind_ = [] {
    std::array<Index, kKinds> a;
    a.fill(kNoEntry);
    return a;
  }();
  // The places in name order, made by byName() when a reader walks the table.
  mutable std::vector<Index> byName_;
  mutable bool sorted_ = true;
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
  // Recycled room: an attacker clip made again and again takes the room of one gone before.
  std::vector<Watch, display::Recycling<Watch>> watches_;
};

// Names with a value each, in a list whose entries keep their room when it is emptied: a name that comes
// again, or one no longer than those that came before, is put without an allocation; a longer one takes a
// recycled block (a hit in a frame in which no clip starts or ends allocates nothing, whatever the length of
// its move's name).
template <class V>
class NamedValues {
 public:
  // `room`: names put before the list grows.
  explicit NamedValues(std::size_t room = kRoom) { entries_.reserve(room); }
  V* find(std::string_view name) {
    for (std::size_t i = 0; i < size_; ++i)
      if (entries_[i].first == name) return &entries_[i].second;
    return nullptr;
  }
  const V* find(std::string_view name) const { return const_cast<NamedValues*>(this)->find(name); }
  // The value of that name, made with `fresh` if there is none.
  V& put(std::string_view name, V fresh = {}) {
    if (V* v = find(name)) return *v;
    if (size_ == entries_.size()) entries_.emplace_back();
    auto& e = entries_[size_++];
    e.first.assign(name);
    e.second = std::move(fresh);
    return e.second;
  }
  void clear() { size_ = 0; }

 private:
  static constexpr std::size_t kRoom = 8;  // a clip lands a few moves
  // The first size_ are in use; recycled room, as for Watches.
  std::vector<std::pair<display::MemberName, V>, display::Recycling<std::pair<display::MemberName, V>>> entries_;
  std::size_t size_ = 0;
};

// The moves whose hits a clip has landed (justHit of an attacker or an assist).
class LandedMoves {
 public:
  void add(const std::string& move) { moves_.put(move) = true; }
  void clear() { moves_.clear(); }
  bool has(const std::string& move) const {
    const bool* v = moves_.find(move);
    return v != nullptr && *v;
  }
  // Has that move landed; it is forgotten, so that only a later hit makes it land again.
  bool take(const std::string& move) {
    bool* v = moves_.find(move);
    if (v == nullptr || !*v) return false;
    *v = false;
    return true;
  }

 private:
  NamedValues<bool> moves_;
};

// A fighter's hits, dealt and taken: which moves just landed, which hit areas have hit it, the last hit
// it took, its body's watches, and its hurt reaction (stun, knocked flying, steel body, whether it may be
// hit or lose hit points).
class Hits {
 public:
  // A hit of that move counts as just landed until the frame `until`; `byBody` when a hit area of the body
  // itself dealt it. A hit of the body counts in this action only; one of an attacker clip for its whole time,
  // whatever the fighter starts meanwhile (the clip flies on by itself).
  void land(const std::string& move, std::uint64_t until, bool byBody) {
    if (byBody) {
      landed_.put(move) = until;
      bodyLanded_.put(move) = true;
    } else {
      std::uint64_t& u = clipLanded_.put(move);
      u = std::max(u, until);
    }
  }
  bool justHit(const std::string& move, std::uint64_t now) const {
    for (const NamedValues<std::uint64_t>* list : {&landed_, &clipLanded_}) {
      const std::uint64_t* until = list->find(move);
      if (until != nullptr && *until >= now) return true;
    }
    return false;
  }
  // Has a hit area of the body landed a hit of that move in this action (however long ago).
  bool bodyLandedInAction(const std::string& move) const { return bodyLanded_.find(move) != nullptr; }

  // Where a hit area of the opponent's body stood when it hit: the body, the placement (instance number and run
  // in the body's timeline) of the body's child that is the area or holds it, the area's name when it is not
  // that child itself, and the opponent's own action (Side::ownActions) then. A hold that sends the body back
  // onto that place makes the area again; the new area is the same hit area.
  // A clip started from a child of the body stands where that child stood, its area named in the clip.
  struct Place {
    bool known = false;  // the area is the body's or a clip's started from it (an assist's is never made again)
    std::weak_ptr<display::Object> body;
    int id = 0, run = 0;
    std::string area;
    std::uint64_t action = 0;
    // The same place, in the same action, for the area named `name`.
    bool is(const Place& o, std::string_view name) const {
      return known && o.known && id == o.id && run == o.run && action == o.action && area == name &&
             !body.owner_before(o.body) && !o.body.owner_before(body);
    }
  };
  // A hit area's hits on this fighter: how many, the frame of the last one, and where the area stood.
  struct Memory {
    std::weak_ptr<display::Object> area;
    int hits = 0;
    std::uint64_t lastFrame = 0;
    Place place;
  };
  // What this fighter remembers of the hit area; null when it never hit.
  Memory* memoryOf(const std::weak_ptr<display::Object>& area) {
    auto it = std::find_if(memory_.begin(), memory_.end(),
                           [&](const Memory& m) { return !m.area.owner_before(area) && !area.owner_before(m.area); });
    return it == memory_.end() ? nullptr : &*it;
  }
  // Counts a hit of the area on this frame; `place` is where it stands, `action` the opponent's action now,
  // `kept` as forgetGoneAreas has it.
  template <class Kept>
  void remember(const std::weak_ptr<display::Object>& area, std::uint64_t now, Place&& place, std::uint64_t action,
                Kept&& kept) {
    Memory* m = memoryOf(area);
    if (m == nullptr) {
      // One entry a place: an area made again on it by the opponent's own loop takes the entry of the one
      // gone.
      forgetGoneAreas(action, kept);
      auto samePlace = std::find_if(memory_.begin(), memory_.end(),
                                    [&](const Memory& e) { return e.area.expired() && e.place.is(place, place.area); });
      if (samePlace != memory_.end()) {
        m = &*samePlace;
        *m = Memory{area, 0, 0, std::move(place)};
      } else {
        m = &memory_.emplace_back(Memory{area, 0, 0, std::move(place)});
      }
    }
    m->hits++;
    m->lastFrame = now;
  }
  // Areas that are gone can never hit again: their entries go, so that the memory (and the areas' blocks
  // that a weak reference holds) does not grow with the match. The places that the body's areas hit from in
  // the opponent's action `action`, the one under way, stay, for a hold that makes an area there again, and
  // so do those of an earlier action for which `kept` says yes (a clip that a hold made again there still
  // flies and asks hitFrom). Run as an area hits and as the opponent starts an action of its own: a fighter
  // that is not hit again holds nothing of the actions gone.
  template <class Kept>
  void forgetGoneAreas(std::uint64_t action, Kept&& kept) {
    memory_.remove_if([&](const Memory& e) {
      return e.area.expired() && !(e.place.known && (e.place.action == action || kept(e.place.action)));
    });
  }
  // The opponent's body `body`, in its own action `action`, was sent to a frame by a script not its own (a
  // hold, a rewind): a hit area that the goto made again where one that hit this fighter in that action stood
  // is that same area, and hits no more than it would have.
  void remade(const display::Clip& body, std::uint64_t action);
  // Has an area named `area` at that place hit this fighter (in the place's action).
  bool hitFrom(const Place& place, std::string_view area) const {
    return std::any_of(memory_.begin(), memory_.end(), [&](const Memory& e) { return e.place.is(place, area); });
  }
  // Every hit area may hit this fighter again.
  void forgetHits() { memory_.clear(); }
  // The hit areas inside `root` (at any depth) may hit this fighter again.
  void forgetHitsUnder(const display::DisplayObject& root) {
    memory_.remove_if([&root](const Memory& m) {
      auto area = std::dynamic_pointer_cast<display::DisplayObject>(m.area.lock());
      for (const display::DisplayObject* o = area.get(); o != nullptr; o = o->parent())
        if (o == &root) return true;
      return false;
    });
  }

  // The record of the last hit taken, handed to a movie: from then on it stays as it is.
  std::shared_ptr<HitVOImpl> lastHit() {
    lastHitShown_ = true;
    return lastHit_;
  }
  // Records the last hit taken: `move`'s name and definition, with the damage dealt. A record that no movie
  // was handed (nobody can know it) is written over; otherwise a new one is made.
  void setLastHit(const HitVOImpl& move, double damage) {
    if (!lastHit_) {
      lastHit_ = std::move(firstRecord_);  // made with the fighter, for its first hit
    } else if (lastHitShown_ || lastHit_.use_count() != 1) {
      lastHit_ = newRecord();
      lastHitShown_ = false;
    }
    lastHit_->name = move.name;
    lastHit_->def = move.def;
    lastHit_->damage = damage;
  }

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

  // A new action: no hit that the body landed in the last one counts as just landed.
  void startAction() {
    landed_.clear();
    bodyLanded_.clear();
  }
  // Back in standing: the hurt reaction is over and the body's watches end.
  void stand() {
    stun_ = 0;
    flying_ = selfFlung_ = false;
    endMove();
  }
  // The fighter's own move is over: the super armour and the body's watches that it set end with it.
  void endMove() {
    steel_ = false;
    watches_.clear();
  }

 private:
  static constexpr std::size_t kNameRoom = 32;  // bytes of a move's name that a last-hit record holds unmade
  static std::shared_ptr<HitVOImpl> newRecord() {
    auto r = std::make_shared<HitVOImpl>(std::string(), api::MoveDef{});
    r->name.reserve(kNameRoom);
    return r;
  }
  std::shared_ptr<HitVOImpl> firstRecord_ = newRecord();
  // Moves landed before the lists grow: the attacker clips' list keeps every move they ever landed, and a
  // fighter defines a few dozen moves.
  static constexpr std::size_t kLandedRoom = 128;
  NamedValues<std::uint64_t> landed_{kLandedRoom};  // move -> the last frame its body's hit counts as just landed
  NamedValues<std::uint64_t> clipLanded_{
      kLandedRoom};                            // move -> the last frame an attacker clip's hit counts as just landed
  NamedValues<bool> bodyLanded_{kLandedRoom};  // moves the body's own hit areas landed in this action
  // Nodes of recycled blocks: the entries that a long run of hits made go back for the next, and the list
  // holds no room of its own beyond what it remembers.
  std::list<Memory, display::Recycling<Memory>> memory_;
  std::shared_ptr<HitVOImpl> lastHit_;
  bool lastHitShown_ = false;  // lastHit_ has been handed to a movie
  Watches watches_;
  int stun_ = 0;  // frames left of a hurt reaction
  bool flying_ = false, selfFlung_ = false, steel_ = false, allowBeHit_ = true, allowLoseHp_ = true;
};

}  // namespace engine
