#pragma once

#include "platform/math/Vector3.h"

namespace tw
{

// A half-line from an origin along a unit direction.
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace tw
