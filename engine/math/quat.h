#pragma once

#include "engine/math/vec3.h"

namespace eng {

// A rotation. The standard quaternion formulas read on the engine's left-handed axes, so
// AngleAxis(90, Up) turns Forward into Right: positive angles turn clockwise when looking along
// the axis from its positive end towards the origin.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // Degrees. Applied to a vector: roll about Z first, then pitch about X, then yaw about Y, i.e.
    // AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The inverse of Euler: each angle in [0, 360), pitch taken from [-90, 90] (so 350 is -10).
    // At the poles roll reads 0 and yaw carries the whole turn.
    Vec3 EulerAngles() const;
    // EulerAngles().z, without the other two.
    float Roll() const;

    // A zero axis gives the identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    // degrees in [0, 360]; the identity reports 0 about Right.
    void ToAngleAxis(float& degrees, Vec3& axis) const;
    // Z looks along forward, Y as close to up as it can; a zero forward gives the identity and an
    // up parallel to forward falls back to the shortest turn from Forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat FromToRotation(Vec3 from, Vec3 to);

    static Quat Slerp(Quat a, Quat b, float t);
    static Quat SlerpUnclamped(Quat a, Quat b, float t);
    // Normalised linear blend along the shorter way; t clamped.
    static Quat Lerp(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    // Degrees between two unit rotations, 0..180.
    static float Angle(Quat a, Quat b);
    static Quat Inverse(Quat q);
    static constexpr float Dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // A (nearly) zero quaternion normalises to the identity.
    static Quat Normalize(Quat q);
};

// a * b applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 axis{q.x, q.y, q.z};
    const Vec3 t = 2.0f * Vec3::Cross(axis, v);
    return v + q.w * t + Vec3::Cross(axis, t);
}

// Approximate: rotations this close are the same for the game.
constexpr bool operator==(Quat a, Quat b) {
    return Quat::Dot(a, b) > 1.0f - 1e-6f;
}
constexpr bool operator!=(Quat a, Quat b) {
    return !(a == b);
}

}  // namespace eng
