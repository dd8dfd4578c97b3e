/*
 * Applies a constant torque to the body that Awake finds on the same object.
 */
#include "elements/RotationComponentGrab.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

void RotationComponentGrab::Awake()
{
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
}

void RotationComponentGrab::FixedUpdate()
{
    // Without a Rigidbody the component does nothing.
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        // Acceleration mode makes the turn independent of the body's mass; a negative
        // m_rotationForce would swing it the other way.
        body->AddTorque({0.0f, 0.0f, -m_rotationForce}, ForceMode::Acceleration);
    }
}

void RotationComponentGrab::Describe(TypeDescriptor<RotationComponentGrab>& d)
{
    d.Field("m_rotationForce", &RotationComponentGrab::m_rotationForce);
    d.Field("m_rotationAxis", &RotationComponentGrab::m_rotationAxis);
    d.Field("m_RotationLimitMin", &RotationComponentGrab::m_RotationLimitMin);
    d.Field("m_RotationLimitMax", &RotationComponentGrab::m_RotationLimitMax);
}

} // namespace tw
