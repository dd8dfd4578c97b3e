/*
 * Merges the surface values of two touching colliders into one set, choosing a single mode per
 * pair of values.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <algorithm>

namespace tw
{

float PhysicsMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB)
{
    // Relies on the enum's order to pick the mode. With 0.2 under Average and 0.6 under Multiply,
    // Multiply wins and the result is 0.12.
    switch (std::max(modeA, modeB))
    {
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    case PhysicMaterialCombine::Average:
    case PhysicMaterialCombine::NumModes:
        break;
    }
    return (a + b) * 0.5f;
}

CombinedMaterial CombinedMaterial::Of(const PhysicsMaterial& a, const PhysicsMaterial& b)
{
    // Dynamic and static friction share frictionCombine; bounciness has its own mode.
    return {
        PhysicsMaterial::Combine(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine),
        PhysicsMaterial::Combine(a.staticFriction, a.frictionCombine, b.staticFriction, b.frictionCombine),
        PhysicsMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine)};
}

} // namespace tw
