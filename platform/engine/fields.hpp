// Scenario writes: a fighter's fields and its root clip's members written by name, once when a match is set
// up or again at the start of every frame, so that a move can be played from the state its frame table
// starts from (a given qi, an opponent close by, a flag a movie reads).
//
//   engine::Scenario s;
//   s.set(engine::parseFieldWrite("1.qi=300"));             // once, after the set-up
//   s.hold(engine::parseFieldWrite("2.isAllowBeHit=false"));  // and again at the start of every frame
//   s.root(engine::parseMemberWrite("1.zhanli=true"));      // a member of side 1's root clip
//   s.apply(match);
//
// A fighter field is written through the engine's own setter where the movies have one, so the write shows
// in the trace as a property write that no movie made ("set" without a calling side).
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "display/value.hpp"

namespace engine {

class Match;
class Side;

// A write that cannot be made: an unknown side, field or member, or a value of the wrong type. The message
// names the write as given and what was expected.
class ScenarioError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class FieldType { Number, Integer, Boolean };

// A fighter field that a scenario can write: every number and Boolean field of api::Fighter, and hpMax.
// isInAir and isAlive are the engine's reading of other fields and are not written (write y, or hp).
struct FighterField {
  const char* name;
  FieldType type;
  double (*read)(Side&);  // a Boolean reads 0 or 1
  void (*write)(Side&, double);
  const char* expected = nullptr;  // what the value must be beyond its type, checked by `fits`
  bool (*fits)(double) = nullptr;
};

std::span<const FighterField> fighterFields();
// The field of that name (exact text), or null.
const FighterField* fighterField(std::string_view name);

struct FieldWrite {
  int side = 1;
  std::string name;
  display::Value value;  // a Boolean, a number or (a root member only) a text
  std::string text;      // the value as given, without the quotes of a text
  std::string spec;      // the whole write as given, for messages
};

// SIDE.FIELD=VALUE for a fighter field; VALUE of the field's type (true or false, a number, a whole number).
FieldWrite parseFieldWrite(std::string_view spec);
// SIDE.NAME=VALUE for a member of the side's root clip: true or false, a number, or a text (anything else,
// or a text in double quotes).
FieldWrite parseMemberWrite(std::string_view spec);

// A value for one of the movies' random draws: a number in [0, 1), as given ("0.0499"); anything else is a
// ScenarioError that names it.
double parseDraw(std::string_view spec);

class Scenario {
 public:
  void set(FieldWrite w) { sets_.push_back(std::move(w)); }
  void hold(FieldWrite w) { holds_.push_back(std::move(w)); }
  void root(FieldWrite w) { roots_.push_back(std::move(w)); }
  // The movies' next random draw gives this value (Match::forceDraws), in the order given.
  void draw(double v) { draws_.push_back(v); }
  bool empty() const { return sets_.empty() && holds_.empty() && roots_.empty() && draws_.empty(); }

  // Makes the writes on the match's fighters now: the set and held fields in the order given, then the root
  // members; the draws wait for the movies' next ones. A member that holds a value of another type (or an object or a
  // function) is a ScenarioError and is not written. From the next frame on, the held fields are written again at the
  // start of every frame, wherever something else has changed them.
  void apply(Match& match) const;

 private:
  std::vector<FieldWrite> sets_, holds_, roots_;
  std::vector<double> draws_;
};

}  // namespace engine
