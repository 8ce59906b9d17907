// kestrin: an assist that draws once per call for a 5 % chance of killing the target outright. A call that
// draws a miss leaves a counter behind, which ends the target's super-move presentation on every frame and
// answers the target's first attack by knocking it flying backwards. The movie never ends a call itself:
// the clip plays out back to its rest on frame 1.
//
//   frame 1        stop: the rest between calls
//   frames 20-31   the strike "kestrin" (a hit area only: the engine deals it on contact, no script asks)
//   frame 32       the draw: below 0.05 the call goes to "kill"; otherwise it plays on
//   frame 65       the counter "luckyKestrin" started (once: a counter already waiting is left alone), then
//                  the call goes to "miss"
//   "kill" 66      the kill: a black shine, hit points 0, the body held on "被打" and armed; 67 armed again
//   "miss" 70      the ending of a missed draw; frames 68-90 carry no script
//
// The counter belongs to the root, not to a call: from the frame after it starts it runs on every frame,
// between calls too, until the target's action state reads 10 to 13 (normal attack, skill, special,
// super); then it shines black, ends the target's action, knocks it flying backwards, plays its voice 1 and
// removes itself.
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/kit/clip_kit.hpp"

namespace kestrin {

using display::Clip;

constexpr int kFrames = 90;
constexpr int kDrawAt = 32, kMissAt = 65, kKillAt = 66, kMissLabelAt = 70;
constexpr double kKillChance = 0.05;
constexpr const char* kCounter = "luckyKestrin";
constexpr api::Rgb kBlack = 0;

void draw(Clip& root) {
  if (display::random(root) < kKillChance) routines::assisterCtrler(root).gotoAndPlay("kill");
}

void counter(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  // The target's presentation through its root clip's "$effect_ctrler", as the owner's controller finds it.
  routines::opponentOf(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler")).effect().endBisha();
  api::Fighter& t = routines::target(a);
  const int state = t.actionState();
  if (state < api::action_state::normalAttack || state > api::action_state::super) return;
  display::require(a.effect(), "effect").shine(kBlack);
  t.idle();
  routines::targetMc(a).hurtFly(-5, -3);
  display::require(routines::targetCtrler(a).getVoiceCtrl(), "getVoiceCtrl").playVoice(1);
  root.removeFrameHandler(kCounter);
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("kestrin", kFrames)
      .moves({{"kestrin", moveDef(1, 10, 0, 0, 0, 1, true)}})
      .span(20, kMissAt, "", "the strike and the draw; a miss starts the counter",
            {
                area("kestrin", 20, 31),
                at(kDrawAt, draw),
                at(kMissAt, startRootHandler(kCounter, counter), assist::gotoAndPlay("miss")),
            })
      .span(kKillAt, kMissLabelAt - 1, "kill", "the kill of a lucky draw, which plays out",
            {
                instantKill({.name = "kestrin",
                             .frame = kKillAt,
                             .firstSteps = assist::fx::shine(kBlack),
                             .zeroHp = true,
                             .armAgainAt = kKillAt + 1,
                             .endAt = std::nullopt}),
            })
      .span(kMissLabelAt, kFrames, "miss", "the rest of a miss, which plays out");
}

}  // namespace kestrin

FC_ASSIST(kestrin::movie)
