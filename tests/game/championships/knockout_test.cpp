/*
 * Checks the knockout, where roundIndex runs from 3 to 5: seeding by group totals, the bracket's
 * opponents, the simulated winners and the player's real result. Each round simulates places,
 * turns them into winners and then lets the player's race overrule its own pairing. Winners are
 * kept as one flag per round on the team records, and the next round reads those flags to find who
 * is still in, so the rounds must run in order. Several tests skip the earlier rounds and set the
 * flags by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/championships/knockout_bracket.h"
#include "tests/game/championships/championship_fixture.h"

namespace Vrek {
namespace {

using Seed = KnockoutBracket::Seed;
using KnockoutBracket::kQuarterFinalPairs;

// Puts a championship straight into the knockout and plays its rounds. No group round is run and
// the groups are not reordered, so the seeds stand on the groups as they were drawn.
class KnockoutTest : public testing::ChampionshipTest {
protected:
    // A freshly drawn championship in the knockout, the player's team at `seed`.
    TeamsChampionshipManager& AtTheKnockout(Seed seed) {
        TeamsChampionshipManager& manager = CreateManager();
        // Clears the team the draw marked, so that the chosen seed is the only player's team. With
        // two of them the player's result would be ignored.
        for (const auto& team : manager.teamschampionshipTeams)
            team->isPlayer = false;
        manager.SeedTeam(seed)->isPlayer = true;
        manager.roundIndex = KnockoutBracket::kQuarterFinals;
        manager.knockOutStages = true;
        return manager;
    }

    // Returns the live record, not a copy, so tests can set flags through it.
    static TeamsChampionshipTeams& At(const TeamsChampionshipManager& manager, Seed seed) {
        return *manager.SeedTeam(seed);
    }

    // One knockout round as the hub scores it, the player's race ending `player` to `opponent`.
    static void PlayRound(TeamsChampionshipManager& manager, int player, int opponent) {
        // Each simulation belongs to one round, and any other index runs none of them.
        if (manager.roundIndex == 3) manager.TournamentRound1Simulation();
        if (manager.roundIndex == 4) manager.TournamentRound2Simulation();
        if (manager.roundIndex == 5) manager.TournamentRound3Simulation();
        manager.TournamentRoundPoints();
        // The race's numbers go in last, because they have to overrule the winner the simulated
        // points have just chosen.
        manager.playersTeamPointsForRound = player;
        manager.opponentTeamPointsForRound = opponent;
        manager.AddPlayersTeamsRacePoints();
    }
};

// Taking the flag as a pointer to member lets one function count the winners of any round. A true
// flag adds one.
int Holding(const TeamsChampionshipManager& manager, const std::vector<Seed>& seeds,
            bool TeamsChampionshipTeams::*flag) {
    int n = 0;
    for (const Seed seed : seeds)
        n += manager.SeedTeam(seed)->*flag;
    return n;
}

// Every seed of the player, every way through (out in any round, by a loss or by a tie, or the
// title), on many draws: one winner per quarter-final pair, one finalist per half, one champion,
// and the player's flags follow the real race whatever the simulation gave.
TEST_F(KnockoutTest, EachRoundHasItsWinnersAndThePlayersFollowTheRace) {
    struct Result {
        int player, opponent;
        bool won;
    };
    // Only the first result takes the player through. A tie, 25 to 25, puts the player out just
    // like a loss.
    const Result results[] = {{40, 10, true}, {10, 40, false}, {25, 25, false}};
    // In each half the first two seeds meet in one quarter-final and the last two in the other,
    // and the two winners meet in the semi-final. A finalist therefore comes from each half.
    const std::vector<Seed> firstHalf{Seed::A, Seed::H, Seed::C, Seed::F};
    const std::vector<Seed> secondHalf{Seed::E, Seed::D, Seed::G, Seed::B};
    for (uint32_t seedOfDraw = 1; seedOfDraw <= 12; ++seedOfDraw) {
        for (size_t s = 0; s < KnockoutBracket::kSeeds; ++s) {
            // Rounds stop at 5, so 6 means the player never loses and takes the title.
            for (int outAt = 3; outAt <= 6; ++outAt) {
                for (const Result& loss : {results[1], results[2]}) {
                    const Seed player = static_cast<Seed>(s);
                    SCOPED_TRACE(::testing::Message()
                                 << "draw " << seedOfDraw << " seed " << s << " out at " << outAt
                                 << " loss " << loss.player << "-" << loss.opponent);
                    // Every path through the bracket restarts from the same seed, so a failure can
                    // be repeated from the numbers in the trace.
                    eng::Random::InitState(seedOfDraw);
                    TeamsChampionshipManager& manager = AtTheKnockout(player);
                    for (int round = 3; round <= 5; ++round) {
                        manager.roundIndex = round;
                        // With outAt at 4, the player wins round 3 by 40 to 10, loses or ties
                        // round 4, and round 5 is not played.
                        const Result& r = round == outAt ? loss : results[0];
                        PlayRound(manager, r.player, r.opponent);
                        TeamsChampionshipTeams& mine = At(manager, player);
                        if (round == 3) {
                            EXPECT_EQ(mine.wonTournamentR1, r.won);
                            // This includes the player's own pair, so overruling the simulation
                            // has to change both teams: the player's loss must give the opponent
                            // the flag, and a win must take it away.
                            for (const auto& [a, b] : kQuarterFinalPairs)
                                EXPECT_EQ(Holding(manager, {a, b},
                                                  &TeamsChampionshipTeams::wonTournamentR1),
                                          1);
                        }
                        if (round == 4) {
                            EXPECT_EQ(mine.wonTournamentR2, r.won);
                            EXPECT_EQ(Holding(manager, firstHalf,
                                              &TeamsChampionshipTeams::wonTournamentR2),
                                      1);
                            EXPECT_EQ(Holding(manager, secondHalf,
                                              &TeamsChampionshipTeams::wonTournamentR2),
                                      1);
                            for (const Seed other : firstHalf) {
                                const TeamsChampionshipTeams& team = At(manager, other);
                                // A semi-final winner must also have won a quarter-final, which a
                                // count of one winner per half would not show.
                                EXPECT_TRUE(!team.wonTournamentR2 || team.wonTournamentR1);
                            }
                        }
                        if (round == 5) {
                            EXPECT_EQ(mine.wonTournamentR3, r.won);
                            std::vector<Seed> all = firstHalf;
                            all.insert(all.end(), secondHalf.begin(), secondHalf.end());
                            // Counted over both halves together, since the final is the one round
                            // that crosses them.
                            EXPECT_EQ(
                                Holding(manager, all, &TeamsChampionshipTeams::wonTournamentR3), 1);
                        }
                        if (!r.won) break;  // the hub ends the championship here
                    }
                    eng::Destroy(manager.GetEntity());
                    RunFrames(1);
                }
            }
        }
    }
}

TEST_F(KnockoutTest, LevelTeamsKeepTheirGroupOrderInTheSeeding) {
    TeamsChampionshipManager& manager = CreateManager();
    // Copied first because the reordering changes the group's own list.
    const TeamsChampionshipTeamsList before = manager.teamsGroup2;
    const std::vector<int> totals{10, 30, 30, 10};
    for (size_t i = 0; i < 4; ++i)
        manager.teamsGroup2[i]->totalTeamsPoints = totals[i];
    // Totals sort downwards and level teams keep their places, so 10, 30, 30, 10 puts the old
    // positions in the order 1, 2, 0, 3. An unstable sort could swap either level pair.
    manager.ReOrderGroupsForTournament();
    EXPECT_EQ(manager.teamsGroup2,
              (TeamsChampionshipTeamsList{before[1], before[2], before[0], before[3]}));
    // The first two of the second group become seeds C and D; the other two drop out.
    EXPECT_EQ(manager.SeedTeam(Seed::C), before[1].get()) << "drawn earlier, seeded higher";
    EXPECT_EQ(manager.SeedTeam(Seed::D), before[2].get());
}

// The player's opponent by round and place: the group table, the bracket, the final.
TEST_F(KnockoutTest, OpponentByPlaceAndRound) {
    struct Case {
        const char* name;
        int round;
        Seed player;
        std::vector<Seed> r1;  // seeds holding wonTournamentR1
        std::vector<Seed> r2;  // seeds holding wonTournamentR2
        Seed opponent;
    };
    // A quarter-final needs no flags, a semi-final looks at the first round's and the final at the
    // second's. In the semi-final for B, the choice rests on E's flag alone: without it D is the
    // opponent, even if D's own flag is not set. The final between A and B shows that two teams
    // from one group can meet again there.
    const Case cases[] = {
        {"quarter-final A", 3, Seed::A, {}, {}, Seed::H},
        {"quarter-final B", 3, Seed::B, {}, {}, Seed::G},
        {"quarter-final F", 3, Seed::F, {}, {}, Seed::C},
        {"quarter-final D", 3, Seed::D, {}, {}, Seed::E},
        {"semi-final B, E through", 4, Seed::B, {Seed::B, Seed::E}, {}, Seed::E},
        {"semi-final B, D through", 4, Seed::B, {Seed::B, Seed::D}, {}, Seed::D},
        {"semi-final B, E lost whatever D says", 4, Seed::B, {Seed::B}, {}, Seed::D},
        {"semi-final H, C through", 4, Seed::H, {Seed::H, Seed::C}, {}, Seed::C},
        {"final A against the group-mate",
         5,
         Seed::A,
         {Seed::A, Seed::B},
         {Seed::A, Seed::B},
         Seed::B},
        {"final F against G", 5, Seed::F, {Seed::F, Seed::G}, {Seed::F, Seed::G}, Seed::G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamsChampionshipManager& manager = AtTheKnockout(c.player);
        manager.roundIndex = c.round;
        // Set directly because no earlier round is played in this test.
        for (const Seed seed : c.r1)
            At(manager, seed).wonTournamentR1 = true;
        for (const Seed seed : c.r2)
            At(manager, seed).wonTournamentR2 = true;
        // Compares addresses, so it must be the very record at that seed.
        EXPECT_EQ(manager.PlayersOpponent(), &At(manager, c.opponent));
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

TEST_F(KnockoutTest, GroupRoundOpponentFollowsThePairingTable) {
    TeamsChampionshipManager& manager = CreateManager();
    for (const auto& team : manager.teamschampionshipTeams)
        team->isPlayer = false;
    // The last position of a group serves both halves of the test: it has an opponent in each
    // group round but no seed in the knockout.
    manager.teamsGroup3[3]->isPlayer = true;
    struct Case {
        int round, opponent;
    };
    // Position 3 meets positions 0, 1 and 2 in that order.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        manager.roundIndex = c.round;
        EXPECT_EQ(manager.PlayersOpponent(),
                  manager.teamsGroup3[static_cast<size_t>(c.opponent)].get())
            << "round " << c.round;
    }
    // Index 6 is past the final, so callers must be ready for null.
    manager.roundIndex = 6;
    EXPECT_EQ(manager.PlayersOpponent(), nullptr);
    manager.roundIndex = 3;
    EXPECT_EQ(manager.PlayersOpponent(), nullptr) << "position 3 is out of the knockout";
}

// The player's knockout result changes nothing when there is no such race to take it from.
TEST_F(KnockoutTest, APlayersResultWithoutItsRaceChangesNothing) {
    struct Case {
        const char* name;
        int round;
        bool playerWonR1;
        bool twoPlayers;
    };
    // Each case breaks one condition for taking the result: the round must be a knockout round,
    // the player must have won the round before, and there must be exactly one player's team.
    for (const Case c :
         {Case{"a group round", 2, true, false}, Case{"after the final", 6, true, false},
          Case{"semi-final without the quarter-final", 4, false, false},
          Case{"two players' teams", 3, true, true}}) {
        SCOPED_TRACE(c.name);
        TeamsChampionshipManager& manager = AtTheKnockout(Seed::C);
        At(manager, Seed::C).wonTournamentR1 = c.playerWonR1;
        if (c.twoPlayers) At(manager, Seed::F).isPlayer = true;
        manager.roundIndex = c.round;
        manager.playersTeamPointsForRound = 50;
        // Whole records are copied by value; saved pointers would show the changed flags on both
        // sides of the comparison.
        std::vector<TeamsChampionshipTeams> before;
        for (const auto& team : manager.teamschampionshipTeams)
            before.push_back(*team);
        // Each case must log its own warning, so those from earlier cases are dropped.
        eng::Log::ClearCaptured();
        manager.KnockoutStagePlayerRaceResult();
        EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "changes nothing"));
        for (size_t i = 0; i < before.size(); ++i) {
            const auto& now = *manager.teamschampionshipTeams[i];
            EXPECT_EQ(now.wonTournamentR1, before[i].wonTournamentR1);
            EXPECT_EQ(now.wonTournamentR2, before[i].wonTournamentR2);
            EXPECT_EQ(now.wonTournamentR3, before[i].wonTournamentR3);
        }
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

TEST_F(KnockoutTest, WinnersAreLoggedAndTheBracketIsSimulatedInItsPairOrder) {
    TeamsChampionshipManager& manager = AtTheKnockout(Seed::A);
    manager.TournamentRound1Simulation();
    for (const auto& [a, b] : kQuarterFinalPairs) {
        // Collects the places of both teams together. Sorted, they must be 0 to 7 with no gap or
        // repeat, which shows that the pair raced each other and not some other team.
        std::vector<int> places;
        for (const Seed seed : {a, b}) {
            for (const auto& racer : At(manager, seed).teamsRacers)
                places.push_back(racer.finishPos);
        }
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
    // No player's race is entered here, so the flags are the simulated ones for every pair, the
    // player's included.
    manager.TournamentRoundPoints();
    for (const Seed seed : KnockoutBracket::kSeedOrder) {
        const TeamsChampionshipTeams& team = At(manager, seed);
        // Works both ways: a winner must have its line in the log and a loser must not.
        EXPECT_EQ(LogContains("TEAM: " + team.team->teamsName + " Won!"), team.wonTournamentR1);
    }
    // Racer 3 is the last of a team's four, so the log must reach the end of the team.
    EXPECT_TRUE(
        LogContains(fmt::format("TEAM {} Racer 3 POSITION: ", At(manager, Seed::B).team->Name())));
}

}  // namespace
}  // namespace Vrek
