/*
 * Puts a stop of time on an assist's timeline as scripts for single frames, which share the row
 * and three fields on the root clip. The row is checked first, then copied into shared ownership,
 * since the scripts and the handler outlive the caller's object. While the handler is registered,
 * each of its runs freezes the opponent and then moves its loss into the bank. The handler's
 * presence is also the mark of a running stop: the planned release and the early endings all go
 * through endBankedTimeStop, which does nothing once the handler is gone.
 */
#include "routines/assist/banked_time_stop.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "media/media.hpp"

namespace routines {

namespace {

constexpr const char* kPending = "unbs";
constexpr const char* kReference = "thp";
constexpr const char* kBank = "fthp";

// A field that holds no finite number reads as an empty bank, which keeps NaN out of the sum and
// out of the hit points written at the release.
double bankOf(const display::Clip& root) {
  const display::Value v = root.get(kBank);
  return v.isNumber() && std::isfinite(v.number()) ? v.number() : 0;
}

void silence(display::Clip& root) {
  if (media::SoundService* sound = media::SoundService::current()) sound->holdSilence(&root);
}

void soundBack(display::Clip& root) {
  if (media::SoundService* sound = media::SoundService::current()) sound->releaseSilence(&root);
}

// The release, then what the stop changed in the game itself: its volume and its rate. These come back
// also when the target cannot be reached, so that a stop never leaves the game silent or slowed.
void release(display::Clip& root, const BankedTimeStop& row) {
  // Taken off first, so that a later call of endBankedTimeStop, such as frame 1's after a normal
  // release, finds no stop and cannot take the bank twice.
  root.removeFrameHandler(row.handler);
  // Has to be constructed before the opponent is looked up: its destructor covers only what throws
  // after this point.
  struct RestoreGame {
    display::Clip& root;
    ~RestoreGame() {
      soundBack(root);
      if (auto ctrl = root.get(api::member::assisterCtrler).as<api::AssisterCtrler>())
        if (auto fx = ctrl->effect()) fx->endSlowDown();
    }
  } restore{root};
  FreezeTarget opponent = opponentOf(assisterCtrler(root));
  releaseFreeze(opponent, row.release);
  takeBank(opponent.fighter(), bankOf(root));
}

void bank(display::Clip& root, FreezeTarget& opponent) {
  double banked = bankOf(root);
  // With a reference of 1000, a target found at 970 adds 30 to the bank and stands at 1000 again,
  // so the next run measures from 1000 and does not count the same loss twice.
  const double before = banked;
  bankLoss(opponent.fighter(), root.get(kReference).number(), banked);
  if (banked != before) root.set(kBank, banked);
}

[[noreturn]] void bad(const BankedTimeStop& row, const std::string& what) {
  throw std::invalid_argument("banked time stop " +
                              (row.handler.empty() ? std::string("(no handler key)") : row.handler) + ": " + what);
}

void validate(const BankedTimeStop& row, int total) {
  if (row.handler.empty()) bad(row, "the freeze step needs a handler key");
  if (row.onSteps.empty()) bad(row, "no on-step");
  auto inside = [&](int frame, const std::string& what) {
    // Frame 1 is refused because it carries the script that ends a stop left running by an earlier
    // call.
    if (frame < 2 || frame > total)
      bad(row, what + " " + std::to_string(frame) + " lies outside the call's frames 2 to " + std::to_string(total));
  };
  auto after = [&](int earlier, const std::string& earlierWhat, int later, const std::string& laterWhat) {
    if (later <= earlier)
      bad(row,
          laterWhat + " " + std::to_string(later) + " is not after " + earlierWhat + " " + std::to_string(earlier));
  };
  inside(row.setupAt, "set-up");
  int previous = row.setupAt;
  std::string previousWhat = "set-up";
  // Each on-step is compared with the one before it, the first with the set-up, so a repeated
  // frame is refused as well as a backward one.
  for (int f : row.onSteps) {
    inside(f, "on-step");
    after(previous, previousWhat, f, "on-step");
    previous = f;
    previousWhat = "on-step";
  }
  inside(row.releaseAt, "release");
  inside(row.soundBackAt, "sound back");
  inside(row.emptyBankEndAt, "empty-bank end");
  after(row.onSteps.back(), "the last on-step", row.releaseAt, "release");
  after(row.onSteps.front(), "the first on-step", row.soundBackAt, "sound back");
  if (row.soundBackAt > row.releaseAt)
    bad(row,
        "sound back " + std::to_string(row.soundBackAt) + " is after the release " + std::to_string(row.releaseAt));
  after(row.releaseAt, "release", row.emptyBankEndAt, "empty-bank end");
  after(row.emptyBankEndAt, "empty-bank end", row.hurtShow.frame, "hurt show");
}

}  // namespace

void addBankedTimeStop(display::Timeline& timeline, const BankedTimeStop& row) {
  validate(row, timeline.totalFrames());
  auto shared = std::make_shared<const BankedTimeStop>(row);
  auto hold = std::make_shared<const FreezeWork>(frameHoldStep(row.hold, kPending));

  // Back on frame 1 with the stop still running: the call ended before the release.
  timeline.at(1, [shared](display::Clip& root) { endBankedTimeStop(root, *shared); });
  timeline.at(row.setupAt, [](display::Clip& root) {
    root.set(kPending, true);
    // Read here and not on the first on-step, so a loss between the two frames is also handed back
    // and banked by the first freeze step.
    root.set(kReference, target(assisterCtrler(root)).hp());
    // Zeroed on each call, or a second call on the same root would start with the bank of the
    // first.
    root.set(kBank, 0.0);
  });
  for (int f : row.onSteps) {
    timeline.at(f, [shared, hold](display::Clip& root) {
      silence(root);
      display::Clip* raw = &root;  // the handler lives on the root and ends with it
      root.addFrameHandler(shared->handler, [raw, shared, hold] {
        // Resting on frame 1 while the stop runs: frame 1's script could not end it (its run stopped
        // before); the stop ends now.
        if (raw->currentFrame() == 1 && !raw->isPlaying()) {
          endBankedTimeStop(*raw, *shared);
          // Going on would freeze the target again right after its release.
          return;
        }
        FreezeTarget opponent = opponentOf(assisterCtrler(*raw));
        (*hold)(*raw, opponent);
        bank(*raw, opponent);
      });
      // Unlike the registration, this call is repeated in full on each on-step, while the release
      // ends the slow motion once.
      display::require(assisterCtrler(root).effect(), "effect").slowDown(shared->slowRate);
    });
  }
  timeline.at(row.soundBackAt, [](display::Clip& root) { soundBack(root); });
  timeline.at(row.releaseAt, [shared](display::Clip& root) { endBankedTimeStop(root, *shared); });
  timeline.at(row.emptyBankEndAt, [](display::Clip& root) {
    // The release takes the bank from the target but leaves the field as it was, so the field
    // still tells here whether anything was lost.
    if (bankOf(root) == 0) assisterCtrler(root).finish();
  });
  InstantKill show = row.hurtShow;
  show.zeroHp = false;
  // Only a name still at its default gives way to one built from the handler; a name set by the
  // caller stays.
  if (show.name == InstantKill{}.name) show.name = "hurt show of " + row.handler;
  addInstantKill(timeline, show);
}

void endBankedTimeStop(display::Clip& root, const BankedTimeStop& row) {
  if (root.hasFrameHandler(row.handler)) release(root, row);
}

}  // namespace routines
