/*
 * Pins the scalar math helpers at their edges: ties, overflow, not-a-number, equal ends,
 * wrap-around and a zero time step. SmoothDamp and SmoothDampAngle take the velocity by reference,
 * so the caller carries it from step to step and must keep one variable per smoothed value. Exact
 * equality is used where the result must be exact, a tolerance where many steps add up rounding.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace eng {
namespace {

// A tie goes to the even neighbour: 2.5 gives 2 where std::round would give 3, while 3.5 gives 4
// either way.
TEST(Mathf, RoundsHalfToEven) {
    const struct {
        float in;
        float out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                 {2.4f, 2}, {2.6f, 3}, {-0.4f, 0},  {-0.6f, -1}, {7.0f, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, IntConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // Converting a float outside the range of int is undefined in C++, so the helpers have to
    // catch these values before the cast. Not-a-number becomes 0.
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, ClampTakesNotANumberAsTheLowEnd) {
    // Comparisons with not-a-number are false, so a clamp's result depends on how its tests are
    // written. Here it must land on the low end, which also makes a NaN position in Lerp count as
    // 0.
    const float nan = std::nanf("");
    const struct {
        float in, clamped, clamped01;
    } cases[] = {{nan, -2, 0},
                 {Mathf::Infinity, 3, 1},
                 {-Mathf::Infinity, -2, 0},
                 {1e38f, 3, 1},
                 {-1e38f, -2, 0},
                 {0.5f, 0.5f, 0.5f},
                 {-2, -2, 0},
                 {3, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Clamp(c.in, -2.0f, 3.0f), c.clamped) << c.in;
        EXPECT_EQ(Mathf::Clamp01(c.in), c.clamped01) << c.in;
    }
    EXPECT_EQ(Mathf::Lerp(10, 20, nan), 10);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, nan), 0);
}

TEST(Mathf, LerpClampsAndInverseLerpSurvivesEqualEnds) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    // Equal ends would divide 2 by 0; the answer is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, -2, 3), -2);
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    // The difference is brought into -180 (excluded) to 180 (included): 190 becomes 190 - 360 =
    // -170, and 540 becomes 180.
    const struct {
        float current, target, delta;
    } cases[] = {{0, 190, -170}, {10, 350, -20}, {350, 10, 20},
                 {0, 180, 180},  {0, 540, 180},  {0, -190, 170}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta)
            << c.current << " -> " << c.target;

    // The result is not wrapped: 350 + 20 * 0.5 = 360. A step that covers the remaining 20 degrees
    // returns the target as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeInput) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    // std::fmod would keep the sign and give -1; Repeat gives -1 + 3 = 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1, 2), 1);
}

TEST(Mathf, ApproximatelyAndSign) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance shrinks with the operands, so next to 0 even 1e-30 is a real difference.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    // At 1000 a single 0.02 s step could cover 20 units, twice the way to the target, so the
    // overshoot has to be cut off.
    for (const float startVelocity : {0.0f, 40.0f, 1000.0f}) {
        float value = 0;
        float velocity = startVelocity;
        for (int i = 0; i < 300; ++i) {
            value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
            ASSERT_LE(value, 10.0f) << "start velocity " << startVelocity << ", step " << i;
        }
        EXPECT_NEAR(value, 10, 1e-3f) << startVelocity;
        EXPECT_NEAR(velocity, 0, 1e-2f) << startVelocity;
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0;
    float velocity = 0;
    for (int i = 0; i < 50; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 1000, velocity, 0.1f, 5, 0.02f);
        // The cap allows 5 * 0.02 = 0.1 per step; the rest is slack for rounding.
        EXPECT_LE(value - before, 5 * 0.02f + 1e-4f);
    }
}

// A velocity worked out by dividing by the time step would turn into NaN or infinity here. It has
// to stay 3 both at the target and away from it.
TEST(Mathf, SmoothDampWithNoTimeStepChangesNothing) {
    float velocity = 3;
    EXPECT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.3f, Mathf::Infinity, 0), 4);
    EXPECT_EQ(velocity, 3);
    EXPECT_EQ(Mathf::SmoothDamp(1, 4, velocity, 0.3f, Mathf::Infinity, 0), 1);
    EXPECT_EQ(velocity, 3);
}

TEST(Mathf, SmoothDampAngleCrossesZeroTheShortWay) {
    float velocity = 0;
    float angle = 350;
    for (int i = 0; i < 300; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 0.02f);
    // The target is reached as 10 + 360, since the angle rises from 350 through 360 without
    // wrapping.
    EXPECT_NEAR(angle, 370, 1e-2f);
}

}  // namespace
}  // namespace eng
