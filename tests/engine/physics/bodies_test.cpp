/*
 * Runs rigid bodies through whole simulation steps and compares where they end up with values
 * worked out by hand. Two parameterised suites cover resting heights for each shape on two kinds
 * of floor, and the effect of each force mode on speed and spin. The remaining tests cover sleep,
 * drag, constraints, centre of mass, copies, removed floors and refused settings. Several also
 * check that transforms and bodies pass changes to each other, in some cases before a step has
 * run.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/instantiate.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace eng::testing {
namespace {

// The bits of the index choose the corner: bit 0 sets the sign of x, bit 1 of y and bit 2 of z.
// Vertex 5 is binary 101, so it lies at (half, -half, half). The index list relies on this
// numbering.
std::shared_ptr<CollisionMesh> CubeMesh(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i) {
        mesh->vertices.push_back(
            {i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    }
    // Two triangles per face; a hull only needs the points, a triangle mesh needs the faces.
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

// A flat square of two triangles at y = 0, as a track surface would be.
std::shared_ptr<CollisionMesh> FloorMesh(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // Both triangles are wound alike: the cross product of the first edge and the second edge from
    // vertex 0 points to +Y. Reversing one of them would make the two halves of the floor face
    // opposite ways.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

struct RestCase {
    const char* name;
    // Runs after the scale has been set and before the Rigidbody is added, so the collider is
    // created on an entity that is already scaled.
    std::function<void(Entity&)> addShape;
    Vec3 scale;
    float restHeight;  // of the entity's origin on a floor at y = 0
};

// The tuple pairs a shape with a floor kind, true meaning the triangle mesh. Combine crosses the
// two, so five shapes make ten tests.
class RestTest : public PhysicsTest,
                 public ::testing::WithParamInterface<std::tuple<RestCase, bool>> {};

TEST_P(RestTest, FallsAndRestsOnStaticFloorAtItsShapeHeight) {
    const auto& [c, meshFloor] = GetParam();
    if (meshFloor) {
        Entity::Create("Floor").AddComponent<MeshCollider>().SetMesh(FloorMesh(20));
    } else {
        Ground();
    }
    Entity& e = Entity::Create("Faller");
    e.GetTransform().SetPosition({0.3f, 3, -0.2f});
    e.GetTransform().SetLocalScale(c.scale);
    c.addShape(e);
    auto& rb = e.AddComponent<Rigidbody>();
    rb.SetMass(10);

    // 300 steps are 6 seconds, while the fall from y = 3 takes less than one, which leaves plenty
    // of time to settle.
    Steps(300);
    const Vec3 settled = e.GetTransform().Position();
    EXPECT_NEAR(settled.y, c.restHeight, 1e-3f);
    EXPECT_NEAR(rb.Velocity().Magnitude(), 0, 0.01f);
    // A body that creeps or sinks slowly could pass the first check, so its position is compared
    // again after 2 more seconds.
    Steps(100);
    EXPECT_NEAR(Vec3::Distance(e.GetTransform().Position(), settled), 0, 1e-3f) << "it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestTest,
    ::testing::Combine(
        ::testing::Values(
            RestCase{"Box", [](Entity& e) { e.AddComponent<BoxCollider>(); }, Vec3::One(), 0.5f},
            RestCase{"ScaledOffsetBox",
                     [](Entity& e) {
                         auto& box = e.AddComponent<BoxCollider>();
                         box.SetSize({1, 0.5f, 1});
                         // The box is 0.5 high and its centre is raised by 0.25, so its bottom
                         // lies at the entity's origin and the resting height is 0 at any scale.
                         // If the scale of 2 reached the size but not the centre, the bottom would
                         // be at 0.25 - 0.5 = -0.25 and the entity would rest at 0.25.
                         box.SetCentre({0, 0.25f, 0});
                     },
                     {2, 2, 2},
                     0.0f},
            RestCase{"Sphere", [](Entity& e) { e.AddComponent<SphereCollider>().SetRadius(0.4f); },
                     Vec3::One(), 0.4f},
            RestCase{"LyingCapsule",
                     [](Entity& e) {
                         auto& capsule = e.AddComponent<CapsuleCollider>();
                         capsule.SetRadius(0.3f);
                         // Lying along x, the capsule rests on its side, so its radius alone
                         // decides the height.
                         capsule.SetDirection(CapsuleCollider::kX);
                     },
                     Vec3::One(), 0.3f},
            RestCase{"ConvexHull",
                     [](Entity& e) {
                         auto& mesh = e.AddComponent<MeshCollider>();
                         mesh.SetMesh(CubeMesh(0.5f));
                         // The expected height is 0.505, not the half size of 0.5. The test allows
                         // only 0.001 either way, so a hull resting at exactly 0.5 would fail.
                         mesh.SetConvex(true);
                     },
                     Vec3::One(), 0.5f + 0.005f}),
        ::testing::Bool()),
    [](const auto& param) {
        // Joins both parts of the tuple into names such as BoxOnMesh, because each test in a suite
        // needs a name of its own.
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) ? "OnMesh" : "OnBox");
    });

TEST_F(PhysicsTest, LoneBoxAtRestFallsAsleepAndForcesWakeIt) {
    Ground();
    Entity& box = Box("Box", {0, 0.6f, 0});
    auto& rb = *box.GetComponent<Rigidbody>();
    // This has to be an ASSERT: if the box never slept, the check that a force wakes it would
    // prove nothing.
    ASSERT_TRUE(RunUntil([&] { return rb.IsSleeping(); }, 400, kStep));
    // 500 N for one step of 0.02 s gives the 1 kg box 10 m/s upwards, far more than gravity takes
    // away in that step.
    rb.AddForce({0, 500, 0});
    EXPECT_FALSE(rb.IsSleeping());
    Steps(1);
    EXPECT_GT(box.GetTransform().Position().y, 0.5f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expected;  // change of speed (m/s or rad/s) from 10 units on a 2 kg body in one step
};

// Each case applies one push of 10 units, about y as a torque or along z as a force.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ScalesWithMassAndStep) {
    const ForceCase& c = GetParam();
    // A 1 m sphere of 2 kg: inertia 2/5 m r² = 0.2 kg m².
    Entity& e = Entity::Create("Ball");
    e.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& rb = e.AddComponent<Rigidbody>();
    rb.SetMass(2);
    // Gravity, angular drag and the spin limit would all distort the measured change. The torque
    // impulse reaches 10 / 0.2 = 50 rad/s, well above the default limit of 7.
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.SetMaxAngularVelocity(1000);
    if (c.torque) {
        rb.AddTorque({0, 10, 0}, c.mode);
    } else {
        rb.AddForce({0, 0, 10}, c.mode);
    }
    Steps(1);
    const float got = c.torque ? rb.AngularVelocity().y : rb.Velocity().z;
    EXPECT_NEAR(got, c.expected, c.expected * 1e-3f);
    // No force is added before this step, so the speed has to stay where the first step left it.
    Steps(1);
    EXPECT_NEAR(c.torque ? rb.AngularVelocity().y : rb.Velocity().z, c.expected, c.expected * 1e-3f)
        << "a force lasts one step only";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 10 * 0.02f / 2},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 10 * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 10.0f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10},
                      ForceCase{"Torque", ForceMode::Force, true, 10 * 0.02f / 0.2f},
                      ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, 10 * 0.02f},
                      ForceCase{"TorqueImpulse", ForceMode::Impulse, true, 10 / 0.2f},
                      ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, 10}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, ForceAtAnOffsetPointSpinsTheBodyAndPointVelocityFollows) {
    Entity& e = Box("Box", {0, 5, 0});
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    // The point lies 1 m to the +X side of the centre at (0, 5, 0). The 1 kg body gains 1 m/s
    // along z whatever the offset, and the offset adds the spin.
    rb.AddForceAtPosition({0, 0, 1}, {1, 5, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().z, 1, 1e-4f);
    // Pushing +Z at +X turns the box about -Y with the engine's axes.
    EXPECT_LT(rb.AngularVelocity().y, -1);
    const Vec3 centre = rb.WorldCentreOfMass();
    // A point's velocity is the body's velocity plus the spin crossed with the offset. A spin
    // about -Y and an offset along +X give an extra part along +Z, and at the centre of mass that
    // part vanishes.
    const Vec3 atRight = rb.GetPointVelocity(centre + Vec3{1, 0, 0});
    EXPECT_GT(atRight.z, rb.Velocity().z);
    EXPECT_NEAR(rb.GetPointVelocity(centre).z, rb.Velocity().z, 1e-4f);
}

TEST_F(PhysicsTest, DragDampsPerSecondAndAngularSpeedIsCapped) {
    Entity& e = Box("Box", {0, 5, 0});
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(1);
    rb.SetVelocity({10, 0, 0});
    rb.SetAngularVelocity({0, 50, 0});
    // The limit applies as soon as the value is set: 50 comes back as 7 before any step has run.
    EXPECT_NEAR(rb.AngularVelocity().y, 7, 1e-4f);
    Steps(50);
    // Each step multiplies the speed by 1 / (1 + drag * step) = 1 / 1.02, so 50 steps leave about
    // 3.7 of the 10 m/s. An exponential decay formula would miss this tolerance.
    EXPECT_NEAR(rb.Velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 1e-3f);
}

TEST_F(PhysicsTest, ConstraintsFreezeMotionPerAxis) {
    Entity& e = Box("Box", {0, 5, 0});
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.SetConstraints(kFreezePositionY | kFreezeRotation);
    // The push acts half a metre above the centre, so it would tip the box if rotation were free.
    // It gives 3 m/s, which makes 0.6 m over ten steps.
    rb.AddForceAtPosition({3, 0, 0}, {0, 5.5f, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_FLOAT_EQ(e.GetTransform().Position().y, 5);
    EXPECT_GT(e.GetTransform().Position().x, 0.5f);
    EXPECT_EQ(e.GetTransform().Rotation(), Quat::Identity());
}

TEST_F(PhysicsTest, TransformsAndBodiesStayInStepBothWays) {
    Ground();
    Entity& e = Box("Box", {0, 10, 0});
    auto& rb = *e.GetComponent<Rigidbody>();
    Steps(10);
    const float fallen = 10 - e.GetTransform().Position().y;
    EXPECT_GT(fallen, 0.1f) << "the body moves its transform";

    // Setting the transform moves the body but keeps its velocity, so the next step carries on
    // from this speed. Gravity is added to the speed first, and the new speed then moves the body.
    const Vec3 speed = rb.Velocity();
    e.GetTransform().SetPosition({4, 20, 0});
    e.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_NEAR(rb.WorldCentreOfMass().x, 4, 1e-4f) << "the move reaches the body before a step";
    Steps(1);
    EXPECT_NEAR(e.GetTransform().Position().x, 4, 1e-4f);
    EXPECT_NEAR(e.GetTransform().Position().y, 20 + (speed.y - 9.81f * kStep) * kStep, 1e-3f);
    EXPECT_NEAR(e.GetTransform().EulerAngles().y, 90, 1e-2f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    Entity& pusher = Box("Pusher", {-3, 0.5f, 0});
    auto& kinematic = *pusher.GetComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    Entity& crate = Box("Crate", {0, 0.5f, 0});
    for (int i = 0; i < 100; ++i) {
        // The pusher advances 0.05 m per step, which is 2.5 m/s. It meets the crate when its
        // centre reaches x = -1 and ends at 1.95, so it has to drive the crate ahead of it.
        pusher.GetTransform().SetPosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f) << "gravity leaves it alone";
    EXPECT_NEAR(kinematic.Velocity().x, 0.05f / kStep, 1e-2f);
    EXPECT_GT(crate.GetTransform().Position().x, 1.4f);
}

// The Rigidbody is added before there is any collider, so the centre of mass has to be worked out
// again when the child's box arrives.
TEST_F(PhysicsTest, CentreOfMassDefaultsToTheCollidersAndCanBeMoved) {
    Entity& e = Entity::Create("Car");
    e.GetTransform().SetPosition({0, 5, 0});
    auto& rb = e.AddComponent<Rigidbody>();
    Entity& body = Entity::Create("Body", e.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0, 1});
    body.AddComponent<BoxCollider>().SetSize({2, 1, 4});
    EXPECT_NEAR(rb.CentreOfMass().z, 1, 1e-5f) << "a child collider joins the body";
    EXPECT_NEAR(rb.WorldCentreOfMass().z, 1, 1e-5f);

    rb.SetCentreOfMass({0, -0.4f, 0.5f});
    EXPECT_NEAR(rb.WorldCentreOfMass().y, 4.6f, 1e-5f);
    // A push through the centre of mass moves without turning; the entity keeps its place on
    // the body.
    rb.SetUseGravity(false);
    rb.AddForceAtPosition({0, 0, 5}, rb.WorldCentreOfMass(), ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(rb.AngularVelocity().Magnitude(), 0, 1e-5f);
    // The speed of 5 m/s over ten steps of 0.02 s makes 1 m.
    EXPECT_NEAR(e.GetTransform().Position().z, 5 * 10 * kStep, 1e-4f);
    EXPECT_NEAR(e.GetTransform().Position().y, 5, 1e-5f);
}

TEST_F(PhysicsTest, CopiesGetTheirOwnBodyWithTheSettingsOnly) {
    Ground();
    Entity& original = Box("Crate", {0, 3, 0}, Vec3::One(), 5);
    auto& rb = *original.GetComponent<Rigidbody>();
    rb.SetDrag(0.5f);
    rb.SetVelocity({1, 0, 0});
    Entity& copy = Instantiate(original, Vec3{10, 3, 0}, Quat::Identity());
    auto& copyBody = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(copyBody.Mass(), 5);
    EXPECT_EQ(copyBody.Drag(), 0.5f);
    // Mass and drag are settings and are copied; velocity is motion, so the copy starts at rest
    // even though the original is moving.
    EXPECT_EQ(copyBody.Velocity(), Vec3::Zero());
    Steps(100);
    EXPECT_NEAR(copy.GetTransform().Position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(copy.GetTransform().Position().x, 10, 1e-3f);
    EXPECT_GT(original.GetTransform().Position().x, 0.5f);
}

TEST_F(PhysicsTest, DisablingOrDestroyingTheFloorDropsWhatRestsOnIt) {
    Entity& floor = Ground();
    Entity& box = Box("Box", {0, 0.5f, 0});
    Steps(10);
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(10);
    // Ten steps of free fall cover about 0.2 m, which takes the box from 0.5 to below 0.4. A box
    // still held by the old contact would stay at 0.5.
    EXPECT_LT(box.GetTransform().Position().y, 0.4f);

    floor.GetComponent<BoxCollider>()->SetEnabled(true);
    box.GetTransform().SetPosition({0, 2, 0});
    Steps(100);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 1e-3f);
    Destroy(floor);
    Steps(10);
    EXPECT_LT(box.GetTransform().Position().y, 0.4f);
}

TEST_F(PhysicsTest, BadSettingsAreRefusedWithALogLine) {
    Entity& e = Box("Box", {0, 1, 0});
    auto& rb = *e.GetComponent<Rigidbody>();
    rb.SetMass(-3);
    // The refused value changes nothing, so the mass stays at the 1 that Box gave it.
    EXPECT_EQ(rb.Mass(), 1);
    EXPECT_TRUE(LogContains(LogLevel::Error, "Mass -3 on 'Box' must be above zero"));

    Entity& m = Entity::Create("Broken");
    auto& mesh = m.AddComponent<MeshCollider>();
    auto bad = std::make_shared<CollisionMesh>();
    bad->vertices = {{0, 0, 0}};
    // Indices 1 and 2 point past the only vertex, so no triangle can be built.
    bad->indices = {0, 1, 2};
    mesh.SetMesh(bad);
    Steps(1);
    EXPECT_TRUE(LogContains(LogLevel::Error, "Mesh collider on 'Broken' has no valid mesh"));
}

}  // namespace
}  // namespace eng::testing
