#pragma once

#include "platform/physics/Joint.h"
#include "platform/physics/JointLimits.h"

namespace tw
{

// A hinge: the body turns about m_axis through m_anchor, nothing else. With m_useLimits the angle
// stays within m_limits (degrees, 0 where the joint was made, positive about +axis); the body is
// driven by torques its owner adds (no motor or spring). Content fields: the joint's, then
// m_useLimits and m_limits ({"min": .., "max": ..}); a min above max is logged and swapped.
class HingeJoint : public Joint
{
public:
    bool UseLimits() const { return m_useLimits; }
    void SetUseLimits(bool useLimits);
    JointLimits Limits() const { return m_limits; }
    void SetLimits(const JointLimits& limits);
    // Current angle in degrees; 0 while the joint is not in the world.
    float Angle() const;

    static void Describe(TypeDescriptor<HingeJoint>& d);

protected:
    JointId Create(PhysicsWorld& physics, BodyId body, BodyId connected, const Vector3& anchor) override;

private:
    bool m_useLimits = false;
    JointLimits m_limits;
};

} // namespace tw
