/*
 * Casts rays and spheres into small scenes and checks the hits against heights worked out by hand
 * or, for tilted boxes, against a brute-force search along the ray. QueryTest's SetUp stacks a
 * trigger, a wall and the ground on one vertical line, so the first hit of a ray dropped from y =
 * 10 shows what the query skipped. Tests built straight on PhysicsTest make their own scene or
 * need a layer table without names added. No physics step runs between a change of transform or
 * layer and the query, so the query itself has to notice the change.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace eng::testing {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // A trigger above a wall above the ground, all on the ray straight down at x = 0.
    void SetUp() override {
        PhysicsTest::SetUp();
        // GetMask looks layer 8 up by this name in the layer test, so the name must exist before
        // the test body runs.
        Layers::SetName(8, "IgnoreCollision");
        Entity& ground = Ground();
        PhysicMaterial grass;
        grass.name = "Grass";
        ground.GetComponent<BoxCollider>()->SetMaterial(grass);
        Entity& trigger = Entity::Create("Trigger");
        trigger.GetTransform().SetPosition({0, 6, 0});
        trigger.AddComponent<BoxCollider>().SetTrigger(true);
        wall_ = &Entity::Create("Wall");
        wall_->GetTransform().SetPosition({0, 3, 0});
        wall_->AddComponent<BoxCollider>().SetSize({2, 1, 2});
    }
    // Borrowed from the engine and set again by SetUp; tests move it or change its layer but do
    // not free it.
    Entity* wall_ = nullptr;
};

// The wall is 1 high and centred at y = 3, so its top is at 3.5 and a ray from y = 10 meets it
// after 6.5. A range of 6.4 ends at y = 3.6, just above it.
TEST_F(QueryTest, RaycastSkipsTriggersAndReportsTheFirstColliderHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_);
    EXPECT_EQ(hit.collider, wall_->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Down(), 6.4f)) << "short of the wall";
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Zero(), hit));
    // The direction's length does not count: the distance is along the ray.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -3, 0}, hit, 7));
    // The direction here has length 3; measured in multiples of it, the distance would read 6.5 /
    // 3, about 2.17.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -0.5f, 0}, 6.4f)) << "short of the wall";
}

// Wheel rays need exact heights: noise of a few centimetres becomes suspension speed.
TEST_F(PhysicsTest, RaysOntoABoxReportTheExactTopEverywhere) {
    Ground(50);
    // The probes go out to 45 units, so an error that grows with distance from the box's centre
    // would show.
    for (const float x : {-45.0f, -37.3f, 0.0f, 12.9f, 30.1f}) {
        for (const float z : {-39.9f, -3.1f, 0.0f, 44.4f, 25.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 1.0f, z}, Vec3::Down(), hit, 5.0f)) << x << "," << z;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << x << "," << z;
        }
    }
}

// Rays meet boxes where their faces are, out to the edges and corners (a convex cast would
// round them off by its margin), whether a box stands alone or is one of a body's colliders.
TEST_F(PhysicsTest, RaysMeetBoxesExactlyOutToTheirEdges) {
    Entity& post = Entity::Create("Post");
    post.GetTransform().SetPosition({0, 1, 0});
    post.GetTransform().SetEulerAngles({20, 35, 10});
    post.AddComponent<BoxCollider>().SetSize({1, 2, 0.6f});
    Entity& car = Box("Car", {4, 1, 1}, {1.8f, 0.9f, 4.4f}, 1200);
    car.GetComponent<Rigidbody>()->SetUseGravity(false);
    car.GetTransform().SetEulerAngles({0, 70, 15});
    // The roof has no Rigidbody of its own and hangs under the car, which gives the car's body a
    // second collider.
    Entity& roof = Entity::Create("Roof", car.GetTransform());
    roof.GetTransform().SetLocalPosition({0, 0.7f, -0.3f});
    roof.AddComponent<BoxCollider>().SetSize({1.4f, 0.5f, 2});
    // A box as a centre, the inverse of its rotation and half its size: enough to bring a world
    // point into the box's own axes and compare it there.
    struct Solid {
        Vec3 centre;
        Quat inverse;
        Vec3 half;
    };
    std::vector<Solid> solids;
    for (const Entity* e : {&post, &car, &roof}) {
        const auto& box = *e->GetComponent<BoxCollider>();
        const Transform& t = box.GetTransform();
        // Size is used without the transform's scale, so the boxes in this scene have to stay
        // unscaled.
        solids.push_back(
            {t.TransformPoint(box.Centre()), Quat::Inverse(t.Rotation()), box.Size() * 0.5f});
    }
    const auto inside = [&](Vec3 point) {
        for (const Solid& s : solids) {
            const Vec3 local = s.inverse * (point - s.centre);
            if (std::abs(local.x) < s.half.x && std::abs(local.y) < s.half.y &&
                std::abs(local.z) < s.half.z)
                return true;
        }
        return false;
    };
    std::mt19937 random(5);
    const auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(random);
    };
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        // Braced initialisers run left to right, so the random draws go to x, y and z in a fixed
        // order.
        const Vec3 from{uniform(-4, 8), uniform(-3, 5), uniform(-5, 6)};
        const Vec3 towards{uniform(-1.5f, 5.5f), uniform(-0.5f, 2.5f), uniform(-2, 3.5f)};
        // The search below finds where a ray enters a box; from a start inside one it would report
        // the very first sample instead.
        if (inside(from)) continue;
        const Vec3 direction = (towards - from).Normalized();
        constexpr float kLength = 16;
        constexpr int kSamples = 4000;
        float first = -1;  // where the ray first is inside a box, to 4 mm
        for (int s = 1; s <= kSamples && first < 0; ++s) {
            // Steps are 16 / 4000 = 0.004 long, so the first sample inside lies at most 4 mm past
            // the true entry, within the 5 mm allowed below.
            const float d = kLength * static_cast<float>(s) / kSamples;
            if (inside(from + direction * d)) first = d;
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(from, direction, hit, kLength);
        // A sampled entry obliges the raycast to hit. The reverse, a hit without a sampled entry,
        // is settled further down.
        ASSERT_TRUE(found || first < 0) << "ray " << i;
        if (!found) continue;
        ++hits;
        // A ray that only grazes a box may pass between the samples; it still enters it.
        if (first < 0)
            first = inside(from + direction * (hit.distance + 1e-4f)) ? hit.distance : -1;
        // If the point just past the hit is in no box, first is still -1 and this check fails,
        // which catches hits on empty space.
        EXPECT_NEAR(hit.distance, first, 5e-3f) << "ray " << i;
    }
    // Keeps the test from passing on rays that nearly all miss.
    EXPECT_GT(hits, 500);
}

TEST_F(QueryTest, LayerMaskSelectsByEachCollidersLayer) {
    wall_->SetLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_) << "a layer change reaches queries at once";
    EXPECT_EQ(hit.layer, 8);

    // The mask holds all bits except bit 8, so the ray passes through the wall and reaches the
    // ground.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit, Mathf::Infinity,
                                 ~Layers::GetMask({"IgnoreCollision"})));
    EXPECT_EQ(hit.entity->Name(), "Ground");
    EXPECT_EQ(hit.material->name, "Grass");

    wall_->SetLayer(Layers::kIgnoreRaycast);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity->Name(), "Ground") << "the default mask leaves out Ignore Raycast";
}

// A range of 20 reaches y = -10, past the ground's top at 0. The ray enters and leaves the wall,
// yet the wall may appear only once.
TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, Vec3::Down(), 20);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity, wall_);
    EXPECT_EQ(hits[1].entity->Name(), "Ground");
    EXPECT_NEAR(hits[1].distance, 10, 1e-4f);
}

TEST_F(QueryTest, SphereCastAndOverlapSkipTriggersToo) {
    RaycastHit hit;
    // The sphere covers x from 0.5 to 2.5 and the wall ends at x = 1, so a plain ray at x = 1.5
    // would miss it. First contact is on the top edge, at y = 3.5.
    ASSERT_TRUE(Physics::SphereCast({1.5f, 10, 0}, 1, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_) << "the sphere clips the wall's edge";
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-2f);

    // Reaches down to y = 3.3, which is inside the wall's top but far above the ground.
    const std::vector<Collider*> near = Physics::OverlapSphere({0, 4.5f, 0}, 1.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], wall_->GetComponent<BoxCollider>());
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    Entity& ball = Entity::Create("Ball");
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    // Moved after both components are in place, so a query using the pose they were added at would
    // miss the ball.
    ball.GetTransform().SetPosition({20, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);

    wall_->GetTransform().SetPosition({0, 1, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << "a static collider moved by code";
}

TEST_F(PhysicsTest, LayerNamesAndMatrixAreContentsTable) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("IgnoreCollision"), -1);
    Layers::SetName(8, "IgnoreCollision");
    Layers::SetName(9, "Car");
    EXPECT_EQ(Layers::NameToLayer("IgnoreCollision"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Car");
    // An unknown name adds no bits and the order of names does not matter: 256 + 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Car", "IgnoreCollision", "Nothing"}), (1u << 8) | (1u << 9));

    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric, and a layer's pair with itself is
    // left alone.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    // Layers run from 0 to 31, so 32 and -1 log one error apiece. The unknown names looked up
    // above must not log any.
    Layers::SetName(32, "Beyond");
    Physics::IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);

    // Layer names and the matrix are reached through static calls, so a reset has to clear them or
    // they would carry over into later tests.
    Engine::Reset();
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

}  // namespace
}  // namespace eng::testing
