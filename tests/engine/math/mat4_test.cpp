/*
 * Pins the conventions of Mat4: storage order, the order of transforms, inversion, and the view
 * and projection matrices. Most tests push a known point through a matrix and compare the result,
 * since that shows a wrong sign or order directly.
 */
#include "engine/math/mat4.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/engine/math/expect_near.h"

namespace eng {
namespace {

using testing::Near;

static_assert(std::is_trivially_copyable_v<Mat4>);

// Compares each element within 1e-5, because a matrix times its inverse is exact only up to
// rounding.
void ExpectIdentity(const Mat4& m) {
    const Mat4 identity = Mat4::Identity();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], identity.m[i], 1e-5f) << "element " << i;
}

TEST(Mat4, IsColumnMajorWithTranslationInColumnThree) {
    const Mat4 t = Mat4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    // The call operator takes row, then column, so (0, 3) is element 3 * 4 + 0 = 12.
    EXPECT_EQ(t(0, 3), 1);
    EXPECT_EQ(t.GetColumn(3), (Vec4{1, 2, 3, 1}));
}

TEST(Mat4, TrsScalesThenRotatesThenTranslates) {
    const Quat rotation = Quat::Euler(0, 90, 0);
    const Mat4 m = Mat4::TRS({10, 0, 0}, rotation, {2, 3, 4});
    // (0, 0, 1) scales to (0, 0, 4), the yaw turns it to (4, 0, 0), and the translation makes it
    // (14, 0, 0). Rotating before scaling would give 12.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), {14, 0, 0}));
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 1, 0}), {10, 3, 0}));
    // A vector is a direction, so the translation of 10 is left out.
    EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), {4, 0, 0}));
    EXPECT_TRUE(Near((Mat4::Translate({10, 0, 0}) * Mat4::Rotate(rotation) * Mat4::Scale({2, 3, 4}))
                         .MultiplyPoint3x4({1, 1, 1}),
                     m.MultiplyPoint3x4({1, 1, 1})));
}

TEST(Mat4, InverseUndoesGeneralMatrices) {
    const Mat4 trs = Mat4::TRS({1, -2, 3}, Quat::Euler(30, 60, 90), {2, 0.5f, 3});
    const Mat4 projection = Mat4::Perspective(60, 1.5f, 0.3f, 1000);
    // The projection's bottom row is not 0, 0, 0, 1, so an inverse that assumes an affine matrix
    // would fail here.
    for (const Mat4& m : {trs, projection, projection * trs}) {
        ExpectIdentity(m * m.Inverse());
        ExpectIdentity(m.Inverse() * m);
    }
    EXPECT_EQ(Mat4{}.Inverse(), Mat4::Identity());
}

TEST(Mat4, TransposeSwapsRowsAndColumns) {
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Mat4 t = m.Transpose();
    EXPECT_EQ(t(1, 2), m(2, 1));
    EXPECT_EQ(t(3, 0), m(0, 3));
    EXPECT_EQ(t.Transpose(), m);
}

TEST(Mat4, PerspectiveMapsTheViewFrustumToClipSpace) {
    const Mat4 p = Mat4::Perspective(90, 2, 1, 100);
    const Vec4 clip = p * Vec4{1, 1, 5, 1};
    // Clip w carries the view depth, which the later divide uses.
    EXPECT_NEAR(clip.w, 5, 1e-5f);
    EXPECT_GT(clip.x, 0);
    EXPECT_GT(clip.y, 0);
    // Depth runs from -1 at the near plane to 1 at the far plane, with the camera looking along
    // +Z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4f);
    // The frustum's top right corner at the near plane.
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, 1}), {1, 1, -1}));
    // A point behind the camera gets a negative w, which keeps it apart from points in front.
    EXPECT_LT((p * Vec4{0, 0, -5, 1}).w, 0);
}

TEST(Mat4, OrthoMapsTheBoxToTheCube) {
    const Mat4 o = Mat4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 10}), {1, 1, 1}));
}

TEST(Mat4, LookAtPutsTheTargetAheadAndKeepsScreenSides) {
    // A camera on +X looking back at the origin has world +Z on its right.
    const Mat4 view = Mat4::LookAt({10, 0, 0}, Vec3::Zero(), Vec3::Up());
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(Vec3::Zero()), {0, 0, 10}));
    // World +Z lands on view +X, and the depth stays 10 because the point has no X offset from the
    // target.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({0, 2, 1}), {1, 2, 10}));

    const Mat4 clip = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 100) * view;
    const Vec3 ndc = clip.MultiplyPoint({0, 1, 1});
    EXPECT_GT(ndc.x, 0);
    EXPECT_GT(ndc.y, 0);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

}  // namespace
}  // namespace eng
