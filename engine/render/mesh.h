#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/bounds.h"

namespace eng {

// Triangle geometry: vertices with optional normals, uvs and colours (each either empty or one per
// vertex), and indices, three per triangle, clockwise when seen from the front (left-handed).
// Every edit bumps Version() so the front end re-uploads only meshes that changed.
class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Asset(std::move(name)) {}

    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& Uvs() const { return uvs_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    // Copies into the existing storage, so editing a mesh of the same size every frame does not
    // allocate. A normal, uv or colour list that is neither empty nor one per vertex is refused
    // with a logged error, as are indices that are not whole triangles or point past the vertices.
    void SetVertices(std::span<const Vec3> vertices);
    void SetNormals(std::span<const Vec3> normals);
    void SetUvs(std::span<const Vec2> uvs);
    void SetColors(std::span<const Color> colors);
    void SetIndices(std::span<const uint32_t> indices);
    void Clear();
    // The vertices and normals to edit in place (a dent), counted as changed; valid until the
    // lists are set again. The bounds are the caller's to recalculate.
    std::span<Vec3> EditVertices();
    std::span<Vec3> EditNormals();

    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // The local box around the vertices, as of the last RecalculateBounds (or SetVertices).
    Bounds GetBounds() const { return bounds_; }

    // Hint from the game that the mesh is edited often (the front end keeps it in a dynamic
    // buffer).
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }

    uint64_t Version() const { return version_; }

private:
    bool CheckPerVertex(size_t count, const char* what) const;
    void Touch() { ++version_; }

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 0;
};

}  // namespace eng
