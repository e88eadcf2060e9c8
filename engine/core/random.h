#pragma once

#include <cstdint>

#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng {

// The one shared generator of the run (xorshift128): the same seed gives the same sequence on
// every platform. Range and Value each take exactly one draw, so a replay stays in step.
class Random {
public:
    static void InitState(std::uint32_t seed);

    // Uniform in [a, b); a when a == b. With a > b the range mirrors to (b, a].
    static int Range(int a, int b);
    // Uniform in [a, b], both ends included (either order).
    static float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    static float Value();

    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    static Vec2 OnUnitCircle();
    // Uniformly distributed over all rotations.
    static Quat Rotation();
};

}  // namespace eng
