#include "routines/mechanics/flagged_time_stop.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine_api/controllers.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/passage_guard.hpp"
#include "routines/mechanics/time_stop.hpp"

namespace routines {

namespace {

// The member on the clip that says the opponent's presentation has not been ended yet in this stop.
constexpr const char* kPending = "unbs";
constexpr const char* kLanding = "落地";
constexpr const char* kGuard = "防御";

// The runs of one owner's flagged time stops that have started and not yet reached their tail end: what a
// release and a tail end ask to know whether a later run of the same owner still stops time. The owner's
// root keeps them (member "$flaggedRuns"), so that they live and end with the fighter.
struct Run {
  std::weak_ptr<display::DisplayObject> clip;
  std::shared_ptr<const std::string> handler;  // the timeline's, shared: a start copies no text
  int tailEndAt = 0;
};
class Runs : public display::Object {
 public:
  std::string className() const override { return "routines::FlaggedTimeStopRuns"; }
  std::vector<Run> list;
};
constexpr const char* kRunsMember = "$flaggedRuns";

// The owner's runs, with those forgotten whose clip is gone or has left the display tree (the engine dropped
// it); null when the owner has started none.
Runs* runsOf(const display::DisplayObject& ownerRoot) {
  std::shared_ptr<Runs> runs = ownerRoot.get(kRunsMember).as<Runs>();
  if (!runs) return nullptr;
  std::erase_if(runs->list, [](const Run& r) {
    auto c = r.clip.lock();
    return !c || c->parent() == nullptr;
  });
  return runs.get();  // the root keeps it
}

Runs& startedRunsOf(display::DisplayObject& ownerRoot) {
  if (Runs* runs = runsOf(ownerRoot)) return *runs;
  auto runs = std::make_shared<Runs>();
  runs->list.reserve(16);  // a run that starts in a steady frame takes no heap
  ownerRoot.set(kRunsMember, display::Value::keep(runs));
  return *runs;
}

// Does a run of the same owner other than `clip` (none: any run) still hold the opponent (its step
// registered), or, with `orTail`, still stand short of its tail end.
bool otherRunOf(const display::Clip* clip, const display::DisplayObject& ownerRoot, bool orTail) {
  Runs* runs = runsOf(ownerRoot);
  if (runs == nullptr) return false;
  for (const Run& r : runs->list) {
    auto c = r.clip.lock();
    if (c.get() == clip) continue;
    display::Clip* other = c->asClip();
    if (other == nullptr) continue;
    if (other->hasFrameHandler(*r.handler)) return true;
    if (orTail && other->currentFrame() < r.tailEndAt) return true;
  }
  return false;
}

display::Clip& ownerRoot(api::AttackerCtrler& a) {
  std::shared_ptr<api::FighterCtrler> fc = a.owner_fighter_ctrler();
  return display::require(display::require(fc, "owner_fighter_ctrler").self(), "self");
}

bool hittableAfterRelease(int state) {
  return state < api::action_state::dash || state == api::action_state::counter || state == api::action_state::guarding;
}

// The key of the watch below on the owner's root.
// Short enough to be kept within its string.
constexpr const char* kHittableWatch = "velMoraHitWatch";

// A release that finds the owner in a state that keeps it unhittable (a dash, being hit ...) leaves it so;
// nothing else would ever let it be hit again. This watch (a passage guard armed on the owner's root) makes it
// hittable on the first frame on which its state is one that a release makes hittable (it stands, attacks,
// guards ...), unless a later run of the same owner holds by then: that run keeps the owner unhittable and
// its own release decides. The watch lives on the root, so it outlives the stop clip and ends with the
// fighter's root; it holds the owner's Fighter weakly and reads the state without a call, so that the trace
// shows only its one write.
//
// The watch's row and the owner's Fighter, held weakly, stand in one recycled block; its callables hold a
// plain pointer to the block, small enough to be kept within them, so arming takes no heap once a block of
// its size has come and gone.
struct HittableWatch {
  PassageGuard guard;
  std::weak_ptr<api::Fighter> own;
};

void armHittableWatch(display::Clip& root, const std::shared_ptr<api::Fighter>& own) {
  if (root.hasFrameHandler(kHittableWatch)) return;  // armed already: nothing changes
  auto watch = std::allocate_shared<HittableWatch>(display::Recycling<HittableWatch>{});
  const HittableWatch* w = watch.get();
  watch->own = own;
  watch->guard = PassageGuard{
      .handler = kHittableWatch,
      .undo =
          [w](display::Clip&) {
            if (std::shared_ptr<api::Fighter> f = w->own.lock()) f->setIsAllowBeHit(true);
          },
      .until =
          [w](display::Clip& root) {
            std::shared_ptr<api::Fighter> f = w->own.lock();
            if (!f || otherRunOf(nullptr, root, false)) return GuardStep::end;
            return hittableAfterRelease(f->actionState()) ? GuardStep::undo : GuardStep::keep;
          },
  };
  // The guard shares the block's life.
  armGuard(root, std::shared_ptr<const PassageGuard>(watch, &watch->guard));
}

// Runs a piece of the release on its own, so that a missing object ends that piece only.
void piece(display::Clip& clip, const char* what, display::FunctionRef<void()> body) {
  display::runGuarded(&clip, what, body);
}

// The release, after the step's removal.
void release(display::Clip& clip, FreezeTarget& opponent) {
  api::AttackerCtrler& a = attackerCtrler(clip);
  display::Clip& root = ownerRoot(a);
  if (otherRunOf(&clip, root, false)) return;  // a later run of the owner holds on and releases
  root.set(time_stop_flag::velMora, false);
  piece(clip, "flagged time stop: super slot", [&] {
    const std::string label = opponent.body().currentLabel();
    if (label == api::label::standing || label == kGuard)
      display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").setBishaSUPER();
  });
  piece(clip, "flagged time stop: own fighter", [&] {
    std::shared_ptr<api::Fighter> own = opponent.fighter().getCurrentTarget();
    if (hittableAfterRelease(display::require(own, "getCurrentTarget").actionState()))
      own->setIsAllowBeHit(true);
    else
      armHittableWatch(root, own);
  });
  piece(clip, "flagged time stop: opponent", [&] {
    releaseFreeze(
        opponent,
        {.gravityBack = true, .landOn = kLanding, .guard = FreezeRelease::Guard::contains, .spares = HurtList::all});
  });
  root.set(time_stop_flag::fd, false);
}

// The stop itself: the opponent reached through its Fighter, the owner kept unhittable first on every run,
// the frame-hold step, and the release above.
TimeStop stopOf(const FlaggedTimeStop& row) {
  return TimeStop{.handler = row.handler,
                  .reach = Reach::fighter,
                  .ownerUnhittable = true,
                  .freezeStart = row.startAt,
                  .freezeEnd = row.releaseAt,
                  .step = frameHoldStep({}, kPending),
                  .release = release};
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
  auto handler = std::make_shared<const std::string>(row.handler);
  const int tailEndAt = row.tailEndAt;
  // The owner's list of runs is made on the frame the clip comes (no frame is steady that adds a clip), not
  // on the start frame: a clip off any owner is left alone here.
  timeline.at(1, [](display::Clip& c) {
    const display::Value* a = c.lookup(api::member::attacker_ctrler);
    api::AttackerCtrler* ctrler = a != nullptr ? a->ptr<api::AttackerCtrler>() : nullptr;
    if (ctrler == nullptr) return;
    std::shared_ptr<api::FighterCtrler> fc = ctrler->owner_fighter_ctrler();
    if (!fc) return;
    if (std::shared_ptr<display::Clip> root = fc->self()) startedRunsOf(*root);
  });
  timeline.at(row.startAt, [](display::Clip& c) { ownerRoot(attackerCtrler(c)).set(time_stop_flag::velMora, true); });
  addTimeStop(timeline, stopOf(row));
  timeline.at(row.startAt, [handler, tailEndAt](display::Clip& c) {
    display::Clip& root = ownerRoot(attackerCtrler(c));
    startedRunsOf(root).list.push_back({c.self(), handler, tailEndAt});
    c.set(kPending, true);
    root.set(time_stop_flag::fd, true);
    root.set(time_stop_flag::shiting, true);
  });
  timeline.at(row.tailEndAt, [](display::Clip& c) {
    display::Clip& root = ownerRoot(attackerCtrler(c));
    if (!otherRunOf(&c, root, true)) root.set(time_stop_flag::shiting, false);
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
