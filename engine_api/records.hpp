// The records and small argument types that movies pass to the engine.
//
// Every record keeps which of its optional keys were given, and lists exactly those keys, in their fixed
// order, through `fields()`: the engine prints a record from that list without knowing each record by
// hand. The key order is the order of the members, which is also the only order that designated
// initializers allow, so `AddAttackerOpts{.x = ..., .applyG = false}` lists "x" then "applyG".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "display/display.hpp"

namespace api {

struct TraceValue;
// A list of values, as a trace prints [a, b].
using TraceList = std::vector<TraceValue>;
// A record's keys and values, in order, as a trace prints {key: value, ...}.
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

// One value as a trace prints it: null, a flag, a whole number, a number, a text, a list or a record.
struct TraceValue {
  using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, TraceList, TraceFields>;
  Data data;

  TraceValue() = default;  // null
  TraceValue(std::nullptr_t) {}
  TraceValue(bool b) : data(b) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  TraceValue(I i) : data(static_cast<std::int64_t>(i)) {}
  TraceValue(double d) : data(d) {}
  TraceValue(std::string s) : data(std::move(s)) {}
  TraceValue(const char* s) {
    if (s != nullptr) data = std::string(s);
  }
  TraceValue(TraceList l) : data(std::move(l)) {}
  TraceValue(TraceFields f) : data(std::move(f)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(data); }
  bool isBool() const { return std::holds_alternative<bool>(data); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(data); }
  bool isNumber() const { return std::holds_alternative<double>(data); }
  bool isText() const { return std::holds_alternative<std::string>(data); }
  bool isList() const { return std::holds_alternative<TraceList>(data); }
  bool isRecord() const { return std::holds_alternative<TraceFields>(data); }

  friend bool operator==(const TraceValue&, const TraceValue&) = default;
};

namespace detail {
// The value is made in place in the new pair rather than moved there from a temporary: gcc 12 reads the
// inlined move of the variant as reading the inactive vector alternatives (a false -Wmaybe-uninitialized).
template <class T>
void addIf(TraceFields& f, const char* key, const std::optional<T>& v) {
  if (v) f.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(*v));
}
template <class R>
void addRecordIf(TraceFields& f, const char* key, const std::optional<R>& r) {
  if (r) f.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(r->fields()));
}
}  // namespace detail

// The keys of a rectangle, for a trace.
inline TraceFields rectFields(const display::Rect& r) {
  return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// A colour as movies pass it to effects: an RGB number (0xRRGGBB).
using Rgb = std::uint32_t;

// A move definition: the record that a form frame hands to defineAction with the move's name, which
// also names the move's hit-area child (bare, or with "atm"). The engine keeps it as a HitVO.
// checkDirect is a key that only some definitions carry: absent is not the same as false.
struct MoveDef {
  double power = 0;
  double hitType = 0;  // the hit's kind; a code, but definitions exist whose code has a fraction
  double hitx = 0;
  double hity = 0;
  double hurtTime = 0;
  int hurtType = 0;
  bool isBreakDef = false;
  std::optional<bool> checkDirect = std::nullopt;

  TraceFields fields() const {
    TraceFields f{
        {"power", power},       {"hitType", hitType},      {"hitx", hitx}, {"hity", hity}, {"hurtTime", hurtTime},
        {"hurtType", hurtType}, {"isBreakDef", isBreakDef}};
    detail::addIf(f, "checkDirect", checkDirect);
    return f;
  }
  friend bool operator==(const MoveDef&, const MoveDef&) = default;
};

// A move to define: its name and its definition, read where they are kept (nothing keeps the pointers).
struct MoveToDefine {
  const std::string* name;
  const MoveDef* def;
};

// Where an attacker clip that addAttacker runs is put, on one axis:
//   moveToTarget true: at the target's position on this axis plus offset; false: where the child
//   stands, plus offset. followTarget true: the clip rides along with the target.
// Any of the three keys may be given, also moveToTarget and followTarget together.
struct Axis {
  std::optional<bool> moveToTarget = std::nullopt;
  std::optional<bool> followTarget = std::nullopt;
  std::optional<double> offset = std::nullopt;

  TraceFields fields() const {
    TraceFields f;
    detail::addIf(f, "moveToTarget", moveToTarget);
    detail::addIf(f, "followTarget", followTarget);
    detail::addIf(f, "offset", offset);
    return f;
  }
  friend bool operator==(const Axis&, const Axis&) = default;
};

// The options of addAttacker. applyG false: the clip is not pulled down by gravity. A call may also pass
// no record at all, which the engine sees as an empty std::optional.
struct AddAttackerOpts {
  std::optional<Axis> x = std::nullopt;
  std::optional<Axis> y = std::nullopt;
  std::optional<bool> applyG = std::nullopt;

  TraceFields fields() const {
    TraceFields f;
    detail::addRecordIf(f, "x", x);
    detail::addRecordIf(f, "y", y);
    detail::addIf(f, "applyG", applyG);
    return f;
  }
  friend bool operator==(const AddAttackerOpts&, const AddAttackerOpts&) = default;
};

// A projectile's speed on one axis: start is the speed of the first frame, add the change per frame, max
// or min the limit; hit is a key of its own that some projectiles pass instead of the ramp.
struct Ramp {
  double start = 0;
  std::optional<double> hit = std::nullopt;
  std::optional<double> add = std::nullopt;
  std::optional<double> max = std::nullopt;
  std::optional<double> min = std::nullopt;

  TraceFields fields() const {
    TraceFields f{{"start", start}};
    detail::addIf(f, "hit", hit);
    detail::addIf(f, "add", add);
    detail::addIf(f, "max", max);
    detail::addIf(f, "min", min);
    return f;
  }
  friend bool operator==(const Ramp&, const Ramp&) = default;
};

// A plain number or a ramp (the y of fire).
class NumberOrRamp {
 public:
  NumberOrRamp(double n = 0) : value_(n) {}
  NumberOrRamp(Ramp r) : value_(std::move(r)) {}

  bool isNumber() const { return std::holds_alternative<double>(value_); }
  // The number; 0 when this is a ramp.
  double number() const { return isNumber() ? std::get<double>(value_) : 0; }
  // The ramp, or null when this is a number.
  const Ramp* ramp() const { return std::get_if<Ramp>(&value_); }

  TraceValue trace() const { return isNumber() ? TraceValue(number()) : TraceValue(ramp()->fields()); }
  friend bool operator==(const NumberOrRamp&, const NumberOrRamp&) = default;

 private:
  std::variant<double, Ramp> value_;
};

// The options of fire: the projectile's x ramp, its y speed or ramp, hold and hits, and optionally its
// durability hp.
struct FireOpts {
  Ramp x{};
  NumberOrRamp y{};
  double hold = 0;
  int hits = 0;
  std::optional<double> hp = std::nullopt;

  TraceFields fields() const {
    TraceFields f{{"x", x.fields()}, {"y", y.trace()}, {"hold", hold}, {"hits", hits}};
    detail::addIf(f, "hp", hp);
    return f;
  }
  friend bool operator==(const FireOpts&, const FireOpts&) = default;
};

// The record of moveTarget: the opponent is moved to the own body's child followmc, at speed (0: at once).
struct MoveTargetOpts {
  std::string followmc{};
  double speed = 0;

  TraceFields fields() const { return {{"followmc", followmc}, {"speed", speed}}; }
  friend bool operator==(const MoveTargetOpts&, const MoveTargetOpts&) = default;
};

// A [low, high] pair, relative to the own fighter (targetInRange).
struct Range {
  double lo = 0;
  double hi = 0;

  TraceValue trace() const { return TraceList{lo, hi}; }
  friend bool operator==(const Range&, const Range&) = default;
};

// The follow-up of FighterMc::goFrame: after delay, go to the label name, playing or held.
struct GoFrameNext {
  std::string name{};
  double delay = 0;
  bool isPlay = false;

  TraceFields fields() const { return {{"name", name}, {"delay", delay}, {"isPlay", isPlay}}; }
  friend bool operator==(const GoFrameNext&, const GoFrameNext&) = default;
};

// The rectangle argument of Fighter::beHit: not passed at all, passed as an unset value, or a rectangle.
class HitRect {
 public:
  enum class Kind { Absent, Unset, Given };

  HitRect() = default;  // no argument
  HitRect(const display::Rect& r) : kind_(Kind::Given), rect_(r) {}
  static HitRect unset() {
    HitRect h;
    h.kind_ = Kind::Unset;
    return h;
  }

  Kind kind() const { return kind_; }
  bool absent() const { return kind_ == Kind::Absent; }
  bool given() const { return kind_ == Kind::Given; }
  // The rectangle; an empty one unless given.
  const display::Rect& rect() const { return rect_; }

  // The argument as a trace prints it: the rectangle, or null (unset). Meaningless when absent.
  TraceValue trace() const { return given() ? TraceValue(rectFields(rect_)) : TraceValue(); }
  friend bool operator==(const HitRect& a, const HitRect& b) {
    return a.kind_ == b.kind_ &&
           (a.kind_ != Kind::Given || (a.rect_.x == b.rect_.x && a.rect_.y == b.rect_.y &&
                                       a.rect_.width == b.rect_.width && a.rect_.height == b.rect_.height));
  }

 private:
  Kind kind_ = Kind::Absent;
  display::Rect rect_;
};

// A playhead target: a frame number (from 1) or a frame label.
class FrameRef {
 public:
  FrameRef(int frame) : value_(frame) {}
  FrameRef(std::string label) : value_(std::move(label)) {}
  FrameRef(const char* label) : value_(std::string(label != nullptr ? label : "")) {}

  bool isFrame() const { return std::holds_alternative<int>(value_); }
  bool isLabel() const { return !isFrame(); }
  // The frame number; 0 for a label.
  int frame() const { return isFrame() ? std::get<int>(value_) : 0; }
  // The label; empty for a frame number.
  const std::string& label() const {
    static const std::string none;
    return isFrame() ? none : std::get<std::string>(value_);
  }

  TraceValue trace() const { return isFrame() ? TraceValue(frame()) : TraceValue(label()); }
  friend bool operator==(const FrameRef&, const FrameRef&) = default;

 private:
  std::variant<int, std::string> value_;
};

// The geometry that the engine gives a part without bounds of its own, in a body's own coordinates: x along
// the facing from the fighter's feet, y growing downward. engine::Rules starts from these figures, and the
// kit draws its parts with them, so that a body drawn so behaves like one that leaves its geometry to the
// engine.
namespace geometry {
inline constexpr display::Rect hitArea{0, -110, 90, 70};     // a hit area: in front of the body, chest high
inline constexpr display::Rect hurtBox{-30, -160, 60, 160};  // the hurt box "bdmn": the standing body
}  // namespace geometry

}  // namespace api
