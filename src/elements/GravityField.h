#pragma once

#include "elements/InteractiveElement.h"

namespace tw
{

class ParticleSystem;

// A field that pushes balls in a fixed world direction while its control is held: every physics
// step a ball stays in the field's trigger it gets m_force as an acceleration. The field's particles
// (the first ParticleSystem on its object or below it) drift with m_force x m_particleMultiplier
// while on and float freely while off, and take the start colour of the element's material (the
// active variant whenever the field is activated).
class GravityField : public InteractiveElement
{
public:
    bool IsOn() const { return m_on; }
    const Vector3& Force() const { return m_force; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnElementTypeChanged() override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void OnTriggerStay(Collider& other) override;

    static void Describe(TypeDescriptor<GravityField>& d);

private:
    // Force over lifetime, world space, constant `force`; nothing without a particle system.
    static void SetForceOverLifetime(ParticleSystem* particles, const Vector3& force);
    // Looked up on first use and kept.
    ParticleSystem* Particles();

    Vector3 m_force{0.0f, 1.0f, 0.0f};
    float m_particleMultiplier = 0.2f;
    Vector3 m_particlesUp{0.0f, 2.0f, 0.0f};
    Vector3 m_particlesDown{0.0f, -2.0f, 0.0f};
    Ref<ParticleSystem> m_particles;
    bool m_particlesLookedUp = false;
    bool m_on = false;
};

} // namespace tw
