#include "routines/mechanics/time_stop.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/owner.hpp"
#include "routines/mechanics/passage_guard.hpp"

namespace routines {

namespace {

constexpr std::string_view kGuard = "防御";
constexpr std::array<std::string_view, 3> kStandingSet{api::label::standing, api::label::walk, "落地"};

bool guardMatches(std::string_view label, FreezeRelease::Guard guard) {
  switch (guard) {
    case FreezeRelease::Guard::none:
      return false;
    case FreezeRelease::Guard::contains:
      return label.find(kGuard) != std::string_view::npos;
    case FreezeRelease::Guard::beginsWith:
      return label.substr(0, kGuard.size()) == kGuard;
  }
  return false;
}

[[noreturn]] void bad(const TimeStop& row, const std::string& what) {
  throw std::invalid_argument("time stop " + (row.handler.empty() ? std::string("(no handler key)") : row.handler) +
                              ": " + what);
}

void validate(const TimeStop& row, int total) {
  if (row.handler.empty()) bad(row, "the freeze step needs a handler key");
  if (!row.step) bad(row, "no freeze step");
  auto inside = [&](int frame, const char* what) {
    if (frame < 1 || frame > total)
      bad(row, std::string(what) + " " + std::to_string(frame) + " lies outside the clip's frames 1 to " +
                   std::to_string(total));
  };
  inside(row.freezeStart, "freeze start");
  inside(row.freezeEnd, "freeze end");
  if (row.reach == Reach::assist) {
    if (row.freezeStart < 2)
      bad(row, "an assist's freeze cannot start on frame 1, where the assist rests between calls");
    if (!row.ownerSlots.empty()) bad(row, "an assist closes no owner slots: only an attacker clip's ban does");
  }
  if (row.freezeEnd <= row.freezeStart)
    bad(row, "freeze end " + std::to_string(row.freezeEnd) + " is not after freeze start " +
                 std::to_string(row.freezeStart));
}

// The opponent of the row's clip, by its reach.
FreezeTarget opponentFor(display::Clip& clip, const TimeStop& row) {
  if (row.reach == Reach::assist) return opponentOf(assisterCtrler(clip));
  return opponentOf(attackerCtrler(clip), row.reach);
}

// One run of the clip's handler after the owner's slots: the owner kept unhittable, the step, then the extra
// work.
void runFreeze(display::Clip& clip, const TimeStop& row) {
  FreezeTarget opponent = opponentFor(clip, row);
  if (row.ownerUnhittable)
    display::require(opponent.fighter().getCurrentTarget(), "getCurrentTarget").setIsAllowBeHit(false);
  row.step(clip, opponent);
  if (row.extra) row.extra(clip, opponent);
}

void release(display::Clip& clip, const TimeStop& row) {
  clip.removeFrameHandler(row.handler);
  if (!row.release) return;
  FreezeTarget opponent = opponentFor(clip, row);
  row.release(clip, opponent);
}

}  // namespace

bool showsHurtState(std::string_view label, HurtList list) {
  const std::size_t n = list == HurtList::all ? api::label::kHurtLabels.size() : 5;
  const auto* end = api::label::kHurtLabels.begin() + n;
  return std::find(api::label::kHurtLabels.begin(), end, label) != end;
}

bool inStandingSet(std::string_view label) {
  return std::find(kStandingSet.begin(), kStandingSet.end(), label) != kStandingSet.end();
}

FreezeTarget opponentOf(api::FighterCtrler& owner, Reach road) {
  api::FighterCtrler* o = &owner;
  auto root = [o]() -> display::Clip& { return display::require(o->target(), "target"); };
  auto fighter = [o]() -> api::Fighter& { return display::require(o->getTargetSP(), "getTargetSP"); };
  FreezeTarget t{.body = [root]() -> display::Clip& { return bodyOf(root()); }, .fighter = fighter};
  if (road == Reach::fighter) {
    auto ctrler = [fighter]() -> api::FighterCtrler& { return display::require(fighter().getCtrler(), "getCtrler"); };
    t.mc = [ctrler]() -> api::FighterMcCtrler& { return display::require(ctrler().getMcCtrl(), "getMcCtrl"); };
    t.effect = [ctrler]() -> api::EffectCtrler& { return display::require(ctrler().getEffectCtrl(), "getEffectCtrl"); };
  } else {
    // Read where the root keeps them, cast once per value: a lock reaches them several times on every frame.
    t.mc = [root]() -> api::FighterMcCtrler& {
      return memberObject<api::FighterMcCtrler>(root(), api::member::mc_ctrler);
    };
    t.effect = [root]() -> api::EffectCtrler& {
      return memberObject<api::EffectCtrler>(root(), api::member::effect_ctrler);
    };
  }
  return t;
}

FreezeTarget opponentOf(api::AttackerCtrler& clip, Reach road) {
  return opponentOf(display::require(clip.owner_fighter_ctrler(), "owner_fighter_ctrler"), road);
}

display::Clip& targetBody(api::AssisterCtrler& assist) {
  return opponentOf(display::require(assist.owner_fighter_ctrler(), "owner_fighter_ctrler")).body();
}

FreezeTarget opponentOf(api::AssisterCtrler& assist) {
  api::AssisterCtrler* a = &assist;
  return FreezeTarget{
      .body = [a]() -> display::Clip& { return targetBody(*a); },
      .mc = [a]() -> api::FighterMcCtrler& { return targetMc(*a); },
      .effect = [a]() -> api::EffectCtrler& {
        return display::require(targetCtrler(*a).getEffectCtrl(), "getEffectCtrl");
      },
      .fighter = [a]() -> api::Fighter& { return target(*a); },
  };
}

bool signalsTimeStop(api::FighterMcCtrler& fighter) { return fighter.getAttacker(kTimeStopSignal) != nullptr; }

void resetActionFlags(api::FighterMcCtrler& opponent, FlagReset form, api::NullableLabel hurt) {
  api::FighterAction& a = display::require(opponent.getAction(), "getAction");
  const bool guards = form != FlagReset::frameHold;
  if (guards) a.setIsDefensing(false);
  a.setIsDashing(false);
  if (guards) a.setIsDefenseHiting(false);
  a.setAirMove(false);
  if (form != FlagReset::keepHurt) a.setHurtAction(std::move(hurt));
}

void bankLoss(api::Fighter& target, double reference, double& bank) {
  const double hp = target.hp();
  if (hp < reference) {
    target.setHp(reference);
    // What the write handed back: once the match is decided (the target knocked out) the engine refuses
    // it, and the bank stops where it stood.
    bank += std::max(0.0, target.hp() - hp);
  }
}

void takeBank(api::Fighter& target, double bank) { target.setHp(std::max(0.0, target.hp() - bank)); }

bool pauseFreeze(FreezeTarget& opponent, const PauseFreeze& how) {
  display::Clip& body = opponent.body();
  if (showsHurtState(body.currentLabel(), how.spares)) {
    // Being hit or down: the reaction plays on, also one that a hold of an earlier run had stopped.
    if (how.playOnWhenSpared) opponent.mc().gotoAndPlay(body.currentFrame());
    return false;
  }
  api::FighterMcCtrler& mc = opponent.mc();
  mc.stop();
  opponent.effect().endBisha();
  mc.endAct();
  mc.stopMove();
  mc.dashStop();
  resetActionFlags(mc, FlagReset::full);
  return true;
}

bool frameHoldFreeze(FreezeTarget& opponent, bool& pending, const FrameHold& how) {
  display::Clip& body = opponent.body();
  bool held = false;
  if (!showsHurtState(body.currentLabel(), how.spares)) {
    api::FighterMcCtrler& mc = opponent.mc();
    mc.gotoAndStop(body.currentFrame());
    mc.isApplyG(false);
    mc.stopMove();
    mc.dashStop();
    if (pending) {
      bool presenting = false;
      if (how.endBishaWhen) {
        presenting = how.endBishaWhen(opponent);
      } else {
        const int state = opponent.fighter().actionState();
        presenting = state == api::action_state::special || state == api::action_state::super;
      }
      if (presenting) {
        pending = false;
        opponent.effect().endBisha();
      }
    }
    resetActionFlags(mc, FlagReset::frameHold);
    held = true;
  }
  if (how.markActing) {
    opponent.mc().endAct();
    if (how.superState) opponent.fighter().setActionState(api::action_state::super);
  }
  return held;
}

void releaseFreeze(FreezeTarget& opponent, const FreezeRelease& how) {
  if (how.gravityBack) opponent.mc().isApplyG(true);
  if (how.landOn) opponent.mc().setTouchFloor(*how.landOn, true);
  display::Clip& body = opponent.body();
  const std::string label = body.currentLabel();
  if (inStandingSet(label) || guardMatches(label, how.guard)) {
    opponent.mc().idle();
    return;
  }
  if (how.spares && showsHurtState(label, *how.spares)) return;
  opponent.mc().gotoAndPlay(body.currentFrame());
}

bool standingLockFreeze(FreezeTarget& opponent, const StandingLock& how) {
  opponent.mc().isApplyG(how.gravity);
  display::Clip& body = opponent.body();
  if (showsHurtState(body.currentLabel(), HurtList::all)) {
    opponent.mc().gotoAndPlay(body.currentFrame());
    return false;
  }
  api::FighterMcCtrler& mc = opponent.mc();
  mc.gotoAndPlay(std::string(api::label::standing));
  opponent.effect().endBisha();
  mc.endAct();
  mc.stopMove();
  mc.dashStop();
  resetActionFlags(mc, FlagReset::full);
  return true;
}

FreezeWork pauseFreezeStep(PauseFreeze how) {
  return [how](display::Clip&, FreezeTarget& opponent) { pauseFreeze(opponent, how); };
}

FreezeWork frameHoldStep(FrameHold how, std::string pendingMember) {
  return [how = std::move(how), key = std::move(pendingMember)](display::Clip& clip, FreezeTarget& opponent) {
    const display::Value flag = clip.get(key);
    bool pending = !(flag.isBool() && !flag.isTrue());
    frameHoldFreeze(opponent, pending, how);
    clip.set(key, display::Value(pending));
  };
}

FreezeWork releaseStep(FreezeRelease how) {
  return [how](display::Clip&, FreezeTarget& opponent) { releaseFreeze(opponent, how); };
}

FreezeWork standingLockStep(StandingLock how) {
  return [how](display::Clip&, FreezeTarget& opponent) { standingLockFreeze(opponent, how); };
}

FreezeWork idleStep() {
  return [](display::Clip&, FreezeTarget& opponent) { opponent.mc().idle(); };
}

FreezeWork inTurn(std::vector<FreezeWork> works) {
  return [works = std::move(works)](display::Clip& clip, FreezeTarget& opponent) {
    for (const FreezeWork& w : works)
      if (w) w(clip, opponent);
  };
}

void addTimeStop(display::Timeline& timeline, const TimeStop& row) {
  validate(row, timeline.totalFrames());
  auto shared = std::make_shared<const TimeStop>(row);

  if (row.reach == Reach::assist) {
    // Back on frame 1 with the stop still running: the call ended before freezeEnd.
    timeline.at(1, [shared](display::Clip& c) { endTimeStop(c, *shared); });
  }
  if (!row.ownerSlots.empty()) {
    // A time stop that also closes owner slots is a cooldown clip whose ban handler freezes the opponent
    // after the ban: the same registration, span and order of work.
    addCooldown(timeline, Cooldown{
                              .handler = row.handler,
                              .slots = row.ownerSlots,
                              .banStart = row.freezeStart,
                              .banEnd = {row.freezeEnd},
                              .after = [shared](display::Clip& c, api::AttackerCtrler&) { runFreeze(c, *shared); },
                          });
  } else {
    timeline.at(row.freezeStart, [shared](display::Clip& c) {
      display::Clip* clip = &c;  // the handler lives on the clip and ends with it
      c.addFrameHandler(shared->handler, [clip, shared] {
        // An assist resting on frame 1 while the stop runs: frame 1's script could not end it (its run
        // stopped before); the stop ends now.
        if (shared->reach == Reach::assist && clip->currentFrame() == 1 && !clip->isPlaying()) {
          endTimeStop(*clip, *shared);
          return;
        }
        runFreeze(*clip, *shared);
      });
    });
    timeline.at(row.freezeEnd, [key = row.handler](display::Clip& c) { c.removeFrameHandler(key); });
  }

  if (row.release) {
    timeline.at(row.freezeEnd, [shared](display::Clip& c) {
      FreezeTarget opponent = opponentFor(c, *shared);
      shared->release(c, opponent);
    });
  }
}

void endTimeStop(display::Clip& clip, const TimeStop& row) {
  if (clip.hasFrameHandler(row.handler)) release(clip, row);
}

TimeStop pauseFreezeWithRelease(int release, int frames) {
  return {
      .freezeStart = 3,
      .freezeEnd = release,
      .step = pauseFreezeStep({.spares = HurtList::all, .playOnWhenSpared = true}),
      .release = releaseStep({.guard = FreezeRelease::Guard::beginsWith, .spares = HurtList::firstFive}),
      .frames = frames,
  };
}

std::shared_ptr<display::Timeline> timeStopTimeline(const TimeStop& row) {
  auto t = std::make_shared<display::Timeline>(row.frames > 0 ? row.frames : std::max(1, row.freezeEnd));
  addTimeStop(*t, row);
  return t;
}

namespace {

constexpr const char* kLockWatchMember = "$lockWatch";

// A standing-lock stop that leaves the fight before its end frame (the engine drops it, the owner's list is
// cleared) would leave its owner's root flag set, the opponent's gravity as the lock wrote it and the owner in
// the form it switched to for the stop, a form whose body may be one that no hit reaches. From the frame that
// sets the flag, a watch on the owner's root (a passage guard, keyed by the clip) looks on every frame
// whether the clip is still in the fight; once it is not, it makes the end that the clip did not: the flag
// false, the opponent's gravity on, and the owner switched to the end's form frame unless it shows it. The
// clip's own end frame ends the watch first. A clip off any stage, or watched already, is left alone.
//
// The watch's row, its undo and its test are made in one recycled block that also holds what they read (the
// shared stop row, the clip held weakly): the callables hold a plain pointer to the block, small enough to be
// kept within them, so arming takes no heap once a block of its size has come and gone. The key is short
// enough to be kept within its string.
struct LockWatch {
  PassageGuard guard;
  std::shared_ptr<const StandingLockStop> stop;
  std::weak_ptr<display::DisplayObject> clip;
};

void armEarlyLeave(display::Clip& clip, display::Clip& ownerRoot, const std::shared_ptr<const StandingLockStop>& row) {
  display::Stage* stage = clip.stage();
  if (stage == nullptr || clip.get(kLockWatchMember).isText()) return;
  std::string key = stage->uniqueKey("lockWatch");  // one per clip for its life
  clip.set(kLockWatchMember, display::Value(key));
  auto watch = std::allocate_shared<LockWatch>(display::Recycling<LockWatch>{});
  const LockWatch* w = watch.get();
  watch->stop = row;
  watch->clip = clip.self();
  watch->guard = PassageGuard{
      .handler = std::move(key),
      .undo =
          [w](display::Clip& root) {
            root.set(w->stop->ownerFlag, display::Value(false));
            api::FighterCtrler& owner =
                root.get(api::member::fighter_ctrler).need<api::FighterCtrler>(api::member::fighter_ctrler);
            if (root.currentFrame() != w->stop->toForm) owner.doZarvu(w->stop->toForm);
            opponentOf(owner).mc().isApplyG(true);
          },
      .until =
          [w](display::Clip&) {
            std::shared_ptr<display::DisplayObject> c = w->clip.lock();
            return c && c->stage() != nullptr ? GuardStep::keep : GuardStep::undo;
          },
  };
  // The guard shares the block's life.
  armGuard(ownerRoot, std::shared_ptr<const PassageGuard>(watch, &watch->guard));
}

void endEarlyLeave(display::Clip& clip, display::Clip& ownerRoot) {
  const display::Value key = clip.get(kLockWatchMember);
  if (!key.isText()) return;
  disarmGuard(ownerRoot, PassageGuard{.handler = key.text()});
  clip.set(kLockWatchMember, display::Value(false));
}

}  // namespace

std::shared_ptr<display::Timeline> standingLockTimeline(const StandingLockStop& row) {
  auto bad = [&](const std::string& what) {
    throw std::invalid_argument("standing-lock time stop " +
                                (row.handler.empty() ? std::string("(no handler key)") : row.handler) + ": " + what);
  };
  if (row.handler.empty()) bad("the freeze step needs a handler key");
  if (row.ownerFlag.empty()) bad("no owner root flag to mark the stop with");
  if (row.endLabel.empty()) bad("no label to send the opponent to at the end");
  if (row.freezeEnd < 4) bad("freeze end " + std::to_string(row.freezeEnd) + " leaves no run after frame 3");
  if (row.toForm < 2) bad("form frame " + std::to_string(row.toForm) + " is not a form frame (2 or more)");

  auto t = std::make_shared<display::Timeline>(row.freezeEnd + 2);
  auto ownerRoot = [](display::Clip& c) -> display::Clip& {
    api::FighterCtrler& owner = display::require(attackerCtrler(c).owner_fighter_ctrler(), "owner_fighter_ctrler");
    return display::require(owner.self(), "self");
  };
  // Shared with the watch that frame 2 starts: the watch copies no text of it.
  auto shared = std::make_shared<const StandingLockStop>(row);
  t->at(2, [shared, ownerRoot](display::Clip& c) {
    display::Clip& root = ownerRoot(c);
    root.set(shared->ownerFlag, display::Value(true));
    armEarlyLeave(c, root, shared);
  });
  addTimeStop(*t, TimeStop{.handler = row.handler,
                           .freezeStart = 3,
                           .freezeEnd = row.freezeEnd,
                           .step = standingLockStep(row.lock),
                           .frames = row.freezeEnd + 2});
  t->at(row.freezeEnd + 1, [row, ownerRoot](display::Clip& c) {
    display::Clip& root = ownerRoot(c);
    endEarlyLeave(c, root);
    root.set(row.ownerFlag, display::Value(false));
    api::FighterCtrler& owner = display::require(attackerCtrler(c).owner_fighter_ctrler(), "owner_fighter_ctrler");
    opponentOf(owner).mc().gotoAndPlay(row.endLabel);
    owner.doZarvu(row.toForm);
  });
  t->at(row.freezeEnd + 2, [](display::Clip& c) { attackerCtrler(c).removeSelf(); });
  return t;
}

}  // namespace routines
