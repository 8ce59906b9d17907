// The vocabulary of frame scripts: one small action per engine call, composed in a movie's frame tables.
//
//   body.at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), fx::shadow(255, 0, 0), fx::dash())
//       .at(594, fc::addHp(10))
//       .each(595, 597, mc::setHurtAction("招21"));
//
// Each action is a display::Script. When it runs on a clip it reaches the controller through the clip's
// holder (routines::holder: the owner root of an attacker clip, else the parent, the root clip of a body)
// and its member "$mc_ctrler" (mc::), "$effect_ctrler" (fx::) or "$fighter_ctrler" (fc::), and passes its
// arguments through unchanged: an argument left out stays left out, as the engine interface tells them
// apart. A missing holder or controller stops the rest of that frame's run, like any missing object.
//
// Queries and real logic (getAction, justHit, getTargetSP, per-frame handlers, state machines) stay plain
// C++ in the movie, reaching the controllers with routines::mcCtrler(clip) and its siblings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "routines/mechanics/owner.hpp"

namespace routines {

using display::Script;

// A name that a script of the vocabulary names, which the movie must hold for the script to do anything: a
// label of the body that the script's controller drives, a child of that body (a check child it watches), or
// a clip that it starts (addAttacker, fire). The kit checks them against the body when the movie is built.
struct ScriptName {
  enum class Kind { label, child, attacker };
  Kind kind;
  std::string name;
  friend bool operator==(const ScriptName&, const ScriptName&) = default;
};
// The names that a script names, those of the scripts that a seq runs in their order; none for a script that
// the vocabulary did not make.
std::vector<ScriptName> namesOf(const Script& script);

// One script that runs the given ones in order, as the statements of one frame script.
Script seq(std::vector<Script> scripts);
template <class... S>
Script seq(S&&... scripts) {
  return seq(std::vector<Script>{Script(std::forward<S>(scripts))...});
}

// A frame script without statements.
Script empty();

// Shows or hides the opponent: the visible of its root clip (the FighterCtrler's target), a write that the
// engine traces on that root. The hidden opponent fights on as before; only its drawing is gone.
Script showOpponent(bool on);

// FighterMcCtrler, in "$mc_ctrler".
namespace mc {

// Playhead and flow.
Script idle();
Script endAct();
Script stop();
Script loop(std::string label);
Script gotoAndPlay(api::FrameRef to);
Script gotoAndStop(api::FrameRef to);

// Motion and physics.
Script move(double dx, std::optional<double> dy = std::nullopt);
Script movePercent(double fx, std::optional<double> fy = std::nullopt);
Script damping(double dx, std::optional<double> dy = std::nullopt);
Script dampingPercent(double fx, std::optional<double> fy = std::nullopt);
Script stopMove();
Script dash(double strength);
Script dashStop();
Script isApplyG(bool on);
Script setAirMove(bool on);
Script hurtFly(double dx, double dy);
Script moveTarget(api::MoveTargetOpts opts);
Script setTouchFloor(std::string label, std::optional<bool> flag = std::nullopt);
Script setSteelBody(bool on, std::optional<bool> flag = std::nullopt);

// Cancel windows: no argument opens the slot on its default label, a label on that label, nullptr closes it.
Script setAttack(api::SlotLabel label = {});
Script setAttackAIR(api::SlotLabel label = {});
Script setSkill1(api::SlotLabel label = {});
Script setSkill2(api::SlotLabel label = {});
Script setZhao1(api::SlotLabel label = {});
Script setZhao2(api::SlotLabel label = {});
Script setZhao3(api::SlotLabel label = {});
Script setSkillAIR(api::SlotLabel label = {});
Script setBisha(api::SlotLabel label = {}, std::optional<double> qi = std::nullopt);
Script setBishaUP(api::SlotLabel label = {}, std::optional<double> n = std::nullopt);
Script setBishaSUPER(api::SlotLabel label = {});
Script setDash(api::SlotLabel label = {});
Script setJump(api::SlotLabel label = {});
Script setMove(api::SlotLabel label = {});
Script setDefense(api::SlotLabel label = {});
Script setCatch1(api::SlotLabel label = {});
Script setCatch2(api::SlotLabel label = {});
Script setZarvu(api::SlotLabel label = {});
Script setAllAct();
Script zhao2();
Script zhao3();

// Reactions and watches.
Script setHurtAction(std::string label);
Script setHitTarget(std::string child, api::NullableLabel label);
Script justHitToPlay(std::string move, std::string label, bool a, bool b);

// Spawns.
Script addAttacker(std::string child);
Script addAttacker(std::string child, api::AddAttackerOpts opts);
Script fire(std::string child, api::FireOpts opts);

// Gauge and glow.
Script addQi(double n);
Script startGlow(api::Rgb colour);
Script endGlow();

}  // namespace mc

// EffectCtrler, in "$effect_ctrler".
namespace fx {

Script bisha(std::optional<bool> super = std::nullopt, std::optional<std::string> face = std::nullopt);
Script endBisha();
Script startZarvu(std::string face);
Script endZarvu();
Script shine(std::optional<api::Rgb> colour = std::nullopt, std::optional<double> strength = std::nullopt);
Script shake(std::optional<double> dx = std::nullopt, std::optional<double> dy = std::nullopt,
             std::optional<double> z = std::nullopt);
Script startShake(double dx, double dy);
Script endShake();
Script shadow(std::optional<int> r = std::nullopt, std::optional<int> g = std::nullopt,
              std::optional<int> b = std::nullopt);
Script endShadow();
Script dash();
Script walk();
Script jump();
Script slowDown(double n);
Script ghostStep();
Script endGhostStep();
Script startGlow(api::Rgb colour);
Script endGlow();

}  // namespace fx

// FighterCtrler, in "$fighter_ctrler".
namespace fc {

Script doZarvu(std::optional<int> frame = std::nullopt);
Script moveToTarget(double dx, double dy, std::optional<bool> flag = std::nullopt);
Script moveOnce(double dx, std::optional<double> dy = std::nullopt);
Script setDirectToTarget();
Script setCross(bool on);
Script move(double dx, std::optional<double> dy = std::nullopt);
Script addHp(double n);
Script loseHp(double n);
Script loseHpPercent(double f);

}  // namespace fc

}  // namespace routines
