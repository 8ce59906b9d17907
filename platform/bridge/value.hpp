// Values that cross the native-extension bridge: the arguments of a native call, its result and the
// attachment of a status report. A native result is untyped on the script side; `Value` holds whichever
// kind the native side gave, or nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fc::bridge {

using Bytes = std::vector<std::uint8_t>;

// std::monostate is "no value" (what a call gives when nothing was called or nothing came back).
using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string, Bytes>;

inline bool isNone(const Value& v) { return std::holds_alternative<std::monostate>(v); }
inline const std::string* asText(const Value& v) { return std::get_if<std::string>(&v); }
inline const Bytes* asBytes(const Value& v) { return std::get_if<Bytes>(&v); }

// The name of the kind a value holds, for error messages ("none", "Boolean", "int", "Number", "String",
// "ByteArray").
std::string_view kindName(const Value& v);

// Conversions used by the variadic call helpers, so that `call("f", "text", 3, bytes)` passes a text, an
// integer and a byte array rather than whatever implicit conversion the variant would pick.
inline Value toValue(Value v) { return v; }
inline Value toValue(const char* s) { return std::string(s); }
inline Value toValue(std::string_view s) { return std::string(s); }
inline Value toValue(const std::string& s) { return s; }
inline Value toValue(std::string&& s) { return std::move(s); }
inline Value toValue(bool b) { return b; }
inline Value toValue(double d) { return d; }
inline Value toValue(const Bytes& b) { return b; }
inline Value toValue(Bytes&& b) { return std::move(b); }
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) Value toValue(I i) { return static_cast<std::int32_t>(i); }

}  // namespace fc::bridge
