/*
 * Checks that the engine's own box-against-mesh step gives the very contacts Bullet gives, bit for
 * bit. Two worlds hold the same track; one has BoxMeshCollision installed and the other is left as
 * Bullet makes it. Random generators with equal seeds pose equal boxes in both, each round runs
 * detection in the two, and the contacts are compared in order. A round poses, detects, reads and
 * clears, in that order, since the contacts go when the boxes leave.
 */
#include "engine/physics/box_mesh_collision.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/entity.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/ray_query.h"
#include "engine/testing/engine_test.h"

namespace eng::detail {
namespace {

enum class Contacts { Bullets, Sifted, FromGrid };

// A collision world of its own: a banked strip of triangles and a wall, and boxes (some alone,
// some the one box of a body) posed at random near them, some touching, some just clear, some far.
// Its contacts are Bullet's own, or sifted, with the triangles from the mesh's tree or the grid.
struct World {
    explicit World(Contacts contacts) {
        // Installed before any object is there, as Bullet picks a pair's algorithm when the pair
        // first meets and then keeps it. The grid goes in by address and is filled at the end of
        // the constructor.
        if (contacts != Contacts::Bullets)
            boxMesh.Install(dispatcher, config, contacts == Contacts::FromGrid ? &grid : nullptr);
        car.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0.1f)), &box);
        for (int r = 0; r <= 20; ++r) {
            const float z = -20.0f + 2.0f * static_cast<float>(r);
            // `false` skips the search for equal vertices, so a vertex's index is 3 * row +
            // column. The height 0.09x + 0.01z is used again in Pose.
            for (const float x : {-8.0f, 0.0f, 8.0f})
                mesh.findOrAddVertex(btVector3(x, 0.09f * x + 0.01f * z, z), false);
        }
        for (int r = 0; r < 20; ++r) {
            // Two squares a row, two triangles each, 80 in all. Row 1 starts at vertex 3, and its
            // first square gives (3, 6, 4) and (4, 6, 7).
            const int a = r * 3;
            for (int i = 0; i < 2; ++i) {
                mesh.addTriangleIndices(a + i, a + 3 + i, a + i + 1);
                mesh.addTriangleIndices(a + i + 1, a + 3 + i, a + 4 + i);
            }
        }
        const int wall = mesh.getIndexedMeshArray()[0].m_numVertices;
        for (const float z : {-20.0f, 20.0f}) {
            for (const float y : {0.0f, 1.2f})
                mesh.findOrAddVertex(btVector3(8, y, z), false);
        }
        mesh.addTriangleIndices(wall, wall + 1, wall + 2);
        mesh.addTriangleIndices(wall + 1, wall + 3, wall + 2);
        // Built once the triangles are in, because the shape makes its tree from them here and
        // keeps pointing at `mesh`.
        shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        objects.push_back(
            std::make_unique<PhysicsObject>(ObjectKind::Static, 1, Entity::Create("Track")));
        PhysicsObject& track = *objects.back();
        track.object = std::make_unique<btCollisionObject>();
        track.object->setCollisionShape(shape.get());
        track.inWorld = true;
        world.addCollisionObject(track.object.get());
        grid.Refresh(objects);
    }
    // The world lets go of the track before the track goes.
    ~World() { world.removeCollisionObject(objects.front()->object.get()); }

    // Draws from `random` in a fixed order and number, so two worlds with equal seeds stay in
    // step. Clear must come first in later rounds, or the world is left pointing at the boxes
    // freed here.
    void Pose(std::mt19937& random) {
        const auto uniform = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(random);
        };
        boxes.clear();
        for (int i = 0; i < 6; ++i) {
            auto& object = boxes.emplace_back(std::make_unique<btCollisionObject>());
            // Half of them bodies made of one box off their centre of mass, as a car is.
            object->setCollisionShape(i % 2 == 0 ? static_cast<btCollisionShape*>(&box) : &car);
            const float x = uniform(-9, 9);
            const float z = uniform(-18, 18);
            const btQuaternion turn(btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)),
                                    uniform(0, i % 2 == 0 ? 0.3f : 3.1f));
            // The strip's height at this spot plus 0.3 to 1.6. A level box is 0.45 from centre to
            // underside, so 0.3 sinks it about 0.15 and 1.6 leaves it well clear.
            const float height = 0.09f * x + 0.01f * z + uniform(0.3f, 1.6f);
            object->setWorldTransform(btTransform(turn, btVector3(x, height, z)));
            world.addCollisionObject(object.get());
        }
    }

    void Clear() {
        for (auto& object : boxes)
            world.removeCollisionObject(object.get());
    }

    // Later members point at earlier ones, and members go in reverse order. The boxes go before
    // `world`, whose destructor still walks the objects it holds, so they must be cleared by then.
    btDefaultCollisionConfiguration config;
    BoxMeshCollision boxMesh;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::vector<std::unique_ptr<PhysicsObject>> objects;  // the track
    RayIndex grid;
    btBoxShape box{btVector3(0.9f, 0.45f, 2.2f)};
    btCompoundShape car;
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
};

struct Point {
    btVector3 a, b, normal;
    btScalar distance;
    int part, index, child;
};

std::vector<Point> ContactsOf(btCollisionDispatcher& dispatcher) {
    std::vector<Point> out;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& c = manifold.getContactPoint(p);
            out.push_back({c.getPositionWorldOnA(), c.getPositionWorldOnB(), c.m_normalWorldOnB,
                           c.getDistance(), c.m_partId1, c.m_index1, c.m_index0});
        }
    }
    return out;
}

// Compares the bits of x, y and z, so even 0 and -0 differ; the fourth float is padding and left
// out.
bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

class BoxMeshCollisionTest : public testing::EngineTest {};

TEST_F(BoxMeshCollisionTest, SiftedTrianglesGiveExactlyBulletsContacts) {
    for (const Contacts contacts : {Contacts::Sifted, Contacts::FromGrid}) {
        World sifted(contacts);
        World plain(Contacts::Bullets);
        std::mt19937 randomA(11);
        std::mt19937 randomB(11);
        int touching = 0;
        for (int round = 0; round < 300; ++round) {
            sifted.Pose(randomA);
            plain.Pose(randomB);
            sifted.world.performDiscreteCollisionDetection();
            plain.world.performDiscreteCollisionDetection();
            const std::vector<Point> a = ContactsOf(sifted.dispatcher);
            const std::vector<Point> b = ContactsOf(plain.dispatcher);
            ASSERT_EQ(a.size(), b.size()) << "round " << round;
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_TRUE(Same(a[i].a, b[i].a) && Same(a[i].b, b[i].b) &&
                            Same(a[i].normal, b[i].normal) && a[i].distance == b[i].distance &&
                            a[i].index == b[i].index && a[i].child == b[i].child)
                    << "round " << round << ", point " << i;
            }
            touching += static_cast<int>(a.size());
            sifted.Clear();
            plain.Clear();
        }
        // Without this, the test would pass with no contacts at all to compare.
        EXPECT_GT(touching, 200) << "many of the boxes touch the strip or the wall";
    }
}

}  // namespace
}  // namespace eng::detail
