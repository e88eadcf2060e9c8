/*
 * Times the world's fixed step on its own, without the engine's whole frame around it. A flat mesh
 * and eight boxes are set up once. Each timed pass then casts the rays, adds lift and thrust from
 * the hits, and steps the world, so the figure covers the ray casts and force calls as well as the
 * step.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/engine_test.h"

namespace {

using namespace eng;

// A 200 m square floor of 20 x 20 cells, like a track surface mesh.
std::shared_ptr<CollisionMesh> Floor() {
    auto mesh = std::make_shared<CollisionMesh>();
    constexpr int kCells = 20;
    constexpr float kCell = 10;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            // The counters are signed, so the subtraction runs from -10 to 10 and centres the
            // floor on the origin, from -100 to 100 m. Rows follow z, with 21 vertices in each.
            mesh->vertices.push_back({(x - kCells / 2) * kCell, 0, (z - kCells / 2) * kCell});
        }
    }
    for (uint32_t z = 0; z < kCells; ++z) {
        for (uint32_t x = 0; x < kCells; ++x) {
            // Corners of one cell: a row holds kCells + 1 vertices, so cell x = 2, z = 1 gives a =
            // 23, b = 24, c = 44, d = 45.
            const uint32_t a = z * (kCells + 1) + x;
            const uint32_t b = a + 1;
            const uint32_t c = a + kCells + 1;
            const uint32_t d = c + 1;
            // Both triangles wind the same way, with (c - a) x (b - a) pointing up, and share the
            // edge b to c.
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

// One physics step of eight car-sized bodies driving over a mesh, each casting four wheel rays.
void BM_EightBodiesWithFourRaysEach(benchmark::State& state) {
    const eng::testing::TempDir dir;
    eng::testing::ResetEngineForTest(dir);
    Entity::Create("Track").AddComponent<MeshCollider>().SetMesh(Floor());
    std::vector<Rigidbody*> cars;
    for (int i = 0; i < 8; ++i) {
        Entity& car = Entity::Create("Car");
        // Cars stand 5 m apart from x = -20 to 15. With a 1.2 m high box centred at 0.9 m, the
        // underside starts 0.3 m above the floor.
        car.GetTransform().SetPosition({static_cast<float>(i) * 5 - 20, 0.9f, 0});
        car.AddComponent<BoxCollider>().SetSize({1.8f, 1.2f, 4.5f});
        auto& rb = car.AddComponent<Rigidbody>();
        rb.SetMass(1400);
        cars.push_back(&rb);
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    const Vec3 wheels[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
    for (auto _ : state) {
        for (Rigidbody* rb : cars) {
            const Transform& t = rb->GetTransform();
            for (const Vec3 w : wheels) {
                RaycastHit hit;
                if (Physics::Raycast(t.TransformPoint(w), -t.Up(), hit, 1.5f)) {
                    // Each hit carries a quarter of the weight, about 3434 N, so four hits balance
                    // gravity. A ray that misses adds nothing.
                    rb->AddForceAtPosition(t.Up() * (1400 * 9.81f / 4), hit.point);
                }
            }
            rb->AddRelativeForce({0, 0, 2000});
        }
        world.FixedStep();
    }
    Engine::Reset();
}
BENCHMARK(BM_EightBodiesWithFourRaysEach)->Unit(benchmark::kMicrosecond);

}  // namespace
