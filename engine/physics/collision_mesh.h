#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec3.h"

namespace eng {

// Triangles in the owner's local space: three indices per triangle into `vertices`.
struct CollisionMesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // True when the index list holds whole triangles that all point at existing vertices.
    bool IsValid() const;
};

}  // namespace eng
