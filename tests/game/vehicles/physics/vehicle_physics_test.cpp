#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/cars/physics_layers.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"
#include "vehicle_fixture.h"

namespace Dravo {
namespace {

using eng::Vec3;

class VehiclePhysicsTest : public testing::VehicleTest {
protected:
    // Full throttle until the speed stops rising; returns the highest speed seen.
    float DriveToTopSpeed(VehicleController& car, float seconds) {
        // The run lasts a fixed time, for example 1500 steps for 30 s, whether or not the speed
        // has levelled off. The throttle is still fully open on return.
        car.throttleInput = 1;
        float highest = 0;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            RunSteps(1);
            // Taken after every step, so a brief overshoot counts even if the car has slowed again
            // by the end.
            highest = std::max(highest, car.m_speed);
        }
        return highest;
    }
};

TEST_F(VehiclePhysicsTest, FullThrottleLevelsOffJustBelowTopSpeed) {
    VehicleController& car = MakeCar();
    const float highest = DriveToTopSpeed(car, 30);
    EXPECT_LE(highest, kTopSpeed);
    // The final speed must be at least 23.75 of the 25 m/s, and another 2 s at full throttle may
    // change it by no more than 0.05.
    EXPECT_GE(car.m_speed, 0.95f * kTopSpeed);
    const float before = car.m_speed;
    RunSteps(100);
    EXPECT_NEAR(car.m_speed, before, 0.05f) << "still accelerating";
}

TEST_F(VehiclePhysicsTest, FullBrakesStopWithinTheBrakingDistance) {
    VehicleController& car = MakeCar();
    DriveToTopSpeed(car, 25);
    const float v = car.m_speed;
    const Vec3 start = car.GetTransform().Position();
    car.throttleInput = 0;
    car.brakeInput = 1;
    // Without a full stop the distance below would mean nothing, so the test ends here if the car
    // is still rolling.
    ASSERT_TRUE(RunUntil([&] { return car.m_speed < 0.05f; }, 1000, 0.02f));
    // Stopping distance is v² / 2a, with a = 4 × 3000 / 1400, about 8.57 m/s². From 25 m/s that
    // gives about 36.5 m, and the result may be 10% off.
    const float expected = v * v / (2 * (4 * kBrakeForce / kMass));
    const float travelled = Vec3::Distance(start, car.GetTransform().Position());
    EXPECT_NEAR(travelled, expected, 0.1f * expected);
}

TEST_F(VehiclePhysicsTest, CarAtRestDoesNotCreep) {
    VehicleController& car = MakeCar({0, 0.05f, 0});
    RunSteps(100);  // settle on the springs
    const Vec3 settled = car.GetTransform().Position();
    RunSteps(500);
    EXPECT_LT(Vec3::Distance(settled, car.GetTransform().Position()), 0.01f);
    // Resting on four wheels that carry its weight.
    float load = 0;
    for (const auto& wheel : car.Wheels()) {
        EXPECT_TRUE(wheel->IsGrounded());
        EXPECT_EQ(wheel->GroundMaterialName(), "Track");
        load += wheel->GetContact().load;
    }
    // The four loads together must equal the weight, 1400 × 9.81 or about 13,734 N, within 2%.
    EXPECT_NEAR(load, kMass * 9.81f, 0.02f * kMass * 9.81f);
}

TEST_F(VehiclePhysicsTest, InputsAreHeldToTheirRanges) {
    // The cars stand 40 m apart so that the sliding one can't disturb the parked one.
    VehicleController& sliding = MakeCar({-20, 0.05f, 0});
    VehicleController& parked = MakeCar({20, 0.05f, 0});
    RunSteps(50);

    // Sliding to the right, so the assist steers right against a left steer beyond full lock.
    const auto steerAngleFor = [&](float steer) {
        sliding.steerInput = steer;
        // Reset for every sample, so both steer inputs are measured in the same slide, about 17
        // degrees to the right.
        sliding.Body()->SetVelocity({3, 0, 10});
        RunSteps(1);
        return sliding.SteerAngle();
    };
    const float fullLeft = steerAngleFor(-1);
    EXPECT_GT(fullLeft, -sliding.maxSteerAngle + 5) << "no assist";
    // An input of -3 must act like -1. Unlimited, it would outweigh the assist and leave the
    // wheels at full left lock.
    EXPECT_NEAR(steerAngleFor(-3), fullLeft, 1.0f);

    // A negative brake on wheels with both brakes never drives them.
    const Vec3 settled = parked.GetTransform().Position();
    parked.brakeInput = parked.handbrakeInput = -1;
    RunSteps(100);
    EXPECT_LT(Vec3::Distance(settled, parked.GetTransform().Position()), 0.02f);
}

TEST_F(VehiclePhysicsTest, SteeringAtSpeedTurnsTheRightWay) {
    for (const float steer : {0.3f, -0.3f}) {
        // The two runs start at x = 30 and x = -30, and each car is destroyed before the next is
        // made.
        VehicleController& car = MakeCar({steer * 100, 0, 0});
        car.throttleInput = 1;
        ASSERT_TRUE(RunUntil([&] { return car.m_speed >= 15; }, 1000, 0.02f));
        const Vec3 heading = car.GetTransform().Forward();
        car.throttleInput = 0.3f;
        car.steerInput = steer;
        RunSteps(50);
        const float turned = Vec3::SignedAngle(heading, car.GetTransform().Forward(), Vec3::Up());
        // A right turn gives a positive angle. Multiplying by the sign of the steer makes a
        // correct turn positive both ways, so one limit of 20 degrees serves for left and right.
        EXPECT_GT(turned * eng::Mathf::Sign(steer), 20) << "steer " << steer;
        // Roll is read as 0 to 360, so upright is near either end. The test allows 30 degrees of
        // lean: 350 gives 170 and passes, 40 gives 140 and fails.
        EXPECT_GT(std::fabs(car.GetTransform().EulerAngles().z - 180), 150) << "rolled";
        eng::Destroy(car.GetEntity());
    }
}

TEST_F(VehiclePhysicsTest, RollOverReadsFromTheEulerRoll) {
    VehicleController& upright = MakeCar({-10, 0.3f, 0});
    VehicleController& onRoof = MakeCar({10, 2, 0}, eng::Quat::Euler(0, 0, 180));
    onRoof.throttleInput = 1;  // wheels in the air do nothing
    RunSteps(150);
    const auto rolledOver = [](const VehicleController& car) {
        const float roll = car.GetTransform().LocalEulerAngles().z;
        // A slight lean can read as 10 or as 350, so only the band between 80 and 280 counts as
        // rolled over.
        return roll > 80 && roll < 280;
    };
    EXPECT_FALSE(rolledOver(upright));
    EXPECT_TRUE(rolledOver(onRoof));
    for (const auto& wheel : onRoof.Wheels())
        EXPECT_FALSE(wheel->IsGrounded());
}

TEST_F(VehiclePhysicsTest, IgnoreCollisionCarPassesThroughCarsButKeepsToTheGround) {
    VehicleController& parked = MakeCar({0, 0.05f, 20});
    VehicleController& ghost = MakeCar({0, 0.05f, 0});
    RunSteps(50);
    const Vec3 parkedAt = parked.GetTransform().Position();
    const float rideHeight = ghost.GetTransform().Position().y;
    MoveBelowToLayer(ghost.GetTransform(), content::kIgnoreCollisionLayer);
    ghost.throttleInput = 1;
    float lowest = rideHeight;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Tracked on every step, because a car that sank for a moment and came back up would
            // look fine at the end.
            lowest = std::min(lowest, ghost.GetTransform().Position().y);
            return ghost.GetTransform().Position().z > 35;
        },
        1000, 0.02f));
    EXPECT_LT(Vec3::Distance(parked.GetTransform().Position(), parkedAt), 0.05f);
    EXPECT_GT(lowest, rideHeight - 0.1f);
    EXPECT_LT(ghost.GetTransform().Position().y, rideHeight + 0.1f) << "drove over the car";
}

TEST_F(VehiclePhysicsTest, TractionTriggersSwitchTractionControlAndWheelsIgnoreThem) {
    // The boxes span z from 8 to 12 and from 28 to 32. The flags are read once the car passes 10
    // and 30, when it is well inside each box.
    StaticBox("TcOn", {0, 1.5f, 10}, {10, 3, 4}, "Default", 0.6f).SetTag("TractionEnabledTrigger");
    StaticBox("TcOff", {0, 1.5f, 30}, {10, 3, 4}, "Default", 0.6f)
        .SetTag("TractionDisabledTrigger");
    for (const char* name : {"TcOn", "TcOff"}) {
        eng::Entity::Find(name)->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    }
    VehicleController& car = MakeCar({0, 0.05f, 0});
    RunSteps(50);
    const float rideHeight = car.GetTransform().Position().y;
    car.throttleInput = 0.3f;
    ASSERT_TRUE(RunUntil([&] { return car.GetTransform().Position().z > 10; }, 1000, 0.02f));
    EXPECT_TRUE(car.tractionControl);
    EXPECT_TRUE(car.tractionTriggered);
    // Had the wheels treated the trigger as ground, the car would have been lifted off its ride
    // height.
    EXPECT_NEAR(car.GetTransform().Position().y, rideHeight, 0.03f) << "wheels hit the trigger";
    ASSERT_TRUE(RunUntil([&] { return car.GetTransform().Position().z > 30; }, 1000, 0.02f));
    EXPECT_FALSE(car.tractionControl);
    EXPECT_FALSE(car.tractionTriggered);
}

TEST_F(VehiclePhysicsTest, WallHitReportsAStrongRateLimitedImpact) {
    StaticBox("Wall", {0, 1, 12}, {20, 2, 1}, "Wall", 0.5f).SetTag("Wall");
    VehicleController& car = MakeCar({0, 0.05f, 0});
    // Contacts are reported only with this switched on; the next test leaves it alone and expects
    // no impacts.
    car.processContacts = true;
    struct Seen {
        VehicleImpact impact;
        float time;
    };
    std::vector<Seen> seen;
    car.AddImpactListener([&](const VehicleImpact& i) {
        seen.push_back({i, eng::Time::GameTime()});
    });
    RunSteps(50);
    car.Body()->SetVelocity({0, 0, 10});
    RunSteps(100);

    ASSERT_FALSE(seen.empty());
    const VehicleImpact& first = seen.front().impact;
    // Stopping 1400 kg from 10 m/s takes an impulse of 14,000 N·s, so the limits allow for a
    // partial stop as well as a rebound.
    EXPECT_GT(first.impulse.Magnitude(), 5000);
    EXPECT_LT(first.impulse.Magnitude(), 30000);
    EXPECT_LT(first.velocity.z, -5) << "closing speed along the car";
    EXPECT_GT(first.point.z, 1.5f) << "hit at the front";
    for (size_t i = 1; i < seen.size(); ++i) {
        // Reports must lie at least 0.12 s apart, which is six steps; the small allowance covers
        // float rounding in the times.
        EXPECT_GE(seen[i].time - seen[i - 1].time, 0.12f - 1e-4f);
    }
}

TEST_F(VehiclePhysicsTest, NoImpactsWithoutContactProcessing) {
    StaticBox("Wall", {0, 1, 12}, {20, 2, 1}, "Wall", 0.5f);
    VehicleController& car = MakeCar({0, 0.05f, 0});
    car.processContacts = false;  // the car's damage switched it on
    int impacts = 0;
    car.AddImpactListener([&](const VehicleImpact&) { ++impacts; });
    RunSteps(50);
    car.Body()->SetVelocity({0, 0, 10});
    RunSteps(100);
    EXPECT_EQ(impacts, 0);
}

TEST_F(VehiclePhysicsTest, KnockedOffWheelCarriesNothing) {
    VehicleController& car = MakeCar({0, 0.05f, 0});
    RunSteps(50);
    VehicleWheel* leftFront = car.GetTransform().Find("WheelLF")->GetComponent<VehicleWheel>();
    // Noted before the wheel is switched off, as the drop of that corner is measured against it.
    const float cornerHeight = leftFront->GetTransform().Position().y;
    leftFront->SetEnabled(false);
    RunSteps(100);
    EXPECT_FALSE(leftFront->IsGrounded());
    EXPECT_FLOAT_EQ(leftFront->GetContact().load, 0);
    EXPECT_LT(leftFront->GetTransform().Position().y, cornerHeight - 0.1f) << "corner did not drop";
}

TEST_F(VehiclePhysicsTest, GroundMaterialComesFromTheSurfaceUnderEachWheel) {
    // The top of the box is only 0.1 m above the tarmac, which continues underneath, so the wheels
    // must name the surface they touch and not the one below it.
    StaticBox("Grass", {-50, 0, 0}, {40, 0.2f, 40}, "GrassCut", 0.75f);
    VehicleController& car = MakeCar({-50, 0.2f, 0});
    RunSteps(50);
    for (const auto& wheel : car.Wheels())
        EXPECT_EQ(wheel->GroundMaterialName(), "GrassCut");
}

// A copy of a car on the move starts at rest on its wheels: nothing of the original's last steps
// (contact, slip, spin) carries over, and it works out its own once it steps.
TEST_F(VehiclePhysicsTest, ACopiedCarsWheelsStartFromRest) {
    VehicleController& car = MakeCar({0, 0.05f, 0});
    DriveToTopSpeed(car, 5);
    // Makes sure the original does have contact to pass on; otherwise the checks on the copy would
    // prove nothing.
    ASSERT_TRUE(car.Wheels().front()->IsGrounded());
    eng::Entity& copy = eng::Instantiate(car.GetEntity(), {100, 0.05f, 0}, {});
    const auto* wheel = copy.GetComponentInChildren<VehicleWheel>();
    ASSERT_NE(wheel, nullptr);
    // These checks come before any step, as the copy finds its own contact as soon as it runs.
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_FLOAT_EQ(wheel->AngularVelocity(), 0);
    EXPECT_FLOAT_EQ(wheel->ForwardSlip(), 0);
    EXPECT_FLOAT_EQ(wheel->GetContact().load, 0);
    RunSteps(5);
    EXPECT_TRUE(wheel->IsGrounded());
}

}  // namespace
}  // namespace Dravo
