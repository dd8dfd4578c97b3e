/*
 * Turns an authored axis choice into a unit vector and scales it by a signed force: -3 on YAxis
 * gives (0, -3, 0).
 */
#include "elements/ElementAxis.h"

namespace tw
{

Vector3 ElementAxis::CalculateAxisVector(Axis axis)
{
    switch (axis)
    {
    case Axis::XAxis:
        return Vector3::Right();
    case Axis::YAxis:
        return Vector3::Up();
    case Axis::ZAxis:
        return Vector3::Forward();
    }
    return Vector3::Zero();
}

Vector3 ElementAxis::CalculateForceVector(float force, Axis axis)
{
    return CalculateAxisVector(axis) * force;
}

} // namespace tw
