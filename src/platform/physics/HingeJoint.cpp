/*
 * Supplies the hinge-specific part of a joint: the setters store a value and have the base class
 * re-make a live joint, and Create turns the stored settings into a hinge description.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void HingeJoint::Describe(TypeDescriptor<HingeJoint>& d)
{
    d.Base<Joint>();
    d.Field("m_useLimits", &HingeJoint::m_useLimits);
    d.Field("m_limits", &HingeJoint::m_limits);
}

void HingeJoint::SetUseLimits(bool useLimits)
{
    m_useLimits = useLimits;
    Rebuild();
}

// Re-making the joint moves its zero: a body standing at 30 degrees reads 0 afterwards, and the
// new limits count from there.
void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_limits = limits;
    Rebuild();
}

float HingeJoint::Angle() const
{
    const PhysicsWorld* physics = Physics();
    return physics != nullptr ? physics->HingeAngle(Id()) : 0.0f;
}

JointId HingeJoint::Create(PhysicsWorld& physics, BodyId body, BodyId connected, const Vector3& anchor)
{
    HingeJointDesc desc;
    desc.connectedBody = connected;
    desc.anchor = anchor;
    desc.axis = Axis();
    desc.useLimits = m_useLimits;
    desc.minDegrees = m_limits.min;
    desc.maxDegrees = m_limits.max;
    return physics.CreateHingeJoint(body, desc);
}

} // namespace tw
