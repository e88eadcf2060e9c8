/*
 * Checks that PerlinNoise stays within 0 to 1, uses much of that range, changes gradually and
 * repeats for equal input.
 */
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

TEST(PerlinNoise, StaysInRangeAndVaries) {
    float low = 1;
    float high = 0;
    // Fractional steps keep the samples off the whole-number grid, where gradient noise is flat at
    // its middle value, as the 0.5 expected in the next test shows.
    for (int i = -200; i < 200; ++i) {
        for (int j = -50; j < 50; ++j) {
            const float n = PerlinNoise(i * 0.137f, j * 0.291f);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
}

TEST(PerlinNoise, IsSmoothAndRepeatable) {
    for (float x = -3.0f; x < 3.0f; x += 0.0731f) {
        const float n = PerlinNoise(x, 1.7f);
        EXPECT_EQ(n, PerlinNoise(x, 1.7f));
        EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, 1.7f) - n), 0.01f) << x;
    }
    EXPECT_FLOAT_EQ(PerlinNoise(3, -4), 0.5f);
}

}  // namespace
}  // namespace eng
