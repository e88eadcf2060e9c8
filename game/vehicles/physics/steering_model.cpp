/*
 * Computes the slide angle, the assist's counter-steer from it, and the final wheel angle held
 * within the lock, keeping no state.
 */
#include "game/vehicles/physics/steering_model.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Dravo {

using eng::Mathf::Clamp01;

namespace {
// Below this speed the heading of the velocity is noise.
constexpr float kMinSlideSpeed = 0.05f;
}  // namespace

float SlideAngle(eng::Vec3 forward, eng::Vec3 up, eng::Vec3 velocity) {
    const eng::Vec3 planar = eng::Vec3::ProjectOnPlane(velocity, up);
    if (planar.Magnitude() < kMinSlideSpeed) return 0.0f;
    return eng::Vec3::SignedAngle(eng::Vec3::ProjectOnPlane(forward, up), planar, up);
}

float SteeringAssistAngle(float slideAngle, float speed, float ratio) {
    // A 10-degree slide at 1.55 m/s with ratio 0.5 gives 10 * 0.5 * 0.5 * 1 = 2.5 degrees.
    // Negative speed gives no assist.
    return slideAngle * ratio * Clamp01((speed - 0.1f) / 2.9f) *
           Clamp01(std::fabs(slideAngle) - 2.0f);
}

float WheelSteerAngle(float maxSteerAngle, float steerInput, float assistAngle) {
    // The absolute value keeps the clamp's bounds in order for a negative maxSteerAngle.
    const float lock = std::fabs(maxSteerAngle);
    return eng::Mathf::Clamp(maxSteerAngle * steerInput + assistAngle, -lock, lock);
}

}  // namespace Dravo
