#include "engine/physics/box_mesh_collision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <cmath>

#include "engine/physics/ray_query.h"

namespace eng::detail {

namespace {

// More than Bullet's distance search may come short of the true distance.
constexpr btScalar kDistanceSlack = 0.01f;

// Passes on to Bullet only the triangles the box may touch. A triangle whose plane the box
// stands clear of, by more than the triangle's margin and the contact distance, has no point
// within that distance either.
class NearTriangles : public btTriangleCallback {
public:
    NearTriangles(btConvexTriangleCallback& next, const btTransform& box, const btVector3& half,
                  btScalar reach)
        : next_(next), centre_(box.getOrigin()), reach_(reach) {
        for (int i = 0; i < 3; ++i)
            axes_[i] = box.getBasis().getColumn(i) * half[i];
    }

    void processTriangle(btVector3* triangle, int part, int index) override {
        const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar length = normal.length();
        if (length > 0) {
            const btScalar centre = normal.dot(centre_ - triangle[0]) / length;
            const btScalar extent =
                (std::abs(normal.dot(axes_[0])) + std::abs(normal.dot(axes_[1])) +
                 std::abs(normal.dot(axes_[2]))) /
                length;
            if (std::abs(centre) - extent > reach_) return;
        }
        next_.processTriangle(triangle, part, index);
    }

private:
    btConvexTriangleCallback& next_;
    btVector3 centre_;  // the box in the mesh's frame
    btVector3 axes_[3];
    btScalar reach_;
};

// Bullet's convex-against-mesh algorithm for a box, with the triangles sifted first.
class BoxMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                     bool meshFirst, RayIndex* grid)
        : btActivatingCollisionAlgorithm(info, body0, body1),
          triangles_(info.m_dispatcher1, body0, body1, meshFirst),
          grid_(grid),
          meshFirst_(meshFirst) {}

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& dispatch,
                          btManifoldResult* result) override {
        const btCollisionObjectWrapper* boxWrap = meshFirst_ ? body1 : body0;
        const btCollisionObjectWrapper* meshWrap = meshFirst_ ? body0 : body1;
        const auto& box = static_cast<const btBoxShape&>(*boxWrap->getCollisionShape());
        const auto& mesh = static_cast<const btConcaveShape&>(*meshWrap->getCollisionShape());
        const btScalar margin = mesh.getMargin();
        result->setPersistentManifold(triangles_.m_manifoldPtr);
        triangles_.setTimeStepAndCounters(margin, dispatch, boxWrap, meshWrap, result);
        triangles_.m_manifoldPtr->setBodies(boxWrap->getCollisionObject(),
                                            meshWrap->getCollisionObject());
        const btScalar reach = margin + triangles_.m_manifoldPtr->getContactBreakingThreshold() +
                               result->m_closestPointDistanceThreshold + kDistanceSlack;
        NearTriangles near(triangles_,
                           meshWrap->getWorldTransform().inverseTimes(boxWrap->getWorldTransform()),
                           box.getHalfExtentsWithMargin(), reach);
        const btVector3& min = triangles_.getAabbMin();
        const btVector3& max = triangles_.getAabbMax();
        if (grid_ == nullptr ||
            !grid_->TrianglesNear(*meshWrap->getCollisionObject(), min, max, near))
            mesh.processAllTriangles(&near, min, max);
        result->refreshContactPoints();
        triangles_.clearWrapperData();
    }

    // The world steps discretely; no time of impact is ever asked for.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (triangles_.m_manifoldPtr != nullptr) manifolds.push_back(triangles_.m_manifoldPtr);
    }

private:
    btConvexTriangleCallback triangles_;
    RayIndex* grid_;
    bool meshFirst_;
};

// The dispatcher's pool holds algorithms up to the size of Bullet's own ones.
static_assert(sizeof(BoxMeshAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

btCollisionAlgorithm* BoxMeshCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshAlgorithm));
    return new (memory) BoxMeshAlgorithm(info, body0, body1, m_swapped, grid);
}

void BoxMeshCollision::Install(btCollisionDispatcher& dispatcher, RayIndex* grid) {
    boxFirst_.grid = meshFirst_.grid = grid;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                           &boxFirst_);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &meshFirst_);
    dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                               &boxFirst_);
    dispatcher.registerClosestPointsCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &meshFirst_);
}

}  // namespace eng::detail
