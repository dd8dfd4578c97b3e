#pragma once

#include "elements/InteractiveElement.h"

namespace tw
{

class Rigidbody;

// A paddle on a hinge. It is always driven: every physics step adds a local angular
// acceleration about its z axis of m_rotationForce while its control is held, and of
// -0.5 x m_rotationForce otherwise, so it presses back against its rest stop at half strength.
// A press plays "Flipper".
class Flipper : public InteractiveElement
{
public:
    bool Flipping() const { return m_flipping; }
    // The local z torque of the next physics step.
    float CurrentTorque() const { return m_flipping ? m_rotationForce : -0.5f * m_rotationForce; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriptor<Flipper>& d);

private:
    float m_rotationForce = 100.0f;
    bool m_flipping = false;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
};

} // namespace tw
