/*
 * Provides a plain three-float value, passed by copy, with the arithmetic that rotations, matrices
 * and network checks build on. The class body declares the operations, and the free operators
 * follow it, so functions written in terms of those operators get their bodies at the end. Lengths
 * all come from SqrMagnitude: Magnitude takes its root, and Normalized and Distance go through
 * Magnitude. Most of the header is constexpr; what needs a square root is not.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vec2.h"

namespace eng {

// Left-handed: X right, Y up, Z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    // 0 = x, 1 = y, 2 = z.
    constexpr float& operator[](int i) {
        // With NDEBUG defined the assert vanishes, and an index other than 0 or 1 then selects z.
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // Takes no root, so compare it with a squared limit: (3, 4, 0) gives 25, to be tested against
    // 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vec3 Normalized() const;
    void Normalize() { *this = Normalized(); }

    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s, y *= s, z *= s;
        return *this;
    }
    // The divisor is a copy, so v /= v.x on (2, 4, 6) divides all three by the old x and gives (1,
    // 2, 3). Nothing here tests for zero.
    constexpr Vec3& operator/=(float s) {
        x /= s, y /= s, z /= s;
        return *this;
    }

    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // With the left-handed axes, Cross(Up, Forward) == Right.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b);
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    // Unsigned, in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vec3 from, Vec3 to);
    // Angle() signed by which way round `axis` the turn from `from` to `to` goes.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    static Vec3 Project(Vec3 v, Vec3 onNormal);
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    // Only declared here, because the body needs the free operators that come after the struct.
    static constexpr Vec3 Reflect(Vec3 direction, Vec3 normal);
    // Works on each component, so the result may be neither input: (1, 5, 0) and (2, 3, 0) give
    // (1, 3, 0).
    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr Vec3 operator/(Vec3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Exact, unlike the comparison of Quat. Tests against Zero() after Normalized() rely on it
// returning exact zeros for short vectors.
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

constexpr Vec3 Vec3::LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// The normal must have unit length, or the bounce is scaled wrongly. With Up, (1, -1, 0) has dot
// product -1, so twice Up is added and the result is (1, 1, 0).
constexpr Vec3 Vec3::Reflect(Vec3 direction, Vec3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline Vec3 Vec3::Normalized() const {
    // A NaN length fails the comparison below as well, so it also ends as zero.
    const float magnitude = Magnitude();
    return magnitude > 1e-5f ? *this / magnitude : Zero();
}

inline float Vec3::Distance(Vec3 a, Vec3 b) {
    return (a - b).Magnitude();
}

constexpr Vec3 ToVec3(Vec2 v, float z = 0) {
    return {v.x, v.y, z};
}
constexpr Vec2 ToVec2(Vec3 v) {
    return {v.x, v.y};
}

// The default text of a vector, as the log shows it: "(1.00, -2.50, 0.00)".
std::string ToString(Vec3 v);

}  // namespace eng
