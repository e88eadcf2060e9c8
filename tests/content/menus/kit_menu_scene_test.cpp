#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/menus/kit/kit_menu_data.h"
#include "content/menus/kit/kit_menu_scene.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/common/pref_keys.h"
#include "game/common/race_keys.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/menu_keys.h"
#include "game/race/progress_tracker.h"
#include "game/race/statistics.h"
#include "game/shell/player_data.h"
#include "game/vehicles/physics/qel_setups.h"
#include "tests/content/temp_data_root.h"

namespace content {
namespace {

using Vrek::MenuManager;

// Every key the game keeps in the preferences store under a fixed name: an item named so would
// overwrite it (or be unlocked by it).
const std::set<std::string_view>& StoredKeys() {
    namespace k = game::keys;
    namespace r = Vrek::Keys;
    static const std::set<std::string_view> keys = {k::kInRaceStandings,
                                                    k::kRearViewEnabled,
                                                    k::kEngineDamage,
                                                    k::kWheelDamage,
                                                    k::kSteeringAssist,
                                                    k::kPhysicsLevel,
                                                    k::kDerbyPhysicsLevel,
                                                    k::kAiDifficulty,
                                                    k::kTiltSteer,
                                                    k::kMobileControlType,
                                                    k::kAutoAcceleration,
                                                    k::kMasterVolume,
                                                    k::kMusicVolume,
                                                    k::kMusicOn,
                                                    k::kSfxOn,
                                                    k::kGraphicLevel,
                                                    k::kResolution,
                                                    r::kPlayerName,
                                                    r::kPlayerTeam,
                                                    r::kPlayerVehicle,
                                                    r::kPlayerPole,
                                                    r::kDemoDerby,
                                                    r::kOpponents,
                                                    r::kLaps,
                                                    r::kRaceType,
                                                    r::kDontUseRedLights,
                                                    r::kDontGetAgro,
                                                    Vrek::MenuKeys::kTeamsIndex,
                                                    Vrek::MenuKeys::kSSTeamsIndex,
                                                    Vrek::MenuKeys::kDerbyTeamsIndex,
                                                    Vrek::MenuKeys::kVehicle1,
                                                    Vrek::KitKeys::kFirstTimePlayed,
                                                    Vrek::KitKeys::kUpgradedSave,
                                                    Vrek::KitKeys::kSelectedVehicle,
                                                    Vrek::KitKeys::kCurrency,
                                                    Vrek::PlayerData::kPendingWinningsKey,
                                                    Vrek::PlayerData::kPendingVehicleKey,
                                                    Vrek::PlayerData::kPendingTrackKey};
    return keys;
}

bool IsPrefixedKey(std::string_view name) {
    for (const std::string_view prefix :
         {Vrek::Keys::kBestTimePrefix, Vrek::KitKeys::kBodyColor, Vrek::KitKeys::kVehicleRim,
          Vrek::KitKeys::kCurrentBodyColor, Vrek::KitKeys::kCurrentRim}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

class KitMenuSceneTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Vrek::PlayerData::ResetState();
        RegisterRaceContent();
        RegisterKitMenuScene();
    }

    MenuManager& Load() {
        EXPECT_TRUE(eng::SceneManager::LoadScene(MenuManager::kSceneName));
        RunFrames(2);
        return *MenuManager::instance;
    }
};

// The shipped kit file: every list offers something, the names are keys of one store and keep
// out of each other's way, and everything names what the game has.
TEST_F(KitMenuSceneTest, TheKitFileOffersWhatTheGameHas) {
    const std::optional<KitMenuData> data = LoadKitMenuData();
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));
    ASSERT_FALSE(data->cars.empty());
    ASSERT_FALSE(data->tracks.empty());
    ASSERT_FALSE(data->events.empty());
    ASSERT_FALSE(data->paints.empty());
    ASSERT_FALSE(data->rims.empty());
    std::set<std::string> names;
    bool ownedCar = false;
    for (const KitCarEntry& car : data->cars) {
        SCOPED_TRACE(car.name);
        ownedCar = ownedCar || car.unlocked;
        EXPECT_TRUE(names.insert(car.name).second) << "car names are unique";
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(car.name.front())));
        EXPECT_TRUE(eng::Assets::HasTemplate("PlayerVehicles/" + car.car));
        for (const std::string& key : {car.name, car.car}) {
            EXPECT_FALSE(StoredKeys().contains(key)) << key;
            EXPECT_FALSE(IsPrefixedKey(key)) << key;
        }
    }
    EXPECT_TRUE(ownedCar) << "one car is the player's from the start";
    for (const auto* list : {&data->tracks, &data->events}) {
        for (const KitRaceEntry& race : *list) {
            SCOPED_TRACE(race.name);
            EXPECT_TRUE(names.insert(race.name).second);
            EXPECT_FALSE(StoredKeys().contains(race.name));
            EXPECT_FALSE(IsPrefixedKey(race.name));
            EXPECT_TRUE(eng::SceneManager::IsRegistered(race.scene));
        }
    }
    for (const KitRaceEntry& track : data->tracks)
        EXPECT_TRUE(eng::SceneManager::IsRegistered(track.scene + "Night")) << track.name;
    for (const KitRaceEntry& event : data->events)
        EXPECT_TRUE(event.scene.ends_with("Sunset")) << event.name;
    std::set<std::string> tracks;
    for (const KitRaceEntry& track : data->tracks)
        tracks.insert(track.scene);
    EXPECT_EQ(tracks, (std::set<std::string>{"Oval", "Speedway"})) << "a track per track file";
}

// A kit car races as the player's car, in materials of its own that the garage's model wears too,
// so a paint bought in the garage shows in the race.
TEST_F(KitMenuSceneTest, AGarageCarIsAPlayersCarInItsOwnMaterials) {
    MenuManager& menu = Load();
    ASSERT_FALSE(menu.menuVehicles.empty());
    std::set<const eng::Material*> bodies;
    for (const MenuManager::MenuVehicle& car : menu.menuVehicles) {
        SCOPED_TRACE(car.name);
        const auto carTemplate = eng::Assets::LoadTemplate("PlayerVehicles/" + car.resourceName);
        ASSERT_TRUE(carTemplate);
        EXPECT_TRUE(carTemplate->CompareTag("Player"));
        EXPECT_NE(carTemplate->GetComponent<Vrek::Statistics>(), nullptr);
        EXPECT_NE(carTemplate->GetComponent<Vrek::ProgressTracker>(), nullptr);
        EXPECT_NE(carTemplate->GetComponent<Dravo::QelSetups>(), nullptr);
        ASSERT_TRUE(car.vehicleBody);
        ASSERT_TRUE(car.VehicleRims);
        EXPECT_TRUE(bodies.insert(car.vehicleBody.Get()).second) << "a body of its own";
        const auto* shell = carTemplate->GetTransform().Find("Body")->Find("Shell");
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->GetEntity().GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  car.vehicleBody.Get());
        const auto* modelShell = car.vehicle->GetTransform().Find("Body")->Find("Shell");
        ASSERT_NE(modelShell, nullptr);
        EXPECT_EQ(modelShell->GetEntity().GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  car.vehicleBody.Get());
        EXPECT_TRUE(car.smallVehicleImage);
    }
    // Each item has a texture for every car, listed by the car's place in the sorted list.
    for (const auto* items : {&menu.bodyColors, &menu.rims}) {
        for (const MenuManager::VisualUpgrade& item : *items) {
            ASSERT_EQ(item.visualUpgrade.size(), menu.menuVehicles.size()) << item.name;
            for (size_t i = 0; i < menu.menuVehicles.size(); ++i) {
                EXPECT_EQ(item.visualUpgrade[i].vehicle_name, menu.menuVehicles[i].name);
                EXPECT_TRUE(item.visualUpgrade[i].texture);
            }
            EXPECT_TRUE(item.priceText) << item.name;
        }
    }
    for (size_t i = 1; i < menu.menuVehicles.size(); ++i)
        EXPECT_LE(menu.menuVehicles[i - 1].price, menu.menuVehicles[i].price);
}

TEST_F(KitMenuSceneTest, TheSceneCarriesEveryPanelAndControl) {
    MenuManager& menu = Load();
    for (const eng::Handle<eng::Entity>* panel :
         {&menu.mainPanel, &menu.vehicleSelectPanel, &menu.trackSelectPanel, &menu.customizePanel,
          &menu.settingsPanel, &menu.loadingPanel, &menu.championshipSelectPanel,
          &menu.specialEventSelectPanel, &menu.saveGameLoadingPanel, &menu.trophyRoomPanel,
          &menu.infoPanel, &menu.vehicleWinPanel, &menu.vehicleSetupPanel, &menu.promptPanel,
          &menu.colorsPanel, &menu.vehicleStats})
        EXPECT_TRUE(*panel);
    for (const eng::Handle<eng::Image>* image :
         {&menu.smallVehicle, &menu.smallVehicleTrackUI, &menu.smallVehicleSpecialEventUI,
          &menu.smallVehicleTrophyRoomUI, &menu.smallVehicleChampionshipUI, &menu.loadingBar})
        EXPECT_TRUE(*image);
    EXPECT_TRUE(menu.playerName && menu.masterVolume && menu.musicVolume && menu.graphicLevel &&
                menu.changeResolution && menu.changeAIDifficulty && menu.mobileTouchSteer &&
                menu.mobileTiltSteer && menu.mobileAutoAcceleration && menu.QelTiltSteer);
    ASSERT_TRUE(menu.physicsLevel);
    EXPECT_EQ(menu.physicsLevel->Options().size(), 4u) << "a fourth option for a custom set-up";
    EXPECT_TRUE(menu.accept && menu.cancel && menu.promptTitle && menu.promptText);
    EXPECT_EQ(menu.state, MenuManager::State::Main);
    EXPECT_EQ(menu.smallVehicle->GetTexture(), menu.menuVehicles[0].smallVehicleImage.Get())
        << "the car the player starts with";
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));
}

// A stored custom set-up is the list's fourth option, so opening the menu leaves it as it is.
TEST_F(KitMenuSceneTest, AStoredCustomSetUpIsNotChanged) {
    eng::PlayerPrefs::SetInt("PhysicsLevel", 3);
    MenuManager& menu = Load();
    EXPECT_EQ(menu.physicsLevel->Value(), 3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PhysicsLevel"), 3);
}

// The menu reads Escape itself and the canvas's navigator takes only the pad's B, so each goes
// back one screen, not two (which from the car screen would quit the game).
TEST_F(KitMenuSceneTest, EscapeAndThePadsBGoBackOneScreen) {
    MenuManager& menu = Load();
    for (const eng::Key key : {eng::Key::Escape, eng::PadButtonKey(1)}) {
        menu.VehicleSelect();
        eng::Input::FeedKey(key, true);
        RunFrames(1);
        eng::Input::FeedKey(key, false);
        RunFrames(1);
        EXPECT_EQ(menu.state, MenuManager::State::Main);
        EXPECT_FALSE(eng::Application::QuitRequested());
    }
}

class KitFileTest : public testing::TempDataRootTest {};

// A broken entry is named in one error line and left out; the rest stands.
TEST_F(KitFileTest, ABrokenEntryIsLeftOutWithOneLine) {
    eng::SceneManager::Register("Oval", -1, [](eng::Scene&) {});
    Write("kit.json", R"({
      "cars": [
        {"car": "Superstock", "name": "Fine", "paint": "#102030", "unlocked": true},
        {"car": "HQ", "name": "9 Lives", "paint": "#102030"},
        {"car": "Volvo", "name": "Fine", "paint": "#102030"},
        {"car": "Integra", "name": "Bad Paint", "paint": "red"}
      ],
      "tracks": [
        {"name": "Home", "scene": "Oval"},
        {"name": "Away", "scene": "Moon"},
        {"name": "Fast", "scene": "Oval", "raceType": "Rally"},
        {"name": "Fine", "scene": "Oval"}
      ],
      "events": [{"name": "Dusk", "scene": "Oval", "unlocked": "yes"}],
      "paints": [{"name": "Red", "ID": 1, "color": "#FF0000"}, {"name": "Red again", "ID": 1,
                  "color": "#FF0000"}],
      "rims": []
    })");
    const std::optional<KitMenuData> data = LoadKitMenuData("kit.json");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->cars.size(), 1u);
    EXPECT_EQ(data->tracks.size(), 1u);
    EXPECT_TRUE(data->events.empty());
    EXPECT_EQ(data->paints.size(), 1u);
    for (const char* line :
         {"Kit file kit.json: cars[1].name must not start with a digit; it is left out",
          "Kit file kit.json: cars[2].name is used by another item; it is left out",
          "Kit file kit.json: cars[3].paint must be a colour written #RRGGBB; it is left out",
          "Kit file kit.json: tracks[1].scene is not a scene of the game; it is left out",
          "Kit file kit.json: tracks[2].raceType must name a race type; it is left out",
          "Kit file kit.json: tracks[3].name is used by another item; it is left out",
          "Kit file kit.json: events[0].unlocked must be true or false; it is left out",
          "Kit file kit.json: paints[1].ID is used by another item; it is left out"})
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, line)) << line;
}

TEST_F(KitFileTest, AFileWithoutItsListsGivesNothing) {
    Write("kit.json", R"({"cars": []})");
    EXPECT_FALSE(LoadKitMenuData("kit.json").has_value());
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Kit file kit.json: tracks is missing"));
    EXPECT_FALSE(LoadKitMenuData("none.json").has_value());
}

}  // namespace
}  // namespace content
