#include "routines/mechanics/owner.hpp"

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"

namespace routines {

display::DisplayObject& holder(const display::DisplayObject& clip) {
  const display::Value* owner = clip.lookup(kOwnerMember);
  if (owner == nullptr || owner->isUndefined()) return clip.parentOrStop();
  // Set but no longer a live display object: the owner is gone, and the shared layer that parents the
  // clip holds no controllers of its own.
  return display::require(owner->ptr<display::DisplayObject>(), "$owner");
}

api::FighterMcCtrler& mcCtrler(const display::DisplayObject& clip) {
  return memberObject<api::FighterMcCtrler>(holder(clip), api::member::mc_ctrler);
}

api::EffectCtrler& effectCtrler(const display::DisplayObject& clip) {
  return memberObject<api::EffectCtrler>(holder(clip), api::member::effect_ctrler);
}

api::FighterCtrler& fighterCtrler(const display::DisplayObject& clip) {
  return memberObject<api::FighterCtrler>(holder(clip), api::member::fighter_ctrler);
}

display::Clip* findBody(const display::DisplayObject& root) {
  // Read where the member is kept, its object cast once for the value: the body is asked for every frame.
  if (const display::Value* mc = root.lookup(api::member::mc))
    if (display::Clip* body = mc->ptr<display::Clip>()) return body;
  display::DisplayObject* child = root.childByName(api::member::mc);
  return child != nullptr ? child->asClip() : nullptr;
}

display::Clip& bodyOf(const display::DisplayObject& root) { return display::require(findBody(root), "mc"); }

api::AssisterCtrler& assisterCtrler(const display::DisplayObject& root) {
  return root.get(api::member::assisterCtrler).need<api::AssisterCtrler>(api::member::assisterCtrler);
}

api::Fighter& target(api::AssisterCtrler& assist) { return display::require(assist.getTarget(), "getTarget"); }
api::Fighter& owner(api::AssisterCtrler& assist) { return display::require(assist.getOwner(), "getOwner"); }
api::FighterCtrler& targetCtrler(api::AssisterCtrler& assist) {
  return display::require(target(assist).getCtrler(), "getCtrler");
}
api::FighterMcCtrler& targetMc(api::AssisterCtrler& assist) {
  return display::require(targetCtrler(assist).getMcCtrl(), "getMcCtrl");
}

}  // namespace routines
