#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "game/championships/teams_drivers.h"

namespace Vrek {

// A team's standing in a running teams championship. Its racers are the team asset's own list,
// so points written here show on the asset.
struct TeamsChampionshipTeams {
    TeamsChampionshipTeams() = default;
    TeamsChampionshipTeams(const TeamsDrivers& teamAsset, bool player)
        : team(&teamAsset), isPlayer(player) {}

    // Empty when the team asset is gone.
    std::vector<TeamsChampionshipRacer>* TeamsRacers() const {
        return team ? &team->teamschampionshipRacers : nullptr;
    }

    eng::Handle<TeamsDrivers> team;
    int totalTeamsPoints = 0;
    int teamsPointsR1 = 0;
    int teamsPointsR2 = 0;
    int teamsPointsR3 = 0;
    bool wonTournamentR1 = false;
    bool wonTournamentR2 = false;
    bool wonTournamentR3 = false;
    bool isPlayer = false;
};

}  // namespace Vrek
