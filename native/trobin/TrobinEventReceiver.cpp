/*
 * Turns one status report into trace lines and at most one event on the owner. Log and error
 * reports end in the trace, while another code that isn't empty becomes the event type, with the
 * level text as its param.
 */
#include "native/trobin/TrobinEventReceiver.hpp"

#include "native/status_lines.hpp"
#include "native/trobin/TrobinANE.hpp"
#include "native/trobin/TrobinEvent.hpp"

namespace net::zelkor::ane::trobin {

TrobinEventReceiver::TrobinEventReceiver(TrobinANE& owner, std::int32_t debugLevel)
    : _owner(&owner), _debugLevel(debugLevel) {}

void TrobinEventReceiver::contextStatusHandler(const fc::bridge::StatusReport& event) {
  fc::bridge::trace(status_lines::joined({"receive", "status", event.code}));

  std::optional<std::string> logText;
  std::optional<std::string> errorText;
  std::string eventType;
  std::optional<std::string> param;

  if (event.code == "JAVA_LOG") {
    logText = "java.log :: " + event.level;
  } else if (event.code == "JAVA_ERROR") {
    errorText = "java.error :: " + event.level;
  } else {
    if (event.code == TrobinEvent::SDK_INIT_OK) {
      std::optional<std::string> version = _owner->getSdkVersion();
      logText = "SDK INIT OK, version:" + version.value_or("null");
    }
    eventType = event.code;
    // An empty level leaves the param unset, so listeners get no value instead of an empty text.
    if (!event.level.empty()) param = event.level;
  }

  if (_debugLevel >= 1 && !eventType.empty()) fc::bridge::trace(status_lines::eventLine(eventType, param));
  if (_debugLevel >= 2 && errorText) fc::bridge::trace(*errorText);
  if (_debugLevel >= 3 && logText) fc::bridge::trace(*logText);

  // Dispatching last puts this report's trace lines ahead of whatever its listeners trace.
  if (!eventType.empty()) _owner->dispatchEvent(TrobinEvent(eventType, param));
}

}  // namespace net::zelkor::ane::trobin
