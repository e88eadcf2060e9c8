/*
 * Carries four-component values, with ToVec4 and ToVec3 as the way in from and back out to 3-D.
 * Length, dot product, equality and interpolation treat w like the other three components, so a
 * point's w = 1 counts towards its magnitude. Normalized and LerpUnclamped come after the free
 * operators because their bodies call them.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vec3.h"

namespace eng {

struct Vec4 {
    // w defaults to 0, so Vec4{} equals Zero() and is a direction by ToVec4's convention.
    float x = 0, y = 0, z = 0, w = 0;

    static constexpr Vec4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vec4 One() { return {1, 1, 1, 1}; }

    // 0 = x, 1 = y, 2 = z, 3 = w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec4 Normalized() const;
    void Normalize() { *this = Normalized(); }

    constexpr Vec4& operator+=(Vec4 o) {
        x += o.x, y += o.y, z += o.z, w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(Vec4 o) {
        x -= o.x, y -= o.y, z -= o.z, w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s) {
        x *= s, y *= s, z *= s, w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s, y /= s, z /= s, w /= s;
        return *this;
    }

    static constexpr Vec4 Scale(Vec4 a, Vec4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr float Dot(Vec4 a, Vec4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t);
    static constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

constexpr Vec4 operator+(Vec4 a, Vec4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points cancels w to 0, leaving a direction; a point plus a direction stays a
// point.
constexpr Vec4 operator-(Vec4 a, Vec4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(Vec4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vec4 operator*(Vec4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vec4 operator*(float s, Vec4 v) {
    return v * s;
}
constexpr Vec4 operator/(Vec4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr bool operator==(Vec4 a, Vec4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vec4 a, Vec4 b) {
    return !(a == b);
}

// w blends too: two points stay at w = 1, while halfway from a point to a direction gives 0.5.
constexpr Vec4 Vec4::LerpUnclamped(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * t;
}

inline Vec4 Vec4::Normalized() const {
    const float magnitude = Magnitude();
    // w is part of the length, so the point (0, 3, 4, 1) is divided by sqrt(26), not 5.
    return magnitude > 1e-5f ? *this / magnitude : Zero();
}

// A point has w = 1, a direction w = 0.
constexpr Vec4 ToVec4(Vec3 v, float w) {
    return {v.x, v.y, v.z, w};
}
// Discards w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), so a caller that wants the
// perspective divide must do it first.
constexpr Vec3 ToVec3(Vec4 v) {
    return {v.x, v.y, v.z};
}

}  // namespace eng
