/*
 * Plays one long session through clicks on the real screens: buy a car, a paint and a track in the
 * kit garage, race at night, collect the reward and start the game again on the same data. The
 * steps build on each other, so most of them are ASSERTs that end the test at the first failure.
 * Money ties them together: the balance is worked out from prices and finishing place and compared
 * with both the live value and the stored one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/local_game_services.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/common/car_control.h"
#include "game/menus/kit/menu_manager.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/shell/player_data.h"
#include "game/shell/player_info.h"
#include "tests/content/menus/played_game_test.h"

namespace content {
namespace {

using Vrek::MenuManager;

constexpr int kCarIndex = 1;    // the second cheapest car
// Serves both as the number in the button's name and as the index into bodyColors, so the two
// orders must agree.
constexpr int kPaintId = 1;     // its second paint
constexpr int kTrackIndex = 1;  // the track raced at night
constexpr int kOpponents = 3;
// What the race pays per finishing place (the track scenes' table).
constexpr int kRewards[] = {5000, 3000, 2000, 1500, 1000, 750, 500, 250};

// The game as the executable starts it, from the main menu into the kit garage and a race.
class KitRaceFromMainMenuTest : public testing::PlayedGameTest {
protected:
    // The start is a function of its own because the test runs it a second time after resetting
    // the engine.
    void SetUp() override {
        PlayedGameTest::SetUp();
        StartTheGame();
    }

    // Clears the static player data, so whatever is found after the second start must have come
    // from the data folder. Scenes and services are registered again for the fresh engine.
    void StartTheGame() {
        PlayerInfo::ResetState();
        Vrek::PlayerData::ResetState();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }

    bool Kit(const std::string& path) { return ClickAndWait("KitCanvas/" + path); }

    // Returns false at the first step that fails, so the caller's ASSERT reports it. The two
    // frames let the menu start before Menu() is read.
    bool IntoTheKitGarage() {
        if (!ClickAndWait("MenuCanvas/MainPanel/Buttons/KitGarage")) return false;
        if (!InScene("KitMenu", 10)) return false;
        RunFrames(2);
        return true;
    }

    // Looks the instance up on each call, since the kit scene is loaded several times in the test
    // and a kept reference would point at the menu of an earlier load.
    static MenuManager& Menu() { return *MenuManager::instance; }
};

TEST_F(KitRaceFromMainMenuTest, ABoughtCarPaintedAndRacedAtNightComesHomeWithItsReward) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(IntoTheKitGarage());
    const int start = Vrek::PlayerData::currency;
    EXPECT_EQ(start, 100000);

    // A car: bought, chosen, then painted.
    ASSERT_TRUE(Kit("MainPanel/Buttons/Vehicles"));
    ASSERT_TRUE(Kit("Next"));
    // A copy from before the purchase: its unlocked flag stays false, so the check after buying
    // reads the menu's list again.
    const MenuManager::MenuVehicle car = Menu().menuVehicles[kCarIndex];
    ASSERT_FALSE(car.unlocked);
    ASSERT_TRUE(Kit("VehicleSelectPanel/Actions/Buy"));
    ASSERT_TRUE(Kit("PromptPanel/Card/Accept"));
    ASSERT_TRUE(Menu().menuVehicles[kCarIndex].unlocked);
    ASSERT_TRUE(Kit("VehicleSelectPanel/Actions/Choose"));
    EXPECT_EQ(Menu().state, MenuManager::State::Main);
    ASSERT_TRUE(Kit("MainPanel/Buttons/Vehicles"));
    EXPECT_EQ(Menu().vehicleIndex, kCarIndex) << "the chosen car";
    ASSERT_TRUE(Kit("VehicleSelectPanel/Actions/Customize"));
    ASSERT_TRUE(Kit("CustomizePanel/Colors/Item" + std::to_string(kPaintId)));
    const MenuManager::VisualUpgrade paint = Menu().bodyColors[kPaintId];
    // Kept as an address to recognise the same texture on the car in the race.
    const eng::Texture* painted = paint.visualUpgrade[kCarIndex].texture.Get();
    ASSERT_TRUE(Kit("CustomizePanel/Actions/Buy"));
    ASSERT_TRUE(Kit("PromptPanel/Card/Accept"));
    EXPECT_EQ(Menu().state, MenuManager::State::VehicleSelect);
    // The copied entry still refers to the shared body material, so the new paint shows through
    // it.
    EXPECT_EQ(car.vehicleBody->MainTexture().Get(), painted);
    ASSERT_TRUE(Kit("VehicleSelectPanel/Back"));

    // A track raced at night, with three opponents.
    ASSERT_TRUE(Kit("MainPanel/Buttons/Tracks"));
    ASSERT_TRUE(Kit("Next"));
    const MenuManager::MenuTrack track = Menu().menuTracks[kTrackIndex];
    ASSERT_EQ(track.dayornight, 1);
    ASSERT_TRUE(Kit("TrackSelectPanel/Actions/Buy"));
    ASSERT_TRUE(Kit("PromptPanel/Card/Accept"));
    ASSERT_TRUE(Menu().menuTracks[kTrackIndex].unlocked);
    // Lowers the count one click at a time. A click that fails ends the test, so the loop cannot
    // run on forever.
    while (Menu().menuTracks[kTrackIndex].aiCount > kOpponents)
        ASSERT_TRUE(Kit("TrackSelectPanel/Track/Opponents/Less"));
    const int spent = car.price + paint.price + track.price;
    EXPECT_EQ(Vrek::PlayerData::currency, start - spent);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), start - spent);

    // Subscribed before the race is started, so the single lap is set as the scene loads. Scenes
    // without a race manager are passed over, and the subscription is dropped once the race scene
    // is up.
    const int laps = eng::SceneManager::SubscribeSceneLoaded([](eng::Scene&) {
        if (Vrek::RaceManager* race = Vrek::RaceManager::instance.Get()) race->totalLaps = 1;
    });
    ASSERT_TRUE(Kit("TrackSelectPanel/Actions/Race"));
    ASSERT_TRUE(InScene(track.sceneName + "Night", 10));
    eng::SceneManager::UnsubscribeSceneLoaded(laps);
    RunFrames(2);

    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    EXPECT_EQ(race.totalRacers, kOpponents + 1);
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Vrek::Statistics>().size(), kOpponents + 1u);
    eng::Entity* player = eng::Entity::FindWithTag(Vrek::kPlayerTag);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(race.playerCar->Name(), car.resourceName);
    const auto* shell = player->GetTransform().Find("Body")->Find("Shell");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(
        shell->GetEntity().GetComponent<eng::MeshRenderer>()->SharedMaterial()->MainTexture().Get(),
        painted)
        << "the paint bought in the garage shows in the race";
    // The AI takes the player's seat.
    if (auto* input = player->GetComponent<Vrek::PlayerInputControl>()) eng::Destroy(*input);
    ASSERT_NE(Vrek::AiDriverControl::AddTo(*player), nullptr);
    RunFrames(1);

    // Without a two-team context the countdown starts at once.
    ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 15 * kSecond));
    ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, 150 * kSecond));
    const int place = player->GetComponent<Vrek::Statistics>()->rank;
    ASSERT_GE(place, 1);
    ASSERT_LE(place, kOpponents + 1);
    // Places count from 1 and the table from 0: second place reads kRewards[1], which is 3000. The
    // checks above keep the place within 1 to 4.
    const int reward = kRewards[place - 1];
    // The reward waits in winnings and reaches the balance only when the garage is opened again.
    EXPECT_EQ(Vrek::PlayerData::winnings, reward);
    const std::string results = "RaceHUD/RaceCompletePanel/RaceResults/";
    ASSERT_TRUE(ClickWhenShown(results + "CalculateResultsButtons/CalculateResults"));
    ASSERT_TRUE(ClickWhenShown(results + "RaceResultsButtons/Continue"));
    ASSERT_TRUE(InScene("MainMenu25", 15));
    RunFrames(2);

    // Back in the garage the reward is paid in, once.
    ASSERT_TRUE(IntoTheKitGarage());
    // For second place this is 100000 less the three prices plus 3000.
    const int balance = start - spent + reward;
    EXPECT_EQ(Vrek::PlayerData::currency, balance);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), balance);

    // The next time the game starts, on the same data folder: the purchases and the paint stay.
    eng::testing::ResetEngineForTest(DataDir());
    StartTheGame();
    ASSERT_TRUE(eng::SceneManager::LoadScene(MenuManager::kSceneName));
    RunFrames(2);
    // The garage has now been opened once more, so an unchanged balance also shows that the reward
    // was not paid a second time.
    EXPECT_EQ(Vrek::PlayerData::currency, balance);
    EXPECT_TRUE(Menu().menuVehicles[kCarIndex].unlocked);
    EXPECT_TRUE(Menu().menuTracks[kTrackIndex].unlocked);
    EXPECT_EQ(Menu().vehicleIndex, kCarIndex);
    EXPECT_EQ(Menu().menuVehicles[kCarIndex].vehicleBody->MainTexture().Get(),
              Menu().bodyColors[kPaintId].visualUpgrade[kCarIndex].texture.Get());
    EXPECT_EQ(Menu().playerCurrency->GetText(), MenuManager::CreditText(balance));
}

}  // namespace
}  // namespace content
