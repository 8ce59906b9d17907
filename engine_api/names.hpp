// Names and codes that movies and the engine share as data: the root-clip members that hold the
// controllers, the clip methods that hand them over, the body children the engine looks up, the labels
// every fighter body carries, and the action-state codes of a Fighter.
#pragma once

#include <array>
#include <string_view>

namespace api {

// Members of a movie's clips, looked up by name.
namespace member {
// On a fighter's root clip: the three controllers, unset until the engine hands them over.
inline constexpr const char* fighter_ctrler = "$fighter_ctrler";
inline constexpr const char* mc_ctrler = "$mc_ctrler";
inline constexpr const char* effect_ctrler = "$effect_ctrler";
// On an attacker clip: its AttackerCtrler.
inline constexpr const char* attacker_ctrler = "$attacker_ctrler";
// On an assist's root clip: its AssisterCtrler.
inline constexpr const char* assisterCtrler = "$assisterCtrler";
// On a fighter's root clip: the body clip of the current form.
inline constexpr const char* mc = "mc";
// On a fighter's body clip: the hurt box.
inline constexpr const char* bdmn = "bdmn";
// On a fighter's body clip that carries no hurt box: true marks a body that no hit reaches. While the fighter
// shows it, no hit area of the opponent (body, attacker clips, assist) and no hit-target watch touches it and
// the opponent's direct hits (Fighter::beHit) miss it; other movies' tests against its hurt box find none. A
// body without a hurt box and without the mark is hit over the engine's default box.
inline constexpr const char* unhittable = "$unhittable";
// On a template root clip: the fighter controller's defineAction, bound to that controller.
inline constexpr const char* defineAction = "defineAction";
}  // namespace member

// Methods of a movie's clips that the engine calls to hand a controller over, each with the controller.
namespace handover {
inline constexpr const char* setFighterCtrler = "setFighterCtrler";
inline constexpr const char* setFighterMcCtrler = "setFighterMcCtrler";
inline constexpr const char* setEffectCtrler = "setEffectCtrler";
inline constexpr const char* setAttackerCtrler = "setAttackerCtrler";
inline constexpr const char* setAssistCtrler = "setAssistCtrler";
}  // namespace handover

// Labels of a fighter's body clip.
namespace label {
// The hurt labels: the fighter is being hit or is down.
inline constexpr const char* hurt = "被打";
inline constexpr const char* hurtFly = "击飞";
inline constexpr const char* hurtFlyDown = "击飞_倒";
inline constexpr const char* hurtFlyFall = "击飞_落";
inline constexpr const char* hurtFlyBounce = "击飞_弹";
inline constexpr const char* hurtFlyRise = "击飞_起";
inline constexpr const char* getUp = "起身";
// Standing and walking.
inline constexpr const char* standing = "站立";
inline constexpr const char* walk = "走";
// The entrance passage of a form's body: after a form switch the engine plays the new body from this
// label when the body has it, else the fighter stands.
inline constexpr const char* entrance = "出场";
// The transformation passage of a form's body: the engine plays it from this label on the player's
// transformation input, when the body has it.
inline constexpr const char* transformation = "变身";

inline constexpr std::array<std::string_view, 7> kHurtLabels{hurt,          hurtFly,     hurtFlyDown, hurtFlyFall,
                                                             hurtFlyBounce, hurtFlyRise, getUp};

// Is this label (exact text) one of the hurt labels.
constexpr bool isHurtLabel(std::string_view l) {
  for (auto h : kHurtLabels)
    if (h == l) return true;
  return false;
}
}  // namespace label

// The codes of Fighter::actionState.
namespace action_state {
inline constexpr int standing = 0;
inline constexpr int normalAttack = 10;  // a normal attack or a throw
inline constexpr int skill = 11;
inline constexpr int special = 12;
inline constexpr int super = 13;
inline constexpr int dash = 15;  // an instant step or a dash
inline constexpr int counter = 16;
inline constexpr int guarding = 20;
inline constexpr int beingHit = 21;
inline constexpr int transformation = 50;
}  // namespace action_state

}  // namespace api
