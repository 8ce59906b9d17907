/*
 * Builds the timelines, root members and frame scripts of an assist call. A new root holds a null
 * controller until its setter is called, and its timeline stops on frame 1, while the call itself
 * starts on frame 2. Scripts look the controller up on the clip when they run, so a timeline can
 * be built before any controller exists. The functions that take a row of settings check it while
 * the timeline is being built and throw std::invalid_argument before they place a script, which
 * leaves a timeline they were given unchanged.
 */
#include "routines/assist/assist.hpp"

#include <stdexcept>
#include <utility>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/mechanics/parts.hpp"

namespace routines {

namespace {

// Turns a function on the controller into a frame script. The lookup sits inside the returned
// lambda, so each run uses the controller the clip has at that moment.
template <class F>
Script onAssist(F f) {
  return [f = std::move(f)](display::Clip& c) { f(assisterCtrler(c)); };
}
// Like onAssist, but goes one step further to the controller's effect object, which is also
// fetched anew on each run and is required to be there.
template <class F>
Script onEffect(F f) {
  return [f = std::move(f)](display::Clip& c) { f(display::require(assisterCtrler(c).effect(), "effect")); };
}

// Frame 1 is refused because the timeline rests there between calls. With 40 frames, 2 and 40 pass
// while 1 and 41 throw.
void inside(const display::Timeline& t, int frame, const std::string& what, const std::string& row) {
  if (frame < 2 || frame > t.totalFrames())
    throw std::invalid_argument(row + ": " + what + " " + std::to_string(frame) +
                                " lies outside the call's frames 2 to " + std::to_string(t.totalFrames()));
}

// The order is strict: two steps on the same frame are refused too, so 20 after 20 throws and 21
// after 20 passes.
void after(int earlier, const char* earlierWhat, int later, const char* laterWhat, const std::string& row) {
  if (later <= earlier)
    throw std::invalid_argument(row + ": " + laterWhat + " " + std::to_string(later) + " is not after " + earlierWhat +
                                " " + std::to_string(earlier));
}

}  // namespace

void installAssistMembers(display::Clip& root, MoveRows moves) {
  root.set(api::member::assisterCtrler, display::Value::null());
  // The setter lives on the root; it keeps the root by address, not alive.
  display::Clip* raw = &root;
  // The callable owns the move rows and keeps them between calls, so every controller handed over
  // gets the full set of actions defined on it.
  root.set(api::handover::setAssistCtrler, display::Callable([raw, moves = std::move(moves)](display::Args a) {
             // The member must be written before the next line, which finds the controller through
             // the root. A call without arguments stores a default Value.
             raw->set(api::member::assisterCtrler, a.empty() ? display::Value() : a[0]);
             api::AssisterCtrler& ctrl = assisterCtrler(*raw);
             for (const Move& m : moves) ctrl.defineAction(m.name, m.def);
             return display::Value();
           }));
}

std::shared_ptr<display::Timeline> assistTimeline(int frames, display::Script resets) {
  if (frames < 2)
    throw std::invalid_argument("assist timeline: " + std::to_string(frames) +
                                " frames leave no frame for a call, which starts on frame 2");
  auto t = std::make_shared<display::Timeline>(frames);
  t->at(1, [](display::Clip& c) { c.stop(); });
  // An empty `resets` is left out; otherwise it runs on the resting frame, outside the frames of
  // the call.
  if (resets) t->at(1, std::move(resets));
  return t;
}

std::shared_ptr<display::Clip> newAssistRoot(std::shared_ptr<const display::Timeline> timeline, std::string className,
                                             MoveRows moves) {
  auto root = std::make_shared<display::Clip>(std::move(timeline), std::move(className));
  installAssistMembers(*root, std::move(moves));
  return root;
}

// Looks at the owner's side first and returns at once if it signals, so the opponent's root is
// only required when the owner does not. That root is reached through the owner's fighter
// controller and its target.
bool timeStopSignalled(api::AssisterCtrler& assist) {
  if (signalsTimeStop(display::require(assist.owner_mc_ctrler(), "owner_mc_ctrler"))) return true;
  display::Clip& opponentRoot =
      display::require(display::require(assist.owner_fighter_ctrler(), "owner_fighter_ctrler").target(), "target");
  return signalsTimeStop(opponentRoot.get(api::member::mc_ctrler).need<api::FighterMcCtrler>(api::member::mc_ctrler));
}

namespace assist {

using api::AssisterCtrler;
using api::EffectCtrler;

Script finish() {
  return onAssist([](AssisterCtrler& a) { a.finish(); });
}
Script removeSelf() {
  return onAssist([](AssisterCtrler& a) { a.removeSelf(); });
}
Script gotoAndPlay(api::FrameRef to) {
  return onAssist([to = std::move(to)](AssisterCtrler& a) { a.gotoAndPlay(to); });
}
Script addAttacker(std::string child) {
  return onAssist([child = std::move(child)](AssisterCtrler& a) { a.addAttacker(child); });
}
Script addAttacker(std::string child, api::AddAttackerOpts opts) {
  return onAssist(
      [child = std::move(child), opts = std::move(opts)](AssisterCtrler& a) { a.addAttacker(child, opts); });
}
Script move(double dx, std::optional<double> dy) {
  return onAssist([=](AssisterCtrler& a) { a.move(dx, dy); });
}
Script damping(double dx, std::optional<double> dy) {
  return onAssist([=](AssisterCtrler& a) { a.damping(dx, dy); });
}
// An unset `flag` is passed on unset, so the controller can tell it from false.
Script moveToTarget(double dx, double dy, std::optional<bool> flag) {
  return onAssist([=](AssisterCtrler& a) { a.moveToTarget(dx, dy, flag); });
}
Script setDirectToTarget() {
  return onAssist([](AssisterCtrler& a) { a.setDirectToTarget(); });
}

namespace fx {
Script bisha(std::optional<bool> super, std::optional<std::string> face) {
  return onEffect([super, face = std::move(face)](EffectCtrler& e) { e.bisha(super, face); });
}
Script endBisha() {
  return onEffect([](EffectCtrler& e) { e.endBisha(); });
}
Script shine(std::optional<api::Rgb> colour, std::optional<double> strength) {
  return onEffect([=](EffectCtrler& e) { e.shine(colour, strength); });
}
Script ghostStep() {
  return onEffect([](EffectCtrler& e) { e.ghostStep(); });
}
Script endShadow() {
  return onEffect([](EffectCtrler& e) { e.endShadow(); });
}
Script endGhostStep() {
  return onEffect([](EffectCtrler& e) { e.endGhostStep(); });
}
Script slowDown(double n) {
  return onEffect([n](EffectCtrler& e) { e.slowDown(n); });
}
}  // namespace fx

}  // namespace assist

// Running the script only registers the handler; `step` runs later, from the frame handler. The
// script keeps its own copy of `step` and copies it into each handler, so it can run again on a
// later call. Pass the same key to stopRootHandler to end it.
Script startRootHandler(std::string key, std::function<void(display::Clip& root)> step) {
  return [key = std::move(key), step = std::move(step)](display::Clip& root) {
    display::Clip* raw = &root;  // the handler lives on the root and ends with it
    root.addFrameHandler(key, [raw, step] { step(*raw); });
  };
}

Script stopRootHandler(std::string key) {
  return [key = std::move(key)](display::Clip& root) { root.removeFrameHandler(key); };
}

// Tests the named child of the root against the `bdmn` child of the target's body, both looked up
// on each call.
bool touchesTarget(display::Clip& root, api::AssisterCtrler& assist, const std::string& child) {
  return root.child(child).hitTestObject(targetBody(assist).child(api::member::bdmn));
}

void endCall(api::AssisterCtrler& assist, CallEnd how) {
  if (how == CallEnd::finish)
    assist.finish();
  else
    assist.removeSelf();
}

void addCutInOpening(display::Timeline& timeline, const CutIn& row) {
  const std::string name = "cut-in opening";
  inside(timeline, row.bishaAt, "presentation start", name);
  inside(timeline, row.endBishaAt, "presentation end", name);
  inside(timeline, row.shineAt, "shine", name);
  after(row.bishaAt, "presentation start", row.endBishaAt, "presentation end", name);
  after(row.endBishaAt, "presentation end", row.shineAt, "shine", name);
  // Passes an explicit false for `super` instead of leaving it unset.
  timeline.at(row.bishaAt, assist::fx::bisha(false));
  timeline.at(row.endBishaAt, assist::fx::endBisha());
  timeline.at(row.shineAt, assist::fx::shine(row.shineColour));
}

// Places up to three steps: the kill, an optional second permission to be hit, and an optional
// end. Without `endAt` nothing placed here ends the call, and `row.end` has no effect.
void addInstantKill(display::Timeline& timeline, const InstantKill& row) {
  const std::string name = "instant kill " + row.name;
  inside(timeline, row.frame, "kill frame", name);
  if (row.armAgainAt) {
    inside(timeline, *row.armAgainAt, "second arming", name);
    after(row.frame, "kill frame", *row.armAgainAt, "second arming", name);
  }
  if (row.endAt) {
    inside(timeline, *row.endAt, "end", name);
    // The end is compared with the latest step before it. With the kill on 10 and the second
    // arming on 14, an end on 14 throws; without the second arming, 11 is enough.
    if (row.armAgainAt)
      after(*row.armAgainAt, "second arming", *row.endAt, "end", name);
    else
      after(row.frame, "kill frame", *row.endAt, "end", name);
  }

  // The script copies the fields it needs, as it runs long after `row` may be gone. The row's own
  // steps come first, so they still see the target before its health, pose and hit permission are
  // changed.
  timeline.at(row.frame, [first = row.firstSteps, zeroHp = row.zeroHp](display::Clip& root) {
    if (first) first(root);
    api::AssisterCtrler& a = assisterCtrler(root);
    if (zeroHp) target(a).setHp(0);
    targetMc(a).gotoAndStop(api::label::hurt);
    target(a).setIsAllowBeHit(true);
  });
  if (row.armAgainAt)
    timeline.at(*row.armAgainAt, [](display::Clip& root) { target(assisterCtrler(root)).setIsAllowBeHit(true); });
  if (row.endAt) timeline.at(*row.endAt, [how = row.end](display::Clip& root) { endCall(assisterCtrler(root), how); });
}

// Plays a line and ends the call when the line is over. `how.then` runs before endCall, while the
// call has not yet been ended.
void playVoiceLine(display::Clip& root, const media::Sound& line, const VoiceLine& how) {
  display::Clip* raw = &root;  // the step works for the root, which outlives its channels' handlers
  auto complete = [raw, how](media::SoundChannel* channel) {
    if (channel != nullptr) channel->removeCompleteHandler(how.handler);
    if (how.then) how.then(*raw);
    endCall(assisterCtrler(*raw), how.end);
  };
  std::shared_ptr<media::SoundChannel> channel = line.play();
  // The channel is stored under its member name before anything completes, so `how.then` finds the
  // member up to date, null included.
  root.set(how.channel, channel ? display::Value::keep(channel) : display::Value::null());
  // With no channel there is no completion to wait for, so the closing steps run at once;
  // otherwise the call would never be ended from here.
  if (!channel) {
    complete(nullptr);
    return;
  }
  channel->addCompleteHandler(
      how.handler, [complete](media::SoundChannel& c) { complete(&c); }, raw);
}

// Stops whatever channel the member still holds before starting the sound again, so replays under
// one member name do not overlap. If no channel starts, the member becomes null and no longer
// refers to the old one.
void replaySound(display::Clip& root, const media::Sound& sound, const std::string& channel) {
  if (auto playing = root.get(channel).as<media::SoundChannel>()) playing->stop();
  std::shared_ptr<media::SoundChannel> started = sound.play();
  root.set(channel, started ? display::Value::keep(started) : display::Value::null());
}

// Builds a loop: the test frame either lets playback run on or jumps back to the wait label, until
// the allowed waits are used up.
void addWaitForOpening(display::Timeline& timeline, const WaitForOpening& row) {
  const std::string name = "wait for an opening " + row.name;
  auto bad = [&](const std::string& what) { throw std::invalid_argument(name + ": " + what); };
  if (!row.opening) bad("no test");
  inside(timeline, row.testAt, "test frame", name);
  const int wait = timeline.frameOf(row.waitLabel);
  if (wait == 0) bad("the timeline has no label \"" + row.waitLabel + "\"");
  // The label must lie before the test frame for playback to come round to the test again. It may
  // not be on frame 1, where the counter is reset: jumping there would clear the count on each
  // round.
  if (wait < 2 || wait >= row.testAt)
    bad("wait label \"" + row.waitLabel + "\" on frame " + std::to_string(wait) +
        " does not lie on the call's frames before the test frame " + std::to_string(row.testAt));
  if (row.maxWaits < 1) bad("maxWaits " + std::to_string(row.maxWaits) + " allows no wait");
  if (row.counter.empty()) bad("no counter member");

  timeline.at(1, [counter = row.counter](display::Clip& root) { root.set(counter, 0); });
  // The whole row is copied into the script, since its test, label and counter name are needed on
  // every round.
  timeline.at(row.testAt, [row](display::Clip& root) {
    api::AssisterCtrler& a = assisterCtrler(root);
    // On success the playhead is left alone and carries on past the test frame, with or without
    // `onOpening`.
    if (row.opening(root, a)) {
      if (row.onOpening) row.onOpening(root);
      return;
    }
    const display::Value waits = root.get(row.counter);
    // A counter that holds no number counts as zero waits.
    const double done = waits.isNumber() ? waits.number() : 0;
    // With maxWaits 3, the first three failed tests raise the count to 1, 2 and 3 and jump back;
    // the fourth finds 3 and gives up.
    if (done >= row.maxWaits) {
      endCall(a, row.giveUp);
      return;
    }
    root.set(row.counter, done + 1);
    a.gotoAndPlay(row.waitLabel);
  });
}

// Builds the clip for a run of equal blows and a finisher. Its frames count from 1, unlike those
// checked by `inside`, because the whole clip is available to hit areas.
std::shared_ptr<display::Timeline> barrageTimeline(const Barrage& row) {
  const std::string name = "barrage " + (row.blow.empty() ? std::string("(no blow area)") : row.blow);
  auto bad = [&](const std::string& what) { throw std::invalid_argument(name + ": " + what); };
  if (row.blow.empty() || row.finisher.empty()) bad("a hit area without a name");
  if (row.frames < 1) bad(std::to_string(row.frames) + " frames leave no frame for a blow");
  if (row.count < 1 || row.every < 1)
    bad(std::to_string(row.count) + " blows of " + std::to_string(row.every) + " frames each are no blow");
  // The last frame is inclusive, hence the minus one: 4 blows of 5 frames from frame 3 cover 3 to
  // 22.
  const int lastBlowEnd = row.firstBlow + row.count * row.every - 1;
  if (row.firstBlow < 1 || lastBlowEnd > row.frames)
    bad("the blows on frames " + std::to_string(row.firstBlow) + " to " + std::to_string(lastBlowEnd) +
        " lie outside the clip's frames 1 to " + std::to_string(row.frames));
  // A finisher of a single frame passes. With start and end known to be in order, the next check
  // needs only the start's lower bound and the end's upper bound.
  if (row.finisherTo < row.finisherFrom)
    bad("finisher " + row.finisher + " ends on " + std::to_string(row.finisherTo) + " before it starts on " +
        std::to_string(row.finisherFrom));
  if (row.finisherFrom < 1 || row.finisherTo > row.frames)
    bad("finisher " + row.finisher + " on frames " + std::to_string(row.finisherFrom) + " to " +
        std::to_string(row.finisherTo) + " lies outside the clip's frames 1 to " + std::to_string(row.frames));

  auto t = std::make_shared<display::Timeline>(row.frames);
  t->at(1, [](display::Clip&) {});
  placeBlows(*t, row.blow, row.firstBlow, row.count, row.every);
  t->place(row.finisher, row.finisherFrom, row.finisherTo, box());
  return t;
}

}  // namespace routines
