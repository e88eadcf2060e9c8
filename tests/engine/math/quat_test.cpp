/*
 * Checks Quat against known turns of the axis vectors, against products of simpler rotations and
 * by round trips through Euler angles and angle-axis form. A quaternion and its negative describe
 * the same turn, and several Euler triples can too, so results are mostly compared by what they do
 * to a vector or with SameRotation, not number by number. Exact comparison is kept for fallbacks
 * such as Identity and for values that must match to the bit.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/core/random.h"
#include "tests/engine/math/expect_near.h"

namespace eng {
namespace {

using testing::Near;
using testing::SameRotation;

// Keeps Quat copyable as raw bytes; a hand-written copy constructor or destructor would break the
// build here.
static_assert(std::is_trivially_copyable_v<Quat>);

// The left-handed sense: positive yaw turns Forward to Right, negative pitch looks up, positive
// roll tips Up to Left. The mixed rows pin the order: roll first, then pitch, then yaw.
TEST(Quat, EulerFollowsTheAxisConventionAndOrder) {
    // For example {90, 90, 0} pitches Forward to Down first, and the yaw about Up then leaves Down
    // alone. With the yaw first, Forward would become Right and the pitch would leave it there.
    const struct {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
        {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},    {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},
        {{0, 0, 90}, Vec3::Up(), Vec3::Left()},        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
        {{0, 90, 0}, Vec3::Right(), Vec3::Back()},     {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},
        {{0, 90, 90}, Vec3::Up(), Vec3::Forward()},    {{90, 0, 90}, Vec3::Up(), Vec3::Left()},
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out))
            << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
    EXPECT_TRUE(Near(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right()));
    // Euler is the three turns multiplied out: at angles off the axes every term counts.
    for (const Vec3 e : {Vec3{30, -70, 125}, Vec3{-160, 45, -20}, Vec3{200, 310, 75}}) {
        // The rightmost factor acts on a vector first.
        const Quat product = Quat::AngleAxis(e.y, Vec3::Up()) *
                             Quat::AngleAxis(e.x, Vec3::Right()) *
                             Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(e), product)) << e.x << ", " << e.y << ", " << e.z;
    }
}

TEST(Quat, EulerAnglesReportsEachAngleInRange) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so the roll is reported as 0
    // and folded into the yaw. Looking up they add, 30 + 10 = 40; looking down they subtract, 30 -
    // 10 = 20. A pitch of 180 comes back as pitch 0 with yaw and roll both 180.
    const struct {
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},     {{10, -20, -30}, {10, 340, 330}},
        {{90, 30, 0}, {90, 30, 0}},     {{-90, 30, 10}, {270, 40, 0}},
        {{90, 30, 10}, {90, 20, 0}},    {{180, 0, 0}, {0, 180, 180}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 e = Quat::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Near(e, c.out, 2e-3f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
    // Negative zero compares equal to 0, so only the sign bit can show it.
    EXPECT_FALSE(std::signbit(Quat::Identity().EulerAngles().x));
}

TEST(Quat, EulerAnglesRoundTripIncludingThePoles) {
    // Holds the exact poles, pitches just short of them and pitches past 90, where the angles that
    // come back differ from those put in but must give the same rotation.
    const Vec3 cases[] = {{10, 20, 30},     {-10, 200, -45}, {90, 30, 0},    {-90, 30, 10},
                          {89.99f, 10, 20}, {-89.9f, 5, 5},  {350, 359, 1},  {180, 45, 45},
                          {90, 0, 0},       {-90, 0, 0},     {45, 180, 180}, {0, 0, 0}};
    for (const Vec3 euler : cases) {
        const Quat q = Quat::Euler(euler);
        const Vec3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Pitch covers half a turn only, a quarter to each side of level; upward pitch shows as
        // 270 to 360.
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q))
            << euler.x << ", " << euler.y << ", " << euler.z;
        // Roll must match the full conversion to the bit, at the poles too, so a change to one has
        // to be made to the other.
        EXPECT_EQ(q.Roll(), e.z) << euler.x << ", " << euler.y << ", " << euler.z;
    }
}

TEST(Quat, EulerAnglesRoundTripForRandomRotations) {
    // A fixed seed makes the index in a failure message name the same rotation on each run.
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        const Quat q = Random::Rotation();
        EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q)) << i;
        EXPECT_EQ(q.Roll(), q.EulerAngles().z) << i;
    }
}

TEST(Quat, AngleAxisRoundTripsAndZeroAxisIsIdentity) {
    // The axis is not of unit length going in, but comes back normalized.
    const Quat q = Quat::AngleAxis(120, {1, 1, 0});
    float degrees = 0;
    Vec3 axis;
    q.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 120, 1e-3f);
    EXPECT_TRUE(Near(axis, Vec3{1, 1, 0}.Normalized()));

    Quat::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0);
    EXPECT_EQ(axis, Vec3::Right());
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(Quat, LookRotationAimsForwardAndKeepsUp) {
    const Quat q = Quat::LookRotation({1, 0, 1});
    EXPECT_TRUE(Near(q * Vec3::Forward(), Vec3{1, 0, 1}.Normalized()));
    EXPECT_TRUE(Near(q * Vec3::Up(), Vec3::Up()));
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
    // Up can't serve as its own up hint, so Back is given: a pitch of -90 takes Forward to Up and
    // Up to Back.
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Up(), Vec3::Back()), Quat::Euler(-90, 0, 0)));

    const Quat tilted = Quat::LookRotation(Vec3::Forward(), {1, 1, 0});
    EXPECT_TRUE(Near(tilted * Vec3::Up(), Vec3{1, 1, 0}.Normalized()));
}

TEST(Quat, LookRotationDegenerateInputsStaySane) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // Forward and up lie on one line, so their cross product is zero and gives no right vector.
    // The roll is then a free choice, and only the aim is checked.
    for (const Vec3 forward : {Vec3::Up(), Vec3::Down()}) {
        const Quat q = Quat::LookRotation(forward, Vec3::Up());
        EXPECT_TRUE(Near(q * Vec3::Forward(), forward));
    }
}

TEST(Quat, FromToRotationMapsFromOntoTo) {
    // Opposite vectors have no single axis between them, and any perpendicular one will do, so the
    // test checks where the vector lands and not which rotation was picked. Lengths don't matter,
    // as Up to Up * 3 shows.
    const struct {
        Vec3 from, to;
    } cases[] = {{Vec3::Forward(), Vec3::Right()}, {{1, 2, 3}, {-3, 0, 1}},
                 {Vec3::Forward(), Vec3::Back()},  {Vec3::Right(), Vec3::Left()},
                 {Vec3::Up(), Vec3::Down()},       {Vec3::Up(), Vec3::Up() * 3}};
    for (const auto& c : cases) {
        EXPECT_TRUE(
            Near(Quat::FromToRotation(c.from, c.to) * c.from.Normalized(), c.to.Normalized()))
            << c.from.x << ", " << c.from.y << ", " << c.from.z;
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(Quat, InterpolationTakesTheShortWayAndClamps) {
    const Quat a = Quat::Identity();
    const Quat b = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
    // Halfway between the two, a normalized Lerp agrees with Slerp by symmetry; elsewhere between
    // the ends it would be slightly off.
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 0.5f), Quat::AngleAxis(45, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2), Quat::AngleAxis(180, Vec3::Up())));

    // 270 degrees one way is 90 the other way, so the halfway point is -45 and not 135.
    const Quat longWay = Quat::AngleAxis(270, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, longWay, 0.5f), Quat::AngleAxis(-45, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, longWay, 0.5f), Quat::AngleAxis(-45, Vec3::Up())));
    // Equal ends have an angle of 0 between them, where the usual slerp formula divides by its
    // sine.
    EXPECT_TRUE(SameRotation(Quat::Slerp(b, b, 0.3f), b));
}

TEST(Quat, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quat from = Quat::Euler(0, 10, 0);
    const Quat to = Quat::Euler(0, 100, 0);
    EXPECT_NEAR(Quat::Angle(from, to), 90, 1e-3f);
    EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30)), 30, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 40, 0)));
    // A step longer than the 90 degrees left returns the target and doesn't pass it.
    EXPECT_EQ(Quat::RotateTowards(from, to, 500), to);
    EXPECT_EQ(Quat::Angle(to, to), 0);
}

TEST(Quat, InverseUndoesTheRotation) {
    const Quat q = Quat::Euler(20, 130, -40);
    const Vec3 v{1, 2, 3};
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    // The squared length here is 0.25 + 0.25 = 0.5, and for such a quaternion the conjugate must
    // also be divided by it to be the inverse.
    EXPECT_TRUE(SameRotation(Quat::Inverse(Quat{0, 0.5f, 0, 0.5f}) * Quat{0, 0.5f, 0, 0.5f},
                             Quat::Identity()));
    EXPECT_EQ(Quat::Normalize({0, 0, 0, 0}), Quat::Identity());
}

TEST(Quat, EqualityToleratesRoundingOnly) {
    const Quat q = Quat::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quat::Normalize({q.x + 1e-5f, q.y, q.z, q.w}));
    // One degree lowers the dot product by just 1 - cos(0.5 degrees), about 0.00004, so a looser
    // comparison of dot products would miss it.
    EXPECT_TRUE(q != q * Quat::AngleAxis(1, Vec3::Up()));
}

}  // namespace
}  // namespace eng
