/*
 * Drives the manager's two race starts, for group and knockout rounds, and checks the
 * QuickRaceManager context and the scene that follow. Each test sets the round index, points and
 * player flags by hand on the fixture's manager, then calls a start. An accepted start is followed
 * by running frames until its track is the active scene; a refused one must leave no context. The
 * starts need a scene loader, so tests that expect a race create one first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "game/championships/quick_race_manager.h"
#include "tests/game/championships/championship_fixture.h"

namespace Vrek {
namespace {

using Seed = KnockoutBracket::Seed;

class ChampionshipRacesTest : public testing::ChampionshipTest {
protected:
    // Runs frames until the scene is active, with 30 as the limit, so a load that never ends gives
    // false instead of a hang.
    bool InScene(const std::string& name) {
        return RunUntil([&] { return eng::SceneManager::ActiveSceneName() == name; }, 30);
    }
};

TEST_F(ChampionshipRacesTest, RoundEntryByRoundIndex) {
    // Indexed by round + 1, so that round -1 has a slot: round 4 reads expected[5], which is 1.
    // Rounds 3 to 5 use entries 0 to 2 again, and rounds outside 0 to 5 give entry 0.
    const int expected[] = {0, 0, 1, 2, 0, 1, 2, 0, 0};
    for (int round = -1; round <= 7; ++round)
        EXPECT_EQ(TeamsChampionshipManager::RoundEntryFor(round), expected[round + 1])
            << "round " << round;
}

// The group race: both points back to 0, the two teams handed to a new context, the round's
// track loading through the scene loader; a second press while it loads does nothing.
TEST_F(ChampionshipRacesTest, AGroupRaceStartsOnItsRoundsTrackAgainstThePairingsTeam) {
    CreateLoader();
    TeamsChampionshipManager& manager = CreateManager("T4");
    TeamsChampionshipTeams* player = manager.PlayersTeam();
    ASSERT_NE(player, nullptr);
    // The opponent is worked out from where the player's team stands, so the test does not depend
    // on how the draw placed T4.
    const auto [group, position] = PlaceOf(manager, player);
    manager.roundIndex = 1;
    // Not zero, so the zeros checked below can only come from the start.
    manager.playersTeamPointsForRound = 30;
    manager.opponentTeamPointsForRound = 12;
    const TeamsChampionshipTeams* opponent = (*manager.Groups()[static_cast<size_t>(
        group)])[static_cast<size_t>(TeamsChampionshipManager::GroupOpponent(1, position))]
                                                 .get();

    ASSERT_TRUE(manager.StartChampionshipRace());
    QuickRaceManager* context = QuickRaceManager::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->team1, player->team);
    EXPECT_EQ(context->team2, opponent->team);
    EXPECT_EQ(manager.playersTeamPointsForRound, 0);
    EXPECT_EQ(manager.opponentTeamPointsForRound, 0);
    EXPECT_FALSE(manager.StartChampionshipRace()) << "its track is still loading";
    EXPECT_EQ(QuickRaceManager::Current(), context);
    // Covers both calls: the second press is refused without an error.
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
    // Round index 1 gives round entry 1, the second of the fixture's tracks.
    ASSERT_TRUE(InScene("TrackB"));
    EXPECT_EQ(TeamsChampionshipManager::Current(), &manager) << "the manager is kept";
}

TEST_F(ChampionshipRacesTest, AKnockoutRaceStartsOnTheGroupRoundsTrackAgain) {
    CreateLoader();
    TeamsChampionshipManager& manager = CreateManager();
    // CreateManager has already marked T5 as the player's. A start needs exactly one such team, so
    // the mark is cleared before seed E gets it.
    for (const auto& team : manager.teamschampionshipTeams)
        team->isPlayer = false;
    manager.SeedTeam(Seed::E)->isPlayer = true;
    manager.SeedTeam(Seed::E)->wonTournamentR1 = true;
    manager.SeedTeam(Seed::G)->wonTournamentR1 = true;
    manager.roundIndex = 4;
    ASSERT_TRUE(manager.StartKnockoutTournamentRace());
    EXPECT_EQ(QuickRaceManager::Current()->team2, manager.SeedTeam(Seed::G)->team);
    ASSERT_TRUE(InScene("TrackB")) << "the semi-finals race on the track of group round 2";
}

// Refused with an error, and nothing made or loaded, unless the race can really be run.
TEST_F(ChampionshipRacesTest, AStartThatCannotRunIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        int round;
        bool knockout;
        int players;  // teams marked as the player's
        const char* logged;
    };
    const Case cases[] = {
        {"no player's team", 0, false, 0, "not exactly one team is the player's"},
        {"two players' teams", 0, false, 2, "not exactly one team is the player's"},
        {"after the final", 6, true, 1, "the championship is over"},
        {"a group race in the knockout", 3, false, 1, "no opponent"},
        {"a knockout race in the groups", 2, true, 1, "no opponent"},
    };
    CreateLoader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeamsChampionshipManager& manager = CreateManager();
        for (const auto& team : manager.teamschampionshipTeams)
            team->isPlayer = false;
        // With two players the front teams of the first two groups are marked; with none the loop
        // does not run and no team stays marked.
        for (int i = 0; i < c.players; ++i)
            manager.Groups()[static_cast<size_t>(i)]->front()->isPlayer = true;
        manager.roundIndex = c.round;
        manager.playersTeamPointsForRound = 9;
        const std::string scene = eng::SceneManager::ActiveSceneName();
        // Without this, a message from an earlier case could satisfy this one's log check.
        eng::Log::ClearCaptured();
        EXPECT_FALSE(c.knockout ? manager.StartKnockoutTournamentRace()
                                : manager.StartChampionshipRace());
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.logged));
        EXPECT_EQ(QuickRaceManager::Current(), nullptr);
        EXPECT_EQ(manager.playersTeamPointsForRound, 9);
        // Gives a load that was started by mistake a few frames to show itself.
        RunFrames(3);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scene);
        EXPECT_FALSE(QelSceneController::Current()->IsLoading());
        // The loader is shared by the cases but the manager is not; the frame lets the old one go
        // before the next is created.
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

TEST_F(ChampionshipRacesTest, WithoutASceneLoaderNothingStarts) {
    TeamsChampionshipManager& manager = CreateManager();
    EXPECT_FALSE(manager.StartChampionshipRace());
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "a SceneLoader was not found"));
    EXPECT_EQ(QuickRaceManager::Current(), nullptr);
}

TEST_F(ChampionshipRacesTest, PointsForPositionComeFromTheChampionshipsTable) {
    TeamsChampionshipManager& manager = CreateManager();
    EXPECT_EQ(manager.GetPointsForPosition(1), 9);
    EXPECT_EQ(manager.GetPointsForPosition(8), 0);
    EXPECT_EQ(manager.GetPointsForPosition(3), 5);
    // Positions count from 1. Position 8 takes its 0 from the table, while 9 and 0 lie outside it
    // and get 0 with a warning, hence the two warnings.
    EXPECT_EQ(manager.GetPointsForPosition(9), 0);
    EXPECT_EQ(manager.GetPointsForPosition(0), 0);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 2);
}

}  // namespace
}  // namespace Vrek
