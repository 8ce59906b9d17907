// Debug levels of the messaging extension's status receiver. The receiver writes a kind of line when its
// level is at least the constant's value, so levels above 3 act as 3 and levels below 1 as 0.
#pragma once

#include <cstdint>

namespace net::zelkor::ane::android::communicate::events {

struct AneDeubgLevel {
  static constexpr std::int32_t NONE = 0;               // no lines
  static constexpr std::int32_t EVENTS = 1;             // a line for every event dispatched
  static constexpr std::int32_t EVENTS_AND_ERRORS = 2;  // also the native side's error reports
  static constexpr std::int32_t VERBOSE = 3;            // also the native side's log reports
};

}  // namespace net::zelkor::ane::android::communicate::events
