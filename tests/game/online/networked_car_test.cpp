/*
 * Checks how an online car turns input, contacts and motion into controller values, forces and an
 * average velocity. The input tests call VehicleInput by hand and read the result from the vehicle
 * controller; the others add the component under test to the car or to an entity of their own. No
 * session runs, so frames are stepped only where time or physics matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/online/network_vehicle.h"
#include "game/online/player.h"
#include "game/online/vehicle_average_velocity.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "tests/game/online/car_fixture.h"

namespace online_testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(CarTest, TheCombinedThrottleBrakesReversesOrDrivesByTheCarsDirection) {
    struct Case {
        float speed, accel, steer;
        float throttle, brake, steered;
    };
    // The sign of the throttle is weighed against the direction of travel. At 5 m/s, -0.6 opposes
    // the motion and becomes brake 0.6 with no throttle; at rest the same -0.6 passes through as
    // reverse throttle. The dead zone does not apply when rolling forward, so 0.05 survives at 5
    // m/s but becomes 0 at rest.
    const Case cases[] = {
        {5, -0.6f, 0, 0, 0.6f, 0},       // rolling forward: braking
        {0, -0.6f, 0, -0.6f, 0, 0},      // standing: reverse
        {-2, 0.7f, 0, 0, 0.7f, 0},       // rolling backwards: the throttle brakes
        {0, 0.7f, 0.3f, 0.7f, 0, 0.3f},  // standing: drive
        {0, 0.05f, 0, 0, 0, 0},          // a touch of throttle is none
        {-2, 0.05f, 0, 0, 0, 0},         //
        {-2, -0.05f, 0, 0, 0, 0},        //
        {5, 0.05f, 0, 0.05f, 0, 0},      // moving forward, a light throttle stays
        {0, 0.1f, 0, 0, 0, 0},           // the dead zone's edges are inside it
        {0, -0.1f, 0, 0, 0, 0},          //
        {0, 0.11f, 0, 0.11f, 0, 0},      //
        {0, -0.11f, 0, -0.11f, 0, 0},    //
        {0.1f, -0.6f, 0, -0.6f, 0, 0},   // 0.1 m/s is still standing
        {-0.1f, 0.7f, 0, 0.7f, 0, 0},    //
        {0, kNaN, kNaN, 0, 0, 0},        // not a number: none
        {0, 3, -2, 1, 0, -1},            // beyond the axes: their ends
    };
    for (const Case& c : cases) {
        // Written directly because the outcome depends on it. No frame runs before the call, so
        // physics cannot replace the value.
        controller_->m_speed = c.speed;
        // The middle argument is 0.9 in every row while most rows expect brake 0, so the separate
        // brake has no say in the result.
        input_->VehicleInput(c.accel, 0.9f, c.steer);
        EXPECT_FLOAT_EQ(controller_->throttleInput, c.throttle) << c.speed << " " << c.accel;
        EXPECT_FLOAT_EQ(controller_->brakeInput, c.brake) << c.speed << " " << c.accel;
        EXPECT_FLOAT_EQ(controller_->steerInput, c.steered) << c.speed << " " << c.accel;
        EXPECT_FLOAT_EQ(input_->steerInput, c.steered);
    }
}

TEST_F(CarTest, ADamagedEngineGivesLessPowerAndWarnsOnlyInARace) {
    struct Case {
        int damage;
        float throttle;
    };
    // Damage 9 leaves full power, 12 and 15 cut it to 0.4, and 16 cuts it to 0.2, so the second
    // step lies exactly between 15 and 16.
    for (const Case c : {Case{9, 1}, {12, 0.4f}, {15, 0.4f}, {16, 0.2f}}) {
        input_->engineDamage = c.damage;
        controller_->m_speed = 0;
        input_->VehicleInput(1, 0, 0);
        EXPECT_FLOAT_EQ(controller_->throttleInput, c.throttle) << c.damage;
    }
    EXPECT_FALSE(input_->orangeEngineLightActivated) << "online there is no race to warn";
    EXPECT_FALSE(LogContains("ENGINE DAMAGE"));

    auto& race = eng::Entity::Create("RaceManager").AddComponent<Vrek::RaceManager>();
    eng::Entity::Create("RaceUI").AddComponent<Vrek::RaceUI>();
    RunFrames(1);
    input_->engineDamage = 12;
    // Called twice at the same damage, so a warning repeated on each call would be counted twice
    // below.
    input_->VehicleInput(1, 0, 0);
    input_->VehicleInput(1, 0, 0);
    EXPECT_TRUE(race.engineLightOrange);
    input_->engineDamage = 16;
    input_->VehicleInput(1, 0, 0);
    EXPECT_TRUE(race.engineLightRed);
    int bad = 0, critical = 0;
    for (const eng::LogEntry& line : eng::Log::Captured()) {
        bad += line.text == "ENGINE DAMAGE BAD" ? 1 : 0;
        critical += line.text == "ENGINE DAMAGE CRITICAL" ? 1 : 0;
    }
    EXPECT_EQ(bad, 1) << "each warning once";
    EXPECT_EQ(critical, 1);
    EXPECT_TRUE(input_->IsInvoking("EngineLightOnOff"));
}

TEST_F(CarTest, WithoutAVehicleControllerTheInputSaysSoOnceAndDoesNothing) {
    auto& lone = eng::Entity::Create("Lone").AddComponent<VehicleNetworkInput>();
    lone.VehicleInput(1, 0, 1);
    lone.VehicleInput(1, 0, 1);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(lone.steerInput, 0);

    // Added after the errors were counted, since its own error would change the total. No frame
    // runs before the check, so the message has to come while the component is being added.
    eng::Entity::Create("Driverless").AddComponent<Player>();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "ERROR FINDING VEHICLE NETWORK INPUT"));
}

// Only the relative velocity is filled in; the contact names no other object, which is why the log
// below reads "Untagged".
eng::Collision Hit(eng::Vec3 relativeVelocity) {
    eng::Collision c;
    c.relativeVelocity = relativeVelocity;
    return c;
}

TEST_F(CarTest, EachContactPushesTheCarByItsRelativeVelocityOverTheStep) {
    auto& push = car_->AddComponent<NetworkVehicle>();
    auto* body = car_->GetComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1);
    // This frame sets the step to 0.02 s, by which the pushes are divided. The velocity is cleared
    // afterwards so that only the pushes show in the final speed.
    RunFrames(1, 0.02f);
    body->SetVelocity({});
    // Three contacts in one step: three pushes of (1, 0, 0) / 0.02 s, for the next step.
    for (int i = 0; i < 3; ++i)
        push.OnCollisionEnter(Hit({1, 0, 0}));
    int applied = 0;
    for (const eng::LogEntry& line : eng::Log::Captured())
        applied += line.text == "FORCE APPLIED TO VEHICLE!!!!!!!! (50.00, 0.00, 0.00)" ? 1 : 0;
    EXPECT_EQ(applied, 3);
    EXPECT_TRUE(LogContains("COLLISION DETECTED WITH: Untagged"));
    EXPECT_TRUE(LogContains("Force of Collision was: (1.00, 0.00, 0.00)"));
    RunFrames(1, 0.02f);
    // With a mass of 1, each push of 50 over 0.02 s adds 1 m/s, so the three together give 3 m/s.
    // If a later contact replaced an earlier one, the car would reach only 1 m/s.
    EXPECT_NEAR(body->Velocity().x, 3 * 50 * 0.02f, 0.05f);

    // A stopped clock gives no step to push over.
    eng::Log::ClearCaptured();
    eng::Time::SetTimeScale(0);
    // Runs a frame under the stopped clock so that the step is zero when the contact comes.
    // Dividing by it would give an infinite push; the contact is still logged, but no force
    // follows.
    RunFrames(1, 0.02f);
    push.OnCollisionEnter(Hit({1, 0, 0}));
    EXPECT_TRUE(LogContains("COLLISION DETECTED"));
    EXPECT_FALSE(LogContains("FORCE APPLIED"));
}

TEST_F(CarTest, TheVelocityHistoryKeepsTheLastSecondAtATenthOfASecond) {
    eng::Entity& puck = eng::Entity::Create("Puck");
    puck.GetTransform().SetPosition({0, 50, 0});
    puck.AddComponent<eng::BoxCollider>();
    auto& body = puck.AddComponent<eng::Rigidbody>();
    body.SetUseGravity(false);
    auto& history = puck.AddComponent<VehicleAverageVelocity>();
    EXPECT_EQ(history.MaxQueueSize, 10);
    // An empty history has to give zero, as there is no count to divide by.
    EXPECT_EQ(history.AverageVelocity(), eng::Vec3{}) << "no samples yet";
    // Ninety frames make 1.5 s, about fifteen samples, of which the oldest are dropped to keep
    // ten. The speed changes after 60 frames, leaving about five samples at 6 m/s: 5 * 6 / 10 = 3.
    // One sample more or less shifts the average by 0.6, which the tolerance of 0.7 allows.
    for (int i = 0; i < 90; ++i) {
        body.SetVelocity({i < 60 ? 0.0f : 6.0f, 0, 0});
        RunFrames(1, 1.0f / 60);
    }
    EXPECT_EQ(history.HistoricalVelocities.size(), 10u);
    // The last half second of samples at 6 m/s, the five before at rest.
    EXPECT_NEAR(history.AverageVelocity().x, 3, 0.7f);
}

}  // namespace
}  // namespace online_testing
