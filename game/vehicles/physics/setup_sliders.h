#pragma once

#include "game/vehicles/physics/setup_values.h"

namespace Dravo {

// The five slider values of a set-up panel; the panel's widgets show and edit them.
struct SetupSliders {
    float brakeBiasSlider = 0;
    float handlingBiasSlider = 0;
    float springStiffnessSlider = 0;
    float engineSlider = 0;
    float steeringAngleSlider = 0;

    SetupValues Sliders() const {
        return {brakeBiasSlider, springStiffnessSlider, handlingBiasSlider, steeringAngleSlider,
                engineSlider};
    }
    void SetSliders(const SetupValues& values) {
        brakeBiasSlider = values.brakeBalance;
        springStiffnessSlider = values.antiRoll;
        handlingBiasSlider = values.handlingBias;
        steeringAngleSlider = values.maxSteerAngle;
        engineSlider = values.forceCurveShape;
    }
    // The preset buttons every set-up panel has.
    void LoadCasualSetup() { SetSliders(SetupValues::Casual()); }
    void LoadNormalSetup() { SetSliders(SetupValues::Normal()); }
    void LoadProSetup() { SetSliders(SetupValues::Pro()); }
};

}  // namespace Dravo
