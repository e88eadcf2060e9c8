#include "engine/physics/box_mesh_collision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ray_query.h"

namespace eng::detail {

namespace {

// More than Bullet's distance search may come short of the true distance.
constexpr btScalar kDistanceSlack = 0.01f;

// Passes on to Bullet only the triangles the box may touch. A triangle that the box stands clear
// of along some axis, by more than the triangle's margin and the contact distance, has no point
// within that distance either, and Bullet's distance search would report none: the axes tried
// are the triangle's plane, the box's faces and the triangle's edges across its plane (the wall's
// top beside a car, the next piece of wall beyond its nose). Bullet's callback is set up (the box
// taken into the mesh's frame) only when the first triangle comes through: most steps none comes
// near a car's body.
class NearTriangles : public btTriangleCallback {
public:
    // What Bullet's callback is set up with.
    struct Setup {
        btScalar margin;
        const btDispatcherInfo& dispatch;
        const btCollisionObjectWrapper& box;
        const btCollisionObjectWrapper& mesh;
        btManifoldResult& result;
    };

    NearTriangles(btConvexTriangleCallback& next, const Setup& setup, const btTransform& box,
                  const btVector3& half, btScalar reach)
        : next_(next), setup_(setup), centre_(box.getOrigin()), reach_(reach) {
        for (int i = 0; i < 3; ++i)
            axes_[i] = box.getBasis().getColumn(i) * half[i];
    }

    void SetUp() {
        if (ready_) return;
        next_.setTimeStepAndCounters(setup_.margin, setup_.dispatch, &setup_.box, &setup_.mesh,
                                     &setup_.result);
        ready_ = true;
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
            for (const btVector3& face : axes_) {
                if (Apart(face, triangle)) return;
            }
            for (int e = 0; e < 3; ++e) {
                if (Apart(normal.cross(triangle[(e + 1) % 3] - triangle[e]), triangle)) return;
            }
        }
        SetUp();
        next_.processTriangle(triangle, part, index);
    }

private:
    // Whether the box and the triangle lie apart along `axis` by more than the reach.
    bool Apart(const btVector3& axis, const btVector3* triangle) const {
        const btScalar length = axis.length();
        if (!(length > 0)) return false;
        const btScalar centre = axis.dot(centre_);
        const btScalar extent = std::abs(axis.dot(axes_[0])) + std::abs(axis.dot(axes_[1])) +
                                std::abs(axis.dot(axes_[2]));
        const btScalar a = axis.dot(triangle[0]);
        const btScalar b = axis.dot(triangle[1]);
        const btScalar c = axis.dot(triangle[2]);
        const btScalar gap = reach_ * length;
        return std::min({a, b, c}) - (centre + extent) > gap ||
               (centre - extent) - std::max({a, b, c}) > gap;
    }

    btConvexTriangleCallback& next_;
    const Setup& setup_;
    btVector3 centre_;  // the box in the mesh's frame
    btVector3 axes_[3];
    btScalar reach_;
    bool ready_ = false;
};

// The one box of a body made of one box.
bool IsOneBox(const btCollisionShape& shape) {
    if (!shape.isCompound()) return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    return compound.getNumChildShapes() == 1 &&
           compound.getChildShape(0)->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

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
        const btCollisionObjectWrapper* boxSide = meshFirst_ ? body1 : body0;
        const btCollisionObjectWrapper* meshWrap = meshFirst_ ? body0 : body1;
        if (!boxSide->getCollisionShape()->isCompound()) {
            Collide(*boxSide, *meshWrap, dispatch, result);
            return;
        }
        // As a compound meets its child: the child's pose, its layer filter and its box, the
        // contacts filed under child 0.
        const auto& compound = static_cast<const btCompoundShape&>(*boxSide->getCollisionShape());
        const btCollisionShape* child = compound.getChildShape(0);
        const btTransform& childPose = compound.getChildTransform(0);
        const btTransform pose = boxSide->getWorldTransform() * childPose;
        btVector3 childMin, childMax;
        child->getAabb(pose, childMin, childMax);
        const btBroadphaseProxy& mesh = *meshWrap->getCollisionObject()->getBroadphaseHandle();
        const bool filtered =
            gCompoundChildShapePairCallback != nullptr &&
            !gCompoundChildShapePairCallback(meshWrap->getCollisionShape(), child);
        if (filtered || !TestAabbAgainstAabb2(childMin, childMax, mesh.m_aabbMin, mesh.m_aabbMax)) {
            triangles_.m_manifoldPtr->clearManifold();
            return;
        }
        const btCollisionObjectWrapper childWrap(boxSide, child, boxSide->getCollisionObject(),
                                                 pose, childPose, -1, 0);
        if (meshFirst_) {
            const btCollisionObjectWrapper* kept = result->getBody1Wrap();
            result->setBody1Wrap(&childWrap);
            result->setShapeIdentifiersB(-1, 0);
            Collide(childWrap, *meshWrap, dispatch, result);
            result->setBody1Wrap(kept);
        } else {
            const btCollisionObjectWrapper* kept = result->getBody0Wrap();
            result->setBody0Wrap(&childWrap);
            result->setShapeIdentifiersA(-1, 0);
            Collide(childWrap, *meshWrap, dispatch, result);
            result->setBody0Wrap(kept);
        }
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
    void Collide(const btCollisionObjectWrapper& boxWrap, const btCollisionObjectWrapper& meshWrap,
                 const btDispatcherInfo& dispatch, btManifoldResult* result) {
        const auto& box = static_cast<const btBoxShape&>(*boxWrap.getCollisionShape());
        const auto& mesh = static_cast<const btConcaveShape&>(*meshWrap.getCollisionShape());
        const btScalar margin = mesh.getMargin();
        result->setPersistentManifold(triangles_.m_manifoldPtr);
        triangles_.m_manifoldPtr->setBodies(boxWrap.getCollisionObject(),
                                            meshWrap.getCollisionObject());
        const btScalar reach = margin + triangles_.m_manifoldPtr->getContactBreakingThreshold() +
                               result->m_closestPointDistanceThreshold + kDistanceSlack;
        const NearTriangles::Setup setup{margin, dispatch, boxWrap, meshWrap, *result};
        NearTriangles near(triangles_, setup,
                           meshWrap.getWorldTransform().inverseTimes(boxWrap.getWorldTransform()),
                           box.getHalfExtentsWithMargin(), reach);
        if (grid_ == nullptr || !FromGrid(box, boxWrap, meshWrap, *result, margin, near)) {
            near.SetUp();
            mesh.processAllTriangles(&near, triangles_.getAabbMin(), triangles_.getAabbMax());
        }
        result->refreshContactPoints();
        triangles_.clearWrapperData();
    }

    // The triangles under the box from the grid, for a mesh it holds: such a mesh lies at the
    // origin, and the box Bullet's callback would take into the mesh's frame is the box's own
    // world box to the last bit (the frame turns by exactly nothing), widened as Bullet widens it.
    bool FromGrid(const btBoxShape& box, const btCollisionObjectWrapper& boxWrap,
                  const btCollisionObjectWrapper& meshWrap, const btManifoldResult& result,
                  btScalar margin, NearTriangles& near) {
        btVector3 min, max;
        box.getAabb(boxWrap.getWorldTransform(), min, max);
        const btScalar extra = margin + result.m_closestPointDistanceThreshold;
        const btVector3 widen(extra, extra, extra);
        max += widen;
        min -= widen;
        return grid_->TrianglesNear(*meshWrap.getCollisionObject(), min, max, near);
    }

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
    const btCollisionShape& boxSide = *(m_swapped ? body1 : body0)->getCollisionShape();
    if (boxSide.isCompound() && !IsOneBox(boxSide))
        return compounds->CreateCollisionAlgorithm(info, body0, body1);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshAlgorithm));
    return new (memory) BoxMeshAlgorithm(info, body0, body1, m_swapped, grid);
}

void BoxMeshCollision::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                               RayIndex* grid) {
    constexpr int kBox = BOX_SHAPE_PROXYTYPE;
    constexpr int kCompound = COMPOUND_SHAPE_PROXYTYPE;
    constexpr int kMesh = TRIANGLE_MESH_SHAPE_PROXYTYPE;
    for (BoxMeshCreateFunc* f : {&boxFirst_, &meshFirst_, &boxFirstClosest_, &meshFirstClosest_})
        f->grid = grid;
    boxFirst_.compounds = config.getCollisionAlgorithmCreateFunc(kCompound, kMesh);
    meshFirst_.compounds = config.getCollisionAlgorithmCreateFunc(kMesh, kCompound);
    boxFirstClosest_.compounds = config.getClosestPointsAlgorithmCreateFunc(kCompound, kMesh);
    meshFirstClosest_.compounds = config.getClosestPointsAlgorithmCreateFunc(kMesh, kCompound);
    for (const int first : {kBox, kCompound}) {
        dispatcher.registerCollisionCreateFunc(first, kMesh, &boxFirst_);
        dispatcher.registerCollisionCreateFunc(kMesh, first, &meshFirst_);
        dispatcher.registerClosestPointsCreateFunc(first, kMesh, &boxFirstClosest_);
        dispatcher.registerClosestPointsCreateFunc(kMesh, first, &meshFirstClosest_);
    }
}

}  // namespace eng::detail
