/*
 * Loads the stored superstock values into the sliders, or the menu defaults when none exist, and
 * saves them without touching any car.
 */
#include "game/vehicles/physics/qel_car_custom_setup_menu.h"

#include <optional>

#include "game/common/setup_hooks.h"

namespace Dravo {

void QelCarCustomSetupMenu::Start() {
    if (SetupValues::HasStored(std::nullopt)) {
        LoadSetup();
    } else {
        LoadDefaultSetup();
    }
}

void QelCarCustomSetupMenu::LoadSetup() {
    // A missing key leaves its slider unchanged.
    SetSliders(SetupValues::Load(std::nullopt, Sliders()));
}

void QelCarCustomSetupMenu::SaveSetup() {
    Sliders().Save(std::nullopt);
    game::SetupHooks::ExitVehicleSetup();
}

}  // namespace Dravo
