/*
 * Comparison helpers for the math tests that return an AssertionResult, so a failed EXPECT_TRUE
 * prints both values.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng::testing {

// Measures the distance between the points, not each component. A NaN fails, since its comparison
// is false.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    return Near(ToVec3(actual), ToVec3(expected), tolerance);
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(Quat a, Quat b, float tolerance = 1e-5f) {
    // Expects unit quaternions, whose dot product is the cosine of half the angle between them;
    // the default tolerance accepts about half a degree.
    if (std::abs(Quat::Dot(a, b)) >= 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") and (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ") differ";
}

}  // namespace eng::testing
