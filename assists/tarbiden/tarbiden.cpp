// tarbiden: an assist that sends out a projectile along the ground and waits for it. A projectile that hits
// leads to the hit path (dash dust, the figure 60 px beside the target, two more blows); one that is gone
// without a hit ends the call as soon as the assist notices.
//
//   frame 1        stop: the rest between calls (nothing kept from one call to the next)
//   frame 2        effect.bisha() and at once effect.endBisha(); the effect clip "effect1" run as an attacker
//                  clip without gravity (it plays 20 frames and ends by itself)
//   frame 11       the hit test; then the projectile "zubo1" (class 元件2_2) run as an attacker clip, with
//                  gravity
//   frames 12-18   the hit test: the projectile's hit "tarbiden1" found sends the call to "snovrel"
//   frames 19-25   the hit test, then the gone test: no "zubo1" in the owner's attacker list ends the call
//   frame 26       back to "loopstart" (frame 19)
//   "snovrel" 27   the hit path: 35 dash dust; 36 moveToTarget(60, 0, true); the blows "tarbiden2" (40-47)
//                  and "tarbiden3" (52-59); 73 finish()
//
// The projectile, 98 frames: 1 move(12, 0); 2 its height into "fy"; 3-87 a hit of its own or any change of
// its height sends it to "remove" (frame 88); 88-96 move(0, 0); 98 removeSelf(). It starts 40 px in front of
// the figure, at the figure's height: on the floor it travels level until it removes itself; above the floor
// it falls, and the first of its test frames after the fall removes it.
#include <string>

#include "routines/kit/clip_kit.hpp"

namespace tarbiden {

using display::Clip;

constexpr int kFrames = 73;
constexpr int kProjectileFrames = 98;
constexpr int kEffectFrames = 20;
constexpr const char* kProjectile = "zubo1";
constexpr const char* kHeight = "fy";

routines::Reel projectile() {
  using namespace routines;
  return Reel(kProjectileFrames)
      .span(1, 87, "", "the flight, which a hit or a change of height ends",
            {
                area("tarbiden1", 1, 87, {-20, -110, 40, 60}),
                at(1, onAttacker([](api::AttackerCtrler& a) { a.move(12, 0); })),
                at(2, [](Clip& self) { self.set(kHeight, self.y); }),
                each(3, 87,
                     [](Clip& self) {
                       api::AttackerCtrler& a = attackerCtrler(self);
                       if (a.justHit("tarbiden1") || self.y != self.get(kHeight).number())
                         a.gotoAndPlay(std::string("remove"));
                     }),
            })
      .span(88, kProjectileFrames, "remove", "the end of the projectile",
            {
                each(88, 96, onAttacker([](api::AttackerCtrler& a) { a.move(0, 0); })),
                at(98, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
            });
}

void hitTest(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (a.justHit("tarbiden1")) a.gotoAndPlay(std::string("snovrel"));
}

void goneTest(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (!display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").getAttacker(kProjectile)) a.finish();
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("tarbiden", kFrames)
      .moves({{"tarbiden1", moveDef(20, 9, 0, 0, 2000, 0, false)},
              {"tarbiden2", moveDef(50, 6, 0, 0, 2000, 0, false)},
              {"tarbiden3", moveDef(150, 7, 4, 6, 0, 1, false)}})
      .span(2, 18, "", "the effect and the projectile",
            {
                clip("effect1", 2, 2, plain(kEffectFrames)),
                at(2, assist::fx::bisha(), assist::fx::endBisha(), assist::addAttacker("effect1", {.applyG = false})),
                clip(kProjectile, 11, 11, attacker(projectile()).as("元件2_2"), {.x = 40}),
                at(11, hitTest, assist::addAttacker(kProjectile, {.applyG = true})),
                each(12, 18, hitTest),
            })
      .span(19, 26, "loopstart", "the wait for a hit or for the projectile's end",
            {
                each(19, 25,
                     [](Clip& root) {
                       hitTest(root);
                       goneTest(root);
                     }),
                at(26, assist::gotoAndPlay(std::string("loopstart"))),
            })
      .span(27, kFrames, "snovrel", "the dash and its two blows",
            {
                at(35, [](Clip& root) { display::require(assisterCtrler(root).effect(), "effect").dash(); }),
                at(36, assist::moveToTarget(60, 0, true)),
                area("tarbiden2", 40, 47),
                area("tarbiden3", 52, 59),
                at(kFrames, assist::finish()),
            });
}

}  // namespace tarbiden

FC_ASSIST(tarbiden::movie)
