// The steered wheels' angle from the input and the steering assist.
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/steering_model.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

// One angle is worked out for the whole car, with the assist left at 0 unless steeringAssist is
// on, then handed to each wheel whose handle still resolves.
void VehicleController::UpdateSteering(const StepFrame& frame) {
    float assist = 0;
    if (steeringAssist) {
        const float slide = SlideAngle(frame.forward, frame.up, frame.linear);
        assist = SteeringAssistAngle(slide, m_speed, steeringAssistRatio);
    }
    runtime_.steerAngle = WheelSteerAngle(maxSteerAngle, frame.steer, assist);
    for (const auto& handle : runtime_.wheels) {
        if (VehicleWheel* wheel = handle.Get()) {
            // Unsteered wheels get an explicit 0, because ApplyTyreForces and PlaceVisual read
            // each wheel's own angle.
            wheel->runtime_.steerAngle = wheel->steer ? runtime_.steerAngle : 0.0f;
        }
    }
}

}  // namespace Dravo
