/*
 * Gives a fighter's root clip a layer of named operations over its three controllers, and builds
 * the two-frame timeline that the root runs on. A call by name goes through a callable bound to
 * the root into one shared table, which fills in left-out arguments and runs the matching method;
 * that method looks the controller up in the root's fields and forwards to it. Tables and starting
 * values are made once per process, and each root adds its own bound callables. Frame 1 stops the
 * root, and frame 2 places the body and runs the set-up, which does nothing until the fighter
 * controller is in its field.
 */
#include "routines/families/wrapper_root.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/mechanics/cooldown.hpp"
#include "routines/mechanics/owner.hpp"
#include "routines/mechanics/template_root.hpp"

namespace routines {

using display::Args;
using display::Value;
namespace member = api::member;

namespace {

// Starting value of right_line and left_line. Comparing NaN with a number by <, > or == is false,
// so an edge that nobody has written yet passes no such test, while a 0 would look like a real
// position.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- arguments of the callable members: what a caller left out takes the operation's default ----------

bool given(Args a, size_t i) { return i < a.size() && !a[i].isUndefined(); }
// Left out and undefined both give the fallback. An explicit null counts as given, so it is
// converted to text and does not bring the default back; numberArg and flagArg work the same way.
std::string textArg(Args a, size_t i, const char* fallback) { return given(a, i) ? a[i].text() : fallback; }
double numberArg(Args a, size_t i, double fallback) { return given(a, i) ? a[i].number() : fallback; }
bool flagArg(Args a, size_t i, bool fallback) { return given(a, i) ? a[i].truthy() : fallback; }
// Unlike textArg, this keeps "no label" apart from an empty label: left out, undefined and null
// all become nullptr, while "" stays a label.
api::NullableLabel labelArg(Args a, size_t i) {
  if (!given(a, i) || a[i].isNull()) return nullptr;
  return a[i].text();
}
// A number is a frame number, with its fraction cut off (12.9 gives 12). Anything else is a label,
// so the text "12" stays a label, and a left-out argument gives the empty label.
api::FrameRef frameArg(Args a, size_t i) {
  if (given(a, i) && a[i].isNumber()) return static_cast<int>(a[i].number());
  return textArg(a, i, "");
}

using Op = std::function<Value(WrapperRoot&, Args)>;
// Adapts an operation without a result to Op: the caller gets undefined back. Operations whose
// result matters, such as JustHit, are put in the table without it.
template <class F>
Op act(F f) {
  return [f](WrapperRoot& r, Args a) {
    f(r, a);
    return Value();
  };
}

// The 51 wrappers in the root's order.
const std::vector<std::pair<std::string, Op>>& wrappers() {
  // The defaults for calls by name stand here, while C++ callers get those in the class
  // declaration. The two sets are separate, so a changed default label has to be changed in both.
  // The order here is also what wrapperNames() reports.
  static const std::vector<std::pair<std::string, Op>> table = {
      // Slot writers.
      {"Attack", act([](WrapperRoot& r, Args a) { r.Attack(textArg(a, 0, "砍1")); })},
      {"Skill1", act([](WrapperRoot& r, Args a) { r.Skill1(textArg(a, 0, "砍技1")); })},
      {"Skill2", act([](WrapperRoot& r, Args a) { r.Skill2(textArg(a, 0, "砍技2")); })},
      {"Zhao1", act([](WrapperRoot& r, Args a) { r.Zhao1(textArg(a, 0, "招1")); })},
      {"Zhao2", act([](WrapperRoot& r, Args a) { r.Zhao2(textArg(a, 0, "招2")); })},
      {"Zhao3", act([](WrapperRoot& r, Args a) { r.Zhao3(textArg(a, 0, "招3")); })},
      {"Bisha", act([](WrapperRoot& r, Args a) { r.Bisha(textArg(a, 0, "必杀")); })},
      {"BishaUP", act([](WrapperRoot& r, Args a) { r.BishaUP(textArg(a, 0, "上必杀")); })},
      {"BishaSUPER", act([](WrapperRoot& r, Args a) { r.BishaSUPER(textArg(a, 0, "超必杀")); })},
      {"BishaAIR", act([](WrapperRoot& r, Args a) { r.BishaAIR(textArg(a, 0, "空中必杀")); })},
      {"SkillAIR", act([](WrapperRoot& r, Args a) { r.SkillAIR(textArg(a, 0, "跳招")); })},
      {"HurtAction", act([](WrapperRoot& r, Args a) { r.HurtAction(textArg(a, 0, "")); })},
      // The clip controller.
      {"AttackAIR", act([](WrapperRoot& r, Args a) { r.AttackAIR(textArg(a, 0, "跳砍2")); })},
      {"Dash", act([](WrapperRoot& r, Args) { r.Dash(); })},
      {"Jump", act([](WrapperRoot& r, Args) { r.Jump(); })},
      {"Defense", act([](WrapperRoot& r, Args) { r.Defense(); })},
      {"Move", act([](WrapperRoot& r, Args) { r.Move(); })},
      {"Catch1", act([](WrapperRoot& r, Args a) { r.Catch1(textArg(a, 0, "摔1")); })},
      {"Catch2", act([](WrapperRoot& r, Args a) { r.Catch2(textArg(a, 0, "摔2")); })},
      {"Zarvu", act([](WrapperRoot& r, Args a) { r.Zarvu(textArg(a, 0, "Zarvu")); })},
      {"AirMove", act([](WrapperRoot& r, Args a) { r.AirMove(flagArg(a, 0, true)); })},
      {"TouchFloor", act([](WrapperRoot& r, Args a) { r.TouchFloor(textArg(a, 0, ""), flagArg(a, 1, true)); })},
      {"HitTarget", act([](WrapperRoot& r, Args a) { r.HitTarget(textArg(a, 0, ""), labelArg(a, 1)); })},
      {"SteelBody", act([](WrapperRoot& r, Args a) { r.SteelBody(flagArg(a, 0, true), flagArg(a, 1, false)); })},
      {"EndAct", act([](WrapperRoot& r, Args) { r.EndAct(); })},
      {"Idle", act([](WrapperRoot& r, Args) { r.Idle(); })},
      {"Goto", act([](WrapperRoot& r, Args a) { r.Goto(frameArg(a, 0)); })},
      {"MovePercent", act([](WrapperRoot& r, Args a) { r.MovePercent(numberArg(a, 0, 1), numberArg(a, 1, 0)); })},
      {"DampingPercent",
       act([](WrapperRoot& r, Args a) { r.DampingPercent(numberArg(a, 0, 0.05), numberArg(a, 1, 0.05)); })},
      {"StopMove", act([](WrapperRoot& r, Args) { r.StopMove(); })},
      {"IsApplyG", act([](WrapperRoot& r, Args a) { r.IsApplyG(flagArg(a, 0, false)); })},
      {"AddAttacker", act([](WrapperRoot& r, Args a) { r.AddAttacker(textArg(a, 0, ""), flagArg(a, 1, false)); })},
      {"StartGlow", act([](WrapperRoot& r, Args a) { r.StartGlow(static_cast<api::Rgb>(numberArg(a, 0, 0xFF00CC))); })},
      {"EndGlow", act([](WrapperRoot& r, Args) { r.EndGlow(); })},
      // The fighter controller.
      {"JustHit", [](WrapperRoot& r, Args a) { return Value(r.JustHit(textArg(a, 0, ""), flagArg(a, 1, false))); }},
      {"MoveToTarget", act([](WrapperRoot& r, Args a) {
         r.MoveToTarget(numberArg(a, 0, 0), numberArg(a, 1, 0), flagArg(a, 2, false));
       })},
      {"MoveOnce", act([](WrapperRoot& r, Args a) { r.MoveOnce(numberArg(a, 0, 0), numberArg(a, 1, 0)); })},
      {"DirectToTarget", act([](WrapperRoot& r, Args) { r.DirectToTarget(); })},
      {"TargetSP", act([](WrapperRoot& r, Args) { r.TargetSP(); })},
      {"TargetCtrler", act([](WrapperRoot& r, Args) { r.TargetCtrler(); })},
      {"TargetMcCtrl", act([](WrapperRoot& r, Args) { r.TargetMcCtrl(); })},
      // The effect controller.
      {"Shine",
       act([](WrapperRoot& r, Args a) { r.Shine(static_cast<api::Rgb>(numberArg(a, 0, 0)), numberArg(a, 1, 0.2)); })},
      {"Shake", act([](WrapperRoot& r, Args a) { r.Shake(numberArg(a, 0, 0), numberArg(a, 1, 0)); })},
      {"StartShake", act([](WrapperRoot& r, Args a) { r.StartShake(numberArg(a, 0, 0), numberArg(a, 1, 0)); })},
      {"EndShake", act([](WrapperRoot& r, Args) { r.EndShake(); })},
      {"StartBisha", act([](WrapperRoot& r, Args a) { r.StartBisha(flagArg(a, 0, false)); })},
      {"EndBisha", act([](WrapperRoot& r, Args) { r.EndBisha(); })},
      {"Shadow", act([](WrapperRoot& r, Args a) {
         // Each colour part loses its fraction on the way to int, and a part left out is 0, so a
         // call without arguments asks for (0, 0, 0).
         r.Shadow(static_cast<int>(numberArg(a, 0, 0)), static_cast<int>(numberArg(a, 1, 0)),
                  static_cast<int>(numberArg(a, 2, 0)));
       })},
      {"EndShadow", act([](WrapperRoot& r, Args) { r.EndShadow(); })},
      // The group openers.
      {"AllAct", act([](WrapperRoot& r, Args) { r.AllAct(); })},
      {"AirAllAct", act([](WrapperRoot& r, Args) { r.AirAllAct(); })},
  };
  return table;
}

// Stops the run when there is no target, so callers can use the reference without a check.
api::Fighter& opposing(api::FighterCtrler& fc) { return display::require(fc.getTargetSP(), "getTargetSP"); }
// The own fighter is reached by way of the opponent, as the current target of the controller's
// target. Reading an own value through it therefore also needs an opponent, and either missing
// link stops the run.
api::Fighter& own(api::FighterCtrler& fc) {
  return display::require(opposing(fc).getCurrentTarget(), "getCurrentTarget");
}

}  // namespace

// ---- the root -------------------------------------------------------------------------------------------

namespace {
// The class tag of wrapper roots: the listeners of the body ask for its root on every frame.
constexpr char kRootTag = 0;
}  // namespace

WrapperRoot::WrapperRoot(std::shared_ptr<const display::Timeline> timeline, std::string className)
    : display::Clip(std::move(timeline), std::move(className)) {
  // The address of kRootTag is the mark, not its value. find() compares that address, which is
  // cheaper than a dynamic_cast on a path that runs every frame.
  setClassTag(&kRootTag);
}

WrapperRoot::~WrapperRoot() = default;

// The static_cast relies on the tag being set in the WrapperRoot constructor and nowhere else: the
// constant is local to this source file. Putting the tag on another class would make the cast
// invalid. A const clip comes back writable, so callers can look up from a const pointer and still
// operate on the root.
WrapperRoot* WrapperRoot::find(const display::DisplayObject* clip) {
  if (clip == nullptr || clip->classTag() != &kRootTag) return nullptr;
  return static_cast<WrapperRoot*>(const_cast<display::DisplayObject*>(clip));
}

WrapperRoot& WrapperRoot::of(const display::DisplayObject* clip) {
  return display::require(find(clip), "wrapper root");
}

const std::vector<std::pair<std::string, Value>>& WrapperRoot::declaredFields() {
  static const std::vector<std::pair<std::string, Value>> fields = {
      {member::mc, Value::null()},
      {member::fighter_ctrler, Value::null()},
      {member::mc_ctrler, Value::null()},
      {member::effect_ctrler, Value::null()},
      {member::defineAction, Value::null()},
      {wrapper::CWAI, false},
      {wrapper::finishSkillAIR, false},
      {wrapper::SP, false},
      {wrapper::removeSP, false},
      {wrapper::walk, false},
      {wrapper::shakeX, 0},
      {wrapper::shakeY, 0},
      {wrapper::SPstate, 0},
      {wrapper::velMora, false},
      {wrapper::leftLine, false},
      {wrapper::rightLine, false},
      {wrapper::right_line, kNaN},
      {wrapper::left_line, kNaN},
      {wrapper::forHit, false},
  };
  return fields;
}

const std::vector<std::string>& WrapperRoot::wrapperNames() {
  // Taken from the table itself, so a wrapper added or moved there shows up here without a second
  // list to keep.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, op] : wrappers()) out.push_back(name);
    return out;
  }();
  return names;
}

namespace {

// The root's callable members in name order (the wrappers, getAttribute, BlackCurtain), made once for every
// root: their names and what each runs.
struct CallTable {
  std::vector<std::string> names;
  std::vector<Op> ops;
};
// The 51 wrappers plus getAttribute and BlackCurtain. It fixes the size of the array in BoundCalls
// at compile time, so a new wrapper needs this number raised too; callTable() throws on its first
// use when the two disagree.
constexpr std::size_t kCalls = 53;

const CallTable& callTable() {
  static const CallTable table = [] {
    // Works on a copy, because wrappers() has to keep its own order for wrapperNames().
    std::vector<std::pair<std::string, Op>> all = wrappers();
    all.emplace_back("getAttribute",
                     [](WrapperRoot& r, Args a) { return r.getAttribute(flagArg(a, 0, false), textArg(a, 1, "")); });
    all.emplace_back("BlackCurtain", [](WrapperRoot& r, Args) { return Value(r.BlackCurtain()); });
    // Names compare byte by byte, capitals before small letters: BishaSUPER comes before BishaUP,
    // and getAttribute ends up last, at index 52. Sorting also puts equal names side by side,
    // which the duplicate check below depends on.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (all.size() != kCalls || std::adjacent_find(all.begin(), all.end(), [](const auto& a, const auto& b) {
                                  return a.first == b.first;
                                }) != all.end())
      throw std::logic_error("wrapper root: the callable members are not 53 names, each once");
    // Split into two lists with a shared index: names[i] is run by ops[i]. installMembers() hands
    // over the names as one list and finds the operation by position, so neither list may be
    // reordered alone.
    CallTable t;
    for (auto& [name, op] : all) {
      t.names.push_back(name);
      t.ops.push_back(std::move(op));
    }
    return t;
  }();
  return table;
}

// The declared fields in name order, made once.
struct FieldTable {
  std::vector<std::string> names;
  std::vector<Value> values;
};
const FieldTable& fieldTable() {
  static const FieldTable table = [] {
    std::vector<std::pair<std::string, Value>> all = WrapperRoot::declaredFields();
    // The list passed to setInNameOrder has to be sorted by name, and declaredFields() is in
    // declaration order, so a sorted copy is made here and the original stays as it is.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    FieldTable t;
    for (auto& [name, value] : all) {
      t.names.push_back(name);
      t.values.push_back(value);
    }
    return t;
  }();
  return table;
}

// The callable members of one root, bound to it, in one block: each holds a pointer to the block and to its
// operation, small enough to be kept within the callable (no heap of its own), and the members share the
// block's life. A call on a root that is gone stops the run.
struct BoundCalls {
  // Weak on purpose. The root's members own this block, so a strong pointer back to the root would
  // form a ring that keeps both alive for good.
  std::weak_ptr<display::Object> self;
  std::array<display::Callable, kCalls> calls;
};

// What every root's members start as, made once: the template's members, the declared fields and the names
// of the callables (null here), written in that order as a root once wrote them. A root copies the set whole,
// then writes what is its own: the template's setters and the callables, bound to it. Never written again,
// so no match sees another's writes; made on first use and kept for the process.
const display::DisplayObject& memberModel() {
  // Kept through this pointer to its owner for the life of the process: no root outlives it.
  static const std::shared_ptr<display::Clip>* model = [] {
    auto* held = new std::shared_ptr<display::Clip>(std::make_shared<display::Clip>());
    display::Clip& m = **held;
    installTemplateMembers(m);
    // A root writes its callables before the template's members: the two must not share a name.
    for (const std::string& name : callTable().names)
      if (m.has(name)) throw std::logic_error("wrapper root: the callable " + name + " is a template member");
    const FieldTable& fields = fieldTable();
    m.setInNameOrder(
        fields.names, [&](std::size_t i) { return fields.values[i]; }, false);
    // Puts the callables' names in the model with null behind them, since a callable must be bound
    // to a particular root. installMembers() supplies the bound ones.
    m.setInNameOrder(callTable().names, [](std::size_t) { return Value::null(); });
    return held;
  }();
  return **model;
}

}  // namespace

// Must run after a shared_ptr has taken the root, hence not from the constructor: there
// weak_from_this() would be empty, and each later call by name would stop the run as if the root
// were gone.
void WrapperRoot::installMembers() {
  const CallTable& table = callTable();
  auto bound = std::make_shared<BoundCalls>();
  bound->self = weak_from_this();
  // The two raw pointers stay valid for different reasons: the block lives as long as any function
  // value made from it, and the operations sit in a static table that is not changed after it is
  // built.
  for (std::size_t i = 0; i < kCalls; ++i)
    bound->calls[i] = [b = bound.get(), op = &table.ops[i]](Args args) -> Value {
      // The locked pointer is held until the operation returns, so the root cannot be destroyed
      // halfway through a call that drops its last other owner.
      auto self = std::dynamic_pointer_cast<WrapperRoot>(b->self.lock());
      if (!self) display::missing("the wrapper root");
      return (*op)(*self, args);
    };
  // Each function value points at its own entry in calls but shares ownership of the whole block.
  // A callable that someone has stored elsewhere therefore keeps the block alive after the root is
  // gone, and calling it then reaches the check above.
  setMembersLike(memberModel(), table.names, [&](std::size_t i) {
    return Value::function(std::shared_ptr<const display::Callable>(bound, &bound->calls[i]));
  });
  // The template's setters, bound to this root (no callable shares a name with them: memberModel); its
  // fields are the model's, null already.
  installTemplateSetters(*this);
}

// The controller a field refers to, cast once and read where it is kept, or the run stops.
template <class T>
T& held(const Value& v, const char* what) {
  T* p = v.ptr<T>();
  if (p == nullptr) display::missing(what);
  return *p;
}

// Returns a reference without copying the value. The static undefined gives a missing name
// something lasting to refer to, so isOn() and number() need no null check.
const Value& WrapperRoot::field_(std::string_view name) const {
  static const Value undefined;
  const Value* v = lookup(name);
  return v != nullptr ? *v : undefined;
}

api::FighterCtrler& WrapperRoot::fighter() const {
  return held<api::FighterCtrler>(field_(member::fighter_ctrler), member::fighter_ctrler);
}
api::FighterMcCtrler& WrapperRoot::mcCtrl() const {
  return held<api::FighterMcCtrler>(field_(member::mc_ctrler), member::mc_ctrler);
}
api::EffectCtrler& WrapperRoot::effect() const {
  return held<api::EffectCtrler>(field_(member::effect_ctrler), member::effect_ctrler);
}
WrapperBody& WrapperRoot::body() const { return WrapperBody::of(findBody(*this)); }

// Writes into the action record itself and not through a setter of the clip controller, as
// AttackAIR does. The record is fetched anew for each write, and a missing one stops the run.
void WrapperRoot::writeSlot(api::Slot slot, std::string label) {
  display::require(mcCtrl().getAction(), "getAction").setSlot(slot, std::move(label));
}

void WrapperRoot::Attack(std::string label) { writeSlot(api::Slot::attack, std::move(label)); }
void WrapperRoot::Skill1(std::string label) { writeSlot(api::Slot::skill1, std::move(label)); }
void WrapperRoot::Skill2(std::string label) { writeSlot(api::Slot::skill2, std::move(label)); }
void WrapperRoot::Zhao1(std::string label) { writeSlot(api::Slot::zhao1, std::move(label)); }
void WrapperRoot::Zhao2(std::string label) { writeSlot(api::Slot::zhao2, std::move(label)); }
void WrapperRoot::Zhao3(std::string label) { writeSlot(api::Slot::zhao3, std::move(label)); }
void WrapperRoot::Bisha(std::string label) { writeSlot(api::Slot::bisha, std::move(label)); }
void WrapperRoot::BishaUP(std::string label) { writeSlot(api::Slot::bishaUP, std::move(label)); }
void WrapperRoot::BishaSUPER(std::string label) { writeSlot(api::Slot::bishaSUPER, std::move(label)); }
void WrapperRoot::BishaAIR(std::string label) { writeSlot(api::Slot::bishaAIR, std::move(label)); }
void WrapperRoot::SkillAIR(std::string label) { writeSlot(api::Slot::skillAIR, std::move(label)); }
void WrapperRoot::HurtAction(std::string label) {
  display::require(mcCtrl().getAction(), "getAction").setHurtAction(std::move(label));
}

void WrapperRoot::AttackAIR(std::string label) { mcCtrl().setAttackAIR(std::move(label)); }
void WrapperRoot::Dash() { mcCtrl().setDash(); }
void WrapperRoot::Jump() { mcCtrl().setJump(); }
void WrapperRoot::Defense() { mcCtrl().setDefense(); }
void WrapperRoot::Move() {
  // The body is looked up only with CWAI on. If it is missing then, the run stops here and
  // setMove() is not reached.
  if (isOn(wrapper::CWAI)) body().doRun(true);
  mcCtrl().setMove();
}
void WrapperRoot::Catch1(std::string label) { mcCtrl().setCatch1(std::move(label)); }
void WrapperRoot::Catch2(std::string label) { mcCtrl().setCatch2(std::move(label)); }
void WrapperRoot::Zarvu(std::string label) { mcCtrl().setZarvu(std::move(label)); }
void WrapperRoot::AirMove(bool flag) { mcCtrl().setAirMove(flag); }
void WrapperRoot::TouchFloor(std::string label, bool flag) { mcCtrl().setTouchFloor(label, flag); }
void WrapperRoot::HitTarget(std::string child, api::NullableLabel label) {
  mcCtrl().setHitTarget(child, std::move(label));
}
void WrapperRoot::SteelBody(bool on, bool flag) { mcCtrl().setSteelBody(on, flag); }
void WrapperRoot::EndAct() { mcCtrl().endAct(); }
void WrapperRoot::Idle() {
  // The air state is read before idle() gets a chance to change it. That read goes through the
  // opponent (see own()), so with CWAI on this needs a target; with CWAI off the test ends at the
  // first half and needs none.
  if (isOn(wrapper::CWAI) && getAttribute(true, "air").isTrue()) set(wrapper::finishSkillAIR, true);
  mcCtrl().idle();
}
void WrapperRoot::Goto(api::FrameRef label) { mcCtrl().gotoAndPlay(label); }
void WrapperRoot::MovePercent(double fx, double fy) { mcCtrl().movePercent(fx, fy); }
void WrapperRoot::DampingPercent(double fx, double fy) { mcCtrl().dampingPercent(fx, fy); }
void WrapperRoot::StopMove() { mcCtrl().stopMove(); }
void WrapperRoot::IsApplyG(bool flag) { mcCtrl().isApplyG(flag); }
void WrapperRoot::AddAttacker(std::string name, bool applyG) {
  // Names just the one option; any others in the struct keep their own defaults.
  mcCtrl().addAttacker(name, api::AddAttackerOpts{.applyG = applyG});
}
void WrapperRoot::StartGlow(api::Rgb colour) { mcCtrl().startGlow(colour); }
void WrapperRoot::EndGlow() { mcCtrl().endGlow(); }

bool WrapperRoot::JustHit(const std::string& move, bool flag) { return fighter().justHit(move, flag); }
void WrapperRoot::MoveToTarget(double dx, double dy, bool flag) { fighter().moveToTarget(dx, dy, flag); }
void WrapperRoot::MoveOnce(double dx, double dy) { fighter().moveOnce(dx, dy); }
void WrapperRoot::DirectToTarget() { fighter().setDirectToTarget(); }
// The result is dropped and not checked, so having no target passes quietly here, whereas
// TargetCtrler and TargetMcCtrl stop the run in that case.
void WrapperRoot::TargetSP() { fighter().getTargetSP(); }
void WrapperRoot::TargetCtrler() { opposing(fighter()).getCtrler(); }
void WrapperRoot::TargetMcCtrl() { display::require(opposing(fighter()).getCtrler(), "getCtrler").getMcCtrl(); }

void WrapperRoot::Shine(api::Rgb colour, double strength) { effect().shine(colour, strength); }
void WrapperRoot::Shake(double dx, double dy) { effect().shake(dx, dy); }
void WrapperRoot::StartShake(double dx, double dy) { effect().startShake(dx, dy); }
void WrapperRoot::EndShake() { effect().endShake(); }
void WrapperRoot::StartBisha(bool flag) { effect().bisha(flag); }
void WrapperRoot::EndBisha() { effect().endBisha(); }
void WrapperRoot::Shadow(int r, int g, int b) { effect().shadow(r, g, b); }
void WrapperRoot::EndShadow() { effect().endShadow(); }

// Each call uses its default label, so labels written earlier to these slots are replaced: Attack
// goes back to "砍1", Skill1 to "砍技1". A script that wants another label has to write it after this
// call. The air moves, Defense, Move, the catches and HurtAction are left as they were.
void WrapperRoot::AllAct() {
  Dash();
  Attack();
  Skill1();
  Skill2();
  Zhao1();
  Zhao2();
  Zhao3();
  Bisha();
  BishaUP();
  BishaSUPER();
  Jump();
}

// Also resets to default labels. AttackAIR goes through the clip controller, while the other two
// write slots of the action record.
void WrapperRoot::AirAllAct() {
  AttackAIR();
  SkillAIR();
  BishaAIR();
}

Value WrapperRoot::getAttribute(bool isSelf, std::string_view key) {
  api::FighterCtrler& fc = fighter();
  // Resolved only when a key matches, so an unknown key gives undefined without needing an
  // opponent. The fighter controller is needed in either case, as it is read first.
  auto who = [&]() -> api::Fighter& { return isSelf ? own(fc) : opposing(fc); };
  // By the key's length first: a handler asks for some of them every frame.
  switch (key.size()) {
    case 1:
      if (key == "x") return who().x();
      if (key == "y") return who().y();
      break;
    case 2:
      if (key == "hp") {
        // The current value comes from the controller and the maximum from the fighter, and the
        // result is their quotient, not the raw hp.
        if (isSelf) return fc.hp() / own(fc).hpMax();
        // The opponent's hp is held by its own controller, which is found in the fighter_ctrler
        // field of the target clip. With 300 left of 1200 the key gives 0.25.
        display::Clip& target = display::require(fc.target(), "target");
        const double hp = target.get(member::fighter_ctrler).need<api::FighterCtrler>(member::fighter_ctrler).hp();
        return hp / opposing(fc).hpMax();
      }
      if (key == "qi") return who().qi();
      break;
    case 3:
      if (key == "air") return who().isInAir();
      break;
    case 4:
      if (key == "fzqi") return who().fzqi();
      break;
    case 5:
      if (key == "label") return label(isSelf);
      if (key == "state") return who().actionState();
      if (key == "steel") return who().isSteelBody();
      break;
    case 6:
      if (key == "energy") return who().energy();
      if (key == "direct") return who().direct();
      break;
    default:
      break;
  }
  // Reached by an unknown key, including one that has the length of a known key but matches none:
  // those cases break out of the switch.
  return Value();
}

// Goes from the controller straight to the root clips, so the own label, unlike the other own
// values except through who(), needs no opponent. The text is not copied: take a copy if it must
// last past a change of the body.
const std::string& WrapperRoot::label(bool isSelf) {
  api::FighterCtrler& fc = fighter();
  std::shared_ptr<display::Clip> root = isSelf ? fc.self() : fc.target();
  return bodyOf(display::require(root, isSelf ? "self" : "target")).currentLabel();
}

bool WrapperRoot::BlackCurtain() const {
  const display::DisplayObject* up = parent();
  // parent() is already level 1 and the loop climbs two more, to level 3. If the chain ends
  // earlier, up becomes null and the answer is false.
  for (int level = 1; level < 3 && up != nullptr; ++level) up = up->parent();
  if (up == nullptr || up->numChildren() == 0) return false;
  return up->childAt(0)->classNameRef() == wrapper::kBlackBackView;
}

// ---- the set-up -----------------------------------------------------------------------------------------

namespace {

// With args, the moves come from the prepared arguments; with null, a new MoveRecord is copied
// from the form for each move on every run. The remaining steps are the same for both.
void runWrapperSetUpWith(WrapperRoot& root, const WrapperForm& form, const DefineArgs* args) {
  // Without a fighter controller nothing at all is touched, so the fields keep their earlier
  // values and no move is defined.
  if (!root.get(member::fighter_ctrler).truthy()) return;
  if (args != nullptr)
    defineMoves(root, *args);
  else
    for (const Move& m : form.moves)
      root.callMember(member::defineAction, m.name, Value::keep(std::make_shared<MoveRecord>(m.def)));
  // The body is new on this frame and has shown none of its frames yet: its children, where they are not
  // there, keep the visibility that the body places them with.
  display::Clip* body = findBody(root);
  if (body != nullptr) {
    // Reads SP before it is cleared just below. With the two steps swapped, the range clip would
    // be hidden even when SP was still on from before.
    if (display::DisplayObject* vary = body->childByName("vary")) vary->visible = root.isOn(wrapper::SP);
  }
  root.set(wrapper::SP, false);
  root.set(wrapper::removeSP, false);
  root.set(wrapper::walk, false);
  // Replaces the declared 0, with which a hit spark, whose shake takes its size from shakeX and
  // shakeY, would have no shake until another write.
  root.set(wrapper::shakeX, 3);
  root.set(wrapper::shakeY, 3);
  root.set(wrapper::SPstate, -1);
  if (body != nullptr) {
    if (display::DisplayObject* idle2 = body->childByName("idle2")) idle2->visible = false;
  }
  root.set(wrapper::velMora, false);
  root.set(wrapper::rightLine, false);
  root.set(wrapper::forHit, false);
  // Unlike rightLine, which is cleared on each set-up, leftLine keeps its value unless the form
  // asks for the reset. The positions left_line and right_line are not touched here.
  if (form.resetLeftLine) root.set(wrapper::leftLine, false);
  api::FighterCtrler& fc = root.fighter();
  // Tests whether a value is present, not whether it is nonzero. Without one, the controller keeps
  // the hp it has.
  if (form.hp) fc.setHp(*form.hp);
  fc.setSpeed(form.speed);
  fc.setJumpPower(form.jumpPower);
  fc.setHeavy(form.heavy);
  fc.setDefenseType(form.defenseType);
  // Comes last, so that moves, flags and settings are all in place when the controller receives
  // the body. The earlier steps tolerate a missing body, but this one needs a real clip to refer
  // to.
  fc.initMc(bodyOf(root));
}

}  // namespace

// Passes no prepared arguments, so the move records are built from the form on each call.
void runWrapperSetUp(WrapperRoot& root, const WrapperForm& form) { runWrapperSetUpWith(root, form, nullptr); }

RootShape wrapperRoot(WrapperForm form, WrapperBodyRow bodyRow) {
  // Row and form become shared constants: the closures below copy pointers only, and all roots and
  // bodies made from this shape read the same data.
  auto row = std::make_shared<const WrapperBodyRow>(std::move(bodyRow));
  auto shared = std::make_shared<const WrapperForm>(std::move(form));
  // Reads the moves from shared, because form has been moved from by now. Preparing them here does
  // the work once per shape and not at each set-up.
  std::shared_ptr<const DefineArgs> args = defineArgsOf(shared->moves);
  RootShape shape;
  shape.timeline = [shared, args](display::Factory body) {
    auto t = std::make_shared<display::Timeline>(2);
    t->at(1, [](display::Clip& root) {
      // The playhead waits on frame 1 until something sends it on to frame 2. CWAI is cleared here
      // and not in the set-up, so a value written in between is still there when frame 2 runs.
      root.stop();
      root.set(wrapper::CWAI, false);
    });
    t->place(member::mc, 2, 2, std::move(body));
    t->at(2, [shared, args](display::Clip& c) {
      // The field is filled before the set-up runs, so code called from there can already reach
      // the body through mc.
      if (display::DisplayObject* body = c.childByName(member::mc)) c.set(member::mc, Value(body->self()));
      runWrapperSetUpWith(WrapperRoot::of(&c), *shared, args.get());
    });
    return t;
  };
  shape.root = [](std::shared_ptr<const display::Timeline> timeline, const std::string& name) {
    auto root = std::make_shared<WrapperRoot>(std::move(timeline), name);
    root->installMembers();
    return std::static_pointer_cast<display::Clip>(root);
  };
  shape.body = [row](std::shared_ptr<const display::Timeline> timeline, const std::string& className) {
    // Makes a new body each time the factory is called, with the timeline and row shared. The
    // members go on after make_shared, since installMembers() needs an owned clip.
    return display::Factory([row, timeline, className]() -> std::shared_ptr<display::DisplayObject> {
      auto body = std::make_shared<WrapperBody>(timeline, className, row);
      body->installMembers();
      return body;
    });
  };
  return shape;
}

// The script must sit on the body itself; no parent is searched, and on another clip the run
// stops.
display::Script onBody(std::function<void(WrapperBody&)> f) {
  return [f = std::move(f)](display::Clip& c) { f(WrapperBody::of(&c)); };
}

display::Script onRoot(std::function<void(WrapperRoot&)> f) {
  return [f = std::move(f)](display::Clip& c) {
    WrapperRoot* r = WrapperRoot::find(&c);
    // Climbs one level at most: a script on the root or on its direct child, such as the body,
    // finds the root, while one on a child of the body stops the run.
    if (r == nullptr && c.parent() != nullptr) r = WrapperRoot::find(c.parent());
    f(display::require(r, "wrapper root"));
  };
}

bool opponentCarries(WrapperRoot& root, const char* flag) {
  // A missing target stops the run and is not reported as false.
  return bodyOf(display::require(root.fighter().target(), "target")).get(flag).truthy();
}

// The label is stored in the script, but flag is kept as a bare pointer, so it must outlive the
// script, as a string literal or one of the wrapper constants does.
display::Script ifOpponentCarries(const char* flag, std::string label) {
  return onRoot([flag, label = std::move(label)](WrapperRoot& r) {
    if (opponentCarries(r, flag)) r.mcCtrl().gotoAndPlay(label);
  });
}

}  // namespace routines
