#include "platform/bridge/desktop_natives.hpp"

namespace fc::bridge {

void installDesktopNatives(Bridge& bridge, DesktopUdpNative::Options udp) {
  bridge.provide(std::string(kMessagingExtensionId), [udp] { return std::make_unique<DesktopUdpNative>(udp); });
  bridge.provide(std::string(kAdvertisingExtensionId), [] { return std::make_unique<DesktopAdvertNative>(); });
}

}  // namespace fc::bridge
