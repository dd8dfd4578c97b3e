/*
 * Drives a hinged paddle by torque alone: the button handlers only flip m_flipping, and
 * FixedUpdate turns that flag into a torque on the body found in Awake.
 */
#include "elements/Flipper.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> Flipper::AudioResources() const
{
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Flipper()};
    return s_groups;
}

void Flipper::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_flipping = true;
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::Flipper().Name(), 1.0f);
}

void Flipper::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_flipping = false;
}

void Flipper::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
}

void Flipper::FixedUpdate()
{
    // The cast relies on Awake storing nothing but a Rigidbody here; without a body the step does
    // nothing.
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        // With the default force of 100 this is +100 while held and -50 otherwise.
        body->AddRelativeTorque({0.0f, 0.0f, CurrentTorque()}, ForceMode::Acceleration);
    }
}

void Flipper::Describe(TypeDescriptor<Flipper>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_rotationForce", &Flipper::m_rotationForce);
}

} // namespace tw
