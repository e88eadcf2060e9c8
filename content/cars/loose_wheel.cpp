/*
 * Builds the template of a loose wheel: a rigid body, a convex collider with a generated hull, and
 * the visible tyre. LooseWheelTemplate asks the asset store first, so the hull is computed only
 * when the template does not exist yet.
 */
#include "content/cars/loose_wheel.h"

#include <cmath>
#include <memory>

#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/math/mathf.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace content {

namespace {

constexpr int kRimPoints = 16;

// The tyre's hull: two rims of points across the X axis, closed by fans at both ends.
std::shared_ptr<eng::CollisionMesh> TyreHull() {
    auto mesh = std::make_shared<eng::CollisionMesh>();
    mesh->name = "LooseWheel";
    // The left rim fills vertices 0 to 15 and the right rim 16 to 31; the index arithmetic in `at`
    // relies on this order.
    for (const float x : {-kTyreWidth / 2, kTyreWidth / 2}) {
        for (int i = 0; i < kRimPoints; ++i) {
            const float a = 2 * eng::Mathf::PI * static_cast<float>(i) / kRimPoints;
            mesh->vertices.push_back(
                {x, kLooseWheelRadius * std::cos(a), kLooseWheelRadius * std::sin(a)});
        }
    }
    // For example, at(1, 3) is 1 * 16 + 3 = 19, the fourth point of the second rim.
    const auto at = [](int side, int i) { return static_cast<uint32_t>(side * kRimPoints + i); };
    for (int i = 0; i < kRimPoints; ++i) {
        // Wraps from 15 back to 0, so the last pair of triangles closes the ring.
        const int next = (i + 1) % kRimPoints;
        mesh->indices.insert(mesh->indices.end(), {at(0, i), at(1, i), at(1, next)});
        mesh->indices.insert(mesh->indices.end(), {at(0, i), at(1, next), at(0, next)});
    }
    for (int side = 0; side < 2; ++side) {
        // Each end is a fan from its point 0: 14 triangles for 16 points.
        for (int i = 1; i + 1 < kRimPoints; ++i)
            mesh->indices.insert(mesh->indices.end(), {at(side, 0), at(side, i), at(side, i + 1)});
    }
    return mesh;
}

}  // namespace

eng::Handle<eng::Entity> LooseWheelTemplate() {
    if (eng::Assets::HasTemplate(kLooseWheelTemplate))
        return eng::Assets::LoadTemplate(kLooseWheelTemplate);
    eng::Entity& wheel = eng::Assets::CreateTemplate(kLooseWheelTemplate);
    wheel.AddComponent<eng::Rigidbody>().SetMass(kLooseWheelMass);
    auto& collider = wheel.AddComponent<eng::MeshCollider>();
    collider.SetConvex(true);
    collider.SetMesh(TyreHull());
    AddTyre(wheel.GetTransform(), kLooseWheelRadius);
    return &wheel;
}

}  // namespace content
