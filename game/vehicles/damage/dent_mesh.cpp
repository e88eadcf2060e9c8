#include "game/vehicles/damage/dent_mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "engine/core/random.h"

namespace Dravo {

namespace {

// Positions closer than this (a tenth of a millimetre) are one position.
constexpr float kWeld = 1e-4f;

std::tuple<long, long, long> Cell(eng::Vec3 p) {
    return {std::lround(p.x / kWeld), std::lround(p.y / kWeld), std::lround(p.z / kWeld)};
}

}  // namespace

DentMesh::DentMesh(std::span<const eng::Vec3> rest) : rest_(rest.begin(), rest.end()) {
    members_.resize(rest_.size());
    std::iota(members_.begin(), members_.end(), 0u);
    std::stable_sort(members_.begin(), members_.end(),
                     [&](uint32_t a, uint32_t b) { return Cell(rest_[a]) < Cell(rest_[b]); });
    for (size_t i = 0; i < members_.size(); ++i) {
        if (i == 0 || Cell(rest_[members_[i]]) != Cell(rest_[members_[i - 1]]))
            groupStart_.push_back(static_cast<uint32_t>(i));
    }
    groupStart_.push_back(static_cast<uint32_t>(members_.size()));
}

void DentMesh::MoveGroup(std::span<eng::Vec3> vertices, size_t group, eng::Vec3 to) const {
    for (uint32_t i = groupStart_[group]; i < groupStart_[group + 1]; ++i)
        vertices[members_[i]] = to;
}

bool DentMesh::Dent(std::span<eng::Vec3> vertices, eng::Vec3 point, eng::Vec3 velocity,
                    const DentShape& shape) const {
    if (vertices.size() != rest_.size() || shape.radius <= 0) return false;
    bool moved = false;
    const float reach = shape.radius * shape.radius;
    for (size_t g = 0; g + 1 < groupStart_.size(); ++g) {
        const uint32_t first = members_[groupStart_[g]];
        const eng::Vec3 now = vertices[first];
        const float squared = (now - point).SqrMagnitude();
        if (squared >= reach) continue;
        const float d = std::sqrt(squared);
        eng::Vec3 to = now + velocity * ((shape.radius - d) / shape.radius) +
                       eng::Random::OnUnitSphere() * shape.fracture;
        const eng::Vec3 rest = rest_[first];
        if (eng::Vec3::Distance(to, rest) > shape.maxDisplacement)
            to = rest + (to - rest).Normalized() * shape.maxDisplacement;
        MoveGroup(vertices, g, to);
        moved = true;
    }
    return moved;
}

bool DentMesh::Repair(std::span<eng::Vec3> vertices, float maxStep, float tolerance) const {
    if (vertices.size() != rest_.size()) return true;
    bool done = true;
    for (size_t g = 0; g + 1 < groupStart_.size(); ++g) {
        const uint32_t first = members_[groupStart_[g]];
        const eng::Vec3 to = eng::Vec3::MoveTowards(vertices[first], rest_[first], maxStep);
        MoveGroup(vertices, g, to);
        if (eng::Vec3::Distance(to, rest_[first]) > tolerance) done = false;
    }
    return done;
}

}  // namespace Dravo
