/*
 * Checks the three group rounds: who meets whom, how simulated places turn into points, and how
 * the player's real race replaces the simulated numbers. A simulation writes finishing places on
 * the racers, CalculateRoundPoints adds their worth to the round's field,
 * AddPlayersTeamsRacePoints overwrites the two teams of the player's pairing, and
 * CalculateTotalPoints sums the rounds. The scoring steps choose the field by roundIndex, so it
 * has to be set before them. Overwriting has to follow adding, or the simulated points would land
 * on top of the race's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/random.h"
#include "game/common/shuffle.h"
#include "tests/game/championships/championship_fixture.h"

namespace Vrek {
namespace {

using GroupRoundsTest = testing::ChampionshipTest;

// Indexed by round, then pairing, with positions inside a group as values. Over the three rounds
// each position meets the other three once: position 0 meets 3, then 2, then 1. The order of the
// two pairings matters too, because the permutation test hands out its expected shuffles in this
// order.
constexpr std::array<std::array<std::pair<int, int>, 2>, 3> kPairings{{
    {{{0, 3}, {1, 2}}},
    {{{0, 2}, {1, 3}}},
    {{{0, 1}, {2, 3}}},
}};

// Any round other than 0 or 1 falls through to the third round's field, so callers must stay
// within 0 to 2.
int* RoundField(TeamsChampionshipTeams& team, int round) {
    return round == 0   ? &team.teamsPointsR1
           : round == 1 ? &team.teamsPointsR2
                        : &team.teamsPointsR3;
}
// Read-only counterpart of RoundField, with the same fall-through.
int Points(const TeamsChampionshipTeams& team, int round) {
    return round == 0 ? team.teamsPointsR1 : round == 1 ? team.teamsPointsR2 : team.teamsPointsR3;
}

// A round outside 0 to 2 simulates nothing.
void Simulate(TeamsChampionshipManager& manager, int round) {
    if (round == 0) manager.SimulateRound1();
    if (round == 1) manager.SimulateRound2();
    if (round == 2) manager.SimulateRound3();
}

// The hub's steps after a group race, in its order.
void ScoreRound(TeamsChampionshipManager& manager) {
    // Comes first because the points are worked out from the places it writes.
    Simulate(manager, manager.roundIndex);
    manager.CalculateRoundPoints();
    manager.ShowRound1Results();
    manager.AddPlayersTeamsRacePoints();
    manager.CalculateTotalPoints();
}

TEST_F(GroupRoundsTest, PairingTable) {
    struct Case {
        int round, position, opponent;
    };
    // Rounds 3 and -1 lie outside the group stage and give -1, which must not be used as an index.
    for (const Case c : {Case{0, 0, 3}, Case{0, 3, 0}, Case{0, 1, 2}, Case{0, 2, 1}, Case{1, 0, 2},
                         Case{1, 3, 1}, Case{1, 1, 3}, Case{2, 0, 1}, Case{2, 3, 2}, Case{2, 2, 3},
                         Case{3, 0, -1}, Case{-1, 0, -1}}) {
        EXPECT_EQ(TeamsChampionshipManager::GroupOpponent(c.round, c.position), c.opponent)
            << "round " << c.round << " position " << c.position;
    }
}

// On many seeds: each pairing's eight racers take the places 0 to 7 once each, in the order a
// replica of the round's eight shuffles of one working array gives, so the pairing is worth
// 195 points between its two teams; the other side of the player's group keeps its own.
TEST_F(GroupRoundsTest, EverySimulatedPairingIsAPermutationWorth195) {
    TeamsChampionshipManager& manager = CreateManager();
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round);
            // One manager serves all the seeds and CalculateRoundPoints adds to what is there.
            // Without this reset the second seed would find 390 points in a pairing instead of
            // 195.
            for (const auto* group : manager.Groups()) {
                for (const auto& team : *group)
                    *RoundField(*team, round) = 0;
            }
            manager.roundIndex = round;
            eng::Random::InitState(seed);
            // Declared outside the loop on purpose: each shuffle starts from the previous result,
            // not from 0 to 7 in order. Eight shuffles cover four groups of two pairings.
            std::array<int, 8> replica{0, 1, 2, 3, 4, 5, 6, 7};
            std::vector<std::array<int, 8>> orders;
            for (int shuffle = 0; shuffle < 8; ++shuffle) {
                ShuffleArray(replica);
                orders.push_back(replica);
            }
            // Rewinds to the same seed so that the simulation repeats the replica's draws.
            eng::Random::InitState(seed);
            Simulate(manager, round);
            manager.CalculateRoundPoints();
            // Runs on across the groups, two orders to each, so the second pairing of Groups()[2]
            // takes orders[5].
            size_t next = 0;
            for (const auto* group : manager.Groups()) {
                for (const auto& [a, b] : kPairings[static_cast<size_t>(round)]) {
                    const auto& first = *(*group)[static_cast<size_t>(a)];
                    const auto& second = *(*group)[static_cast<size_t>(b)];
                    const std::array<int, 8>& order = orders[next++];
                    // The first team takes the first half of the order and the second team the
                    // rest. With 3 0 7 1 5 2 6 4, the first team's racers finish 3, 0, 7, 1 and
                    // the second's 5, 2, 6, 4.
                    for (size_t k = 0; k < 4; ++k) {
                        EXPECT_EQ(first.teamsRacers[k].finishPos, order[k]);
                        EXPECT_EQ(second.teamsRacers[k].finishPos, order[k + 4]);
                    }
                    // The sum does not depend on the order, because the pairing fills all eight
                    // places whoever takes them.
                    EXPECT_EQ(Points(first, round) + Points(second, round), 195);
                }
            }
        }
    }
}

// The player's pairing ends with exactly the real race's numbers, 0 to 0 included; the other
// pairing of the group keeps its simulated points; the race's points table is the
// championship's own.
TEST_F(GroupRoundsTest, ThePlayersPairingHoldsTheRacesNumbers) {
    struct Case {
        int round, player, opponent;
    };
    TeamsChampionshipManager& manager = CreateManager("T9");
    TeamsChampionshipTeams* player = manager.PlayersTeam();
    ASSERT_NE(player, nullptr);
    const auto [group, position] = PlaceOf(manager, player);
    TeamsChampionshipTeamsList& list = *manager.Groups()[static_cast<size_t>(group)];
    EXPECT_EQ(manager.GetPointsForPosition(1), 9) << "the championship's table, not 100";
    // The 0 to 0 case shows that zeros are written like any other result and are not taken to mean
    // that no race was run.
    for (const Case c : {Case{0, 20, 9}, Case{1, 0, 0}, Case{2, 4, 29}}) {
        SCOPED_TRACE(c.round);
        manager.roundIndex = c.round;
        manager.playersTeamPointsForRound = c.player;
        manager.opponentTeamPointsForRound = c.opponent;
        Simulate(manager, c.round);
        manager.CalculateRoundPoints();
        const int opponentAt = TeamsChampionshipManager::GroupOpponent(c.round, position);
        // Recorded after the simulated points are added and before the race's numbers go in, so
        // any change to the other pairing shows up in the second reading.
        std::vector<int> others;
        for (int p = 0; p < 4; ++p) {
            if (p != position && p != opponentAt)
                others.push_back(*RoundField(*list[static_cast<size_t>(p)], c.round));
        }
        manager.AddPlayersTeamsRacePoints();
        EXPECT_EQ(*RoundField(*player, c.round), c.player);
        EXPECT_EQ(*RoundField(*list[static_cast<size_t>(opponentAt)], c.round), c.opponent);
        std::vector<int> after;
        for (int p = 0; p < 4; ++p) {
            if (p != position && p != opponentAt)
                after.push_back(*RoundField(*list[static_cast<size_t>(p)], c.round));
        }
        EXPECT_EQ(after, others);
        EXPECT_EQ(others[0] + others[1], 195);
    }
    manager.CalculateTotalPoints();
    // The three races gave the player's team 20, 0 and 4 points.
    EXPECT_EQ(player->totalTeamsPoints, 24);
}

TEST_F(GroupRoundsTest, RoundPointsAddAndNothingMovesAboveRoundTwo) {
    TeamsChampionshipManager& manager = CreateManager();
    manager.SimulateRound2();
    // Index 1 sends the points to teamsPointsR2.
    manager.roundIndex = 1;
    manager.CalculateRoundPoints();
    std::vector<int> once;
    for (const auto& team : manager.teamschampionshipTeams)
        once.push_back(team->teamsPointsR2);
    manager.CalculateRoundPoints();
    // A second call for the same round doubles its points, so a caller must score each round just
    // once.
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(manager.teamschampionshipTeams[i]->teamsPointsR2, 2 * once[i]) << "it adds";

    // From index 3 on there is no group field to write. The 77 is a marker that would show in the
    // sums below if either call still wrote points.
    for (int round = 3; round <= 6; ++round) {
        manager.roundIndex = round;
        manager.playersTeamPointsForRound = 77;
        manager.CalculateRoundPoints();
        manager.AddPlayersTeamsRacePoints();
    }
    for (size_t i = 0; i < once.size(); ++i) {
        const auto& team = *manager.teamschampionshipTeams[i];
        EXPECT_EQ(team.teamsPointsR2, 2 * once[i]);
        EXPECT_EQ(team.teamsPointsR1 + team.teamsPointsR3, 0);
    }
}

TEST_F(GroupRoundsTest, TheHubsStepsGiveTotalsAndTheLog) {
    TeamsChampionshipManager& manager = CreateManager();
    for (int round = 0; round < 3; ++round) {
        manager.roundIndex = round;
        manager.playersTeamPointsForRound = 10 * (round + 1);
        ScoreRound(manager);
    }
    int all = 0;
    for (const auto& team : manager.teamschampionshipTeams) {
        EXPECT_EQ(team->totalTeamsPoints,
                  team->teamsPointsR1 + team->teamsPointsR2 + team->teamsPointsR3);
        all += team->totalTeamsPoints;
    }
    // Keeps the equality above from passing merely because every total is zero.
    EXPECT_GT(all, 0);
    // Positions 1 and 2 meet at roundIndex 0, which the log calls round 1. The lines are logged
    // before the race's numbers are written, so this comparison suits a pairing without the
    // player's team; for the player's own, the log would show simulated points and the fields the
    // race's.
    const TeamsChampionshipTeams& a = *manager.teamsGroup3[1];
    const TeamsChampionshipTeams& b = *manager.teamsGroup3[2];
    EXPECT_TRUE(LogContains("POINTS FOR ROUND 1!"));
    EXPECT_TRUE(LogContains(fmt::format("{} VS {} = {} VS {}", a.team->Name(), b.team->Name(),
                                        a.teamsPointsR1, b.teamsPointsR1)));
    EXPECT_TRUE(LogContains("POINTS FOR ROUND 2!"));
    EXPECT_TRUE(LogContains(
        fmt::format("TEAM {} Racer 0 POSITION: ", manager.teamsGroup1[0]->team->Name())));
}

}  // namespace
}  // namespace Vrek
