/*
 * Checks the ranges, edge cases and repeatability of Random. The generator is shared static state,
 * so each test calls InitState first, which makes the run independent of test order and its
 * statistical checks repeatable.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace eng {
namespace {

// Reseeds the shared generator on each call, so two calls with the same seed can be compared
// directly.
std::vector<float> Draw(std::uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random::Value());
    return values;
}

TEST(Random, IntRangeExcludesTheTopAndReachesBothEnds) {
    Random::InitState(1);
    std::set<int> seen;
    // With four possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, IntRangeEdgeCases) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // With the bounds reversed the first is still included and the second excluded, so Range(5, 2)
    // gives 3, 4 or 5 and never 2.
    std::set<int> mirrored;
    for (int i = 0; i < 500; ++i)
        mirrored.insert(Random::Range(5, 2));
    EXPECT_EQ(mirrored, (std::set<int>{3, 4, 5}));
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows an int if computed as a signed
        // difference.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        // The float version accepts reversed bounds too, and may return either end.
        const float reversed = Random::Range(1.0f, 0.5f);
        ASSERT_GE(reversed, 0.5f);
        ASSERT_LE(reversed, 1.0f);
        const float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SeedsDecideTheSequence) {
    EXPECT_EQ(Draw(42, 50), Draw(42, 50));
    EXPECT_NE(Draw(42, 50), Draw(43, 50));
    EXPECT_NE(Draw(0, 50), Draw(1, 50));
}

// Two runs that call different Range/Value overloads must still consume the same draws.
TEST(Random, EveryRangeAndValueCallTakesOneDraw) {
    Random::InitState(9);
    Random::Range(0, 10);
    Random::Range(4, 4);
    Random::Range(10, 0);
    Random::Range(0.0f, 1.0f);
    Random::Value();
    // This is the sixth draw after seeding. Range(4, 4) has one possible result but must still
    // consume a draw, or the sequences would drift apart.
    const float afterMixed = Random::Value();

    Random::InitState(9);
    for (int i = 0; i < 5; ++i)
        Random::Value();
    EXPECT_EQ(Random::Value(), afterMixed);
}

TEST(Random, GeometricSamplesLieWhereTheySay) {
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitCircle().Magnitude(), 1.0f, 1e-5f);
        const Quat q = Random::Rotation();
        // The dot product of q with itself is its squared length, so this checks that the rotation
        // is normalized.
        ASSERT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
    }
}

// A uniform rotation sends Forward evenly over the sphere, so the mean direction is near zero.
TEST(Random, RotationsHaveNoPreferredDirection) {
    Random::InitState(6);
    Vec3 sum;
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i)
        sum += Random::Rotation() * Vec3::Forward();
    // The mean of 20000 random unit vectors is typically about 1 / sqrt(20000) = 0.007 long, so
    // 0.03 leaves room for chance but still shows a clear bias.
    EXPECT_LT((sum / kCount).Magnitude(), 0.03f);
}

}  // namespace
}  // namespace eng
