/*
 * Checks the vector types, partly at compile time through static_assert and partly at run time.
 * Results that floats hold exactly are compared with EXPECT_EQ, while those that go through a
 * square root or a rotation mostly use a tolerance. Much of the weight lies on degenerate input:
 * zero or tiny vectors must give a defined result instead of dividing by zero. The angle cases
 * also tie the sign of SignedAngle to the rotations made by Quat.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/math/vec4.h"
#include "tests/engine/math/expect_near.h"

namespace eng {
namespace {

using testing::Near;

static_assert(std::is_trivially_copyable_v<Vec2> && std::is_trivially_copyable_v<Vec3> &&
              std::is_trivially_copyable_v<Vec4>);
static_assert(Vec3{1, 2, 3} * 2 == Vec3{2, 4, 6} && 2 * Vec3{1, 2, 3} == Vec3{2, 4, 6});
// Swapping the operands of a cross product negates it, so these two lines fix both the operand
// order and the axis convention.
static_assert(Vec3::Cross(Vec3::Up(), Vec3::Forward()) == Vec3::Right());
static_assert(Vec3::Cross(Vec3::Forward(), Vec3::Right()) == Vec3::Up());

TEST(Vec3, IndexReadsAndWritesComponents) {
    Vec3 v{1, 2, 3};
    v[1] = 5;
    EXPECT_EQ(v, (Vec3{1, 5, 3}));
    EXPECT_EQ(v[0] + v[2], 4);
}

TEST(Vec3, NormalizingTinyVectorsGivesZero) {
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    // A length of 1e-6 already counts as zero, so the result is the zero vector and not a unit
    // vector along x.
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).Normalized(), Vec3::Zero());
    EXPECT_TRUE(Near((Vec3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f}));
    Vec3 v{0, -2, 0};
    v.Normalize();
    EXPECT_EQ(v, Vec3::Down());
}

TEST(Vec3, AngleIsUnsignedAndZeroForZeroVectors) {
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right(), Vec3::Up()), 90);
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right(), Vec3::Left()), 180);
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward(), Vec3::Forward() * 7), 0);
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0);
}

// SignedAngle must agree with the rotation sense of AngleAxis about the same axis.
TEST(Vec3, SignedAngleMatchesRotationSense) {
    for (const float degrees : {30.0f, -30.0f, 90.0f, -120.0f, 170.0f}) {
        for (const Vec3 axis : {Vec3::Up(), Vec3::Right(), Vec3::Forward()}) {
            // The cross product makes from perpendicular to the axis, so the angle between from
            // and to is the whole rotation. With a part along the axis the measured angle would
            // come out smaller.
            const Vec3 from = Vec3::Cross(axis, Vec3{0.3f, 0.5f, 0.7f});
            const Vec3 to = Quat::AngleAxis(degrees, axis) * from;
            EXPECT_NEAR(Vec3::SignedAngle(from, to, axis), degrees, 1e-3f) << degrees;
        }
    }
    EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90);
}

TEST(Vec3, MoveTowardsStepsWithoutOvershoot) {
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 1 away and the step allows 5, so the result is the target itself.
    EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {1, 2, 1}, 5), (Vec3{1, 2, 1}));
    EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {1, 1, 1}, 5), (Vec3{1, 1, 1}));
    // The length is 10, so every component is halved to bring it down to 5.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    EXPECT_EQ(Vec3::ClampMagnitude({0, 3, 0}, 5), (Vec3{0, 3, 0}));
}

TEST(Vec3, ProjectionAndReflection) {
    const Vec3 v{2, 3, 4};
    EXPECT_TRUE(Near(Vec3::Project(v, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(v, Vec3::Up()), {2, 0, 4}));
    // A zero normal has no direction: the projection onto it is zero, and the projection on its
    // plane leaves v as it was.
    EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
    EXPECT_EQ(Vec3::ProjectOnPlane(v, Vec3::Zero()), v);
    EXPECT_EQ(Vec3::Reflect({1, -1, 0}, Vec3::Up()), (Vec3{1, 1, 0}));
}

TEST(Vec3, LerpClampsAndMinMaxAreComponentwise) {
    // A factor of 2 is cut to 1 and gives the end point, while LerpUnclamped goes on past the
    // start for -0.5.
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 2), (Vec3{2, 4, 6}));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), (Vec3{-1, -2, -3}));
    EXPECT_EQ(Vec3::Min({1, 5, 3}, {4, 2, 6}), (Vec3{1, 2, 3}));
    EXPECT_EQ(Vec3::Max({1, 5, 3}, {4, 2, 6}), (Vec3{4, 5, 6}));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {2, 3, 4}), (Vec3{2, 6, 12}));
}

TEST(Vec2, PerpendicularAndSignedAngleTurnCounterClockwise) {
    EXPECT_EQ(Vec2::Perpendicular(Vec2::Right()), Vec2::Up());
    EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90);
    EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Up(), Vec2::Right()), -90);
    EXPECT_EQ(Vec2::Angle(Vec2::Zero(), Vec2::Up()), 0);
    EXPECT_EQ((Vec2{1e-6f, 0}).Normalized(), Vec2::Zero());
    EXPECT_TRUE(Near(Vec2::MoveTowards({0, 0}, {0, 10}, 4), {0, 4}));
    EXPECT_TRUE(Near(Vec2::ClampMagnitude({6, 8}, 5), {3, 4}));
}

TEST(Vec4, BasicOpsAndConversions) {
    EXPECT_EQ(Vec4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10);
    EXPECT_EQ(Vec4::Lerp({0, 0, 0, 0}, {2, 2, 2, 2}, 0.5f), Vec4::One());
    EXPECT_EQ(ToVec3(ToVec4({1, 2, 3}, 1)), (Vec3{1, 2, 3}));
    EXPECT_EQ(ToVec2(ToVec3(Vec2{1, 2}, 5)), (Vec2{1, 2}));
}

}  // namespace
}  // namespace eng
