/*
 * Tables of inputs and expected results pin down the arithmetic of the drive model, without an
 * engine or a scene. The bias curve shapes how drive force falls with speed, axle weights share
 * force between the axles, and the throttle demand combines both pedals with rolling resistance.
 * In the force tables a positive value points forwards and a negative one backwards.
 */
#include "game/vehicles/physics/drive_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravo {
namespace {

struct BiasCase {
    float x, shape, expected;
};

TEST(BiasCurveTest, ShapesAndEdges) {
    // Below 0.5 the curve is x to the power ln(shape) / ln(0.5), and above it the same curve
    // mirrored. Shape 0.1 gives the power 3.32, so 0.8 becomes 0.4765, and shape 0.9 at 0.2 gives
    // 1 - 0.4765. At the ends x wins over shape: x 0 gives 0 even with shape 1.
    const std::vector<BiasCase> cases = {
        {0.5f, 0.5f, 0.5f},    {0.3f, 0.5f, 0.3f},     // neutral is the identity
        {0.5f, 0.25f, 0.25f},  {0.3f, 0.25f, 0.09f},   // x^2
        {0.5f, 0.75f, 0.75f},  {0.3f, 0.75f, 0.51f},   // 1 - (1 - x)^2
        {0.5f, 0.1f, 0.1f},    {0.5f, 0.9f, 0.9f},     // B(0.5, s) = s
        {0.8f, 0.1f, 0.4765f}, {0.2f, 0.9f, 0.5235f},  // steep powers either way
        {0.0f, 0.7f, 0.0f},    {-0.2f, 0.7f, 0.0f},   {1.0f, 0.3f, 1.0f}, {1.5f, 0.3f, 1.0f},
        {0.4f, 0.0f, 0.0f},    {0.4f, -1.0f, 0.0f},   {0.4f, 1.0f, 1.0f}, {0.4f, 1.2f, 1.0f},
        {0.0f, 1.0f, 0.0f},    {1.0f, 0.0f, 1.0f},
    };
    for (const BiasCase& c : cases) {
        EXPECT_NEAR(BiasCurve(c.x, c.shape), c.expected, 1e-3f) << "x " << c.x << " s " << c.shape;
    }
}

struct DriveCase {
    const char* what;
    float speed, demanded, shape, expected;
};

// One wheel of 1000 N, 20 m/s forwards and 10 m/s in reverse.
TEST(DriveCurveTest, ForceAgainstSpeed) {
    // Below top speed the limit is the force times the curve of the speed left: at 10 of 20 m/s
    // that is B(0.5, shape) * 1000. Above it the wheel resists by the excess share: (25 - 20) / 20
    // * 1000 gives -250, and -12 in reverse gives 2 / 10 * 1000, or 200. Opposing demand is added,
    // and the sum is held at 1000.
    const std::vector<DriveCase> cases = {
        {"at rest, full forward", 0, 1000, 0.5f, 1000},
        {"at rest, full reverse", 0, -1000, 0.5f, -1000},
        {"at rest, demand beyond the limit", 0, 5000, 0.5f, 1000},
        {"half top speed, neutral curve", 10, 1000, 0.5f, 500},
        {"half top speed, sagging curve", 10, 1000, 0.25f, 250},
        {"half top speed, bulging curve", 10, 1000, 0.75f, 750},
        {"small demand under the curve", 10, 200, 0.5f, 200},
        {"against the motion gets the full force", 10, -1000, 0.5f, -1000},
        {"at top speed a demand along the motion is ignored", 20, 1000, 0.5f, 0},
        {"above top speed the wheel resists", 25, 1000, 0.5f, -250},
        {"far above top speed the resistance stops at F", 50, 0, 0.5f, -1000},
        {"above top, a demand against the motion adds", 25, -500, 0.5f, -750},
        {"above top, the sum is held at F", 25, -1000, 0.5f, -1000},
        {"reverse at half its top speed", -5, -1000, 0.5f, -500},
        {"reverse above its top speed resists", -12, -1000, 0.5f, 200},
        {"reverse above top, forward demand adds", -12, 300, 0.5f, 500},
    };
    for (const DriveCase& c : cases) {
        const DriveCurve curve{1000, 20, 10, c.shape};
        EXPECT_NEAR(curve.ForceAt(c.speed, c.demanded), c.expected, 0.5f) << c.what;
    }
}

TEST(DriveCurveTest, NoTopSpeedGivesNoDrive) {
    const DriveCurve curve{1000, 0, 0, 0.5f};
    // A top speed of zero must not lead to a division by zero: at rest there is no force, and at 3
    // m/s the full resistance applies.
    EXPECT_FLOAT_EQ(curve.ForceAt(0, 1000), 0);
    EXPECT_FLOAT_EQ(curve.ForceAt(3, 0), -1000);
}

struct WeightCase {
    float balance, position, expected;
};

TEST(AxleWeightTest, BrakeAndDriveWeighting) {
    // Each end gets twice its share of the balance, at most 1: with 0.75, position 1 gets 1 and
    // position 0 gets 2 * 0.25 = 0.5. Positions between are interpolated, so balance 1 at 0.5
    // gives 0.5. A balance outside 0 to 1 is clamped first.
    const std::vector<WeightCase> cases = {
        {0.5f, 1, 1},    {0.5f, 0, 1},     {0.5f, 0.5f, 1},  // even: full on both axles
        {1, 1, 1},       {1, 0, 0},        {0, 0, 1},        {0, 1, 0},
        {0.75f, 1, 1},   {0.75f, 0, 0.5f}, {0.25f, 1, 0.5f}, {0.25f, 0, 1},
        {1, 0.5f, 0.5f}, {1.4f, 0, 0},     {-0.3f, 1, 0},
    };
    for (const WeightCase& c : cases) {
        EXPECT_FLOAT_EQ(AxleWeight(c.balance, c.position), c.expected)
            << "balance " << c.balance << " p " << c.position;
    }
}

struct DemandCase {
    float throttle, brake, resistance, expected;
};

TEST(ThrottleDemandTest, RollingResistanceAndBrake) {
    // The results follow |throttle| * (1 + r) - (brake + r * (1 - brake)), with r the resistance.
    // Throttle 0.5 gives 0.525 - 0.05 = 0.475, and brake 0.5 gives -(0.5 + 0.025) = -0.525. The
    // brake part never exceeds 1, so both pedals together leave 1.05 - 1 = 0.05.
    const std::vector<DemandCase> cases = {
        {0, 0, 0.05f, -0.05f},  // coasting brakes lightly
        {1, 0, 0.05f, 1},       // full throttle beats rolling resistance exactly
        {-1, 0, 0.05f, 1},      // reverse is a demand too; the sign drives backwards
        {0.5f, 0, 0.05f, 0.475f},
        {0.03f, 0, 0.05f, -0.0185f},  // too little throttle still brakes
        {0, 1, 0.05f, -1},            // full brake
        {0, 0.5f, 0.05f, -0.525f},
        {1, 1, 0.05f, 0.05f},  // both pedals: barely driving
        {0, 0, 0, 0},
    };
    for (const DemandCase& c : cases) {
        EXPECT_NEAR(ThrottleDemand(c.throttle, c.brake, c.resistance), c.expected, 1e-5f)
            << "throttle " << c.throttle << " brake " << c.brake;
    }
}

}  // namespace
}  // namespace Dravo
