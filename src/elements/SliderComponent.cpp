#include "elements/SliderComponent.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> SliderComponent::AudioResources() const
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    static const ResourceEntry s_groups[] = {Groups::ElementSlide(), Groups::ElementSlideBack()};
    return s_groups;
}

Vector3 SliderComponent::CurrentForce() const
{
    return ElementAxis::CalculateForceVector(m_movingTowardsTarget ? m_slideForce : -m_slideForce,
                                             m_moveAxis);
}

void SliderComponent::ConfigureJoint(ConfigurableJointDesc& joint) const
{
    joint.anchor = Vector3::Zero();
    joint.axis = ElementAxis::CalculateAxisVector(m_moveAxis);
    joint.xMotion = JointMotion::Limited;
    joint.yMotion = JointMotion::Locked;
    joint.zMotion = JointMotion::Locked;
    joint.angularXMotion = JointMotion::Locked;
    joint.angularYMotion = JointMotion::Locked;
    joint.angularZMotion = JointMotion::Locked;
    joint.linearLimit = m_limit;
}

void SliderComponent::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_movingTowardsTarget = m_type == InteractionType::Hold ? true : !m_movingTowardsTarget;
    PlayMoveSound();
}

void SliderComponent::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    if (m_type == InteractionType::Hold)
    {
        m_movingTowardsTarget = false;
        PlayMoveSound();
    }
}

void SliderComponent::OnForceReset()
{
    GetTransform().SetLocalPosition(m_resetPosition);
}

void SliderComponent::PlayMoveSound()
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    AudioSystem::Current().PlaySound(m_movingTowardsTarget ? Groups::ElementSlide().Name()
                                                           : Groups::ElementSlideBack().Name(),
                                     1.0f, 1.0f + m_audioPitchModification);
}

void SliderComponent::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    m_resetPosition = GetTransform().LocalPosition();
}

void SliderComponent::FixedUpdate()
{
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        body->AddForce(CurrentForce(), ForceMode::Acceleration);
    }
}

void SliderComponent::Describe(TypeDescriptor<SliderComponent>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_type", &SliderComponent::m_type);
    d.Field("m_slideForce", &SliderComponent::m_slideForce);
    d.Field("m_moveAxis", &SliderComponent::m_moveAxis);
    d.Field("m_limit", &SliderComponent::m_limit);
    d.Field("m_audioPitchModification", &SliderComponent::m_audioPitchModification);
}

} // namespace tw
