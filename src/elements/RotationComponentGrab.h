#pragma once

#include "elements/ElementAxis.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Rigidbody;

// A hinged part that always swings one way: every physics step adds a world angular acceleration
// of (0, 0, -m_rotationForce). No control drives it. The axis and limits are kept for the level
// data; the hinge itself is authored.
class RotationComponentGrab : public Component
{
public:
    void Awake() override;
    void FixedUpdate() override;

    static void Describe(TypeDescriptor<RotationComponentGrab>& d);

private:
    float m_rotationForce = 100.0f;
    ElementAxis::Axis m_rotationAxis = ElementAxis::Axis::ZAxis;
    float m_RotationLimitMin = 0.0f;
    float m_RotationLimitMax = 0.0f;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
};

} // namespace tw
