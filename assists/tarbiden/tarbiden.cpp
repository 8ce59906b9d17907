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
#include <memory>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/cooldown.hpp"
#include "routines/movie_kit.hpp"
#include "routines/parts.hpp"

namespace tarbiden {

using display::Clip;
using display::Timeline;
namespace assist = routines::assist;

constexpr int kFrames = 73;
constexpr int kProjectileFrames = 98;
constexpr int kEffectFrames = 20;
constexpr const char* kProjectile = "zubo1";
constexpr const char* kHeight = "fy";

routines::MoveTable moves() {
  using routines::moveDef;
  return {{"tarbiden1", moveDef(20, 9, 0, 0, 2000, 0, false)},
          {"tarbiden2", moveDef(50, 6, 0, 0, 2000, 0, false)},
          {"tarbiden3", moveDef(150, 7, 4, 6, 0, 1, false)}};
}

// The projectile: its hit area rides with it, chest high.
std::shared_ptr<const Timeline> projectile() {
  static const auto timeline = [] {
    auto t = std::make_shared<Timeline>(kProjectileFrames);
    t->label(88, "remove");
    t->place("tarbiden1", 1, 87, routines::box({-20, -110, 40, 60}));
    t->at(1, routines::onAttacker([](api::AttackerCtrler& a) { a.move(12, 0); }));
    t->at(2, [](Clip& self) { self.set(kHeight, self.y); });
    t->each(3, 87, [](Clip& self) {
      api::AttackerCtrler& a = routines::attackerCtrler(self);
      if (a.justHit("tarbiden1") || self.y != self.get(kHeight).number()) a.gotoAndPlay(std::string("remove"));
    });
    t->each(88, 96, routines::onAttacker([](api::AttackerCtrler& a) { a.move(0, 0); }));
    t->at(98, routines::onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); }));
    return t;
  }();
  return timeline;
}

void hitTest(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (a.justHit("tarbiden1")) a.gotoAndPlay(std::string("snovrel"));
}

void goneTest(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (!display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").getAttacker(kProjectile)) a.finish();
}

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    t->label(19, "loopstart").label(27, "snovrel");
    t->place("effect1", 2, 2, routines::plainClip(kEffectFrames, "tarbiden::effect1"));
    t->at(2, assist::fx::bisha(), assist::fx::endBisha(), assist::addAttacker("effect1", {.applyG = false}));
    t->place(kProjectile, 11, 11, routines::attackerClipOf(projectile(), "tarbiden::元件2_2"), {.x = 40});
    t->at(11, hitTest, assist::addAttacker(kProjectile, {.applyG = true}));
    t->each(12, 18, hitTest);
    t->each(19, 25, [](Clip& root) {
      hitTest(root);
      goneTest(root);
    });
    t->at(26, assist::gotoAndPlay(std::string("loopstart")));
    t->at(35, [](Clip& root) { display::require(routines::assisterCtrler(root).effect(), "effect").dash(); });
    t->at(36, assist::moveToTarget(60, 0, true));
    t->place("tarbiden2", 40, 47, routines::box());
    t->place("tarbiden3", 52, 59, routines::box());
    t->at(kFrames, assist::finish());
    return t;
  }();
  return routines::newAssistRoot(timeline, "tarbiden::MainTimeline", moves());
}

}  // namespace tarbiden

FC_MOVIE(api::MovieKind::Assist, "tarbiden", tarbiden::createRoot)
