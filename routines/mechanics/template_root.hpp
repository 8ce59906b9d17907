// The template root clip: the root shape that the template-rooted fighter movies share.
//
// Members of the root clip: "mc" (the body placed on the current form frame), "$fighter_ctrler",
// "$mc_ctrler", "$effect_ctrler" (null until the engine hands them over) and "defineAction" (the fighter
// controller's defineAction, bound to the controller it was taken from). The engine hands the controllers
// over through the callable members "setFighterCtrler", "setFighterMcCtrler" and "setEffectCtrler"; none of
// them tests its argument or runs any set-up.
//
// Roots differ in how their form frames reach defineAction (DefineRoute): through the bound copy (the
// template root), on "$fighter_ctrler" itself with no copy on the root (the second template's root), or on
// "$fighter_ctrler" while the root still keeps a copy that nothing calls.
//
// Frames: frame 1 stops the root clip. Each form frame (2 for the first form, then 3, 4, 5) places that
// form's body as "mc" and runs the form's set-up each time the root enters it:
//   1. guard: nothing happens while "$fighter_ctrler" is unset;
//   2. every move of the table, in table order, through the root's own "defineAction" member;
//   3. defineBishaFace for each portrait; 4. defineHurtSound (when the form has hurt sounds, with one to
//   three of them), defineHurtFlySound, defineDieSound, then the form's own field writes (beforeSettings);
//   5. speed, jumpPower, heavy, then defenseType when given; 6. hp and energy, when given, hp first unless the
//   form writes energy first; 7. initMc(mc), always the last engine call.
// Portraits, sounds, settings and initMc go to "$fighter_ctrler" directly.
//
// A movie builds the timeline once and a root clip per fighter:
//
//   std::shared_ptr<display::Clip> createRoot() {
//     static const auto timeline = routines::templateRootTimeline({{.frame = 2, .setup = form(), .body = body()}});
//     return routines::newTemplateRoot(timeline, "my_movie");
//   }
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/controllers.hpp"
#include "media/media.hpp"
#include "routines/mechanics/moves.hpp"

namespace routines {

// A move definition as a value: what the form frame passes to the callable "defineAction" member, after
// the move's name.
class MoveRecord : public display::Object {
 public:
  explicit MoveRecord(api::MoveDef d) : def(d) {}
  std::string className() const override;
  api::MoveDef def;
};

// A super-move portrait: the face id that bisha and startZarvu name, and the library picture it shows.
struct Face {
  std::string id;
  std::string picture;
};

// The four portraits that most template fighters register: "Tobrask1" to "Tobrask4" on bsface1 to bsface4.
const std::vector<Face>& standardFaces();

// How a root's form frames reach the engine's defineAction, and whether the root keeps the bound copy.
enum class DefineRoute {
  boundCopy,   // the root keeps "defineAction", bound by setFighterCtrler; the form frames call it
  controller,  // no copy on the root; the form frames call defineAction on "$fighter_ctrler"
  unusedCopy,  // the root keeps the bound copy, but the form frames call "$fighter_ctrler" all the same
};

// What one form frame sets up.
struct FormSetup {
  MoveRows moves{};
  std::vector<Face> faces{};
  std::vector<std::string> hurtSounds{};      // 0 to 3 sounds; none: no defineHurtSound call
  std::optional<std::string> hurtFlySound{};  // none: no defineHurtFlySound call
  std::optional<std::string> dieSound{};      // none: no defineDieSound call
  double speed = 0;
  double jumpPower = 0;
  double heavy = 0;
  std::optional<int> defenseType{};
  std::optional<double> hp{};      // written after defenseType
  std::optional<double> energy{};  // written after hp, or before it when energyBeforeHp
  // The form writes energy before hp (a form that writes both may give them in either order).
  bool energyBeforeHp = false;
  // Statements of the form frame after initMc (a movie's own field resets); runs on the root clip.
  display::Script afterInit{};
  // Statements of the form frame after its portraits and sounds and before its settings (a movie's own field
  // writes); runs on the root clip.
  display::Script beforeSettings{};
};

// The same sound as hurt, hurt-fly and die sound.
void oneSound(FormSetup& setup, const std::string& sound);

// Checks that every portrait picture and sound that the form names is a symbol of the movie's library;
// std::invalid_argument naming the first one that is not. A movie runs it when it builds its root timeline,
// so that a misspelt symbol fails the movie's tests instead of reaching the engine.
void requireSymbols(const FormSetup& setup, const media::Library& library);

// One form frame of the root: its frame number, its set-up and the body clip it places as "mc".
struct Form {
  int frame = 2;
  FormSetup setup;
  display::Factory body;
};

// The root timeline: frame 1 stops, then the form frames. Frames must be 2 or more and distinct, every form
// needs a body and at most three hurt sounds; otherwise std::invalid_argument naming the form. A movie may
// add labels and scripts of its own to the returned timeline before sharing it.
std::shared_ptr<display::Timeline> templateRootTimeline(std::vector<Form> forms,
                                                        DefineRoute route = DefineRoute::boundCopy);

// A new root clip on that timeline, with the fields unset and the three setters in place; the route must be
// the timeline's.
std::shared_ptr<display::Clip> newTemplateRoot(std::shared_ptr<const display::Timeline> timeline, std::string className,
                                               DefineRoute route = DefineRoute::boundCopy);

// Puts the fields (null) and the three setters on a root clip that a shared_ptr owns: "defineAction" only
// for a route that keeps the copy.
void installTemplateMembers(display::Clip& root, DefineRoute route = DefineRoute::boundCopy);
// The three setters alone, for a root whose fields are there already (null, as installTemplateMembers puts
// them: a root that starts from a copy of a model's members).
void installTemplateSetters(display::Clip& root, DefineRoute route = DefineRoute::boundCopy);

// The fighter controller's defineAction bound to `ctrler`, as a callable value (null when `ctrler` holds
// no FighterCtrler). Called with a move name and a MoveRecord, it defines the move on that controller.
display::Value bindDefineAction(const display::Value& ctrler);

// The guarded set-up of one form frame, run on the root clip (steps 1 to 7 above).
void runFormSetup(display::Clip& root, const FormSetup& setup, DefineRoute route = DefineRoute::boundCopy);

// What a form's set-up passes to the bound defineAction for each of its moves, made once for the form: the
// move's name and a record of its definition, as values. Every set-up and form switch passes the same ones
// (defineAction reads the record and keeps none of it), so that defining a move makes no record.
// Beside them the same names and definitions read where the values keep them, for the controller's
// defineActions. Made in its place and never moved, so that those stay where they point.
struct DefineArgs {
  std::vector<std::array<display::Value, 2>> values;
  std::vector<api::MoveToDefine> direct;
  DefineArgs() = default;
  DefineArgs(const DefineArgs&) = delete;
  DefineArgs& operator=(const DefineArgs&) = delete;
};
std::shared_ptr<const DefineArgs> defineArgsOf(const MoveRows& moves);
// The moves of a form set up through the bound defineAction, with its arguments made before.
void defineMoves(display::Clip& root, const DefineArgs& args);

}  // namespace routines
