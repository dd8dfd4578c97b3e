#pragma once

#include "elements/InteractiveElement.h"

namespace tw
{

class Rigidbody;

// A free-moving part (its body's constraints and the level's stops bound it) pushed along
// m_moveDirection: every physics step adds the world acceleration m_moveDirection x m_moveForce
// while its control is held and x -0.5 m_moveForce otherwise. A press plays "ElementSlide", a
// release "ElementSlideBack". It colours its whole hierarchy.
class SlidingElement : public InteractiveElement
{
public:
    bool ApplyingForceInMoveDirection() const { return m_applyForceInMoveDirection; }
    Vector3 CurrentForce() const;

    std::span<const ResourceEntry> AudioResources() const override;
    void OnElementTypeChanged() override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriptor<SlidingElement>& d);

private:
    float m_moveForce = 100.0f;
    Vector3 m_moveDirection{0.0f, 1.0f, 0.0f};
    float m_audioPitchModification = 0.0f;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
    bool m_applyForceInMoveDirection = false;
};

} // namespace tw
