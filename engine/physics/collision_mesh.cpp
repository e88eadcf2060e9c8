/*
 * Rejects an empty index list, a partial triangle, and an index equal to or past the vertex count.
 */
#include "engine/physics/collision_mesh.h"

#include <algorithm>

namespace eng {

bool CollisionMesh::IsValid() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](uint32_t i) { return i < vertices.size(); });
}

}  // namespace eng
