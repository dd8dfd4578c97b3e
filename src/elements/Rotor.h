#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class MeshRenderer;
class Rigidbody;

// A spinning part driven by torque: a fan's rotor, or a rotor on its own. While Spinning, every
// physics step adds an angular acceleration of m_rotationForce about the rotor's up axis; the
// body's maximum angular velocity (m_maxAngularVelocity, radians per second) caps the spin. The
// rotor turns on an axle: at creation its body is jointed, free to turn only about the rotor's up
// axis (unless its object already has a joint), to the nearest body above it in the hierarchy
// (the one that carries its fan, so it goes where the fan goes) or else to the world. It loses any
// rotation freeze, which would name world axes and stop a rotor that does not stand upright, and
// when carried its position freezes too, which would leave it behind. Every frame a swoop
// check plays "FanSwoop" on every second time the rotor has turned at least m_angularDiffToPlay
// degrees since the last check that passed, louder and higher the faster it spins.
class Rotor : public Component
{
public:
    static constexpr int ROTATION_COUNT_ON_WHICH_TO_PLAY = 1;

    bool Spinning() const { return m_spinning; }
    void SetSpinning(bool spinning) { m_spinning = spinning; }
    // Angular speed over m_maxAngularVelocity: 0 at rest, 1 at full spin (0 without a body).
    float AngularVelocityProp() const;
    Rigidbody* RigidBody() const;
    // Starts the rotors' first-swoop angles over from the beginning of their sequence, as at
    // start-up.
    static void ResetStatics();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    static void Describe(TypeDescriptor<Rotor>& d);

private:
    void MountOnAxle(Rigidbody& body);
    void PlaySwoopSound(float velocityProp, float minPitch, float maxPitch, float minVolume, float maxVolume);

    float m_rotationForce = 0.0f;
    float m_maxAngularVelocity = 7.0f;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
    Ref<MeshRenderer> m_meshRenderer;
    bool m_spinning = false;
    float m_lastPlayRotation = 0.0f;
    float m_angularDiffToPlay = 120.0f;
    float m_pitchMin = 0.8f;
    float m_pitchMax = 1.0f;
    float m_volumeMin = 0.0f;
    float m_volumeMax = 1.0f;
    int m_rotationCountSinceLastPlay = 0;
};

} // namespace tw
