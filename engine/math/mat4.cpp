/*
 * Builds, combines, inverts and applies the 4x4 matrices that place objects and cameras and
 * project the view. Translate and Scale are special cases of TRS, which itself starts from Rotate,
 * and LookAt also builds on Rotate. Vectors are columns multiplied on the right, so in a * b the
 * matrix b acts first.
 */
#include "engine/math/mat4.h"

#include <cassert>
#include <cmath>

namespace eng {

// A point is scaled first, then rotated, then moved. Each of the first three columns is the image
// of one axis, so multiplying a column by that axis's scale gives rotation * scale without a full
// matrix product.
Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.SetColumn(3, ToVec4(position, 1.0f));
    return r;
}

Mat4 Mat4::Translate(Vec3 offset) {
    return TRS(offset, Quat::Identity(), Vec3::One());
}

Mat4 Mat4::Rotate(Quat rotation) {
    // Without unit length the quaternion could bring scale into the basis columns.
    const Quat q = Quat::Normalize(rotation);
    Mat4 r;
    r.SetColumn(0, ToVec4(q * Vec3::Right(), 0.0f));
    r.SetColumn(1, ToVec4(q * Vec3::Up(), 0.0f));
    r.SetColumn(2, ToVec4(q * Vec3::Forward(), 0.0f));
    r.SetColumn(3, {0, 0, 0, 1});
    return r;
}

Mat4 Mat4::Scale(Vec3 scale) {
    return TRS(Vec3::Zero(), Quat::Identity(), scale);
}

// The near and far planes must differ and aspect must not be zero. With near 1 and far 3, row 2
// computes 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1 after the divide.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    Mat4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // Copies view z into clip w, so that the later divide shrinks things with distance.
    r(3, 2) = 1.0f;
    return r;
}

// Scales and shifts each axis so that its two bounds land on -1 and 1; the bounds of a pair must
// differ. With left 0 and right 10, x becomes 0.2x - 1. The last row stays (0, 0, 0, 1), so w
// remains 1.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                 float farPlane) {
    Mat4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The inverse of the camera's rigid transform: the transposed rotation, then -R^T * eye.
    const Mat4 rotation = Rotate(Quat::LookRotation(target - eye, up));
    Mat4 view = rotation.Transpose();
    // MultiplyVector ignores column 3, so view can be used here before its translation is set. The
    // result sends eye to the origin.
    view.SetColumn(3, ToVec4(-view.MultiplyVector(eye), 1.0f));
    return view;
}

Vec4 Mat4::GetColumn(int col) const {
    assert(col >= 0 && col < 4);
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

void Mat4::SetColumn(int col, Vec4 v) {
    assert(col >= 0 && col < 4);
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

Mat4 Mat4::Inverse() const {
    // Cofactor expansion by 2x2 sub-determinants of the top and bottom row pairs.
    const Mat4& a = *this;
    // s0..s5 come from rows 0 and 1, c0..c5 from rows 2 and 3; the same index means the same pair
    // of columns. In the determinant each s meets the c of the two other columns, so their indices
    // add up to 5.
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The test is for exactly zero, so a nearly singular matrix is still inverted and gets very
    // large entries. A determinant that overflowed or is NaN also ends here. Callers cannot tell
    // this result from the inverse of a true identity.
    if (det == 0.0f || !std::isfinite(det)) return Identity();
    const float k = 1.0f / det;

    Mat4 r;
    // Each entry is a cofactor, already transposed, over the determinant. For a scale of 2 on x, y
    // and z, c5 is 2 and the determinant 8, so this entry is 2 * 2 / 8 = 0.5.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return r;
}

Mat4 Mat4::Transpose() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

// The resulting w must not be zero. Under a Perspective matrix w is the point's view z, so points
// on the camera's own plane have no image.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec4 clip = *this * ToVec4(p, 1.0f);
    return ToVec3(clip) / clip.w;
}

// Drops w, so it agrees with MultiplyPoint only while the last row is (0, 0, 0, 1).
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return ToVec3(*this * ToVec4(p, 1.0f));
}

// A w of 0 cancels column 3, so directions are not moved by the translation.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return ToVec3(*this * ToVec4(v, 0.0f));
}

// Each column of the product is a applied to that column of b, which is why (a * b) * v matches a
// * (b * v) up to rounding.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        r.SetColumn(col, a * b.GetColumn(col));
    return r;
}

// The sum of a's columns weighted by the components of v.
Vec4 operator*(const Mat4& a, Vec4 v) {
    return a.GetColumn(0) * v.x + a.GetColumn(1) * v.y + a.GetColumn(2) * v.z +
           a.GetColumn(3) * v.w;
}

// Exact comparison: a matrix holding NaN does not even equal itself, and rounding can separate
// matrices that should match.
bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

}  // namespace eng
