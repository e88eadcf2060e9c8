// Drive force, brakes and rolling resistance along each tyre's heading, with wheel spin and lock.
#include <cmath>

#include "engine/math/mathf.h"
#include "game/vehicles/physics/drive_model.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

using eng::Mathf::Clamp01;

namespace {
// The wheel spin that traction control aims for, m/s.
constexpr float kTractionControlSlip = 0.1f;
}  // namespace

// ThrottleDemand folds throttle, brake and rolling resistance into one signed share: above 0
// drives, below 0 brakes, and 0 gives no force. The force returned may exceed the grip;
// ApplyTyreForces scales it down afterwards and reads the slip stored here to lower its budget, so
// this has to run first.
float VehicleController::LongitudinalDemand(VehicleWheel& wheel, float grip, float forwardSpeed,
                                            const StepFrame& frame) const {
    // The stronger of the two brakes counts, not their sum: brake 0.6 with handbrake 0.5 gives
    // 0.6.
    const float wheelBrake =
        eng::Mathf::Max(wheel.brake ? frame.brake : 0.0f, wheel.handbrake ? frame.handbrake : 0.0f);
    const float demand = ThrottleDemand(frame.throttle, wheelBrake, rollingResistance);
    const float p = wheel.runtime_.axlePosition;
    wheel.runtime_.forwardSlip = 0;

    if (demand > 0.0f) {
        if (!wheel.drive) return 0.0f;
        const DriveCurve curve{maxDriveForce * AxleWeight(driveBalance, p), maxSpeedForward,
                               maxSpeedReverse, forceCurveShape};
        const float force =
            curve.ForceAt(m_speed, eng::Mathf::Sign(frame.throttle) * demand * curve.maxForce);
        float spinLimit = maxDriveSlip;
        if (tractionControl) {
            // At ratio 0.5 a limit of 4 m/s becomes 4 + (0.1 - 4) * 0.5 = 2.05 m/s.
            spinLimit += (kTractionControlSlip - spinLimit) * Clamp01(tractionControlRatio);
        }
        const float excess = std::fabs(force) - grip;
        if (excess > 0.0f && driveForceToMaxSlip > 0.0f) {
            // With 1000 N for full slip, a force 250 N above the grip gives a quarter of the spin
            // limit.
            wheel.runtime_.forwardSlip =
                eng::Mathf::Sign(force) * spinLimit * Clamp01(excess / driveForceToMaxSlip);
        }
        return force;
    }
    if (demand < 0.0f) {
        const float brakeForce = maxBrakeForce * AxleWeight(brakeBalance, p) * -demand;
        // Never more than stops the tyre within the step, so a braked car stands still.
        const float holding = std::fabs(forwardSpeed) * frame.massPerWheel / frame.dt;
        const float excess = brakeForce - grip;
        if (excess > 0.0f && brakeForceToMaxSlip > 0.0f) {
            // At full lock the slip cancels the rolling speed, so ApplyTyreForces works out an
            // angular velocity of 0.
            wheel.runtime_.forwardSlip = -forwardSpeed * Clamp01(excess / brakeForceToMaxSlip);
        }
        return -eng::Mathf::Sign(forwardSpeed) * eng::Mathf::Min(brakeForce, holding);
    }
    return 0.0f;
}

}  // namespace Dravo
