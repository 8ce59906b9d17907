// quenth_over_heaven: an assist with three outcomes, chosen on frame 24 of every call.
//
//   frames 2-23   entrance
//   frame 24      ghost step on, shadow off; then the choice:
//                 - owner guarding (action state 20) with at least 150 qi: the time stop ("velmora"), 150 qi
//                   paid;
//                 - else the next voice call: ohCount goes up; calls 1 to 8 play heaven1 to heaven8 and wait
//                   for the line to end; the ninth plays nothing, starts the count again and kills ("heaven")
//   frame 26      the voice path waits in "loop" until its line has played: ghost step off, the owner's fzqi
//                 50, finish()
//   "heaven"      150 ghost step off; 151 shine(0) and the instant kill, 152 armed again, 179 removeSelf()
//   "velmora"     251 ghost step off and the set-up of the banked time stop; 255-258 silence, freeze step and
//                 slow motion; the target held from 256 to 525, sound back on 453, released on 525; 526
//                 finish() with nothing banked, else the hurt show 527/528 and removeSelf() on 545
//
// ohCount lives on from call to call (time-stop calls leave it alone); the eight voice lines are made anew
// each time frame 1 runs. The hit area konoquenthda stands over the two hurt shows (the kill and the end of
// a stop with damage banked), so that the target armed there takes its hits.
#include <memory>
#include <string>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "media/media.hpp"
#include "routines/kit/clip_kit.hpp"

namespace quenth_over_heaven {

namespace fx = routines::assist::fx;
using display::Clip;
using display::Value;

constexpr int kFrames = 545;
constexpr int kVoiceLines = 8;
constexpr double kStopQi = 150;
constexpr double kFzqiAfterLine = 50;
constexpr const char* kCount = "ohCount";

// The hit area of the hurt shows covers the stage: the assist stands where its owner stood, the target
// anywhere.
constexpr display::Rect kHurtShowArea{-1000, -400, 2000, 400};

const media::Library& library() {
  // The voice lines and how long each plays, in frames.
  static const media::Library lib = media::Library("quenth_over_heaven")
                                        .sound("heaven1", 75)
                                        .sound("heaven2", 60)
                                        .sound("heaven3", 90)
                                        .sound("heaven4", 54)
                                        .sound("heaven5", 66)
                                        .sound("heaven6", 84)
                                        .sound("heaven7", 72)
                                        .sound("heaven8", 96);
  return lib;
}

std::string voiceLineField(int n) { return "sound" + std::to_string(n); }

// Frame 1: the eight voice lines, made anew.
void makeVoiceLines(Clip& root) {
  for (int n = 1; n <= kVoiceLines; ++n)
    root.set(voiceLineField(n), Value::keep(library().newSound("heaven" + std::to_string(n))));
}

// The completion of a voice line, before the call ends: the ghost step off, the owner's fzqi at 50.
void afterVoiceLine(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  display::require(a.effect(), "effect").endGhostStep();
  routines::owner(a).setFzqi(kFzqiAfterLine);
}

// Frame 24: the time stop for a guarding owner who can pay for it, else the next voice call.
void choose(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  api::EffectCtrler& effect = display::require(a.effect(), "effect");
  effect.ghostStep();
  effect.endShadow();
  api::Fighter& owner = routines::owner(a);
  if (owner.actionState() == api::action_state::guarding && owner.qi() >= kStopQi) {
    a.gotoAndPlay(std::string("velmora"));
    owner.setQi(owner.qi() - kStopQi);
    return;
  }
  const Value counted = root.get(kCount);
  const int count = (counted.isNumber() ? static_cast<int>(counted.number()) : 0) + 1;
  if (count <= kVoiceLines) {
    root.set(kCount, count);
    const media::Sound& line = root.get(voiceLineField(count)).need<media::Sound>("voice line");
    routines::playVoiceLine(root, line, {.then = afterVoiceLine});
    return;
  }
  root.set(kCount, 0);
  a.gotoAndPlay(std::string("heaven"));
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("quenth_over_heaven", kFrames)
      .moves({{"konoquenthda", moveDef(1, 10, 0, 0, 0, 1, true)}})
      .rest(makeVoiceLines)
      .rootField(kCount, Value(0))
      .span(24, 26, "", "the choice of a path",
            {
                at(24, choose),
                at(26, assist::gotoAndPlay(std::string("loop"))),
            })
      // The wait for the completion of the voice line.
      .span(27, 149, "loop", "the wait for the voice line", {at(40, assist::gotoAndPlay(std::string("loop")))})
      .span(150, 250, "heaven", "the kill of the ninth call",
            {
                at(150, fx::endGhostStep()),
                instantKill({.name = "heaven",
                             .frame = 151,
                             .firstSteps = fx::shine(0),
                             .zeroHp = true,
                             .armAgainAt = 152,
                             .endAt = 179,
                             .end = CallEnd::removeSelf}),
                area("konoquenthda", 151, 178, kHurtShowArea),
            })
      .span(251, kFrames, "velmora", "the banked time stop",
            {
                at(251, fx::endGhostStep()),
                bankedTimeStop({.setupAt = 251,
                                .onSteps = {255, 256, 257, 258},
                                .soundBackAt = 453,
                                .releaseAt = 525,
                                .emptyBankEndAt = 526,
                                .hurtShow = {.frame = 527, .armAgainAt = 528, .endAt = 545}}),
                area("konoquenthda", 527, 544, kHurtShowArea),
            });
}

}  // namespace quenth_over_heaven

FC_ASSIST(quenth_over_heaven::movie)
