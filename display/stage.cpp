// The stage: the root of the display tree, its displayed frame and its source of random numbers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "display/detail.hpp"
#include "display/display.hpp"
#include "display/recycle.hpp"
#include "display/scratch.hpp"

namespace display {

using detail::kListenerSeparator;
using detail::Registration;
using detail::registrations;

namespace {
// One step of the fixed-seed source (a linear congruential generator): a uniform number in [0, 1).
double fixedSeedDraw(std::uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(state >> 11) * 0x1.0p-53;
}
}  // namespace

double random(const DisplayObject& who) {
  if (Stage* s = stageOfRun(&who)) return s->draw();
  static std::uint64_t offStage = 0x853C49E6748FEA9Bull;  // objects of no stage: a fixed seed, runs repeat
  return fixedSeedDraw(offStage);
}

// An object's handlers stand in the order added, which is the order of their numbers (each takes the next
// number, and a removal keeps the order of the others): the handler of a number is found by halves.
// `hint` is where it stood when last found: tried first, and set to where it is found (handlers mostly
// stay where they are from frame to frame).
template <class List>
auto DisplayObject::findHandler(List& handlers, std::uint64_t seq, std::uint32_t& hint) -> decltype(handlers.begin()) {
  if (hint < handlers.size() && handlers[hint].seq == seq) return handlers.begin() + hint;
  auto it = std::lower_bound(handlers.begin(), handlers.end(), seq,
                             [](const Handler& h, std::uint64_t n) { return h.seq < n; });
  if (it == handlers.end() || it->seq != seq) return handlers.end();
  hint = static_cast<std::uint32_t>(it - handlers.begin());
  return it;
}

Stage::Stage() : DisplayObject(kStageClass) {
  setName("stage");
  isStage_ = true;
  stage_ = this;
  // A match is made with its stage: the recycled blocks that its frames take are put ready now.
  recycle::stock();
}

double Stage::draw() { return draw_ ? draw_() : fixedSeedDraw(ownDraws_); }

Stage::Drawing::Drawing(Stage& stage, std::function<double()> draw) : stage_(stage), previous_(std::move(draw)) {
  std::swap(previous_, stage_.draw_);
}
Stage::Drawing::~Drawing() { std::swap(previous_, stage_.draw_); }

std::string Stage::uniqueKey(std::string_view prefix) { return std::string(prefix) + std::to_string(++keys_); }

void Stage::tick(const std::function<void()>& host) {
  ++frame_;
  phase_ = Phase::Handlers;
  runHandlers();
  phase_ = Phase::Scripts;
  advanceTree(*this);
  startNew();
  phase_ = Phase::Host;
  if (host) host();
  startNew();
  phase_ = Phase::Idle;
}

void Stage::runHandlers() {
  struct Due {
    std::weak_ptr<Object> owner;
    std::uint64_t seq;
    std::uint32_t hint;
  };
  // The handlers due on this frame: those of objects on this stage added before this frame, in the order
  // added. Entries of handlers that have gone drop out on the way.
  Scratch<Due> due;
  auto& all = registrations();
  size_t kept = 0;
  for (Registration& r : all) {
    const auto& hs = r.owner->handlers_;
    auto it = findHandler(hs, r.seq, r.hint);
    if (it == hs.end()) continue;
    all[kept++] = r;
    if (it->addedAt < frame_ && r.owner->stage() == this) due->push_back({r.owner->weak_from_this(), r.seq, r.hint});
  }
  all.resize(kept);
  for (Due& d : *due) {
    auto owner = std::static_pointer_cast<DisplayObject>(d.owner.lock());
    if (!owner || owner->stage() != this) continue;
    auto it = findHandler(owner->handlers_, d.seq, d.hint);
    if (it == owner->handlers_.end()) continue;  // removed earlier in this frame
    std::shared_ptr<DisplayObject> guard;
    if (it->guarded) {
      guard = std::static_pointer_cast<DisplayObject>(it->guard.lock());
      if (!guard || guard->stage() != this) {
        owner->handlers_.erase(it);
        continue;
      }
    }
    std::shared_ptr<const Handler::Run> run = it->run;  // the handler may remove itself while it runs
    DisplayObject* who = guard ? guard.get() : owner.get();
    // A stage listener's key carries its object's identity after a separator: the report names the key alone.
    runGuarded(
        who,
        [&] {
          const std::string_view key = run->key;
          return who->name() + " handler " + std::string(key.substr(0, key.find(kListenerSeparator)));
        },
        [&] { run->call(); });
  }
}

void Stage::advanceTree(DisplayObject& node) {
  if (node.children_.empty()) return;
  // The children as the walk found them, held alive while it visits them (scripts may remove them).
  Scratch<std::shared_ptr<DisplayObject>> snapshot;
  snapshot->assign(node.children_.begin(), node.children_.end());
  for (auto& c : *snapshot) {
    if (c->parent() != &node) continue;
    if (Clip* clip = c->asClip()) clip->advance();
    if (c->parent() != &node) continue;
    advanceTree(*c);
  }
}

void Stage::startTree(DisplayObject& node, bool& any) {
  // Cleared as the walk looks under the node: an attach under it during the walk sets it again.
  node.mayHoldUnstarted_ = false;
  // The children that hold no clip to start are passed over. Until the walk comes to the first that may,
  // nothing runs and the children stand as they stood: the rest are taken from there, as the walk finds
  // them, held alive while it visits them (scripts may remove them).
  const Children& children = node.children_;
  std::size_t first = 0;
  while (first < children.size() && !children[first]->mayHoldUnstarted_) ++first;
  if (first == children.size()) return;
  Scratch<std::shared_ptr<DisplayObject>> snapshot;
  snapshot->assign(children.begin() + static_cast<std::ptrdiff_t>(first), children.end());
  for (auto& c : *snapshot) {
    if (c->parent() != &node) continue;
    if (!c->mayHoldUnstarted_) continue;  // every clip in it has started: nothing to start there
    if (Clip* clip = c->asClip(); clip != nullptr && !clip->started()) {
      clip->start();
      any = true;
    }
    if (c->parent() != &node) continue;
    startTree(*c, any);
  }
}

void Stage::startNew() {
  if (startedAll_ == attaches_) return;  // nothing came since a walk found every clip started
  for (int pass = 0; pass < 16; ++pass) {
    bool any = false;
    startTree(*this, any);
    if (!any) {
      // A walk that started nothing ran no script, so it saw the whole tree as it stands.
      startedAll_ = attaches_;
      return;
    }
  }
}

}  // namespace display
