#pragma once

#include <array>

#include "engine/math/mat4.h"
#include "engine/math/vec4.h"
#include "engine/render/bounds.h"

namespace eng {

// The six planes of a view, for skipping what lies wholly outside it.
struct Frustum {
    std::array<Vec4, 6> planes;  // xyz the inward normal, w the offset

    static Frustum FromViewProjection(const Mat4& viewProjection);
    // False only when the box is certainly outside (a box across a corner may pass).
    bool Intersects(const Bounds& box) const;
};

}  // namespace eng
