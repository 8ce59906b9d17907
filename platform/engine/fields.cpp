/*
 * Turns text such as 1.qi=300 into checked writes on the sides of a match and applies a scenario
 * built from them. One table ties a fighter field's name to its type, reader, writer and optional
 * range check: parsing uses it to refuse bad text, applying uses it to write. Parsing sees no
 * match, so errors that depend on one, such as a side without a fighter or a root member of
 * another type, come from Scenario::apply. It checks first, then writes fields, forces draws,
 * writes root members and finally registers a frame-start callback that keeps held fields at their
 * values.
 */
#include "platform/engine/fields.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>

#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

// 0 is a whole number and passes the Integer check in parseFieldWrite, so this is what keeps it
// from setDirect.
bool facing(double v) { return v == 1 || v == -1; }
bool positive(double v) { return v > 0; }
bool notNegative(double v) { return v >= 0; }
// A rate that multiplies every hit's damage: far beyond what any move or buff gives, and small enough that a
// hit's damage, and a match's sum of them, stay numbers.
constexpr double kMaxAttackRate = 1000;
bool attackRateFits(double v) { return v >= 0 && v <= kMaxAttackRate; }

void writeHpMax(Side& s, double v) {
  // Movies never write the maximum (Fighter has no setter); current hit points above it come down to it.
  s.traceSet("Fighter", "hpMax", v);
  s.gauges.setHpMax(v);
  // A maximum of 500 brings 800 hit points down to 500 but leaves 300 as they are; raising the
  // maximum gives no hit points back.
  if (s.gauges.hp() > v) s.setHp(v);
}

// The table: each field's name as movies read it, its type, and how it is read and written.
const FighterField kFields[] = {
    {"x", FieldType::Number, [](Side& s) { return s.fighter->x(); }, [](Side& s, double v) { s.fighter->setX(v); }},
    {"y", FieldType::Number, [](Side& s) { return s.fighter->y(); }, [](Side& s, double v) { s.fighter->setY(v); }},
    {"direct", FieldType::Integer, [](Side& s) { return double(s.fighter->direct()); },
     [](Side& s, double v) { s.fighter->setDirect(int(v)); }, "1 (facing right) or -1 (facing left)", facing},
    {"hp", FieldType::Number, [](Side& s) { return s.fighter->hp(); }, [](Side& s, double v) { s.fighter->setHp(v); },
     "a number of 0 or more (0 knocks the fighter out)", notNegative},
    {"hpMax", FieldType::Number, [](Side& s) { return s.fighter->hpMax(); }, writeHpMax, "a number above 0", positive},
    {"qi", FieldType::Number, [](Side& s) { return s.fighter->qi(); }, [](Side& s, double v) { s.fighter->setQi(v); }},
    {"fzqi", FieldType::Number, [](Side& s) { return s.fighter->fzqi(); },
     [](Side& s, double v) { s.fighter->setFzqi(v); }},
    {"energy", FieldType::Number, [](Side& s) { return s.fighter->energy(); },
     [](Side& s, double v) { s.fighter->setEnergy(v); }},
    {"energyOverLoad", FieldType::Boolean, [](Side& s) { return double(s.fighter->energyOverLoad()); },
     [](Side& s, double v) { s.fighter->setEnergyOverLoad(v != 0); }},
    {"actionState", FieldType::Integer, [](Side& s) { return double(s.fighter->actionState()); },
     [](Side& s, double v) { s.fighter->setActionState(int(v)); }},
    {"isAllowBeHit", FieldType::Boolean, [](Side& s) { return double(s.fighter->isAllowBeHit()); },
     [](Side& s, double v) { s.fighter->setIsAllowBeHit(v != 0); }},
    {"isAllowLoseHP", FieldType::Boolean, [](Side& s) { return double(s.fighter->isAllowLoseHP()); },
     [](Side& s, double v) { s.fighter->setIsAllowLoseHP(v != 0); }},
    {"isCross", FieldType::Boolean, [](Side& s) { return double(s.fighter->isCross()); },
     [](Side& s, double v) { s.fighter->setIsCross(v != 0); }},
    // Movies switch super armour through the body's controller; so does a scenario.
    {"isSteelBody", FieldType::Boolean, [](Side& s) { return double(s.fighter->isSteelBody()); },
     [](Side& s, double v) { s.mc->setSteelBody(v != 0, std::nullopt); }},
    {"attackRate", FieldType::Number, [](Side& s) { return s.fighter->attackRate(); },
     [](Side& s, double v) { s.fighter->setAttackRate(v); }, "a number from 0 to 1000", attackRateFits},
};

// Fields of api::Fighter that the engine derives and a scenario does not write, with what to write instead.
struct ReadOnly {
  const char* name;
  const char* instead;
};
constexpr ReadOnly kReadOnly[] = {{"isInAir", "write y: above the ground (below 0) is in the air"},
                                  {"isAlive", "write hp: 0 knocks the fighter out"}};

std::string fieldNames() {
  std::string out;
  for (const auto& f : kFields) out += (out.empty() ? "" : ", ") + std::string(f.name);
  return out;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Takes the text only if all of it is one finite number. "300x" stops at the x and is refused; "
// 300" and "+300" fail because from_chars skips no spaces and takes no plus sign. It does read
// "inf" and "nan", which is why isfinite is tested.
std::optional<double> number(std::string_view t) {
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Only these exact lower-case words count: "True" and "1" give nullopt.
std::optional<bool> boolean(std::string_view t) {
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

// SIDE.NAME=VALUE, split; the side checked.
FieldWrite split(std::string_view spec, const char* what) {
  FieldWrite w;
  w.spec = std::string(spec);
  auto dot = spec.find('.');
  // The first "=" ends the name, so the value may hold further dots and equals signs. In "1=2.5"
  // the "=" comes before the dot, and the spec is refused.
  auto eq = spec.find('=');
  if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot)
    throw ScenarioError(inQuotes(spec) + ": expected SIDE." + what + "=VALUE, e.g. 1.qi=300");
  std::string_view side = spec.substr(0, dot);
  if (side != "1" && side != "2")
    throw ScenarioError(inQuotes(spec) + ": unknown side " + inQuotes(side) + ", expected 1 or 2");
  w.side = side == "1" ? 1 : 2;
  // For "1.attackRate=2.5" dot is 1 and eq is 12, so the name is the 10 characters from index 2.
  w.name = std::string(spec.substr(dot + 1, eq - dot - 1));
  if (w.name.empty()) throw ScenarioError(inQuotes(spec) + ": no " + what + " name before \"=\"");
  w.text = std::string(spec.substr(eq + 1));  // parsed by the caller
  return w;
}

const char* kindName(const display::Value& v) {
  switch (v.kind()) {
    case display::Value::Kind::Boolean:
      return "a Boolean";
    case display::Value::Kind::Number:
      return "a number";
    case display::Value::Kind::Text:
      return "a text";
    case display::Value::Kind::Ref:
      return "an object";
    case display::Value::Kind::Function:
      return "a function";
    default:
      return "nothing";
  }
}

// The value a root member takes: of the type the member holds, if it holds a value.
display::Value memberValue(const FieldWrite& w, const display::Value& held) {
  using K = display::Value::Kind;
  switch (held.kind()) {
    case K::Undefined:
    case K::Null:
      return w.value;
    case K::Text:
      // Uses the typed text, not the parsed value: 300 written to a text member stays the text
      // "300", although parseMemberWrite read it as a number.
      return display::Value(w.text);
    case K::Boolean:
    case K::Number:
      // There is no conversion between types: a member holding true refuses 1, and one holding 5
      // refuses a quoted "5".
      if (w.value.kind() == held.kind()) return w.value;
      throw ScenarioError(inQuotes(w.spec) + ": the member " + inQuotes(w.name) + " holds " + kindName(held) +
                          ", expected " + (held.isBool() ? "true or false" : "a number"));
    default:
      throw ScenarioError(inQuotes(w.spec) + ": the member " + inQuotes(w.name) + " holds " + kindName(held) +
                          ", which is not written from a scenario");
  }
}

// The name must be in the table, which parseFieldWrite ensures, because the lookup result is used
// directly. Booleans also pass through number(); their writers compare it with 0.
void writeField(Side& s, const FieldWrite& w) { fighterField(w.name)->write(s, w.value.number()); }

}  // namespace

std::span<const FighterField> fighterFields() { return kFields; }

// Names match exactly, case included. The pointer leads into the static table, so it stays valid;
// an unknown name gives null.
const FighterField* fighterField(std::string_view name) {
  auto it = std::find_if(std::begin(kFields), std::end(kFields), [&](const FighterField& f) { return f.name == name; });
  return it == std::end(kFields) ? nullptr : &*it;
}

FieldWrite parseFieldWrite(std::string_view spec) {
  FieldWrite w = split(spec, "FIELD");
  const FighterField* f = fighterField(w.name);
  if (f == nullptr) {
    // Reached only when the table lacks the name, so that a derived field gets advice on what to
    // write instead of the general list.
    for (const auto& r : kReadOnly)
      if (w.name == r.name) throw ScenarioError(inQuotes(spec) + ": " + r.name + " is not written; " + r.instead);
    throw ScenarioError(inQuotes(spec) + ": unknown fighter field " + inQuotes(w.name) + ", expected one of " +
                        fieldNames());
  }
  const std::string& text = w.text;
  if (f->type == FieldType::Boolean) {
    auto b = boolean(text);
    if (!b) throw ScenarioError(inQuotes(spec) + ": " + f->name + " takes true or false, not " + inQuotes(text));
    w.value = *b;
    return w;
  }
  auto v = number(text);
  // For an Integer field 2.0 passes as 2 and 2.5 does not. The INT_MAX bound matters because the
  // table's writers cast to int, and casting a double outside int's range is undefined.
  bool whole = v && *v == std::floor(*v) && std::fabs(*v) <= INT_MAX;  // an Integer field holds an int
  if (!v || (f->type == FieldType::Integer && !whole))
    throw ScenarioError(inQuotes(spec) + ": " + f->name + " takes " +
                        (f->type == FieldType::Integer ? "a whole number" : "a number") + ", not " + inQuotes(text));
  // Runs after the type check, so 1.direct=0 gets the message about 1 or -1. Entries without a
  // check, such as x, take any finite number.
  if (f->fits && !f->fits(*v))
    throw ScenarioError(inQuotes(spec) + ": " + f->name + " takes " + f->expected + ", not " + inQuotes(text));
  w.value = *v;
  return w;
}

FieldWrite parseMemberWrite(std::string_view spec) {
  FieldWrite w = split(spec, "NAME");
  // Quotes force text: "300" in quotes is not read as a number. The size test keeps a lone quote
  // mark, which is both front and back, from being stripped.
  if (w.text.size() >= 2 && w.text.front() == '"' && w.text.back() == '"') {
    // The text itself is stripped as well as the value, since memberValue hands w.text to members
    // that hold text.
    w.text = w.text.substr(1, w.text.size() - 2);
    w.value = w.text;
  } else if (auto b = boolean(w.text)) {
    w.value = *b;
  } else if (auto v = number(w.text)) {
    w.value = *v;
  } else {
    w.value = w.text;
  }
  return w;
}

double parseDraw(std::string_view spec) {
  auto v = number(spec);
  if (!v || *v < 0 || *v >= 1)
    throw ScenarioError(inQuotes(std::string(spec)) + ": expected a draw, a number from 0 up to but not including 1");
  return *v;
}

void Scenario::apply(Match& m) const {
  // Sides are checked across all three lists before anything is written, so a bad side in the last
  // entry still leaves the match unchanged.
  for (const auto* list : {&sets_, &holds_, &roots_})
    for (const auto& w : *list)
      if (!m.hasSide(w.side))
        throw ScenarioError(inQuotes(w.spec) + ": side " + std::to_string(w.side) + " has no fighter");
  // Every member is checked before any is written.
  std::vector<display::Value> members;
  // members[i] belongs to roots_[i]. Two writes to one member are both checked against what it
  // held before either, and the later one wins.
  for (const auto& w : roots_) members.push_back(memberValue(w, m.side(w.side).root->get(w.name)));
  for (const auto& w : sets_) writeField(m.side(w.side), w);
  // Held fields come after plain ones, so a field in both lists starts with its held value.
  for (const auto& w : holds_) writeField(m.side(w.side), w);
  m.forceDraws(draws_);
  for (size_t i = 0; i < roots_.size(); ++i) {
    const FieldWrite& w = roots_[i];
    Side& s = m.side(w.side);
    s.root->set(w.name, members[i]);
    const display::Value& v = members[i];
    // The last branch can assume text: parseMemberWrite and memberValue yield only Booleans,
    // numbers and texts.
    api::TraceValue traced = v.isBool()     ? api::TraceValue(v.isTrue())
                             : v.isNumber() ? api::TraceValue(v.number())
                                            : api::TraceValue(v.text());
    m.traceSet("root", w.side, w.name.c_str(), traced);
  }
  if (holds_.empty()) return;
  // What each held field reads after its write: a field that reads otherwise at the start of a frame was
  // changed by the match and is written again.
  struct Held {
    FieldWrite write;
    // Kept apart from the written value because a setter may store something else. If 900 were
    // stored as 500, comparing with 900 would repeat the write every frame.
    double reads;
  };
  // The callback owns copies of the writes, so it does not depend on this Scenario staying alive.
  // The shared pointer also lets it update reads, and copies of the callback share one state.
  auto held = std::make_shared<std::vector<Held>>();
  // Read in a second pass, once all writes are done, so a field that another write changed, as
  // hpMax can change hp, is recorded as it finally stands.
  for (const auto& w : holds_) held->push_back({w, fighterField(w.name)->read(m.side(w.side))});
  m.onFrameStart([held](Match& match) {
    for (auto& h : *held) {
      Side& s = match.side(h.write.side);
      const FighterField& f = *fighterField(h.write.name);
      if (f.read(s) == h.reads) continue;
      f.write(s, h.write.value.number());
      // Read again because the same write may now give a different result; the next frame compares
      // with this one.
      h.reads = f.read(s);
    }
  });
}

}  // namespace engine
