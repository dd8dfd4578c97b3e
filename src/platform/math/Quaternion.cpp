/*
 * Creates rotations from angles, axes and directions, blends between them, and reads them back as
 * Euler angles or angle and axis. The constructors rely on Vector3::Normalized() returning exactly
 * zero for too short an input and answer that with the identity. Slerp and RotateTowards both pass
 * through SlerpUnclamped and differ just in how they limit t. Since q and -q are the same
 * rotation, the blending and measuring methods look at the sign of the dot product or of w to stay
 * on the shorter way round.
 */
#include "platform/math/Quaternion.h"

namespace tw
{

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis)
{
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    // A quaternion holds half the angle: 90 degrees about +Y gives about (0, 0.7071, 0, 0.7071),
    // which turns +Z to +X.
    const float half = degrees * Mathf::DEG_TO_RAD * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    // EulerAngles() takes its formulas from this exact product order, so the two must change
    // together.
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

namespace
{
// Quaternion from an orthonormal basis given as the matrix columns.
Quaternion FromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2)
{
    const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    // The trace equals 4w² - 1 for a rotation. Each branch below solves directly for a component
    // that is large enough and divides by four times it (s), so the divisor stays well away from
    // zero. A half turn about +Y has trace -1, takes the m11 branch with s = 4 and gives (0, 1, 0,
    // 0).
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
} // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    // Up × forward gives the right axis. It shrinks to nothing when the two are parallel, and also
    // when up is zero, so both cases take the fallback below.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f)
    {
        // forward is parallel to up: keep +X as right and tip the top towards -forward.
        const Vector3 altUp =
            std::fabs(f.z) < 0.9f ? Vector3::Forward() * -Mathf::Sign(f.y) : Vector3::Right();
        r = Vector3::Cross(altUp, f);
    }
    r = r.Normalized();
    // f and r are already unit length and perpendicular, so u needs no normalising. It replaces
    // the caller's up, which may lean towards forward.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f)
    {
        return Identity();
    }
    const float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-7f)
    {
        return Identity();
    }
    // For opposite directions both the cross product and 1 + d vanish, so the formula at the end
    // has no axis. Any perpendicular axis serves for a half turn; +Y stands in when a lies along
    // X.
    if (d < -1.0f + 1e-7f)
    {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f)
        {
            axis = Vector3::Cross(Vector3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, which normalise to sin and cos of θ /
    // 2 without trigonometry. From +X to +Y this is (0, 0, 1, 1), about (0, 0, 0.7071, 0.7071): 90
    // degrees about +Z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion end = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f)
    {
        // Negating b keeps its rotation but brings it to the near side of a, so the blend takes
        // the shorter arc.
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa;
    float wb;
    // Close to parallel, sin θ nears zero and the division below would lose precision. Linear
    // weights are nearly identical there, and the final normalising restores unit length.
    if (cosTheta > 0.9995f)
    {
        wa = 1.0f - t;
        wb = t;
    }
    else
    {
        // θ is half the angle between the rotations. For rotations 90 degrees apart it is 45, and
        // t = 0.5 gives both weights as about 0.541.
        const float theta = std::acos(Mathf::Clamp(cosTheta, -1.0f, 1.0f));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends components in a straight line and normalises. It follows the same path as Slerp without
// its trigonometry, but the turning speed is not constant over t.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    // Returning here also avoids dividing by zero below.
    if (angle < 1e-4f)
    {
        return to;
    }
    // With 90 degrees left and a limit of 30, t is 1/3. The cap at 1 prevents overshoot; a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // acos is imprecise close to 1, so differences under roughly 0.16 degrees read as exactly 0.
    // RotateTowards then goes straight to its target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::RAD_TO_DEG;
}

Quaternion Quaternion::Normalized() const
{
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m < Mathf::EPSILON ? Identity() : Quaternion{x / m, y / m, z / m, w / m};
}

// Expanded form of q * v * Inverse(q) using two cross products, valid for unit quaternions.
Vector3 Quaternion::operator*(const Vector3& v) const
{
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const
{
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    const float m12 = 2.0f * (y * z - w * x);
    // This is sin of the x angle; rounding can push it past 1, where asin would return NaN.
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sx) < 0.99999f)
    {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        ex = std::asin(sx);
        // Both arguments carry the same factor, cos of the x angle, which is positive here and
        // cancels out. The same holds for z. As x comes from asin, Euler(120, 0, 0) reads back as
        // (60, 180, 180), which is the same rotation.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        // Gimbal lock: fold the roll into the yaw.
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        const float m20 = 2.0f * (x * z - w * y);
        ex = sx > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // At x = 90 only y - z can be recovered, so Euler(90, 50, 20) reads back as (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Mathf::Repeat360(ex * Mathf::RAD_TO_DEG), Mathf::Repeat360(ey * Mathf::RAD_TO_DEG),
            Mathf::Repeat360(ez * Mathf::RAD_TO_DEG)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const
{
    // Forcing w to be non-negative keeps the angle within 180 degrees: 270 about +Y comes back as
    // 90 about -Y.
    const Quaternion q = w < 0.0f ? Quaternion{-x, -y, -z, -w} : *this;
    const float clampedW = Mathf::Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(clampedW) * Mathf::RAD_TO_DEG;
    const float s = std::sqrt(std::max(0.0f, 1.0f - clampedW * clampedW));
    // With almost no rotation the axis is undefined, so +X is returned to keep it a unit vector.
    axis = s < 1e-5f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
}

} // namespace tw
