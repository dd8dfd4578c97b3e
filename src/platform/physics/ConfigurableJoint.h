#pragma once

#include "platform/physics/Joint.h"
#include "platform/physics/JointLimits.h"

namespace tw
{

// A joint with one motion setting per axis of its frame: x along m_axis, y along m_secondaryAxis
// (made orthogonal to x), z along their cross product, centred on m_anchor. A Limited linear axis
// moves within ±m_linearLimit.limit of where the joint was made; a Limited angular x axis within
// [m_lowAngularXLimit, m_highAngularXLimit] degrees, y and z within ±their limit. Every motion is
// Free until set. A slider is: x Limited, y and z Locked, all three angular motions Locked.
//
// Content fields: the joint's, then m_secondaryAxis, m_xMotion, m_yMotion, m_zMotion,
// m_angularXMotion, m_angularYMotion, m_angularZMotion ("Locked", "Limited" or "Free"),
// m_linearLimit, m_lowAngularXLimit, m_highAngularXLimit, m_angularYLimit, m_angularZLimit
// ({"limit": ..}). A negative linear limit is logged and its size used.
class ConfigurableJoint : public Joint
{
public:
    Vector3 SecondaryAxis() const { return m_secondaryAxis; }
    void SetSecondaryAxis(const Vector3& axis);
    JointMotion XMotion() const { return m_xMotion; }
    JointMotion YMotion() const { return m_yMotion; }
    JointMotion ZMotion() const { return m_zMotion; }
    JointMotion AngularXMotion() const { return m_angularXMotion; }
    JointMotion AngularYMotion() const { return m_angularYMotion; }
    JointMotion AngularZMotion() const { return m_angularZMotion; }
    void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    SoftJointLimit LinearLimit() const { return m_linearLimit; }
    void SetLinearLimit(const SoftJointLimit& limit);
    SoftJointLimit LowAngularXLimit() const { return m_lowAngularXLimit; }
    SoftJointLimit HighAngularXLimit() const { return m_highAngularXLimit; }
    SoftJointLimit AngularYLimit() const { return m_angularYLimit; }
    SoftJointLimit AngularZLimit() const { return m_angularZLimit; }
    void SetAngularLimits(const SoftJointLimit& lowX, const SoftJointLimit& highX, const SoftJointLimit& y,
                          const SoftJointLimit& z);
    // Offset of the body along the joint's x axis from where the joint was made, in metres; 0
    // while the joint is not in the world.
    float LinearOffset() const;

    static void Describe(TypeDescriptor<ConfigurableJoint>& d);

protected:
    JointId Create(PhysicsWorld& physics, BodyId body, BodyId connected, const Vector3& anchor) override;

private:
    Vector3 m_secondaryAxis = Vector3::Up();
    JointMotion m_xMotion = JointMotion::Free;
    JointMotion m_yMotion = JointMotion::Free;
    JointMotion m_zMotion = JointMotion::Free;
    JointMotion m_angularXMotion = JointMotion::Free;
    JointMotion m_angularYMotion = JointMotion::Free;
    JointMotion m_angularZMotion = JointMotion::Free;
    SoftJointLimit m_linearLimit;
    SoftJointLimit m_lowAngularXLimit;
    SoftJointLimit m_highAngularXLimit;
    SoftJointLimit m_angularYLimit;
    SoftJointLimit m_angularZLimit;
};

} // namespace tw
