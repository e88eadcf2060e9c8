// Tyre forces: grip from load and ground, sideways force from slip, and the friction circle that
// the drive, brake and sideways forces share.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

using eng::Vec3;

namespace {
// Sideways slip at which a tyre gives its full grip: this fraction of the rolling speed (a slip
// angle of about 6 degrees), but never less than kMinPeakSlip m/s so a slow car does not jitter.
constexpr float kPeakSlipRatio = 0.1f;
constexpr float kMinPeakSlip = 0.5f;
// A spinning or locked tyre slides: its grip falls by up to kSlideGripLoss at kFullSlide m/s.
constexpr float kSlideGripLoss = 0.3f;
constexpr float kFullSlide = 6.0f;
}  // namespace

float VehicleController::GripOf(const VehicleWheel& wheel) const {
    const float p = wheel.runtime_.axlePosition;
    const float balance = tireFrictionBalance * p + (1.0f - tireFrictionBalance) * (1.0f - p);
    return tireFriction * 2.0f * balance * wheel.runtime_.contact.load *
           wheel.runtime_.contact.groundGrip;
}

void VehicleController::ApplyTyreForces(VehicleWheel& wheel, StepFrame& frame) const {
    const VehicleWheel::Contact& contact = wheel.runtime_.contact;
    // The wheel's forward turned by its steering about its own up.
    const Vec3 heading =
        wheel.runtime_.rotation *
        (eng::Quat::AngleAxis(wheel.runtime_.steerAngle, Vec3::Up()) * Vec3::Forward());
    const Vec3 forward = Vec3::ProjectOnPlane(heading, contact.normal).Normalized();
    const Vec3 side = Vec3::Cross(contact.normal, forward);

    const Vec3 velocity = frame.PointVelocity(contact.point);
    const float forwardSpeed = Vec3::Dot(velocity, forward);
    const float sideSpeed = Vec3::Dot(velocity, side);
    const float grip = GripOf(wheel);

    float longitudinal = LongitudinalDemand(wheel, grip, forwardSpeed, frame);
    const float peakSlip = eng::Mathf::Max(kMinPeakSlip, kPeakSlipRatio * std::fabs(forwardSpeed));
    const float sideLimit = std::fabs(sideSpeed) * frame.massPerWheel / frame.dt;
    float lateral =
        -eng::Mathf::Sign(sideSpeed) *
        eng::Mathf::Min(grip * eng::Mathf::Min(std::fabs(sideSpeed) / peakSlip, 1.0f), sideLimit);

    const float budget =
        grip * (1.0f - kSlideGripLoss *
                           eng::Mathf::Clamp01(std::fabs(wheel.runtime_.forwardSlip) / kFullSlide));
    if (tractionControl && wheel.drive && longitudinal * frame.throttle > 0.0f) {
        // Traction control cuts the drive force to what the grip leaves after cornering, so a
        // strong engine cannot spin the car out of a bend; its ratio sets how far the wheels may
        // still spin (the drive's slip).
        const float room = std::sqrt(eng::Mathf::Max(budget * budget - lateral * lateral, 0.0f));
        if (std::fabs(longitudinal) > room) longitudinal = eng::Mathf::Sign(longitudinal) * room;
    }
    const float total = std::hypot(longitudinal, lateral);
    if (total > budget && total > 0.0f) {
        const float scale = budget / total;
        longitudinal *= scale;
        lateral *= scale;
    }
    wheel.runtime_.sidewaysSlip = sideSpeed;
    wheel.runtime_.angularVelocity = (forwardSpeed + wheel.runtime_.forwardSlip) / wheel.radius;

    // Sideways force acts raised by the anti-roll setting, and on a steered wheel steering
    // against its slide, moved along the car by the handling bias.
    Vec3 sidePoint = contact.point + frame.up * (antiRoll * wheel.forceApplicationHeight);
    if (wheel.steer && wheel.runtime_.steerAngle * sideSpeed < 0.0f) {
        sidePoint += frame.forward * ((handlingBias - 0.5f) * frame.wheelbase);
    }
    frame.Push(forward * longitudinal, contact.point);
    frame.Push(side * lateral, sidePoint);
}

}  // namespace Dravo
