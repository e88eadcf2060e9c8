/*
 * Splits one combined throttle axis into throttle and brake by the car's current speed.
 * VehicleInput settles the split first, passes the throttle through the engine damage cut, and
 * only then writes steering, throttle and brake to the controller together.
 */
#include "game/online/vehicle_network_input.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/online/network_input_data.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/race_ui.h"
#include "game/vehicles/input/engine_damage_level.h"
#include "game/vehicles/physics/vehicle_controller.h"

void VehicleNetworkInput::OnEnable() {
    if (!target) target = GetComponent<Dravo::VehicleController>();
}

// Keeps the controller's handling values as they stand at start; without a car the fields stay 0.
void VehicleNetworkInput::Start() {
    const Dravo::VehicleController* car = target.Get();
    if (car == nullptr) return;
    origMaxBrakeForce = car->maxBrakeForce;
    origBrakeBalance = car->brakeBalance;
    origHandlingBias = car->handlingBias;
    origTireFriction = car->tireFriction;
}

void VehicleNetworkInput::VehicleInput(float accel, float /*brake*/, float steer) {
    Dravo::VehicleController* car = target.Get();
    if (car == nullptr) {
        // Input can arrive every tick, so the missing car is reported once and not on each call.
        if (!runtime_.reportedNoCar) {
            eng::Log::Error(fmt::format("'{}' has no VehicleController to take its network input",
                                        GetEntity().Name()));
            runtime_.reportedNoCar = true;
        }
        return;
    }
    // What came over the network was checked; a caller in the game may still pass anything.
    accel = NetworkInputData::Axis(accel);
    steer = NetworkInputData::Axis(steer);
    steerInput = steer;
    const float speed = car->m_speed;
    float brakeOut = 0;
    // At speed 5, an accel of -0.6 becomes brake 0.6 and throttle 0. At speed 0 the same -0.6
    // matches no branch and stays as reverse throttle.
    if (speed > kDeadZone) {
        if (accel < 0) {
            brakeOut = -accel;
            accel = 0;
        }
    } else if (accel > kDeadZone) {
        // Rolling backwards, the throttle brakes the car first.
        if (speed < -kDeadZone) {
            brakeOut = accel;
            accel = 0;
        }
    } else if (accel >= -kDeadZone) {
        // The dead zone for the throttle holds only at a standstill or in reverse; at speed 5 an
        // accel of 0.05 passes unchanged.
        accel = 0;
    }
    ApplyEngineDamage(accel);
    car->steerInput = steer;
    car->throttleInput = accel;
    car->brakeInput = brakeOut;
}

void VehicleNetworkInput::ApplyEngineDamage(float& throttle) {
    const Dravo::EngineDamageLevel level =
        Dravo::EngineDamageLevelOf(engineDamage, badEngineDamageLevel, extremeEngineDamageLevel);
    // The cut comes before the race checks below, so it also applies where no warning can be
    // shown.
    throttle *= Dravo::ThrottleShare(level);
    // The warnings belong to a race: online there is neither a race manager nor its HUD.
    if (level == Dravo::EngineDamageLevel::Sound || !CompareTag(Vrek::kPlayerTag) ||
        !Vrek::RaceManager::instance || !Vrek::RaceUI::instance)
        return;
    const bool extreme = level == Dravo::EngineDamageLevel::Extreme;
    // Each level has its own flag, so an engine that goes from bad to extreme warns once for each.
    bool& given = extreme ? redEngineLightActivated : orangeEngineLightActivated;
    if (given) return;
    given = true;
    if (!extreme) Dravo::StartEngineLightBlink(*this);
    Dravo::WarnOfEngineDamage(level);
    eng::Log::Info(extreme ? "ENGINE DAMAGE CRITICAL" : "ENGINE DAMAGE BAD");
}
