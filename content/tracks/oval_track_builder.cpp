/*
 * Builds the track's collision world out of an OvalTrackData: meshes that follow the lap, two flat
 * rectangles beneath them, a finish trigger and the spawn points. BuildOvalTrack makes one
 * OvalPath and hands it to the ground, wall and start builders in turn, which hang their entities
 * under the common root. Whatever follows the lap goes through LoopStrip, which cuts it into
 * pieces, has StripMesh compute each piece's vertices and StaticMesh wrap it in a collider. The
 * path is needed only during the build, as the meshes hold finished positions.
 */
#include "content/tracks/oval_track_builder.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"

namespace content {

namespace {

using eng::Vec3;

// How far below the tarmac the grass under it lies, so a wheel ray finds the tarmac first.
constexpr float kInfieldDrop = 0.02f;
// Deeper than the infield's drop, so that where the two rectangles overlap the mown grass lies on
// top.
constexpr float kGroundDrop = 0.05f;
constexpr float kGroundMargin = 60;
constexpr float kFinishLineHeight = 4;
constexpr float kFinishLineDepth = 1;

eng::PhysicMaterial Material(std::string_view name, float friction) {
    eng::PhysicMaterial m;
    m.name = std::string(name);
    m.dynamicFriction = m.staticFriction = friction;
    return m;
}

// A strip round the whole lap between the points of a cross-section profile of (offset, height
// above the surface): each ring of vertices is the profile at one distance. Built in pieces of
// about kPieceLength, so that a car or a wheel ray only meets the pieces near it.
struct Profile {
    float offset;
    float height;
};

constexpr float kPieceLength = 50;

// Both firstRing and lastRing are included, so n segments need n + 1 rings. Positions come out in
// track coordinates, which is why the entities holding these meshes are not moved.
std::shared_ptr<eng::CollisionMesh> StripMesh(const OvalPath& path, int firstRing, int lastRing,
                                              int rings, const std::vector<Profile>& profile,
                                              std::string name) {
    auto mesh = std::make_shared<eng::CollisionMesh>();
    mesh->name = std::move(name);
    for (int r = firstRing; r <= lastRing; ++r) {
        const float s = path.Length() * static_cast<float>(r) / static_cast<float>(rings);
        for (const Profile& p : profile) {
            // The height is added straight up, not square to the bank, so walls stand upright on a
            // banked bend.
            mesh->vertices.push_back(path.SurfacePoint(s, p.offset) + Vec3{0, p.height, 0});
        }
    }
    const auto width = static_cast<uint32_t>(profile.size());
    for (uint32_t r = 0; r < static_cast<uint32_t>(lastRing - firstRing); ++r) {
        const uint32_t a = r * width;
        const uint32_t b = a + width;
        // Neighbouring profile points span one quad per segment, and the last point is not joined
        // to the first. Writing i + 1 < width also keeps an empty profile from wrapping the
        // unsigned count.
        for (uint32_t i = 0; i + 1 < width; ++i) {
            // For a two-point profile the first quad is (0, 2, 1) and (1, 2, 3). The order of the
            // corners decides the facing: a profile that runs outwards faces up, one that rises
            // faces the infield and one that falls faces away from it. Reversing a profile turns
            // its faces round.
            mesh->indices.insert(mesh->indices.end(), {a + i, b + i, a + i + 1});
            mesh->indices.insert(mesh->indices.end(), {a + i + 1, b + i, b + i + 1});
        }
    }
    return mesh;
}

eng::Entity& StaticMesh(eng::Transform& parent, std::string name,
                        std::shared_ptr<eng::CollisionMesh> mesh, eng::PhysicMaterial material) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    auto& collider = e.AddComponent<eng::MeshCollider>();
    collider.SetMesh(std::move(mesh));
    collider.SetMaterial(std::move(material));
    return e;
}

// One entity `name` with a child per piece ("Surface0", "Surface1", ...), all tagged `tag`.
void LoopStrip(eng::Transform& root, const std::string& name, const OvalPath& path,
               float segmentLength, const std::vector<Profile>& profile,
               const eng::PhysicMaterial& material, std::string_view tag = "Untagged") {
    eng::Entity& strip = eng::Entity::Create(name, root);
    strip.SetTag(std::string(tag));
    // Rounding up keeps the ring spacing at or below segmentLength. A lap of 398.8 at 2 per
    // segment gives 200 rings, and 25 segments per piece then make 8 pieces.
    const int rings =
        eng::Mathf::Max(8, static_cast<int>(std::ceil(path.Length() / segmentLength)));
    // At least one segment per piece, or the loop below would not advance when a segment is longer
    // than a piece.
    const int perPiece = eng::Mathf::Max(1, static_cast<int>(kPieceLength / segmentLength));
    for (int first = 0, piece = 0; first < rings; first += perPiece, ++piece) {
        // The last ring of a piece is also the first of the next, so no gap opens between them.
        // The final piece may be shorter.
        const int last = eng::Mathf::Min(first + perPiece, rings);  // ring `rings` closes the loop
        const std::string pieceName = fmt::format("{}{}", name, piece);
        StaticMesh(strip.GetTransform(), pieceName,
                   StripMesh(path, first, last, rings, profile, pieceName), material)
            .SetTag(std::string(tag));
    }
}

// A flat rectangle at height y, centred on the track.
std::shared_ptr<eng::CollisionMesh> FlatMesh(float halfX, float halfZ, float y, std::string name) {
    auto mesh = std::make_shared<eng::CollisionMesh>();
    mesh->name = std::move(name);
    mesh->vertices = {
        {-halfX, y, -halfZ}, {-halfX, y, halfZ}, {halfX, y, halfZ}, {halfX, y, -halfZ}};
    // Both triangles share the diagonal from corner 0 to corner 2 and face up, like the strips.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

void BuildWalls(const OvalTrackData& d, const OvalPath& path, eng::Transform& root) {
    // Offsets from the centre line, negative towards the infield. With a width of 15, an apron of
    // 3 and an outfield of 4, the walls' track-side faces stand at -10.5 and 11.5.
    const float inner = -d.trackWidth / 2 - d.apronWidth;
    const float outer = d.trackWidth / 2 + d.outfieldWidth;
    const float h = d.wallHeight;
    const float t = d.wallThickness;
    const eng::PhysicMaterial concrete = Material("Wall", 0.5f);
    // Each wall profile goes up one side, across the top and down the other, from the infield side
    // outwards, so that its faces look out of the wall. The underside stays open.
    LoopStrip(root, "InnerWall", path, d.segmentLength,
              {{inner - t, 0}, {inner - t, h}, {inner, h}, {inner, 0}}, concrete, "Wall");
    LoopStrip(root, "OuterWall", path, d.segmentLength,
              {{outer, 0}, {outer, h}, {outer + t, h}, {outer + t, 0}}, concrete, "Wall");
}

void BuildGround(const OvalTrackData& d, const OvalPath& path, eng::Transform& root) {
    const float half = d.trackWidth / 2;
    // Surface and outfield share the offset `half`, so their edges meet. The outfield carries on
    // the slope of the bank, because SurfacePoint keeps rising with the offset.
    LoopStrip(root, "Surface", path, d.segmentLength, {{-half, 0}, {half, 0}},
              Material(kSurfaceMaterial, d.surfaceFriction));
    LoopStrip(root, "Outfield", path, d.segmentLength, {{half, 0}, {half + d.outfieldWidth, 0}},
              Material(kGrassMaterial, d.grassFriction));
    // The infield is flat and reaches the inner edge in every direction, under the tarmac.
    const float reach = d.bendRadius - half;
    // With a radius of 38, a width of 15 and straights of 80 the half sizes are 30.5 and 70.5. The
    // corners then lie about 43 from the bend centres, past the inner edge at 30.5, hence the drop
    // below the tarmac.
    StaticMesh(root, "Infield",
               FlatMesh(reach, d.straightLength / 2 + reach, -kInfieldDrop, "Infield"),
               Material(kGrassCutMaterial, d.grassCutFriction));
    const float extent = d.bendRadius + half + d.outfieldWidth + kGroundMargin;
    StaticMesh(root, "Ground",
               FlatMesh(extent, extent + d.straightLength / 2, -kGroundDrop, "Ground"),
               Material(kGrassMaterial, d.grassFriction));
}

void BuildStartAndGrid(const OvalTrackData& d, const OvalPath& path, eng::Transform& root) {
    const OvalPath::Sample line = path.At(d.startDistance);
    eng::Entity& finish = eng::Entity::Create("StartFinish", root);
    finish.SetTag("FinishLine");
    // Raised by half its height, so the box stands on the surface at the centre line.
    finish.GetTransform().SetPosition(path.SurfacePoint(d.startDistance, 0) +
                                      Vec3{0, kFinishLineHeight / 2, 0});
    // Turns the box so that its x size lies across the track and its z size along it.
    finish.GetTransform().SetForward(line.tangent);
    auto& trigger = finish.AddComponent<eng::BoxCollider>();
    trigger.SetSize({d.trackWidth + 2 * d.outfieldWidth, kFinishLineHeight, kFinishLineDepth});
    trigger.SetTrigger(true);

    eng::Entity& grid = eng::Entity::Create("SpawnPoints", root);
    for (int i = 0; i < 2 * d.gridRows; ++i) {
        const int row = i / 2;
        const int column = i % 2;
        // Even spawns take the inner column and odd ones the outer, half a row further back. With
        // the default data Spawn0 is at 52, Spawn1 at 47 and Spawn3 at 60 - 8 - 10 - 5 = 37. A
        // result below zero is fine, since the path wraps it.
        const float s = d.startDistance - d.gridFirstRowBack - d.gridRowSpacing * row -
                        d.gridRowSpacing / 2 * column;
        const float offset = (column == 0 ? -0.5f : 0.5f) * d.gridColumnSpacing;
        eng::Entity& spawn = eng::Entity::Create(fmt::format("Spawn{}", i), grid.GetTransform());
        spawn.GetTransform().SetPosition(path.SurfacePoint(s, offset));
        spawn.GetTransform().SetForward(path.At(s).tangent);
    }
}

}  // namespace

// Takes the values as they are. A caller that fills the struct by hand must keep to the limits
// LoadOvalTrackData checks, above all a positive segmentLength and bendRadius, since both are
// divided by.
eng::Entity& BuildOvalTrack(const OvalTrackData& data) {
    const OvalPath path(data);
    eng::Entity& root = eng::Entity::Create(data.name);
    BuildGround(data, path, root.GetTransform());
    BuildWalls(data, path, root.GetTransform());
    BuildStartAndGrid(data, path, root.GetTransform());
    return root;
}

// The data is loaded and checked before the first entity is created, so a refused file leaves the
// scene untouched.
eng::Entity* BuildOvalTrackFromFile(std::string_view resource) {
    const auto data = LoadOvalTrackData(resource);
    return data ? &BuildOvalTrack(*data) : nullptr;
}

}  // namespace content
