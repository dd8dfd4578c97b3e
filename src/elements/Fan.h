#pragma once

#include "elements/InteractiveElement.h"

namespace tw
{

class Rotor;

// A fan that blows balls along its up axis while its control is held. Its object carries the
// trigger volume in which it pushes; its tree holds a Rotor (spun while on) and a descendant named
// "Rotor" with a mesh filter (the clickable part). A ball staying in the volume on the up side of
// the rotor's plane is damped sideways and pushed by m_fanForce along the fan's up axis, scaled
// by the fan's scale and by how fast the rotor spins; balls below the plane are left alone.
class Fan : public InteractiveElement
{
public:
    static constexpr float FAN_CLICK_SCALE = 0.8f;

    bool IsOn() const { return m_on; }
    Rotor* GetRotor() const { return m_rotor.Get(); }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;
    void CreateClickableChild() override;

    void Awake() override;
    void OnTriggerStay(Collider& other) override;

    static void Describe(TypeDescriptor<Fan>& d);

private:
    void SetOn(bool on);

    float m_fanForce = 0.0f;
    float m_lateralVelocityDamping = 0.0f;
    Ref<Rotor> m_rotor;
    Vector3 m_fanForceVector;
    bool m_on = false;
};

} // namespace tw
