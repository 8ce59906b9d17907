// The messaging extension's status receiver: turns each status report of the native side into trace
// lines (as its debug level allows) and an event on its owner.
#pragma once

#include <cstdint>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/event.hpp"

namespace net::zelkor::ane::android::communicate::events {

class AneEventReceiver {
 public:
  // `debugLevel` is fixed here; later changes of the extension's level do not reach this receiver.
  AneEventReceiver(fc::bridge::EventSource& owner, std::int32_t debugLevel);

  // Handles one status report to its end: "JAVA_LOG" and "JAVA_ERROR" become trace lines only; an empty
  // code is ignored; every other code is dispatched on the owner as an event of that type, after the
  // datagram receive step for "UDP_RECEIVE_MESSAGE".
  void contextStatusHandler(const fc::bridge::StatusReport& event);

 private:
  fc::bridge::EventSource* _owner;
  std::int32_t _debugLevel;
};

}  // namespace net::zelkor::ane::android::communicate::events
