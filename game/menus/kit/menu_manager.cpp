/*
 * Runs the menu's screens as a state machine: buttons and Escape change `state`, and UpdateUI then
 * brings the panels in line with it. Awake sorts the item lists and loads progress first, so Start
 * can pay rewards, check unlocks and show the car on lists whose order is final. Screen buttons go
 * through GoTo, which refuses to move while a race is loading; Back and OK set the state
 * themselves.
 */
#include "game/menus/kit/menu_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/setup_hooks.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/kit_keys.h"
#include "game/shell/player_data.h"
#include "game/shell/zekro_game_services.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using widgets::Show;

eng::Handle<MenuManager> MenuManager::instance;

void MenuManager::Awake() {
    instance = this;
    state = State::Main;
    // The set-up panel closes itself through the menu when a set-up is saved.
    game::SetupHooks::SetExitVehicleSetup([] {
        // The lambda captures nothing and looks the menu up at call time, so a call after the menu
        // is gone does nothing.
        if (MenuManager* menu = instance.Get()) menu->ExitVehicleSetup();
    });
    // Only a signed-in player's name is stored: an empty one would wipe the name typed before.
    Zekro_GameServices::StorePlayerName();

    // Stable sorting keeps the authored order among equal places. The sorts have to precede
    // anything that uses an index into these lists.
    std::stable_sort(menuTracks.begin(), menuTracks.end(),
                     [](const auto& a, const auto& b) { return a.placeInMenu < b.placeInMenu; });
    std::stable_sort(menuSpecialEvents.begin(), menuSpecialEvents.end(),
                     [](const auto& a, const auto& b) { return a.placeInMenu < b.placeInMenu; });
    // Car indexes, the stored one included, are positions in price order: with prices 500, 0 and
    // 200, the car authored second becomes index 0.
    std::stable_sort(menuVehicles.begin(), menuVehicles.end(),
                     [](const auto& a, const auto& b) { return a.price < b.price; });

    using eng::PlayerPrefs;
    firstTimePlayed = PlayerPrefs::HasKey(KitKeys::kFirstTimePlayed);
    // Read before the key is written below, so this stays false for the whole first visit and
    // turns true at the next creation.
    upgradedSave = PlayerPrefs::HasKey(KitKeys::kUpgradedSave);
    if (!PlayerPrefs::HasKey(game::keys::kAiDifficulty))
        PlayerPrefs::SetString(game::keys::kAiDifficulty, game::keys::kDefaultAiDifficulty);
    PlayerData::NewData();
    PlayerPrefs::SetInt(KitKeys::kFirstTimePlayed, 1);
    firstTimePlayed = true;
    // Nothing is loaded on the very first run.
    if (upgradedSave)
        LocalLoad();
    else
        PlayerPrefs::SetInt(KitKeys::kUpgradedSave, 1);
    LoadValues();
    UpdateUI();
}

void MenuManager::Start() {
    Show(vehicleSetupPanel, false);
    // Comes before the unlock check and the car display, so both see what the rewards unlocked.
    PayInRaceRewards();
    CheckForUnlockedVehiclesAndTracks();
    CycleVehicles();
    ConnectSettingsControls();
    // An applied paint or set of rims shows from the start.
    LoadCustomizations();
    // -1 means nothing is selected; set after the stored customisations are applied, so the cart
    // starts empty.
    selectedColorID = selectedRimID = selectedUpgradeID = -1;
    UpdateUI();
    // Comes last, so the win panel replaces the screen set up above.
    if (wonVehicle) {
        state = State::VehicleWin;
        UpdateUI();
    }
}

void MenuManager::Update() {
    ReadEscape();
    MoveStatBars(eng::Time::DeltaTime());
    RotateVehicle();
}

void MenuManager::ReadEscape() {
    if (eng::VirtualInput::GetKeyDown(eng::Key::Escape)) Back();
}

void MenuManager::ButtonSFX() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound("Button", true);
}

// Screen changes wait for a race that is loading: the loading panel stays until the scene goes.
void MenuManager::GoTo(State next) {
    ButtonSFX();
    if (LoadPending()) return;
    state = next;
    UpdateUI();
}

void MenuManager::VehicleSelect() {
    GoTo(State::VehicleSelect);
}
void MenuManager::TrackSelect() {
    GoTo(State::TrackSelect);
}
void MenuManager::SpecialEventSelect() {
    GoTo(State::SpecialEventSelect);
}
void MenuManager::ChampionshipSelect() {
    GoTo(State::ChampionshipSelect);
}
void MenuManager::TrophyRoomSelect() {
    GoTo(State::trophyRoom);
}
void MenuManager::InfoSelect() {
    GoTo(State::InfoScreen);
}

void MenuManager::Customize() {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr || !car->unlocked) {
        ButtonSFX();
        eng::Log::Warning("Kit menu: only a car you own can be customised");
        return;
    }
    // An item's `unlocked` flag describes one car at a time, so it is refreshed for the current
    // car before the screen is drawn.
    CheckForUnlockedCustomizations();
    GoTo(State::Customize);
}

void MenuManager::Settings() {
    // The same button opens and closes the settings: pressed on TrackSelect it remembers that
    // screen, and pressed again it returns there.
    if (state == State::Settings) {
        GoTo(previousState);
        return;
    }
    // GoTo makes this check too, but by then previousState would already be overwritten.
    if (LoadPending()) return;
    previousState = state;
    GoTo(State::Settings);
}

void MenuManager::Back() {
    ButtonSFX();
    switch (state) {
        case State::Main:
            eng::Application::Quit();
            break;
        case State::VehicleSelect:
            state = State::Main;
            // Browsing alone chooses nothing: with car 1 stored and unlocked, leaving while car 4
            // is shown brings car 1 back.
            vehicleIndex =
                CheckedVehicleIndex(eng::PlayerPrefs::GetInt(KitKeys::kSelectedVehicle, 0));
            CycleVehicles();
            break;
        case State::TrackSelect:
        case State::ChampionshipSelect:
        case State::SpecialEventSelect:
        case State::trophyRoom:
        case State::InfoScreen:
            state = State::Main;
            break;
        case State::Customize:
            // A preview changes the car's own materials, so it is undone before the screen is
            // left.
            RevertCustomizationChanges();
            state = State::VehicleSelect;
            break;
        case State::Settings:
            state = previousState;
            break;
        // Back leaves these two screens in place: a loading race carries on, and the win panel
        // waits for OK.
        case State::Loading:
        case State::VehicleWin:
            break;
    }
    UpdateUI();
}

void MenuManager::OK() {
    ButtonSFX();
    state = State::Main;
    wonVehicle = false;
    UpdateUI();
}

void MenuManager::StartVehicleSetup() {
    Show(vehicleSetupPanel, true);
}

void MenuManager::ExitVehicleSetup() {
    Show(vehicleSetupPanel, false);
}

void MenuManager::LoadLeaderboardInfo(std::string_view) {}
void MenuManager::LoadCurrentLeaderboard(std::string_view) {}

}  // namespace Vrek
