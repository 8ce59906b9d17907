// The clip: a display object that plays a timeline.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/detail.hpp"
#include "display/display.hpp"

namespace display {

using detail::frameOf;
using detail::g_runners;

namespace {
const std::shared_ptr<const Timeline>& emptyTimeline() {
  static const auto t = std::make_shared<const Timeline>(1);
  return t;
}
}  // namespace

Clip::Clip(std::shared_ptr<const Timeline> timeline, std::string className)
    : DisplayObject(std::move(className)), timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
  current_ = 0;  // nothing shown until the clip starts
}

Clip::Clip(std::shared_ptr<const Timeline> timeline, std::shared_ptr<const std::string> className)
    : DisplayObject(std::move(className)), timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
  current_ = 0;
}

int Clip::resolve(const std::string& label) const {
  int f = timeline_->frameOf(label);
  if (f == 0) missing("label \"" + label + "\" in \"" + name() + "\"");
  return f;
}

void Clip::gotoAndPlay(int frame) { requestGoto(frame, true); }
void Clip::gotoAndPlay(const std::string& label) { requestGoto(resolve(label), true); }
void Clip::gotoAndStop(int frame) { requestGoto(frame, false); }
void Clip::gotoAndStop(const std::string& label) { requestGoto(resolve(label), false); }

void Clip::nextFrame() {
  if (currentFrame() < totalFrames())
    requestGoto(currentFrame() + 1, false);
  else
    playing_ = false;
}

void Clip::prevFrame() {
  if (currentFrame() > 1)
    requestGoto(currentFrame() - 1, false);
  else
    playing_ = false;
}

void Clip::requestGoto(int frame, bool play) {
  frame = std::clamp(frame, 1, totalFrames());
  if (scriptDepth_ > 0) {
    // Inside the clip's own script: the jump takes effect once that script is done; the last one wins.
    pending_ = {frame, play};
    return;
  }
  auto keep = weak_from_this().lock();
  started_ = true;
  playing_ = play;
  // The frame shown: no script runs, and a playing clip still advances this frame as it would have.
  if (frame == current_) return;
  movedAt_ = frameOf(*this);
  runFrom(frame);
}

void Clip::start() {
  if (started_) return;
  auto keep = weak_from_this().lock();
  started_ = true;
  movedAt_ = frameOf(*this);
  runFrom(1);
}

void Clip::advance() {
  if (!started_) {
    start();
    return;
  }
  std::uint64_t now = frameOf(*this);
  if (movedAt_ == now) return;  // already moved during this frame
  movedAt_ = now;
  if (!playing_ || totalFrames() <= 1) return;
  auto keep = weak_from_this().lock();
  runFrom(current_ >= totalFrames() ? 1 : current_ + 1);
}

bool Clip::budget() {
  std::uint64_t now = frameOf(*this);
  // Off any stage there is no displayed frame: each outside call starts a fresh budget.
  bool fresh = stage() == nullptr ? g_runners.empty() && scriptDepth_ == 0 : runsFrame_ != now;
  if (fresh) {
    runsFrame_ = now;
    runs_ = 0;
    exhausted_ = false;
  }
  if (exhausted_) return false;
  if (++runs_ > kMaxRunsPerFrame) {
    exhausted_ = true;
    Diagnostics::of(this).report("clip \"" + name() + "\" (" + className() + ") ran more than " +
                                 std::to_string(kMaxRunsPerFrame) + " frame scripts in one frame, at frame " +
                                 std::to_string(current_) + ": stopped for this frame");
    return false;
  }
  return true;
}

void Clip::runFrom(int frame) {
  int target = frame;
  for (;;) {
    if (!budget()) {
      pending_.reset();
      return;
    }
    enter(target);
    if (!pending_) return;
    auto [f, play] = *pending_;
    pending_.reset();
    playing_ = play;
    if (f == current_) return;
    target = f;
  }
}

void Clip::enter(int frame) {
  int from = current_;
  current_ = frame;
  updatePlacements(from, frame);
  const std::vector<Script>* scripts = timeline_->scriptsAt(frame);
  if (scripts == nullptr) return;
  ++scriptDepth_;
  runGuarded(
      this, [&] { return name() + " frame " + std::to_string(frame); },
      [&] {
        for (const Script& s : *scripts) s(*this);
      });
  --scriptDepth_;
}

void Clip::updatePlacements(int from, int to) {
  const auto& all = timeline_->placements();
  if (all.empty()) return;
  // One frame on, onto a frame that places what the frame left did: every instance stays as it stands,
  // if each got made and the timeline has had no placement added since.
  const std::uint64_t version = timeline_->placementsVersion();
  if (to == from + 1 && placedAll_ && placedVersion_ == version && timeline_->placesAsBefore(to)) return;
  placedVersion_ = version;
  placedAll_ = true;
  // Instances whose run the playhead left go; those still in their run stay (and move if the
  // placement changed).
  for (auto it = placed_.begin(); it != placed_.end();) {
    const Timeline::Placement* p = timeline_->placementOf(it->id, to);
    auto inst = it->instance.lock();
    if (p != nullptr && p->run == it->run) {
      int index = static_cast<int>(p - all.data());
      if (index != it->placement && inst && inst->parent() == this) {
        inst->x = p->where.x;
        inst->y = p->where.y;
        inst->scaleX = p->where.scaleX;
        inst->scaleY = p->where.scaleY;
        inst->rotation = p->where.rotation;
        inst->visible = p->where.visible;
      }
      it->placement = index;
      ++it;
      continue;
    }
    if (inst && inst->parent() == this) removeChild(*inst);
    it = placed_.erase(it);
  }
  for (int index : timeline_->activeAt(to)) {
    const Timeline::Placement& p = all[static_cast<size_t>(index)];
    if (std::any_of(placed_.begin(), placed_.end(), [&](const Placed& pl) { return pl.id == p.id; })) continue;
    std::shared_ptr<DisplayObject> inst = p.make ? p.make() : std::make_shared<Clip>();
    if (!inst) {
      placedAll_ = false;  // asked again on the next frame
      continue;
    }
    inst->setName(p.name);
    inst->x = p.where.x;
    inst->y = p.where.y;
    inst->scaleX = p.where.scaleX;
    inst->scaleY = p.where.scaleY;
    inst->rotation = p.where.rotation;
    inst->visible = p.where.visible;
    // Depth: above the placed instances that come earlier in the timeline's order, searched from the top
    // (the timeline's order is mostly the depth order: the first child met is nearly always the one). An
    // address alone does not tell: a block of an instance gone may hold another object now.
    const auto earlier = [&](const DisplayObject* c) {
      for (const Placed& pl : placed_)
        if (pl.address == c && pl.placement < index && !pl.instance.expired()) return true;
      return false;
    };
    int at = numChildren();
    while (at > 0 && !earlier(childAt(at - 1))) --at;
    placed_.push_back({p.id, inst, inst.get(), p.run, index});
    attach(inst, at);
  }
}

}  // namespace display
