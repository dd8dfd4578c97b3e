#pragma once

namespace tw
{

// How the values of the two touching materials combine. When the two materials ask for different
// modes, the one later in this list wins (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine
{
    Average,
    Minimum,
    Multiply,
    Maximum,
    NumModes
};

// Surface values of a collider. Friction is the static coefficient while the contact is not
// sliding and the dynamic one once it slides; bounciness 0 absorbs an impact, 1 keeps its speed.
struct PhysicsMaterial
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicsMaterial&) const = default;

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

// The combined values of one touching pair.
struct CombinedMaterial
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float bounciness = 0.0f;

    static CombinedMaterial Of(const PhysicsMaterial& a, const PhysicsMaterial& b);
};

} // namespace tw
