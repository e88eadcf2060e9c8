#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionDispatcher;

namespace eng::detail {

class RayIndex;

// Boxes (every car's body) against static triangle meshes (a track's pieces): Bullet's own
// convex-against-mesh contacts, but a triangle that lies wholly beyond the contact distance on
// one side of its own plane is turned away before Bullet builds a shape and an algorithm for it
// and runs its distance search. Every contact found is the one Bullet would find.
struct BoxMeshCreateFunc : btCollisionAlgorithmCreateFunc {
    explicit BoxMeshCreateFunc(bool meshFirst) { m_swapped = meshFirst; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    RayIndex* grid = nullptr;
};

// The pair of functions, one for each order of the two shapes, registered for contacts and for
// closest points. With a grid, a mesh filed in it hands over the triangles under the box from
// the grid's cells instead of its own tree.
class BoxMeshCollision {
public:
    void Install(btCollisionDispatcher& dispatcher, RayIndex* grid = nullptr);

private:
    BoxMeshCreateFunc boxFirst_{false};
    BoxMeshCreateFunc meshFirst_{true};
};

}  // namespace eng::detail
