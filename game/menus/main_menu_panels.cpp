/*
 * Turns the menu's current state into what is on screen: the panel, the back button, the price and
 * lock widgets, and the camera's place and target. What differs between screens sits in one
 * constant table of pointers to members, looked up by state in both UpdateUI and CameraMarker.
 * UpdateUI applies the table row first, then lets ApplyScreenDetails gather the selected entry's
 * lock and price into a LockLook, and writes that out last. It also stores cameraTarget, which
 * CameraStep reads together with the row's position marker. In a state without a row, UpdateUI
 * refreshes just the credits text.
 */
#include <array>

#include <fmt/core.h>

#include "engine/core/time.h"
#include "engine/math/format.h"
#include "game/championships/coin_flip.h"
#include "game/common/menu_camera.h"
#include "game/common/widget_helpers.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"

namespace Vrek {

using widgets::SetText;
using widgets::Show;

namespace {

using State = MainMenu::State;
using Marker = eng::Handle<eng::Transform> MainMenu::*;
using Markers = std::vector<eng::Handle<eng::Transform>> MainMenu::*;

// A camera marker of a screen: a single one, or the entry of a list at one of the menu's indexes.
struct MarkerRef {
    // Pointers to members, not handles, so the constant table can name markers without a menu;
    // Resolve applies them to one.
    Marker single = nullptr;
    Markers list = nullptr;
    // Read through the menu on each Resolve, so the marker follows the player's selection without
    // the table changing.
    int MainMenu::*index = nullptr;
    const char* listName = "";

    bool Set() const { return single != nullptr || list != nullptr; }
};

constexpr MarkerRef One(Marker marker) {
    return {marker, nullptr, nullptr, ""};
}
constexpr MarkerRef At(Markers list, int MainMenu::*index, const char* name) {
    return {nullptr, list, index, name};
}

// Unchanged leaves the price text alone. Emptied and ItemPrice both start from an empty string,
// and on the ItemPrice screens ShowLocked then puts in the price of a locked entry.
enum class PriceText { Unchanged, Emptied, ItemPrice };

// One screen: its panel, whether the back button shows, what happens to the price text, where
// the camera goes and what it looks at (unset: no move, or no change of target).
struct Screen {
    State state;
    // Matched against kScreenPanels in UpdateUI, so a panel named here but missing from that list
    // would not be switched on by its screen.
    eng::Handle<eng::Entity> MainMenu::*panel;
    bool backButton;
    PriceText price;
    MarkerRef position;
    MarkerRef target;
};

using M = MainMenu;

constexpr MarkerRef kMain = One(&M::mainMenuCameraPosition);
constexpr MarkerRef kMainTarget = One(&M::mainMenuCameraTarget);
constexpr MarkerRef kCar = At(&M::cameraPositions, &M::vehicleIndex, "cameraPositions");
// As a position it keeps CameraStep from moving the camera; as a target it keeps the cameraTarget
// set before.
constexpr MarkerRef kNone{};

// No state has more than one row, and ScreenOf searches by state, so the order of rows carries no
// meaning. Two states may share a panel and differ in their markers, as SSTrophies and
// DerbyTrophies do with trophiesPanel. The CoinFlip row names no target because CoinFlipScreen
// points cameraTarget at the coin itself.
constexpr std::array kScreens = {
    Screen{State::Main, &M::mainPanel, false, PriceText::Unchanged, kMain, kMainTarget},
    Screen{State::Backup, &M::backupPanel, true, PriceText::Emptied, kMain, kMainTarget},
    Screen{State::About, &M::aboutPanel, true, PriceText::Emptied, kMain, kMainTarget},
    Screen{State::TeamSelect, &M::teamSelectPanel, true, PriceText::ItemPrice,
           One(&M::teamSelectCameraPosition), One(&M::teamSelectCameraTarget)},
    Screen{State::VehicleSelect, &M::carSelectPanel, true, PriceText::Emptied, kCar, kNone},
    Screen{State::TrackSelect, &M::trackSelectPanel, true, PriceText::ItemPrice,
           At(&M::trackSelectionCameraPositions, &M::trackIndex, "trackSelectionCameraPositions"),
           At(&M::trackSelectionCameraTargets, &M::trackIndex, "trackSelectionCameraTargets")},
    Screen{State::CoinFlip, &M::coinFilpPanel, true, PriceText::Emptied, One(&M::coinCamPosition),
           kNone},
    Screen{State::ChampionshipTeamSelect, &M::championshipTeamSelectPanel, true,
           PriceText::ItemPrice, One(&M::championshipTeamsSelectCameraPosition),
           One(&M::championshipTeamsSelectTargetPosition)},
    Screen{State::ChampionshipVehicleSelect, &M::championshipVehicleSelectPanel, true,
           PriceText::Emptied, kCar, kNone},
    Screen{State::ChampionshipSelect, &M::championshipSelectPanel, true, PriceText::Emptied,
           At(&M::supersChampSelectionCameraPositions, &M::championshipIndex,
              "supersChampSelectionCameraPositions"),
           At(&M::supersChampSelctionCameraTargets, &M::championshipIndex,
              "supersChampSelctionCameraTargets")},
    Screen{State::ChampionshipDerbySelect, &M::championshipSelectPanel, true, PriceText::Emptied,
           At(&M::derbyChampSelectionCameraPositions, &M::championshipIndex,
              "derbyChampSelectionCameraPositions"),
           At(&M::derbyChampSelctionCameraTargets, &M::championshipIndex,
              "derbyChampSelctionCameraTargets")},
    Screen{State::ChampionshipInProgress, &M::continueChampionshipPanel, false, PriceText::Emptied,
           kNone, kNone},
    Screen{State::Options, &M::optionsPanel, true, PriceText::Emptied,
           One(&M::optionsMenuCameraPosition), One(&M::optionsMenuCameraTarget)},
    Screen{State::ControlAssistOptions, &M::controlAssistPanel, false, PriceText::Emptied, kNone,
           kNone},
    Screen{State::AudioOptions, &M::audioOptionsPanel, true, PriceText::Emptied,
           One(&M::audioOptionsCameraPosition), One(&M::audioOptionsCameraTarget)},
    Screen{State::RearViewOption, &M::rearViewOptionsPanel, true, PriceText::Emptied,
           One(&M::rearViewOptionsCameraPosition), One(&M::rearViewOptionsCameraTarget)},
    Screen{State::InGameStandingsOption, &M::inGameStandingsOptionsPanel, true, PriceText::Emptied,
           One(&M::inGameStandingsOptionsCameraPosition),
           One(&M::inGameStandingsOptionsCameraTarget)},
    Screen{State::QualityOption, &M::qualityOptionsPanel, true, PriceText::Emptied,
           One(&M::qualityOptionsCameraPosition), One(&M::qualityOptionsCameraTarget)},
    Screen{State::ResolutionOption, &M::resolutionOptionsPanel, true, PriceText::Emptied,
           One(&M::resolutionOptionsCameraPosition), One(&M::resolutionOptionsCameraTarget)},
    Screen{State::EngineOption, &M::engineOptionsPanel, true, PriceText::Emptied,
           One(&M::engineOptionsCameraPosition), One(&M::engineOptionsCameraTarget)},
    Screen{State::WheelOption, &M::wheelOptionsPanel, true, PriceText::Emptied,
           One(&M::wheelOptionsCameraPosition), One(&M::wheelOptionsCameraTarget)},
    Screen{State::Trophies, &M::mainTrophiesPanel, true, PriceText::Emptied,
           One(&M::mainTrophyCameraPosition), One(&M::mainTrophyCameraTarget)},
    Screen{State::SSTrophies, &M::trophiesPanel, true, PriceText::Emptied,
           At(&M::ssTrophyCameraPositions, &M::ssTrophyIndex, "ssTrophyCameraPositions"),
           At(&M::ssTrophyCameraTargets, &M::ssTrophyIndex, "ssTrophyCameraTargets")},
    Screen{State::DerbyTrophies, &M::trophiesPanel, true, PriceText::Emptied,
           At(&M::derbyTrophyCameraPositions, &M::derbyTrophyIndex, "derbyTrophyCameraPositions"),
           At(&M::derbyTrophyCameraTargets, &M::derbyTrophyIndex, "derbyTrophyCameraTargets")},
    Screen{State::ChooseQuickClass, &M::chooseQuickClassPanel, false, PriceText::Unchanged, kNone,
           kMainTarget},
    Screen{State::ChooseChampsClass, &M::chooseChampsClassPanel, false, PriceText::Unchanged, kNone,
           kMainTarget},
};

// Every screen panel; the panel table shows at most one of them.
constexpr std::array kScreenPanels = {
    &M::mainPanel,
    &M::backupPanel,
    &M::aboutPanel,
    &M::chooseQuickClassPanel,
    &M::chooseChampsClassPanel,
    &M::teamSelectPanel,
    &M::carSelectPanel,
    &M::trackSelectPanel,
    &M::coinFilpPanel,
    &M::championshipTeamSelectPanel,
    &M::championshipVehicleSelectPanel,
    &M::championshipSelectPanel,
    &M::continueChampionshipPanel,
    &M::controlAssistPanel,
    &M::optionsPanel,
    &M::audioOptionsPanel,
    &M::rearViewOptionsPanel,
    &M::inGameStandingsOptionsPanel,
    &M::qualityOptionsPanel,
    &M::resolutionOptionsPanel,
    &M::engineOptionsPanel,
    &M::wheelOptionsPanel,
    &M::trophiesPanel,
    &M::mainTrophiesPanel,
};

const Screen* ScreenOf(State state) {
    for (const Screen& screen : kScreens) {
        if (screen.state == state) return &screen;
    }
    return nullptr;  // Loading: nothing changes
}

std::string Credits(int amount) {
    return eng::GroupThousands(amount) + " Cr";
}

// Null can mean that the ref is unset or that the menu has no transform for it; callers treat both
// as a reason to leave things as they are.
eng::Transform* Resolve(MainMenu& menu, const MarkerRef& ref) {
    if (ref.single != nullptr) return (menu.*ref.single).Get();
    if (ref.list == nullptr) return nullptr;
    return menu.Marker(menu.*ref.list, menu.*ref.index, ref.listName);
}

}  // namespace

// Null for a state without a row and for rows without a position, such as ControlAssistOptions;
// the camera then stays put.
eng::Transform* MainMenu::CameraMarker() {
    const Screen* screen = ScreenOf(state);
    return screen != nullptr ? Resolve(*this, screen->position) : nullptr;
}

void MainMenu::CameraStep(float frameTime) {
    eng::Transform* marker = CameraMarker();
    if (marker == nullptr || !mainCamera || !cameraTarget) return;
    const MenuCameraLook look = MenuCameraStep(
        mainCamera->GetTransform(), marker->Position(), cameraTarget->Position(), frameTime,
        moveSpeed, rotateSpeed, eng::Time::RealtimeSinceStartup(), {newRot, relPos});
    // Both values go back in on the next call, so each step carries on from the one before.
    newRot = look.newRot;
    relPos = look.relPos;
}

// Works everything out from the present state and indexes, so it has to be called after a change
// to either, and repeating it does no harm to the result.
void MainMenu::UpdateUI() {
    // Ahead of the early return, so the balance is refreshed even in a state without a row.
    SetText(playerCurrency, Credits(PlayerInfo::currency));
    const Screen* screen = ScreenOf(state);
    if (screen == nullptr) return;

    // Each panel set once, so the one shown is not switched off and on again every frame.
    for (const auto panel : kScreenPanels)
        Show(this->*panel, panel == screen->panel);
    Show(backButtonPanel, screen->backButton);
    // A screen without a target, or one whose marker resolves to null, keeps the previous target:
    // on VehicleSelect, for example, this block leaves cameraTarget alone.
    if (screen->target.Set()) {
        if (eng::Transform* target = Resolve(*this, screen->target)) cameraTarget = target;
    }
    // The two championship screens write this text themselves in ApplyChampionshipScreen; clearing
    // it here as well would blank it on each update before it is rewritten.
    if (state != State::ChampionshipSelect && state != State::ChampionshipDerbySelect)
        SetText(championshipLockedText, "");
    // Worked out first and set once, so nothing shown flickers off and on within a frame.
    LockLook look;
    if (screen->price != PriceText::Unchanged) look.price = "";
    ApplyScreenDetails(look);
    Show(lockImage, look.lock);
    Show(quickTeamsLockImage, look.quickTeamsLock);
    // Tests whether a price was set, not whether it is empty: an empty string still wipes the last
    // item's price, while an unset one, as on Main, leaves the text alone.
    if (look.price) SetText(itemPriceText, *look.price);
}

// What a screen shows of its selected entry: locks, prices, select or buy buttons and names.
void MainMenu::ApplyScreenDetails(LockLook& look) {
    // Runs after UpdateUI has put in the empty price, so a team or track case that returns early
    // for want of a selection leaves the price blank and its buttons as they were.
    switch (state) {
        case State::TeamSelect:
        case State::ChampionshipTeamSelect: {
            const MenuTeams* team = SelectedTeam();
            if (team == nullptr) return;
            const bool quick = state == State::TeamSelect;
            ShowLocked(look, !team->unlocked, quick, team->price);
            // The select and buy buttons get opposite values, so an entry offers one or the other.
            // The quick and championship screens each have their own pair.
            Show(quick ? selectTeamButton : selectChampTeamButton, team->unlocked);
            Show(quick ? buyTeamButton : buyChampTeamButton, !team->unlocked);
            return;
        }
        case State::TrackSelect: {
            const MenuTrack* track = SelectedTrack();
            if (track == nullptr) return;
            ShowLocked(look, !track->unlocked, false, track->price);
            Show(selectTrackButton, track->unlocked);
            Show(buyTrackButton, !track->unlocked);
            return;
        }
        case State::ChampionshipSelect:
            look.lock = ApplyChampionshipScreen(championshipsData);
            return;
        case State::ChampionshipDerbySelect:
            look.lock = ApplyChampionshipScreen(derbyChampionshipsData);
            return;
        case State::Trophies:
        case State::SSTrophies:
            // ApplyChampionshipScreen may have left this button on, and a trophy screen has
            // nothing to select.
            Show(selectChampionshipButton, false);
            ApplyTrophyName(championshipsData, ssTrophyIndex, "championshipsData");
            return;
        case State::DerbyTrophies:
            Show(selectChampionshipButton, false);
            ApplyTrophyName(derbyChampionshipsData, derbyTrophyIndex, "derbyChampionshipsData");
            return;
        default:
            return;
    }
}

// The conditional picks the member itself, not a copy, so the assignment lands in one flag and the
// other keeps its value. An unlocked item sets an empty price rather than none: stepping from a
// locked entry priced 5000 to an unlocked one wipes the 5000.
void MainMenu::ShowLocked(LockLook& look, bool locked, bool quickTeamScreen, int price) {
    (quickTeamScreen ? look.quickTeamsLock : look.lock) = locked;
    look.price = locked ? Credits(price) : std::string();
}

// True when the selected championship is locked.
bool MainMenu::ApplyChampionshipScreen(
    const std::vector<eng::Handle<TeamsChampionshipData>>& list) {
    const auto* entry = Entry(list, championshipIndex, "championships");
    const TeamsChampionshipData* championship = entry != nullptr ? entry->Get() : nullptr;
    // An index without an entry and an entry with an empty handle end alike: the button and text
    // keep their last look, and the screen counts as not locked.
    if (championship == nullptr) return false;
    Show(selectChampionshipButton, championship->unlocked);
    if (championship->unlocked) {
        SetText(championshipLockedText, "");
        return false;
    }
    // The previous championship of the list is the one that unlocks this one; the first has none
    // to name.
    const auto* previous =
        championshipIndex > 0 ? Entry(list, championshipIndex - 1, "championships") : nullptr;
    // With index 3 locked, the text names entry 2 as the title to win. At index 0, or when the
    // previous handle is empty, the text is blank, yet the return below still says locked.
    SetText(championshipLockedText,
            previous != nullptr && *previous
                ? fmt::format("Win {} To Unlock This Championship!", (*previous)->championshipName)
                : std::string());
    return true;
}

void MainMenu::ApplyTrophyName(const std::vector<eng::Handle<TeamsChampionshipData>>& list,
                               int index, std::string_view listName) {
    const auto* entry = Entry(list, index, listName);
    if (entry != nullptr && *entry) SetText(trophyNameText, (*entry)->championshipName);
}

}  // namespace Vrek
