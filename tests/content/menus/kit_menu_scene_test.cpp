/*
 * Checks the kit menu's data and its built scene against what the game registers, then feeds the
 * file readers broken input. KitMenuSceneTest registers the race content and the kit scene and
 * reads the shipped data through them, while KitFileTest writes small JSON files into a temporary
 * data root and calls the readers directly. The key helpers at the top serve the tests of the
 * shipped names, since items and settings share one preferences store and a clash would overwrite
 * a value. The broken-file tests check both sides of a refusal: what was kept and which line was
 * logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/menus/kit/kit_menu_data.h"
#include "content/menus/kit/kit_menu_scene.h"
#include "content/race/championship_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/championships/qel_championship_data.h"
#include "game/championships/qel_championship_titles.h"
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
using Titles = Vrek::QelChampionshipTitles;

// The set is kept by hand: a new fixed key has to be added here too, or a shipped name equal to it
// would pass these tests.
const std::set<std::string_view>& StoredKeys() {
    namespace k = game::keys;
    namespace r = Vrek::Keys;
    // Built on the first call and shared by later ones. It holds views, not copies, so the
    // constants must live as long as the program does.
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
                                                    Vrek::PlayerData::kPendingTrackKey,
                                                    Titles::kChampionshipWins,
                                                    Titles::kNZChampsWins};
    return keys;
}

// The title flags of the single-driver championships, stored keys too.
bool IsTitleKey(std::string_view name) {
    // Compares with a title's stored key, not with the championship name that Titles::KeyFor
    // takes.
    return std::any_of(Titles::kTitles.begin(), Titles::kTitles.end(),
                       [name](const auto& title) { return title.key == name; });
}

// These constants are matched as beginnings of a key, so an exact lookup in StoredKeys would not
// catch a name that merely starts with one. A name equal to a prefix counts as well.
bool IsPrefixedKey(std::string_view name) {
    // With a prefix "Rim", for example, both "Rim" and "Rim Shop" would be refused, while "My Rim"
    // would not.
    for (const std::string_view prefix :
         {Vrek::Keys::kBestTimePrefix, Vrek::KitKeys::kBodyColor, Vrek::KitKeys::kVehicleRim,
          Vrek::KitKeys::kCurrentBodyColor, Vrek::KitKeys::kCurrentRim}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

// Registers the content but leaves loading the scene to Load, so a test can write preferences
// first and see the menu open with them.
class KitMenuSceneTest : public eng::testing::EngineTest {
protected:
    // The base class sets the engine up before anything is registered with it. Player data is
    // static and outlives a test, so it is reset here; otherwise money or purchases of an earlier
    // test could reach the next one.
    void SetUp() override {
        EngineTest::SetUp();
        Vrek::PlayerData::ResetState();
        RegisterRaceContent();
        RegisterKitMenuScene();
    }

    // Runs two frames after the load so that the menu has started before a test reads it. The
    // reference belongs to the loaded scene, so it must not be used after another scene is loaded.
    // Preferences that the menu should open with have to be written before this call.
    MenuManager& Load() {
        EXPECT_TRUE(eng::SceneManager::LoadScene(MenuManager::kSceneName));
        RunFrames(2);
        return *MenuManager::instance;
    }
};

// The shipped kit file: every list offers something, the names are keys of one store and keep
// out of each other's way, and everything names what the game has.
TEST_F(KitMenuSceneTest, TheKitFileOffersWhatTheGameHas) {
    // Without an argument the reader takes its default file. An empty optional means the whole
    // file was refused, which differs from a file whose single entries were left out.
    const std::optional<KitMenuData> data = LoadKitMenuData();
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));
    ASSERT_FALSE(data->cars.empty());
    ASSERT_FALSE(data->tracks.empty());
    ASSERT_FALSE(data->events.empty());
    ASSERT_FALSE(data->paints.empty());
    ASSERT_FALSE(data->rims.empty());
    // One set for cars, tracks and events together, so a track may not share its name with a car
    // either. Paints and rims are not entered in it.
    std::set<std::string> names;
    bool ownedCar = false;
    for (const KitCarEntry& car : data->cars) {
        SCOPED_TRACE(car.name);
        ownedCar = ownedCar || car.unlocked;
        EXPECT_TRUE(names.insert(car.name).second) << "car names are unique";
        // The cast matters: std::isdigit is undefined for a negative char, which the first byte of
        // a non-ASCII name can be. The reader refuses such a name too, as the broken-entry test
        // below shows with "9 Lives".
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(car.name.front())));
        EXPECT_TRUE(eng::Assets::HasTemplate("PlayerVehicles/" + car.car));
        // The template name goes through the same checks as the display name, since either could
        // collide with a stored key. Only the display name has to be unique, so two entries may
        // offer the same car under different names.
        for (const std::string& key : {car.name, car.car}) {
            EXPECT_FALSE(StoredKeys().contains(key)) << key;
            EXPECT_FALSE(IsTitleKey(key)) << key;
            EXPECT_FALSE(eng::Assets::HasData("Championships/" + key)) << key;
            EXPECT_FALSE(IsPrefixedKey(key)) << key;
        }
    }
    EXPECT_TRUE(ownedCar) << "one car is the player's from the start";
    // Loops over pointers because a braced list of the vectors themselves would copy them both.
    for (const auto* list : {&data->tracks, &data->events}) {
        for (const KitRaceEntry& race : *list) {
            SCOPED_TRACE(race.name);
            EXPECT_TRUE(names.insert(race.name).second);
            EXPECT_FALSE(StoredKeys().contains(race.name));
            EXPECT_FALSE(IsTitleKey(race.name));
            EXPECT_FALSE(eng::Assets::HasData("Championships/" + race.name));
            EXPECT_FALSE(IsPrefixedKey(race.name));
            EXPECT_TRUE(eng::SceneManager::IsRegistered(race.scene));
        }
    }
    // A track can also be raced at night, in a scene whose name is the day scene's plus "Night":
    // "Oval" needs "OvalNight" registered as well.
    for (const KitRaceEntry& track : data->tracks)
        EXPECT_TRUE(eng::SceneManager::IsRegistered(track.scene + "Night")) << track.name;
    // An event names its sunset scene in full, unlike a track, whose suffix is added to the name.
    for (const KitRaceEntry& event : data->events)
        EXPECT_TRUE(event.scene.ends_with("Sunset")) << event.name;
    // A set, so several entries on one scene count once. The check is that both scenes are offered
    // and no other one is, not that there are exactly two entries.
    std::set<std::string> tracks;
    for (const KitRaceEntry& track : data->tracks)
        tracks.insert(track.scene);
    EXPECT_EQ(tracks, (std::set<std::string>{"Oval", "Speedway"})) << "a track per track file";
}

// A kit car races as the player's car, in materials of its own that the garage's model wears too,
// so a paint bought in the garage shows in the race.
TEST_F(KitMenuSceneTest, AGarageCarIsAPlayersCarInItsOwnMaterials) {
    // Loading the scene builds the garage's models and fills menuVehicles; the race side is then
    // read from the template of the same resource name.
    MenuManager& menu = Load();
    ASSERT_FALSE(menu.menuVehicles.empty());
    // Collects material addresses. Two cars sharing one body material would fail the insert below,
    // and painting one of them would repaint the other.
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
        // Body is dereferenced at once, so the template must have it; only the Shell below it is
        // checked for null.
        const auto* shell = carTemplate->GetTransform().Find("Body")->Find("Shell");
        ASSERT_NE(shell, nullptr);
        // Compares addresses, not looks: an equal copy of the material would pass by eye, but a
        // texture set on the garage's material would then never reach the race car.
        EXPECT_EQ(shell->GetEntity().GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  car.vehicleBody.Get());
        // The same check on the garage's own model, which closes the chain: template, model and
        // menu entry all point at one material.
        const auto* modelShell = car.vehicle->GetTransform().Find("Body")->Find("Shell");
        ASSERT_NE(modelShell, nullptr);
        EXPECT_EQ(modelShell->GetEntity().GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  car.vehicleBody.Get());
        EXPECT_TRUE(car.smallVehicleImage);
    }
    // Each item has a texture for every car, listed by the car's place in the sorted list.
    for (const auto* items : {&menu.bodyColors, &menu.rims}) {
        for (const MenuManager::VisualUpgrade& item : *items) {
            // Has to stop the test on a mismatch, because the loop below indexes visualUpgrade
            // with the car's index.
            ASSERT_EQ(item.visualUpgrade.size(), menu.menuVehicles.size()) << item.name;
            for (size_t i = 0; i < menu.menuVehicles.size(); ++i) {
                // Position alone links a texture to its car: with three cars, entry 2 must carry
                // the name of menuVehicles[2]. A list in file order instead of sorted order would
                // fail here.
                EXPECT_EQ(item.visualUpgrade[i].vehicle_name, menu.menuVehicles[i].name);
                EXPECT_TRUE(item.visualUpgrade[i].texture);
            }
            EXPECT_TRUE(item.priceText) << item.name;
        }
    }
    // Starts at 1 to compare each car with the one before it, so equal prices are allowed. The
    // order matters beyond display, as the texture lists are indexed by it.
    for (size_t i = 1; i < menu.menuVehicles.size(); ++i)
        EXPECT_LE(menu.menuVehicles[i - 1].price, menu.menuVehicles[i].price);
}

// Handles are listed by address and tested as set or unset. A control that the scene builder does
// not connect shows up here rather than when a player first opens its panel.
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
    // Stops the test if unset, since the next line dereferences it.
    ASSERT_TRUE(menu.physicsLevel);
    // Four options have the indexes 0 to 3, so the stored value 3 used in the next test selects
    // the last one.
    EXPECT_EQ(menu.physicsLevel->Options().size(), 4u) << "a fourth option for a custom set-up";
    EXPECT_TRUE(menu.accept && menu.cancel && menu.promptTitle && menu.promptText);
    EXPECT_EQ(menu.state, MenuManager::State::Main);
    // Index 0 is the cheapest car, because the list is sorted by price.
    EXPECT_EQ(menu.smallVehicle->GetTexture(), menu.menuVehicles[0].smallVehicleImage.Get())
        << "the car the player starts with";
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, ""));
}

// A stored custom set-up is the list's fourth option, so opening the menu leaves it as it is.
TEST_F(KitMenuSceneTest, AStoredCustomSetUpIsNotChanged) {
    // Written before Load, because the menu takes its settings from the store as it opens.
    eng::PlayerPrefs::SetInt("PhysicsLevel", 3);
    MenuManager& menu = Load();
    EXPECT_EQ(menu.physicsLevel->Value(), 3);
    // The store is checked as well as the control: filling a control can trigger its change
    // handler, and a handler that wrote back another level would lose the player's custom set-up.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("PhysicsLevel"), 3);
}

// The menu reads Escape itself and the canvas's navigator takes only the pad's B, so each goes
// back one screen, not two (which from the car screen would quit the game).
TEST_F(KitMenuSceneTest, EscapeAndThePadsBGoBackOneScreen) {
    MenuManager& menu = Load();
    // Both keys run on the same loaded menu, so the second round also needs the first to have
    // ended on the main screen with its key released.
    for (const eng::Key key : {eng::Key::Escape, eng::PadButtonKey(1)}) {
        // Puts the menu one screen below Main, so one step back ends exactly there and a second
        // one would show as a quit request.
        menu.VehicleSelect();
        eng::Input::FeedKey(key, true);
        // The press and the release each get a frame. The state is read after both, which leaves
        // time for a second reader of the key to act if there were one.
        RunFrames(1);
        eng::Input::FeedKey(key, false);
        RunFrames(1);
        EXPECT_EQ(menu.state, MenuManager::State::Main);
        EXPECT_FALSE(eng::Application::QuitRequested());
    }
}

// The shipped championships: one for each title, each a playable field on the game's tracks, with
// a price (some free), one difficulty, and an asset name no other stored key takes.
TEST_F(KitMenuSceneTest, TheChampionshipsFileHoldsEveryTitlesChampionship) {
    const auto championships = eng::Assets::LoadAll<Vrek::QelChampionshipData>("Championships");
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "Championships file"));
    // The equal count, the valid title names and their uniqueness below work together: with as
    // many championships as titles, none repeated and none unknown, no title is left without its
    // championship.
    ASSERT_EQ(championships.size(), Titles::kTitles.size());
    std::set<std::string> names;
    std::set<std::string> titles;
    std::set<std::string> drivers;
    int free = 0;
    for (size_t i = 0; i < championships.size(); ++i) {
        const Vrek::QelChampionshipData& data = *championships[i];
        SCOPED_TRACE(data.Name());
        // KeyFor gives an empty key for a name that is not a title, so a misspelt championship
        // name fails here.
        EXPECT_FALSE(Titles::KeyFor(data.championshipName).empty()) << "a title's name";
        EXPECT_TRUE(titles.insert(data.championshipName).second);
        // The asset name is what gets tested against stored keys, not the displayed
        // championshipName, which is only matched to its title.
        EXPECT_FALSE(StoredKeys().contains(data.Name()));
        EXPECT_FALSE(IsTitleKey(data.Name()));
        EXPECT_FALSE(IsPrefixedKey(data.Name()));
        EXPECT_TRUE(names.insert(data.Name()).second);
        EXPECT_GE(data.qelchampionshipRounds.size(), 2u);
        EXPECT_LE(data.qelchampionshipRounds.size(), 5u);
        for (const Vrek::QelChampionshipRound& round : data.qelchampionshipRounds) {
            // Stops the test on an unset track, as the next line reads its scene.
            ASSERT_TRUE(round.trackData);
            EXPECT_TRUE(eng::SceneManager::IsRegistered(round.trackData->scene));
            EXPECT_TRUE(round.raceType == Vrek::RaceType::Circuit ||
                        round.raceType == Vrek::RaceType::LapKnockout ||
                        round.raceType == Vrek::RaceType::Elimination);
        }
        const size_t field = data.qelchampionshipRacers.size();
        EXPECT_GE(field, 8u);
        EXPECT_LE(field, 16u);
        // Starts anew for each championship: a driver may race in several of them but only once in
        // each. The set named drivers, in contrast, gathers over all of them.
        std::set<std::string> inField;
        for (const Vrek::QelChampionshipRacer& racer : data.qelchampionshipRacers) {
            ASSERT_TRUE(racer.vehicle);
            const auto* stats = racer.vehicle->GetComponent<Vrek::Statistics>();
            ASSERT_NE(stats, nullptr);
            EXPECT_TRUE(inField.insert(stats->racerDetails.racerName).second) << "unique names";
            EXPECT_TRUE(racer.vehicle->CompareTag("Opponent"));
            // rfind with position 0 can match only at the start, so this tests for the prefix
            // "AIVehicles/" and does not search the rest of the path.
            EXPECT_EQ(eng::Assets::TemplatePathOf(*racer.vehicle).rfind("AIVehicles/", 0), 0u);
            drivers.insert(stats->racerDetails.racerName);
        }
        // Points and rewards are looked up by finishing place, so a field of 12 needs at least 12
        // of each. Longer tables are fine.
        EXPECT_GE(data.championshipPoints.size(), field);
        EXPECT_GE(data.qelchampionshipRewards.size(), field);
        // The three flags add up as 0 or 1 each, so a sum of 1 means exactly one difficulty is
        // set; none gives 0 and two give 2.
        EXPECT_EQ(data.opponentsEasy + data.opponentsMedium + data.opponentsHard, 1);
        // Adds 1 only when the price is 0 and the entry is unlocked; a price of 0 on a locked
        // championship does not count as free.
        free += data.price == 0 && data.unlocked;
    }
    EXPECT_GE(free, 1) << "some are free";
    EXPECT_LT(free, static_cast<int>(championships.size())) << "and some are bought";
    // One field holds at most 16, so this counts distinct names over all championships together.
    EXPECT_EQ(drivers.size(), 16u) << "a grid's worth of drivers of their own";
}

// Works without loading a scene. What a test file refers to, such as the Oval track or the Oval
// scene, has to be put in place by the test itself before the reader runs.
class KitFileTest : public testing::TempDataRootTest {
protected:
    // The shipped cars file and a track, for a championships file of the test's own.
    void CarsAndTrack() const {
        // Drivers name their car by an entry of the cars file, so the real one is copied into the
        // temporary root, where the reader looks for it.
        std::ifstream cars(ShippedDataRoot() / "cars/cars.json");
        Write("cars.json", std::string(std::istreambuf_iterator<char>(cars), {}));
        // Stored under "Tracks/Oval", which is what "track": "Oval" in a round refers to. No other
        // track is created, so "Moon" stays unknown.
        eng::Assets::CreateData<Vrek::QelTrackData>("Tracks/Oval").scene = "Oval";
    }
};

// A broken driver or championship is named in one error line and left out; the rest stands.
TEST_F(KitFileTest, ABrokenChampionshipIsLeftOutWithOneLine) {
    // Must come before the read: without cars, the reader stops with one warning, as the next test
    // shows, and reaches none of the faults below.
    CarsAndTrack();
    // A complete, valid body for two racers: two points and two rewards, the second one empty.
    // Each broken entry changes one thing about it.
    const std::string fine =
        R"("difficulty": "Easy", "rounds": [{"track": "Oval", "laps": 3}],
           "racers": ["Ann", "Bob"], "points": [3, 1], "rewards": [{"currency": 5}, {}])";
    // The change is put last and repeats a key that fine already holds, so the test relies on the
    // reader keeping the later value. "Level", for example, holds "Easy" and then "Insane", and is
    // judged by "Insane".
    const auto entry = [&fine](const std::string& asset, const std::string& change) {
        return R"({"asset": ")" + asset + R"(", "name": ")" + asset + R"( Champs", )" + fine +
               change + "}";
    };
    // Cid is dropped for an unknown car and the fourth driver for reusing the name Ann, which
    // leaves Ann and Bob. That is why the championship "Cid", whose field is Ann and Cid, fails
    // too: its second racer is no longer a known driver.
    Write("champs.json",
          R"({
      "drivers": [
        {"asset": "CarAnn", "name": "Ann", "number": "#1", "car": "Superstock", "paint": "#102030"},
        {"asset": "CarBob", "name": "Bob", "number": "#2", "car": "Superstock", "paint": "#203040"},
        {"asset": "CarCid", "name": "Cid", "number": "#3", "car": "Bicycle", "paint": "#203040"},
        {"asset": "CarDee", "name": "Ann", "number": "#4", "car": "Superstock", "paint": "#203040"}
      ],
      "championships": [)" +
              entry("Good", "") + "," + entry("Currency", "") + "," + entry("Taken", "") + "," +
              entry("NZChamps", "") + "," + entry("Good", "") + "," +
              entry("Moon", R"(, "rounds": [{"track": "Moon"}])") + "," +
              entry("Drift", R"(, "rounds": [{"track": "Oval", "raceType": "Drift"}])") + "," +
              entry("Cid", R"(, "racers": ["Ann", "Cid"])") + "," +
              entry("Twice", R"(, "racers": ["Ann", "Ann"])") + "," +
              entry("Short", R"(, "points": [3])") + "," +
              entry("Poor", R"(, "rewards": [{"currency": 5}])") + "," +
              entry("Level", R"(, "difficulty": "Insane")") + "]}");
    // The set passed in holds names already taken by other items. "NZChamps" is not in it, so that
    // one has to be caught by the reader's own list of keys; the second "Good" is caught because
    // the first has taken the name.
    const auto read = RegisterChampionships({"Taken", "Currency"}, "champs.json", "cars.json");
    // Twelve championships go in and eleven are refused. The test stops here on another count,
    // since read[0] follows.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Name(), "Good");
    EXPECT_EQ(read[0]->qelchampionshipRacers.size(), 2u);
    // The indexes are places in the file and count refused entries too: "Level" is
    // championships[11] although only one championship before it was kept.
    for (const char* line :
         {"drivers[2].car must name a car of the cars file; the driver is left out",
          "drivers[3].name is used by another driver; the driver is left out",
          "championships[1].asset is a key the game already stores",
          "championships[2].asset is a key the game already stores",
          "championships[3].asset is a key the game already stores",
          "championships[4].asset is a key the game already stores",
          "championships[5].rounds[0].track must name a track scene of the game",
          "championships[6].rounds[0].raceType must be Circuit, LapKnockout or Elimination",
          "championships[7].racers[1] must name a driver of the file",
          "championships[8].racers[1] is listed twice",
          "championships[9].points must hold 2 to 16 numbers, not 1",
          "championships[10].rewards must hold a reward for every finishing position",
          "championships[11].difficulty must be Easy, Medium or Hard"}) {
        EXPECT_TRUE(LogContains(eng::LogLevel::Error,
                                std::string("Championships file champs.json: ") + line))
            << line;
    }
}

TEST_F(KitFileTest, AChampionshipsFileThatCannotBeReadGivesNone) {
    Write("champs.json", R"({"drivers": []})");
    // No cars file has been written yet. That is noticed before the championships list is looked
    // for, so the line is about cars although the list is absent as well.
    EXPECT_TRUE(RegisterChampionships({}, "champs.json", "cars.json").empty());
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning,
                            "Championships file champs.json: no car is registered; its drivers "
                            "and championships are left out"))
        << "without cars: one line, not one for each driver";
    // With cars in place, the same champs.json now gets far enough to be refused for its absent
    // championships list.
    CarsAndTrack();
    EXPECT_TRUE(RegisterChampionships({}, "none.json", "cars.json").empty());
    EXPECT_TRUE(RegisterChampionships({}, "champs.json", "cars.json").empty());
    EXPECT_TRUE(LogContains(eng::LogLevel::Error,
                            "Championships file champs.json: championships is missing"));
}

// A broken entry is named in one error line and left out; the rest stands.
TEST_F(KitFileTest, ABrokenEntryIsLeftOutWithOneLine) {
    // An empty builder is enough, as only the registration is looked up and the scene is never
    // loaded.
    eng::SceneManager::Register("Oval", -1, [](eng::Scene&) {});
    // The faults cover one rule each. The track "Fine" clashes with the first car, which shows
    // that names are shared across lists, and the second paint differs in name but repeats the ID
    // 1. The empty rims list is accepted: a list must be present but may hold nothing.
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
    // Of four cars, four tracks, one event and two paints, one car, one track and one paint
    // remain.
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

// An absent list refuses the whole file, while an empty one does not: cars is empty here, yet the
// error is about tracks. A file that does not exist gives an empty optional in the same way.
TEST_F(KitFileTest, AFileWithoutItsListsGivesNothing) {
    Write("kit.json", R"({"cars": []})");
    EXPECT_FALSE(LoadKitMenuData("kit.json").has_value());
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Kit file kit.json: tracks is missing"));
    EXPECT_FALSE(LoadKitMenuData("none.json").has_value());
}

}  // namespace
}  // namespace content
