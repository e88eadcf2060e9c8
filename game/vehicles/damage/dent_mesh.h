#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec3.h"

namespace Dravo {

// How a dent moves the vertices near a hit (lengths in the mesh's own space).
struct DentShape {
    float radius = 1;              // vertices closer than this to the hit move
    float maxDisplacement = 0.5f;  // farthest a vertex may move from its rest position
    float fracture = 0.1f;         // size of the random jitter added to each moved vertex
};

// The rest shape of a mesh that dents, with the vertices that share a position grouped (a box's
// corners and edges carry one vertex per face). A group moves as one, so its members share one
// jitter and a dent never opens a seam in the shell. Given the mesh's triangles it also keeps
// the normals of the vertices a dent moved up to date, without working out the whole mesh again.
class DentMesh {
public:
    DentMesh() = default;
    explicit DentMesh(std::span<const eng::Vec3> rest, std::span<const uint32_t> triangles = {});

    const std::vector<eng::Vec3>& Rest() const { return rest_; }
    size_t VertexCount() const { return rest_.size(); }

    // Moves the vertices of `vertices` (the mesh's, one per rest vertex, which only the dents
    // and repairs change) that lie within the radius of `point`: by `velocity` x (radius - d) /
    // radius plus a random direction x the fracture, then back onto the largest displacement from
    // rest where they went past it. True when any vertex moved; the moved ones are kept for
    // RefreshNormals.
    bool Dent(std::span<eng::Vec3> vertices, eng::Vec3 point, eng::Vec3 velocity,
              const DentShape& shape);
    // Works out again the area-weighted normals of every vertex whose triangles the last dent
    // moved (as Mesh::RecalculateNormals would), leaving the others as they are.
    void RefreshNormals(std::span<const eng::Vec3> vertices, std::span<eng::Vec3> normals);
    // Back to the rest shape (after the mesh was given its rest vertices again).
    void Reset();
    // Moves every vertex towards its rest position by at most `maxStep`; true once every one is
    // within `tolerance` of it.
    bool Repair(std::span<eng::Vec3> vertices, float maxStep, float tolerance);

private:
    void MoveGroup(std::span<eng::Vec3> vertices, size_t group, eng::Vec3 to);
    eng::Vec3 FaceNormal(std::span<const eng::Vec3> vertices, size_t face) const;

    void ResetFaces(std::span<const eng::Vec3> vertices);

    std::vector<eng::Vec3> rest_;
    // The vertices of group g are members_[groupStart_[g]] up to members_[groupStart_[g + 1]];
    // its position at rest and now are kept side by side, so a dent scans them in one run.
    std::vector<uint32_t> members_;
    std::vector<uint32_t> groupStart_;
    std::vector<eng::Vec3> groupRest_;
    std::vector<eng::Vec3> groupNow_;
    // The triangles, and those of vertex v at cornerOf_[cornerStart_[v]] up to the next.
    std::vector<uint32_t> triangles_;
    std::vector<uint32_t> cornerOf_;
    std::vector<uint32_t> cornerStart_;
    // Each triangle's area-weighted normal as of the last refresh.
    std::vector<eng::Vec3> faceNormals_;
    // What the last dent moved, and the triangles and vertices whose normals that changes
    // (reused, with a pass number per triangle and per vertex to take each once).
    std::vector<uint32_t> moved_;
    std::vector<uint32_t> faces_;
    std::vector<uint32_t> touched_;
    std::vector<uint32_t> faceStamp_;
    std::vector<uint32_t> vertexStamp_;
    uint32_t pass_ = 0;
};

}  // namespace Dravo
