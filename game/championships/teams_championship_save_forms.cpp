/*
 * Converts team and racer records between their running form and the form kept in the save. On the
 * way out assets turn into registry paths and racers are copied. On the way back from_json leaves
 * an unknown car as an empty handle, and Resolve then refuses the whole team with a reason, so the
 * two steps belong together.
 */
#include "game/championships/teams_championship_save_forms.h"

#include <fmt/core.h>

#include "engine/assets/assets.h"

namespace Vrek {

void to_json(nlohmann::json& json, const TeamsChampionshipRacer& racer) {
    const eng::Entity* car = racer.vehicle.Get();
    // The keys have to match those read in from_json; renaming one on a single side makes loading
    // fail. A racer without a car is written with an empty path and not left out, so the number of
    // racers is kept.
    json = {{"vehicle", car != nullptr ? eng::Assets::TemplatePathOf(*car) : std::string()},
            {"name", racer.name},
            {"teamName", racer.teamName},
            {"isPlayer", racer.isPlayer},
            {"points", racer.points},
            {"previousPoints", racer.previousPoints},
            {"pointsRound1", racer.pointsRound1},
            {"pointsRound2", racer.pointsRound2},
            {"pointsRound3", racer.pointsRound3},
            {"gridsRace1", racer.gridsRace1},
            {"gridsRace2", racer.gridsRace2},
            {"gridsRace3", racer.gridsRace3},
            {"finishPos", racer.finishPos}};
}

void from_json(const nlohmann::json& json, TeamsChampionshipRacer& racer) {
    // Only the registry is asked: a saved path never reaches the file system.
    const auto vehicle = json.at("vehicle").get<std::string>();
    racer.vehicle = eng::Assets::HasTemplate(vehicle) ? eng::Assets::LoadTemplate(vehicle)
                                                      : eng::Handle<eng::Entity>();
    // at() throws on a missing key and get_to() on a value of the wrong type, so an incomplete
    // racer is not filled up with defaults. The racer may be partly written by then.
    json.at("name").get_to(racer.name);
    json.at("teamName").get_to(racer.teamName);
    json.at("isPlayer").get_to(racer.isPlayer);
    json.at("points").get_to(racer.points);
    json.at("previousPoints").get_to(racer.previousPoints);
    json.at("pointsRound1").get_to(racer.pointsRound1);
    json.at("pointsRound2").get_to(racer.pointsRound2);
    json.at("pointsRound3").get_to(racer.pointsRound3);
    json.at("gridsRace1").get_to(racer.gridsRace1);
    json.at("gridsRace2").get_to(racer.gridsRace2);
    json.at("gridsRace3").get_to(racer.gridsRace3);
    json.at("finishPos").get_to(racer.finishPos);
}

namespace {

// The numbers and flags of a standing, which the record and its saved form share.
template <class From, class To>
void CopyStanding(const From& from, To& to) {
    // Serves both directions. A new standing field has to be added here, in SavedChampionshipTeam
    // and in its macro list, or it is lost between saving and loading.
    to.isPlayer = from.isPlayer;
    to.totalTeamsPoints = from.totalTeamsPoints;
    to.teamsPointsR1 = from.teamsPointsR1;
    to.teamsPointsR2 = from.teamsPointsR2;
    to.teamsPointsR3 = from.teamsPointsR3;
    to.wonTournamentR1 = from.wonTournamentR1;
    to.wonTournamentR2 = from.wonTournamentR2;
    to.wonTournamentR3 = from.wonTournamentR3;
}

}  // namespace

SavedChampionshipTeam SavedFormOf(const TeamsChampionshipTeams& team) {
    SavedChampionshipTeam saved;
    if (const TeamsDrivers* asset = team.team.Get()) saved.team = eng::Assets::PathOf(*asset);
    // Copies the racers, so later changes to the running list do not reach the saved form.
    saved.teamsRacers.assign(team.teamsRacers.begin(), team.teamsRacers.end());
    CopyStanding(team, saved);
    return saved;
}

std::vector<SavedChampionshipTeam> SavedFormOf(const TeamsChampionshipTeamsList& group) {
    std::vector<SavedChampionshipTeam> saved;
    for (const auto& team : group) {
        // Null entries are skipped, which shortens the list; ReadGroups then refuses the group for
        // its size.
        if (team) saved.push_back(SavedFormOf(*team));
    }
    return saved;
}

std::shared_ptr<TeamsChampionshipTeams> Resolve(const SavedChampionshipTeam& saved,
                                                std::string& problem) {
    // Asking the registry first separates an unknown path from a known one whose data is not a
    // team, which is caught after the load.
    if (!eng::Assets::HasData(saved.team)) {
        problem = fmt::format("team '{}' is no team of the game", saved.team);
        return nullptr;
    }
    const auto asset = eng::Assets::Load<TeamsDrivers>(saved.team);
    if (!asset) {
        problem = fmt::format("'{}' is not a team", saved.team);
        return nullptr;
    }
    for (const TeamsChampionshipRacer& racer : saved.teamsRacers) {
        if (!racer.vehicle) {
            problem =
                fmt::format("racer '{}' of '{}' drives no car of the game", racer.name, saved.team);
            return nullptr;
        }
    }
    auto team = std::make_shared<TeamsChampionshipTeams>();
    team->team = asset;
    // The record gets its own racers and not the asset's list, so loaded points do not overwrite
    // the asset in memory.
    team->teamsRacers = ChampionshipRacers::Own(saved.teamsRacers);
    CopyStanding(saved, *team);
    return team;
}

}  // namespace Vrek
