/*
 * Provides the three-component vector on which the rotation, matrix and collider code is built.
 * Operators return new values, and the compound forms reuse them. Methods that divide by a length
 * first check for a tiny one and fall back to zero or to the target, while the plain division
 * operators leave that check to the caller.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace tw
{

// Left-handed, +Y up, +Z forward, +X right.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value does not turn into a 3D one unnoticed.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    // There is no range check: any index other than 0 or 1 selects z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; zero for vectors too short to normalise.
    Vector3 Normalized() const
    {
        const float m = Magnitude();
        // Quaternion code compares the squared length of this result with exactly 0, so the
        // fallback has to be a true zero vector.
        return m > 1e-5f ? *this / m : Zero();
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Operand order sets the sign: Up × Forward is Right, while Forward × Up is Left. Parallel
    // inputs give zero.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
    {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside [0, 1] continues along the line, so t = 2 gives the point as far beyond b as a is
    // before it.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return a + (b - a) * t;
    }
    static Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    // Unsigned angle between the two directions in degrees; 0 when either is zero.
    static float Angle(const Vector3& a, const Vector3& b)
    {
        const float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f)
        {
            return 0.0f;
        }
        // Rounding can take the quotient slightly past 1 for parallel vectors, and acos would then
        // return NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::RAD_TO_DEG;
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal)
    {
        const float sq = onNormal.SqrMagnitude();
        // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0)
        // is 8 / 4 times it, (0, 4, 0). Lengths below 0.001 give zero, in which case
        // ProjectOnPlane returns v unchanged.
        return sq < Mathf::EPSILON ? Zero() : onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal)
    {
        return v - Project(v, planeNormal);
    }
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal)
    {
        // normal must have unit length, since nothing here divides by it. (1, -1, 0) against Up
        // has dot -1 and becomes (1, 1, 0).
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength)
    {
        const float sq = v.SqrMagnitude();
        // Comparing squares saves the root for vectors already within the limit. (3, 4, 0) limited
        // to 2.5 is multiplied by 0.5. maxLength must not be negative, as squaring hides its sign.
        return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
    {
        const Vector3 d = target - current;
        const float m = d.Magnitude();
        // Landing exactly on the target stops the value from jittering around it, and the second
        // test avoids dividing by a zero distance when maxDelta is negative.
        return (m <= maxDelta || m < Mathf::EPSILON) ? target : current + d / m * maxDelta;
    }
};

constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

} // namespace tw
