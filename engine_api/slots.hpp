// The action slots of a fighter and the label argument of the slot setters.
//
// A slot holds the label that its input plays, or null, which locks it. A slot setter of the clip
// controller opens a cancel window: with no argument the slot gets its default label, with a label that
// label, and with null the slot is closed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace api {

enum class Slot {
  attack,
  attackAIR,
  skill1,
  skill2,
  zhao1,
  zhao2,
  zhao3,
  skillAIR,
  bisha,
  bishaUP,
  bishaAIR,
  bishaSUPER,
  dash,
  jump,
};

inline constexpr std::size_t kSlotCount = 14;

struct SlotInfo {
  Slot slot;
  std::string_view name;          // the slot's name in the action record
  std::string_view defaultLabel;  // the label a setter without argument opens; empty when none is fixed
};

// Every slot, in the order of the enum. attackAIR, bishaAIR, dash and jump have no fixed default label:
// what their setters open without a label is the engine's choice.
inline constexpr std::array<SlotInfo, kSlotCount> kSlots{{
    {Slot::attack, "attack", "砍1"},
    {Slot::attackAIR, "attackAIR", ""},
    {Slot::skill1, "skill1", "砍技1"},
    {Slot::skill2, "skill2", "砍技2"},
    {Slot::zhao1, "zhao1", "招1"},
    {Slot::zhao2, "zhao2", "招2"},
    {Slot::zhao3, "zhao3", "招3"},
    {Slot::skillAIR, "skillAIR", "跳招"},
    {Slot::bisha, "bisha", "必杀"},
    {Slot::bishaUP, "bishaUP", "上必杀"},
    {Slot::bishaAIR, "bishaAIR", ""},
    {Slot::bishaSUPER, "bishaSUPER", "超必杀"},
    {Slot::dash, "dash", ""},
    {Slot::jump, "jump", ""},
}};

constexpr std::size_t slotIndex(Slot s) { return static_cast<std::size_t>(s); }

// The slot's name ("zhao1"); empty for a value outside the enum.
constexpr std::string_view slotName(Slot s) {
  return slotIndex(s) < kSlotCount ? kSlots[slotIndex(s)].name : std::string_view();
}

// The slot's default label, or nullopt when none is fixed.
constexpr std::optional<std::string_view> defaultLabel(Slot s) {
  if (slotIndex(s) >= kSlotCount || kSlots[slotIndex(s)].defaultLabel.empty()) return std::nullopt;
  return kSlots[slotIndex(s)].defaultLabel;
}

// The slot of that name (exact text), or nullopt.
constexpr std::optional<Slot> slotFromName(std::string_view name) {
  for (const auto& info : kSlots)
    if (info.name == name) return info.slot;
  return std::nullopt;
}

// A label or null: what an action slot, a hurt action or a hit-target watch holds. Written from a text,
// from nullptr or std::nullopt (null), or from a slot's own value; a null char pointer is null, never a
// text.
class NullableLabel {
 public:
  NullableLabel() = default;  // null
  NullableLabel(std::nullptr_t) {}
  NullableLabel(std::nullopt_t) {}
  NullableLabel(std::string label) : value_(std::move(label)) {}
  NullableLabel(const char* label) {
    if (label != nullptr) value_ = std::string(label);
  }
  NullableLabel(std::optional<std::string> label) : value_(std::move(label)) {}

  bool isNull() const { return !value_.has_value(); }
  // The label; empty when null.
  const std::string& label() const {
    static const std::string none;
    return value_ ? *value_ : none;
  }
  const std::optional<std::string>& value() const& { return value_; }
  std::optional<std::string> value() && { return std::move(value_); }
  operator std::optional<std::string>() const& { return value_; }
  operator std::optional<std::string>() && { return std::move(value_); }

  friend bool operator==(const NullableLabel&, const NullableLabel&) = default;

 private:
  std::optional<std::string> value_;
};

// The argument of a slot setter: nothing (the slot's default label), a label, or null (closes the slot).
class SlotLabel {
 public:
  enum class Kind { Default, Label, Null };

  SlotLabel() = default;  // no argument: the default label
  SlotLabel(std::nullptr_t) : kind_(Kind::Null) {}
  SlotLabel(std::nullopt_t) : kind_(Kind::Null) {}
  SlotLabel(std::string label) : kind_(Kind::Label), label_(std::move(label)) {}
  SlotLabel(const char* label) {
    if (label == nullptr) {
      kind_ = Kind::Null;
    } else {
      kind_ = Kind::Label;
      label_ = label;
    }
  }
  // A label, or null when empty: what an action slot holds.
  SlotLabel(std::optional<std::string> label) {
    if (label) {
      kind_ = Kind::Label;
      label_ = std::move(*label);
    } else {
      kind_ = Kind::Null;
    }
  }

  static SlotLabel byDefault() { return {}; }
  static SlotLabel null() { return SlotLabel(nullptr); }

  Kind kind() const { return kind_; }
  bool isDefault() const { return kind_ == Kind::Default; }
  bool isLabel() const { return kind_ == Kind::Label; }
  bool isNull() const { return kind_ == Kind::Null; }
  // The label passed; empty unless isLabel().
  const std::string& label() const { return label_; }

  friend bool operator==(const SlotLabel&, const SlotLabel&) = default;

 private:
  Kind kind_ = Kind::Default;
  std::string label_;
};

}  // namespace api
