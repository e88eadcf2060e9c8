#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "game/championships/teams_drivers.h"

namespace Vrek {

// The racers of a team in a running championship. After a draw they are the team asset's own
// list, so the places the simulations write land on the asset in memory; a championship loaded
// from the save file has racer records of its own.
class ChampionshipRacers {
public:
    ChampionshipRacers() = default;
    // The asset's list itself, not a copy.
    static ChampionshipRacers AliasOf(const eng::Handle<TeamsDrivers>& team);
    static ChampionshipRacers Own(std::vector<TeamsChampionshipRacer> racers);

    // Empty when the racers are the asset's and the asset is gone.
    std::vector<TeamsChampionshipRacer>* Get() const;
    bool IsAssetsList() const { return !owned_; }

    // The racers; none when the asset is gone.
    std::span<TeamsChampionshipRacer> List() const;
    size_t size() const { return List().size(); }
    TeamsChampionshipRacer& operator[](size_t i) const { return List()[i]; }
    auto begin() const { return List().begin(); }
    auto end() const { return List().end(); }

private:
    eng::Handle<TeamsDrivers> asset_;
    // Shared by copies of the holder, as the asset's list is.
    std::shared_ptr<std::vector<TeamsChampionshipRacer>> owned_;
};

// A team's standing in a running teams championship. The draw, the four groups and the hub's
// tables share one record per team (`TeamsChampionshipTeamsList`), so points written through one
// show in all.
struct TeamsChampionshipTeams {
    TeamsChampionshipTeams() = default;
    TeamsChampionshipTeams(const eng::Handle<TeamsDrivers>& teamAsset, bool player)
        : team(teamAsset), teamsRacers(ChampionshipRacers::AliasOf(teamAsset)), isPlayer(player) {}

    eng::Handle<TeamsDrivers> team;
    ChampionshipRacers teamsRacers;
    int totalTeamsPoints = 0;
    int teamsPointsR1 = 0;
    int teamsPointsR2 = 0;
    int teamsPointsR3 = 0;
    bool wonTournamentR1 = false;
    bool wonTournamentR2 = false;
    bool wonTournamentR3 = false;
    bool isPlayer = false;
};

using TeamsChampionshipTeamsList = std::vector<std::shared_ptr<TeamsChampionshipTeams>>;

}  // namespace Vrek
