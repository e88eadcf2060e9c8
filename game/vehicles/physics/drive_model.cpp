/*
 * Turns a wheel's throttle, brake and speed into a drive force through stateless functions.
 * ThrottleDemand and AxleWeight scale the inputs and per-wheel limits, while DriveCurve::ForceAt
 * uses BiasCurve to fade the available force towards top speed.
 */
#include "game/vehicles/physics/drive_model.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Dravo {

using eng::Mathf::Clamp;
using eng::Mathf::Clamp01;

float BiasCurve(float x, float shape) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    if (shape <= 0.0f) return 0.0f;
    if (shape >= 1.0f) return 1.0f;
    static const float kLogHalf = std::log(0.5f);
    // The exponent makes the curve pass through shape at x = 0.5: shape 0.25 gives exponent 2, so
    // 0.5 maps to 0.25.
    if (shape < 0.5f) return std::pow(x, std::log(shape) / kLogHalf);
    if (shape > 0.5f) return 1.0f - std::pow(1.0f - x, std::log(1.0f - shape) / kLogHalf);
    return x;
}

float AxleWeight(float balance, float position) {
    return Clamp01(2.0f * balance) * position +
           Clamp01(2.0f * (1.0f - balance)) * (1.0f - position);
}

float ThrottleDemand(float throttle, float brake, float rollingResistance) {
    const float r = rollingResistance;
    // With r = 0.1, full throttle gives 1, no input gives -0.1 and full brake alone gives -1.
    return std::fabs(throttle) * (1.0f + r) - r - brake * (1.0f - r);
}

float DriveCurve::ForceAt(float speed, float demanded) const {
    const float top = speed < 0.0f ? topReverse : topForward;
    const float absSpeed = std::fabs(speed);
    // A car with no top speed cannot be driven; at rest it simply stays put.
    const float ratio = top > 0.0f ? absSpeed / top : (absSpeed > 0.0f ? 2.0f : 1.0f);
    const float motion = eng::Mathf::Sign(speed);
    const bool alongMotion = speed == 0.0f || demanded * motion > 0.0f;

    if (ratio < 1.0f) {
        const float limit = alongMotion ? maxForce * BiasCurve(1.0f - ratio, shape) : maxForce;
        return Clamp(demanded, -limit, limit);
    }
    // Resistance grows with overspeed and is capped at maxForce: at 1.25 times top speed it is a
    // quarter of maxForce, from twice top speed all of it.
    const float resisting = eng::Mathf::Max(1.0f - ratio, -1.0f) * maxForce * motion;
    if (alongMotion) return resisting;
    return Clamp(resisting + demanded, -maxForce, maxForce);
}

}  // namespace Dravo
