/*
 * Feeds the per-axis motions and limits of a joint to the physics world. The setters store their
 * values and call Rebuild, which re-makes a live joint through the base class; that in turn calls
 * Create here with the body ids and the scaled anchor. Values set before the joint exists are
 * picked up when it is first created.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The strings are the keys used in content, so renaming a member must leave them as they are.
void ConfigurableJoint::Describe(TypeDescriptor<ConfigurableJoint>& d)
{
    d.Base<Joint>();
    d.Field("m_secondaryAxis", &ConfigurableJoint::m_secondaryAxis);
    d.Field("m_xMotion", &ConfigurableJoint::m_xMotion);
    d.Field("m_yMotion", &ConfigurableJoint::m_yMotion);
    d.Field("m_zMotion", &ConfigurableJoint::m_zMotion);
    d.Field("m_angularXMotion", &ConfigurableJoint::m_angularXMotion);
    d.Field("m_angularYMotion", &ConfigurableJoint::m_angularYMotion);
    d.Field("m_angularZMotion", &ConfigurableJoint::m_angularZMotion);
    d.Field("m_linearLimit", &ConfigurableJoint::m_linearLimit);
    d.Field("m_lowAngularXLimit", &ConfigurableJoint::m_lowAngularXLimit);
    d.Field("m_highAngularXLimit", &ConfigurableJoint::m_highAngularXLimit);
    d.Field("m_angularYLimit", &ConfigurableJoint::m_angularYLimit);
    d.Field("m_angularZLimit", &ConfigurableJoint::m_angularZLimit);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis)
{
    m_secondaryAxis = axis;
    Rebuild();
}

// Takes the three motions together so that one call costs one rebuild. Re-making also resets the
// rest pose: a body that had slid 0.5 along x reads an offset of 0 afterwards.
void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z)
{
    m_xMotion = x;
    m_yMotion = y;
    m_zMotion = z;
    Rebuild();
}

void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z)
{
    m_angularXMotion = x;
    m_angularYMotion = y;
    m_angularZMotion = z;
    Rebuild();
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit)
{
    m_linearLimit = limit;
    Rebuild();
}

void ConfigurableJoint::SetAngularLimits(const SoftJointLimit& lowX, const SoftJointLimit& highX,
                                         const SoftJointLimit& y, const SoftJointLimit& z)
{
    m_lowAngularXLimit = lowX;
    m_highAngularXLimit = highX;
    m_angularYLimit = y;
    m_angularZLimit = z;
    Rebuild();
}

float ConfigurableJoint::LinearOffset() const
{
    const PhysicsWorld* physics = Physics();
    return physics != nullptr ? physics->JointLinearOffset(Id()) : 0.0f;
}

JointId ConfigurableJoint::Create(PhysicsWorld& physics, BodyId body, BodyId connected, const Vector3& anchor)
{
    ConfigurableJointDesc desc;
    desc.connectedBody = connected;
    desc.anchor = anchor;
    desc.axis = Axis();
    desc.secondaryAxis = m_secondaryAxis;
    desc.xMotion = m_xMotion;
    desc.yMotion = m_yMotion;
    desc.zMotion = m_zMotion;
    desc.angularXMotion = m_angularXMotion;
    desc.angularYMotion = m_angularYMotion;
    desc.angularZMotion = m_angularZMotion;
    // Limits are passed without the object's scale, unlike the anchor: a limit of 2 stays 2 metres
    // on an object scaled by 3.
    desc.linearLimit = m_linearLimit.limit;
    desc.lowAngularXLimitDegrees = m_lowAngularXLimit.limit;
    desc.highAngularXLimitDegrees = m_highAngularXLimit.limit;
    desc.angularYLimitDegrees = m_angularYLimit.limit;
    desc.angularZLimitDegrees = m_angularZLimit.limit;
    return physics.CreateConfigurableJoint(body, desc);
}

} // namespace tw
