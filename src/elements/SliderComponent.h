#pragma once

#include "elements/ElementAxis.h"
#include "elements/InteractiveElement.h"

namespace tw
{

class Rigidbody;
class ConfigurableJoint;

// A part on a slide joint that moves between the two ends of its travel. Every physics step adds
// a world acceleration of +m_slideForce along m_moveAxis while it moves towards its target and
// -m_slideForce otherwise. Press and Hold behave as for RotationComponent; each change plays
// "ElementSlide" (towards the target) or "ElementSlideBack". A level reset snaps it back to its
// local position of creation.
class SliderComponent : public InteractiveElement
{
public:
    bool MovingTowardsTarget() const { return m_movingTowardsTarget; }
    // The world force of the next physics step.
    Vector3 CurrentForce() const;
    // Gives `joint` the slide settings: anchor at the origin, the axis of m_moveAxis, linear motion
    // limited to m_limit along it and locked across it, every rotation locked; its other settings
    // are kept. Awake does it for the ConfigurableJoint on the element's object.
    void ConfigureJoint(ConfigurableJoint& joint) const;

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;
    void OnForceReset() override;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriptor<SliderComponent>& d);

private:
    void PlayMoveSound();

    InteractionType m_type = InteractionType::Hold;
    float m_slideForce = 100.0f;
    ElementAxis::Axis m_moveAxis = ElementAxis::Axis::XAxis;
    float m_limit = 0.0f;
    float m_audioPitchModification = 0.0f;
    bool m_movingTowardsTarget = false;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
    Vector3 m_resetPosition;
};

} // namespace tw
