// The events of the advertising extension, and the ad-type texts of its three kinds of advertisement.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/event.hpp"

namespace net::zelkor::ane::trobin {

class TrobinEvent : public fc::bridge::Event {
 public:
  static constexpr std::string_view INIT_OK = "INIT_OK";      // only when the native side reports it
  static constexpr std::string_view INIT_FAIL = "INIT_FAIL";  // no native context; no param
  static constexpr std::string_view AD_SHOW = "TrobinEvent_AD_SHOW";
  static constexpr std::string_view AD_CLOSE = "TrobinEvent_AD_CLOSE";
  static constexpr std::string_view AD_CLICK = "TrobinEvent_AD_CLICK";
  static constexpr std::string_view AD_ERROR = "TrobinEvent_AD_ERROR";
  static constexpr std::string_view SDK_INIT_OK = "TrobinEvent_AD_INIT_OK";
  static constexpr std::string_view SDK_INIT_FAIL = "TrobinEvent_AD_INIT_FAIL";
  // Ad-type texts, no event types: the kinds of showInter, showOpen and showVideo, for the host's use.
  static constexpr std::string_view ADTYPE_INTER = "ADTYPE_INTER";
  static constexpr std::string_view ADTYPE_OPEN = "ADTYPE_OPEN";
  static constexpr std::string_view ADTYPE_VIDEO = "ADTYPE_VIDEO";

  explicit TrobinEvent(std::string type, std::optional<std::string> param = std::nullopt, bool bubbles = false,
                       bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable), param(std::move(param)) {}

  std::optional<std::string> param;
};

}  // namespace net::zelkor::ane::trobin
