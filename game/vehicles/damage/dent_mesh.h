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
// jitter and a dent never opens a seam in the shell.
class DentMesh {
public:
    DentMesh() = default;
    explicit DentMesh(std::span<const eng::Vec3> rest);

    const std::vector<eng::Vec3>& Rest() const { return rest_; }
    size_t VertexCount() const { return rest_.size(); }

    // Moves the vertices of `vertices` (the shape now, one per rest vertex) that lie within the
    // radius of `point`: by `velocity` x (radius - d) / radius plus a random direction x the
    // fracture, then back onto the largest displacement from rest where they went past it. True
    // when any vertex moved.
    bool Dent(std::span<eng::Vec3> vertices, eng::Vec3 point, eng::Vec3 velocity,
              const DentShape& shape) const;
    // Moves every vertex towards its rest position by at most `maxStep`; true once every one is
    // within `tolerance` of it.
    bool Repair(std::span<eng::Vec3> vertices, float maxStep, float tolerance) const;

private:
    void MoveGroup(std::span<eng::Vec3> vertices, size_t group, eng::Vec3 to) const;

    std::vector<eng::Vec3> rest_;
    // The vertices of group g are members_[groupStart_[g]] up to members_[groupStart_[g + 1]].
    std::vector<uint32_t> members_;
    std::vector<uint32_t> groupStart_;
};

}  // namespace Dravo
