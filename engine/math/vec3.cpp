/*
 * Passes the length and angle helpers on to vector_ops, and works out signed angles, projections
 * and the log text itself.
 */
#include "engine/math/vec3.h"

#include <fmt/format.h>

#include "engine/math/vector_ops.h"

namespace eng {

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    return vector_ops::MoveTowards(current, target, maxDistance);
}

Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    return vector_ops::Angle(from, to);
}

// Forward to Right about Up gives +90, since their cross product is Up; a zero cross product
// counts as positive.
float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Dividing by the squared length lets onNormal have any length; a nearly zero one gives zero, so
// ProjectOnPlane then returns v unchanged.
Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    if (sqrMagnitude < 1e-15f) return Zero();
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - Project(v, planeNormal);
}

std::string ToString(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace eng
