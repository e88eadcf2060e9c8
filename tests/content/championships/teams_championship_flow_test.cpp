#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/championship_keys.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/menus/main_menu.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"

namespace content {
namespace {

using eng::testing::Click;
using Vrek::TeamsChampionshipManager;
using Vrek::TeamsChampionshipTeams;
using Seed = Vrek::KnockoutBracket::Seed;
namespace Key = Vrek::ChampionshipKeys;

constexpr int kSecond = 60;
constexpr const char* kHub = "ChampionshipScreen25";
// The player's team and car: the tenth superstock team, its third car.
constexpr int kTeam = 9;
constexpr int kCar = 2;

// What the hub does with the manager as it comes up, without its screens: a continued
// championship is loaded, a race just driven is scored, in the hub's order.
struct HubStandIn : eng::Component {
    static inline bool loaded = false;
    void Start() override {
        TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
        ASSERT_NE(manager, nullptr);
        const bool continued = eng::SaveData::Exists(Key::kFirstTimeContinue);
        if (continued) {
            loaded = manager->LoadChampionshipData();
        } else if (manager->roundsComplete > 0 && !manager->knockOutStages) {
            if (manager->roundIndex == 0) manager->SimulateRound1();
            if (manager->roundIndex == 1) manager->SimulateRound2();
            if (manager->roundIndex == 2) manager->SimulateRound3();
            manager->CalculateRoundPoints();
            manager->ShowRound1Results();
            manager->AddPlayersTeamsRacePoints();
            manager->CalculateTotalPoints();
        }
        eng::SaveData::DeleteKey(Key::kFirstTimeContinue);
    }
};

// The standing of a team as the test compares it across a restart.
struct Standing {
    std::string team;
    int r1, r2, r3, total;
    std::vector<int> places;
    bool operator==(const Standing&) const = default;
};

std::vector<Standing> Standings(const TeamsChampionshipManager& manager) {
    std::vector<Standing> out;
    for (const auto* group : manager.Groups()) {
        for (const auto& team : *group) {
            Standing s{team->team->Name(),  team->teamsPointsR1,    team->teamsPointsR2,
                       team->teamsPointsR3, team->totalTeamsPoints, {}};
            for (const auto& racer : team->teamsRacers)
                s.places.push_back(racer.finishPos);
            out.push_back(std::move(s));
        }
    }
    return out;
}

// The game as the executable starts it, with the hub's calls standing in for the hub.
class TeamsChampionshipFlowTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartTheGame();
    }

    static void StartTheGame() {
        PlayerInfo::ResetState();
        RegisterGameScenes();
        eng::SceneManager::Register(
            kHub, -1, [](eng::Scene&) { eng::Entity::Create("Hub").AddComponent<HubStandIn>(); });
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }

    bool InScene(std::string name, int seconds) {
        return RunUntil([&name] { return eng::SceneManager::ActiveSceneName() == name; },
                        seconds * kSecond);
    }

    bool Boot() {
        eng::SceneManager::LoadScene(0);
        if (!InScene("MainMenu25", 20)) return false;
        RunFrames(2);
        return true;
    }

    static Vrek::MainMenu& Menu() { return *Vrek::MainMenu::instance; }

    // The menu's new superstock championship 0 for the tenth team and its third car: the choices
    // saved, the carrier made, the hub loading.
    TeamsChampionshipManager& StartAsTheMenuDoes() {
        const auto& team = Menu().menuTeams[kTeam].teamData;
        playerTeam_ = team->Name();
        eng::PlayerPrefs::SetString("PlayerTeam", team->Name());
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(team->Name(), kCar));
        eng::SaveData::Save<std::string>(Key::kTeam, team->Name());
        eng::SaveData::Save<std::string>(Key::kVehicle, TeamCarName(team->Name(), kCar));
        Key::DeleteForNewChampionship();
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = Menu().championshipsData[0];
        manager.isDerbyChamps = false;
        eng::SaveData::Save(Key::kIndex, 0);
        Vrek::QelSceneController::Current()->LoadScene(kHub);
        return manager;
    }

    // The menu's continue of the saved championship.
    static TeamsChampionshipManager& ContinueAsTheMenuDoes() {
        const int index = eng::SaveData::Load<int>(Key::kIndex);
        const bool derby = eng::SaveData::Load<bool>(Key::kIsDerby);
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.isDerbyChamps = derby;
        manager.teamschampionshipData =
            (derby ? Menu().derbyChampionshipsData
                   : Menu().championshipsData)[static_cast<size_t>(index)];
        eng::PlayerPrefs::SetString("PlayerVehicle",
                                    eng::SaveData::Load<std::string>(Key::kVehicle));
        eng::PlayerPrefs::SetString("PlayerTeam", eng::SaveData::Load<std::string>(Key::kTeam));
        eng::SaveData::Save(Key::kFirstTimeContinue, true);
        Vrek::QelSceneController::Current()->LoadScene(kHub);
        return manager;
    }

    // Waits for a widget of the race's screens to be shown, then clicks it.
    bool ClickWhenShown(const std::string& path) {
        if (!RunUntil([&] { return eng::testing::IsShown(path); }, 15 * kSecond)) return false;
        const bool clicked = Click(path);
        RunFrames(1);
        return clicked;
    }

    // The player's race, one lap with the AI in the player's seat, from the grid to Continue.
    void DriveTheRace() {
        Vrek::RaceManager& race = *Vrek::RaceManager::instance;
        const std::string car = eng::PlayerPrefs::GetString("PlayerVehicle");
        eng::Entity* player = eng::Entity::Find(car);
        ASSERT_NE(player, nullptr) << "the chosen car is in the race";
        player->SetTag(Vrek::kPlayerTag);
        ASSERT_TRUE(Click("RaceHUD/GridPanel/StartRace"));
        ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 15 * kSecond));
        ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, 150 * kSecond));
        const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
        ASSERT_TRUE(ClickWhenShown(results + "CalculateResultsButtons/CalculateResults"));
        ASSERT_TRUE(RunUntil([&] { return race.resultsSimulated; }, 10 * kSecond));
        ASSERT_TRUE(ClickWhenShown(results + "RaceResultsButtons/Continue"));
    }

    // The AI takes the player's seat, for one lap.
    static int AiInThePlayersSeat() {
        return eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
            Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
            if (race == nullptr || !race->playerCar) return;
            race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
            race->totalLaps = 1;
        });
    }

    std::string playerTeam_;
};

// Group round 1 on the first round's track, driven to Continue, scored and saved; the game
// closed and started again on the same data folder; the continue brings the round back as it was
// saved, and round 2 starts on the second round's track against the team of the pairing table.
TEST_F(TeamsChampionshipFlowTest, AGroupRaceScoredSavedAndContinuedAfterARestart) {
    ASSERT_TRUE(Boot());
    TeamsChampionshipManager* manager = &StartAsTheMenuDoes();
    ASSERT_TRUE(InScene(kHub, 10));
    const auto& rounds = manager->teamschampionshipRounds();
    TeamsChampionshipTeams* player = manager->PlayersTeam();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->team->Name(), playerTeam_);
    const TeamsChampionshipTeams* opponent = manager->PlayersOpponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(manager->roundsComplete, 0);
    EXPECT_EQ(player->teamsPointsR1, 0) << "nothing is simulated at the start";

    eng::PlayerPrefs::SetInt("PlayerPole", 1);  // the hub's coin toss
    const int seat = AiInThePlayersSeat();
    ASSERT_TRUE(manager->StartChampionshipRace());
    ASSERT_TRUE(InScene(rounds[0].trackData->scene, 10));
    eng::SceneManager::UnsubscribeSceneLoaded(seat);
    RunFrames(2);
    const Vrek::QuickRaceManager* context = Vrek::QuickRaceManager::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->team1->Name(), player->team->Name());
    EXPECT_EQ(context->team2->Name(), opponent->team->Name());
    DriveTheRace();
    const int playerPoints = manager->playersTeamPointsForRound;
    const int opponentPoints = manager->opponentTeamPointsForRound;
    EXPECT_LE(playerPoints + opponentPoints, 195) << "the places on the championship's table";

    ASSERT_TRUE(InScene(kHub, 15));
    RunFrames(2);
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(manager->roundsComplete, 1);
    EXPECT_EQ(player->teamsPointsR1, playerPoints) << "the real race's points";
    EXPECT_EQ(opponent->teamsPointsR1, opponentPoints);
    EXPECT_EQ(player->totalTeamsPoints, playerPoints);
    ASSERT_TRUE(manager->NextRound());
    const std::vector<Standing> saved = Standings(*manager);
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundIndex, -1), 1);
    EXPECT_EQ(eng::SaveData::Load<int>(Key::kRoundsComplete, -1), 1);
    EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kInProgress));
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;

    // Closed, and started again on the same data folder.
    eng::testing::ResetEngineForTest(DataDir());
    StartTheGame();
    ASSERT_TRUE(Boot());
    HubStandIn::loaded = false;
    manager = &ContinueAsTheMenuDoes();
    ASSERT_TRUE(InScene(kHub, 10));
    RunFrames(2);
    EXPECT_TRUE(HubStandIn::loaded);
    EXPECT_FALSE(eng::SaveData::Exists(Key::kFirstTimeContinue));
    EXPECT_EQ(manager->roundIndex, 1);
    EXPECT_EQ(manager->roundsComplete, 1);
    EXPECT_EQ(Standings(*manager), saved) << "the saved round, nothing simulated again";
    player = manager->PlayersTeam();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->team->Name(), playerTeam_);

    const Vrek::TeamsChampionshipData& data = *manager->teamschampionshipData;
    const auto [group, position] = [&] {
        const auto groups = manager->Groups();
        for (size_t g = 0; g < 4; ++g) {
            for (size_t p = 0; p < 4; ++p) {
                if ((*groups[g])[p].get() == player) return std::pair{g, p};
            }
        }
        return std::pair{size_t{0}, size_t{0}};
    }();
    const int opposite = TeamsChampionshipManager::GroupOpponent(1, static_cast<int>(position));
    const auto& expectedOpponent =
        (*manager->Groups()[group])[static_cast<size_t>(opposite)]->team->Name();
    ASSERT_TRUE(manager->StartChampionshipRace());
    ASSERT_TRUE(InScene(data.teamschampionshipRounds[1].trackData->scene, 10));
    RunFrames(2);
    EXPECT_EQ(Vrek::QuickRaceManager::Current()->team2->Name(), expectedOpponent)
        << "round 2 pairs 0 v 2 and 1 v 3";
    EXPECT_EQ(Vrek::RaceManager::instance->allDrivers.size(), 8u);
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

// The save as a continue would read it holds exactly the manager's round.
void ExpectSaved(const TeamsChampionshipManager& manager) {
    const auto saved =
        TeamsChampionshipManager::ReadSavedChampionship(*manager.teamschampionshipData);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->roundIndex, manager.roundIndex);
    EXPECT_EQ(saved->roundsComplete, manager.roundsComplete);
    EXPECT_EQ(saved->knockOutStages, manager.knockOutStages);
    const auto groups = manager.Groups();
    for (size_t g = 0; g < 4; ++g) {
        for (size_t i = 0; i < 4; ++i) {
            const TeamsChampionshipTeams& now = *(*groups[g])[i];
            const TeamsChampionshipTeams& then = *saved->groups[g][i];
            EXPECT_EQ(then.team, now.team);
            EXPECT_EQ(then.totalTeamsPoints, now.totalTeamsPoints);
            EXPECT_EQ(then.wonTournamentR1, now.wonTournamentR1);
            EXPECT_EQ(then.wonTournamentR2, now.wonTournamentR2);
            EXPECT_EQ(then.wonTournamentR3, now.wonTournamentR3);
        }
    }
}

// Scripted race results through the hub's steps, from the draw to every way a championship ends:
// the save is whole and right at each next round, and an ended one leaves nothing to continue.
TEST_F(TeamsChampionshipFlowTest, ScriptedResultsReachTheTitleAndEachElimination) {
    struct Ending {
        const char* name;
        bool qualifies;
        int knockoutWins;  // races won in the knockout before the one lost
    };
    const Ending endings[] = {{"not qualified", false, 0},
                              {"out in the quarter-final", true, 0},
                              {"out in the semi-final", true, 1},
                              {"final lost", true, 2},
                              {"title", true, 3}};
    const auto data = eng::Assets::Load<Vrek::TeamsChampionshipData>("Championships/Superstock/0");
    ASSERT_TRUE(data);
    const std::string team = data->teamschampionshipTeams[kTeam]->Name();
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        eng::PlayerPrefs::SetString("PlayerTeam", team);
        eng::SaveData::Save<std::string>(Key::kTeam, team);
        auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                            .AddComponent<TeamsChampionshipManager>();
        manager.teamschampionshipData = data;
        RunFrames(1);
        for (int round = 0; round < 3; ++round) {
            manager.playersTeamPointsForRound = ending.qualifies ? 500 : 0;
            manager.opponentTeamPointsForRound = ending.qualifies ? 0 : 195;
            manager.roundsComplete += 1;
            if (round == 0) manager.SimulateRound1();
            if (round == 1) manager.SimulateRound2();
            if (round == 2) manager.SimulateRound3();
            manager.CalculateRoundPoints();
            manager.AddPlayersTeamsRacePoints();
            manager.CalculateTotalPoints();
            if (round == 2) break;
            ASSERT_TRUE(manager.NextRound());
            ExpectSaved(manager);
        }
        manager.ReOrderGroupsForTournament();
        const TeamsChampionshipTeams* player = manager.PlayersTeam();
        bool seeded = false;
        for (const Seed seed : Vrek::KnockoutBracket::kSeedOrder)
            seeded = seeded || manager.SeedTeam(seed) == player;
        ASSERT_EQ(seeded, ending.qualifies);
        bool over = !ending.qualifies;
        if (ending.qualifies) {
            ASSERT_TRUE(manager.NextRound());
            EXPECT_TRUE(manager.knockOutStages);
            ExpectSaved(manager);
        }
        for (int race = 0; !over; ++race) {
            const bool won = race < ending.knockoutWins;
            manager.playersTeamPointsForRound = won ? 60 : 30;
            manager.opponentTeamPointsForRound = won ? 30 : 60;
            manager.roundsComplete += 1;
            if (manager.roundIndex == 3) manager.TournamentRound1Simulation();
            if (manager.roundIndex == 4) manager.TournamentRound2Simulation();
            if (manager.roundIndex == 5) manager.TournamentRound3Simulation();
            manager.TournamentRoundPoints();
            manager.AddPlayersTeamsRacePoints();
            ASSERT_TRUE(manager.NextRound());
            ExpectSaved(manager);
            over = !won || manager.roundIndex == 6;
        }
        const bool title = ending.knockoutWins == 3;
        EXPECT_EQ(manager.PlayersTeam()->wonTournamentR3, title);
        if (title) {
            EXPECT_EQ(manager.roundIndex, 6);
            EXPECT_TRUE(eng::SaveData::Load<bool>(Key::kInProgress)) << "kept for the ceremony";
            EXPECT_TRUE(Key::DeleteWonChampionship());
        } else {
            EXPECT_TRUE(Key::DeleteLostChampionship());
        }
        EXPECT_FALSE(eng::SaveData::Exists(Key::kInProgress));
        EXPECT_FALSE(eng::SaveData::Exists(Key::kTeam));
        EXPECT_FALSE(TeamsChampionshipManager::ReadSavedChampionship(*data).has_value());
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace content
