/*
 * Turns a radius, an end-to-end height and an axis into one of Bullet's three capsule shapes, with
 * the setters reporting changes through ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace eng {

void CapsuleCollider::SetCentre(Vec3 centre) {
    centre_ = centre;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < kX || axis > kZ) {
        Log::Error(fmt::format("Capsule direction {} on '{}' is not 0, 1 or 2", axis, Name()));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

detail::ShapeParts CapsuleCollider::BuildShape(Vec3 scale, bool) const {
    detail::ShapeParts parts;
    const Vec3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // The two axes across the capsule: direction 1 gives 2 and 0.
    const int a1 = (direction_ + 1) % 3;
    const int a2 = (direction_ + 2) % 3;
    // A capsule has a single radius, so under uneven scale the larger cross scale wins.
    const float radius = std::abs(radius_) * std::max(s[a1], s[a2]);
    // Bullet's height covers only the straight part between the caps. Height 2 with radius 0.5 at
    // scale 1 leaves 1; height 0.5 would leave -0.5 and is raised to 0.
    const float straight = std::max(0.0f, std::abs(height_) * s[direction_] - 2.0f * radius);
    if (direction_ == kX) {
        parts.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
    } else if (direction_ == kZ) {
        parts.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
    } else {
        parts.shape = std::make_unique<btCapsuleShape>(radius, straight);
    }
    parts.centre = Vec3::Scale(centre_, scale);
    return parts;
}

}  // namespace eng
