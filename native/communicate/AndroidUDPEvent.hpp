// The event of the datagram socket: one received datagram, with its sender and payload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/event.hpp"
#include "platform/bridge/value.hpp"

namespace net::zelkor::ane::android::communicate::events {

class AndroidUDPEvent : public fc::bridge::Event {
 public:
  static constexpr std::string_view RECEIVE = "AndroiUDPEvent.RECEIVE";

  explicit AndroidUDPEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}

  std::optional<std::string> ip;  // the sender's address as the native side reports it
  std::int32_t port = 0;          // the sender's port
  fc::bridge::Value data;         // the payload, as "getUdpCacheData" gives it
};

}  // namespace net::zelkor::ane::android::communicate::events
