/*
 * Checks what components hear of contacts when bodies are stepped through real collisions: events,
 * partners, impulses and normals, and the silence where none is due. A test builds entities, runs
 * a fixed number of steps, then reads a ContactLog, which notes the callbacks it got, or where the
 * bodies came to rest. The later tests change things between steps, or within a callback: an
 * entity turned off or destroyed, and a layer switched while two bodies touch.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "engine/math/quat.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace eng::testing {
namespace {

TEST_F(PhysicsTest, CarSizedBoxHittingAWallReportsImpulseAndClosingSpeed) {
    Entity& wall = Entity::Create("Wall");
    wall.GetTransform().SetPosition({0, 1, 10});
    wall.AddComponent<BoxCollider>().SetSize({20, 2, 1});
    auto& wallLog = wall.AddComponent<ContactLog>();
    wallLog.SetEnabled(false);  // disabled components still hear contacts

    Entity& car = Box("Car", {0, 1, 0}, {1.8f, 1.4f, 4.5f}, 1400);
    auto& rb = *car.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    // The wall's face is at z = 9.5 and the car's nose at 2.25, so it drives 7.25 m before they
    // meet.
    rb.SetVelocity({0, 0, 10});
    auto& carLog = car.AddComponent<ContactLog>();
    Steps(60);

    ASSERT_TRUE(carLog.hasEnter);
    EXPECT_EQ(carLog.Count("enter"), 1);
    EXPECT_EQ(carLog.others.front(), "Wall");
    const Collision& hit = carLog.firstEnter;
    // The other's velocity minus the car's own, 0 - 10. The wall's side below gets the opposite
    // sign.
    EXPECT_NEAR(hit.relativeVelocity.z, -10, 0.5f);
    // Stopping 1,400 kg from 10 m/s takes 14,000 N·s; the first step carries most of it.
    EXPECT_LT(hit.impulse.z, -7000);
    EXPECT_GT(hit.impulse.z, -20000);
    EXPECT_GT(hit.ContactCount(), 0);
    EXPECT_EQ(hit.contacts.front().otherCollider, wall.GetComponent<BoxCollider>());
    // The normal points from the wall to the listener, back along the car's way.
    EXPECT_NEAR(hit.contacts.front().normal.z, -1, 1e-3f);

    ASSERT_TRUE(wallLog.hasEnter);
    EXPECT_EQ(wallLog.firstEnter.rigidbody, &rb);
    EXPECT_NEAR(wallLog.firstEnter.impulse.z, -hit.impulse.z, 1e-2f);
    EXPECT_NEAR(wallLog.firstEnter.relativeVelocity.z, 10, 0.5f);
}

// A track's wall is a triangle mesh found through the grid of its triangles: a car thrown at it,
// square or glancing, stops at its face and never goes through.
TEST_F(PhysicsTest, CarSizedBoxStopsAtAMeshWall) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-30, 0, 10}, {-30, 2, 10}, {30, 2, 10}, {30, 0, 10}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0};  // both faces
    Entity& wall = Entity::Create("Wall");
    wall.AddComponent<MeshCollider>().SetMesh(mesh);
    // At 60 degrees the car moves 17.3 m sideways over 10 m forward, still within the wall's 30 m
    // to each side.
    for (const float degrees : {0.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        Entity& car = Box("Car", {0, 1, 0}, {1.8f, 1.4f, 4.5f}, 1400);
        car.GetTransform().SetEulerAngles({0, degrees, 0});
        auto& rb = *car.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity(Quat::Euler(0, degrees, 0) * Vec3{0, 0, 30});
        auto& log = car.AddComponent<ContactLog>();
        Steps(40);
        ASSERT_TRUE(log.hasEnter);
        EXPECT_EQ(log.others.front(), "Wall");
        EXPECT_LT(log.firstEnter.contacts.front().normal.z, -0.99f);
        float deepest = -1e9f;  // how far the car's farthest corner is past the wall's face
        for (const float x : {-0.9f, 0.9f}) {
            for (const float y : {-0.7f, 0.7f}) {
                for (const float z : {-2.25f, 2.25f})
                    deepest =
                        std::max(deepest, car.GetTransform().TransformPoint({x, y, z}).z - 10);
            }
        }
        EXPECT_LT(deepest, 0.05f) << "stopped at the face, not through it";
        Destroy(car);
        // Lets the removal take effect before the next car appears at the same spot.
        Steps(1);
    }
}

TEST_F(PhysicsTest, ContactsRunEnterStaysThenExitOnce) {
    Ground();
    Entity& ball = Entity::Create("Ball");
    ball.GetTransform().SetPosition({0, 0.5f, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    auto& log = ball.AddComponent<ContactLog>();
    Steps(5);
    ASSERT_GE(log.events.size(), 5u);
    EXPECT_EQ(log.events.front(), "enter");
    // One enter and the rest stays, with no exit while the ball rests: five events mean four
    // stays.
    EXPECT_EQ(log.Count("stay"), static_cast<int>(log.events.size()) - 1);
    ball.GetComponent<Rigidbody>()->SetVelocity({0, 10, 0});
    Steps(5);
    EXPECT_EQ(log.Count("exit"), 1);
    EXPECT_EQ(log.Count("enter"), 1);
}

TEST_F(PhysicsTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    Entity& gate = Entity::Create("Gate");
    gate.GetTransform().SetPosition({0, 0, 5});
    auto& gateBox = gate.AddComponent<BoxCollider>();
    gateBox.SetTrigger(true);
    gateBox.SetSize({1, 3, 1});
    auto& gateLog = gate.AddComponent<ContactLog>();
    // Static geometry through the gate, as a track runs through its finish line: never reported.
    Entity& track = Entity::Create("Track");
    // Its top is at y = -1, and the gate reaches down to -1.5, so the two overlap from the start.
    track.GetTransform().SetPosition({0, -1.25f, 5});
    track.AddComponent<BoxCollider>().SetSize({20, 0.5f, 20});

    Entity& car = Box("Car", {0, 0, 0});
    auto& rb = *car.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({0, 0, 10});
    auto& carLog = car.AddComponent<ContactLog>();
    Steps(100);

    EXPECT_EQ(carLog.Count("trigger-enter"), 1);
    EXPECT_EQ(carLog.Count("trigger-exit"), 1);
    EXPECT_GT(carLog.Count("trigger-stay"), 0);
    EXPECT_EQ(carLog.Count("enter"), 0) << "a trigger gives no collision";
    EXPECT_EQ(gateLog.Count("trigger-enter"), 1);
    EXPECT_EQ(gateLog.Count("trigger-exit"), 1);
    // Compared with a list of the same length holding just "Car", so any event from the track
    // breaks the match.
    EXPECT_EQ(gateLog.others, std::vector<std::string>(gateLog.others.size(), "Car"));
    EXPECT_NEAR(rb.Velocity().z, 10, 1e-4f) << "and no push";
}

// Turns its entity off at the first contact.
class SwitchOff : public Component {
public:
    void OnCollisionEnter(const Collision&) override {
        ++calls;
        // Components after this one on the entity are then passed over, even within the same
        // delivery.
        GetEntity().SetActive(false);
    }
    void OnCollisionStay(const Collision&) override { ++calls; }
    int calls = 0;
};

// Counts exits into a number that outlives the entity.
class ExitCounter : public Component {
public:
    explicit ExitCounter(int& count) : count_(&count) {}
    void OnCollisionExit(const Collision&) override { ++*count_; }

private:
    int* count_;
};
// Contacts go only to the kinds of component that answer them: overriding any one callback is
// enough, and a component that overrides none is passed over.
static_assert((detail::PhasesOf<ExitCounter>() & kPhaseContacts) != 0);
static_assert((detail::PhasesOf<Rigidbody>() & kPhaseContacts) == 0);

TEST_F(PhysicsTest, EntityTurnedOffOrDestroyedInACallbackHearsNoMore) {
    Ground();
    Entity& a = Box("A", {0, 0.5f, 0});
    // Added before the log so that it hears the contact first; the other way round, the log would
    // have its enter before the entity goes off.
    auto& first = a.AddComponent<SwitchOff>();
    auto& second = a.AddComponent<ContactLog>();
    Entity& b = Box("B", {5, 0.5f, 0});
    int exits = 0;
    b.AddComponent<ExitCounter>(exits);
    Steps(1);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(second.events.empty()) << "the entity went inactive mid-delivery";
    Steps(5);
    EXPECT_EQ(first.calls, 1);

    // B rests on the ground here, so its contact ends by destruction, and that sends no exit.
    Destroy(b);
    Steps(3);
    EXPECT_EQ(exits, 0);
}

TEST_F(PhysicsTest, IgnoredLayerPassesThroughABodyButLandsOnTheGround) {
    Layers::SetName(8, "IgnoreCollision");
    Layers::SetName(9, "Car");
    // Turns off just the pair 8 and 9; layer 8 still meets the ground and layer 9 still meets
    // itself.
    Physics::IgnoreLayerCollision(8, 9);
    Ground();
    Entity& lower = Box("Lower", {0, 0.5f, 0}, {2, 1, 2});
    lower.SetLayer(9);
    // A car whose collider sits on a child, as car templates have it.
    Entity& upper = Entity::Create("Upper");
    // Lower's top is at y = 1, so this box drops 0.1 and comes to rest with its centre at 1.5.
    upper.GetTransform().SetPosition({0, 1.6f, 0});
    upper.AddComponent<Rigidbody>();
    Entity& shell = Entity::Create("Shell", upper.GetTransform());
    shell.AddComponent<BoxCollider>();
    upper.SetLayer(9);
    shell.SetLayer(9);
    Steps(50);
    EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 1e-3f) << "stacked while both are cars";

    // The layers change while the boxes touch, so the contact already there has to go too, not
    // just new ones.
    upper.SetLayer(8);
    shell.SetLayer(8);
    Steps(1);
    EXPECT_LT(upper.GetTransform().Position().y, 1.5f) << "falls from the very next step";
    Steps(100);
    // Both centres at 0.5: upper now rests on the ground inside lower.
    EXPECT_NEAR(upper.GetTransform().Position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(lower.GetTransform().Position().y, 0.5f, 1e-3f);
    // Asks for all hits, as the two boxes share the same space and a first hit might be lower. The
    // hit names the shell, which holds the collider, and not its parent with the body.
    const auto hits = Physics::RaycastAll({0, 5, 0}, Vec3::Down());
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) {
        return h.entity == &shell && h.layer == 8;
    })) << "rays still see it";
}

}  // namespace
}  // namespace eng::testing
