#pragma once

#include "platform/physics/PhysicsMaterial.h"

#include <string>

namespace tw
{

// The physics material asset: a named set of surface values that colliders share. Colliders point
// at the asset (the asset cache owns it for the whole run); assigning another asset to a collider
// takes effect on the next physics step. Edits of an asset's values reach colliders when they are
// next assigned it.
class PhysicMaterial
{
public:
    PhysicMaterial() = default;
    PhysicMaterial(std::string name, const PhysicsMaterial& values)
        : m_name(std::move(name)), m_values(values)
    {
    }

    const std::string& Name() const { return m_name; }
    const PhysicsMaterial& Values() const { return m_values; }
    void SetValues(const PhysicsMaterial& values) { m_values = values; }

private:
    std::string m_name;
    PhysicsMaterial m_values;
};

} // namespace tw
