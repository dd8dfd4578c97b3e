/*
 * Accelerates balls inside a trigger along a fixed vector while the control is held, and lets the
 * particles show it. Press and release change the particle drift and m_on together, and
 * OnTriggerStay pushes only while m_on is set. Every use of the particle system goes through
 * Particles(), which searches once, so no handler depends on Awake having found it.
 */
#include "elements/GravityField.h"

#include "balls/Ball.h"
#include "elements/InteractiveElementMaterialCache.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace tw
{

std::span<const ResourceEntry> GravityField::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Magnet()};
    return s_groups;
}

void GravityField::OnElementTypeChanged()
{
    InteractiveElement::OnElementTypeChanged();
    ParticleSystem* particles = Particles();
    if (particles == nullptr)
    {
        return;
    }
    // Keyed by both type and activation, so the colour can differ between the idle and the active
    // element.
    const std::shared_ptr<Material>& material =
        InteractiveElementMaterialCache::GetMaterial(m_elementType, m_activated);
    if (material)
    {
        particles->SetStartColor(material->GetColor());
    }
}

void GravityField::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    // With the defaults, (0, 1, 0) * 0.2 gives a drift of (0, 0.2, 0).
    SetForceOverLifetime(Particles(), m_force * m_particleMultiplier);
    m_on = true;
}

void GravityField::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    SetForceOverLifetime(Particles(), Vector3::Zero());
    m_on = false;
}

void GravityField::Awake()
{
    InteractiveElement::Awake();
    // Replaces any authored drift, so the field looks idle before the first press.
    SetForceOverLifetime(Particles(), Vector3::Zero());
}

void GravityField::OnTriggerStay(Collider& other)
{
    if (!m_on)
    {
        return;
    }
    if (Ball* ball = other.GetGameObject().GetComponent<Ball>())
    {
        // Passed on unrotated, so turning the field's object does not turn the push.
        ball->AddForce(m_force);
    }
}

void GravityField::SetForceOverLifetime(ParticleSystem* particles, const Vector3& force)
{
    if (particles != nullptr)
    {
        particles->SetForceOverLifetime(true, force, ParticleSpace::World);
    }
}

ParticleSystem* GravityField::Particles()
{
    // A separate flag, since a null reference alone could not tell "not searched yet" from "none
    // found" and would repeat the search on each call.
    if (!m_particlesLookedUp)
    {
        m_particles = GetGameObject().GetComponentInChildren<ParticleSystem>(true);
        m_particlesLookedUp = true;
    }
    return m_particles.Get();
}

void GravityField::Describe(TypeDescriptor<GravityField>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_force", &GravityField::m_force);
    d.Field("m_particleMultiplier", &GravityField::m_particleMultiplier);
    d.Field("m_particlesUp", &GravityField::m_particlesUp);
    d.Field("m_particlesDown", &GravityField::m_particlesDown);
}

} // namespace tw
