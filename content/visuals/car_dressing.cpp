/*
 * Gives a car its drawn parts from its physics: the "Body" box collider sizes a shell and a cabin,
 * and the wheels size their tyres and rims. DressCar leads the way, and every part ends up in
 * AddPart as a child with its own mesh and material. Meshes are kept under a name made from their
 * size and paints are named after their colour, so cars that look alike share them.
 */
#include "content/visuals/car_dressing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

using eng::Vec3;

constexpr eng::Color kGlass{0.10f, 0.12f, 0.16f, 1};
constexpr eng::Color kTyre{0.07f, 0.07f, 0.08f, 1};
// A body 1 m high gets a shell of 0.55 m and a cabin of 0.45 m.
constexpr float kShellShare = 0.55f;  // of the body's height; the cabin takes the rest
constexpr float kRimShare = 0.62f;    // of the tyre's diameter
// Steps of this share of a turn keep landing in the widest gaps, so successive hues stay apart. It
// is a double because the count it multiplies can fill 32 bits, where a float would have no
// fraction left.
constexpr double kGoldenRatio = 0.6180339887498949;

eng::Entity& AddPart(eng::Transform& parent, const char* name, eng::Handle<eng::Mesh> mesh,
                     Vec3 position, Vec3 scale, eng::Handle<eng::Material> material,
                     Vec3 euler = {}) {
    eng::Entity& part = eng::Entity::Create(name, parent);
    part.SetLayer(parent.GetEntity().Layer());
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalEulerAngles(euler);
    part.GetTransform().SetLocalScale(scale);
    part.AddComponent<eng::MeshFilter>(mesh);
    part.AddComponent<eng::MeshRenderer>(material);
    return part;
}

// One face of a box of `size`, facing `normal`, as a grid of cells about kDentSpacing across.
void AddFace(Vec3 size, Vec3 normal, std::vector<Vec3>& vertices, std::vector<Vec3>& normals,
             std::vector<uint32_t>& indices) {
    // The up axis must not be parallel to the normal, or the cross product below would be zero and
    // the face would have no width.
    const Vec3 up = (normal == Vec3::Up() || normal == Vec3::Down()) ? Vec3::Forward() : Vec3::Up();
    const Vec3 right = Vec3::Cross(normal, up);
    // The size of the box along an axis. The axis enters twice, so its sign cancels out and a
    // right vector pointing to the negative side still gives a positive length.
    const auto along = [&](Vec3 axis) {
        return std::fabs(Vec3::Dot(Vec3::Scale(axis, size), axis));
    };
    const float width = along(right), height = along(up);
    // A face 1.25 m wide gives 6.25, so 6 columns of about 0.21 m. At least one cell is kept,
    // since the counts are divisors below.
    const int columns = std::max(1, static_cast<int>(std::lround(width / kDentSpacing)));
    const int rows = std::max(1, static_cast<int>(std::lround(height / kDentSpacing)));
    const Vec3 centre = Vec3::Scale(normal, size) * 0.5f;
    // The faces share one vertex list, so this face's indices start after the vertices already
    // there. Corners are repeated per face, which lets each face keep its own flat normal.
    const auto first = static_cast<uint32_t>(vertices.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns) - 0.5f;
            const float v = static_cast<float>(r) / static_cast<float>(rows) - 0.5f;
            vertices.push_back(centre + right * (u * width) + up * (v * height));
            normals.push_back(normal);
        }
    }
    // Rows hold one more vertex than they have cells: with 6 columns, row 2, column 3 is vertex 2
    // * 7 + 3 = 17 of the face.
    const auto at = [&](int r, int c) {
        return first + static_cast<uint32_t>(r * (columns + 1) + c);
    };
    // Clockwise as seen from outside.
    const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The winding is checked against the normal, so callers can pass corners in either order
        // and the six faces need no cases of their own.
        const Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vec3::Dot(n, normal) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            triangle(at(r, c), at(r + 1, c), at(r, c + 1));
            triangle(at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
        }
    }
}

eng::Handle<eng::Material> PaintMaterial(eng::Color paint) {
    // The name holds 8 bits per channel and leaves alpha out, so paints that round to the same
    // three bytes get the same name.
    const eng::Rgba8 c = paint.ToRGBA8();
    return SharedMaterial(fmt::format("Paint{:02x}{:02x}{:02x}", c.r, c.g, c.b), paint, 0.7f);
}

void DressBody(eng::Transform& body, const eng::BoxCollider& box,
               const eng::Handle<eng::Material>& paint) {
    const Vec3 size = box.Size();
    // The bottom of the box in the body's space. With centre height 0.5 and size 1 it is 0, the
    // shell is centred at 0.275 and the cabin at 0.775, and together they fill the box exactly.
    const float floor = box.Centre().y - size.y / 2;
    const float lower = size.y * kShellShare;
    const float upper = size.y - lower;
    // Full-size meshes (no scale), fine enough for a dent to show.
    AddPart(body, "Shell", DentableBox({size.x, lower, size.z}),
            {box.Centre().x, floor + lower / 2, box.Centre().z}, Vec3::One(), paint);
    // Along the car the cabin runs from 0.34 of the length behind the box's centre to 0.14 in
    // front of it.
    AddPart(body, "Cabin", DentableBox({size.x * 0.86f, upper, size.z * 0.48f}),
            {box.Centre().x, floor + lower + upper / 2, box.Centre().z - 0.1f * size.z},
            Vec3::One(), SharedMaterial("Glass", kGlass, 0.9f));
}

// A disc a little wider than the tyre, so it shows on both sides of the wheel.
void AddRim(eng::Transform& parent, float radius, const eng::Handle<eng::Material>& material) {
    // A tyre of radius 0.3 gets a rim about 0.37 across.
    const float d = radius * 2 * kRimShare;
    AddPart(parent, "Rim", eng::Primitives::Get(eng::PrimitiveType::Cylinder), {},
            {d, kTyreWidth / 2 + 0.01f, d}, material, {0, 0, 90});
}

}  // namespace

eng::Color StablePaint(std::string_view key) {
    uint32_t n = 0;
    // The cast keeps the result the same whether char is signed or not.
    for (const char c : key)
        n = n * 31 + static_cast<unsigned char>(c);
    // Counted from 'A', so one-letter codes step round the wheel by the golden ratio.
    const double turns = static_cast<double>(n - 'A') * kGoldenRatio;
    // Only the fraction of a turn counts: "A" is 0, "B" 0.618 and "C" 1.236, which becomes 0.236.
    // A key that counts below 'A' wraps round as unsigned and still gives a valid hue.
    const auto hue = static_cast<float>(turns - std::floor(turns));
    return eng::Color::HSVToRGB(hue, 0.8f, 0.85f);
}

void DressCar(eng::Entity& car, eng::Color paint) {
    DressCar(car, CarLook{PaintMaterial(paint), {}});
}

// Call it once per car, as each call adds new parts and removes none. A car without a "Body", or
// whose body has no box collider, still gets its tyres.
void DressCar(eng::Entity& car, const CarLook& look) {
    if (eng::Transform* body = car.GetTransform().Find("Body")) {
        if (const auto* box = body->GetEntity().GetComponent<eng::BoxCollider>())
            DressBody(*body, *box, look.body);
    }
    for (const Dravo::VehicleWheel* wheel :
         car.GetComponentsInChildren<Dravo::VehicleWheel>(true)) {
        eng::Transform* visual = wheel->visual.Get();
        if (visual == nullptr) continue;
        AddTyre(*visual, wheel->radius);
        if (look.rims) AddRim(*visual, wheel->radius, look.rims);
    }
}

void AddTyre(eng::Transform& parent, float radius) {
    // The cylinder stands along Y; laid on its side it rolls about X.
    const float d = radius * 2;
    AddPart(parent, "Tyre", eng::Primitives::Get(eng::PrimitiveType::Cylinder), {},
            {d, kTyreWidth / 2, d}, SharedMaterial("Tyre", kTyre, 0.1f), {0, 0, 90});
}

eng::Handle<eng::Mesh> DentableBox(eng::Vec3 size) {
    // Keyed in whole millimetres: 1.8 x 0.55 x 4.2 becomes "1800x550x4200". Sizes that round to
    // the same key share the mesh that was built first.
    const std::string path = fmt::format("Meshes/Dentable/{}x{}x{}", std::lround(size.x * 1000),
                                         std::lround(size.y * 1000), std::lround(size.z * 1000));
    if (eng::Assets::HasData(path)) return eng::Assets::Load<eng::Mesh>(path);
    std::vector<Vec3> vertices, normals;
    std::vector<uint32_t> indices;
    for (const Vec3 n :
         {Vec3::Right(), Vec3::Left(), Vec3::Up(), Vec3::Down(), Vec3::Forward(), Vec3::Back()})
        AddFace(size, n, vertices, normals, indices);
    auto& mesh = eng::Assets::CreateData<eng::Mesh>(path, path.substr(path.rfind('/') + 1));
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetIndices(indices);
    return &mesh;
}

}  // namespace content
