#pragma once

#include "platform/math/Vector3.h"

namespace tw
{

// The world axis an element moves or turns along, as authored on rotation and slider components.
class ElementAxis
{
public:
    enum class Axis
    {
        XAxis = 0,
        YAxis = 1,
        ZAxis = 2,
    };

    // (1, 0, 0), (0, 1, 0) or (0, 0, 1); the zero vector for any other value.
    static Vector3 CalculateAxisVector(Axis axis);
    // `force` on the chosen axis, 0 on the other two (all 0 for an unknown axis).
    static Vector3 CalculateForceVector(float force, Axis axis);
};

} // namespace tw
