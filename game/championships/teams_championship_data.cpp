/*
 * Checks whether a teams championship holds what its draw and races need, and words the first
 * shortfall as a message. Problem() puts a reason already stored in the asset ahead of its own
 * findings, then tests teams, rounds, points and rewards in that order. Nothing is cached, so a
 * call judges the fields as they stand; the manager's draw deals no teams unless the answer is
 * empty.
 */
#include "game/championships/teams_championship_data.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/scene.h"

namespace Vrek {

namespace {

std::string TeamsProblem(const std::vector<eng::Handle<TeamsDrivers>>& teams) {
    using Data = TeamsChampionshipData;
    // An exact count, unlike the minimums for rounds, points and rewards: the draw reads one entry
    // of a sixteen-entry table per team, so a seventeenth would index past its end.
    if (teams.size() != Data::kTeams)
        return fmt::format("teams: {} listed, a championship draws {}", teams.size(), Data::kTeams);
    for (size_t i = 0; i < teams.size(); ++i) {
        const TeamsDrivers* team = teams[i].Get();
        if (team == nullptr) return fmt::format("teams[{}]: names no team", i);
        if (std::count(teams.begin(), teams.end(), teams[i]) > 1)
            return fmt::format("teams[{}]: '{}' is listed twice", i, team->Name());
        const auto& racers = team->teamschampionshipRacers;
        if (racers.size() != Data::kRacersPerTeam)
            return fmt::format("teams[{}]: '{}' has {} racers, not {}", i, team->Name(),
                               racers.size(), Data::kRacersPerTeam);
        for (size_t r = 0; r < racers.size(); ++r) {
            if (!racers[r].vehicle)
                return fmt::format("teams[{}]: racer {} of '{}' has no car", i, r, team->Name());
        }
    }
    return {};
}

std::string RoundsProblem(const std::vector<TeamsChampionshipRound>& rounds) {
    if (rounds.size() < TeamsChampionshipData::kRounds)
        return fmt::format("rounds: {} listed, a championship races {}", rounds.size(),
                           TeamsChampionshipData::kRounds);
    // Runs over surplus rounds too, so a fourth entry without a track also makes the championship
    // unplayable.
    for (size_t i = 0; i < rounds.size(); ++i) {
        const QelTrackData* track = rounds[i].trackData.Get();
        if (track == nullptr) return fmt::format("rounds[{}]: names no track", i);
        if (!eng::SceneManager::IsRegistered(track->scene))
            return fmt::format("rounds[{}]: '{}' is no scene of the game", i, track->scene);
    }
    return {};
}

}  // namespace

std::string TeamsChampionshipData::Problem() const {
    if (!unplayable.empty()) return unplayable;
    if (std::string problem = TeamsProblem(teamschampionshipTeams); !problem.empty())
        return problem;
    if (std::string problem = RoundsProblem(teamschampionshipRounds); !problem.empty())
        return problem;
    if (championshipPoints.size() < kCarsInARace)
        return fmt::format("points: {} entries, one is needed for each of the {} cars",
                           championshipPoints.size(), kCarsInARace);
    if (teamschampionshipRewards.size() < kRewards)
        return fmt::format("rewards: {} entries, the title and the lost final need {}",
                           teamschampionshipRewards.size(), kRewards);
    return {};
}

}  // namespace Vrek
