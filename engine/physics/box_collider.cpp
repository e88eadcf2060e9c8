/*
 * Turns a centre and edge lengths into a Bullet box; both setters report through ShapeChanged so
 * that the physics world learns of the new values.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_convert.h"

namespace eng {

void BoxCollider::SetCentre(Vec3 centre) {
    centre_ = centre;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

detail::ShapeParts BoxCollider::BuildShape(Vec3 scale, bool) const {
    detail::ShapeParts parts;
    const Vec3 half = Vec3::Scale(size_, scale) * 0.5f;
    // btBoxShape takes half extents: size 2 at scale -3 gives -3, made 3.
    parts.shape = std::make_unique<btBoxShape>(
        btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)));
    parts.centre = Vec3::Scale(centre_, scale);
    return parts;
}

}  // namespace eng
