#pragma once

#include <string_view>

// Keys of the preferences store that the menus write for the race to read when its race manager
// is created.
namespace Vrek::Keys {

inline constexpr std::string_view kPlayerName = "PlayerName";
inline constexpr std::string_view kPlayerTeam = "PlayerTeam";
inline constexpr std::string_view kPlayerVehicle = "PlayerVehicle";
inline constexpr std::string_view kPlayerPole = "PlayerPole";
inline constexpr std::string_view kDemoDerby = "DemoDerby";
inline constexpr std::string_view kOpponents = "Opponents";
inline constexpr std::string_view kLaps = "Laps";
inline constexpr std::string_view kRaceType = "RaceType";
inline constexpr std::string_view kDontUseRedLights = "DontUseRedLights";
inline constexpr std::string_view kDontGetAgro = "DontGetAgro";

// The player's best lap per track scene: these prefixes + the scene's name.
inline constexpr std::string_view kBestTimePrefix = "BestTime";
inline constexpr std::string_view kBestTimeFloatPrefix = "BestTimeFloat";

// Save-file win counters.
inline constexpr std::string_view kRaceWins = "RaceWins";
inline constexpr std::string_view kTeamWins = "TeamWins";

}  // namespace Vrek::Keys
