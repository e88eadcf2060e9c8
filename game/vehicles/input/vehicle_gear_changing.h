#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Dravo {

class VehicleAudio;
class VehicleController;

// A two-gear gearbox on the cars that carry it: a strong first gear up to 30 m/s, a long second
// to 50 m/s, changing up at 6000 and down at 500 of a simulated 8000 rpm.
class VehicleGearChanging : public eng::Component {
public:
    float gear1MaxSpeedForward = 30;
    float gear1MaxDriveForce = 40000;
    float gear2MaxSpeedForward = 50;
    float gear2MaxDriveForce = 12000;
    float audioGear1RPMBoost = 1500;
    float audioGear2RPMBoost = 500;
    int currentGear = 0;
    float currentRPM = 0;
    eng::Handle<VehicleController> m_vehicle;
    // Takes the gear's throttle rpm boost for the engine's sound.
    eng::Handle<VehicleAudio> m_vehAudio;

    static constexpr float kRedline = 8000;
    static constexpr float kChangeUp = 6000;
    static constexpr float kChangeDown = 500;

    void Start() override;
    void Update() override;
    void CheckIfGearChange();
};

}  // namespace Dravo
