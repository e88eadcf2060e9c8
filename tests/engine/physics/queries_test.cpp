/*
 * Fires rays, sphere casts and overlap checks into a small fixed scene and compares the hits with
 * distances worked out from the box sizes. QueryTest builds a trigger, a wall and the ground on
 * one vertical line, so a single downward ray can show what is skipped and in what order hits
 * come. Tests then change layers or positions and query again without a step in between, because
 * queries must see such changes at once. The last test covers the layer names and the collision
 * matrix behind them.
 */
#include <gmock/gmock.h>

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
        Layers::SetName(8, "IgnoreCollision");
        Entity& ground = Ground();
        PhysicMaterial grass;
        grass.name = "Grass";
        ground.GetComponent<BoxCollider>()->SetMaterial(grass);
        Entity& trigger = Entity::Create("Trigger");
        // From y = 10 the ray meets the trigger's top after 3.5, the wall's after 6.5 and the
        // ground after 10, so the distance alone tells which one was hit.
        trigger.GetTransform().SetPosition({0, 6, 0});
        trigger.AddComponent<BoxCollider>().SetTrigger(true);
        wall_ = &Entity::Create("Wall");
        wall_->GetTransform().SetPosition({0, 3, 0});
        wall_->AddComponent<BoxCollider>().SetSize({2, 1, 2});
    }
    Entity* wall_ = nullptr;
};

TEST_F(QueryTest, RaycastSkipsTriggersAndReportsTheFirstColliderHit) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_);
    EXPECT_EQ(hit.collider, wall_->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // The wall's top is 6.5 away, so a limit of 6.4 ends just above it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Down(), 6.4f)) << "short of the wall";
    // A zero direction gives no ray to follow and counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Zero(), hit));
}

// Wheel rays need exact heights: noise of a few centimetres becomes suspension speed.
TEST_F(PhysicsTest, RaysOntoABoxReportTheExactTopEverywhere) {
    Ground(50);
    // The points are spread unevenly over the slab, far from its centre too, since an error that
    // grows with the collider's size would not show at the origin.
    for (const float x : {-45.0f, -37.3f, 0.0f, 12.9f, 30.1f}) {
        for (const float z : {-39.9f, -3.1f, 0.0f, 44.4f, 25.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 1.0f, z}, Vec3::Down(), hit, 5.0f)) << x << "," << z;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << x << "," << z;
        }
    }
}

TEST_F(QueryTest, LayerMaskSelectsByEachCollidersLayer) {
    wall_->SetLayer(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_) << "a layer change reaches queries at once";
    EXPECT_EQ(hit.layer, 8);

    // Inverting the mask clears only bit 8, so the ray passes the wall and reaches the ground
    // behind it.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit, Mathf::Infinity,
                                 ~Layers::GetMask({"IgnoreCollision"})));
    EXPECT_EQ(hit.entity->Name(), "Ground");
    EXPECT_EQ(hit.material->name, "Grass");

    wall_->SetLayer(Layers::kIgnoreRaycast);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity->Name(), "Ground") << "the default mask leaves out Ignore Raycast";
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, Vec3::Down(), 20);
    // The trigger is also on the line, so two hits mean that it was left out.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity, wall_);
    EXPECT_EQ(hits[1].entity->Name(), "Ground");
    EXPECT_NEAR(hits[1].distance, 10, 1e-4f);
}

TEST_F(QueryTest, SphereCastAndOverlapSkipTriggersToo) {
    RaycastHit hit;
    // The sphere covers x from 0.5 to 2.5 and the wall ends at x = 1, so a plain ray from the same
    // start would miss the wall.
    ASSERT_TRUE(Physics::SphereCast({1.5f, 10, 0}, 1, Vec3::Down(), hit));
    EXPECT_EQ(hit.entity, wall_) << "the sphere clips the wall's edge";
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-2f);

    // The sphere spans y from 3.3 to 5.7. It reaches both the wall's top at 3.5 and the trigger's
    // bottom at 5.5, but only the wall may be listed.
    const std::vector<Collider*> near = Physics::OverlapSphere({0, 4.5f, 0}, 1.2f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], wall_->GetComponent<BoxCollider>());
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    Entity& ball = Entity::Create("Ball");
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<Rigidbody>();
    // The ball is moved after its collider and body exist, and no step follows, so the query
    // itself has to pick up the new place. Its top is then at 1 + 0.5 = 1.5.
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
    // The unknown name adds no bit and logs no error, as the count of errors below confirms.
    EXPECT_EQ(Layers::GetMask({"Car", "IgnoreCollision", "Nothing"}), (1u << 8) | (1u << 9));

    Physics::IgnoreLayerCollision(8, 9);
    // The pair was set as 8, 9 and is read as 9, 8: the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    // Both numbers lie outside the valid layers, one past the top and one below zero. Each is
    // refused with one error, which makes the two counted here.
    Layers::SetName(32, "Beyond");
    Physics::IgnoreLayerCollision(-1, 3);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);

    // A reset clears the names and the matrix, so layer settings do not carry over from one use to
    // the next.
    Engine::Reset();
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

}  // namespace
}  // namespace eng::testing
