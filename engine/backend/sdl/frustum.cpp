#include "engine/backend/sdl/frustum.h"

#include <cmath>

namespace eng {

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Each plane is the last row plus or minus another row of the clip transform.
    const auto row = [&m](int r) { return Vec4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    const auto add = [](Vec4 a, Vec4 b, float s) {
        return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
    };
    return {
        {add(w, x, 1), add(w, x, -1), add(w, y, 1), add(w, y, -1), add(w, z, 1), add(w, z, -1)}};
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        // The box's corner furthest along the plane's normal.
        const float reach = std::abs(p.x) * box.extents.x + std::abs(p.y) * box.extents.y +
                            std::abs(p.z) * box.extents.z;
        const float centre = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
        if (centre + reach < 0) return false;
    }
    return true;
}

}  // namespace eng
