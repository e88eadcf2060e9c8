/*
 * A two-float value type whose operations return new vectors, apart from the compound assignments,
 * Normalize and the mutable index. Plain arithmetic is constexpr, while anything that takes a
 * square root is an ordinary runtime function. The LerpUnclamped and Reflect bodies follow the
 * free operators, which must be declared before the code that uses them.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"

namespace eng {

struct Vec2 {
    // The defaults make Vec2{} the zero vector; with no constructors declared, brace lists fill x
    // and y in order.
    float x = 0, y = 0;

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
    static constexpr Vec2 Right() { return {1, 0}; }

    // 0 = x, 1 = y.
    constexpr float& operator[](int i) {
        // Asserts vanish under NDEBUG, and then any index other than 0 reaches y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Needs no root, so it suits comparing lengths against a squared limit: (3, 4) gives 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors shorter than 1e-5 normalise to zero rather than to noise.
    Vec2 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // o is a copy, so v += v reads the old components throughout.
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }

    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // v turned 90 degrees counter-clockwise.
    static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
    static float Distance(Vec2 a, Vec2 b);
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t);
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
    static Vec2 ClampMagnitude(Vec2 v, float maxLength);
    // Unsigned, in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(Vec2 from, Vec2 to);
    // Positive when the turn from `from` to `to` is counter-clockwise.
    static float SignedAngle(Vec2 from, Vec2 to);
    static constexpr Vec2 Reflect(Vec2 direction, Vec2 normal);
    // Works component by component, so the result may be neither input: (1, 5) and (3, 2) give (1,
    // 2).
    static constexpr Vec2 Min(Vec2 a, Vec2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vec2 Max(Vec2 a, Vec2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 v) {
    return {-v.x, -v.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr Vec2 operator/(Vec2 v, float s) {
    return {v.x / s, v.y / s};
}
// Exact, with no tolerance: 0 equals -0, and a NaN component makes the vector unequal even to
// itself.
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

constexpr Vec2 Vec2::LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec2 Vec2::Reflect(Vec2 direction, Vec2 normal) {
    // The normal must be unit length for a true mirror: (1, -1) off (0, 1) has dot -1, giving (1,
    // 1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

inline Vec2 Vec2::Normalized() const {
    const float magnitude = Magnitude();
    return magnitude > 1e-5f ? *this / magnitude : Zero();
}

inline float Vec2::Distance(Vec2 a, Vec2 b) {
    return (a - b).Magnitude();
}

}  // namespace eng
