/*
 * Prepares the car for the race in Start: steering assist first, then the reverse speed, then
 * either the derby or the superstock set-up. Stored custom values are read through SetupValues and
 * written straight into the VehicleController's live fields.
 */
#include "game/vehicles/physics/qel_setups.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/common/setup_hooks.h"
#include "game/vehicles/physics/setup_values.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

namespace {

// Values the player's car gets without a custom set-up, and the Integra's derby preset.
constexpr float kStandardHandlingBias = 0.53f;
constexpr float kStandardForceCurveShape = 0.6f;
constexpr float kPlayerReverseSpeed = 20.0f;
constexpr float kDefaultAssistRatio = 0.5f;

void ApplyIntegraPreset(VehicleController& car) {
    car.driveForceToMaxSlip = 10000;
    car.forceCurveShape = 0.5f;
    car.maxDriveSlip = 8;
    car.tireFrictionBalance = 0.5f;
    car.aeroBalance = 0.5f;
    car.handlingBias = 0.53f;
    car.maxDriveForce = 6000;
}

}  // namespace

void QelSetups::Start() {
    m_target = GetComponentInParent<VehicleController>();
    VehicleController* car = m_target.Get();
    if (car == nullptr) {
        eng::Log::Error("QelSetups: no VehicleController on the car");
        return;
    }
    ApplySteeringAssist(*car);
    const bool derby = game::SetupHooks::IsDemoDerby();
    // Must come before ApplyDerbySetup, which uses the type to choose the stored keys.
    if (derby) CheckDerbyVehicle();
    car->maxSpeedReverse = kPlayerReverseSpeed;
    if (derby) {
        ApplyDerbySetup(*car);
    } else {
        ApplySuperstockSetup(*car);
    }
}

void QelSetups::CheckDerbyVehicle() {
    // These are separate tests, so a later flag overrides an earlier one: isHQ and isVolvo
    // together give 4.
    if (isIntegra) derbyVehicleType = 0;
    if (isHQ) derbyVehicleType = 1;
    if (isRR) derbyVehicleType = 2;
    if (isHearse) derbyVehicleType = 3;
    if (isVolvo) derbyVehicleType = 4;
}

void QelSetups::ApplySteeringAssist(VehicleController& car) const {
    // A player who never stored the option gets the assist at half strength. A stored 0 switches
    // it off and leaves the car's ratio as it was.
    if (!eng::PlayerPrefs::HasKey(game::keys::kSteeringAssist)) {
        car.steeringAssist = true;
        car.steeringAssistRatio = kDefaultAssistRatio;
        return;
    }
    const float ratio = eng::PlayerPrefs::GetFloat(game::keys::kSteeringAssist);
    car.steeringAssist = ratio > 0.0f;
    if (car.steeringAssist) car.steeringAssistRatio = ratio;
}

void QelSetups::ApplySuperstockSetup(VehicleController& car) const {
    if (SetupValues::CustomInForce(std::nullopt)) {
        SetupValues::Load(std::nullopt, SetupValues::From(car)).ApplyTo(car);
        return;
    }
    // Without a custom set-up only these two values change; brake balance, anti-roll and steering
    // angle stay as the car has them.
    car.handlingBias = kStandardHandlingBias;
    car.forceCurveShape = kStandardForceCurveShape;
}

void QelSetups::ApplyDerbySetup(VehicleController& car) const {
    // The preset goes first so that custom values win for handlingBias and forceCurveShape, and so
    // that it supplies the fallback for either missing key. Its force, slip, friction and aero
    // values survive, since SetupValues doesn't hold them.
    if (isIntegra) ApplyIntegraPreset(car);
    if (SetupValues::CustomInForce(derbyVehicleType)) {
        SetupValues::Load(derbyVehicleType, SetupValues::From(car)).ApplyTo(car);
    }
}

}  // namespace Dravo
