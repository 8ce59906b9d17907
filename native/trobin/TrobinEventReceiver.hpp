// The advertising extension's status receiver; only TrobinANE makes and calls it.
#pragma once

#include <cstdint>

#include "platform/bridge/bridge.hpp"

namespace net::zelkor::ane::trobin {

class TrobinANE;

class TrobinEventReceiver {
 private:
  friend class TrobinANE;

  TrobinEventReceiver(TrobinANE& owner, std::int32_t debugLevel);

  // Writes the receive line at every level, then the event, error and log lines as the level allows,
  // and dispatches the report's code (other than "JAVA_LOG", "JAVA_ERROR" and empty) as an event on the
  // owner. For "TrobinEvent_AD_INIT_OK" it asks the owner for the SDK version first.
  void contextStatusHandler(const fc::bridge::StatusReport& event);

  TrobinANE* _owner;
  std::int32_t _debugLevel;
};

}  // namespace net::zelkor::ane::trobin
