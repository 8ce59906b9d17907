// Reading the arguments of a native call on the desktop native sides: each getter names the function,
// the argument and what was expected when the argument does not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/bridge/value.hpp"

namespace fc::bridge {

class ArgReader {
 public:
  ArgReader(std::string_view function, std::span<const Value> args) : function_(function), args_(args) {}

  // True when exactly `n` arguments came.
  bool count(std::size_t n);
  // An integer (an int, or a Number without fraction inside the 32-bit range).
  std::optional<std::int32_t> integer(std::size_t i, std::string_view name);
  const std::string* text(std::size_t i, std::string_view name);
  const Bytes* bytes(std::size_t i, std::string_view name);
  std::optional<bool> boolean(std::size_t i, std::string_view name);

  bool ok() const { return error_.empty(); }
  // The first problem found, as "udpSend: argument 2 (port) must be an int, got String".
  const std::string& error() const { return error_; }

 private:
  const Value* at(std::size_t i, std::string_view name, std::string_view expected);
  void fail(std::string message);

  std::string_view function_;
  std::span<const Value> args_;
  std::string error_;
};

}  // namespace fc::bridge
