/*
 * Drives a hinged body by torque from a single direction flag. Button callbacks set or flip the
 * flag and play the matching sound, and FixedUpdate turns it into a signed torque in each physics
 * step. Awake finds the body, stores the rotation to reset to and sets up the hinge, whose limits
 * stop the swing.
 */
#include "elements/RotationComponent.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

std::span<const ResourceEntry> RotationComponent::AudioResources() const
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    static const ResourceEntry s_groups[] = {Groups::ElementRotate(), Groups::ElementRotateBack()};
    return s_groups;
}

void RotationComponent::ConfigureJoint(HingeJoint& joint) const
{
    joint.SetAnchor(Vector3::Zero());
    joint.SetAxis(ElementAxis::CalculateAxisVector(m_rotationAxis));
    joint.SetUseLimits(true);
    // Changes a copy of the current limits, so fields other than min and max go back as they were.
    JointLimits limits = joint.Limits();
    limits.min = m_RotationLimitMin;
    limits.max = m_RotationLimitMax;
    joint.SetLimits(limits);
}

void RotationComponent::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    // The flag must change before PlayMoveSound, which picks its sound from the new direction.
    // With Press, the first press turns it on, the second turns it off.
    m_rotatingTowardsTarget = m_type == InteractionType::Hold ? true : !m_rotatingTowardsTarget;
    PlayMoveSound();
}

void RotationComponent::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    // With Press a release must leave the flag alone, or the part would swing back as soon as the
    // control is let go.
    if (m_type == InteractionType::Hold)
    {
        m_rotatingTowardsTarget = false;
        PlayMoveSound();
    }
}

void RotationComponent::OnForceReset()
{
    // Puts back only the rotation; the direction flag is not touched here.
    GetTransform().SetLocalRotation(m_resetRotation);
}

void RotationComponent::PlayMoveSound()
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    // Full volume, with the pitch shifted around 1: a modification of 0.2 plays at 1.2, and 0
    // leaves it unchanged.
    AudioSystem::Current().PlaySound(m_rotatingTowardsTarget ? Groups::ElementRotate().Name()
                                                             : Groups::ElementRotateBack().Name(),
                                     1.0f, 1.0f + m_audioPitchModification);
}

void RotationComponent::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    // Taken before any torque from FixedUpdate can turn the part, so it is the authored pose.
    m_resetRotation = GetTransform().LocalRotation();
    if (HingeJoint* joint = GetGameObject().GetComponent<HingeJoint>())
    {
        ConfigureJoint(*joint);
    }
}

void RotationComponent::FixedUpdate()
{
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        // Acceleration mode leaves mass out, so the same m_rotationForce turns heavy and light
        // parts alike. The torque is about world z whatever m_rotationAxis says; that field only
        // sets the hinge.
        body->AddTorque({0.0f, 0.0f, CurrentTorque()}, ForceMode::Acceleration);
    }
}

void RotationComponent::Describe(TypeDescriptor<RotationComponent>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_type", &RotationComponent::m_type);
    d.Field("m_rotationForce", &RotationComponent::m_rotationForce);
    d.Field("m_rotationAxis", &RotationComponent::m_rotationAxis);
    d.Field("m_RotationLimitMin", &RotationComponent::m_RotationLimitMin);
    d.Field("m_RotationLimitMax", &RotationComponent::m_RotationLimitMax);
    d.Field("m_audioPitchModification", &RotationComponent::m_audioPitchModification);
}

} // namespace tw
