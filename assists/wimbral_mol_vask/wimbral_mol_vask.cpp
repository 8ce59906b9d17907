// wimbral_mol_vask: an assist that strikes the target and then gives it back its hit points. It records the
// target's hit points at frame 11 and asks at frame 13 whether its strike hit; if so, from the frame after
// 75 the target regains 5 hit points a frame until it is back at the record, whatever lowered it in between.
//
//   frame 1        stop: the rest between calls (the record and the answer stay from the last call)
//   frame 8        a special-move presentation started and ended at once
//   frames 11-12   the strike "molvask" (a hit area: the engine deals it on contact), after the record
//   frame 11       the record "thp": the target's hp
//   frame 13       the answer "molvask1": justHit("molvask")
//   frame 75       with a hit, the restoration "molvaskRecovery" started (once: a running one is left alone)
//   frame 85       removeSelf()
//
// The restoration belongs to the root, not to a call: it runs on every frame, after removeSelf() and
// between calls too, until it ends itself. A living target below the record gains 5 (the last gain can carry
// it past the record for one frame); a living target at or above the record is set to it and the
// restoration ends; a target knocked out is set to 0 and the restoration ends. A later call's frame 11
// records anew, and a running restoration works toward that record from then on.
#include "engine_api/fighter.hpp"
#include "routines/kit/clip_kit.hpp"

namespace wimbral_mol_vask {

using display::Clip;

constexpr int kFrames = 85;
constexpr const char* kRecord = "thp";
constexpr const char* kHit = "molvask1";
constexpr const char* kRestoration = "molvaskRecovery";
constexpr double kGain = 5;

void restore(Clip& root) {
  api::Fighter& t = routines::target(routines::assisterCtrler(root));
  const double record = root.get(kRecord).number();
  if (t.isAlive() && t.hp() < record) {
    t.setHp(t.hp() + kGain);
  } else if (t.isAlive()) {
    t.setHp(record);
    root.removeFrameHandler(kRestoration);
  } else {
    t.setHp(0);
    root.removeFrameHandler(kRestoration);
  }
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("wimbral_mol_vask", kFrames)
      .moves({{"molvask", moveDef(20, 2, 0, 0, 100, 0, false)}})
      .span(8, kFrames, "", "the presentation, the strike and the restoration after a hit",
            {
                at(8, assist::fx::bisha(false), assist::fx::endBisha()),
                at(11, [](Clip& root) { root.set(kRecord, target(assisterCtrler(root)).hp()); }),
                area("molvask", 11, 12),
                at(13, [](Clip& root) { root.set(kHit, assisterCtrler(root).justHit("molvask")); }),
                at(75,
                   [](Clip& root) {
                     if (root.get(kHit).isTrue()) startRootHandler(kRestoration, restore)(root);
                   }),
                at(kFrames, assist::removeSelf()),
            });
}

}  // namespace wimbral_mol_vask

FC_ASSIST(wimbral_mol_vask::movie)
