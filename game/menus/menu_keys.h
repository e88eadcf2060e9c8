#pragma once

#include <string_view>

// Keys the main menu keeps its selections under: preferences unless marked as save-file keys.
namespace Vrek::MenuKeys {

// Int: the team index the menu starts with; 9 when missing.
inline constexpr std::string_view kTeamsIndex = "TeamsIndex";
// Int: the team last chosen in each class; 9 (superstock) and 0 (derby) when missing.
inline constexpr std::string_view kSSTeamsIndex = "SSTeamsIndex";
inline constexpr std::string_view kDerbyTeamsIndex = "DerbyTeamsIndex";
// Int: the car index within the chosen team.
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
// Int: written as 0 by the grid allocation; nothing reads it.
inline constexpr std::string_view kVehicle1 = "Vehicle1";

inline constexpr int kDefaultTeamsIndex = 9;
inline constexpr int kDefaultSSTeamsIndex = 9;
inline constexpr int kDefaultDerbyTeamsIndex = 0;

// Save file: the number of teams bought with credits (float).
inline constexpr std::string_view kNumberTeamsUnlocked = "NumberTeamsUnlocked";

// What the alternative start without a team context hands the race.
inline constexpr std::string_view kTeamsRaceType = "Teams";
inline constexpr int kPlayOpponents = 7;
inline constexpr int kPlayLaps = 12;

}  // namespace Vrek::MenuKeys
