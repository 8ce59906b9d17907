/*
 * Builds frame scripts: each builder binds its arguments into a callable that, once run on a clip,
 * fetches one of the clip's controllers and makes one call on it. The builders in mc, fx and fc
 * differ in which controller they fetch, through onMc, onFx and onFc. Builders that take a label
 * or a child's name also wrap the callable in Naming, and seq joins scripts into a Sequence.
 * namesOf later recovers the names from those two types without running anything. The scripts own
 * copies of their arguments and share no state, so a builder can be called long before any clip
 * exists.
 */
#include "routines/mechanics/vocabulary.hpp"

namespace routines {

namespace {

// An action on one controller of the clip's holder, looked up when the script runs.
template <class F>
Script onMc(F f) {
  // The closure is not mutable, so f is const when called: an action must be callable as const and
  // cannot keep a count or other state between runs.
  return [f = std::move(f)](display::Clip& c) { f(mcCtrler(c)); };
}
template <class F>
Script onFx(F f) {
  return [f = std::move(f)](display::Clip& c) { f(effectCtrler(c)); };
}
template <class F>
Script onFc(F f) {
  return [f = std::move(f)](display::Clip& c) { f(fighterCtrler(c)); };
}

// A script of the vocabulary that names something: runs as the script it holds, and keeps the names for the
// kit's check (namesOf finds it as the script's own target).
struct Naming {
  // Holds no empty names when built through naming(), which drops them first.
  std::vector<ScriptName> names;
  // namesOf does not look inside this script, so any names it carries itself must be repeated in
  // names.
  Script run;
  void operator()(display::Clip& c) const { run(c); }
};
// Attaches names to a script, or hands the script back unwrapped when no name is left. Dropping an
// empty name changes only what namesOf reports: the script still passes its original argument to
// the controller.
Script naming(std::vector<ScriptName> names, Script run) {
  std::erase_if(names, [](const ScriptName& n) { return n.name.empty(); });
  if (names.empty()) return run;
  return Naming{std::move(names), std::move(run)};
}
ScriptName labelName(std::string label) { return {ScriptName::Kind::label, std::move(label)}; }
// A slot value that is not a label becomes an empty name, which naming() then discards, so callers
// need no case of their own for it.
ScriptName slotLabel(const api::SlotLabel& l) { return labelName(l.isLabel() ? l.label() : std::string()); }
ScriptName frameLabel(const api::FrameRef& to) { return labelName(to.isLabel() ? to.label() : std::string()); }
ScriptName childName(std::string child) { return {ScriptName::Kind::child, std::move(child)}; }
// Kept apart from childName by its kind, so that a check can tell a child added or fired as an
// attacker from one used as a hit target.
ScriptName attackerName(std::string child) { return {ScriptName::Kind::attacker, std::move(child)}; }

// The scripts of a seq, run in order as the statements of one frame script.
struct Sequence {
  std::vector<Script> scripts;
  void operator()(display::Clip& c) const {
    // An empty Script in the list is skipped, since calling an empty function would throw. An
    // exception from one script ends the run and the later ones do not execute.
    for (const Script& s : scripts)
      if (s) s(c);
  }
};

}  // namespace

// Matches on the exact type stored in the script, so a Naming or Sequence wrapped in another
// lambda yields no names. Nested sequences are flattened in run order and duplicates stay:
// seq({mc::loop("a"), empty(), seq({mc::addAttacker("b")})}) gives label a, then attacker b. A
// plain or empty script gives an empty list.
std::vector<ScriptName> namesOf(const Script& script) {
  if (const auto* n = script.target<Naming>()) return n->names;
  std::vector<ScriptName> out;
  if (const auto* s = script.target<Sequence>())
    for (const Script& each : s->scripts) {
      std::vector<ScriptName> names = namesOf(each);
      out.insert(out.end(), names.begin(), names.end());
    }
  return out;
}

// Stores the Sequence itself as the script's target, which is what lets namesOf reach the parts.
Script seq(std::vector<Script> scripts) { return Sequence{std::move(scripts)}; }

// A real callable that does nothing, unlike a default Script, which cannot be called at all.
Script empty() {
  return [](display::Clip&) {};
}

// Looks the target up on each run and writes its visible directly. Unlike the vanish clip it keeps
// no state and adds no stage watch, so a hide needs its own later showOpponent(true).
Script showOpponent(bool on) {
  return onFc([on](api::FighterCtrler& f) { display::require(f.target(), "target").visible = on; });
}

namespace mc {

using api::FighterMcCtrler;

Script idle() {
  return onMc([](FighterMcCtrler& m) { m.idle(); });
}
Script endAct() {
  return onMc([](FighterMcCtrler& m) { m.endAct(); });
}
Script stop() {
  return onMc([](FighterMcCtrler& m) { m.stop(); });
}
Script loop(std::string label) {
  // The name is copied in a statement of its own, before label is moved into the closure. Inside
  // one call the order of evaluating arguments is unspecified, and the name could be read after
  // the move. The other naming builders keep the same order.
  std::vector<ScriptName> names{labelName(label)};
  return naming(std::move(names), onMc([label = std::move(label)](FighterMcCtrler& m) { m.loop(label); }));
}
// Only a target given as a label is reported by namesOf; any other frame reference leaves the
// script unwrapped.
Script gotoAndPlay(api::FrameRef to) {
  std::vector<ScriptName> names{frameLabel(to)};
  return naming(std::move(names), onMc([to = std::move(to)](FighterMcCtrler& m) { m.gotoAndPlay(to); }));
}
Script gotoAndStop(api::FrameRef to) {
  std::vector<ScriptName> names{frameLabel(to)};
  return naming(std::move(names), onMc([to = std::move(to)](FighterMcCtrler& m) { m.gotoAndStop(to); }));
}

// An omitted dy is passed on as unset, not as 0, so the controller decides what that means. The
// other optional arguments are handed over the same way.
Script move(double dx, std::optional<double> dy) {
  return onMc([=](FighterMcCtrler& m) { m.move(dx, dy); });
}
Script movePercent(double fx, std::optional<double> fy) {
  return onMc([=](FighterMcCtrler& m) { m.movePercent(fx, fy); });
}
Script damping(double dx, std::optional<double> dy) {
  return onMc([=](FighterMcCtrler& m) { m.damping(dx, dy); });
}
Script dampingPercent(double fx, std::optional<double> fy) {
  return onMc([=](FighterMcCtrler& m) { m.dampingPercent(fx, fy); });
}
Script stopMove() {
  return onMc([](FighterMcCtrler& m) { m.stopMove(); });
}
Script dash(double strength) {
  return onMc([=](FighterMcCtrler& m) { m.dash(strength); });
}
Script dashStop() {
  return onMc([](FighterMcCtrler& m) { m.dashStop(); });
}
Script isApplyG(bool on) {
  return onMc([=](FighterMcCtrler& m) { m.isApplyG(on); });
}
Script setAirMove(bool on) {
  return onMc([=](FighterMcCtrler& m) { m.setAirMove(on); });
}
Script hurtFly(double dx, double dy) {
  return onMc([=](FighterMcCtrler& m) { m.hurtFly(dx, dy); });
}
Script moveTarget(api::MoveTargetOpts opts) {
  return onMc([opts = std::move(opts)](FighterMcCtrler& m) { m.moveTarget(opts); });
}
Script setTouchFloor(std::string label, std::optional<bool> flag) {
  std::vector<ScriptName> names{labelName(label)};
  return naming(std::move(names),
                onMc([label = std::move(label), flag](FighterMcCtrler& m) { m.setTouchFloor(label, flag); }));
}
Script setSteelBody(bool on, std::optional<bool> flag) {
  return onMc([=](FighterMcCtrler& m) { m.setSteelBody(on, flag); });
}

// The argument serves as both the builder's name and the controller method it calls, so it must
// match a FighterMcCtrler method that accepts a SlotLabel alone.
#define FC_SLOT_SETTER(name)                                                                                  \
  Script name(api::SlotLabel label) {                                                                         \
    std::vector<ScriptName> names{slotLabel(label)};                                                          \
    return naming(std::move(names), onMc([label = std::move(label)](FighterMcCtrler& m) { m.name(label); })); \
  }
FC_SLOT_SETTER(setAttack)
FC_SLOT_SETTER(setAttackAIR)
FC_SLOT_SETTER(setSkill1)
FC_SLOT_SETTER(setSkill2)
FC_SLOT_SETTER(setZhao1)
FC_SLOT_SETTER(setZhao2)
FC_SLOT_SETTER(setZhao3)
FC_SLOT_SETTER(setSkillAIR)
FC_SLOT_SETTER(setBishaSUPER)
FC_SLOT_SETTER(setDash)
FC_SLOT_SETTER(setJump)
FC_SLOT_SETTER(setMove)
FC_SLOT_SETTER(setDefense)
FC_SLOT_SETTER(setCatch1)
FC_SLOT_SETTER(setCatch2)
FC_SLOT_SETTER(setZarvu)
#undef FC_SLOT_SETTER

Script setBisha(api::SlotLabel label, std::optional<double> qi) {
  // Written out instead of using the macro because a second argument goes along with the label;
  // setBishaUP is the same.
  std::vector<ScriptName> names{slotLabel(label)};
  return naming(std::move(names), onMc([label = std::move(label), qi](FighterMcCtrler& m) { m.setBisha(label, qi); }));
}
Script setBishaUP(api::SlotLabel label, std::optional<double> n) {
  std::vector<ScriptName> names{slotLabel(label)};
  return naming(std::move(names), onMc([label = std::move(label), n](FighterMcCtrler& m) { m.setBishaUP(label, n); }));
}
Script setAllAct() {
  return onMc([](FighterMcCtrler& m) { m.setAllAct(); });
}
Script zhao2() {
  return onMc([](FighterMcCtrler& m) { m.zhao2(); });
}
Script zhao3() {
  return onMc([](FighterMcCtrler& m) { m.zhao3(); });
}

Script setHurtAction(std::string label) {
  std::vector<ScriptName> names{labelName(label)};
  return naming(std::move(names), onMc([label = std::move(label)](FighterMcCtrler& m) { m.setHurtAction(label); }));
}
Script setHitTarget(std::string child, api::NullableLabel label) {
  // A null label turns into an empty name and is dropped, leaving just the child listed, while the
  // controller still receives the null itself.
  std::vector<ScriptName> names{childName(child), labelName(label.value().value_or(""))};
  return naming(std::move(names), onMc([child = std::move(child), label = std::move(label)](FighterMcCtrler& m) {
                  m.setHitTarget(child, label);
                }));
}
Script justHitToPlay(std::string move, std::string label, bool a, bool b) {
  // Only label is listed; move reaches the controller but does not appear in namesOf.
  std::vector<ScriptName> names{labelName(label)};
  return naming(std::move(names), onMc([move = std::move(move), label = std::move(label), a, b](FighterMcCtrler& m) {
                  m.justHitToPlay(move, label, a, b);
                }));
}

Script addAttacker(std::string child) {
  std::vector<ScriptName> names{attackerName(child)};
  return naming(std::move(names), onMc([child = std::move(child)](FighterMcCtrler& m) { m.addAttacker(child); }));
}
Script addAttacker(std::string child, api::AddAttackerOpts opts) {
  // opts is passed through unread, so only the child is listed, as in fire.
  std::vector<ScriptName> names{attackerName(child)};
  return naming(std::move(names), onMc([child = std::move(child), opts = std::move(opts)](FighterMcCtrler& m) {
                  m.addAttacker(child, opts);
                }));
}
Script fire(std::string child, api::FireOpts opts) {
  std::vector<ScriptName> names{attackerName(child)};
  return naming(std::move(names),
                onMc([child = std::move(child), opts = std::move(opts)](FighterMcCtrler& m) { m.fire(child, opts); }));
}

Script addQi(double n) {
  return onMc([=](FighterMcCtrler& m) { m.addQi(n); });
}
Script startGlow(api::Rgb colour) {
  return onMc([=](FighterMcCtrler& m) { m.startGlow(colour); });
}
Script endGlow() {
  return onMc([](FighterMcCtrler& m) { m.endGlow(); });
}

}  // namespace mc

namespace fx {

using api::EffectCtrler;

// face is not reported as a name, and neither is the one in startZarvu: nothing in fx goes through
// naming().
Script bisha(std::optional<bool> super, std::optional<std::string> face) {
  return onFx([super, face = std::move(face)](EffectCtrler& e) { e.bisha(super, face); });
}
Script endBisha() {
  return onFx([](EffectCtrler& e) { e.endBisha(); });
}
Script startZarvu(std::string face) {
  return onFx([face = std::move(face)](EffectCtrler& e) { e.startZarvu(face); });
}
Script endZarvu() {
  return onFx([](EffectCtrler& e) { e.endZarvu(); });
}
Script shine(std::optional<api::Rgb> colour, std::optional<double> strength) {
  return onFx([=](EffectCtrler& e) { e.shine(colour, strength); });
}
Script shake(std::optional<double> dx, std::optional<double> dy, std::optional<double> z) {
  return onFx([=](EffectCtrler& e) { e.shake(dx, dy, z); });
}
Script startShake(double dx, double dy) {
  return onFx([=](EffectCtrler& e) { e.startShake(dx, dy); });
}
Script endShake() {
  return onFx([](EffectCtrler& e) { e.endShake(); });
}
Script shadow(std::optional<int> r, std::optional<int> g, std::optional<int> b) {
  return onFx([=](EffectCtrler& e) { e.shadow(r, g, b); });
}
Script endShadow() {
  return onFx([](EffectCtrler& e) { e.endShadow(); });
}
Script dash() {
  return onFx([](EffectCtrler& e) { e.dash(); });
}
Script walk() {
  return onFx([](EffectCtrler& e) { e.walk(); });
}
Script jump() {
  return onFx([](EffectCtrler& e) { e.jump(); });
}
Script slowDown(double n) {
  return onFx([=](EffectCtrler& e) { e.slowDown(n); });
}
Script ghostStep() {
  return onFx([](EffectCtrler& e) { e.ghostStep(); });
}
Script endGhostStep() {
  return onFx([](EffectCtrler& e) { e.endGhostStep(); });
}
// Goes to the effect controller, whereas mc::startGlow calls the fighter's mc controller. Each has
// its own endGlow, so keep a start and its end in one namespace.
Script startGlow(api::Rgb colour) {
  return onFx([=](EffectCtrler& e) { e.startGlow(colour); });
}
Script endGlow() {
  return onFx([](EffectCtrler& e) { e.endGlow(); });
}

}  // namespace fx

namespace fc {

using api::FighterCtrler;

Script doZarvu(std::optional<int> frame) {
  return onFc([=](FighterCtrler& f) { f.doZarvu(frame); });
}
Script moveToTarget(double dx, double dy, std::optional<bool> flag) {
  return onFc([=](FighterCtrler& f) { f.moveToTarget(dx, dy, flag); });
}
Script moveOnce(double dx, std::optional<double> dy) {
  return onFc([=](FighterCtrler& f) { f.moveOnce(dx, dy); });
}
Script setDirectToTarget() {
  return onFc([](FighterCtrler& f) { f.setDirectToTarget(); });
}
Script setCross(bool on) {
  return onFc([=](FighterCtrler& f) { f.setCross(on); });
}
// Shares its name and arguments with mc::move but acts on the FighterCtrler, so the namespace at
// the call decides which controller moves.
Script move(double dx, std::optional<double> dy) {
  return onFc([=](FighterCtrler& f) { f.move(dx, dy); });
}
Script addHp(double n) {
  return onFc([=](FighterCtrler& f) { f.addHp(n); });
}
Script loseHp(double n) {
  return onFc([=](FighterCtrler& f) { f.loseHp(n); });
}
// fr is handed over as given, with no scaling between fraction and percent.
Script loseHpPercent(double fr) {
  return onFc([=](FighterCtrler& f) { f.loseHpPercent(fr); });
}

}  // namespace fc

}  // namespace routines
