// The desktop native sides, registered under the extension ids that the script side opens.
#pragma once

#include <string_view>

#include "platform/bridge/bridge.hpp"
#include "platform/bridge/desktop_advert.hpp"
#include "platform/bridge/desktop_udp.hpp"

namespace fc::bridge {

inline constexpr std::string_view kMessagingExtensionId = "net.zelkor.ane.android.communicate.Extension";
inline constexpr std::string_view kAdvertisingExtensionId = "net.zelkor.ane.trobin.Extension";

// Gives `bridge` the desktop UDP side for the messaging id and the advertising stand-in for the
// advertising id.
void installDesktopNatives(Bridge& bridge, DesktopUdpNative::Options udp = {});

}  // namespace fc::bridge
