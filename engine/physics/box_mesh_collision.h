#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace eng::detail {

class RayIndex;

// Boxes, and bodies made of one box (every car), against static triangle meshes (a track's
// pieces): Bullet's own convex-against-mesh contacts, with three shortcuts. A body's one box is
// met directly, without the compound's bookkeeping; a mesh filed in the ray grid hands over the
// triangles under the box from the grid's cells instead of its own tree; and a triangle that lies
// wholly beyond the contact distance on one side of its own plane is turned away before Bullet
// builds a shape and an algorithm for it and runs its distance search. Every contact found is one
// Bullet would find.
struct BoxMeshCreateFunc : btCollisionAlgorithmCreateFunc {
    explicit BoxMeshCreateFunc(bool meshFirst) { m_swapped = meshFirst; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    RayIndex* grid = nullptr;
    // Bullet's own, for compounds of anything but one box.
    btCollisionAlgorithmCreateFunc* compounds = nullptr;
};

// The functions for each order of the two shapes, registered for contacts and for closest points.
class BoxMeshCollision {
public:
    void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                 RayIndex* grid = nullptr);

private:
    BoxMeshCreateFunc boxFirst_{false};
    BoxMeshCreateFunc meshFirst_{true};
    BoxMeshCreateFunc boxFirstClosest_{false};
    BoxMeshCreateFunc meshFirstClosest_{true};
};

}  // namespace eng::detail
