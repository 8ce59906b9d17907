#include "routines/mechanics/vanish.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine_api/controllers.hpp"
#include "routines/mechanics/cooldown.hpp"

namespace routines {

namespace {

// What one vanish clip keeps: the opponent it hides and whether it hides it now. The clip holds it in a
// member, its stage watch shares it, so that the watch can still show the opponent once the clip is gone.
class VanishState : public display::Object {
 public:
  std::string className() const override { return "routines::VanishState"; }
  std::weak_ptr<display::DisplayObject> opponent;
  bool hidden = false;
  std::string watchKey;  // its stage watch's, unique on the stage; empty until the watch is first added
};

constexpr const char* kStateMember = "$vanish";

VanishState& stateOf(display::Clip& clip) {
  if (auto s = clip.get(kStateMember).as<VanishState>()) return *s;
  auto s = std::make_shared<VanishState>();
  clip.set(kStateMember, display::Value::keep(s));
  return *s;
}

display::DisplayObject& opponentRoot(display::Clip& clip) {
  api::FighterCtrler& owner = display::require(attackerCtrler(clip).owner_fighter_ctrler(), "owner_fighter_ctrler");
  return display::require(owner.target(), "target");
}

void hide(display::Clip& clip) {
  display::DisplayObject& root = opponentRoot(clip);
  VanishState& state = stateOf(clip);
  root.visible = false;
  state.opponent = std::static_pointer_cast<display::DisplayObject>(root.self());
  state.hidden = true;
  display::Stage* stage = clip.stage();
  if (stage == nullptr) return;
  if (state.watchKey.empty()) state.watchKey = stage->uniqueKey("vanishWatch");  // one for the clip's life
  std::weak_ptr<display::Object> weakClip = clip.weak_from_this();
  std::shared_ptr<VanishState> shared = clip.get(kStateMember).as<VanishState>();
  stage->addFrameHandler(state.watchKey, [weakClip, shared, stage] {
    auto c = std::dynamic_pointer_cast<display::DisplayObject>(weakClip.lock());
    if (c && c->stage() != nullptr) return;  // still in the fight
    if (shared->hidden)
      if (auto r = shared->opponent.lock()) r->visible = true;
    shared->hidden = false;
    stage->removeFrameHandler(shared->watchKey);
  });
}

void show(display::Clip& clip) {
  display::DisplayObject& root = opponentRoot(clip);
  VanishState& state = stateOf(clip);
  root.visible = true;
  state.hidden = false;
  if (display::Stage* stage = clip.stage(); stage != nullptr && !state.watchKey.empty())
    stage->removeFrameHandler(state.watchKey);
}

}  // namespace

void addVanish(display::Timeline& timeline, const Vanish& row) {
  auto bad = [](int frame, const std::string& what) {
    throw std::invalid_argument("vanish clip: frame " + std::to_string(frame) + " " + what);
  };
  if (row.endAt < 1 || row.endAt > timeline.totalFrames())
    bad(row.endAt, "as its end lies outside the clip's frames 1 to " + std::to_string(timeline.totalFrames()));
  for (const auto* frames : {&row.hideAt, &row.showAt})
    for (int f : *frames)
      if (f < 1 || f >= row.endAt) bad(f, "does not lie before the end on frame " + std::to_string(row.endAt));
  for (int f : row.hideAt)
    if (std::find(row.showAt.begin(), row.showAt.end(), f) != row.showAt.end()) bad(f, "both hides and shows");

  for (int f : row.hideAt) timeline.at(f, hide);
  for (int f : row.showAt) timeline.at(f, show);
  timeline.at(row.endAt, [](display::Clip& c) {
    attackerCtrler(c).removeSelf();
    show(c);
  });
}

std::shared_ptr<display::Timeline> vanishTimeline(const Vanish& row, int frames) {
  auto t = std::make_shared<display::Timeline>(frames > 0 ? frames : std::max(1, row.endAt));
  addVanish(*t, row);
  return t;
}

}  // namespace routines
