#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace tw
{

template <typename T> class TypeDescriptor;

// A trigger volume near a goal that pulls balls towards its mouth. The target is fixed once, on
// the first frame (its collider exists by then whatever the component order):
// the centre of the volume's collider bounds plus the volume's forward direction times the
// bounds' half height. In every physics step a ball stays inside, its velocity is shaped towards
// the target (the lateral part kept at 1 - m_lateralVelocityDamping) and it is pulled towards the
// target with m_suckForce as an acceleration.
class BallGoalSuckVolume : public Component
{
public:
    const Vector3& SuckTarget() const { return m_suckTarget; }

    void Start() override;
    void OnTriggerStay(Collider& other) override;

    static void Describe(TypeDescriptor<BallGoalSuckVolume>& d);

private:
    float m_suckForce = 0.0f;
    float m_lateralVelocityDamping = 0.0f;
    Vector3 m_suckTarget;
};

} // namespace tw
