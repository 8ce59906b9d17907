// The road from a movie's clip to the controllers of its fighter.
//
// A body clip is a child of its fighter's root clip, which keeps the controllers in "$mc_ctrler",
// "$effect_ctrler" and "$fighter_ctrler". An attacker clip that the engine runs is parented in a shared
// layer instead, and the engine marks it with "$owner", a reference to the owner's root clip; scripts that
// reach "the parent's controllers" go through holder() so that they find the owner's root in both cases.
#pragma once

#include "display/display.hpp"
#include "engine_api/controllers.hpp"

namespace routines {

// Member that the engine writes on an attacker clip: the root clip of the fighter that owns it.
inline constexpr const char* kOwnerMember = "$owner";

// The object of type T in the member `member` of `holder`, read where it is kept and cast once for each
// value (Value::ptr): a clip's scripts and handlers ask for their controllers on nearly every frame. A member
// that is missing, empty or holds another type stops the current run, naming the member.
// Inlined where it is asked for, as the reads it stands for were.
template <class T>
[[gnu::always_inline]] inline T& memberObject(const display::DisplayObject& holder, const char* member) {
  const display::Value* v = holder.lookup(member);
  return display::require(v != nullptr ? v->ptr<T>() : nullptr, member);
}

// The clip that holds the controllers for `clip`: the object in its "$owner" member when that member is
// set, else its display parent. An "$owner" whose object is gone, or a clip without a parent, stops the
// current run.
display::DisplayObject& holder(const display::DisplayObject& clip);

// The controllers of the holder of `clip`; a missing one stops the current run.
api::FighterMcCtrler& mcCtrler(const display::DisplayObject& clip);
api::EffectCtrler& effectCtrler(const display::DisplayObject& clip);
api::FighterCtrler& fighterCtrler(const display::DisplayObject& clip);

// The body clip of a fighter's root clip: its "mc" member (the template root keeps one), or on a root that
// keeps no such member its child of that instance name, which is what the member stands for. bodyOf stops
// the current run when there is none; findBody answers null.
display::Clip* findBody(const display::DisplayObject& root);
display::Clip& bodyOf(const display::DisplayObject& root);

// An assist's root keeps the controller the engine hands it in "$assisterCtrler"; stops the current run while
// the engine has handed none over.
api::AssisterCtrler& assisterCtrler(const display::DisplayObject& root);
// The roads of an assist to the fighters, each asked anew.
api::Fighter& target(api::AssisterCtrler& assist);              // getTarget()
api::Fighter& owner(api::AssisterCtrler& assist);               // getOwner()
api::FighterCtrler& targetCtrler(api::AssisterCtrler& assist);  // getTarget().getCtrler()
api::FighterMcCtrler& targetMc(api::AssisterCtrler& assist);    // getTarget().getCtrler().getMcCtrl()

}  // namespace routines
