#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/pending_writes.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/coin_flip.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/car_control.h"
#include "game/common/setup_hooks.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/main_menu.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/shell/player_info.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/shell_hooks.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/camera/qel_mirror_camera.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "tests/content/menus/played_game_test.h"

namespace content {
namespace {

using eng::testing::Click;
using Vrek::MainMenu;

constexpr int kLaps = 1;

// The game as the executable starts it, played through the menu's widgets.
class QuickRaceFromBootTest : public testing::PlayedGameTest {
protected:
    void SetUp() override {
        PlayedGameTest::SetUp();
        PlayerInfo::ResetState();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }
    void TearDown() override {
        eng::SetWriteErrorForTesting(std::nullopt);  // a full disk ends with its test
        EngineTest::TearDown();
    }

    // Clicks a widget of the menu's canvas and lets a frame pass.
    bool Press(const std::string& path) { return ClickAndWait("MenuCanvas/" + path); }

    static MainMenu& Menu() { return *MainMenu::instance; }

    // Quick race in `raceClass` (superstock unless told), the first track in daylight, the teams
    // and car the menu starts on, heads; true once the race scene is up.
    bool StartDefaultQuickRace(const std::string& raceClass = "Superstock") {
        for (const std::string& step :
             {std::string("MainPanel/Buttons/QuickRace"),
              "ChooseQuickClassPanel/Classes/" + raceClass,
              std::string("TrackSelectPanel/Track/Select"), std::string("TeamSelectPanel/Select"),
              std::string("CarSelectPanel/Car/Choose"), std::string("CoinFlipPanel/Toss/Heads")}) {
            if (!Press(step)) return false;
        }
        const Vrek::CoinFlip& coin = *Menu().coin;
        if (!RunUntil([&] { return coin.StartRaceButton->ActiveSelf(); }, 5 * kSecond))
            return false;
        if (!Press("CoinFlipPanel/Toss/StartRace")) return false;
        if (!InScene(Menu().menuTracks[0].sceneName, 10)) return false;
        RunFrames(2);
        return true;
    }
};

// The whole loop from build index 0: superstock, the second track at night, the own team and the
// opponent moved on by their arrows, the third car, heads; the race with what was chosen, a lap
// with the AI in the player's seat from the grid's start to the results; and back to the menu
// through the results' Continue.
TEST_F(QuickRaceFromBootTest, AQuickRaceFromTheMenuToItsResultsAndBack) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Press("MainPanel/Buttons/QuickRace"));
    ASSERT_TRUE(Press("ChooseQuickClassPanel/Classes/Superstock"));
    EXPECT_EQ(Menu().state, MainMenu::State::TrackSelect);
    ASSERT_TRUE(Press("TrackSelectPanel/Track/Next"));
    ASSERT_TRUE(eng::testing::SetValue("MenuCanvas/TrackSelectPanel/Track/Night", true));
    RunFrames(1);
    ASSERT_TRUE(Press("TrackSelectPanel/Track/Select"));
    EXPECT_EQ(Menu().state, MainMenu::State::TeamSelect);
    ASSERT_TRUE(Press("TeamSelectPanel/OwnTeam/Next"));   // 9 -> 10
    ASSERT_TRUE(Press("TeamSelectPanel/Opponent/Next"));  // 1 -> 2
    ASSERT_TRUE(Press("TeamSelectPanel/Opponent/Next"));  // 2 -> 3
    ASSERT_TRUE(Press("TeamSelectPanel/Select"));
    EXPECT_EQ(Menu().state, MainMenu::State::VehicleSelect);
    ASSERT_TRUE(Press("CarSelectPanel/Car/Next"));
    ASSERT_TRUE(Press("CarSelectPanel/Car/Next"));
    ASSERT_TRUE(Press("CarSelectPanel/Car/Choose"));
    ASSERT_EQ(Menu().state, MainMenu::State::CoinFlip);
    ASSERT_TRUE(Press("CoinFlipPanel/Toss/Heads"));
    Vrek::CoinFlip& coin = *Menu().coin;
    ASSERT_TRUE(RunUntil([&] { return coin.StartRaceButton->ActiveSelf(); }, 5 * kSecond));
    const bool pole = eng::PlayerPrefs::GetInt("PlayerPole") == 1;
    EXPECT_EQ(pole, coin.isHeads) << "the player called heads";

    const std::string ownTeam = Menu().menuTeams[10].teamData->teamsName;
    const std::string opponent = Menu().menuTeams[3].teamData->teamsName;
    const std::string car = TeamCarName(Menu().menuTeams[10].teamData->Name(), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), Menu().menuTeams[10].teamData->Name());
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), car);
    const std::string scene = Menu().menuTracks[1].sceneName + "Night";
    // The race's own hand-off is read as the scene comes up; the AI takes the player's seat and
    // the race is one lap.
    const int seat = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
        Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
        if (race == nullptr || !race->playerCar) return;
        race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
        race->totalLaps = kLaps;
    });
    ASSERT_TRUE(Press("CoinFlipPanel/Toss/StartRace"));
    ASSERT_TRUE(InScene(scene, 10));
    eng::SceneManager::UnsubscribeSceneLoaded(seat);
    RunFrames(2);

    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    EXPECT_EQ(race.playerPole, pole);
    ASSERT_NE(Vrek::QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(Vrek::QuickRaceManager::Current()->team1->teamsName, ownTeam);
    EXPECT_EQ(Vrek::QuickRaceManager::Current()->team2->teamsName, opponent);
    std::set<std::string> teams;
    for (const auto* stats : eng::Entity::FindObjectsOfType<Vrek::Statistics>())
        teams.insert(stats->racerDetails.trackCode);
    EXPECT_EQ(teams.size(), 2u) << "the two chosen teams, four cars each";
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Vrek::Statistics>().size(), 8u);
    eng::Entity* player = eng::Entity::Find(car);
    ASSERT_NE(player, nullptr) << "the chosen car is in the race";
    player->SetTag(Vrek::kPlayerTag);

    ASSERT_TRUE(Click("RaceHUD/GridPanel/StartRace"));
    ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 15 * kSecond));
    ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, kLaps * 150 * kSecond))
        << "the player's car finished its lap";
    const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
    ASSERT_TRUE(ClickWhenShown(results + "CalculateResultsButtons/CalculateResults"));
    ASSERT_TRUE(RunUntil([&] { return race.resultsSimulated; }, 10 * kSecond));
    // The winner's team is the one the results name and the one whose win counts.
    const Vrek::Statistics* winner = nullptr;
    for (const auto* stats : eng::Entity::FindObjectsOfType<Vrek::Statistics>()) {
        if (stats->finishedRank == 1) winner = stats;
    }
    ASSERT_NE(winner, nullptr);
    const bool teamWon = winner->racerDetails.trackCode ==
                         player->GetComponent<Vrek::Statistics>()->racerDetails.trackCode;
    EXPECT_EQ(Vrek::RaceUI::instance->winningTeamName->GetText(), teamWon ? ownTeam : opponent);
    ASSERT_TRUE(ClickWhenShown(results + "RaceResultsButtons/Continue"));

    ASSERT_TRUE(InScene("MainMenu25", 15));
    RunFrames(2);
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr) << "Continue discards the teams";
    EXPECT_EQ(Menu().state, MainMenu::State::Main);
    EXPECT_FLOAT_EQ(eng::SaveData::Load<float>("TeamWins", 0), teamWon ? 1.0f : 0.0f)
        << "the team's win reached the save file the menu reads";
    EXPECT_EQ(PlayerInfo::currency, 100000);
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));
}

// The disk fills while the cars are on the grid, so the team's win cannot be saved at the results;
// the disk has room again before the game quits, and the win is in the save file after the quit.
TEST_F(QuickRaceFromBootTest, ATeamWinOnAFullDiskReachesTheFileOnceThereIsRoom) {
    ASSERT_TRUE(Boot());
    const int seat = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
        Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
        if (race == nullptr || !race->playerCar) return;
        race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
        race->totalLaps = kLaps;
    });
    ASSERT_TRUE(StartDefaultQuickRace());
    eng::SceneManager::UnsubscribeSceneLoaded(seat);
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    eng::Entity* player = eng::Entity::Find(eng::PlayerPrefs::GetString("PlayerVehicle"));
    ASSERT_NE(player, nullptr);
    player->SetTag(Vrek::kPlayerTag);
    // The rivals stay on the grid, so the win is the player's team's.
    const std::string team = player->GetComponent<Vrek::Statistics>()->racerDetails.trackCode;
    for (const auto* stats : eng::Entity::FindObjectsOfType<Vrek::Statistics>()) {
        if (stats->racerDetails.trackCode != team)
            stats->GetComponent<Dravo::VehicleController>()->maxDriveForce = 0;
    }

    eng::SetWriteErrorForTesting(ENOSPC);
    ASSERT_TRUE(Click("RaceHUD/GridPanel/StartRace"));
    ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, kLaps * 150 * kSecond));
    const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
    ASSERT_TRUE(ClickWhenShown(results + "CalculateResultsButtons/CalculateResults"));
    ASSERT_TRUE(RunUntil([&] { return race.resultsSimulated; }, 10 * kSecond));
    RunFrames(5 * kSecond);  // the retries while the disk is full are in vain
    EXPECT_EQ(race.teamWins, 1);
    EXPECT_TRUE(eng::PendingWrites::Any());
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "No space left on device"));

    eng::SetWriteErrorForTesting(std::nullopt);
    EXPECT_TRUE(eng::PendingWrites::FlushAtExit()) << "what the game does as it quits";
    eng::SaveData::Reset();
    EXPECT_FLOAT_EQ(eng::SaveData::Load<float>("TeamWins", 0), 1);
}

// The options set through their screens, then a race: the mirror, the standings, the engine's
// and the wheels' damage, the steering assist and the music are as the player left them.
TEST_F(QuickRaceFromBootTest, SettingsChosenInTheMenuHoldInTheRace) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Vrek::SoundManager::instance);
    EXPECT_TRUE(Vrek::SoundManager::instance->musicOn);
    for (const char* step :
         {"MainPanel/Buttons/Options", "OptionsPanel/Buttons/REAR VIEW MIRROR",
          "RearViewOptionsPanel/Card/Switch", "BackButton/Back",
          "OptionsPanel/Buttons/IN-RACE STANDINGS", "InGameStandingsOptionsPanel/Card/Switch",
          // From the standings, back goes to the main screen.
          "BackButton/Back", "MainPanel/Buttons/Options", "OptionsPanel/Buttons/ENGINE DAMAGE",
          "EngineOptionsPanel/Card/HIGH", "BackButton/Back", "OptionsPanel/Buttons/WHEEL DAMAGE",
          "WheelOptionsPanel/Card/HIGH", "BackButton/Back", "OptionsPanel/Buttons/AUDIO",
          "AudioOptionsPanel/Card/Music", "BackButton/Back",
          "OptionsPanel/Buttons/STEERING ASSIST"})
        ASSERT_TRUE(Press(step)) << step;
    ASSERT_TRUE(eng::testing::SetValue("MenuCanvas/ControlAssistPanel/Card/Assist", 0.25f));
    ASSERT_TRUE(Press("ControlAssistPanel/Card/Save"));
    EXPECT_EQ(Menu().state, MainMenu::State::Main);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RearViewEnabled", -1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("InRaceStandings", -1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("EngineDamage", -1), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("WheelDamage", -1), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("MusicOn", -1), 0);
    EXPECT_FALSE(Vrek::SoundManager::instance->musicOn);

    ASSERT_TRUE(StartDefaultQuickRace());
    EXPECT_FALSE(Vrek::SoundManager::instance->musicOn) << "the switch lasts across the load";
    const auto* mirror = eng::Entity::FindObjectOfType<Vrek::QelMirrorCamera>();
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->rearviewEnabled);
    ASSERT_NE(Vrek::RaceUI::instance.Get(), nullptr);
    ASSERT_TRUE(Vrek::RaceUI::instance->inRaceStandingsPanel);
    EXPECT_FALSE(Vrek::RaceUI::instance->inRaceStandingsPanel->ActiveSelf());
    const eng::Entity* player = eng::Entity::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const auto* input = player->GetComponent<Dravo::VehicleStandardInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->badEngineDamageLevel, 7) << "the thresholds of high engine damage";
    EXPECT_EQ(input->extremeEngineDamageLevel, 11);
    const auto* damage = player->GetComponent<Dravo::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_FLOAT_EQ(damage->wheelRemovalThreshold, 0.28f) << "a high wheel damage's thresholds";
    EXPECT_FLOAT_EQ(damage->wheelDamageThreshold, 0.23f);
    EXPECT_FLOAT_EQ(damage->nodeDamageRadius, 1.6f);
    EXPECT_FLOAT_EQ(damage->maxNodeRotation, 45);
    const auto* car = player->GetComponent<Dravo::VehicleController>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->steeringAssist);
    EXPECT_NEAR(car->steeringAssistRatio, 0.25f, 0.01f);
}

// The seams the game declares, as the game itself connects them: the menu reloads after a restore,
// a derby race answers the set-up panels, the HUD closes its set-up panel, a car handed to the AI
// gets its driver, the pause key pauses, and leaving the race discards its two-team context. (The
// hooks of the championships, the kit menu and the replay wait for those to be built; docs/shell.md
// lists them.)
TEST_F(QuickRaceFromBootTest, EverySeamTheShippedGameUsesIsConnected) {
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(Vrek::ShellHooks::ReloadAfterRestore()) << "the running menu reloaded";

    // The kit garage and back: its set-up panel closes through the set-up's hook.
    ASSERT_TRUE(Press("MainPanel/Buttons/KitGarage"));
    ASSERT_TRUE(InScene("KitMenu", 10));
    RunFrames(2);
    Vrek::MenuManager& kit = *Vrek::MenuManager::instance;
    kit.StartVehicleSetup();
    game::SetupHooks::ExitVehicleSetup();
    EXPECT_FALSE(kit.vehicleSetupPanel->ActiveSelf());

    // A single-driver championship from the kit garage: the AI's opponent level comes from it,
    // the scene loader's restart takes back a round handed over, and the exit discards it.
    ASSERT_TRUE(ClickAndWait("KitCanvas/MainPanel/Buttons/Championships"));
    ASSERT_TRUE(ClickAndWait("KitCanvas/ChampionshipSelectPanel/Actions/Start"));
    ASSERT_TRUE(InScene("Oval", 10));
    RunFrames(2);
    using Vrek::QelChampionshipManager;
    ASSERT_NE(QelChampionshipManager::Current(), nullptr);
    const auto level = Vrek::ChampionshipOpponents::Current();
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->opponentsEasy);
    const std::string driver = QelChampionshipManager::Current()->qelchampionshipRacers[0].name;
    QelChampionshipManager::Current()->SetPointsForRacer(driver, 15);
    ASSERT_TRUE(Vrek::QelSceneController::Current()->ReloadScene());
    EXPECT_EQ(QelChampionshipManager::Current()->GetPointsForRacer(driver), 0)
        << "the restarted round's points taken back";
    RunFrames(3);
    ASSERT_TRUE(RunUntil([] { return Vrek::RaceManager::instance->raceStarted; }, 15 * kSecond));
    eng::Input::FeedKey(eng::Key::Escape, true);
    RunFrames(1);
    eng::Input::FeedKey(eng::Key::Escape, false);
    RunFrames(1);
    ASSERT_TRUE(Click("RaceHUD/ChampionshipPausePanel/Exit"));
    RunFrames(1);
    ASSERT_TRUE(Click("RaceHUD/Prompts/ExitPrompt/Accept"));
    EXPECT_EQ(QelChampionshipManager::Current(), nullptr) << "discarded at once";
    EXPECT_FALSE(Vrek::ChampionshipOpponents::Current().has_value());
    ASSERT_TRUE(InScene("MainMenu25", 15));
    RunFrames(2);

    ASSERT_TRUE(StartDefaultQuickRace("Derby"));
    EXPECT_TRUE(game::SetupHooks::IsDemoDerby());
    EXPECT_FALSE(Vrek::ShellHooks::ReloadAfterRestore()) << "no menu in a race";
    Vrek::RaceUI& hud = *Vrek::RaceUI::instance;
    hud.CarSetups();
    ASSERT_TRUE(hud.setupsPanel->ActiveSelf());
    game::SetupHooks::ExitCarSetups();
    EXPECT_FALSE(hud.setupsPanel->ActiveSelf());

    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    ASSERT_TRUE(Click("RaceHUD/GridPanel/StartRace"));
    ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 15 * kSecond));
    eng::Entity& player = *eng::Entity::FindWithTag("Player");
    ASSERT_EQ(player.GetComponent<Vrek::AiDriverControl>(), nullptr);
    player.GetComponent<Vrek::Statistics>()->AIMode();
    EXPECT_NE(player.GetComponent<Vrek::AiDriverControl>(), nullptr) << "the AI took the wheel";

    eng::Input::FeedKey(eng::Key::Escape, true);
    RunFrames(1);
    eng::Input::FeedKey(eng::Key::Escape, false);
    RunFrames(1);
    ASSERT_EQ(race._raceState, Vrek::RaceState::Paused) << "the pause key";
    ASSERT_TRUE(Click("RaceHUD/PausePanel/Exit"));
    RunFrames(1);
    ASSERT_TRUE(Click("RaceHUD/Prompts/ExitPrompt/Accept"));
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr) << "discarded at once";
    ASSERT_TRUE(InScene("MainMenu25", 15));
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "is installed"));
}

}  // namespace
}  // namespace content
