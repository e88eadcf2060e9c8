#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"

namespace Dravo {
class VehicleController;
}

// A networked car's input: one record a network tick becomes the car's steering, throttle and
// brake. The combined throttle brakes while the car runs the other way, reverses from a
// standstill, and gives a damaged engine less power.
class VehicleNetworkInput : public eng::Component {
public:
    // Inputs this close to 0, and speeds this close to a standstill, count as none.
    static constexpr float kDeadZone = 0.1f;

    eng::Handle<Dravo::VehicleController> target;
    float steerInput = 0;
    float throttleInput = 0;
    float brakeInput = 0;
    bool carStalled = false;
    float impactforcex = 0;
    float impactforcey = 0;
    float impactforcez = 0;
    float stalledTimer = 0;
    // Nothing online damages the engine: it keeps its template's value.
    int engineDamage = 0;
    int badEngineDamageLevel = 10;
    int extremeEngineDamageLevel = 15;
    bool orangeEngineLightActivated = false;
    bool redEngineLightActivated = false;
    float origMaxBrakeForce = 0;
    float origBrakeBalance = 0;
    float origHandlingBias = 0;
    float origTireFriction = 0;

    void OnEnable() override;
    void Start() override;

    // Applies one input to the car; `brake` is not used (the combined `accel` brakes).
    void VehicleInput(float accel, float brake, float steer);

private:
    // Cuts the throttle of a damaged engine; the first time at each level, the race warns.
    void ApplyEngineDamage(float& throttle);

    struct Runtime {
        bool reportedNoCar = false;
    };
    eng::NotCopied<Runtime> runtime_;
};
