/*
 * Sorts each native status report into a log text, an error text or an event, writes the trace
 * lines that the debug level allows, and then dispatches the event on the owner. A received
 * datagram is first handed to the socket, so the socket's listeners run before the trace line and
 * the owner's event.
 */
#include "native/communicate/AneEventReceiver.hpp"

#include "native/communicate/AndroidCommunicateEvent.hpp"
#include "native/communicate/AndroidUDP.hpp"
#include "native/communicate/AneDeubgLevel.hpp"
#include "native/status_lines.hpp"

namespace net::zelkor::ane::android::communicate::events {

// The owner is kept by pointer and must outlive this receiver.
AneEventReceiver::AneEventReceiver(fc::bridge::EventSource& owner, std::int32_t debugLevel)
    : _owner(&owner), _debugLevel(debugLevel) {}

void AneEventReceiver::contextStatusHandler(const fc::bridge::StatusReport& event) {
  std::optional<std::string> logText;
  std::optional<std::string> errorText;
  std::string eventType;
  std::optional<std::string> param;

  if (event.code == "JAVA_LOG") {
    logText = "java.log :: " + event.level;
  } else if (event.code == "JAVA_ERROR") {
    errorText = "java.error :: " + event.level;
  } else {
    eventType = event.code;
    if (!event.level.empty()) param = event.level;
    // The datagram event goes out before anything below: its listeners run to their end first.
    if (eventType == AndroidCommunicateEvent::UDP_RECEIVE_MESSAGE) udp::AndroidUDP::receiveMessage(param);
  }

  if (_debugLevel >= AneDeubgLevel::EVENTS && !eventType.empty())
    fc::bridge::trace(status_lines::eventLine(eventType, param));
  if (_debugLevel >= AneDeubgLevel::EVENTS_AND_ERRORS && errorText) fc::bridge::trace(*errorText);
  if (_debugLevel >= AneDeubgLevel::VERBOSE && logText) fc::bridge::trace(*logText);

  // Log and error reports leave the type empty and so stop here, as does an empty code.
  if (!eventType.empty()) _owner->dispatchEvent(AndroidCommunicateEvent(eventType, param));
}

}  // namespace net::zelkor::ane::android::communicate::events
