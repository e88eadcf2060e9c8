/*
 * Steps the menu through its cars, tracks and special events, turns the shown car on its stand and
 * eases its stat bars towards that car's values. The three index fields are the shared state: an
 * arrow press moves one of them, and the Current lookups turn it into an item, or null when it
 * points outside its list. Browsing alone stores nothing. ChooseVehicle is the step that makes the
 * shown car the player's choice, and it refuses a locked one.
 */
#include <algorithm>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/menu_pointer.h"

namespace Vrek {

using widgets::SetPicture;
using widgets::Show;

namespace {

constexpr float kBarSpeed = 3;
// How far a drag across the car turns it, in degrees per pixel.
constexpr float kDragDegreesPerPixel = 0.5f;

// The index one step on from `index` in a list of `count`, wrapping at both ends.
int Stepped(int index, size_t count, int step) {
    const int n = static_cast<int>(count);
    // An empty list has nothing to step to, and the remainder below would divide by zero.
    if (n == 0) return index;
    // An index outside the list enters it at the end the step comes from: with 5 items, index 9
    // goes to 0 on a step of 1 and to 4 on a step of -1.
    if (index < 0 || index >= n) return step > 0 ? 0 : n - 1;
    // A C++ remainder keeps the sign of the dividend, so n is added before the second one. With 5
    // items, index 0 and step -1 give -1, then 4; index 4 and step 1 give 0.
    return ((index + step) % n + n) % n;
}

// A const list yields a pointer to const, so one template serves both forms of each Current
// lookup.
template <class List>
auto* At(List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}

// Covers the share `step` of the gap that is left, so a bar slows as it gets close: fill 0.2,
// target 0.8 and step 0.05 give 0.23. A step of 1 lands on the target.
void MoveBar(const eng::Handle<eng::Image>& bar, float target, float step) {
    if (bar) bar->SetFillAmount(bar->FillAmount() + (target - bar->FillAmount()) * step);
}

}  // namespace

MenuManager::MenuVehicle* MenuManager::CurrentVehicle() {
    return At(menuVehicles, vehicleIndex);
}
const MenuManager::MenuVehicle* MenuManager::CurrentVehicle() const {
    return At(menuVehicles, vehicleIndex);
}
MenuManager::MenuTrack* MenuManager::CurrentTrack() {
    return At(menuTracks, trackIndex);
}
const MenuManager::MenuTrack* MenuManager::CurrentTrack() const {
    return At(menuTracks, trackIndex);
}
MenuManager::MenuSpecialEvents* MenuManager::CurrentSpecialEvent() {
    return At(menuSpecialEvents, specialEventIndex);
}
const MenuManager::MenuSpecialEvents* MenuManager::CurrentSpecialEvent() const {
    return At(menuSpecialEvents, specialEventIndex);
}

// The main menu writes its own car index under the same key, and an older garage may have had
// other cars: only an index naming a car the player owns counts.
int MenuManager::CheckedVehicleIndex(int stored) const {
    if (const MenuVehicle* car = At(menuVehicles, stored); car != nullptr && car->unlocked)
        return stored;
    const auto owned = std::find_if(menuVehicles.begin(), menuVehicles.end(),
                                    [](const MenuVehicle& car) { return car.unlocked; });
    // With no owned car the answer is 0, which may be a locked car or, in an empty list, no car;
    // callers still need the null check on CurrentVehicle.
    return owned != menuVehicles.end() ? static_cast<int>(owned - menuVehicles.begin()) : 0;
}

void MenuManager::NextArrow() {
    StepArrow(1);
}

void MenuManager::PreviousArrow() {
    StepArrow(-1);
}

void MenuManager::StepArrow(int step) {
    ButtonSFX();
    switch (state) {
        case State::VehicleSelect:
            prevVehicleIndex = vehicleIndex;
            vehicleIndex = Stepped(vehicleIndex, menuVehicles.size(), step);
            // CycleVehicles ends with UpdateUI, so this case doesn't call it as the other two do.
            CycleVehicles();
            break;
        case State::TrackSelect:
            trackIndex = Stepped(trackIndex, menuTracks.size(), step);
            UpdateUI();
            break;
        case State::SpecialEventSelect:
            specialEventIndex = Stepped(specialEventIndex, menuSpecialEvents.size(), step);
            UpdateUI();
            break;
        default:
            break;
    }
}

// The current car shows (its picture and its model); every other car's model is hidden.
void MenuManager::CycleVehicles() {
    // Visits every car, not just the one left behind, so the result is right however vehicleIndex
    // was changed.
    for (int i = 0; i < static_cast<int>(menuVehicles.size()); ++i) {
        const MenuVehicle& car = menuVehicles[i];
        if (i == vehicleIndex) {
            SetPicture(renderImage, car.renderImage);
            Show(car.vehicle, true);
        } else {
            Show(car.vehicle, false);
        }
    }
    UpdateUI();
}

void MenuManager::MoveStatBars(float frameTime) {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr) return;
    // At 60 frames a second the step is about 0.05. A frame longer than a third of a second is
    // held to 1, so a bar can't overshoot its target.
    const float step = std::clamp(frameTime * kBarSpeed, 0.0f, 1.0f);
    MoveBar(speed, car->speed, step);
    MoveBar(accel, car->acceleration, step);
    MoveBar(handling, car->handling, step);
    MoveBar(braking, car->braking, step);
}

void MenuManager::ChooseVehicle() {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr || !car->unlocked) {
        eng::Log::Warning("Kit menu: that car is locked; buy it first");
        return;
    }
    // The index is the menu's own record, checked by CheckedVehicleIndex when read back;
    // AddPlayerVehicle stores the same car by resource name under another key.
    eng::PlayerPrefs::SetInt(KitKeys::kSelectedVehicle, vehicleIndex);
    AddPlayerVehicle();
    Back();
}

void MenuManager::AddPlayerVehicle() {
    const MenuVehicle* car = CurrentVehicle();
    if (car == nullptr) {
        ReportIndex("menuVehicles", vehicleIndex, menuVehicles.size());
        return;
    }
    eng::PlayerPrefs::SetString(Keys::kPlayerVehicle, car->resourceName);
    eng::Log::Info("Player Vehicle Added through AddPlayerVehicle: " + car->resourceName);
}

// The shown car turns on its stand; a drag on the car turns it by hand, and on release it turns on
// towards the side the pointer was let go.
void MenuManager::RotateVehicle() {
    MenuVehicle* car = CurrentVehicle();
    if (car == nullptr || !car->vehicle) return;
    eng::Transform& model = car->vehicle->GetTransform();
    if (rotateVehicleByDrag) {
        const eng::Vec2 pointer = eng::Input::PrimaryPointerPosition();
        if (!runtime_.dragging && eng::Input::PrimaryPointerDown()) {
            // A press elsewhere starts no drag, so the car keeps turning while other controls are
            // used.
            if (menu_pointer::IsBelow(menu_pointer::EntityUnderPointer(), *car->vehicle)) {
                runtime_.dragging = true;
                // Remembered before the next line switches it off, so release can restore a car
                // that stood still as well as one that turned.
                runtime_.resumeRotation = autoRotateVehicles;
                autoRotateVehicles = false;
                runtime_.lastDragX = pointer.x;
            }
        } else if (runtime_.dragging && menu_pointer::Held()) {
            // The pointer going from x 300 to 340 gives (300 - 340) * 0.5, a turn of -20 degrees.
            model.Rotate({0, 1, 0}, (runtime_.lastDragX - pointer.x) * kDragDegreesPerPixel);
            // Moved up each frame, so the next turn covers only the new movement.
            runtime_.lastDragX = pointer.x;
        } else if (runtime_.dragging) {
            runtime_.dragging = false;
            // On a screen 1920 wide, release at x 500 gives 1, and at 960 or beyond gives -1.
            rotateDir = pointer.x < static_cast<float>(eng::Screen::Width()) / 2 ? 1 : -1;
            autoRotateVehicles = runtime_.resumeRotation;
        }
    }
    if (autoRotateVehicles)
        model.Rotate({0, 1, 0},
                     rotateSpeed * eng::Time::DeltaTime() * static_cast<float>(rotateDir));
}

void MenuManager::ReportIndex(std::string_view list, int index, size_t size) {
    // The set refuses a text it already holds, such as "menuVehicles[7]", so a bad index met again
    // and again is logged once.
    if (!runtime_.reported.insert(fmt::format("{}[{}]", list, index)).second) return;
    eng::Log::Error(fmt::format("Kit menu: {} is outside {}, which holds {}; that step is skipped",
                                index, list, size));
}

}  // namespace Vrek
