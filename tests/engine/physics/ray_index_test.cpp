/*
 * Checks that the ray index gives the same answer as Bullet's broadphase, bit for bit, over
 * thousands of seeded random rays. The fixture builds static meshes with shared edges, a tilted
 * box, a trigger and a few cars, then steps the world so the cars have moved. The comparison test
 * sends one ray down both paths with separate but equally configured callbacks. The other tests go
 * through Physics::Raycast and cover statics that are added, moved or destroyed, and rays starting
 * far outside the grid.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "physics_fixture.h"

namespace eng::testing {
namespace {

// A strip of quads from x0 to x1 across z in [z0, z1], its height a function of (x, z): pieces
// share their edge vertices exactly, as a track's pieces do.
std::shared_ptr<CollisionMesh> Strip(float x0, float x1, float z0, float z1, int rings,
                                     float (*height)(float, float)) {
    // Three vertices per ring and four triangles between neighbouring rings: 10 rings give 33
    // vertices and 40 triangles. At least one ring is needed, since rings is a divisor.
    auto mesh = std::make_shared<CollisionMesh>();
    for (int r = 0; r <= rings; ++r) {
        // At r = rings the quotient is exactly 1, so a piece from -30 to -10 ends on the same z at
        // which the next one starts.
        const float z = z0 + (z1 - z0) * static_cast<float>(r) / static_cast<float>(rings);
        for (const float x : {x0, (x0 + x1) / 2, x1})
            mesh->vertices.push_back({x, height(x, z), z});
    }
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        // a is the first vertex of ring r and b the one across from it in the next ring. For r = 1
        // and i = 0 the triangles are (3, 6, 4) and (4, 6, 7); in this order both face up when x1
        // > x0 and z1 > z0, which matters to the rays that filter back faces.
        const uint32_t a = r * 3;
        const uint32_t b = a + 3;
        for (uint32_t i = 0; i < 2; ++i) {
            mesh->indices.insert(mesh->indices.end(), {a + i, b + i, a + i + 1});
            mesh->indices.insert(mesh->indices.end(), {a + i + 1, b + i, b + i + 1});
        }
    }
    return mesh;
}

// Rises 0.35 per unit of x, to 3.5 at x = 10, z = 0, with a slow wave along z. It depends on
// nothing but the position, so neighbouring pieces compute identical heights for a shared edge.
float Banked(float x, float z) {
    return 0.35f * x + 0.02f * z * std::sin(z * 0.1f);
}
float Flat(float, float) {
    return 0;
}

// A wall standing at x across z in [z0, z1], two rows of quads high.
std::shared_ptr<CollisionMesh> Wall(float x, float z0, float z1, int rings) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int r = 0; r <= rings; ++r) {
        const float z = z0 + (z1 - z0) * static_cast<float>(r) / static_cast<float>(rings);
        for (const float y : {0.0f, 0.6f, 1.2f})
            mesh->vertices.push_back({x, y, z});
    }
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        const uint32_t a = r * 3;
        for (uint32_t i = 0; i < 2; ++i) {
            // Indexed as in Strip but standing upright: with z1 > z0 the triangles face towards
            // negative x, over the banked pieces.
            mesh->indices.insert(mesh->indices.end(), {a + i, a + 3 + i, a + i + 1});
            mesh->indices.insert(mesh->indices.end(), {a + i + 1, a + 3 + i, a + 4 + i});
        }
    }
    return mesh;
}

// Compares x, y and z and leaves out btVector3's fourth component. Comparing bits is stricter than
// ==: 0 and -0 count as different.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}

// Two queries of the same ray with the same answer to the last bit.
bool SameHit(const btCollisionWorld::ClosestRayResultCallback& a,
             const btCollisionWorld::ClosestRayResultCallback& b) {
    // Objects are compared by address, so a tie on a shared edge that goes to the other piece is a
    // mismatch even at the same distance.
    return a.m_collisionObject == b.m_collisionObject &&
           std::memcmp(&a.m_closestHitFraction, &b.m_closestHitFraction, sizeof(btScalar)) == 0 &&
           SameBits(a.m_hitPointWorld, b.m_hitPointWorld) &&
           SameBits(a.m_hitNormalWorld, b.m_hitNormalWorld);
}

// Never answers a trigger, as every query of the world; leaves out one body, as a car's sensors
// leave out their own car.
struct Ignoring : btCollisionWorld::ClosestRayResultCallback {
    Ignoring(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), ignore(skip) {}
    // The base class still applies the collision group and mask. A null ignore matches no object,
    // so nothing is left out.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != ignore && object->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    // Not owned; the object has to outlive the callback.
    const btCollisionObject* ignore;
};

class RayIndexTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Banked pieces side by side, a flat strip sharing their outer edge at the same height,
        // a flat ground just under everything and a wall: ties on shared edges everywhere.
        for (int piece = 0; piece < 3; ++piece) {
            // The pieces cover z from -30 to -10, -10 to 10 and 10 to 30.
            const float z0 = -30.0f + 20.0f * static_cast<float>(piece);
            Mesh("Banked" + std::to_string(piece), Strip(0, 10, z0, z0 + 20, 10, Banked));
        }
        Mesh("Flat", Strip(-12, 0, -30, 30, 30, Flat));
        Mesh("Ground", Strip(-60, 60, -60, 60, 2, [](float, float) { return -0.05f; }));
        Mesh("Wall", Wall(10, -30, 30, 6));
        Entity& tilted = Entity::Create("Tilted");
        tilted.GetTransform().SetPosition({-6, 0.5f, 5});
        tilted.GetTransform().SetEulerAngles({10, 30, 0});
        tilted.AddComponent<BoxCollider>().SetSize({3, 1, 2});
        Entity& trigger = Entity::Create("Trigger");
        trigger.GetTransform().SetPosition({-3, 1, -3});
        trigger.AddComponent<BoxCollider>().SetTrigger(true);
        for (int i = 0; i < 4; ++i) {
            Entity& car = Box("Car" + std::to_string(i), {-8.0f + 4.0f * i, 2, -10.0f + 6.0f * i},
                              {1.8f, 1, 4}, 1000);
            // Only the first car gets a roof, so bodies with one collider and with two are both
            // present.
            if (i == 0) {
                Entity& roof = Entity::Create("Roof", car.GetTransform());
                roof.GetTransform().SetLocalPosition({0, 0.8f, 0});
                roof.AddComponent<BoxCollider>().SetSize({1.4f, 0.6f, 2});
            }
        }
        Steps(20);  // the cars settle, so their broadphase boxes lag behind as they do in a race
    }

    // No Rigidbody is added, so these meshes are static colliders.
    static void Mesh(const std::string& name, std::shared_ptr<CollisionMesh> mesh) {
        Entity& e = Entity::Create(name);
        e.AddComponent<MeshCollider>().SetMesh(std::move(mesh));
    }

    // The caller goes on to query the index directly, so pending transform changes are pushed into
    // the world first.
    static PhysicsWorld::Impl& World() {
        Physics::SyncTransforms();
        return Engine::FindSystem<PhysicsWorld>()->Internals();
    }
};

TEST_F(RayIndexTest, GridAnswersExactlyAsTheBroadphase) {
    PhysicsWorld::Impl& world = World();
    std::mt19937 random(7);
    const auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    const auto& objects = world.Objects();
    int hits = 0;
    int cars = 0;
    int edges = 0;
    for (int i = 0; i < 20000; ++i) {
        // Half the rays fall straight down like wheel rays, some of them exactly on the seams
        // between pieces; the others run every way, short and long, like sensors and cameras.
        btVector3 from(uniform(-15, 15), uniform(-1, 6), uniform(-35, 35));
        btVector3 to;
        if (i % 2 == 0) {
            if (i % 6 == 0) {
                // x = 0 is the edge between the flat strip and the banked pieces; x = 5 is the
                // middle column of vertices inside the banked ones.
                from.setX(i % 12 == 0 ? 0.0f : 5.0f);
                ++edges;
            }
            // i % 3 - 1 is -1, 0 or 1, which puts z at -30, -10 or 10, the ends of banked pieces.
            // For i = 30 both rules apply and the ray falls on the vertex at x = 5, z = -30.
            if (i % 10 == 0) from.setZ(-10.0f + 20.0f * static_cast<float>(i % 3 - 1));
            to = from - btVector3(0, uniform(0.5f, 8), 0);
        } else {
            const btVector3 direction =
                btVector3(uniform(-1, 1), uniform(-0.5f, 0.3f), uniform(-1, 1)).normalized();
            // An occasional length of 3000 runs far out of a scene 120 units wide.
            to = from + direction * (i % 97 == 0 ? 3000.0f : uniform(0.5f, 30));
        }
        // Every fifth ray leaves out one object, cycling through static ones and cars alike.
        const btCollisionObject* skip =
            i % 5 == 0 ? objects[static_cast<size_t>(i) % objects.size()]->object.get() : nullptr;
        // A callback keeps the closest hit so far, so sharing one would let the first query limit
        // the second.
        Ignoring fast(from, to, skip);
        Ignoring reference(from, to, skip);
        if (i % 3 == 0) {
            fast.m_flags = reference.m_flags =
                btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        if (i % 7 == 0) {
            // Added with |= to keep the flag set above: ray 21 carries both. The periods 3 and 7
            // are odd, so falling and slanting rays get the flags alike.
            fast.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
            reference.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        }
        world.Rays().ClosestRayTest(world.World(), objects, from, to, fast);
        detail::RayIndex::ClosestRayTestThroughBroadphase(world.World(), from, to, reference);
        ASSERT_TRUE(SameHit(fast, reference)) << "ray " << i;
        hits += fast.hasHit() ? 1 : 0;
        // The cars are the only bodies here that are not static, so this counts hits on cars.
        cars += fast.hasHit() && !fast.m_collisionObject->isStaticObject() ? 1 : 0;
    }
    // These floors show that the comparison ran on real hits, cars and seams. Of 20000 rays, 3334
    // have an index divisible by 6 and count as edges.
    EXPECT_GT(hits, 10000) << "most rays hit something";
    EXPECT_GT(cars, 200) << "and many of them a car";
    EXPECT_GT(edges, 3000);
}

TEST_F(RayIndexTest, MovedAddedAndRemovedStaticsAreSeenAtOnce) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 3, 25}, Vec3::Down(), hit, 10));
    EXPECT_EQ(hit.entity->Name(), "Flat");
    Entity& slab = Entity::Create("Slab");
    // The slab covers the flat strip at height 1, and the ray meets it exactly at its middle
    // vertex, x = -5, z = 25.
    slab.AddComponent<MeshCollider>().SetMesh(
        Strip(-10, 0, 20, 30, 2, [](float, float) { return 1.0f; }));
    ASSERT_TRUE(Physics::Raycast({-5, 3, 25}, Vec3::Down(), hit, 10));
    EXPECT_EQ(hit.entity, &slab);
    slab.GetTransform().SetPosition({0, 1, 0});
    ASSERT_TRUE(Physics::Raycast({-5, 3, 25}, Vec3::Down(), hit, 10));
    EXPECT_NEAR(hit.point.y, 2, 1e-5f) << "a moved mesh leaves the grid for the broadphase";
    Destroy(slab);
    // The slab is expected to be gone only once a frame has run after Destroy.
    RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({-5, 3, 25}, Vec3::Down(), hit, 10));
    EXPECT_EQ(hit.entity->Name(), "Flat");
}

// These coordinates do not fit a 32-bit integer, which ends near 2.1e9, and 4e20 does not fit a
// 64-bit one either, so a plain conversion to a cell number would overflow.
TEST_F(RayIndexTest, RaysFarBeyondTheGridMeetNothingThere) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({1e12f, 3, -1e12f}, Vec3::Down(), hit, 10));
    EXPECT_FALSE(Physics::Raycast({-3e9f, 1, 5}, Vec3::Right(), hit, 1000));
    // Single-precision numbers near 4e20 lie about 3.5e13 apart, so adding 2000 changes nothing
    // and the ray's two ends coincide.
    EXPECT_FALSE(Physics::Raycast({5, 1, 4e20f}, Vec3::Back(), hit, 2000));
    ASSERT_TRUE(Physics::Raycast({-5, 3, 25}, Vec3::Down(), hit, 10)) << "the grid still answers";
}

}  // namespace
}  // namespace eng::testing
