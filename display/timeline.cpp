// The timeline: a clip's frames, their labels, scripts and placements.
#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/display.hpp"

namespace display {

Timeline::Timeline(int totalFrames) : total_(std::max(1, totalFrames)) {}

namespace {
// The order of the label and instance name indexes: by length, then by bytes, so that most steps of a search
// compare lengths.
bool shorterOrBefore(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}
}  // namespace

Timeline& Timeline::label(int frame, std::string name) {
  auto it = std::upper_bound(labels_.begin(), labels_.end(), frame,
                             [](int f, const std::pair<int, std::string>& l) { return f < l.first; });
  const int at = static_cast<int>(it - labels_.begin());
  it = labels_.insert(it, {frame, std::move(name)});
  // The index is kept as the labels are given (at the movie's making, never in a frame): the places after
  // the new label move one on, and the new one stands for its name if it is that name's first place.
  for (int& i : byLabel_)
    if (i >= at) ++i;
  const std::string_view added = it->second;
  auto in = std::lower_bound(byLabel_.begin(), byLabel_.end(), added,
                             [this](int i, std::string_view l) { return shorterOrBefore(labelName(i), l); });
  if (in != byLabel_.end() && labelName(*in) == added)
    *in = std::min(*in, at);
  else
    byLabel_.insert(in, at);
  return *this;
}

Timeline& Timeline::at(int frame, Script s) {
  scripts_[frame].push_back(std::move(s));
  return *this;
}

Timeline& Timeline::each(int from, int to, const Script& s) {
  for (int f = from; f <= to; ++f) at(f, s);
  return *this;
}

int Timeline::idOf(const std::string& name) {
  auto [it, added] = ids_.try_emplace(name, static_cast<int>(byId_.size()));
  if (added) {
    byId_.emplace_back();
    // A new name goes into the name index in its place; the index is looked up by the name of the
    // number's first placement, which place() adds right after this.
    auto in = std::lower_bound(idsByName_.begin(), idsByName_.end(), std::string_view(name),
                               [this](int id, std::string_view n) { return shorterOrBefore(idName(id), n); });
    idsByName_.insert(in, it->second);
  }
  return it->second;
}

Timeline& Timeline::place(std::string instance, int from, int to, Factory make, Place where) {
  int id = idOf(instance);
  byId_[static_cast<size_t>(id)].push_back(static_cast<int>(placements_.size()));
  placements_.push_back({std::move(instance), from, to, std::move(make), where, ++runs_, id});
  activeFrom_.clear();
  ++version_;
  return *this;
}

Timeline& Timeline::keep(const std::string& instance, int from, int to, Place where) {
  const Placement* before = placementAt(instance, from - 1);
  if (before == nullptr)
    throw std::invalid_argument("timeline: \"" + instance + "\" is not placed on frame " + std::to_string(from - 1) +
                                ", so it cannot stay on from frame " + std::to_string(from));
  Placement p = *before;
  p.from = from;
  p.to = to;
  p.where = where;
  byId_[static_cast<size_t>(p.id)].push_back(static_cast<int>(placements_.size()));
  placements_.push_back(std::move(p));
  activeFrom_.clear();
  ++version_;
  return *this;
}

int Timeline::frameOf(std::string_view label) const {
  auto at = std::lower_bound(byLabel_.begin(), byLabel_.end(), label,
                             [this](int i, std::string_view l) { return shorterOrBefore(labelName(i), l); });
  return at != byLabel_.end() && labelName(*at) == label ? labels_[static_cast<size_t>(*at)].first : 0;
}

const std::string& Timeline::labelAt(int frame) const {
  // The labels are in frame order, several on one frame in the order given: the last one at or before the
  // frame is the one before the first that comes after it.
  static const std::string none;
  auto after = std::upper_bound(labels_.begin(), labels_.end(), frame,
                                [](int f, const std::pair<int, std::string>& l) { return f < l.first; });
  return after == labels_.begin() ? none : std::prev(after)->second;
}

const std::vector<Script>* Timeline::scriptsAt(int frame) const {
  auto it = scripts_.find(frame);
  return it == scripts_.end() ? nullptr : &it->second;
}

const Timeline::Placement* Timeline::placementAt(std::string_view name, int frame) const {
  auto at = std::lower_bound(idsByName_.begin(), idsByName_.end(), name,
                             [this](int id, std::string_view n) { return shorterOrBefore(idName(id), n); });
  return at != idsByName_.end() && idName(*at) == name ? placementOf(*at, frame) : nullptr;
}

const Timeline::Placement* Timeline::placementOf(int id, int frame) const {
  if (id < 0 || static_cast<size_t>(id) >= byId_.size()) return nullptr;
  for (int i : byId_[static_cast<size_t>(id)]) {
    const Placement& p = placements_[static_cast<size_t>(i)];
    if (p.from <= frame && frame <= p.to) return &p;
  }
  return nullptr;
}

std::span<const int> Timeline::activeAt(int frame) const {
  if (frame < 1 || frame > total_) return {};
  if (activeFrom_.empty()) index();
  auto at = static_cast<size_t>(activeFrom_[static_cast<size_t>(frame)]);
  auto end = static_cast<size_t>(activeFrom_[static_cast<size_t>(frame) + 1]);
  return std::span<const int>(active_.data() + at, end - at);
}

bool Timeline::placesAsBefore(int frame) const {
  if (frame < 2 || frame > total_) return false;
  if (activeFrom_.empty()) index();
  return asBefore_[static_cast<size_t>(frame)] != 0;
}

void Timeline::prepare() const {
  if (activeFrom_.empty()) index();
}

void Timeline::index() const {
  // Counted per frame, then filled in the timeline's order.
  std::vector<int> count(static_cast<size_t>(total_) + 2, 0);
  for (const Placement& p : placements_)
    for (int f = std::max(1, p.from); f <= std::min(total_, p.to); ++f) ++count[static_cast<size_t>(f)];
  activeFrom_.assign(static_cast<size_t>(total_) + 2, 0);
  for (int f = 1; f <= total_ + 1; ++f)
    activeFrom_[static_cast<size_t>(f)] = activeFrom_[static_cast<size_t>(f) - 1] + count[static_cast<size_t>(f) - 1];
  active_.assign(static_cast<size_t>(activeFrom_.back()), 0);
  std::vector<int> next(activeFrom_.begin(), activeFrom_.end());
  for (size_t i = 0; i < placements_.size(); ++i) {
    const Placement& p = placements_[i];
    for (int f = std::max(1, p.from); f <= std::min(total_, p.to); ++f)
      active_[static_cast<size_t>(next[static_cast<size_t>(f)]++)] = static_cast<int>(i);
  }
  const auto span = [&](int f) {
    auto b = active_.begin() + activeFrom_[static_cast<size_t>(f)];
    return std::span<const int>(b, active_.begin() + activeFrom_[static_cast<size_t>(f) + 1]);
  };
  asBefore_.assign(static_cast<size_t>(total_) + 2, 0);
  for (int f = 2; f <= total_; ++f) {
    std::span<const int> a = span(f - 1), b = span(f);
    asBefore_[static_cast<size_t>(f)] = std::equal(a.begin(), a.end(), b.begin(), b.end()) ? 1 : 0;
  }
}

}  // namespace display
