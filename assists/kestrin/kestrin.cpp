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
#include <memory>

#include "engine_api/fighter.hpp"
#include "engine_api/movie.hpp"
#include "engine_api/names.hpp"
#include "routines/assist.hpp"
#include "routines/parts.hpp"
#include "routines/time_stop.hpp"

namespace kestrin {

using display::Clip;

constexpr int kFrames = 90;
constexpr int kDrawAt = 32, kMissAt = 65, kKillAt = 66, kMissLabelAt = 70;
constexpr double kKillChance = 0.05;
constexpr const char* kCounter = "luckyKestrin";
constexpr api::Rgb kBlack = 0;

routines::MoveTable moves() { return {{"kestrin", routines::moveDef(1, 10, 0, 0, 0, 1, true)}}; }

// Frame 32: one draw per call, whatever the strike did.
void draw(Clip& root) {
  if (display::random(root) < kKillChance) routines::assisterCtrler(root).gotoAndPlay("kill");
}

// The counter, on every frame while it waits.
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

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    t->label(kKillAt, "kill");
    t->label(kMissLabelAt, "miss");
    t->place("kestrin", 20, 31, routines::box());
    t->at(kDrawAt, draw);
    t->at(kMissAt, routines::startRootHandler(kCounter, counter), routines::assist::gotoAndPlay("miss"));
    routines::addInstantKill(*t, {.name = "kestrin",
                                  .frame = kKillAt,
                                  .firstSteps = routines::assist::fx::shine(kBlack),
                                  .zeroHp = true,
                                  .armAgainAt = kKillAt + 1,
                                  .endAt = std::nullopt});
    return t;
  }();
  return routines::newAssistRoot(timeline, "kestrin::MainTimeline", moves());
}

}  // namespace kestrin

FC_MOVIE(api::MovieKind::Assist, "kestrin", kestrin::createRoot)
