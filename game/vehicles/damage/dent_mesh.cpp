/*
 * Dents and repairs a vertex array owned by the caller, remembering its rest shape. The
 * constructor welds vertices by position into groups and indexes the triangles around each vertex.
 * Dent moves groups and lists the moved vertices, which RefreshNormals then reads, so it must run
 * after the dent and before the next one. Repair and Reset bring the group positions and the
 * stored face normals back in step with the vertices.
 */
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

// Rounds to the nearest multiple of kWeld: 0.50002 and 0.50004 both give 5000. Whole numbers also
// give the sort below an exact order.
std::tuple<long, long, long> Cell(eng::Vec3 p) {
    return {std::lround(p.x / kWeld), std::lround(p.y / kWeld), std::lround(p.z / kWeld)};
}

}  // namespace

DentMesh::DentMesh(std::span<const eng::Vec3> rest, std::span<const uint32_t> triangles)
    : rest_(rest.begin(), rest.end()), triangles_(triangles.begin(), triangles.end()) {
    members_.resize(rest_.size());
    std::iota(members_.begin(), members_.end(), 0u);
    // Puts vertices of one cell side by side, which the scan for group starts relies on. Being
    // stable, it leaves the lowest index first, and that vertex gives the group its rest position.
    std::stable_sort(members_.begin(), members_.end(),
                     [&](uint32_t a, uint32_t b) { return Cell(rest_[a]) < Cell(rest_[b]); });
    for (size_t i = 0; i < members_.size(); ++i) {
        if (i == 0 || Cell(rest_[members_[i]]) != Cell(rest_[members_[i - 1]]))
            groupStart_.push_back(static_cast<uint32_t>(i));
    }
    // An end mark, so group g always ends at entry g + 1. An empty mesh has only this mark and no
    // groups.
    groupStart_.push_back(static_cast<uint32_t>(members_.size()));
    for (size_t g = 0; g + 1 < groupStart_.size(); ++g)
        groupRest_.push_back(rest_[members_[groupStart_[g]]]);
    groupNow_ = groupRest_;
    // Each vertex's triangles, for the normals; a list that is not whole triangles of this mesh
    // gives none.
    const bool whole =
        triangles_.size() % 3 == 0 && std::all_of(triangles_.begin(), triangles_.end(),
                                                  [&](uint32_t i) { return i < rest_.size(); });
    if (!whole) triangles_.clear();
    cornerStart_.assign(rest_.size() + 1, 0);
    // Counts go one slot up so that the running sum turns them into starts. Triangles 0 1 2 and 0
    // 2 3 give 0, 2, 3, 5, 6: vertex 2 owns entries 3 and 4.
    for (const uint32_t v : triangles_)
        ++cornerStart_[v + 1];
    std::partial_sum(cornerStart_.begin(), cornerStart_.end(), cornerStart_.begin());
    cornerOf_.resize(triangles_.size());
    // A write position per vertex, copied because filling the lists moves it on while cornerStart_
    // must stay.
    std::vector<uint32_t> next(cornerStart_.begin(), cornerStart_.end() - 1);
    for (size_t i = 0; i < triangles_.size(); ++i)
        cornerOf_[next[triangles_[i]]++] = static_cast<uint32_t>(i / 3);
    faceNormals_.resize(triangles_.size() / 3);
    ResetFaces(rest_);
    faceStamp_.assign(faceNormals_.size(), 0);
    vertexStamp_.assign(rest_.size(), 0);
}

void DentMesh::Reset() {
    groupNow_ = groupRest_;
    ResetFaces(rest_);
}

void DentMesh::ResetFaces(std::span<const eng::Vec3> vertices) {
    if (vertices.size() != rest_.size()) return;
    for (size_t t = 0; t < faceNormals_.size(); ++t)
        faceNormals_[t] = FaceNormal(vertices, t);
}

// Left unnormalized: its length is twice the triangle's area, which is what weights the sums in
// RefreshNormals.
eng::Vec3 DentMesh::FaceNormal(std::span<const eng::Vec3> vertices, size_t face) const {
    const eng::Vec3 a = vertices[triangles_[face * 3]];
    // Clockwise triangles face out on the left-handed axes, as Mesh works them out.
    return eng::Vec3::Cross(vertices[triangles_[face * 3 + 1]] - a,
                            vertices[triangles_[face * 3 + 2]] - a);
}

void DentMesh::MoveGroup(std::span<eng::Vec3> vertices, size_t group, eng::Vec3 to) {
    groupNow_[group] = to;
    for (uint32_t i = groupStart_[group]; i < groupStart_[group + 1]; ++i) {
        vertices[members_[i]] = to;
        moved_.push_back(members_[i]);
    }
}

bool DentMesh::Dent(std::span<eng::Vec3> vertices, eng::Vec3 point, eng::Vec3 velocity,
                    const DentShape& shape) {
    moved_.clear();
    if (vertices.size() != rest_.size() || shape.radius <= 0) return false;
    const float reach = shape.radius * shape.radius;
    for (size_t g = 0; g < groupNow_.size(); ++g) {
        const eng::Vec3 now = groupNow_[g];
        const float squared = (now - point).SqrMagnitude();
        // A vertex exactly at the radius stays put, so it gets no jitter either.
        if (squared >= reach) continue;
        const float d = std::sqrt(squared);
        // With a radius of 1, a group 0.25 away takes three quarters of the velocity. The jitter
        // is drawn once per group and does not fade with distance.
        eng::Vec3 to = now + velocity * ((shape.radius - d) / shape.radius) +
                       eng::Random::OnUnitSphere() * shape.fracture;
        const eng::Vec3 rest = groupRest_[g];
        // Measured from rest, not from the current place, so repeated hits cannot add up past the
        // limit.
        if (eng::Vec3::Distance(to, rest) > shape.maxDisplacement)
            to = rest + (to - rest).Normalized() * shape.maxDisplacement;
        MoveGroup(vertices, g, to);
    }
    return !moved_.empty();
}

void DentMesh::RefreshNormals(std::span<const eng::Vec3> vertices, std::span<eng::Vec3> normals) {
    if (vertices.size() != rest_.size() || normals.size() != rest_.size()) return;
    // The triangles a moved vertex belongs to, then every corner of those, each once.
    ++pass_;
    faces_.clear();
    touched_.clear();
    for (const uint32_t v : moved_) {
        for (uint32_t c = cornerStart_[v]; c < cornerStart_[v + 1]; ++c) {
            const uint32_t face = cornerOf_[c];
            // Neighbouring moved vertices share triangles; the stamp lets each one in once per
            // pass without clearing any array between passes.
            if (faceStamp_[face] == pass_) continue;
            faceStamp_[face] = pass_;
            faces_.push_back(face);
        }
    }
    for (const uint32_t face : faces_) {
        faceNormals_[face] = FaceNormal(vertices, face);
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t corner = triangles_[face * 3 + k];
            if (vertexStamp_[corner] == pass_) continue;
            vertexStamp_[corner] = pass_;
            touched_.push_back(corner);
        }
    }
    // A touched vertex may also belong to triangles that did not move. Their stored normals go
    // into the sum, so faceNormals_ has to be current for the whole mesh.
    for (const uint32_t v : touched_) {
        eng::Vec3 sum{};
        for (uint32_t c = cornerStart_[v]; c < cornerStart_[v + 1]; ++c)
            sum += faceNormals_[cornerOf_[c]];
        normals[v] = sum.Normalized();
    }
}

bool DentMesh::Repair(std::span<eng::Vec3> vertices, float maxStep, float tolerance) {
    // A mismatched array counts as repaired, so a caller waiting for the end is not held up by it.
    if (vertices.size() != rest_.size()) return true;
    bool done = true;
    for (size_t g = 0; g < groupNow_.size(); ++g) {
        const eng::Vec3 to = eng::Vec3::MoveTowards(groupNow_[g], groupRest_[g], maxStep);
        groupNow_[g] = to;
        for (uint32_t i = groupStart_[g]; i < groupStart_[g + 1]; ++i)
            vertices[members_[i]] = to;
        if (eng::Vec3::Distance(to, groupRest_[g]) > tolerance) done = false;
    }
    // Any group may have moved here, so all faces are redone; the next dent then starts from true
    // normals. Vertex normals are left to the caller.
    ResetFaces(vertices);
    return done;
}

}  // namespace Dravo
