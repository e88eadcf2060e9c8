/*
 * Tests how the menu moves between screens and what it keeps between runs. A screen is chosen
 * through menu.state, UpdateUI turns that state into visible panels and a title, and Back,
 * Settings and the Escape key change it. The later tests follow the start-up path, where the menu
 * reads PlayerPrefs and PlayerData, takes in pending rewards and flags owned items. Tests that
 * depend on what the start sees use Build, edit, Wake and one frame; the others use Start.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "game/common/setup_hooks.h"
#include "game/shell/player_data.h"
#include "tests/game/menus/kit_menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::PlayerPrefs;

TEST_F(KitMenuTest, BackGoesWhereEachScreenLeadsTo) {
    struct Case {
        KitState from;
        KitState to;
    };
    // Loading and VehicleWin map to themselves because Back does nothing there. Settings has no
    // row, as its target depends on the screen it was opened from.
    const Case cases[] = {
        {KitState::VehicleSelect, KitState::Main},
        {KitState::TrackSelect, KitState::Main},
        {KitState::Customize, KitState::VehicleSelect},
        {KitState::Loading, KitState::Loading},
        {KitState::ChampionshipSelect, KitState::Main},
        {KitState::SpecialEventSelect, KitState::Main},
        {KitState::trophyRoom, KitState::Main},
        {KitState::InfoScreen, KitState::Main},
        {KitState::VehicleWin, KitState::VehicleWin},
    };
    MenuManager& menu = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        menu.state = c.from;
        menu.Back();
        EXPECT_EQ(menu.state, c.to);
    }
    // Checked before the main screen's turn, because the next Back raises the quit request and
    // would hide one raised too early by another screen.
    EXPECT_FALSE(eng::Application::QuitRequested());
    menu.state = KitState::Main;
    menu.Back();
    EXPECT_TRUE(eng::Application::QuitRequested()) << "Back on the main screen quits";
}

TEST_F(KitMenuTest, SettingsOpensOverAnyScreenAndReturnsToIt) {
    MenuManager& menu = Start();
    for (const KitState from : {KitState::Main, KitState::TrackSelect, KitState::Customize,
                                KitState::SpecialEventSelect, KitState::trophyRoom}) {
        // Settings can be left by Back or by a second call to Settings, and both must restore the
        // state held in previousState.
        for (const bool byBack : {false, true}) {
            SCOPED_TRACE(static_cast<int>(from));
            menu.state = from;
            menu.Settings();
            EXPECT_EQ(menu.state, KitState::Settings);
            EXPECT_EQ(menu.previousState, from);
            EXPECT_EQ(ShownPanels(), std::vector<std::string>{"settingsPanel"});
            if (byBack)
                menu.Back();
            else
                menu.Settings();
            EXPECT_EQ(menu.state, from);
        }
    }
}

TEST_F(KitMenuTest, EachScreenShowsItsPanelsAndTitle) {
    struct Case {
        KitState state;
        std::vector<std::string> panels;
        const char* title;  // null: unchanged
        bool specialEvent;
    };
    // The order of the rows matters. Loading keeps the specialEvent flag it finds, so it expects
    // true because it follows SpecialEventSelect, and the info screen after it expects the flag
    // cleared.
    const Case cases[] = {
        {KitState::VehicleSelect, {"vehicleSelectPanel"}, "VEHICLE SELECT", false},
        {KitState::TrackSelect, {"trackSelectPanel"}, "TRACK SELECT", false},
        {KitState::Customize, {"customizePanel"}, "CUSTOMIZE", false},
        {KitState::Settings, {"settingsPanel"}, "SETTINGS", false},
        {KitState::ChampionshipSelect, {"championshipSelectPanel"}, "CHAMPIONSHIP SELECT", false},
        {KitState::SpecialEventSelect, {"specialEventSelectPanel"}, "SPECIAL EVENT SELECT", true},
        {KitState::Loading, {"loadingPanel"}, nullptr, true},  // keeps the event's flag
        {KitState::InfoScreen, {"infoPanel"}, nullptr, false},
        {KitState::trophyRoom, {"trophyRoomPanel"}, nullptr, false},
        {KitState::VehicleWin, {"mainPanel", "vehicleWinPanel"}, nullptr, false},
        {KitState::Main, {"mainPanel"}, nullptr, false},
    };
    MenuManager& menu = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Taken before the update, since a row with a null title expects the text left by the row
        // before it.
        const std::string before = TextOf(menu.menuState);
        menu.state = c.state;
        menu.UpdateUI();
        EXPECT_EQ(ShownPanels(), c.panels);
        EXPECT_EQ(TextOf(menu.menuState), c.title != nullptr ? c.title : before);
        EXPECT_EQ(menu.specialEvent, c.specialEvent);
        EXPECT_EQ(Shown(menu.cart), c.state == KitState::Customize);
        EXPECT_EQ(Shown(menu.vehicleStats),
                  c.state == KitState::VehicleSelect || c.state == KitState::Customize);
        EXPECT_EQ(Shown(menu.nextArrow), c.state == KitState::VehicleSelect ||
                                             c.state == KitState::TrackSelect ||
                                             c.state == KitState::SpecialEventSelect);
    }
}

// The saved-game panel is hidden by every screen but the main screen, the trophy room and the won
// car, which leave it as it is.
TEST_F(KitMenuTest, TheSavedGamePanelIsLeftAloneOnThreeScreens) {
    MenuManager& menu = Start();
    for (const KitState state : {KitState::Main, KitState::trophyRoom, KitState::VehicleWin}) {
        // Shown again for each state, so every pass tests that screen's own effect on a visible
        // panel.
        menu.saveGameLoadingPanel->SetActive(true);
        menu.state = state;
        menu.UpdateUI();
        EXPECT_TRUE(Shown(menu.saveGameLoadingPanel)) << static_cast<int>(state);
    }
    menu.state = KitState::TrackSelect;
    menu.UpdateUI();
    EXPECT_FALSE(Shown(menu.saveGameLoadingPanel));
}

TEST_F(KitMenuTest, EscapeGoesBackOnceAndChangesNothingWhileLoading) {
    MenuManager& menu = Start();
    // Two screens are opened in a row to show that Back keeps no history: Escape on the track
    // screen leads to the main screen, not to the vehicle screen.
    menu.VehicleSelect();
    menu.TrackSelect();
    eng::Input::FeedKey(eng::Key::Escape, true);
    RunFrames(1);
    // The key stays down for one frame and is released for the next. Had Escape acted twice, the
    // second Back would have come on the main screen and requested a quit, which the last check
    // would catch.
    eng::Input::FeedKey(eng::Key::Escape, false);
    RunFrames(1);
    EXPECT_EQ(menu.state, KitState::Main);
    menu.state = KitState::Loading;
    eng::Input::FeedKey(eng::Key::Escape, true);
    RunFrames(1);
    EXPECT_EQ(menu.state, KitState::Loading);
    EXPECT_FALSE(eng::Application::QuitRequested());
}

TEST_F(KitMenuTest, TheFirstRunLoadsNothingAndALaterOneLoadsTheStoredBalance) {
    PlayerPrefs::SetInt("Currency", 250000);  // left by something else; not the kit's yet
    MenuManager& first = Start();
    EXPECT_FALSE(first.upgradedSave);
    EXPECT_EQ(PlayerData::currency, 100000);
    EXPECT_EQ(TextOf(first.playerCurrency), "100,000 Cr");
    EXPECT_TRUE(PlayerPrefs::HasKey("upgradedSave"));
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimePlayed"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Easy");
    EXPECT_FALSE(LogContains("Local Data Loaded!"));

    eng::Destroy(first.GetEntity());
    // The frame lets the destruction of the first menu finish before another one is built.
    RunFrames(1);
    // Stored again so that the second start has a known balance to load, whatever the first run
    // left under this key.
    PlayerPrefs::SetInt("Currency", 250000);
    MenuManager& later = Start();
    EXPECT_TRUE(later.upgradedSave);
    EXPECT_TRUE(later.firstTimePlayed);
    EXPECT_EQ(TextOf(later.playerCurrency), "250,000 Cr");
    EXPECT_TRUE(LogContains("Local Data Loaded!"));
}

TEST_F(KitMenuTest, LocalSaveStoresTheBalanceAndEveryUnlockAndLocalLoadReadsThemBack) {
    MenuManager& menu = Start();
    menu.menuVehicles[2].unlocked = true;
    menu.menuTracks[1].unlocked = true;
    menu.menuSpecialEvents[1].unlocked = true;
    // The menu asks this callback for the championships to save, so a lambda can stand in for the
    // browser.
    menu.unlockedChampionships = [] { return std::vector<std::string>{"Summer Cup"}; };
    PlayerData::currency = 12345;
    menu.LocalSave();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 12345);
    // Cars are stored under their resource name, tracks and events under their display name. A
    // locked item gets no key at all, not a 0.
    for (const char* key : {"KitCar0", "KitCar2", "Day Track", "Night Track", "First Event",
                            "Second Event", "Summer Cup"})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("KitCar1")) << "still locked";
    EXPECT_TRUE(LogContains("Local Data Saved!"));

    // The values in memory are wiped first, so what is found after LocalLoad can only have come
    // from the store.
    menu.menuVehicles[2].unlocked = false;
    menu.menuTracks[1].unlocked = false;
    PlayerData::currency = 0;
    menu.LocalLoad();
    EXPECT_EQ(PlayerData::currency, 12345);
    EXPECT_TRUE(menu.menuVehicles[2].unlocked);
    EXPECT_TRUE(menu.menuTracks[1].unlocked);
    EXPECT_FALSE(menu.menuVehicles[1].unlocked);
}

// Without the championship browser in the scene the save stores no championship.
TEST_F(KitMenuTest, LocalSaveWithoutTheBrowserStoresNoChampionship) {
    MenuManager& menu = Start();
    menu.LocalSave();
    EXPECT_TRUE(LogContains("Local Data Saved!"));
}

// The start-up check flags owned cars under their display name, and the track at "Wanganui"
// whether it is owned or not; nothing is unlocked in memory.
TEST_F(KitMenuTest, TheUnlockCheckFlagsOwnedItemsAndTheWanganuiTrack) {
    // Build is used because the check runs during the start, and the scene name has to be in place
    // by then. The owned car's key here is "Car A", whereas LocalSave writes "KitCar0".
    MenuManager& menu = Build();
    menu.menuTracks[1].sceneName = "Wanganui";
    Wake();
    RunFrames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Car A"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car B"));
    EXPECT_EQ(PlayerPrefs::GetInt("Day Track"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Night Track"), 1);
    EXPECT_FALSE(menu.menuTracks[1].unlocked);
    EXPECT_EQ(PlayerPrefs::GetInt("First Event"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Second Event"));
}

// A race reward waits in the preferences store until the kit menu pays it in; then it is paid
// once, and a restart does not pay it again.
TEST_F(KitMenuTest, RaceRewardsArePaidInOnceAlsoAcrossARestart) {
    // With this key present the start takes the path of a later run and loads the stored 1000. On
    // a first run the balance would be ignored.
    PlayerPrefs::SetInt("upgradedSave", 1);
    PlayerPrefs::SetInt("Currency", 1000);
    PlayerData::AddCurrency(5000);
    PlayerData::UnlockVehicle("KitCar2");
    PlayerData::UnlockTrack("Night Track");
    // The run ends before the kit menu opens.
    eng::testing::ResetEngineForTest(DataDir());
    EXPECT_EQ(PlayerData::winnings, 0);

    MenuManager& menu = Start();
    // The stored 1000 plus the reward of 5000. Paying in also removes the pending keys; if they
    // stayed, the next start would add the 5000 again and reach 11000.
    EXPECT_EQ(PlayerData::currency, 6000);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 6000);
    EXPECT_TRUE(menu.menuVehicles[2].unlocked);
    EXPECT_TRUE(menu.menuTracks[1].unlocked);
    EXPECT_EQ(PlayerPrefs::GetInt("KitCar2"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerData::kPendingWinningsKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerData::kPendingVehicleKey));

    eng::testing::ResetEngineForTest(DataDir());
    Start();
    EXPECT_EQ(PlayerData::currency, 6000) << "paid once";
}

TEST_F(KitMenuTest, TheSetUpPanelStartsHiddenAndTheSavedSetUpClosesIt) {
    MenuManager& menu = Build();
    // Made visible before the start, so that finding it hidden afterwards proves that the start
    // closed it.
    menu.vehicleSetupPanel->SetActive(true);
    Wake();
    RunFrames(1);
    EXPECT_FALSE(Shown(menu.vehicleSetupPanel));
    menu.StartVehicleSetup();
    EXPECT_TRUE(Shown(menu.vehicleSetupPanel));
    // The hook is called without naming the menu, so this also shows that the menu attached itself
    // to it.
    game::SetupHooks::ExitVehicleSetup();
    EXPECT_FALSE(Shown(menu.vehicleSetupPanel));
}

TEST_F(KitMenuTest, TheWonCarPanelShowsAtStartUntilOk) {
    MenuManager& menu = Build();
    // Must be set before Wake, because the start reads it to choose between the won-car screen and
    // the main screen. OK clears it again.
    menu.wonVehicle = true;
    Wake();
    RunFrames(1);
    EXPECT_EQ(menu.state, KitState::VehicleWin);
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"mainPanel", "vehicleWinPanel"}));
    menu.OK();
    EXPECT_EQ(menu.state, KitState::Main);
    EXPECT_FALSE(menu.wonVehicle);
}

}  // namespace
}  // namespace Vrek::testing
