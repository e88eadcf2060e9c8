/*
 * Plays the group stage: it deals random finishing places to the racers of a pairing, turns them
 * into team points, puts the real race's points over the player's pairing and sums the three
 * rounds. Teams are found by their position in a group, so the groups must keep their draw order
 * until the group rounds are over. Within a round the places come first, then
 * CalculateRoundPoints, then AddPlayersTeamsRacePoints, and CalculateTotalPoints last.
 */
#include <array>
#include <utility>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/shuffle.h"

namespace Vrek {

namespace {

using KnockoutBracket::kGroupRounds;
constexpr int kTeamsInAGroup = 4;
constexpr int kRacersInATeam = 4;
// The highest simulated place that scores.
constexpr int kLastScoringPlace = 4;

// The two pairings of each group round, by group position: each team meets each other once.
constexpr std::array<std::array<std::pair<int, int>, 2>, kGroupRounds> kPairings{{
    {{{0, 3}, {1, 2}}},
    {{{0, 2}, {1, 3}}},
    {{{0, 1}, {2, 3}}},
}};

bool IsGroupRound(int roundIndex) {
    return roundIndex >= 0 && roundIndex < kGroupRounds;
}

// The round's points field of a team; null outside the group rounds.
int* RoundPoints(TeamsChampionshipTeams& team, int roundIndex) {
    switch (roundIndex) {
        case 0:
            return &team.teamsPointsR1;
        case 1:
            return &team.teamsPointsR2;
        case 2:
            return &team.teamsPointsR3;
        default:
            return nullptr;
    }
}

// Gives null past the end, so callers can walk four positions even when a refused draw left the
// groups empty. The position must not be negative, since only the upper bound is tested.
TeamsChampionshipTeams* At(const TeamsChampionshipTeamsList& group, int position) {
    return position < static_cast<int>(group.size()) ? group[static_cast<size_t>(position)].get()
                                                     : nullptr;
}

std::string AssetName(const TeamsChampionshipTeams* team) {
    return team != nullptr && team->team ? team->team->Name() : std::string("(none)");
}

}  // namespace

// Searches the round's two pairs from both sides. In round 1 the pairs are {0, 2} and {1, 3}, so
// position 3 matches the second half of the second pair and gets 1.
int TeamsChampionshipManager::GroupOpponent(int round, int position) {
    if (!IsGroupRound(round)) return -1;
    for (const auto& [first, second] : kPairings[static_cast<size_t>(round)]) {
        if (position == first) return second;
        if (position == second) return first;
    }
    return -1;
}

void TeamsChampionshipManager::PlacePairing(TeamsChampionshipTeams* first,
                                            TeamsChampionshipTeams* second,
                                            const std::array<int, 8>& order, bool logged) const {
    // The offset keeps the sides apart in the shared order: racer 2 of the first team takes
    // order[2], racer 2 of the second order[6]. A missing team is skipped without shifting the
    // other side's entries.
    for (const auto& [team, offset] : {std::pair{first, 0}, std::pair{second, kRacersInATeam}}) {
        if (team == nullptr) continue;
        const size_t racers = std::min(team->teamsRacers.size(), size_t{kRacersInATeam});
        for (size_t k = 0; k < racers; ++k) {
            const int place = order[k + static_cast<size_t>(offset)];
            team->teamsRacers[k].finishPos = place;
            if (logged)
                eng::Log::Info(
                    fmt::format("TEAM {} Racer {} POSITION: {}", AssetName(team), k, place));
        }
    }
}

// Writes finishing places only; points follow in CalculateRoundPoints. The round indexes kPairings
// unchecked, so it must be 0 to 2, and it is independent of roundIndex.
void TeamsChampionshipManager::SimulateGroupRound(int round) {
    // One working order for the whole round: each shuffle starts where the last one left it.
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    const auto groups = Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        for (const auto& [first, second] : kPairings[static_cast<size_t>(round)]) {
            ShuffleArray(order);
            // Only the first group's places go to the log.
            PlacePairing(At(*groups[g], first), At(*groups[g], second), order, g == 0);
        }
    }
}

void TeamsChampionshipManager::SimulateRound1() {
    SimulateGroupRound(0);
}

void TeamsChampionshipManager::SimulateRound2() {
    SimulateGroupRound(1);
}

void TeamsChampionshipManager::SimulateRound3() {
    SimulateGroupRound(2);
}

// Adds to the round's field instead of setting it, so a second call for the same round would count
// the places twice. A team placed 0, 3, 5 and 6 earns 100 + 20 = 120.
void TeamsChampionshipManager::CalculateRoundPoints() {
    // RoundPoints is dereferenced below without a null test, so other rounds must leave here.
    if (!IsGroupRound(roundIndex)) return;
    for (const TeamsChampionshipTeamsList* group : Groups()) {
        for (int position = 0; position < kTeamsInAGroup; ++position) {
            TeamsChampionshipTeams* team = At(*group, position);
            if (team == nullptr) continue;
            int& points = *RoundPoints(*team, roundIndex);
            for (const TeamsChampionshipRacer& racer : team->teamsRacers) {
                // The lower bound keeps a negative place from indexing racePoints; places 5 to 7
                // lie beyond the table and score nothing.
                if (racer.finishPos >= 0 && racer.finishPos <= kLastScoringPlace)
                    points += racePoints[static_cast<size_t>(racer.finishPos)];
            }
        }
    }
}

// Assigns the real points over the simulated ones, so in a group round it has to run after
// CalculateRoundPoints, which would otherwise add to them. Knockout rounds go to the bracket's own
// handling, and a round index of 6 changes nothing.
void TeamsChampionshipManager::AddPlayersTeamsRacePoints() {
    if (roundIndex >= KnockoutBracket::kQuarterFinals && roundIndex <= KnockoutBracket::kFinal) {
        KnockoutStagePlayerRaceResult();
        return;
    }
    if (!IsGroupRound(roundIndex)) return;
    // Every team marked as the player's is treated so.
    for (int position = 0; position < kTeamsInAGroup; ++position) {
        for (const TeamsChampionshipTeamsList* group : Groups()) {
            TeamsChampionshipTeams* team = At(*group, position);
            if (team == nullptr || !team->isPlayer) continue;
            *RoundPoints(*team, roundIndex) = playersTeamPointsForRound;
            // The opponent lookup cannot yield -1 here: the round was checked above, and positions
            // 0 to 3 each appear in every round's pairings.
            if (TeamsChampionshipTeams* opponent = At(*group, GroupOpponent(roundIndex, position)))
                *RoundPoints(*opponent, roundIndex) = opponentTeamPointsForRound;
        }
    }
}

// Rebuilds the total from the three round fields, so repeated calls give the same result. It must
// run before the groups are sorted, which goes by this total.
void TeamsChampionshipManager::CalculateTotalPoints() {
    for (const TeamsChampionshipTeamsList* group : Groups()) {
        for (const auto& team : *group) {
            if (team)
                team->totalTeamsPoints =
                    team->teamsPointsR1 + team->teamsPointsR2 + team->teamsPointsR3;
        }
    }
}

// Reads the stored points of round indices 0 and 1 whatever the current round is, and leaves out a
// pairing that lacks a team.
void TeamsChampionshipManager::ShowRound1Results() const {
    for (int round = 0; round < 2; ++round) {
        eng::Log::Info(fmt::format("POINTS FOR ROUND {}!", round + 1));
        for (const TeamsChampionshipTeamsList* group : Groups()) {
            for (const auto& [first, second] : kPairings[static_cast<size_t>(round)]) {
                TeamsChampionshipTeams* a = At(*group, first);
                TeamsChampionshipTeams* b = At(*group, second);
                if (a == nullptr || b == nullptr) continue;
                eng::Log::Info(fmt::format("{} VS {} = {} VS {}", AssetName(a), AssetName(b),
                                           *RoundPoints(*a, round), *RoundPoints(*b, round)));
            }
        }
    }
}

}  // namespace Vrek
