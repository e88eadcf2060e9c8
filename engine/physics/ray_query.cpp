#include "engine/physics/ray_query.h"

#include <algorithm>
#include <vector>

#include "engine/physics/physics_object.h"

namespace eng::detail {

namespace {

// Collects every object whose broadphase volume the ray meets and that the query wants.
struct Candidates : btBroadphaseRayCallback {
    Candidates(const btVector3& from, const btVector3& to,
               const btCollisionWorld::RayResultCallback& query)
        : result(query) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object->getBroadphaseHandle())) found.push_back(object);
        return true;
    }
    const btCollisionWorld::RayResultCallback& result;
    std::vector<btCollisionObject*> found;
};

}  // namespace

void ClosestRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result) {
    Candidates candidates(from, to, result);
    world.getBroadphase()->rayTest(from, to, candidates);
    std::sort(candidates.found.begin(), candidates.found.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return ObjectOf(a)->serial < ObjectOf(b)->serial;
              });
    btTransform fromTransform = btTransform::getIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform = btTransform::getIdentity();
    toTransform.setOrigin(to);
    for (btCollisionObject* object : candidates.found) {
        if (result.m_closestHitFraction == btScalar(0)) break;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object,
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        result);
    }
}

}  // namespace eng::detail
