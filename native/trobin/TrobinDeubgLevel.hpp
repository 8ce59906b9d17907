// Debug levels of the advertising extension's status receiver, with the same at-least rule as the
// messaging extension's: levels above 3 act as 3, levels below 1 as 0.
#pragma once

#include <cstdint>

namespace net::zelkor::ane::trobin {

struct TrobinDeubgLevel {
  static constexpr std::int32_t NONE = 0;
  static constexpr std::int32_t EVENTS = 1;
  static constexpr std::int32_t EVENTS_AND_ERRORS = 2;
  static constexpr std::int32_t VERBOSE = 3;
};

}  // namespace net::zelkor::ane::trobin
