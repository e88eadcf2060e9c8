/*
 * Stores a box as centre and half size and derives its corners, full size and point test from
 * them.
 */
#pragma once

#include "engine/math/vec3.h"

namespace eng {

// An axis-aligned box by centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2.0f; }
    constexpr bool Contains(Vec3 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Corners at 2 and 6 on an axis give centre 4 and extent 2.
    static constexpr Bounds MinMax(Vec3 lo, Vec3 hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace eng
