/*
 * Rounds, wraps angles and eases values over time on plain floats. The integer conversions round
 * first and then go through one saturating cast. The angle functions rest on Repeat: DeltaAngle
 * uses it to find the short way round, and the lerp, step and damping versions work from that
 * difference, so their results may leave [0, 360). The one lasting state is the velocity that the
 * caller keeps between damping calls.
 */
#include "engine/math/mathf.h"

#include <climits>

namespace eng::Mathf {

namespace {

int SaturatingToInt(float f) {
    // The range checks come before the cast because converting an out-of-range float to int is
    // undefined in C++.
    if (std::isnan(f)) return 0;
    // 2^31 is exactly representable; INT_MAX is not.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float Round(float f) {
    const float floor = std::floor(f);
    const float fraction = f - floor;  // exact for floats
    if (fraction < 0.5f) return floor;
    if (fraction > 0.5f) return floor + 1.0f;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}
int FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}

float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - Abs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    // 350 to 10 wraps -340 to 20; 10 to 350 gives 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap, accurate stand-in for exp(-x).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    // temp needs the old velocity, so it is worked out before velocity is overwritten.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // Compares with the unclamped target; crossing it snaps there and drops the velocity so the
    // next call starts at rest.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime,
                      maxSpeed, deltaTime);
}

}  // namespace eng::Mathf
