/*
 * Generates the vertices, normals, texture coordinates and triangles of the built-in shapes. Build
 * picks the shape code, which fills one Builder through Add, Quad and Triangle, and Finish turns
 * its arrays into a Mesh. Shape code need not track winding, because Triangle orders the corners
 * from an outward direction. Get builds a shape only when its path has no data yet and otherwise
 * loads the stored one.
 */
#include "engine/render/primitives.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/assets/assets.h"

namespace eng {
namespace {

// The first three arrays grow together in Add, so one index names a vertex's position, normal and
// uv; indices holds three entries per triangle.
struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(Vec3 position, Vec3 normal, Vec2 uv) {
        vertices.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<uint32_t>(vertices.size() - 1);
    }

    // Orders the corners clockwise as seen from the `outward` side.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        // The three vertices must already be added. Only the sign of the dot product matters, so
        // `outward` need not be unit length. For the first triangle of a quad facing -Z, up x
        // right gives -Z and the order stays.
        const Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // A rectangle around `center` with edges `u` (right) and `v` (up) as seen from its front.
    void Quad(Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
        // Each quad adds its own four vertices, so a box has 24 and its faces keep flat normals at
        // the edges they share.
        const uint32_t bl = Add(center - u * 0.5f - v * 0.5f, normal, {0, 0});
        const uint32_t tl = Add(center - u * 0.5f + v * 0.5f, normal, {0, 1});
        const uint32_t tr = Add(center + u * 0.5f + v * 0.5f, normal, {1, 1});
        const uint32_t br = Add(center + u * 0.5f - v * 0.5f, normal, {1, 0});
        Triangle(bl, tl, br, normal);
        Triangle(tl, tr, br, normal);
    }

    Mesh Finish(std::string name) const {
        Mesh mesh(std::move(name));
        mesh.SetVertices(vertices);
        mesh.SetNormals(normals);
        mesh.SetUvs(uvs);
        mesh.SetIndices(indices);
        return mesh;
    }
};

void BuildBox(Builder& b) {
    constexpr std::array<Vec3, 6> kFaces{Vec3::Right(), Vec3::Left(),    Vec3::Up(),
                                         Vec3::Down(),  Vec3::Forward(), Vec3::Back()};
    for (const Vec3 n : kFaces) {
        // The up edge must not be parallel to the normal, or the cross product below would be zero
        // and the face would collapse to a line.
        const Vec3 v = (n == Vec3::Up() || n == Vec3::Down()) ? Vec3::Forward() : Vec3::Up();
        b.Quad(n * 0.5f, Vec3::Cross(n, v), v, n);
    }
}

void BuildSphere(Builder& b) {
    constexpr int kRings = 16, kSegments = 24;
    for (int i = 0; i <= kRings; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / kRings;
        // Runs to kSegments inclusive: the last column repeats the first one's position with u =
        // 1, so the texture does not run backwards across the seam. That makes 25 vertices per
        // ring, 425 in all.
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi)};
            b.Add(n * 0.5f, n,
                  {static_cast<float>(j) / kSegments, 1 - static_cast<float>(i) / kRings});
        }
    }
    for (int i = 0; i < kRings; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            const auto at = [](int ring, int seg) {
                return static_cast<uint32_t>(ring * (kSegments + 1) + seg);
            };
            const uint32_t a = at(i, j), c = at(i + 1, j), d = at(i + 1, j + 1), e = at(i, j + 1);
            const Vec3 out = b.normals[a] + b.normals[c] + b.normals[d] + b.normals[e];
            // At a pole the whole ring shrinks to one point, so the triangle with an edge on that
            // ring has no area and is left out: 720 triangles remain of 768.
            if (i != 0) b.Triangle(a, c, e, out);
            if (i != kRings - 1) b.Triangle(e, c, d, out);
        }
    }
}

void BuildCylinder(Builder& b) {
    constexpr int kSegments = 24;
    for (int j = 0; j <= kSegments; ++j) {
        const float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
        const Vec3 n{std::cos(phi), 0, std::sin(phi)};
        const float u = static_cast<float>(j) / kSegments;
        b.Add(n * 0.5f + Vec3{0, -1, 0}, n, {u, 0});
        b.Add(n * 0.5f + Vec3{0, 1, 0}, n, {u, 1});
    }
    for (uint32_t j = 0; j < kSegments; ++j) {
        // Each column added a bottom and then a top vertex, so even indices are low and odd ones
        // high; j = 1 joins 2, 3, 4 and 5.
        const uint32_t lo = 2 * j, hi = 2 * j + 1, nextLo = 2 * j + 2, nextHi = 2 * j + 3;
        const Vec3 out = b.normals[lo] + b.normals[nextLo];
        b.Triangle(lo, hi, nextLo, out);
        b.Triangle(hi, nextHi, nextLo, out);
    }
    for (const float y : {-1.0f, 1.0f}) {
        const Vec3 n{0, y, 0};
        // Caps need their own rim vertices, since the side's normals point outwards and these
        // point along Y. `first` is read after the centre is added: the bottom cap has its centre
        // at 50 and its rim from 51.
        const uint32_t centre = b.Add(n, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(b.vertices.size());
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * Mathf::PI * static_cast<float>(j) / kSegments;
            const Vec3 rim{std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f};
            b.Add(rim, n, {0.5f + rim.x, 0.5f + rim.z});
        }
        for (uint32_t j = 0; j < kSegments; ++j)
            b.Triangle(centre, first + j, first + j + 1, n);
    }
}

const char* NameOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Box";
}

}  // namespace

Mesh Primitives::Build(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Box:
            BuildBox(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b);
            break;
        case PrimitiveType::Plane:
            b.Quad(Vec3::Zero(), Vec3::Right() * 10, Vec3::Forward() * 10, Vec3::Up());
            break;
        case PrimitiveType::Quad:
            b.Quad(Vec3::Zero(), Vec3::Right(), Vec3::Up(), Vec3::Back());
            break;
    }
    return b.Finish(NameOf(type));
}

Handle<Mesh> Primitives::Get(PrimitiveType type) {
    const std::string path = fmt::format("Meshes/Primitives/{}", NameOf(type));
    if (Assets::HasData(path)) return Assets::Load<Mesh>(path);
    return &Assets::CreateData<Mesh>(path, Build(type));
}

}  // namespace eng
