/*
 * Forwards steps, clamping and angles to the vector_ops functions that Vec3 shares.
 */
#include "engine/math/vec2.h"

#include "engine/math/vector_ops.h"

namespace eng {

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return vector_ops::MoveTowards(current, target, maxDistance);
}

Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
    return vector_ops::ClampMagnitude(v, maxLength);
}

float Vec2::Angle(Vec2 from, Vec2 to) {
    return vector_ops::Angle(from, to);
}

float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    // Parallel vectors give a zero cross product, which Sign counts as positive, so opposite ones
    // read 180.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

}  // namespace eng
