// What the reader's files share: the paths and root elements of the seven files, and the reserved id.
// Internal to the roster library.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/roster/roster.hpp"

namespace engine::roster::detail {

inline constexpr std::array<std::string_view, kRosterFileCount> kPaths{
    "assets/config/fighter.xml", "assets/config/assist.xml",  "assets/config/map.xml",  "assets/config/mission.xml",
    "assets/config/select.xml",  "assets/config/preload.xml", "assets/sounds/sound.xml"};

inline constexpr std::array<std::string_view, kRosterFileCount> kRoots{
    "fighter_config", "assist_config", "map_config", "mession", "select_config", "preload", "sound_list"};

inline constexpr std::string_view kRandom = "random";

inline std::size_t indexOf(RosterFile file) { return static_cast<std::size_t>(file); }

}  // namespace engine::roster::detail
