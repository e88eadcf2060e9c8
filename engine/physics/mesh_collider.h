#pragma once

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision_mesh.h"

namespace eng {

// A collider made from a mesh in the entity's local space. Convex: the mesh's convex hull (the
// only form a moving body can use). Not convex: the exact triangles, for static colliders only;
// on a Rigidbody it falls back to the hull with a warning.
class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    // An empty or invalid mesh logs an error and gives no shape.
    detail::ShapeParts BuildShape(Vec3 scale, bool forDynamicBody) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace eng
