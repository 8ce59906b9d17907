// drumvel_requiem: an assist that chooses its path by its owner's hit points, once per call, on frame 2.
// With more than a quarter left, the barrage path: an opening strike and, only if it lands, a barrage. With
// a quarter or less, the requiem path: the figure puts itself at the target, knocks it down, lets it get up
// 214 frames later and hands it a timed raise of its attack and of its speed.
//
//   frame 1        stop; "drumvelOn" false
//   frame 2        owner hp / hpMax at most 0.25: to "requiem"
//   frames 12-14   the opening strike: a hit of "drumvel0" found there sets "drumvelOn"
//   frame 20       without "drumvelOn": finish()
//   frames 23-129  the barrage hit window of "drumvel1" (the target's energy untouched); 130 the handler off
//   frame 143      finish()
//   "requiem" 160  the requiem path
//   frame 174      moveToTarget(50, 0)
//   frame 181      shake(10, 10, 3000); the target's idle(), stopMove(), dashStop(), endAct(); its actionState
//                  13; its body to "被打", held, and 20 frames later on to "击飞_倒", held
//   frame 395      the target's body to "击飞_起"; its buffs attackUp(0.5, 5) and speedUp(0.5, 5)
//   frame 400      finish()
//
// A call ended between the knock-down and the get-up (the engine taking the assist away) ends the hold on
// the target with it: the engine lets a target left held on a hurt label recover, without the raises, which
// belong to the get-up of frame 395.
//
// The hit areas stand a frame before the frames that ask for them (a hit in the engine step of frame f is
// found by the question of frame f + 1): the strike "drumvel0" on 11 to 13, the blows "drumvel1" on 22 to
// 128, a new one on each frame, and the heavy blow "drumvel2" (never asked for) on 132 to 137. They reach from
// just in front of the figure to 320 px ahead, chest high. No child bears the move "requiem".
#include <memory>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/kit/clip_kit.hpp"

namespace drumvel_requiem {

using display::Clip;

constexpr int kFrames = 400;
constexpr const char* kOn = "drumvelOn";
constexpr display::Rect kReach{20, -130, 300, 100};
constexpr double kRequiemShare = 0.25;

api::FighterMc& targetBody(api::AssisterCtrler& a) {
  return display::require(routines::targetMc(a).getFighterMc(), "getFighterMc");
}

// Frame 1: the rest.
void rest(Clip& root) { root.set(kOn, false); }

// Frame 2: the path by the owner's share of its hit points.
void choosePath(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  const api::Fighter& owner = routines::owner(a);
  if (owner.hp() / owner.hpMax() <= kRequiemShare) a.gotoAndPlay(std::string("requiem"));
}

// Frame 181: the target knocked down.
void knockDown(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  display::require(a.effect(), "effect").shake(10, 10, 3000);
  api::FighterMcCtrler& mc = routines::targetMc(a);
  mc.idle();
  mc.stopMove();
  mc.dashStop();
  mc.endAct();
  routines::target(a).setActionState(api::action_state::super);
  targetBody(a).goFrame(api::label::hurt, false, 0,
                        api::GoFrameNext{.name = api::label::hurtFlyDown, .delay = 20, .isPlay = false});
}

// Frame 395: the target gets up, with its two raises.
void getUp(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  targetBody(a).goFrame(api::label::hurtFlyRise);
  api::BuffCtrler& buffs = display::require(routines::target(a).getBuffCtrl(), "getBuffCtrl");
  buffs.attackUp(0.5, 5);
  buffs.speedUp(0.5, 5);
}

routines::AssistMovie movie() {
  using namespace routines;
  const BarrageWindow window{
      .name = "drumvel_requiem", .move = "drumvel1", .from = 23, .to = 129, .energyPerHit = 0, .offAt = 130};
  return AssistMovie("drumvel_requiem", kFrames)
      .moves({{"drumvel0", moveDef(30, 6, 1, 0, 1000, 0, false)},
              {"drumvel1", moveDef(2, 1, 0, 0, 1000, 0, false)},
              {"drumvel2", moveDef(50, 1, 5, 0, 0, 1, false)},
              {"requiem", moveDef(0, 10, 0, 0, 0, 0, false)}})
      .rest(rest)
      .rootField(kOn, display::Value(false))
      .span(2, 159, "", "the opening blow, and on a hit the barrage and its last blow",
            {
                at(2, choosePath),
                area("drumvel0", 11, 13, kReach),
                each(12, 14,
                     [](Clip& root) {
                       if (assisterCtrler(root).justHit("drumvel0")) root.set(kOn, true);
                     }),
                at(20,
                   [](Clip& root) {
                     if (!root.get(kOn).isTrue()) assisterCtrler(root).finish();
                   }),
                // A new blow on each frame, so that each frame of contact lands a hit.
                blows("drumvel1", window.from - 1, window.to - window.from + 1, 1, kReach),
                barrageWindow(window),
                area("drumvel2", 132, 137, kReach),
                at(143, assist::finish()),
            })
      .span(160, kFrames, "requiem", "the requiem: the target knocked down, then up again and stronger",
            {
                at(174, assist::moveToTarget(50, 0)),
                at(181, knockDown),
                at(395, getUp),
                at(kFrames, assist::finish()),
            });
}

}  // namespace drumvel_requiem

FC_ASSIST(drumvel_requiem::movie)
