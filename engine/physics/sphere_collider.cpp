/*
 * Holds a sphere's centre and radius and builds the matching Bullet shape for a given scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"

namespace eng {

void SphereCollider::SetCentre(Vec3 centre) {
    centre_ = centre;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

detail::ShapeParts SphereCollider::BuildShape(Vec3 scale, bool) const {
    detail::ShapeParts parts;
    // Absolute values keep a mirrored scale usable: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    parts.shape = std::make_unique<btSphereShape>(std::abs(radius_) * largest);
    parts.centre = Vec3::Scale(centre_, scale);
    return parts;
}

}  // namespace eng
