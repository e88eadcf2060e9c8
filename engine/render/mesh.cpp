/*
 * Stores triangle geometry and keeps its lists consistent as they are replaced. The setters
 * validate first and assign after, so a refused list leaves the old data and the version
 * untouched. Normals, uvs, colours and indices are checked against the current vertices, so the
 * vertices have to be set first. Accepted changes end in Touch(), which tells readers of Version()
 * to refresh.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace eng {

// Zero passes so that a caller can remove an optional list: with 4 vertices, counts 0 and 4 are
// accepted and 3 is refused.
bool Mesh::CheckPerVertex(size_t count, const char* what) const {
    if (count == 0 || count == vertices_.size()) return true;
    Log::Error(fmt::format("Mesh '{}': {} {} for {} vertices; refused", Name(), count, what,
                           vertices_.size()));
    return false;
}

void Mesh::SetVertices(std::span<const Vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    // Per-vertex lists that no longer match are dropped rather than left pointing past the end.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uvs_.size() != vertices_.size()) uvs_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    if (!CheckPerVertex(normals.size(), "normals")) return;
    normals_.assign(normals.begin(), normals.end());
    Touch();
}

void Mesh::SetUvs(std::span<const Vec2> uvs) {
    if (!CheckPerVertex(uvs.size(), "uvs")) return;
    uvs_.assign(uvs.begin(), uvs.end());
    Touch();
}

void Mesh::SetColors(std::span<const Color> colors) {
    if (!CheckPerVertex(colors.size(), "colours")) return;
    colors_.assign(colors.begin(), colors.end());
    Touch();
}

void Mesh::SetIndices(std::span<const uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error(fmt::format("Mesh '{}': {} indices are not whole triangles; refused", Name(),
                               indices.size()));
        return;
    }
    for (const uint32_t index : indices) {
        if (index >= vertices_.size()) {
            Log::Error(fmt::format("Mesh '{}': index {} past {} vertices; refused", Name(), index,
                                   vertices_.size()));
            return;
        }
    }
    indices_.assign(indices.begin(), indices.end());
    Touch();
}

// The version is bumped as the span is handed out, not as it is written to, so take a new span for
// each round of edits.
std::span<Vec3> Mesh::EditVertices() {
    Touch();
    return vertices_;
}

std::span<Vec3> Mesh::EditNormals() {
    Touch();
    return normals_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    bounds_ = {};
    Touch();
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3::Zero());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the sums below.
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Clockwise triangles face the viewer on the left-handed axes, so this cross points out.
        const Vec3 n = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vec3& n : normals_)
        n = n.Normalized();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to 5,
    // not 0 to 5.
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
}

}  // namespace eng
