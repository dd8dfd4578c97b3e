/*
 * Pushes a body forwards while its control is held and backwards at half strength otherwise. The
 * button handlers only switch m_applyForceInMoveDirection and play a sound; FixedUpdate reads the
 * flag through CurrentForce in the next physics step. The flag starts false, so the backward push
 * acts from the first step, before any press.
 */
#include "elements/SlidingElement.h"

#include "elements/InteractiveElementMaterialCache.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> SlidingElement::AudioResources() const
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    static const ResourceEntry s_groups[] = {Groups::ElementSlide(), Groups::ElementSlideBack()};
    return s_groups;
}

Vector3 SlidingElement::CurrentForce() const
{
    // With the default direction (0, 1, 0) and m_moveForce 100 this gives (0, 100, 0) while held
    // and (0, -50, 0) otherwise. The direction is not normalised here, so a vector of length 2
    // doubles both.
    return m_moveDirection * (m_applyForceInMoveDirection ? m_moveForce : -0.5f * m_moveForce);
}

void SlidingElement::OnElementTypeChanged()
{
    InteractiveElementMaterialCache::ApplyMaterial(GetGameObject(), m_elementType, true,
                                                   ShowsActivatedLook());
}

void SlidingElement::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_applyForceInMoveDirection = true;
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::ElementSlide().Name(), 1.0f,
                                     1.0f + m_audioPitchModification);
}

void SlidingElement::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_applyForceInMoveDirection = false;
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::ElementSlideBack().Name(),
                                     1.0f, 1.0f + m_audioPitchModification);
}

void SlidingElement::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
}

void SlidingElement::FixedUpdate()
{
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        // Acceleration mode leaves the body's mass out, so m_moveForce gives the same motion to
        // light and heavy parts.
        body->AddForce(CurrentForce(), ForceMode::Acceleration);
    }
}

void SlidingElement::Describe(TypeDescriptor<SlidingElement>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_moveForce", &SlidingElement::m_moveForce);
    d.Field("m_moveDirection", &SlidingElement::m_moveDirection);
    d.Field("m_audioPitchModification", &SlidingElement::m_audioPitchModification);
}

} // namespace tw
