/*
 * Fills the sliders from the stored or template values of the player's car and writes them back on
 * saving. Start reads the derby type from the car's QelSetups before LoadSetup, because that type
 * selects which stored keys are read.
 */
#include "game/vehicles/physics/qel_car_custom_setup.h"

#include "engine/core/log.h"
#include "game/common/setup_hooks.h"
#include "game/vehicles/physics/qel_setups.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

void QelCarCustomSetup::Start() {
    if (FindPlayerCar()) {
        if (const QelSetups* setups = playerVehicle->GetComponentInParent<QelSetups>()) {
            derbyVehicleType = setups->derbyVehicleType;
        }
    }
    LoadSetup();
}

bool QelCarCustomSetup::FindPlayerCar() {
    playerVehicle = eng::Entity::FindWithTag("Player");
    m_target = playerVehicle ? playerVehicle->GetComponentInParent<VehicleController>() : nullptr;
    if (!m_target) eng::Log::Warning("QelCarCustomSetup: no player car to set up");
    return static_cast<bool>(m_target);
}

std::optional<int> QelCarCustomSetup::SetupClass() const {
    if (game::SetupHooks::IsDemoDerby()) return derbyVehicleType;
    return std::nullopt;
}

void QelCarCustomSetup::LoadSetup() {
    FindPlayerCar();
    const std::optional<int> setupClass = SetupClass();
    const SetupValues current = Sliders();
    // Without a car there are no template values, so the sliders' present values serve as the
    // fallback.
    const SetupValues defaults = m_target ? SetupValues::DefaultsOf(*m_target) : current;
    if (SetupValues::CustomInForce(setupClass)) {
        SetSliders(SetupValues::Load(setupClass, defaults));
    } else {
        SetSliders(defaults);
    }
}

void QelCarCustomSetup::LoadDefaultSetup() {
    // Uses the car found by the last LoadSetup; with none, the sliders stay as they are.
    if (const VehicleController* car = m_target.Get()) SetSliders(SetupValues::DefaultsOf(*car));
}

void QelCarCustomSetup::SaveSetup() {
    const SetupValues values = Sliders();
    // Applying to the live car makes the change felt at once; the values are stored even when
    // there is no car.
    if (VehicleController* car = m_target.Get()) values.ApplyTo(*car);
    values.Save(SetupClass());
    game::SetupHooks::ExitCarSetups();
}

}  // namespace Dravo
