#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "game/championships/teams_drivers.h"

namespace content {

// Where the team assets of each class are registered.
inline constexpr std::string_view kSuperstockTeamsFolder = "Teams/Superstock";
inline constexpr std::string_view kDerbyTeamsFolder = "Teams/Derby";

struct RegisteredTeams {
    std::vector<eng::Handle<Vrek::TeamsDrivers>> superstock;
    std::vector<eng::Handle<Vrek::TeamsDrivers>> derby;
};

// The resource name of a team racer's car: "<team asset>_<1..4>", under "PlayerVehicles/" for the
// player's version and "AIVehicles/" for the AI's.
std::string TeamCarName(std::string_view teamAsset, int racerIndex);

// Reads the teams file ("teams/teams.json"), registers both versions of every racer's car,
// carrying the racer's details and team code, and one team asset per team. A team whose car type
// the cars file lacks is logged and left out; without any car (a missing or broken cars file) no
// team is registered.
RegisteredTeams RegisterTeams(std::string_view teamsResource = "teams/teams.json",
                              std::string_view carsResource = "cars/cars.json");

}  // namespace content
