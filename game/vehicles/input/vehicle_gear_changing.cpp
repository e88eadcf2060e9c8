/*
 * Runs a two-speed gearbox by writing the current gear's limits and sound boost into the car each
 * frame, then choosing the gear the next frame will apply.
 */
#include "game/vehicles/input/vehicle_gear_changing.h"

#include "engine/core/entity.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

void VehicleGearChanging::Start() {
    currentGear = 1;
    m_vehicle = GetComponent<VehicleController>();
    m_vehAudio = GetComponent<VehicleAudio>();
}

void VehicleGearChanging::Update() {
    VehicleController* car = m_vehicle.Get();
    if (car == nullptr) return;
    // At 24 m/s with first gear's limit of 30 this gives 6400, enough to change up. Against second
    // gear's 50 the same speed gives 3840, far above the change-down point, so the gears do not
    // hop back and forth.
    currentRPM = car->maxSpeedForward > 0 ? car->m_speed / car->maxSpeedForward * kRedline : 0;
    const bool second = currentGear == 2;
    car->maxSpeedForward = second ? gear2MaxSpeedForward : gear1MaxSpeedForward;
    car->maxDriveForce = second ? gear2MaxDriveForce : gear1MaxDriveForce;
    if (VehicleAudio* audio = m_vehAudio.Get())
        audio->engine.throttleRpmBoost = second ? audioGear2RPMBoost : audioGear1RPMBoost;
    CheckIfGearChange();
}

void VehicleGearChanging::CheckIfGearChange() {
    if (currentGear == 1 && currentRPM > kChangeUp) currentGear = 2;
    if (currentGear == 2 && currentRPM < kChangeDown) currentGear = 1;
}

}  // namespace Dravo
