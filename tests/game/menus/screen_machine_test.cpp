/*
 * Checks the menu as a state machine: which screen follows which, which index the arrows step, and
 * which panel, buttons, labels and camera target belong to each state. Screen operations just set
 * the state, and the panels follow at the next frame or on a direct call to UpdateUI; the tests
 * therefore run a frame or call UpdateUI before they look at the display. Most of the rules are
 * held in tables with one row per state, run against a single menu, so each row sets the fields it
 * depends on. The last tests cover what repeats from frame to frame: errors logged once and panels
 * not switched needlessly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/menus/main_menu.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

using ScreenMachineTest = MenuTest;

// The team index, the opponent and the saved wallet are in place before a frame has run; the
// panels, the credit label and the camera target are checked after the first one.
TEST_F(ScreenMachineTest, StartsOnTheMainScreenWithTheDefaultsOfANewInstallation) {
    MainMenu& menu = StartMenu();
    EXPECT_EQ(menu.state, State::Main);
    EXPECT_EQ(MainMenu::instance.Get(), &menu);
    EXPECT_EQ(menu.teamsIndex, 9) << "no stored team index";
    EXPECT_EQ(menu.opponentIndex, 1);
    // Read back from the save data and not from the menu, so the starting balance is known to have
    // been stored and not just shown.
    EXPECT_EQ(eng::SaveData::Load<int>("Currency"), 100000) << "a new wallet is saved at once";
    RunFrames(1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"mainPanel"});
    EXPECT_FALSE(menu.backButtonPanel->ActiveSelf());
    EXPECT_EQ(menu.playerCurrency->GetText(), "100,000 Cr");
    EXPECT_EQ(menu.cameraTarget.Get(), menu.mainMenuCameraTarget.Get());
}

TEST_F(ScreenMachineTest, AStoredBalanceAndTeamAreTakenBack) {
    // Both values have to be stored before StartMenu, because the menu takes them over while it
    // starts. The balance goes to PlayerInfo, and the label follows a frame later, grouped in
    // thousands.
    eng::SaveData::Save("Currency", 1234567);
    eng::PlayerPrefs::SetInt("TeamsIndex", 3);
    MainMenu& menu = StartMenu();
    EXPECT_EQ(menu.teamsIndex, 3);
    EXPECT_EQ(PlayerInfo::currency, 1234567);
    RunFrames(1);
    EXPECT_EQ(menu.playerCurrency->GetText(), "1,234,567 Cr");
}

// A stored index from a longer list of an older version, or from the other class.
TEST_F(ScreenMachineTest, AStoredTeamOutsideTheListIsBroughtIntoIt) {
    // The index is wrapped and not cut off at the end: 14 in a list of 12 becomes 2, where a clamp
    // would give 11. The warning reports the value as it was stored.
    eng::PlayerPrefs::SetInt("TeamsIndex", 14);
    MainMenu& menu = StartMenu(12, 4);
    EXPECT_EQ(menu.teamsIndex, 2);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "team 14 is outside the 12 teams"));
}

TEST_F(ScreenMachineTest, BackGoesWhereTheTableSays) {
    struct Case {
        State from;
        State to;
    };
    // Each state has one fixed way back, whatever led to it. Track, team, car and coin go back one
    // step at a time, and so does the championship chain. ControlAssistOptions and
    // InGameStandingsOption return to the main screen, unlike the other option pages, which return
    // to Options. Main stays where it is, so a further press there is harmless.
    const std::vector<Case> cases = {
        {State::Main, State::Main},
        {State::Backup, State::Main},
        {State::About, State::Main},
        {State::TeamSelect, State::TrackSelect},
        {State::VehicleSelect, State::TeamSelect},
        {State::TrackSelect, State::Main},
        {State::Loading, State::Main},
        {State::CoinFlip, State::VehicleSelect},
        {State::ChampionshipTeamSelect, State::Main},
        {State::ChampionshipVehicleSelect, State::ChampionshipTeamSelect},
        {State::ChampionshipSelect, State::ChampionshipVehicleSelect},
        {State::ChampionshipDerbySelect, State::ChampionshipVehicleSelect},
        {State::ChampionshipInProgress, State::Main},
        {State::Options, State::Main},
        {State::ControlAssistOptions, State::Main},
        {State::AudioOptions, State::Options},
        {State::RearViewOption, State::Options},
        {State::InGameStandingsOption, State::Main},
        {State::QualityOption, State::Options},
        {State::ResolutionOption, State::Options},
        {State::EngineOption, State::Options},
        {State::WheelOption, State::Options},
        {State::Trophies, State::Main},
        {State::SSTrophies, State::Trophies},
        {State::DerbyTrophies, State::Trophies},
        {State::ChooseQuickClass, State::Main},
        {State::ChooseChampsClass, State::Main},
    };
    MainMenu& menu = StartMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // Set directly and not reached through the screens, so a wrong answer in one row can't
        // spoil the next.
        menu.state = c.from;
        menu.Back();
        EXPECT_EQ(menu.state, c.to);
    }
}

// Back from the car screen shows the own team again, cleared of the opponent it collided with.
TEST_F(ScreenMachineTest, BackFromTheCarScreenRefreshesTheOwnTeam) {
    MainMenu& menu = StartMenu();
    menu.state = State::VehicleSelect;
    menu.teamsIndex = 4;
    menu.opponentIndex = 4;
    // The flag tells the collision rule to move up, so the own team goes from 4 to 5. Here the own
    // team gives way and not the opponent, unlike on entering a class, and its name is refreshed
    // in the same call.
    menu.rightArrowPressed = true;
    menu.Back();
    EXPECT_EQ(menu.teamsIndex, 5);
    EXPECT_EQ(menu.teamName->GetText(), "SS5");
}

TEST_F(ScreenMachineTest, ArrowsStepTheIndexOfTheScreenAndWrap) {
    struct Case {
        State state;
        // A pointer to the member that the arrow should step on this screen, so one loop can set
        // and read a different index in each row.
        int MainMenu::*index;
        int start;
        bool next;
        int expected;
    };
    // 12 superstock teams, 4 cars a team, 2 tracks, 3 championships and trophies per class.
    const std::vector<Case> cases = {
        {State::TeamSelect, &M::teamsIndex, 10, true, 11},
        {State::TeamSelect, &M::teamsIndex, 11, true, 0},
        {State::TeamSelect, &M::teamsIndex, 0, false, 11},
        {State::VehicleSelect, &M::vehicleIndex, 3, true, 0},
        {State::VehicleSelect, &M::vehicleIndex, 0, false, 3},
        {State::ChampionshipVehicleSelect, &M::vehicleIndex, 1, true, 2},
        {State::TrackSelect, &M::trackIndex, 1, true, 0},
        {State::TrackSelect, &M::trackIndex, 0, false, 1},
        {State::ChampionshipTeamSelect, &M::teamsIndex, 11, true, 0},
        {State::ChampionshipSelect, &M::championshipIndex, 2, true, 0},
        {State::ChampionshipDerbySelect, &M::championshipIndex, 0, false, 2},
        {State::Trophies, &M::ssTrophyIndex, 2, true, 0},
        {State::SSTrophies, &M::ssTrophyIndex, 0, false, 2},
        {State::DerbyTrophies, &M::derbyTrophyIndex, 1, true, 2},
        {State::Main, &M::teamsIndex, 5, true, 5},
        {State::Options, &M::trackIndex, 1, false, 1},
    };
    // One menu serves all rows. Each row writes the state and its own index first, so what earlier
    // rows left in the other indices doesn't matter.
    MainMenu& menu = StartMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        menu.state = c.state;
        menu.opponentIndex = -1;  // out of the way of the team collision rule
        menu.*c.index = c.start;
        c.next ? menu.NextArrow() : menu.PreviousArrow();
        EXPECT_EQ(menu.*c.index, c.expected);
        // The flags record the direction of the last press and exclude each other. They are set
        // even on Main and Options, where no index moves.
        EXPECT_EQ(menu.rightArrowPressed, c.next);
        EXPECT_EQ(menu.leftArrowPressed, !c.next);
    }
}

// The trophy screens read a position, a target and a name with one index: the arrows stay
// within the shortest of the three.
TEST_F(ScreenMachineTest, TrophyArrowsStayWithinTheShortestArray) {
    MainMenu& menu = BuildMenu();
    // Done before the first frame, while the three arrays still have three entries each. Two
    // targets are left, so the arrows may use 0 and 1: next from 1 wraps to 0, and previous from 0
    // wraps to 1. An index of 2 would still fit the other two arrays but would read past this one.
    menu.ssTrophyCameraTargets.pop_back();
    RunFrames(1);
    menu.state = State::SSTrophies;
    menu.ssTrophyIndex = 1;
    menu.NextArrow();
    EXPECT_EQ(menu.ssTrophyIndex, 0);
    menu.PreviousArrow();
    EXPECT_EQ(menu.ssTrophyIndex, 1);
    // Lets the screen use the index for its camera, so that a read outside the shortened array
    // would have a chance to log its error.
    RunFrames(2);
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "ssTrophyCameraTargets"));
}

// What one state should look like after a refresh. Panel and target are names, compared with the
// names of the panels that are shown and of the transform the camera is aimed at.
struct PanelCase {
    State state;
    const char* panel;  // empty: no screen panel
    bool backButton;
    // The camera's target after the refresh; empty: left as it was.
    const char* target;
};

TEST_F(ScreenMachineTest, EachScreenShowsItsPanelBackButtonAndCameraTarget) {
    // Some states share a panel: both championship lists use one and both trophy rooms another,
    // and they differ by their camera targets. The rows for the car and coin screens leave the
    // target alone, because it is set elsewhere; ChooseVehicle, for one, aims the camera at the
    // coin itself.
    const std::vector<PanelCase> cases = {
        {State::Main, "mainPanel", false, "mainMenuCameraTarget"},
        {State::Backup, "backupPanel", true, "mainMenuCameraTarget"},
        {State::About, "aboutPanel", true, "mainMenuCameraTarget"},
        {State::TeamSelect, "teamSelectPanel", true, "teamSelectCameraTarget"},
        {State::VehicleSelect, "carSelectPanel", true, ""},
        {State::TrackSelect, "trackSelectPanel", true, "trackSelectionCameraTargets1"},
        {State::CoinFlip, "coinFilpPanel", true, ""},
        {State::ChampionshipTeamSelect, "championshipTeamSelectPanel", true,
         "championshipTeamsSelectTargetPosition"},
        {State::ChampionshipVehicleSelect, "championshipVehicleSelectPanel", true, ""},
        {State::ChampionshipSelect, "championshipSelectPanel", true, "supersChampTargets2"},
        {State::ChampionshipDerbySelect, "championshipSelectPanel", true, "derbyChampTargets2"},
        {State::ChampionshipInProgress, "continueChampionshipPanel", false, ""},
        {State::Options, "optionsPanel", true, "optionsMenuCameraTarget"},
        {State::ControlAssistOptions, "controlAssistPanel", false, ""},
        {State::AudioOptions, "audioOptionsPanel", true, "audioOptionsCameraTarget"},
        {State::RearViewOption, "rearViewOptionsPanel", true, "rearViewOptionsCameraTarget"},
        {State::InGameStandingsOption, "inGameStandingsOptionsPanel", true,
         "inGameStandingsOptionsCameraTarget"},
        {State::QualityOption, "qualityOptionsPanel", true, "qualityOptionsCameraTarget"},
        {State::ResolutionOption, "resolutionOptionsPanel", true, "resolutionOptionsCameraTarget"},
        {State::EngineOption, "engineOptionsPanel", true, "engineOptionsCameraTarget"},
        {State::WheelOption, "wheelOptionsPanel", true, "wheelOptionsCameraTarget"},
        {State::Trophies, "mainTrophiesPanel", true, "mainTrophyCameraTarget"},
        {State::SSTrophies, "trophiesPanel", true, "ssTrophyCameraTargets1"},
        {State::DerbyTrophies, "trophiesPanel", true, "derbyTrophyCameraTargets0"},
        {State::ChooseQuickClass, "chooseQuickClassPanel", false, "mainMenuCameraTarget"},
        {State::ChooseChampsClass, "chooseChampsClassPanel", false, "mainMenuCameraTarget"},
    };
    MainMenu& menu = StartMenu();
    // A target that belongs to no screen. It is put in before each refresh, so a row without a
    // target can show that the refresh left it, and the other rows can't pass on the target of the
    // row before.
    eng::Transform& unchanged = Marker("Unchanged", {0, 0, 50});
    // The indices pick the numbered targets in the table: track 1 gives
    // trackSelectionCameraTargets1 and championship 2 gives supersChampTargets2. The two trophy
    // indices differ, so a screen that read the other class's index would be noticed.
    menu.trackIndex = 1;
    menu.championshipIndex = 2;
    menu.ssTrophyIndex = 1;
    menu.derbyTrophyIndex = 0;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.panel);
        menu.state = c.state;
        menu.cameraTarget = &unchanged;
        menu.UpdateUI();
        // Comparing the whole list also proves that the panel of the previous row has been hidden.
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.panel});
        EXPECT_EQ(menu.backButtonPanel->ActiveSelf(), c.backButton);
        EXPECT_EQ(menu.cameraTarget->Name(), *c.target != '\0' ? c.target : "Unchanged");
    }
}

TEST_F(ScreenMachineTest, LoadingOnlyKeepsTheCreditsCurrent) {
    MainMenu& menu = StartMenu();
    // Moves away from the main screen first, so that the panel left standing during loading can be
    // told from the one the menu starts with.
    menu.TrophiesScreen();
    RunFrames(1);
    const eng::Vec3 camera = menu.mainCamera->GetTransform().Position();
    menu.state = State::Loading;
    // Changed after loading has begun, so the new label can only come from a refresh made in that
    // state. The panel and the camera have to stay frozen meanwhile.
    PlayerInfo::currency = 2500;
    RunFrames(3);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"mainTrophiesPanel"});
    EXPECT_EQ(menu.playerCurrency->GetText(), "2,500 Cr");
    EXPECT_EQ(menu.mainCamera->GetTransform().Position(), camera);
}

// Locks, prices and the select or buy buttons of the screens that sell what they show.
TEST_F(ScreenMachineTest, LockedEntriesShowTheirPriceAndTheBuyButton) {
    MainMenu& menu = StartMenu();
    menu.menuTeams[4].unlocked = false;
    menu.menuTracks[1].unlocked = false;
    menu.championshipsData[2]->unlocked = false;
    struct Case {
        State state;
        int MainMenu::*index;
        int value;
        const char* lock;
        const char* price;
        const char* select;
        const char* buy;
    };
    // Teams on the quick race screen have a lock image of their own, while the other three screens
    // share one. Championships have neither price nor buy button, since they are unlocked by
    // winning and not by paying.
    const std::vector<Case> cases = {
        {State::TeamSelect, &M::teamsIndex, 4, "quickTeamsLockImage", "25,000 Cr",
         "selectTeamButton", "buyTeamButton"},
        {State::TrackSelect, &M::trackIndex, 1, "lockImage", "40,000 Cr", "selectTrackButton",
         "buyTrackButton"},
        {State::ChampionshipTeamSelect, &M::teamsIndex, 4, "lockImage", "25,000 Cr",
         "selectChampTeamButton", "buyChampTeamButton"},
        {State::ChampionshipSelect, &M::championshipIndex, 2, "lockImage", "",
         "selectChampionshipButton", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        menu.state = c.state;
        menu.opponentIndex = 0;
        // The locked entry comes first and the unlocked entry 0 second, so the second pass also
        // proves that the lock, the price and the buy button are taken away again.
        for (const bool locked : {true, false}) {
            menu.*c.index = locked ? c.value : 0;
            menu.UpdateUI();
            // Find is used as the test for visibility: it is expected to return null for an entity
            // that is switched off.
            EXPECT_EQ(eng::Entity::Find(c.lock) != nullptr, locked);
            EXPECT_EQ(menu.itemPriceText->GetText(), locked ? c.price : "");
            EXPECT_EQ(eng::Entity::Find(c.select) != nullptr, !locked);
            if (*c.buy != '\0') {
                EXPECT_EQ(eng::Entity::Find(c.buy) != nullptr, locked);
            }
        }
    }
    menu.state = State::ChampionshipSelect;
    menu.championshipIndex = 2;
    menu.UpdateUI();
    // The text names the championship before the locked one, so entry 2 asks for Cup1.
    EXPECT_EQ(menu.championshipLockedText->GetText(), "Win Cup1 To Unlock This Championship!");
    // Leaving for a screen without championships has to clear the text, or it would stay on
    // display there.
    menu.state = State::Options;
    menu.UpdateUI();
    EXPECT_EQ(menu.championshipLockedText->GetText(), "");
}

TEST_F(ScreenMachineTest, TrophyScreensNameTheTrophyAtTheNextFrame) {
    MainMenu& menu = StartMenu();
    menu.ssTrophyIndex = 2;
    // The call sets the state and nothing visible, so the old panel is still up until the next
    // frame has run.
    menu.TrophiesScreen();
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"mainPanel"}) << "not refreshed at once";
    RunFrames(1);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"mainTrophiesPanel"});
    EXPECT_EQ(menu.trophyNameText->GetText(), "Cup2");
    // The derby room reads its own index, still 0, against its own list of names. The superstock
    // index of 2 doesn't carry over.
    menu.DerbyTrophiesScreen();
    RunFrames(1);
    EXPECT_EQ(menu.trophyNameText->GetText(), "Derby Cup0");
}

TEST_F(ScreenMachineTest, ScreenOperationsSetTheirState) {
    MainMenu& menu = StartMenu();
    struct Case {
        // The operations take no arguments and return nothing, as button callbacks do, so one
        // member pointer type fits the whole table.
        void (MainMenu::*operation)();
        State state;
    };
    for (const Case& c : {
             Case{&M::BackupRestore, State::Backup},
             Case{&M::About, State::About},
             Case{&M::Options, State::Options},
             Case{&M::ControlAssistanceOptions, State::ControlAssistOptions},
             Case{&M::AudioOptions, State::AudioOptions},
             Case{&M::RearViewMirrorOptions, State::RearViewOption},
             Case{&M::InGameStandingsOptions, State::InGameStandingsOption},
             Case{&M::QualityOptions, State::QualityOption},
             Case{&M::ResolutionOptions, State::ResolutionOption},
             Case{&M::EngineOptions, State::EngineOption},
             Case{&M::WheelOptions, State::WheelOption},
             Case{&M::ChooseQuickRaceClass, State::ChooseQuickClass},
             Case{&M::ChooseChampClass, State::ChooseChampsClass},
             Case{&M::TrophiesScreen, State::Trophies},
             Case{&M::SuperstockTrophiesScreen, State::SSTrophies},
             Case{&M::DerbyTrophiesScreen, State::DerbyTrophies},
         }) {
        (menu.*c.operation)();
        EXPECT_EQ(menu.state, c.state);
    }
    // The same call led to the class choice in the table above. With this flag saved it offers to
    // continue the running championship instead, which shows that the flag is read at each call.
    eng::SaveData::Save("ChampionshipInProgress", true);
    menu.ChooseChampClass();
    EXPECT_EQ(menu.state, State::ChampionshipInProgress);
}

// An index beyond its marker array skips the camera's move and says so once, not every frame.
TEST_F(ScreenMachineTest, AMarkerIndexOutsideItsArrayIsSkippedWithOneError) {
    MainMenu& menu = StartMenu();
    menu.state = State::TrackSelect;
    // The menu has two tracks, so 5 lies outside every array that is indexed by track. It is set
    // directly because the arrows would wrap it.
    menu.trackIndex = 5;
    const eng::Vec3 camera = menu.mainCamera->GetTransform().Position();
    // Drops what start-up logged, so the count below covers these five frames alone. An error
    // reported in each frame would give 5.
    eng::Log::ClearCaptured();
    RunFrames(5);
    EXPECT_EQ(menu.mainCamera->GetTransform().Position(), camera);
    int errors = 0;
    for (const auto& line : eng::Log::Captured()) {
        if (line.level == eng::LogLevel::Error &&
            line.text.find("5 is outside trackSelectionCameraPositions") != std::string::npos)
            ++errors;
    }
    EXPECT_EQ(errors, 1);
}

// Counts how often its panel is switched off.
struct DisableCounter : eng::Component {
    // Has to be set before the panel is first switched off, since OnDisable writes through it.
    // Several counters may share one int.
    int* count = nullptr;
    void OnDisable() override { ++*count; }
};

// Panels and locks are set once a frame to what they should be, so a panel that stays shown is
// never switched off and on again (its widgets would re-register every frame).
TEST_F(ScreenMachineTest, AScreenThatStaysIsNotSwitchedOffAndOnEachFrame) {
    MainMenu& menu = StartMenu();
    int switchedOff = 0;
    // All three counters add to the same total, so a flicker in any of the three objects shows up
    // in one number.
    for (auto* shown : {&menu.mainPanel, &menu.teamSelectPanel, &menu.quickTeamsLockImage})
        (*shown)->AddComponent<DisableCounter>().count = &switchedOff;
    // Team 9 is the own team at the start. Locking it makes the lock image visible on the team
    // screen, so the image is covered by the check as well as the two panels.
    menu.menuTeams[9].unlocked = false;
    RunFrames(3);
    menu.state = State::TeamSelect;
    RunFrames(3);
    EXPECT_EQ(switchedOff, 1) << "only the main panel, once, on leaving it";
}

}  // namespace
}  // namespace Vrek::testing
