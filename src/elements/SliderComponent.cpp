/*
 * Pushes a body along its slide joint in one of two directions, chosen by a single flag,
 * m_movingTowardsTarget. The button handlers change the flag and play the matching sound;
 * FixedUpdate turns it into an acceleration in each physics step. Awake has to run first, because
 * it finds the body, records the reset position and sets up the joint. Without a Rigidbody the
 * flag and sounds still work, but nothing is pushed.
 */
#include "elements/SliderComponent.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> SliderComponent::AudioResources() const
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    // Static because the returned span only points at the array, which must outlive the call.
    static const ResourceEntry s_groups[] = {Groups::ElementSlide(), Groups::ElementSlideBack()};
    return s_groups;
}

Vector3 SliderComponent::CurrentForce() const
{
    // With m_slideForce at 100, the signed strength is 100 towards the target and -100 on the way
    // back.
    return ElementAxis::CalculateForceVector(m_movingTowardsTarget ? m_slideForce : -m_slideForce,
                                             m_moveAxis);
}

void SliderComponent::ConfigureJoint(ConfigurableJoint& joint) const
{
    joint.SetAnchor(Vector3::Zero());
    joint.SetAxis(ElementAxis::CalculateAxisVector(m_moveAxis));
    joint.SetLinearMotion(JointMotion::Limited, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    // Starts from the joint's current limit so that only the distance changes and the other fields
    // keep their values.
    SoftJointLimit limit = joint.LinearLimit();
    limit.limit = m_limit;
    joint.SetLinearLimit(limit);
}

void SliderComponent::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    // Hold heads for the target on every press; otherwise a press flips the flag, so two presses
    // go there and back. This must come before PlayMoveSound, which picks its sound from the new
    // flag.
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
    if (ConfigurableJoint* joint = GetGameObject().GetComponent<ConfigurableJoint>())
    {
        ConfigureJoint(*joint);
    }
}

void SliderComponent::FixedUpdate()
{
    // The cast holds because Awake fills m_rigidBody only from a Rigidbody lookup.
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
