#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/race/team_assets.h"
#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/coin_flip.h"
#include "game/championships/quick_race_manager.h"
#include "game/menus/main_menu.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/shell/player_info.h"

namespace content {
namespace {

using eng::testing::Click;
using Vrek::MainMenu;

constexpr int kSecond = 60;

// The game as the executable starts it, played through the menu's widgets.
class QuickRaceFromBootTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerInfo::ResetState();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }

    bool InScene(std::string_view name, int seconds) {
        return RunUntil([name] { return eng::SceneManager::ActiveSceneName() == name; },
                        seconds * kSecond);
    }

    // Clicks a widget of the menu's canvas and lets a frame pass.
    bool Press(const std::string& path) {
        const bool clicked = Click("MenuCanvas/" + path);
        RunFrames(1);
        return clicked;
    }

    static MainMenu& Menu() { return *MainMenu::instance; }
};

// From build index 0: superstock, the second track at night, the own team and the opponent moved
// on by their arrows, the third car, heads; then the race scene with what was chosen.
TEST_F(QuickRaceFromBootTest, TheMenuHandsTheRaceItsTeamsCarPoleAndTimeOfDay) {
    eng::SceneManager::LoadScene(0);
    ASSERT_TRUE(InScene("MainMenu25", 20));
    RunFrames(2);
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

    const auto& ownTeam = *Menu().menuTeams[10].teamData;
    const auto& opponent = *Menu().menuTeams[3].teamData;
    const std::string car = TeamCarName(ownTeam.Name(), 2);
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerTeam"), ownTeam.Name());
    EXPECT_EQ(eng::PlayerPrefs::GetString("PlayerVehicle"), car);
    ASSERT_TRUE(Press("CoinFlipPanel/Toss/StartRace"));
    ASSERT_TRUE(InScene(Menu().menuTracks[1].sceneName + "Night", 10));
    RunFrames(2);

    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->playerPole, pole);
    ASSERT_NE(Vrek::QuickRaceManager::Current(), nullptr);
    EXPECT_EQ(Vrek::QuickRaceManager::Current()->team1->teamsName, ownTeam.teamsName);
    EXPECT_EQ(Vrek::QuickRaceManager::Current()->team2->teamsName, opponent.teamsName);
    const eng::Entity* player = eng::Entity::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), car);
    std::set<std::string> teams;
    for (const auto* stats : eng::Entity::FindObjectsOfType<Vrek::Statistics>())
        teams.insert(stats->racerDetails.trackCode);
    EXPECT_EQ(teams.size(), 2u) << "the two chosen teams, four cars each";
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Vrek::Statistics>().size(), 8u);
}

}  // namespace
}  // namespace content
