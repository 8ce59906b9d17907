// quelmarn: an assist that caps its owner's fzqi at 99 for as long as the movie lives, and, when called, puts
// both fighters back to their starting state and clings to the target until the owner uses a skill, special
// or super move; an owner who has not by frame 1754 sees the target killed.
//
//   frame 1       stop; the cap "wrenmal3ban" registered (once: it runs on every frame from then on, between
//                 calls too); the clinging "follow1" removed
//   frames 2-58   entrance
//   frame 59      both fighters reset, the target first at each step: hurt hits cleared, qi 0, hp full, energy
//                 100, no energy overload, introduction replayed
//   frame 71      the clinging registered: from frame 72 the assist stands on the target on every frame, and an
//                 owner in action state 11, 12 or 13 ends the call with finish()
//   frame 1754    the clinging removed, then the instant kill; 1757 armed again; 1780 removeSelf()
//
// The hit area wrenmal3atm stands over the kill, where the assist stands on the target.
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/kit/clip_kit.hpp"

namespace quelmarn {

using display::Clip;

constexpr int kFrames = 1780;
constexpr const char* kCap = "wrenmal3ban";
constexpr const char* kCling = "follow1";
constexpr double kFzqiCap = 99;

void cap(Clip& root) {
  api::Fighter& owner = routines::owner(routines::assisterCtrler(root));
  if (owner.fzqi() >= kFzqiCap) owner.setFzqi(kFzqiCap);
}

void cling(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  a.moveToTarget(0, 0);
  const int state = routines::owner(a).actionState();
  if (state > api::action_state::normalAttack && state <= api::action_state::super) {
    root.removeFrameHandler(kCling);
    a.finish();
  }
}

void rest(Clip& root) {
  routines::startRootHandler(kCap, cap)(root);
  root.removeFrameHandler(kCling);
}

void resetBoth(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  api::Fighter& t = routines::target(a);
  api::Fighter& o = routines::owner(a);
  t.clearHurtHits();
  o.clearHurtHits();
  t.setQi(0);
  o.setQi(0);
  t.setHp(t.hpMax());
  o.setHp(o.hpMax());
  t.setEnergy(100);
  o.setEnergy(100);
  t.setEnergyOverLoad(false);
  o.setEnergyOverLoad(false);
  t.sayIntro();
  o.sayIntro();
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("quelmarn", kFrames)
      .moves({{"wrenmal3atm", moveDef(1, 7, 0, 0, 0, 1, false)}})
      .rest(rest)
      .span(59, kFrames, "", "the reset of both fighters, the clinging and the kill after it",
            {
                at(59, resetBoth),
                at(71, startRootHandler(kCling, cling)),
                instantKill({.name = "quelmarn",
                             .frame = 1754,
                             .firstSteps = [](Clip& root) { root.removeFrameHandler(kCling); },
                             .zeroHp = true,
                             .armAgainAt = 1757,
                             .endAt = 1780,
                             .end = CallEnd::removeSelf}),
                area("wrenmal3atm", 1754, 1779),
            });
}

}  // namespace quelmarn

FC_ASSIST(quelmarn::movie)
