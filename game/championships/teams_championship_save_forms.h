#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/championships/teams_championship_teams.h"

// How a running teams championship's records stand in the save file: by value, except the team
// asset and each racer's car, which are references written as the registry paths they are
// stored under and resolved through the registry on loading, so a loaded record holds the very
// asset and template the game has in memory.
namespace Vrek {

// A racer by value, its car as the template's registry path; a car that is no template of the
// game loads as none.
void to_json(nlohmann::json& json, const TeamsChampionshipRacer& racer);
void from_json(const nlohmann::json& json, TeamsChampionshipRacer& racer);

struct SavedChampionshipTeam {
    std::string team;  // the team asset's registry path
    std::vector<TeamsChampionshipRacer> teamsRacers;
    bool isPlayer = false;
    int totalTeamsPoints = 0;
    int teamsPointsR1 = 0;
    int teamsPointsR2 = 0;
    int teamsPointsR3 = 0;
    bool wonTournamentR1 = false;
    bool wonTournamentR2 = false;
    bool wonTournamentR3 = false;
};

// Every property is required on loading: a record that lacks one, or holds one of another type,
// does not load.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedChampionshipTeam, team, teamsRacers, isPlayer,
                                   totalTeamsPoints, teamsPointsR1, teamsPointsR2, teamsPointsR3,
                                   wonTournamentR1, wonTournamentR2, wonTournamentR3)

SavedChampionshipTeam SavedFormOf(const TeamsChampionshipTeams& team);
std::vector<SavedChampionshipTeam> SavedFormOf(const TeamsChampionshipTeamsList& group);

// The record a saved one stands for, with racer records of its own; null, with the reason in
// `problem`, when a reference does not resolve.
std::shared_ptr<TeamsChampionshipTeams> Resolve(const SavedChampionshipTeam& saved,
                                                std::string& problem);

}  // namespace Vrek
