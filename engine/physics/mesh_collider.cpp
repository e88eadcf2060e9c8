/*
 * Builds a Bullet shape from a shared mesh, either a convex hull or the exact triangles.
 * BuildShape checks the mesh first, then takes the hull if the collider is convex or moves with a
 * body. The hull copies the vertices, while the triangle shape reads them from the mesh, so only
 * that path stores the mesh in the parts. The centre stays zero because the vertices are already
 * in the entity's space.
 */
#include "engine/physics/mesh_collider.h"

#include <fmt/core.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace eng {

using detail::ToBt;

namespace {

// Bullet's default hull margin sits outside the vertices; keep it thin so hulls rest where they
// look.
constexpr float kHullMargin = 0.005f;

std::unique_ptr<btCollisionShape> MakeHull(const CollisionMesh& mesh, Vec3 scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; the call after the loop does it
    // once.
    for (const Vec3 v : mesh.vertices)
        hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    hull->setLocalScaling(ToBt(scale));
    return hull;
}

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

detail::ShapeParts MeshCollider::BuildShape(Vec3 scale, bool forDynamicBody) const {
    detail::ShapeParts parts;
    if (mesh_ == nullptr || !mesh_->IsValid()) {
        Log::Error(fmt::format("Mesh collider on '{}' has no valid mesh; it collides with nothing",
                               Name()));
        return parts;
    }
    // A negative scale counts as its size, so -2 scales like 2 and the mesh is not mirrored.
    const Vec3 absScale{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    if (convex_ || forDynamicBody) {
        if (!convex_) {
            Log::Warning(fmt::format(
                "Mesh collider on '{}' is not convex but moves with a body; using its hull",
                Name()));
        }
        parts.shape = MakeHull(*mesh_, absScale);
        return parts;
    }
    // Bullet reads the vertex and index arrays in place, so the mesh is kept alive with it.
    parts.mesh = mesh_;
    auto triangles = std::make_unique<btTriangleIndexVertexArray>();
    btIndexedMesh indexed;
    indexed.m_numTriangles = mesh_->TriangleCount();
    indexed.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
    // Strides are in bytes: three 4-byte indices make 12 per triangle.
    indexed.m_triangleIndexStride = 3 * sizeof(uint32_t);
    indexed.m_numVertices = static_cast<int>(mesh_->vertices.size());
    indexed.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->vertices.data());
    indexed.m_vertexStride = sizeof(Vec3);
    indexed.m_indexType = PHY_INTEGER;
    indexed.m_vertexType = PHY_FLOAT;
    triangles->addIndexedMesh(indexed, PHY_INTEGER);
    // The shape keeps this raw pointer. Moving the unique_ptr into parts later does not change the
    // address, so the pointer stays valid.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    shape->setLocalScaling(ToBt(absScale));
    parts.edges = std::make_unique<btTriangleInfoMap>();
    // Runs after the scaling so that the edge data fits the scaled triangles. The shape keeps a
    // pointer to the map, so the two must live together.
    btGenerateInternalEdgeInfo(shape.get(), parts.edges.get());
    parts.meshInterface = std::move(triangles);
    parts.shape = std::move(shape);
    return parts;
}

}  // namespace eng
