#pragma once

#include "elements/InteractiveElement.h"

namespace tw
{

class Ball;
class SphereCollider;

// A magnet that pulls balls towards the centre of its sphere trigger while its control is held.
// In every physics step a ball stays in the sphere (and is not inside a MagnetBlocker) it is
// damped sideways to m_dampDirection and pulled towards the centre, both scaled by
// p = (R - d) / R: 1 at the centre, 0 on the surface, slightly negative just outside it (the trigger
// reports a ball whose collider touches the sphere while its centre is still outside).
// The sphere collider is found on the magnet's own object at Awake; without one it does nothing.
class Magnet : public InteractiveElement
{
public:
    static constexpr float MIN_DISTANCE = 0.00001f;

    bool IsOn() const { return m_on; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    static void Describe(TypeDescriptor<Magnet>& d);

private:
    void Attract(Ball& ball) const;

    float m_maxForce = 100.0f;
    float m_maxLateralDampingForce = 0.05f;
    Vector3 m_dampDirection{0.0f, 1.0f, 0.0f};
    Ref<Component> m_sphereCollider; // the SphereCollider (its Id() names the physics shape)
    bool m_on = false;
};

} // namespace tw
