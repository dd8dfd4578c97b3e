#include "elements/Rotor.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <cstdint>

namespace tw
{

namespace
{
constexpr std::uint32_t START_ANGLE_SEED = 0x2545F491u;
// Where each rotor's first swoop falls only staggers the sounds of several fans; a small
// generator of our own keeps runs repeatable.
std::uint32_t s_startAngleState = START_ANGLE_SEED;

float NextStartAngle()
{
    s_startAngleState = s_startAngleState * 1664525u + 1013904223u;
    return static_cast<float>(s_startAngleState >> 8) / static_cast<float>(1u << 24) * 180.0f;
}
} // namespace

void Rotor::ResetStatics()
{
    s_startAngleState = START_ANGLE_SEED;
}

Rigidbody* Rotor::RigidBody() const
{
    return static_cast<Rigidbody*>(m_rigidBody.Get());
}

float Rotor::AngularVelocityProp() const
{
    const Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get());
    if (body == nullptr || m_maxAngularVelocity <= 0.0f)
    {
        return 0.0f;
    }
    return body->AngularVelocity().Magnitude() / m_maxAngularVelocity;
}

void Rotor::Awake()
{
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    m_meshRenderer = GetGameObject().GetComponent<MeshRenderer>();
    if (Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        body->SetMaxAngularVelocity(m_maxAngularVelocity);
        MountOnAxle(*body);
    }
    m_lastPlayRotation = NextStartAngle();
}

void Rotor::MountOnAxle(Rigidbody& body)
{
    // The axle is held by the body that carries the rotor (a fan that moves has one), so the rotor
    // goes wherever its fan goes; a rotor that nothing carries turns in the world.
    Rigidbody* carrier = nullptr;
    if (const Transform* parent = GetTransform().Parent())
    {
        carrier = parent->GetGameObject().GetComponentInParent<Rigidbody>();
    }
    // Freezes name world axes. Rotation freezes only fit a rotor that stands upright and position
    // freezes only one that stays where it is; the axle holds the rotor to its own up axis
    // instead, whichever way its fan faces and wherever it goes.
    body.SetConstraints(body.Constraints() & ~(carrier != nullptr ? FREEZE_ALL : FREEZE_ROTATION));
    if (GetGameObject().GetComponent<Joint>() == nullptr)
    {
        // Turning about the joint's x axis (the rotor's up) is all it allows.
        auto* axle = GetGameObject().AddComponent<ConfigurableJoint>();
        axle->SetAxis(Vector3::Up());
        axle->SetSecondaryAxis(Vector3::Forward());
        axle->SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
        axle->SetAngularMotion(JointMotion::Free, JointMotion::Locked, JointMotion::Locked);
        axle->SetConnectedBody(carrier);
    }
}

void Rotor::FixedUpdate()
{
    Rigidbody* body = static_cast<Rigidbody*>(m_rigidBody.Get());
    if (m_spinning && body != nullptr)
    {
        body->AddTorque(GetTransform().Up() * m_rotationForce, ForceMode::Acceleration);
    }
}

void Rotor::Update()
{
    const float y = GetTransform().LocalEulerAngles().y;
    // fmod keeps the dividend's sign, as the check expects.
    const float a = std::fmod(y - m_lastPlayRotation + 180.0f, 360.0f);
    if (std::fabs(a - 180.0f) < m_angularDiffToPlay)
    {
        return;
    }
    m_lastPlayRotation = y;
    if (m_rotationCountSinceLastPlay < ROTATION_COUNT_ON_WHICH_TO_PLAY)
    {
        ++m_rotationCountSinceLastPlay;
    }
    else
    {
        PlaySwoopSound(AngularVelocityProp(), m_pitchMin, m_pitchMax, m_volumeMin, m_volumeMax);
        m_rotationCountSinceLastPlay = 0;
    }
}

void Rotor::PlaySwoopSound(float velocityProp, float minPitch, float maxPitch, float minVolume,
                           float maxVolume)
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::FanSwoop().Name(),
                                     (maxVolume - minVolume) * velocityProp + minVolume,
                                     (maxPitch - minPitch) * velocityProp + minPitch);
}

void Rotor::Describe(TypeDescriptor<Rotor>& d)
{
    d.Field("m_rotationForce", &Rotor::m_rotationForce);
    d.Field("m_maxAngularVelocity", &Rotor::m_maxAngularVelocity);
    d.Field("m_spinning", &Rotor::m_spinning);
    d.Field("m_angularDiffToPlay", &Rotor::m_angularDiffToPlay);
    d.Field("m_pitchMin", &Rotor::m_pitchMin);
    d.Field("m_pitchMax", &Rotor::m_pitchMax);
    d.Field("m_volumeMin", &Rotor::m_volumeMin);
    d.Field("m_volumeMax", &Rotor::m_volumeMax);
}

} // namespace tw
