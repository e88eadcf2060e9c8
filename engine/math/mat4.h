#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"

namespace eng {

// Column-major: m[col * 4 + row], so columns 0-2 are the basis and column 3 the translation.
// Projections produce OpenGL clip space (z in [-1, 1]) from the engine's left-handed view space,
// which looks down +Z, so clip w equals view z.
struct Mat4 {
    float m[16] = {};

    static constexpr Mat4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    static Mat4 Translate(Vec3 offset);
    static Mat4 Rotate(Quat rotation);
    static Mat4 Scale(Vec3 scale);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                      float farPlane);
    // World to view for a camera at eye looking at target (view +Z towards target, +Y near up).
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    Vec4 GetColumn(int col) const;
    void SetColumn(int col, Vec4 v);

    // A singular matrix has no inverse; it gives the identity.
    Mat4 Inverse() const;
    Mat4 Transpose() const;

    // With the perspective divide.
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine only: rotation, scale and translation, no divide.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    // Rotation and scale only.
    Vec3 MultiplyVector(Vec3 v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) {
    return !(a == b);
}

}  // namespace eng
