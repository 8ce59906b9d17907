#include "routines/flagged_time_stop.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine_api/controllers.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/cooldown.hpp"
#include "routines/time_stop.hpp"

namespace routines {

namespace {

// The member on the clip that says the opponent's presentation has not been ended yet in this stop.
constexpr const char* kPending = "unbs";
constexpr const char* kLanding = "落地";
constexpr const char* kGuard = "防御";

// The runs of flagged time stops that have started and not yet reached their tail end, over every owner:
// what a release and a tail end ask to know whether a later run of the same owner still stops time.
struct Run {
  std::weak_ptr<display::DisplayObject> clip;
  std::weak_ptr<display::DisplayObject> ownerRoot;
  std::string handler;
  int tailEndAt = 0;
};
std::vector<Run>& runs() {
  static std::vector<Run> list;
  return list;
}

// Forgets the runs whose clip is gone or has left the display tree (the engine dropped it).
void prune() {
  std::erase_if(runs(), [](const Run& r) {
    auto c = r.clip.lock();
    return !c || c->parent() == nullptr;
  });
}

// Does another run of the same owner still hold the opponent (its step registered), or, with `orTail`,
// still stand short of its tail end.
bool otherRunOf(const display::Clip& clip, const display::DisplayObject& ownerRoot, bool orTail) {
  prune();
  for (const Run& r : runs()) {
    auto c = r.clip.lock();
    if (c.get() == &clip || r.ownerRoot.lock().get() != &ownerRoot) continue;
    display::Clip* other = c->asClip();
    if (other == nullptr) continue;
    if (other->hasFrameHandler(r.handler)) return true;
    if (orTail && other->currentFrame() < r.tailEndAt) return true;
  }
  return false;
}

display::Clip& ownerRoot(api::AttackerCtrler& a) {
  std::shared_ptr<api::FighterCtrler> fc = a.owner_fighter_ctrler();
  return display::require(display::require(fc, "owner_fighter_ctrler").self(), "self");
}

// The own fighter: the opponent's Fighter asked for its opponent.
api::Fighter& ownFighter(FreezeTarget& opponent) {
  return display::require(opponent.fighter().getCurrentTarget(), "getCurrentTarget");
}

bool hittableAfterRelease(int state) {
  return state < api::action_state::dash || state == api::action_state::counter || state == api::action_state::guarding;
}

// Runs a piece of the release on its own, so that a missing object ends that piece only.
void piece(display::Clip& clip, const char* what, display::FunctionRef<void()> body) {
  display::runGuarded(&clip, what, body);
}

void release(display::Clip& clip, const FlaggedTimeStop& row) {
  // This run's step ends here whatever follows; while a later run of the owner holds, that run releases.
  clip.removeFrameHandler(row.handler);
  api::AttackerCtrler& a = attackerCtrler(clip);
  display::Clip& root = ownerRoot(a);
  if (otherRunOf(clip, root, false)) return;
  root.set(time_stop_flag::velMora, false);
  FreezeTarget opponent = opponentOf(a);
  piece(clip, "flagged time stop: super slot", [&] {
    const std::string label = opponent.body().currentLabel();
    if (label == api::label::standing || label == kGuard)
      display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").setBishaSUPER();
  });
  piece(clip, "flagged time stop: own fighter", [&] {
    api::Fighter& own = ownFighter(opponent);
    if (hittableAfterRelease(own.actionState())) own.setIsAllowBeHit(true);
  });
  piece(clip, "flagged time stop: opponent", [&] {
    api::FighterMcCtrler& mc = opponent.mc();
    mc.isApplyG(true);
    mc.setTouchFloor(kLanding, true);
    releaseFreeze(opponent, {.guard = FreezeRelease::Guard::contains, .spares = HurtList::all});
  });
  root.set(time_stop_flag::fd, false);
}

[[noreturn]] void bad(const FlaggedTimeStop& row, const std::string& what) {
  throw std::invalid_argument("flagged time stop " +
                              (row.handler.empty() ? std::string("(no handler key)") : row.handler) + ": " + what);
}

void validate(const FlaggedTimeStop& row, int total) {
  if (row.handler.empty()) bad(row, "the freeze step needs a handler key");
  if (row.startAt < 1) bad(row, "start " + std::to_string(row.startAt) + " is before the clip's frame 1");
  if (row.releaseAt <= row.startAt)
    bad(row, "release " + std::to_string(row.releaseAt) + " is not after start " + std::to_string(row.startAt));
  if (row.tailEndAt <= row.releaseAt)
    bad(row, "tail end " + std::to_string(row.tailEndAt) + " is not after release " + std::to_string(row.releaseAt));
  if (row.tailEndAt > total)
    bad(row,
        "tail end " + std::to_string(row.tailEndAt) + " lies outside the clip's frames 1 to " + std::to_string(total));
}

}  // namespace

bool timeStopFlag(const display::Clip& root, const char* flag) { return root.get(flag).isTrue(); }

void addFlaggedTimeStop(display::Timeline& timeline, const FlaggedTimeStop& row) {
  validate(row, timeline.totalFrames());
  auto shared = std::make_shared<const FlaggedTimeStop>(row);
  auto hold = std::make_shared<const FreezeWork>(frameHoldStep({}, kPending));

  timeline.at(row.startAt, [shared, hold](display::Clip& c) {
    display::Clip& root = ownerRoot(attackerCtrler(c));
    root.set(time_stop_flag::velMora, true);
    display::Clip* clip = &c;  // the handler lives on the clip and ends with it
    c.addFrameHandler(shared->handler, [clip, hold] {
      FreezeTarget opponent = opponentOf(attackerCtrler(*clip));
      ownFighter(opponent).setIsAllowBeHit(false);
      (*hold)(*clip, opponent);
    });
    prune();
    runs().push_back({c.self(), root.self(), shared->handler, shared->tailEndAt});
    c.set(kPending, true);
    root.set(time_stop_flag::fd, true);
    root.set(time_stop_flag::shiting, true);
  });
  timeline.at(row.releaseAt, [shared](display::Clip& c) { release(c, *shared); });
  timeline.at(row.tailEndAt, [](display::Clip& c) {
    display::Clip& root = ownerRoot(attackerCtrler(c));
    if (!otherRunOf(c, root, true)) root.set(time_stop_flag::shiting, false);
  });
}

std::shared_ptr<display::Timeline> flaggedTimeStopTimeline(const FlaggedTimeStop& row) {
  auto t = std::make_shared<display::Timeline>(row.frames > 0 ? row.frames : std::max(1, row.tailEndAt));
  addFlaggedTimeStop(*t, row);
  return t;
}

display::Factory flaggedTimeStopClip(const FlaggedTimeStop& row, std::string className) {
  return attackerClipOf(flaggedTimeStopTimeline(row), std::move(className));
}

}  // namespace routines
