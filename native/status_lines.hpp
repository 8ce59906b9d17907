// Trace lines that both extensions' status receivers write.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace net::zelkor::ane::status_lines {

// The trace output joins its parts with single blanks; an absent part is written null.
inline std::string joined(std::initializer_list<std::string_view> parts) {
  std::string line;
  bool first = true;
  for (auto p : parts) {
    if (!first) line += ' ';
    line += p;
    first = false;
  }
  return line;
}

inline std::string eventLine(std::string_view type, const std::optional<std::string>& param) {
  return joined({"java.Event :: ", type, param ? std::string_view(*param) : std::string_view("null")});
}

}  // namespace net::zelkor::ane::status_lines
