/*
 * Checks the built-in shapes and the rules for editing a mesh. A parameterised test compares
 * triangle winding, normals and bounds for five shapes. Others follow the version counter through
 * accepted and refused edits, and make sure that a MeshFilter's own copy keeps its changes away
 * from the shared mesh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/entity.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class MeshTest : public testing::EngineTest {};

struct ShapeCase {
    PrimitiveType type;
    Vec3 size;  // the bounds' size
};

// MeshTest supplies the engine fixture and WithParamInterface supplies GetParam, which reads the
// current ShapeCase.
class PrimitiveShape : public MeshTest, public ::testing::WithParamInterface<ShapeCase> {};

// Every triangle is clockwise seen from outside: its face normal points away from the centre
// (or along the flat shape's facing) and agrees with its vertex normals.
TEST_P(PrimitiveShape, TrianglesFaceOutwardAndBoundsMatchTheSize) {
    const Mesh mesh = Primitives::Build(GetParam().type);
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh.Uvs().size(), v.size());
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        const Vec3 face = Vec3::Cross(b - a, c - a);
        // A triangle without area has no direction to compare. The limit is on the squared cross
        // product, so it skips areas below 5e-7.
        if (face.SqrMagnitude() < 1e-12f) continue;
        // Positive when the face lies within 90 degrees of its summed corner normals; swapping two
        // indices would flip the sign.
        EXPECT_GT(Vec3::Dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0)
            << "triangle " << i / 3;
    }
    const Vec3 size = mesh.GetBounds().Size();
    // The length of the difference covers all three axes in one check.
    EXPECT_NEAR(Vec3::Distance(size, GetParam().size), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShape,
                         ::testing::Values(ShapeCase{PrimitiveType::Box, {1, 1, 1}},
                                           ShapeCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           ShapeCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           ShapeCase{PrimitiveType::Plane, {10, 0, 10}},
                                           ShapeCase{PrimitiveType::Quad, {1, 1, 0}}));

TEST_F(MeshTest, QuadFacesACameraLookingAlongZ) {
    const Mesh quad = Primitives::Build(PrimitiveType::Quad);
    // A camera looking along +z sees surfaces whose normals point to -z, which is Vec3::Back().
    for (const Vec3& normal : quad.Normals())
        EXPECT_EQ(normal, Vec3::Back());
}

TEST_F(MeshTest, EditingVerticesBumpsTheVersionAndBadDataIsRefused) {
    Mesh mesh = Primitives::Build(PrimitiveType::Box);
    const uint64_t before = mesh.Version();
    std::vector<Vec3> dented = mesh.Vertices();
    // Relies on vertex 0 lying on the box's z = -0.5 side: moved by another -0.5 it becomes the
    // new minimum, -1.
    dented[0] += Vec3{0, 0, -0.5f};
    mesh.SetVertices(dented);
    EXPECT_GT(mesh.Version(), before);
    EXPECT_EQ(mesh.Vertices()[0], dented[0]);
    EXPECT_NEAR(mesh.GetBounds().Min().z, -1.0f, 1e-5f);
    EXPECT_EQ(mesh.Normals().size(), dented.size());  // same count: normals kept

    // Edited in place, as a dent does it: counted as changed, the bounds left to the caller.
    const uint64_t set = mesh.Version();
    mesh.EditVertices()[1] = {2, 0, 0};
    EXPECT_GT(mesh.Version(), set);
    EXPECT_EQ(mesh.Vertices()[1], (Vec3{2, 0, 0}));
    // EditVertices leaves the bounds stale, so the maximum of 2 is expected only after this call.
    mesh.RecalculateBounds();
    EXPECT_NEAR(mesh.GetBounds().Max().x, 2.0f, 1e-5f);
    EXPECT_EQ(mesh.EditNormals().size(), mesh.Normals().size());

    // Read after the last valid edit, so only the three refused calls can account for a change.
    const uint64_t edited = mesh.Version();
    // Two indices do not make a triangle, 9999 is past the last vertex, and three normals do not
    // match the box's vertex count. Each call must log one error and leave the version alone.
    const std::vector<uint32_t> notTriangles{0, 1};
    const std::vector<uint32_t> pastTheEnd{0, 1, 9999};
    const std::vector<Vec3> tooFewNormals(3);
    mesh.SetIndices(notTriangles);
    mesh.SetIndices(pastTheEnd);
    mesh.SetNormals(tooFewNormals);
    EXPECT_EQ(mesh.Version(), edited);
    EXPECT_EQ(Log::Count(LogLevel::Error), 3);
}

TEST_F(MeshTest, RecalculatedNormalsOfAFlatQuadPointOut) {
    Mesh quad = Primitives::Build(PrimitiveType::Quad);
    // Emptied first so that the normals supplied with the quad cannot stand in for computed ones.
    quad.SetNormals({});
    quad.RecalculateNormals();
    for (const Vec3& normal : quad.Normals())
        EXPECT_NEAR(Vec3::Distance(normal, Vec3::Back()), 0, 1e-6f);
}

TEST_F(MeshTest, FilterOwnCopyLeavesTheSharedMeshAlone) {
    const Handle<Mesh> box = Primitives::Get(PrimitiveType::Box);
    EXPECT_EQ(Primitives::Get(PrimitiveType::Box), box);
    MeshFilter& a = Entity::Create("A").AddComponent<MeshFilter>(box);
    MeshFilter& b = Entity::Create("B").AddComponent<MeshFilter>(box);

    // Asking for the mesh gives this filter a copy of its own, which it then shows instead of the
    // shared one; b keeps showing the shared box.
    Mesh& own = a.GetMesh();
    std::vector<Vec3> moved = own.Vertices();
    moved[0] = {9, 9, 9};
    own.SetVertices(moved);
    EXPECT_EQ(a.ShownMesh(), &own);
    EXPECT_EQ(b.ShownMesh(), box.Get());
    // The box is shared by whoever gets it from Primitives, so an edit leaking into it would
    // change other objects.
    EXPECT_NE(box->Vertices()[0], (Vec3{9, 9, 9}));

    // Assigning a shared mesh ends the use of the private copy; own is not touched after this.
    a.SetSharedMesh(box);
    EXPECT_FALSE(a.HasOwnMesh());
}

}  // namespace
}  // namespace eng
