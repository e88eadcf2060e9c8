/*
 * Makes the bare colliders of a built oval visible. DressTrack lays two painted strips along the
 * lap, then walks the root's children: the start/finish trigger gets a painted bar, and the other
 * parts go to DressPart, which draws their colliders and those of their descendants in one
 * material chosen from the part's name. Drawing reads the colliders and adds entities and render
 * components beside them. The colliders must therefore exist first, which is why BuildDressedTrack
 * builds, then dresses, then lights.
 */
#include "content/visuals/track_dressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace content {

namespace {

constexpr eng::Color kTarmac{0.20f, 0.21f, 0.23f, 1};
constexpr eng::Color kGrass{0.27f, 0.52f, 0.22f, 1};
constexpr eng::Color kMownGrass{0.33f, 0.60f, 0.26f, 1};
constexpr eng::Color kConcrete{0.86f, 0.86f, 0.84f, 1};
constexpr eng::Color kLine{0.95f, 0.95f, 0.95f, 1};
constexpr float kLineWidth = 0.25f;
// Measured from the tarmac's edge to the middle of the line, so 0.6 - 0.125 = 0.475 m of tarmac
// shows outside it.
constexpr float kLineInset = 0.6f;
constexpr float kLineLift = 0.015f;

// Expects the name of a direct child of the track root; a name it does not know falls through to
// grass. A shared material keeps the colour of its first use, so each look needs its own name.
eng::Handle<eng::Material> MaterialFor(std::string_view part) {
    if (part == "Surface") return SharedMaterial("Tarmac", kTarmac, 0.35f, true);
    if (part == "Infield") return SharedMaterial("MownGrass", kMownGrass, 0.05f, true);
    if (part == "InnerWall" || part == "OuterWall") {
        return SharedMaterial("Concrete", kConcrete, 0.1f, true);
    }
    return SharedMaterial("Grass", kGrass, 0.05f, true);
}

// A render mesh with the collider's triangles.
void DrawColliderMesh(eng::Entity& part, const eng::MeshCollider& collider,
                      eng::Handle<eng::Material> material) {
    const auto& shape = collider.SharedMesh();
    // Leaves before adding anything, so a collider without a mesh gets no empty renderer.
    if (!shape) return;
    eng::Mesh& mesh = part.AddComponent<eng::MeshFilter>().GetMesh();
    mesh.SetName(part.Name());
    mesh.SetVertices(shape->vertices);
    mesh.SetIndices(shape->indices);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    part.AddComponent<eng::MeshRenderer>(material);
}

// A box drawn at the collider's box (the collider sits on an unscaled entity).
void DrawColliderBox(eng::Entity& part, const eng::BoxCollider& box,
                     eng::Handle<eng::Material> material) {
    // The size becomes the scale of a child, because scaling the part itself would stretch its
    // collider too.
    eng::Entity& visual = eng::Entity::Create("Visual", part.GetTransform());
    visual.GetTransform().SetLocalPosition(box.Centre());
    visual.GetTransform().SetLocalScale(box.Size());
    visual.AddComponent<eng::MeshFilter>(eng::Primitives::Get(eng::PrimitiveType::Box));
    visual.AddComponent<eng::MeshRenderer>(material);
}

void DrawFinishLine(eng::Entity& finish, const eng::BoxCollider& trigger) {
    eng::Entity& line = eng::Entity::Create("Line", finish.GetTransform());
    // On the tarmac: the trigger's box is centred half its height above it.
    line.GetTransform().SetLocalPosition({0, -trigger.Size().y / 2 + 0.01f, 0});
    // The bar is 0.02 thick and centred 0.01 up, so it rests on the tarmac and its top lies just
    // above the edge lines at kLineLift.
    line.GetTransform().SetLocalScale({trigger.Size().x, 0.02f, 0.8f});
    line.AddComponent<eng::MeshFilter>(eng::Primitives::Get(eng::PrimitiveType::Box));
    line.AddComponent<eng::MeshRenderer>(SharedMaterial("Line", kLine, 0.1f));
}

// A painted line along the whole lap, `offset` metres out from the centre line, just above the
// tarmac so it never fights it for depth.
void AddEdgeLine(eng::Transform& root, const char* name, const OvalPath& path, float offset,
                 float segmentLength) {
    // Needs a segmentLength above zero. Rounding up keeps the steps no longer than asked: 1000 m
    // at 3 m gives 334 rings about 2.99 m apart.
    const int rings = std::max(8, static_cast<int>(std::ceil(path.Length() / segmentLength)));
    std::vector<eng::Vec3> vertices;
    std::vector<uint32_t> indices;
    for (int r = 0; r < rings; ++r) {
        const float s = path.Length() * static_cast<float>(r) / static_cast<float>(rings);
        for (const float side : {-kLineWidth / 2, kLineWidth / 2}) {
            vertices.push_back(path.SurfacePoint(s, offset + side) + eng::Vec3{0, kLineLift, 0});
        }
        const auto a = static_cast<uint32_t>(2 * r);
        // The modulo joins the last ring to the first, closing the loop without repeated vertices:
        // with 334 rings, r = 333 gives a = 666 and b = 0.
        const auto b = static_cast<uint32_t>(2 * ((r + 1) % rings));
        indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    eng::Entity& line = eng::Entity::Create(name, root);
    eng::Mesh& mesh = line.AddComponent<eng::MeshFilter>().GetMesh();
    mesh.SetName(name);
    mesh.SetVertices(vertices);
    mesh.SetIndices(indices);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    // Named apart from the finish bar's "Line", since one name stands for one material and this
    // flat strip has to be two-sided.
    line.AddComponent<eng::MeshRenderer>(SharedMaterial("EdgeLine", kLine, 0.1f, true));
}

// A part of the track may be split into pieces (children) for the physics; each is drawn.
void DressPart(eng::Entity& piece, eng::Handle<eng::Material> material) {
    // Copied first: drawing a box adds a child.
    const std::vector<eng::Transform*> children = piece.GetTransform().Children();
    if (const auto* mesh = piece.GetComponent<eng::MeshCollider>()) {
        DrawColliderMesh(piece, *mesh, material);
    } else if (const auto* box = piece.GetComponent<eng::BoxCollider>(); box && !box->IsTrigger()) {
        DrawColliderBox(piece, *box, material);
    }
    // Descendants take the material of the top part, whatever their own names. A "Visual" child
    // added above is not in the copied list, so it is not visited.
    for (eng::Transform* child : children)
        DressPart(child->GetEntity(), material);
}

}  // namespace

void DressTrack(eng::Entity& trackRoot, const OvalTrackData& data) {
    const OvalPath path(data);
    // With a trackWidth of 12 this is 5.4, so the lines run 5.4 m to either side of the centre
    // line.
    const float edge = data.trackWidth / 2 - kLineInset;
    AddEdgeLine(trackRoot.GetTransform(), "InnerLine", path, -edge, data.segmentLength);
    AddEdgeLine(trackRoot.GetTransform(), "OuterLine", path, edge, data.segmentLength);
    // The edge lines hang from the root as well, but they have no collider, so DressPart draws
    // nothing for them. Drawing adds children to the parts and not to the root, so the list walked
    // here stays unchanged.
    for (eng::Transform* child : trackRoot.GetTransform().Children()) {
        eng::Entity& part = child->GetEntity();
        if (part.Name() == "StartFinish") {
            if (const auto* trigger = part.GetComponent<eng::BoxCollider>()) {
                DrawFinishLine(part, *trigger);
            }
        } else {
            DressPart(part, MaterialFor(part.Name()));
        }
    }
}

eng::Entity& BuildDressedTrack(const OvalTrackData& data, TimeOfDay time) {
    eng::Entity& track = BuildOvalTrack(data);
    DressTrack(track, data);
    BuildTrackLighting(time, data);
    return track;
}

}  // namespace content
