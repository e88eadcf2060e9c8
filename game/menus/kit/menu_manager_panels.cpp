/*
 * Redraws the menu from its state, its indexes and its cart. UpdateUI is the way in: it sets the
 * widgets the screens share, then ShowScreenPanels finds the state's row in a table, shows that
 * row's panels, hides the others and runs the screen's own filler. Drawing also writes fields: it
 * sets specialEvent, totals the cart into incartCr, and on screens with a small car picture puts
 * vehicleIndex back to the stored choice.
 */
#include <array>

#include "engine/math/format.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/kit_names.h"
#include "game/menus/kit/menu_manager.h"
#include "game/shell/player_data.h"

namespace Vrek {

using widgets::SetPicture;
using widgets::SetText;
using widgets::Show;

namespace {

using State = MenuManager::State;
using M = MenuManager;
using Panel = eng::Handle<eng::Entity> M::*;
using SmallImage = eng::Handle<eng::Image> M::*;

constexpr std::string_view kNoBestTime = "--:--:--";

// One screen: its panel (and a second one over it), its title, the small car image it shows,
// whether it empties the price and hides the lock, and whether it leaves the saved-game panel as
// it is (every other screen hides it).
struct Screen {
    State state;
    // A pointer to member, not a handle, so the table can be built at compile time and applied to
    // the menu with this->*.
    Panel panel;
    Panel overlay;
    // Null leaves the title text as the previous screen set it.
    const char* title;
    SmallImage smallImage;
    bool clearsPrice;
    bool keepsSavePanel;
};

// A state needs a row here to be drawn; without one ShowScreenPanels returns before it touches a
// panel. VehicleWin shares the main panel with Main and lays its own over it.
constexpr std::array kScreens = {
    Screen{State::Main, &M::mainPanel, nullptr, nullptr, &M::smallVehicle, true, true},
    Screen{State::VehicleSelect, &M::vehicleSelectPanel, nullptr, "VEHICLE SELECT", nullptr, false,
           false},
    Screen{State::TrackSelect, &M::trackSelectPanel, nullptr, "TRACK SELECT",
           &M::smallVehicleTrackUI, false, false},
    Screen{State::Customize, &M::customizePanel, nullptr, "CUSTOMIZE", nullptr, false, false},
    Screen{State::Settings, &M::settingsPanel, nullptr, "SETTINGS", nullptr, false, false},
    Screen{State::Loading, &M::loadingPanel, nullptr, nullptr, nullptr, false, false},
    Screen{State::ChampionshipSelect, &M::championshipSelectPanel, nullptr, "CHAMPIONSHIP SELECT",
           &M::smallVehicleChampionshipUI, false, false},
    Screen{State::SpecialEventSelect, &M::specialEventSelectPanel, nullptr, "SPECIAL EVENT SELECT",
           &M::smallVehicleSpecialEventUI, false, false},
    Screen{State::trophyRoom, &M::trophyRoomPanel, nullptr, nullptr, &M::smallVehicleTrophyRoomUI,
           true, true},
    Screen{State::InfoScreen, &M::infoPanel, nullptr, nullptr, nullptr, false, false},
    Screen{State::VehicleWin, &M::mainPanel, &M::vehicleWinPanel, nullptr, &M::smallVehicle, true,
           true},
};

// Each panel the rows name, listed once. A panel added to a row must be added here too, or the
// loop in ShowScreenPanels will neither show nor hide it.
constexpr std::array<Panel, 11> kScreenPanels = {
    &M::mainPanel,
    &M::vehicleSelectPanel,
    &M::trackSelectPanel,
    &M::customizePanel,
    &M::settingsPanel,
    &M::loadingPanel,
    &M::championshipSelectPanel,
    &M::specialEventSelectPanel,
    &M::trophyRoomPanel,
    &M::infoPanel,
    &M::vehicleWinPanel,
};

const Screen* ScreenOf(State state) {
    for (const Screen& screen : kScreens) {
        if (screen.state == state) return &screen;
    }
    return nullptr;
}

// The same three states StepArrow acts on, so the arrows are visible just where they move
// something.
bool Browsing(State state) {
    return state == State::VehicleSelect || state == State::TrackSelect ||
           state == State::SpecialEventSelect;
}

// The race's best lap on the scene: "BestTime" + its name, or "--:--:--".
std::string BestTime(const std::string& sceneName) {
    const std::string key = std::string(Keys::kBestTimePrefix) + sceneName;
    return eng::PlayerPrefs::HasKey(key) ? eng::PlayerPrefs::GetString(key)
                                         : std::string(kNoBestTime);
}

}  // namespace

std::string MenuManager::CreditText(int amount) {
    return eng::GroupThousands(amount) + " Cr";
}

// Callers change the state, index or price first and call this afterwards, since the widgets take
// the values the fields hold at that moment.
void MenuManager::UpdateUI() {
    SetText(playerCurrency, CreditText(PlayerData::currency));
    Show(cart, state == State::Customize);
    Show(nextArrow, Browsing(state));
    Show(prevArrow, Browsing(state));
    Show(vehicleStats, state == State::VehicleSelect || state == State::Customize);
    ShowScreenPanels();
}

void MenuManager::ShowScreenPanels() {
    const Screen* screen = ScreenOf(state);
    if (screen == nullptr) return;
    // A row without an overlay holds null there, which equals no listed panel, so just its main
    // panel shows.
    for (const Panel panel : kScreenPanels)
        Show(this->*panel, panel == screen->panel || panel == screen->overlay);
    if (!screen->keepsSavePanel) Show(saveGameLoadingPanel, false);
    if (screen->title != nullptr) SetText(menuState, screen->title);
    // RaceSceneName picks the event or the track by this flag. Loading leaves it alone, so opening
    // the loading panel doesn't change which kind of race was launched.
    if (state != State::Loading) specialEvent = state == State::SpecialEventSelect;
    // The rows that clear the price have no case in the switch below, so nothing fills it in
    // again.
    if (screen->clearsPrice) {
        SetText(itemPrice, "");
        Show(locked, false);
    }
    switch (state) {
        case State::VehicleSelect:
            ShowVehicleScreen();
            break;
        case State::TrackSelect:
            ShowTrackScreen();
            break;
        case State::Customize:
            // colorsPanel is not in kScreenPanels, so the loop above doesn't show it.
            Show(colorsPanel, true);
            ShowCart();
            break;
        case State::SpecialEventSelect:
            ShowSpecialEventScreen();
            break;
        default:
            break;
    }
    if (screen->smallImage != nullptr) ShowSmallVehicle(this->*screen->smallImage);
}

// Drops a car that was only browsed. If car 2 was chosen and browsing stopped at a locked car 4,
// the next screen with a small picture sets vehicleIndex back to 2, and a race launched from there
// uses car 2.
void MenuManager::ShowSmallVehicle(const eng::Handle<eng::Image>& image) {
    // With no choice stored, vehicleIndex and the picture stay as they are.
    if (!eng::PlayerPrefs::HasKey(KitKeys::kSelectedVehicle)) return;
    vehicleIndex = CheckedVehicleIndex(eng::PlayerPrefs::GetInt(KitKeys::kSelectedVehicle));
    if (const MenuVehicle* car = CurrentVehicle()) SetPicture(image, car->smallVehicleImage);
}

// The vehicle, track and event screens share these two widgets, so an owned item must empty the
// price as well as hide the lock, or the last item's price would stay.
void MenuManager::ShowLock(bool itemLocked, int price) {
    SetText(itemPrice, itemLocked ? CreditText(price) : "");
    Show(locked, itemLocked);
}

void MenuManager::ShowVehicleScreen() {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr) return;
    SetText(vehicleName, car->name);
    SetText(vehicleNumber, car->number);
    ShowLock(!car->unlocked, car->price);
    // Select and customize need an owned car and buy needs a locked one, so the two groups never
    // show together.
    Show(selectVehicleButton, car->unlocked);
    Show(customizeButton, car->unlocked);
    Show(buyVehicleButton, !car->unlocked);
}

void MenuManager::ShowTrackScreen() {
    const MenuTrack* track = CurrentTrack();
    if (track == nullptr) return;
    SetText(trackName, track->name);
    SetText(trackLength, track->trackLength);
    SetText(trackLocation, track->trackLocation);
    SetText(surfaceType, track->trackSurface);
    if (track->image) {
        SetPicture(trackImage, track->image);
        SetPicture(smallTrackImage, track->image);
    }
    SetText(raceType, kit::RaceTypeName(track->raceType));
    SetText(aiDifficulty, kit::AiDifficultyName(track->aiDifficulty));
    SetText(lapCount, std::to_string(track->laps));
    SetText(aiCount, std::to_string(track->aiCount));
    ShowLock(!track->unlocked, track->price);
    // CanLaunch checks ownership again, so hiding this button is not the only thing that stops a
    // race on a locked track.
    Show(raceButton, track->unlocked);
    Show(buyTrackButton, !track->unlocked);
    SetText(bestTime, BestTime(track->sceneName));
    // Any value but 1 reads as day, in step with RaceSceneName, which adds the night suffix for 1
    // alone.
    SetText(dayornighttext, track->dayornight == 1 ? "Night" : "Day");
}

// Has its own text and picture widgets but uses the same price and lock as the other screens,
// through ShowLock.
void MenuManager::ShowSpecialEventScreen() {
    const MenuSpecialEvents* event = CurrentSpecialEvent();
    if (event == nullptr) return;
    SetText(specialEventName, event->name);
    SetText(specialEventTrackLength, event->trackLength);
    if (event->image) SetPicture(specialEventImage, event->image);
    SetText(specialEventRaceType, kit::RaceTypeName(event->raceType));
    SetText(specialEventAIDifficulty, kit::AiDifficultyName(event->aiDifficulty));
    SetText(specialEventLapCount, std::to_string(event->laps));
    SetText(specialEventAICount, std::to_string(event->aiCount));
    ShowLock(!event->unlocked, event->price);
    Show(specialEventRaceButton, event->unlocked);
    Show(specialEventBuyTrackButton, !event->unlocked);
    SetText(specialEventBestTime, BestTime(event->sceneName));
}

void MenuManager::ShowCart() {
    // Preview prices an owned item at 0, so an owned rim with a new color at 500 totals 500.
    incartCr = bodyColPrice + rimPrice + upgradePrice;
    for (const auto* items : {&bodyColors, &rims}) {
        for (const VisualUpgrade& item : *items)
            SetText(item.priceText, item.unlocked ? "Owned" : eng::GroupThousands(item.price));
    }
    // -1 marks no selection and 0 is the first item, hence the test for 0 or more.
    const bool selected = selectedColorID >= 0 || selectedRimID >= 0 || selectedUpgradeID >= 0;
    // An empty cart also totals 0, so the total alone can't tell it from a cart of owned items;
    // apply needs a selection too. The same limit, 1 credit, decides between apply and buy, so
    // they never show together.
    Show(apply, incartCr < 1 && selected);
    Show(buy, incartCr > 0);
    SetText(itemPrice, CreditText(incartCr));
}

}  // namespace Vrek
