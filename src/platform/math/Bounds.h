/*
 * Box arithmetic on a centre and half size; the tests and growth work on the minimum and maximum
 * corners derived from them.
 */
#pragma once

#include "platform/math/Vector3.h"

#include <array>

namespace tw
{

// Axis-aligned box from its centre and half size.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half size: (2, 4, 6) is stored as extents (1, 2, 3).
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    // Points on the surface count as inside.
    bool Contains(const Vector3& p) const
    {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes intersect when their ranges overlap on all three axes; merely touching is enough.
    bool Intersects(const Bounds& o) const
    {
        const Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Grows the box to contain p.
    void Encapsulate(const Vector3& p) { *this = MinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    // Two opposite corners are enough, since the other six lie between them on each axis.
    void Encapsulate(const Bounds& b)
    {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    // The eight corners; bit 0 of the index picks max x, bit 1 max y, bit 2 max z.
    constexpr std::array<Vector3, 8> Corners() const
    {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return {Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(lo.x, hi.y, lo.z),
                Vector3(hi.x, hi.y, lo.z), Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z),
                Vector3(lo.x, hi.y, hi.z), Vector3(hi.x, hi.y, hi.z)};
    }
    // Clamps each axis separately: for a box from 0 to 4, (6, 1, -2) gives (4, 1, 0). A point
    // inside is its own closest point.
    Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(Min(), Vector3::Min(Max(), p)); }
    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace tw
