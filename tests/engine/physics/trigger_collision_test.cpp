#include "engine/physics/trigger_collision.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace eng::detail {
namespace {

// A collision world of its own with a trigger box and a car (a body made of one box, off its
// centre of mass) posed at random about it.
struct World {
    World(bool ours, const btVector3& triggerHalf, const btVector3& carHalf)
        : trigger(triggerHalf), carBox(carHalf) {
        if (ours) triggers.Install(dispatcher, config);
        zone.setCollisionShape(&trigger);
        zone.setCollisionFlags(zone.getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        car.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0.2f)),
                          &carBox);
        body.setCollisionShape(&car);
        world.addCollisionObject(&zone);
        world.addCollisionObject(&body);
    }

    // Whether the trigger and the car hold a touching contact after a pass of the world.
    bool Touching(const btTransform& zonePose, const btTransform& carPose) {
        zone.setWorldTransform(zonePose);
        body.setWorldTransform(carPose);
        world.performDiscreteCollisionDetection();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                if (manifold.getContactPoint(p).getDistance() <= 0) return true;
            }
        }
        return false;
    }

    btDefaultCollisionConfiguration config;
    TriggerBoxCollision triggers;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape trigger;
    btBoxShape carBox;
    btCompoundShape car;
    btCollisionObject zone;
    btCollisionObject body;
};

// A car is in a trigger exactly when Bullet's own box test has the two overlapping; poses within
// a millimetre of touching may go either way.
TEST(TriggerCollisionTest, ACarIsInATriggerExactlyWhenTheBoxesOverlap) {
    const btVector3 zoneHalf(7.5f, 2, 0.5f);
    const btVector3 carHalf(0.9f, 0.45f, 2.2f);
    World ours(true, zoneHalf, carHalf);
    World bullet(false, zoneHalf, carHalf);
    World bigger(false, zoneHalf + btVector3(1e-3f, 1e-3f, 1e-3f), carHalf);
    World smaller(false, zoneHalf - btVector3(1e-3f, 1e-3f, 1e-3f), carHalf);
    std::mt19937 random(9);
    const auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    int inside = 0;
    int outside = 0;
    for (int i = 0; i < 4000; ++i) {
        const btTransform zonePose(btQuaternion(btVector3(0, 1, 0), uniform(0, 3.1f)),
                                   btVector3(uniform(-1, 1), 2, uniform(-1, 1)));
        const btTransform carPose(
            btQuaternion(btVector3(uniform(-0.2f, 0.2f), 1, uniform(-0.2f, 0.2f)).normalized(),
                         uniform(0, 6.2f)),
            btVector3(uniform(-10, 10), uniform(-1, 4), uniform(-4, 4)));
        const bool sure = bigger.Touching(zonePose, carPose) == smaller.Touching(zonePose, carPose);
        const bool expected = bullet.Touching(zonePose, carPose);
        const bool found = ours.Touching(zonePose, carPose);
        if (!sure) continue;
        ASSERT_EQ(found, expected) << "pose " << i;
        (found ? inside : outside) += 1;
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

}  // namespace
}  // namespace eng::detail
