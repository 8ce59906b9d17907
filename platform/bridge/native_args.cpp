/*
 * Reads native-call arguments by zero-based index and keeps the first problem as text. Each getter
 * fetches its value through at(), which reports a missing argument, then tests the kind held; a
 * mismatch records a message and gives null or nullopt. A caller can therefore run several getters
 * and test ok() once before using the results.
 */
#include "platform/bridge/native_args.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace fc::bridge {

void ArgReader::fail(std::string message) {
  // Later messages are dropped, so a wrong count is not overwritten by the missing arguments it
  // leads to.
  if (error_.empty()) error_ = std::move(message);
}

bool ArgReader::count(std::size_t n) {
  if (args_.size() == n) return true;
  fail(fmt::format("{}: takes {} argument{}, got {}", function_, n, n == 1 ? "" : "s", args_.size()));
  return false;
}

// Messages count from 1: a missing index 1 is reported as argument 2.
const Value* ArgReader::at(std::size_t i, std::string_view name, std::string_view expected) {
  if (i < args_.size()) return &args_[i];
  fail(fmt::format("{}: argument {} ({}) is missing; {} expected", function_, i + 1, name, expected));
  return nullptr;
}

std::optional<std::int32_t> ArgReader::integer(std::size_t i, std::string_view name) {
  const Value* v = at(i, name, "an int");
  if (!v) return std::nullopt;
  if (auto* n = std::get_if<std::int32_t>(v)) return *n;
  if (auto* d = std::get_if<double>(v)) {
    // 3.0 gives 3; 3.5, NaN and 2147483648.0 are refused. The range test must precede the cast,
    // which is undefined for doubles outside the target range.
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= std::numeric_limits<std::int32_t>::min() &&
        *d <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(*d);
    fail(fmt::format("{}: argument {} ({}) must be an int, got the Number {}", function_, i + 1, name, *d));
    return std::nullopt;
  }
  fail(fmt::format("{}: argument {} ({}) must be an int, got {}", function_, i + 1, name, kindName(*v)));
  return std::nullopt;
}

// The pointer refers into the caller's argument array and is valid only while that lives.
const std::string* ArgReader::text(std::size_t i, std::string_view name) {
  const Value* v = at(i, name, "a String");
  if (!v) return nullptr;
  if (auto* s = asText(*v)) return s;
  fail(fmt::format("{}: argument {} ({}) must be a String, got {}", function_, i + 1, name, kindName(*v)));
  return nullptr;
}

const Bytes* ArgReader::bytes(std::size_t i, std::string_view name) {
  const Value* v = at(i, name, "a ByteArray");
  if (!v) return nullptr;
  if (auto* b = asBytes(*v)) return b;
  fail(fmt::format("{}: argument {} ({}) must be a ByteArray, got {}", function_, i + 1, name, kindName(*v)));
  return nullptr;
}

std::optional<bool> ArgReader::boolean(std::size_t i, std::string_view name) {
  const Value* v = at(i, name, "a Boolean");
  if (!v) return std::nullopt;
  if (auto* b = std::get_if<bool>(v)) return *b;
  fail(fmt::format("{}: argument {} ({}) must be a Boolean, got {}", function_, i + 1, name, kindName(*v)));
  return std::nullopt;
}

}  // namespace fc::bridge
