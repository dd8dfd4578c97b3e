/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. The builders start from the default identity, TRS by way of Rotate, so
 * they write just the elements that differ. The matrix product goes through At(), while the
 * builders, the vector product and Inverse index the flat array directly, so all of them depend on
 * the same column-major layout. The three Multiply helpers share the Vector4 product and differ in
 * the w they pass in and in what they do with the resulting w.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace tw
{

Matrix4x4 Matrix4x4::Translate(const Vector3& t)
{
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q)
{
    // The columns of a rotation matrix are the images of the three axes. q must have unit length,
    // because the quaternion-vector product gives a pure rotation only then.
    const Vector3 c0 = q * Vector3::Right();
    const Vector3 c1 = q * Vector3::Up();
    const Vector3 c2 = q * Vector3::Forward();
    Matrix4x4 r;
    r.m[0] = c0.x, r.m[1] = c0.y, r.m[2] = c0.z;
    r.m[4] = c1.x, r.m[5] = c1.y, r.m[6] = c1.z;
    r.m[8] = c2.x, r.m[9] = c2.y, r.m[10] = c2.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s)
{
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Gives the same matrix as Translate(t) * Rotate(q) * Scale(s) without two full products: a point
// is scaled first, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s)
{
    Matrix4x4 r = Rotate(q);
    for (int i = 0; i < 3; ++i)
    {
        // Scaling on the right multiplies whole columns, so s.x goes to elements 0 to 2, s.y to 4
        // to 6 and s.z to 8 to 10.
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane)
{
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a
    // larger value, hence more magnification.
    const float f = 1.0f / std::tan(fovDegrees * Mathf::DEG_TO_RAD * 0.5f);
    Matrix4x4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Together with m[14] this maps depth after the divide. With near 1 and far 3 they are 2 and
    // -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. Equal planes would divide by zero.
    r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    // Copies view-space z into the resulting w, which is what makes the later divide shrink
    // distant points.
    r.m[11] = 1.0f;
    r.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // The identity left a 1 here, which would add a constant to w.
    r.m[15] = 0.0f;
    return r;
}

// Maps each range linearly onto [-1, 1] and leaves w at 1. With left 0 and right 800, m[0] is
// 0.0025 and m[12] is -1, so x = 800 lands on 1. Opposite bounds must differ, or the divisions are
// by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4x4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = 2.0f / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// The right operand acts first: (A * B) * v equals A * (B * v). The sum goes into a separate
// result, so a matrix may be multiplied by itself.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 4; ++row)
        {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                s += At(row, k) * o.At(k, c);
            }
            r.At(row, c) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    const Vector4 r = *this * Vector4(p, 1.0f);
    // A w of zero has no finite point to divide down to, so the undivided xyz is returned.
    return r.w != 0.0f ? r.XYZ() / r.w : r.XYZ();
}

// Skips the divide, which gives the same result as MultiplyPoint when the bottom row is 0, 0, 0,
// 1, as TRS leaves it. A Perspective matrix needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    return (*this * Vector4(p, 1.0f)).XYZ();
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    // With w = 0 the translation column drops out, while rotation and scale still apply.
    return (*this * Vector4(v, 0.0f)).XYZ();
}

Matrix4x4 Matrix4x4::Transposed() const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
    {
        for (int c = 0; c < 4; ++c)
        {
            r.At(row, c) = At(c, row);
        }
    }
    return r;
}

// Computes the adjugate from signed 3x3 cofactors, then divides it by the determinant. It needs no
// affine shape, so projections can be inverted too.
Matrix4x4 Matrix4x4::Inverse() const
{
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // First column of this matrix times the first row of the adjugate, which reuses cofactors
    // already computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, and the determinant grows with the cube of a uniform scale: 0.01
    // gives 1e-6 and is inverted, while 0.00005 gives about 1.25e-13 and returns the identity.
    if (std::fabs(det) < 1e-12f)
    {
        return Identity();
    }
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
    {
        r.m[i] = inv[i] / det;
    }
    return r;
}

} // namespace tw
