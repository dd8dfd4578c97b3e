/*
 * Turns a held control into a force on balls inside a sphere trigger. The button callbacks only
 * flip m_on; the work is done in the trigger callbacks, which physics raises for the colliders
 * that touch the sphere. Entering plays a sound, and staying leads to Attract, which reads the
 * collider cached by Awake and acts on the ball's velocity and force.
 */
#include "elements/Magnet.h"

#include "balls/Ball.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace tw
{

std::span<const ResourceEntry> Magnet::AudioResources() const
{
    // Static because the returned span only points at the array; a local array would be gone once
    // the caller reads it.
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Magnet()};
    return s_groups;
}

void Magnet::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_on = true;
}

void Magnet::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_on = false;
}

void Magnet::Awake()
{
    InteractiveElement::Awake();
    m_sphereCollider = GetGameObject().GetComponent<SphereCollider>();
    if (!m_sphereCollider)
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": a magnet needs a sphere trigger collider; it pulls nothing"));
    }
}

void Magnet::OnTriggerEnter(Collider& other)
{
    // Checked only on entry, so switching the magnet on around a ball that is already inside plays
    // nothing.
    if (m_on && other.GetGameObject().GetComponent<Ball>() != nullptr)
    {
        AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::Magnet().Name(), 1.0f);
    }
}

void Magnet::OnTriggerStay(Collider& other)
{
    if (!m_on)
    {
        return;
    }
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    if (ball != nullptr && !ball->IsInMagnetBlocker())
    {
        Attract(*ball);
    }
}

void Magnet::Attract(Ball& ball) const
{
    // The cast holds because Awake stores nothing but a SphereCollider in this reference.
    const auto* sphere = static_cast<const SphereCollider*>(m_sphereCollider.Get());
    if (sphere == nullptr)
    {
        return;
    }
    const Transform& t = GetTransform();
    const Vector3 centre = t.TransformPoint(sphere->Center());
    // The body's pose is this step's; the transform may still hold the last one while contacts
    // are being reported.
    const Rigidbody* body = ball.RigidBody();
    const Vector3 toCentre = centre - (body != nullptr ? body->Position() : ball.GetTransform().Position());
    const float distance = toCentre.Magnitude();
    // The x scale stands for all axes: a collider radius of 2 under an x scale of 1.5 reaches 3
    // units. A zero or mirrored x scale gives no positive radius, and the check below returns
    // before dividing by it.
    const float radius = sphere->Radius() * t.LossyScale().x;
    if (radius <= 0.0f)
    {
        return;
    }
    const float p = (radius - distance) / radius;

    // A near-zero direction has no usable unit vector, so the zero vector is passed on instead.
    const Vector3 dampDirection =
        m_dampDirection.Magnitude() < MIN_DISTANCE ? Vector3::Zero() : m_dampDirection.Normalized();
    // Halfway out p is 0.5, and the default 0.05 gives 1 - 0.025 = 0.975; on the surface the
    // factor is 1.
    ball.DampVelocityLateralTo(dampDirection, 1.0f - p * m_maxLateralDampingForce);
    // At the centre there is no direction to pull in and the division would be by zero. Elsewhere,
    // with radius 4, distance 1 and the default force, p is 0.75 and the pull is 75.
    if (distance > MIN_DISTANCE)
    {
        ball.AddForce(toCentre / distance * (p * m_maxForce));
    }
}

void Magnet::Describe(TypeDescriptor<Magnet>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_maxForce", &Magnet::m_maxForce);
    d.Field("m_maxLateralDampingForce", &Magnet::m_maxLateralDampingForce);
    d.Field("m_dampDirection", &Magnet::m_dampDirection);
}

} // namespace tw
