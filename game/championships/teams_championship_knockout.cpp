/*
 * Runs the bracket after the group stage, from sorted groups to a champion. Sorting settles the
 * seeds, because a seed is an entry of a group, so the groups must not be reordered afterwards. In
 * each round the simulation deals places, TournamentRoundPoints flags the teams holding place 0,
 * and the player's real result then overrules the flags it affects. The wonTournament flags carry
 * the outcome forward: a later round reads those of the round before to find who is still in.
 */
#include <algorithm>
#include <array>
#include <utility>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/shuffle.h"

namespace Vrek {

namespace {

using namespace KnockoutBracket;

// Place 0 is the win. A pairing shares one permutation of 0 to 7, so with four racers on both
// sides exactly one team has it.
bool HasWinner(const TeamsChampionshipTeams& team) {
    return std::any_of(team.teamsRacers.begin(), team.teamsRacers.end(),
                       [](const TeamsChampionshipRacer& racer) { return racer.finishPos == 0; });
}

// Maps a knockout round to its flag, so roundIndex - 1 gives the flag a team needed to get this
// far. Null outside the knockout, which callers must rule out before dereferencing.
bool* RoundFlag(TeamsChampionshipTeams& team, int roundIndex) {
    switch (roundIndex) {
        case kQuarterFinals:
            return &team.wonTournamentR1;
        case kSemiFinals:
            return &team.wonTournamentR2;
        case kFinal:
            return &team.wonTournamentR3;
        default:
            return nullptr;
    }
}

}  // namespace

// Needs the totals from CalculateTotalPoints. Totals of 300, 450, 300 and 200 become 450, 300,
// 300, 200, with the earlier of the level teams second and so in the knockout as entry 1.
void TeamsChampionshipManager::ReOrderGroupsForTournament() {
    for (TeamsChampionshipTeamsList* group : Groups()) {
        std::stable_sort(group->begin(), group->end(), [](const auto& a, const auto& b) {
            return a && b && a->totalTeamsPoints > b->totalTeamsPoints;
        });
    }
}

void TeamsChampionshipManager::TournamentRound1Simulation() {
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    for (const auto& [winner, other] : kQuarterFinalPairs) {
        ShuffleArray(order);
        PlacePairing(SeedTeam(winner), SeedTeam(other), order, true);
    }
}

void TeamsChampionshipManager::TournamentRound2Simulation() {
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    for (size_t half = 0; half < 2; ++half) {
        ShuffleArray(order);
        // Half 0 joins the winners of quarter-final pairs 0 and 1, half 1 those of pairs 2 and 3.
        // This relies on the quarter-final flags being settled; beaten teams are not touched and
        // keep their old places.
        PlacePairing(QuarterFinalWinner(kQuarterFinalPairs[2 * half].first),
                     QuarterFinalWinner(kQuarterFinalPairs[2 * half + 1].first), order, true);
    }
}

void TeamsChampionshipManager::TournamentRound3Simulation() {
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    ShuffleArray(order);
    // The finalist of each half is whichever of its teams holds the semi-final flag.
    static constexpr std::array<Seed, 8> kBracketOrder{Seed::A, Seed::H, Seed::C, Seed::F,
                                                       Seed::E, Seed::D, Seed::G, Seed::B};
    for (size_t k = 0; k < 4; ++k) {
        for (size_t i = 0; i < kBracketOrder.size(); ++i) {
            TeamsChampionshipTeams* team = SeedTeam(kBracketOrder[i]);
            if (team == nullptr || !team->wonTournamentR2 || k >= team->teamsRacers.size())
                continue;
            // The first four seeds of kBracketOrder draw from order[0] to order[3], the last four
            // from order[4] to order[7]. With one finalist per half, racer 2 of each gets order[2]
            // and order[6], so no place is dealt twice.
            const int place = order[k + (i < 4 ? 0 : 4)];
            team->teamsRacers[k].finishPos = place;
            eng::Log::Info(
                fmt::format("TEAM {} Racer {} POSITION: {}", team->team->Name(), k, place));
        }
    }
}

// Raises flags but never clears one, so the player's result has to be applied afterwards. The
// check on the previous flag matters: a team simulated to win its quarter-final but beaten by the
// player in the real race still has place 0 in the semi-finals, and only its cleared flag keeps it
// out.
void TeamsChampionshipManager::TournamentRoundPoints() {
    for (const Seed seed : kSeedOrder) {
        TeamsChampionshipTeams* team = SeedTeam(seed);
        if (team == nullptr || RoundFlag(*team, roundIndex) == nullptr || !HasWinner(*team))
            continue;
        // Only a team still in the knockout: the others keep the places of their last race.
        if (roundIndex > kQuarterFinals && !*RoundFlag(*team, roundIndex - 1)) continue;
        *RoundFlag(*team, roundIndex) = true;
        eng::Log::Info(fmt::format("TEAM: {} Won!", team->team->teamsName));
    }
}

// Works out whether the result can apply before writing any flag, so a refusal leaves the bracket
// as it was. The null test on the player's team comes before its previous flag is read.
void TeamsChampionshipManager::KnockoutStagePlayerRaceResult() {
    Seed player = Seed::A;
    int players = 0;
    for (const Seed seed : kSeedOrder) {
        const TeamsChampionshipTeams* team = SeedTeam(seed);
        if (team != nullptr && team->isPlayer) {
            player = seed;
            ++players;
        }
    }
    // With no marked seed, or with several, there is no single team to apply the result to.
    TeamsChampionshipTeams* playersTeam = players == 1 ? SeedTeam(player) : nullptr;
    const char* refusal = nullptr;
    if (roundIndex < kQuarterFinals || roundIndex > kFinal)
        refusal = "the round is no knockout round";
    else if (playersTeam == nullptr)
        refusal = "the player's team is not one seed of the knockout";
    else if (roundIndex > kQuarterFinals && !*RoundFlag(*playersTeam, roundIndex - 1))
        refusal = "the player's team is out of the knockout";
    if (refusal != nullptr) {
        eng::Log::Warning(
            fmt::format("Teams championship: the player's race of round {} changes nothing: {}",
                        roundIndex, refusal));
        return;
    }
    const bool won = playersTeamPointsForRound > opponentTeamPointsForRound;
    TeamsChampionshipTeams* quarterFinalOpponent = SeedTeam(QuarterFinalOpponent(player));
    switch (roundIndex) {
        case kQuarterFinals:
            playersTeam->wonTournamentR1 = won;
            if (quarterFinalOpponent != nullptr) quarterFinalOpponent->wonTournamentR1 = !won;
            break;
        case kSemiFinals: {
            // The simulation may have flagged any team of the player's half, so all four of its
            // flags are rewritten here; the other half keeps its simulated result.
            if (quarterFinalOpponent != nullptr) quarterFinalOpponent->wonTournamentR2 = false;
            playersTeam->wonTournamentR2 = won;
            // The other pair of the half: its quarter-final winner goes on when the player lost.
            const auto [groupWinner, other] = kQuarterFinalPairs[OtherPairOfHalf(player)];
            TeamsChampionshipTeams* a = SeedTeam(groupWinner);
            TeamsChampionshipTeams* b = SeedTeam(other);
            // If the player lost, exactly one team of this pair goes on. With a's quarter-final
            // flag false, a gets false and b gets true; if the player won, both get false.
            const bool groupWinnerWentOn = a != nullptr && a->wonTournamentR1;
            if (a != nullptr) a->wonTournamentR2 = !won && groupWinnerWentOn;
            if (b != nullptr) b->wonTournamentR2 = !won && !groupWinnerWentOn;
            break;
        }
        // Reached only for the final, as the refusal above turns away rounds outside the knockout.
        default:
            // The rest of the player's half is out; the other half's finalist takes the title
            // exactly when the player does not.
            for (const Seed seed : kSeedOrder) {
                TeamsChampionshipTeams* team = SeedTeam(seed);
                if (team == nullptr || team == playersTeam) continue;
                if (HalfOf(seed) == HalfOf(player) || won)
                    team->wonTournamentR3 = false;
                else if (team->wonTournamentR2)
                    team->wonTournamentR3 = true;
            }
            playersTeam->wonTournamentR3 = won;
            break;
    }
}

}  // namespace Vrek
