/*
 * Checks that the api types keep apart what a caller leaves out, passes as null and passes as a
 * value, from the call site to the virtual method that receives it. Two fakes stand in for the
 * engine: FakeAction stores slot values in a map, and RecordingMc turns the calls under test into
 * lines of text, so tests compare plain data. Option records are checked through fields(), whose
 * ordered key and value list the helpers at the top take apart. The remaining tests pin the slot
 * table, the object base shared by the interfaces and the set of hurt labels. Tests share no
 * state; each one builds its own fakes and records.
 */
#include "engine_api/engine_api.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using api::TraceFields;
using api::TraceValue;

// Copies the keys, so the result stays valid after a temporary list is gone. Order and duplicates
// are kept, which lets a plain vector comparison catch a key that is out of place or listed twice.
std::vector<std::string> keys(const TraceFields& f) {
  std::vector<std::string> out;
  for (const auto& [k, v] : f) out.push_back(k);
  return out;
}

// Linear search that returns the first match as a reference into f. When f is a temporary, use the
// result within the same full expression; bound to a name for later, it would dangle.
const TraceValue& at(const TraceFields& f, const std::string& key) {
  for (const auto& [k, v] : f)
    if (k == key) return v;
  // GoogleTest reports the exception as a failure of the running test, so a missing key cannot
  // pass for some default value.
  throw std::out_of_range("no key " + key);
}

// std::get throws when the value holds another alternative, so a nested lookup on a number or a
// text fails the test.
const TraceFields& record(const TraceValue& v) { return std::get<TraceFields>(v.data); }

// ---- SlotLabel: the three states a slot setter must tell apart ----

// A parameter declared like the slot setters' own.
api::SlotLabel pass(api::SlotLabel label = {}) { return label; }

TEST(SlotLabel, TellsDefaultLabelAndNullApart) {
  using K = api::SlotLabel::Kind;
  struct Case {
    const char* what;
    api::SlotLabel got;
    K kind;
    // Empty for Default and Null as well, so only the kind tells an empty label from no label.
    std::string label;
  };
  // A typed variable, because the literal nullptr has type std::nullptr_t and can pick another
  // constructor than a char pointer that turns out null at run time.
  const char* nullText = nullptr;
  const Case cases[] = {
      {"no argument", pass(), K::Default, ""},
      {"a literal", pass("砍2"), K::Label, "砍2"},
      {"a std::string", pass(std::string("招12")), K::Label, "招12"},
      {"an empty label is still a label", pass(""), K::Label, ""},
      {"nullptr", pass(nullptr), K::Null, ""},
      {"std::nullopt", pass(std::nullopt), K::Null, ""},
      {"a null char pointer", pass(nullText), K::Null, ""},
      {"a slot value holding a label", pass(std::optional<std::string>("蓄力1")), K::Label, "蓄力1"},
      {"a slot value holding null", pass(std::optional<std::string>()), K::Null, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.kind(), c.kind);
    EXPECT_EQ(c.got.label(), c.label);
    // Each predicate is compared with the one expected kind, so exactly one of the three may hold
    // per case.
    EXPECT_EQ(c.got.isDefault(), c.kind == K::Default);
    EXPECT_EQ(c.got.isNull(), c.kind == K::Null);
    EXPECT_EQ(c.got.isLabel(), c.kind == K::Label);
  }
  EXPECT_EQ(api::SlotLabel::byDefault(), pass());
  EXPECT_EQ(api::SlotLabel::null(), pass(nullptr));
  // label() is empty on all sides of these two comparisons, so equality has to take the kind into
  // account.
  EXPECT_NE(pass(), pass(nullptr));
  EXPECT_NE(pass(), pass(""));
}

// This type has two states where SlotLabel has three: built from nothing it is null, while pass()
// without an argument gives Default.
TEST(NullableLabel, IsALabelOrNullNeverABadText) {
  const char* nullText = nullptr;
  const std::optional<std::string> held = "招21";
  struct Case {
    const char* what;
    api::NullableLabel got;
    std::optional<std::string> value;
  };
  // The got member is copy-initialised from each entry, so the table compiles only while the
  // conversions from nullptr, std::nullopt, char pointers and optionals stay implicit.
  const Case cases[] = {
      {"nothing", {}, std::nullopt},
      {"nullptr", nullptr, std::nullopt},
      {"std::nullopt", std::nullopt, std::nullopt},
      {"a null char pointer", nullText, std::nullopt},
      {"a literal", "被打", "被打"},
      {"an empty text", "", ""},
      {"a slot value", held, "招21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.value(), c.value);
    EXPECT_EQ(c.got.isNull(), !c.value.has_value());
    // The way back to an optional must lose nothing: an empty text returns as a present, empty
    // string and not as nullopt.
    EXPECT_EQ(std::optional<std::string>(c.got), c.value);
  }
}

// ---- the slot table ----

TEST(Slots, DefaultLabelsAndNames) {
  // A nullopt entry means that the slot has no default label, which differs from an empty one.
  const std::map<api::Slot, std::optional<std::string_view>> expected{
      {api::Slot::attack, "砍1"},          {api::Slot::attackAIR, std::nullopt},
      {api::Slot::skill1, "砍技1"},        {api::Slot::skill2, "砍技2"},
      {api::Slot::zhao1, "招1"},           {api::Slot::zhao2, "招2"},
      {api::Slot::zhao3, "招3"},           {api::Slot::skillAIR, "跳招"},
      {api::Slot::bisha, "必杀"},          {api::Slot::bishaUP, "上必杀"},
      {api::Slot::bishaAIR, std::nullopt}, {api::Slot::bishaSUPER, "超必杀"},
      {api::Slot::dash, std::nullopt},     {api::Slot::jump, std::nullopt},
  };
  // Has to come before the loop: with a slot missing from the map, expected.at() would throw, and
  // the loop would not notice a surplus one.
  ASSERT_EQ(expected.size(), api::kSlotCount);
  for (std::size_t i = 0; i < api::kSlotCount; ++i) {
    const auto& info = api::kSlots[i];
    SCOPED_TRACE(std::string(info.name));
    // Entry i must describe the slot whose index is i. Swapping two rows of kSlots fails here even
    // though each row is right in itself.
    EXPECT_EQ(api::slotIndex(info.slot), i) << "table out of enum order";
    EXPECT_EQ(api::defaultLabel(info.slot), expected.at(info.slot));
    // The round trip also fails if two slots share a name, since the name can lead back to only
    // one of them.
    EXPECT_EQ(api::slotFromName(api::slotName(info.slot)), info.slot);
  }
  EXPECT_EQ(api::slotName(api::Slot::bishaSUPER), "bishaSUPER");
  EXPECT_EQ(api::slotFromName("Zhao1"), std::nullopt);  // exact text
  // 99 lies beyond the fourteen slots, so both lookups must answer with an empty result instead of
  // reading outside the table.
  EXPECT_EQ(api::slotName(static_cast<api::Slot>(99)), "");
  EXPECT_EQ(api::defaultLabel(static_cast<api::Slot>(99)), std::nullopt);
}

// ---- FighterAction: named accessors reach the right slot ----

class FakeAction : public api::FighterAction {
 public:
  // A slot that was never written and a slot set to null both read as nullopt. A test that must
  // tell them apart looks into slots directly.
  std::optional<std::string> slot(api::Slot s) const override {
    auto it = slots.find(s);
    return it == slots.end() ? std::nullopt : it->second;
  }
  // The named setters are expected to end up here. Every write is logged, repeated ones too, while
  // the map keeps just the last value per slot.
  void setSlot(api::Slot s, api::NullableLabel label) override {
    writes.push_back(s);
    // Null is stored as an entry holding nullopt, not by erasing the key, so slots.at() still
    // finds it.
    slots[s] = std::move(label);
  }
  std::optional<std::string> hurtAction() const override { return hurt; }
  void setHurtAction(api::NullableLabel label) override { hurt = std::move(label); }
  // The flag setters below drop their argument, so these getters answer false whatever was set.
  bool isDefensing() const override { return false; }
  void setIsDefensing(bool) override {}
  bool isDefenseHiting() const override { return false; }
  void setIsDefenseHiting(bool) override {}
  bool isDashing() const override { return false; }
  void setIsDashing(bool) override {}
  bool airMove() const override { return false; }
  void setAirMove(bool) override {}

  std::map<api::Slot, std::optional<std::string>> slots;
  // Slots in the order they were written through setSlot; the hurt label and direct changes to the
  // map leave no entry.
  std::vector<api::Slot> writes;
  // Held apart from the map, because the hurt label has no entry in the Slot enum.
  std::optional<std::string> hurt;
};

TEST(FighterAction, NamedAccessorsReadAndWriteTheirOwnSlot) {
  using A = api::FighterAction;
  using Label = std::optional<std::string>;
  // Wraps a slot's named getter and setters in common signatures, so one loop can check all of
  // them.
  struct Row {
    api::Slot slot;
    std::function<Label(const A&)> get;
    std::function<void(A&, Label)> set;
    // Not covered by set, which hands over an optional: here the setter gets the literal nullptr,
    // a conversion of its own.
    std::function<void(A&)> setNull;
  };
// Takes both spellings because the preprocessor can paste tokens but not change their case.
// ROW(zhao1, Zhao1) gives Slot::zhao1, a.zhao1() and a.setZhao1().
#define ROW(name, Name)                                                                          \
  Row {                                                                                          \
    api::Slot::name, [](const A& a) { return a.name(); }, [](A& a, Label l) { a.set##Name(l); }, \
        [](A& a) { a.set##Name(nullptr); }                                                       \
  }
  const Row rows[] = {ROW(attack, Attack),     ROW(attackAIR, AttackAIR),
                      ROW(skill1, Skill1),     ROW(skill2, Skill2),
                      ROW(zhao1, Zhao1),       ROW(zhao2, Zhao2),
                      ROW(zhao3, Zhao3),       ROW(skillAIR, SkillAIR),
                      ROW(bisha, Bisha),       ROW(bishaUP, BishaUP),
                      ROW(bishaAIR, BishaAIR), ROW(bishaSUPER, BishaSUPER),
                      ROW(dash, Dash),         ROW(jump, Jump)};
#undef ROW
  // Stops the test when a slot is added to the table without a row here.
  ASSERT_EQ(std::size(rows), api::kSlotCount);
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(api::slotName(r.slot)));
    // A fresh fake per row, so that the write log and the map hold nothing from earlier rows.
    FakeAction a;
    r.set(a, "标签");
    ASSERT_EQ(a.writes, std::vector<api::Slot>{r.slot});
    EXPECT_EQ(a.slot(r.slot), "标签");
    EXPECT_EQ(r.get(a), "标签");
    EXPECT_EQ(a.slots.size(), 1u) << "a named setter wrote another slot";

    // Changed in the map without the setter, so the getter has to read the slot at call time and
    // cannot echo what was last set.
    a.slots[r.slot] = "other";
    EXPECT_EQ(r.get(a), "other") << "the named getter reads another slot";

    r.setNull(a);
    EXPECT_EQ(a.slots.at(r.slot), std::nullopt);
  }

  // Null and slot values also through the engine's own type, whose override hides nothing.
  FakeAction a;
  a.setZhao1("招12");
  // A getter's result goes straight into a setter, which carries "招12" from zhao1 to zhao3.
  a.setSlot(api::Slot::zhao3, a.zhao1());
  EXPECT_EQ(a.slots.at(api::Slot::zhao3), "招12");
  a.setSlot(api::Slot::zhao2, nullptr);
  // Both halves are needed: zhao2 had no entry before, so a read through slot() would give nullopt
  // even if the null write had been lost.
  EXPECT_TRUE(a.slots.count(api::Slot::zhao2) && !a.slots.at(api::Slot::zhao2));
  a.setHurtAction("招21");
  EXPECT_EQ(a.hurtAction(), "招21");
  a.setHurtAction(nullptr);
  EXPECT_EQ(a.hurtAction(), std::nullopt);
}

// ---- call shapes: what a movie writes is what the engine receives ----

std::string show(const api::SlotLabel& l) {
  // Quotes mark real text, so a label spelled null prints as 'null' and differs from the null
  // state.
  return l.isDefault() ? "default" : l.isNull() ? "null" : "'" + l.label() + "'";
}
// A dash stands for an argument left out, so a given zero, printed as 0, stays distinct from it.
template <class T>
std::string show(const std::optional<T>& v) {
  if (!v) return "-";
  std::ostringstream out;
  // boolalpha prints flags as true and false; a double with a whole value prints without a point,
  // so 20.0 becomes 20.
  out << std::boolalpha << *v;
  return out.str();
}
// Frames print bare and labels quoted, so frame 12 and a label "12" give different text.
std::string show(const api::FrameRef& f) { return f.isFrame() ? std::to_string(f.frame()) : "'" + f.label() + "'"; }
std::string show(const api::NullableLabel& l) { return l.isNull() ? "null" : "'" + l.label() + "'"; }
// As a non-template it is preferred over the template above for this type. It prints keys without
// values: a record with just applyG gives {applyG;}, an empty one gives {}, and no record gives a
// dash.
std::string show(const std::optional<api::AddAttackerOpts>& o) {
  if (!o) return "-";
  std::string out = "{";
  for (const auto& k : keys(o->fields())) out += k + ";";
  return out + "}";
}

// Records each call as text. Only the members whose shapes the tests below check do more than that.
class RecordingMc : public api::FighterMcCtrler {
 public:
  // One line per logged call, in call order. Methods with an empty body leave no trace, so a test
  // that needs one of them must first give it a log line.
  std::vector<std::string> calls;
  void log(std::string c) { calls.push_back(std::move(c)); }

  void idle() override { log("idle"); }
  void endAct() override { log("endAct"); }
  void stop() override { log("stop"); }
  void loop(const std::string& l) override { log("loop " + l); }
  void gotoAndPlay(const api::FrameRef& to) override { log("gotoAndPlay " + show(to)); }
  void gotoAndStop(const api::FrameRef& to) override { log("gotoAndStop " + show(to)); }
  // The first number is left out of the text; what counts here and in movePercent is whether the
  // second one was given.
  void move(double, std::optional<double> dy) override { log("move dy=" + show(dy)); }
  void movePercent(double, std::optional<double> fy) override { log("movePercent fy=" + show(fy)); }
  void damping(double, std::optional<double>) override {}
  void dampingPercent(double, std::optional<double>) override {}
  void stopMove() override {}
  void dash(double) override {}
  void dashStop() override {}
  void isApplyG(bool) override {}
  void setAirMove(bool) override {}
  void hurtFly(double, double) override {}
  void moveTarget(const api::MoveTargetOpts&) override {}
  void setTouchFloor(const std::string&, std::optional<bool> flag) override { log("setTouchFloor " + show(flag)); }
  void setSteelBody(bool, std::optional<bool> flag) override { log("setSteelBody " + show(flag)); }
  void setAttack(api::SlotLabel l) override { log("setAttack " + show(l)); }
  void setAttackAIR(api::SlotLabel l) override { log("setAttackAIR " + show(l)); }
  void setSkill1(api::SlotLabel l) override { log("setSkill1 " + show(l)); }
  void setSkill2(api::SlotLabel l) override { log("setSkill2 " + show(l)); }
  void setZhao1(api::SlotLabel l) override { log("setZhao1 " + show(l)); }
  void setZhao2(api::SlotLabel l) override { log("setZhao2 " + show(l)); }
  void setZhao3(api::SlotLabel l) override { log("setZhao3 " + show(l)); }
  void setSkillAIR(api::SlotLabel l) override { log("setSkillAIR " + show(l)); }
  // Label and number are shown separately, so setBisha() reads "setBisha default -".
  void setBisha(api::SlotLabel l, std::optional<double> qi) override { log("setBisha " + show(l) + " " + show(qi)); }
  void setBishaUP(api::SlotLabel l, std::optional<double> n) override { log("setBishaUP " + show(l) + " " + show(n)); }
  void setBishaSUPER(api::SlotLabel l) override { log("setBishaSUPER " + show(l)); }
  void setDash(api::SlotLabel l) override { log("setDash " + show(l)); }
  void setJump(api::SlotLabel l) override { log("setJump " + show(l)); }
  void setMove(api::SlotLabel) override {}
  void setDefense(api::SlotLabel) override {}
  void setCatch1(api::SlotLabel) override {}
  void setCatch2(api::SlotLabel) override {}
  void setZarvu(api::SlotLabel) override {}
  void setAllAct() override {}
  void zhao2() override {}
  void zhao3() override {}
  void setHurtAction(const std::string&) override {}
  void setHitTarget(const std::string& child, api::NullableLabel l) override {
    log("setHitTarget " + child + " " + show(l));
  }
  void justHitToPlay(const std::string&, const std::string&, bool, bool) override {}
  void addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> o) override {
    log("addAttacker " + child + " " + show(o));
  }
  void fire(const std::string&, const api::FireOpts&) override {}
  std::shared_ptr<api::AttackerCtrler> getAttacker(const std::string&) override { return nullptr; }
  void addQi(double) override {}
  std::shared_ptr<api::FighterAction> getAction() override { return nullptr; }
  std::shared_ptr<api::FighterMc> getFighterMc() override { return nullptr; }
  void startGlow(api::Rgb) override {}
  void endGlow() override {}
};

TEST(CallShapes, ArgumentsLeftOutStayApartFromArgumentsGiven) {
  RecordingMc engine;
  // Default arguments come from the static type of the call. The overrides in RecordingMc declare
  // none, so mc.setZhao1() compiles through this reference but would not on engine itself.
  api::FighterMcCtrler& mc = engine;  // movies call through the interface
  // An empty slot value. Passed to a setter it must arrive as null, not as the default.
  const std::optional<std::string> locked;
  mc.setZhao1();
  mc.setZhao1("招123");
  mc.setZhao2(nullptr);
  mc.setAttack(locked);
  mc.setBisha();
  mc.setBisha("两秒", 20);
  // Zero is a given number and must be recorded as 0, not as left out.
  mc.setBishaUP("sbs2", 0);
  mc.setDash(nullptr);
  mc.setJump();
  mc.move(3);
  mc.move(3, 0);
  mc.movePercent(0.5);
  // The literal 0 is also a null pointer constant, so this call must resolve to frame 0 and not to
  // a null label.
  mc.gotoAndPlay(0);
  mc.gotoAndPlay(12);
  mc.gotoAndStop("被打");
  mc.setTouchFloor("跳招2");
  mc.setTouchFloor("落地", true);
  mc.setSteelBody(true);
  mc.setSteelBody(true, false);
  mc.addAttacker("fenshen");
  // A flag given as false still counts as given, hence applyG in the expected text.
  mc.addAttacker("wa", {.applyG = false});
  mc.addAttacker("cc", {.x = api::Axis{.followTarget = true, .offset = -20}, .applyG = false});
  // For the record, an explicit nullopt equals leaving it out, unlike the slot setters, where null
  // and nothing differ.
  mc.addAttacker("shu10", std::nullopt);
  mc.setHitTarget("fangfan", "防反成功");
  mc.setHitTarget("fangfan", nullptr);
  const std::vector<std::string> expected{
      "setZhao1 default",
      "setZhao1 '招123'",
      "setZhao2 null",
      "setAttack null",
      "setBisha default -",
      "setBisha '两秒' 20",
      "setBishaUP 'sbs2' 0",
      "setDash null",
      "setJump default",
      "move dy=-",
      "move dy=0",
      "movePercent fy=-",
      "gotoAndPlay 0",
      "gotoAndPlay 12",
      "gotoAndStop '被打'",
      "setTouchFloor -",
      "setTouchFloor true",
      "setSteelBody -",
      "setSteelBody false",
      "addAttacker fenshen -",
      "addAttacker wa {applyG;}",
      "addAttacker cc {x;applyG;}",
      "addAttacker shu10 -",
      "setHitTarget fangfan '防反成功'",
      "setHitTarget fangfan null",
  };
  // Comparing the whole list also catches a lost, extra or reordered call. A call added above
  // needs its line at the same position in expected.
  EXPECT_EQ(engine.calls, expected);
}

// ---- every interface is a display::Object, once, also when one object implements two ----

class VoiceAndHit : public api::VoiceCtrler, public api::HitVO {
 public:
  // One override answers for both base interfaces.
  std::string className() const override { return "engine::VoiceAndHit"; }
  void playVoice(int) override {}
  double getDamage() const override { return 7; }
};

TEST(Interfaces, AreObjectsThatReferencesCanHold) {
  auto action = std::make_shared<FakeAction>();
  std::shared_ptr<display::Object> obj = action;
  EXPECT_EQ(obj->className(), "api::FighterAction");
  EXPECT_EQ(std::dynamic_pointer_cast<api::FighterAction>(obj).get(), action.get());

  auto both = std::make_shared<VoiceAndHit>();
  std::shared_ptr<display::Object> base = std::static_pointer_cast<api::HitVO>(both);
  // A sideways cast: it starts from the object base reached through HitVO and must find the
  // VoiceCtrler part of the same object. Both sides are compared as VoiceCtrler pointers, because
  // the two bases may sit at different addresses.
  EXPECT_EQ(std::dynamic_pointer_cast<api::VoiceCtrler>(base).get(), static_cast<api::VoiceCtrler*>(both.get()));
  // Works only if make_shared found a single, unambiguous base to register the owner in. With one
  // object base per interface that step would be skipped and this call would throw.
  EXPECT_EQ(base->shared_from_this(), base);

#ifdef FC_ENGINE_API_WITH_DISPLAY
  // The local action owns the object to the end of the test, so these checks do not depend on
  // whether the value shares ownership.
  display::Value weak(std::static_pointer_cast<api::FighterAction>(action));
  EXPECT_EQ(weak.as<api::FighterAction>().get(), action.get());
  // Asking for an interface the object does not implement must give null.
  EXPECT_EQ(weak.as<api::Fighter>(), nullptr);
  display::Value kept = display::Value::keep(both);
  EXPECT_EQ(kept.need<api::HitVO>("hit").getDamage(), 7);
#endif
}

// ---- records list exactly the keys passed, in order ----

TEST(MoveDef, ChecksDirectOnlyWhenGiven) {
  // Also the order of the positional arguments: in plain, 40 is power, 2 hitType, -2 hitx, 0 hity,
  // 400 hurtTime, the next 0 hurtType and false isBreakDef.
  const std::vector<std::string> seven{"power", "hitType", "hitx", "hity", "hurtTime", "hurtType", "isBreakDef"};
  const api::MoveDef plain{40, 2, -2, 0, 400, 0, false};
  EXPECT_EQ(keys(plain.fields()), seven);

  const api::MoveDef withFalse{100, 5, 10, 0, 0, 1, true, false};
  auto eight = seven;
  eight.push_back("checkDirect");
  // An ASSERT, because the next line looks up the eighth key and would throw without it.
  ASSERT_EQ(keys(withFalse.fields()), eight);
  EXPECT_EQ(at(withFalse.fields(), "checkDirect"), TraceValue(false));
  // Leaving checkDirect out and passing false are different records, although a plain bool would
  // make them equal.
  EXPECT_NE(plain, (api::MoveDef{40, 2, -2, 0, 400, 0, false, false}));

  // Values as passed: a fractional hit code, negatives, a large power.
  const api::MoveDef odd{999999999, 2.6, 0.7, -6.1, 401110, 100, false};
  const auto f = odd.fields();
  // Mind the form of the literals when editing: power and hitType are compared with doubles,
  // hurtType with an int.
  EXPECT_EQ(at(f, "power"), TraceValue(999999999.0));
  EXPECT_EQ(at(f, "hitType"), TraceValue(2.6));
  EXPECT_EQ(at(f, "hity"), TraceValue(-6.1));
  EXPECT_EQ(at(f, "hurtType"), TraceValue(100));
  EXPECT_EQ(at(f, "isBreakDef"), TraceValue(false));
}

TEST(AddAttackerOpts, ListsGivenKeysInOrder) {
  using api::AddAttackerOpts;
  using api::Axis;
  struct Case {
    const char* what;
    AddAttackerOpts opts;
    // Expected keys, outermost first, then those of each axis. An empty x or y means that the axis
    // has no keys to check.
    std::vector<std::string> top, x, y;
  };
  // Keys keep a fixed order whichever are given: x, y, applyG outside and moveToTarget,
  // followTarget, offset within an axis, which is also the positional order of Axis{true, true,
  // 0.0}. A value of 0 or false is listed like any other.
  const Case cases[] = {
      {"empty record", {}, {}, {}, {}},
      {"applyG only", {.applyG = false}, {"applyG"}, {}, {}},
      {"x only", {.x = Axis{.moveToTarget = true, .offset = -20}}, {"x"}, {"moveToTarget", "offset"}, {}},
      {"both axes",
       {.x = Axis{.moveToTarget = true, .offset = 0}, .y = Axis{.moveToTarget = false, .offset = 0}, .applyG = false},
       {"x", "y", "applyG"},
       {"moveToTarget", "offset"},
       {"moveToTarget", "offset"}},
      {"follow, y without offset",
       {.x = Axis{.followTarget = true, .offset = -40}, .y = Axis{.followTarget = true}, .applyG = false},
       {"x", "y", "applyG"},
       {"followTarget", "offset"},
       {"followTarget"}},
      {"move and follow together",
       {.x = Axis{true, true, 0.0}, .y = Axis{true, true, 0.0}, .applyG = false},
       {"x", "y", "applyG"},
       {"moveToTarget", "followTarget", "offset"},
       {"moveToTarget", "followTarget", "offset"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto f = c.opts.fields();
    EXPECT_EQ(keys(f), c.top);
    // The lookup throws for an axis that was not given, so it runs only where keys are expected.
    if (!c.x.empty()) {
      EXPECT_EQ(keys(record(at(f, "x"))), c.x);
    }
    if (!c.y.empty()) {
      EXPECT_EQ(keys(record(at(f, "y"))), c.y);
    }
  }
  // Index 2 is the "x only" case; a row inserted before it changes what the two checks below read.
  const auto f = cases[2].opts.fields();
  EXPECT_EQ(at(record(at(f, "x")), "moveToTarget"), TraceValue(true));
  EXPECT_EQ(at(record(at(f, "x")), "offset"), TraceValue(-20.0));
}

TEST(FireOpts, RampsNumbersAndDurability) {
  using api::FireOpts;
  using api::Ramp;
  // Here y is a plain number and x a ramp. hp is not given, so it must be missing from the keys.
  const FireOpts hitRamp{.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3};
  EXPECT_EQ(keys(hitRamp.fields()), (std::vector<std::string>{"x", "y", "hold", "hits"}));
  EXPECT_EQ(keys(record(at(hitRamp.fields(), "x"))), (std::vector<std::string>{"start", "hit"}));
  EXPECT_EQ(at(hitRamp.fields(), "y"), TraceValue(0.0));
  EXPECT_EQ(at(hitRamp.fields(), "hits"), TraceValue(3));

  // The type is spelled out for y because it may hold either a number or a ramp, whereas x takes
  // the braces directly.
  const FireOpts both{.x = {.start = 5, .add = 1, .max = 15},
                      .y = Ramp{.start = -2, .add = -0.5, .max = -8},
                      .hold = 5,
                      .hits = 1,
                      .hp = 20};
  const auto f = both.fields();
  EXPECT_EQ(keys(f), (std::vector<std::string>{"x", "y", "hold", "hits", "hp"}));
  EXPECT_EQ(keys(record(at(f, "x"))), (std::vector<std::string>{"start", "add", "max"}));
  EXPECT_EQ(keys(record(at(f, "y"))), (std::vector<std::string>{"start", "add", "max"}));
  // Bounds are recorded as passed: with a start of -2 and an add of -0.5, a max of -8 lies below
  // the start and still stays under the key max.
  EXPECT_EQ(at(record(at(f, "y")), "max"), TraceValue(-8.0));
  // Rules out a plain number before the ramp is read; an ASSERT leaves the test at this point.
  ASSERT_FALSE(both.y.isNumber());
  EXPECT_EQ(both.y.ramp()->add, -0.5);

  const FireOpts falling{.x = {.start = 35, .add = -0.5, .min = 10}, .y = Ramp{.start = 3}, .hold = 60, .hits = 1};
  EXPECT_EQ(keys(record(at(falling.fields(), "x"))), (std::vector<std::string>{"start", "add", "min"}));
  // A ramp with just a start stays a record with one key and does not collapse into a number like
  // y in hitRamp.
  EXPECT_EQ(keys(record(at(falling.fields(), "y"))), (std::vector<std::string>{"start"}));
}

TEST(Records, SmallRecordsAndArguments) {
  const api::MoveTargetOpts mt{.followmc = "k1", .speed = 0};
  // Compares keys, order and values at once; the speed of 0 must appear because it was given.
  EXPECT_EQ(mt.fields(), (TraceFields{{"followmc", "k1"}, {"speed", 0.0}}));

  const api::GoFrameNext next{.name = "击飞_倒", .delay = 20, .isPlay = false};
  EXPECT_EQ(next.fields(), (TraceFields{{"name", "击飞_倒"}, {"delay", 20.0}, {"isPlay", false}}));

  // A range traces as a bare list of its two ends, without keys.
  EXPECT_EQ((api::Range{0, 50}).trace(), TraceValue(api::TraceList{0.0, 50.0}));

  // beHit's rectangle: not passed, passed unset, or given.
  EXPECT_TRUE(api::HitRect().absent());
  EXPECT_EQ(api::HitRect::unset().kind(), api::HitRect::Kind::Unset);
  // Unset traces as null, yet it must not equal a rectangle that was never passed, as checked
  // below.
  EXPECT_TRUE(api::HitRect::unset().trace().isNull());
  const api::HitRect big(display::Rect{0, 0, 100000, -100000});
  // The negative height has to survive: the rectangle is not normalised to a positive size.
  EXPECT_EQ(big.trace(), TraceValue(TraceFields{{"x", 0.0}, {"y", 0.0}, {"width", 100000.0}, {"height", -100000.0}}));
  EXPECT_NE(api::HitRect(), api::HitRect::unset());

  // Playhead targets: 0 and other numbers are frames, texts labels.
  EXPECT_TRUE(api::FrameRef(0).isFrame());
  EXPECT_EQ(api::FrameRef(12).trace(), TraceValue(12));
  EXPECT_EQ(api::FrameRef("被打").label(), "被打");
  EXPECT_EQ(api::FrameRef(std::string("站立")).trace(), TraceValue("站立"));
  EXPECT_TRUE(api::FrameRef("站立").isLabel());

  // Trace values keep text apart from flags and whole numbers apart from fractions.
  EXPECT_TRUE(TraceValue("x").isText());
  EXPECT_TRUE(TraceValue(3).isInt());
  // An unsigned converts equally well to int, double and bool; this pins the choice to int.
  EXPECT_TRUE(TraceValue(3u).isInt());
  EXPECT_TRUE(TraceValue(3.0).isNumber());
  // A null char pointer must be caught before a string is built from it, which would be undefined
  // behaviour.
  EXPECT_TRUE(TraceValue(static_cast<const char*>(nullptr)).isNull());
}

TEST(Names, HurtLabels) {
  for (auto l : {"被打", "击飞", "击飞_倒", "击飞_落", "击飞_弹", "击飞_起", "起身"})
    EXPECT_TRUE(api::label::isHurtLabel(l)) << l;
  // Includes near misses: "被打2" adds to a hurt label and "击飞_" stops short of "击飞_倒", so matching
  // by prefix instead of whole text would fail.
  for (auto l : {api::label::standing, api::label::walk, "", "被打2", "击飞_"})
    EXPECT_FALSE(api::label::isHurtLabel(l)) << l;
}

}  // namespace
