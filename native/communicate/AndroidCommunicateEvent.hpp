// The events of the messaging extension: every status code that the native side reports (other than its
// log and error reports) arrives as one of these, of that very type, with the report's level as param.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/event.hpp"

namespace net::zelkor::ane::android::communicate::events {

class AndroidCommunicateEvent : public fc::bridge::Event {
 public:
  // Only when the native side reports it.
  static constexpr std::string_view INIT_OK = "INIT_OK";
  // By init () when no native context can be made; no param.
  static constexpr std::string_view INIT_FAIL = "INIT_FAIL";
  // A datagram was received, after the socket's own event; param: sender address and port, comma-joined.
  static constexpr std::string_view UDP_RECEIVE_MESSAGE = "UDP_RECEIVE_MESSAGE";

  explicit AndroidCommunicateEvent(std::string type, std::optional<std::string> param = std::nullopt,
                                   bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), param(std::move(param)) {}

  std::optional<std::string> param;
};

}  // namespace net::zelkor::ane::android::communicate::events
