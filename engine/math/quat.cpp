#include "engine/math/quat.h"

#include <cmath>

namespace eng {

namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;

// Wraps into [0, 360), guarding against a tiny negative rounding up to 360 as a float.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result + 0.0f;  // + 0 turns -0 into 0
}

Quat Negated(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Componentwise blend, renormalised.
Quat Blend(Quat a, Quat b, float t) {
    return Quat::Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                            a.w + (b.w - a.w) * t});
}

// Rotation matrix columns (each a unit axis) to a quaternion.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    // The trace equals 4w^2 - 1, so a positive one keeps s above 2; otherwise the largest diagonal
    // entry picks the divisor, which keeps it away from zero. A half turn about Up has diagonal
    // (-1, 1, -1): the third case gives s = 4 and y = 1.
    const float trace = right.x + up.y + forward.z;
    Quat q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    } else if (right.x > up.y && right.x > forward.z) {
        const float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
        q = {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    } else if (up.y > forward.z) {
        const float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
        q = {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    } else {
        const float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
        q = {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
    }
    return Quat::Normalize(q);
}

}  // namespace

// The product of the three turns about the axes, multiplied out: the many wheels and cameras set
// this way each frame skip three axis normalisations and two quaternion products.
Quat Quat::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

namespace {

// The rotation matrix Ry * Rx * Rz, in double so the poles stay well conditioned.
struct RotationMatrix {
    explicit RotationMatrix(Quat rotation) {
        const Quat q = Quat::Normalize(rotation);
        x = q.x, y = q.y, z = q.z, w = q.w;
    }
    double M00() const { return 1.0 - 2.0 * (y * y + z * z); }
    double M02() const { return 2.0 * (x * z + w * y); }
    double M10() const { return 2.0 * (x * y + w * z); }
    double M11() const { return 1.0 - 2.0 * (x * x + z * z); }
    double M12() const { return 2.0 * (y * z - w * x); }
    double M20() const { return 2.0 * (x * z - w * y); }
    double M22() const { return 1.0 - 2.0 * (x * x + y * y); }
    double x, y, z, w;
};

// Looking straight up or down yaw and roll turn about the same axis; yaw takes it all.
constexpr double kPole = 1e-6;

}  // namespace

Vec3 Quat::EulerAngles() const {
    const RotationMatrix m(*this);
    // m12 = -sin(pitch); m10, m11 = cos(pitch) * (sin, cos)(roll).
    // The matrix's entries lie within [-1, 1]: the plain square root cannot overflow, and costs
    // a fraction of hypot's.
    const double cosPitch = std::sqrt(m.M10() * m.M10() + m.M11() * m.M11());
    const double pitch = std::atan2(-m.M12(), cosPitch);
    const bool pole = !(cosPitch > kPole);
    const double yaw = pole ? std::atan2(-m.M20(), m.M00()) : std::atan2(m.M02(), m.M22());
    const double roll = pole ? 0.0 : std::atan2(m.M10(), m.M11());
    return {WrapDegrees(pitch / kDeg2RadD), WrapDegrees(yaw / kDeg2RadD),
            WrapDegrees(roll / kDeg2RadD)};
}

float Quat::Roll() const {
    const RotationMatrix m(*this);
    const double cosPitchSquared = m.M10() * m.M10() + m.M11() * m.M11();
    return cosPitchSquared > kPole * kPole ? WrapDegrees(std::atan2(m.M10(), m.M11()) / kDeg2RadD)
                                           : 0.0f;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 unit = axis.Normalized();
    if (unit == Vec3::Zero()) return Identity();
    // A quaternion carries half the angle: 90 about Up uses the sine and cosine of 45, giving (0,
    // 0.707, 0, 0.707).
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    const Quat q = Normalize(*this);
    const float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - cosHalf * cosHalf);
    // Near 0 or 360 degrees the sine of the half angle vanishes and the axis cannot be recovered,
    // so Right stands in.
    axis = s > 1e-6f ? Vec3{q.x / s, q.y / s, q.z / s} : Vec3::Right();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    const Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
    return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.Normalized();
    const Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    const float d = Vec3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    if (d < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis at right angles to `from`.
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), in the same ratio as
    // the sine and cosine of the half angle. Forward to Right gives (0, 1, 0, 1), which normalises
    // to 90 degrees about Up.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = Negated(b);
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly parallel: sin(theta) would vanish, and a linear blend is exact enough.
        return Blend(a, b, t);
    }
    // For unit inputs d is now in [0, 0.9995], so sinTheta is at least about 0.03 and the
    // divisions stay well scaled.
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = Negated(b);
    return Blend(a, b, t);
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Guards the division below; Angle reads 0 for turns under about 0.16 degrees, so those snap
    // to `to`.
    if (angle == 0.0f) return to;
    // 90 degrees apart with maxDegrees 30 gives t = 1/3; a negative maxDegrees turns away from
    // `to`.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

float Quat::Angle(Quat a, Quat b) {
    // Abs folds q and -q together, so the angle never exceeds 180.
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::Inverse(Quat q) {
    const float sqrNorm = Dot(q, q);
    if (sqrNorm < 1e-12f) return Identity();
    // Dividing by the squared norm makes this hold for a non-unit q too: (0, 0, 0, 2) gives w =
    // 0.5.
    return {-q.x / sqrNorm, -q.y / sqrNorm, -q.z / sqrNorm, q.w / sqrNorm};
}

Quat Quat::Normalize(Quat q) {
    const float norm = std::sqrt(Dot(q, q));
    if (norm < 1e-6f) return Identity();
    return {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

}  // namespace eng
