#pragma once

#include "elements/ElementAxis.h"
#include "elements/InteractiveElement.h"

namespace tw
{

class Rigidbody;
class HingeJoint;

// A part on a hinge that swings between its two limits. Every physics step adds a world angular
// acceleration of (0, 0, +m_rotationForce) while it rotates towards its target and
// (0, 0, -m_rotationForce) otherwise, so it rests against one limit or the other. With Hold it
// rotates towards the target while the control is held; with Press each press flips the
// direction and a release does nothing. Each change plays "ElementRotate" (towards the target) or
// "ElementRotateBack". A level reset snaps it back to its local rotation of creation.
class RotationComponent : public InteractiveElement
{
public:
    bool RotatingTowardsTarget() const { return m_rotatingTowardsTarget; }
    // The world z torque of the next physics step.
    float CurrentTorque() const { return m_rotatingTowardsTarget ? m_rotationForce : -m_rotationForce; }
    // Gives `joint` the element's hinge settings: anchor at the origin, the axis of
    // m_rotationAxis, limits on between m_RotationLimitMin and m_RotationLimitMax; its other
    // settings are kept. Awake does it for the HingeJoint on the element's object, so the
    // element's own (possibly overridden) values always decide.
    void ConfigureJoint(HingeJoint& joint) const;

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;
    void OnForceReset() override;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriptor<RotationComponent>& d);

private:
    void PlayMoveSound();

    InteractionType m_type = InteractionType::Hold;
    float m_rotationForce = 100.0f;
    ElementAxis::Axis m_rotationAxis = ElementAxis::Axis::ZAxis;
    float m_RotationLimitMin = 0.0f;
    float m_RotationLimitMax = 0.0f;
    float m_audioPitchModification = 0.0f;
    Quaternion m_resetRotation;
    bool m_rotatingTowardsTarget = false;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
};

} // namespace tw
