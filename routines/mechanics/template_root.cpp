#include "routines/mechanics/template_root.hpp"

#include <set>
#include <stdexcept>

#include "engine_api/names.hpp"
#include "routines/mechanics/owner.hpp"

namespace routines {

using display::Value;
namespace member = api::member;
namespace handover = api::handover;

std::string MoveRecord::className() const { return "routines::MoveRecord"; }

const std::vector<Face>& standardFaces() {
  static const std::vector<Face> faces = {
      {"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}, {"Tobrask3", "bsface3"}, {"Tobrask4", "bsface4"}};
  return faces;
}

void oneSound(FormSetup& setup, const std::string& sound) {
  setup.hurtSounds = {sound};
  setup.hurtFlySound = sound;
  setup.dieSound = sound;
}

void requireSymbols(const FormSetup& setup, const media::Library& library) {
  auto fail = [&](const std::string& kind, const std::string& name) {
    throw std::invalid_argument("form set-up of \"" + library.movie() + "\": " + kind + " \"" + name +
                                "\" is not in the movie's library");
  };
  for (const Face& f : setup.faces)
    if (library.findPicture(f.picture) == nullptr) fail("portrait picture", f.picture);
  std::vector<std::string> sounds = setup.hurtSounds;
  if (setup.hurtFlySound) sounds.push_back(*setup.hurtFlySound);
  if (setup.dieSound) sounds.push_back(*setup.dieSound);
  for (const std::string& s : sounds)
    if (library.findSound(s) == nullptr) fail("sound", s);
}

namespace {

// The fighter controller's defineAction bound to one controller: what bindDefineAction makes. A named type, so
// that defineMoves can find it in the root's member and define a form's moves on the controller directly.
struct BoundDefine {
  // Weak, like the controller fields: the engine owns its controllers, and a strong hold here would tie
  // the controller and the root clip in a cycle.
  std::weak_ptr<api::FighterCtrler> weak;

  static void define(api::FighterCtrler& target, display::Args args) {
    if (args.size() < 2) display::missing("defineAction's move name and definition");
    // Cast where the record is kept: a form's records are made once and passed again at every set-up.
    const api::MoveDef& def = display::require(args[1].ptr<MoveRecord>(), "move definition").def;
    if (const std::string* name = args[0].textIfText())
      target.defineAction(*name, def);  // read where it is kept: no copy of the name
    else
      target.defineAction(args[0].text(), def);
  }
  Value operator()(display::Args args) const {
    std::shared_ptr<api::FighterCtrler> target = weak.lock();
    if (!target) display::missing("the fighter controller that defineAction was taken from");
    define(*target, args);
    return {};
  }
};

}  // namespace

Value bindDefineAction(const Value& ctrler) {
  std::shared_ptr<api::FighterCtrler> f = ctrler.as<api::FighterCtrler>();
  if (!f) return Value::null();
  return Value(display::Callable(BoundDefine{f}));
}

void installTemplateMembers(display::Clip& root, DefineRoute route) {
  if (root.weak_from_this().expired())
    throw std::invalid_argument("template root: the root clip must be owned by a shared_ptr");
  root.set(member::mc, Value::null());
  root.set(member::fighter_ctrler, Value::null());
  root.set(member::mc_ctrler, Value::null());
  root.set(member::effect_ctrler, Value::null());
  if (route != DefineRoute::controller) root.set(member::defineAction, Value::null());
  installTemplateSetters(root, route);
}

void installTemplateSetters(display::Clip& root, DefineRoute route) {
  std::weak_ptr<display::Object> weak = root.weak_from_this();
  if (weak.expired()) throw std::invalid_argument("template root: the root clip must be owned by a shared_ptr");
  const bool keepsCopy = route != DefineRoute::controller;

  // Each setter keeps what it is given, as given; a setter called on a root that is gone does nothing.
  auto setter = [weak](auto store) {
    return Value(display::Callable([weak, store](display::Args args) -> Value {
      auto self = std::dynamic_pointer_cast<display::DisplayObject>(weak.lock());
      if (self) store(*self, args.empty() ? Value() : args[0]);
      return {};
    }));
  };
  root.set(handover::setFighterCtrler, setter([keepsCopy](display::DisplayObject& r, const Value& c) {
             r.set(member::fighter_ctrler, c);
             if (keepsCopy) r.set(member::defineAction, bindDefineAction(c));
           }));
  root.set(handover::setFighterMcCtrler,
           setter([](display::DisplayObject& r, const Value& c) { r.set(member::mc_ctrler, c); }));
  root.set(handover::setEffectCtrler,
           setter([](display::DisplayObject& r, const Value& c) { r.set(member::effect_ctrler, c); }));
}

std::shared_ptr<display::Clip> newTemplateRoot(std::shared_ptr<const display::Timeline> timeline, std::string className,
                                               DefineRoute route) {
  auto root = std::make_shared<display::Clip>(std::move(timeline), std::move(className));
  installTemplateMembers(*root, route);
  return root;
}

std::shared_ptr<const DefineArgs> defineArgsOf(const MoveRows& moves) {
  auto args = std::make_shared<DefineArgs>();
  args->values.reserve(moves.size());
  args->direct.reserve(moves.size());
  for (const Move& m : moves) args->values.push_back({Value(m.name), Value::keep(std::make_shared<MoveRecord>(m.def))});
  // Once the list is whole, so that no name moves after it is pointed at.
  for (const auto& a : args->values) args->direct.push_back({a[0].textIfText(), &a[1].ptr<MoveRecord>()->def});
  return args;
}

void defineMoves(display::Clip& root, const DefineArgs& args) {
  // The bound copy calls the controller's defineAction, which records the move and runs no script: the
  // member stays what it is for the whole form, so it is read once and its controller taken once.
  if (const Value* f = root.lookup(member::defineAction); f != nullptr && f->callable() != nullptr) {
    if (const BoundDefine* bound = f->callable()->target<BoundDefine>()) {
      if (std::shared_ptr<api::FighterCtrler> target = bound->weak.lock()) {
        target->defineActions(args.direct);
        return;
      }
    }
  }
  for (const auto& a : args.values) {
    // As callMember calls it, with the arguments as they are kept.
    const Value* f = root.lookup(member::defineAction);
    (f != nullptr ? *f : Value()).call(a);
  }
}

namespace {

void runFormSetupWith(display::Clip& root, const FormSetup& setup, DefineRoute route, const DefineArgs* args) {
  // 1. The guard: a form frame entered before the fighter controller arrived does nothing.
  if (const Value* c = root.lookup(member::fighter_ctrler); c == nullptr || !c->truthy()) return;
  // The field as a statement of the frame script reads it. The script reads it again for every statement;
  // only the movie's own statements (a defineAction member of its own, beforeSettings) can change it, so it
  // is read again after each of those and once for the engine calls between, which run no script.
  auto fighter = [&root]() -> api::FighterCtrler& {
    return memberObject<api::FighterCtrler>(root, member::fighter_ctrler);
  };

  // 2. Moves, through the bound copy of defineAction or on the controller itself. A controller's
  // defineAction records the move and runs no script, so the field stays what it is for the whole list: the
  // form's list made once goes to the controller in one call.
  if (route == DefineRoute::boundCopy && args != nullptr)
    defineMoves(root, *args);
  else if (args != nullptr)
    fighter().defineActions(args->direct);
  else
    for (const Move& m : setup.moves) {
      if (route == DefineRoute::boundCopy)
        root.callMember(member::defineAction, m.name, Value::keep(std::make_shared<MoveRecord>(m.def)));
      else
        fighter().defineAction(m.name, m.def);
    }

  // 3. Portraits.
  api::FighterCtrler* f = &fighter();
  for (const Face& face : setup.faces) f->defineBishaFace(face.id, face.picture);

  // 4. Sounds.
  const auto& hurt = setup.hurtSounds;
  if (!hurt.empty()) {
    std::optional<std::string> second, third;
    if (hurt.size() > 1) second = hurt[1];
    if (hurt.size() > 2) third = hurt[2];
    f->defineHurtSound(hurt[0], second, third);
  }
  if (setup.hurtFlySound) f->defineHurtFlySound(*setup.hurtFlySound);
  if (setup.dieSound) f->defineDieSound(*setup.dieSound);
  if (setup.beforeSettings) {
    setup.beforeSettings(root);
    f = &fighter();
  }

  // 5. and 6. Settings, then hit points and energy in the form's order.
  f->setSpeed(setup.speed);
  f->setJumpPower(setup.jumpPower);
  f->setHeavy(setup.heavy);
  if (setup.defenseType) f->setDefenseType(*setup.defenseType);
  if (setup.energy && setup.energyBeforeHp) f->setEnergy(*setup.energy);
  if (setup.hp) f->setHp(*setup.hp);
  if (setup.energy && !setup.energyBeforeHp) f->setEnergy(*setup.energy);

  // 7. The body of this frame, last.
  f->initMc(root.clipChild(member::mc));
  if (setup.afterInit) setup.afterInit(root);
}

}  // namespace

void runFormSetup(display::Clip& root, const FormSetup& setup, DefineRoute route) {
  runFormSetupWith(root, setup, route, nullptr);
}

std::shared_ptr<display::Timeline> templateRootTimeline(std::vector<Form> forms, DefineRoute route) {
  if (forms.empty()) throw std::invalid_argument("template root: no form frame");
  std::set<int> frames;
  int last = 1;
  for (const Form& f : forms) {
    std::string which = "template root: form frame " + std::to_string(f.frame);
    if (f.frame < 2) throw std::invalid_argument(which + ": form frames start at 2 (frame 1 holds no form)");
    if (!frames.insert(f.frame).second) throw std::invalid_argument(which + ": given twice");
    if (!f.body) throw std::invalid_argument(which + ": no body clip");
    if (f.setup.hurtSounds.size() > 3)
      throw std::invalid_argument(which + ": " + std::to_string(f.setup.hurtSounds.size()) +
                                  " hurt sounds (at most 3)");
    last = std::max(last, f.frame);
  }

  auto t = std::make_shared<display::Timeline>(last);
  t->at(1, [](display::Clip& root) { root.stop(); });
  // Each form frame places a body of its own; entering another form frame replaces it.
  for (Form& f : forms) {
    t->place(member::mc, f.frame, f.frame, std::move(f.body));
    std::shared_ptr<const DefineArgs> args = defineArgsOf(f.setup.moves);
    t->at(f.frame, [setup = std::move(f.setup), route, args](display::Clip& root) {
      if (display::DisplayObject* body = root.childByName(member::mc)) root.set(member::mc, Value(body->self()));
      runFormSetupWith(root, setup, route, args.get());
    });
  }
  return t;
}

}  // namespace routines
