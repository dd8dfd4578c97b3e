/*
 * Changes balls that enter a trigger and, where a rigid body is present, moves the portal under a
 * button. The button handlers only set a direction flag and play a sound; FixedUpdate() turns the
 * flag into a force at each physics step. OnTriggerEnter() works apart from this and uses neither
 * the flag nor the portal's body. Awake() must run before the portal can move, since it finds that
 * body.
 */
#include "elements/ApplyPhysicsMaterialPortal.h"

#include "balls/Ball.h"
#include "balls/BallController.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace tw
{

std::span<const ResourceEntry> ApplyPhysicsMaterialPortal::AudioResources() const
{
    using Groups = SRResources::Templates::Audio::SoundGroups;
    // Static because the returned span only points at the entries and does not own them.
    static const ResourceEntry s_groups[] = {Groups::SpeedUpPortal(), Groups::ElementSlide(),
                                             Groups::ElementSlideBack()};
    return s_groups;
}

void ApplyPhysicsMaterialPortal::OnControllingButtonPressed()
{
    if (!m_rigidBody)
    {
        return;
    }
    m_movingUp = true;
    // The pitch is 1 plus the modification: 0 leaves the sound unchanged, 0.2 plays it at 1.2.
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::ElementSlide().Name(), 1.0f,
                                     1.0f + m_audioPitchModification);
}

void ApplyPhysicsMaterialPortal::OnControllingButtonReleased()
{
    if (!m_rigidBody)
    {
        return;
    }
    m_movingUp = false;
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::ElementSlideBack().Name(),
                                     1.0f, 1.0f + m_audioPitchModification);
}

void ApplyPhysicsMaterialPortal::Awake()
{
    InteractiveElement::Awake();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
}

void ApplyPhysicsMaterialPortal::FixedUpdate()
{
    // The cast holds because Awake() is the only place that sets this reference, and it stores a
    // Rigidbody.
    auto* body = static_cast<Rigidbody*>(m_rigidBody.Get());
    if (body == nullptr)
    {
        return;
    }
    // With the default of 100 this is 100 up or 50 down. The flag starts false, so the portal is
    // driven down even before the first press. Acceleration mode makes the effect independent of
    // mass.
    const float up = m_movingUp ? m_movePortalUpForce : -0.5f * m_movePortalUpForce;
    body->AddForce({0.0f, up, 0.0f}, ForceMode::Acceleration);
}

void ApplyPhysicsMaterialPortal::OnTriggerEnter(Collider& other)
{
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    if (ball == nullptr)
    {
        return;
    }
    if (SphereCollider* collider = ball->Collider())
    {
        collider->SetSharedMaterial(m_materialToApply.Get());
    }
    if (Rigidbody* body = ball->RigidBody())
    {
        // The multiplier applies again at each entry: with 1.5, a ball at speed 4 goes to 6, and
        // entering again at 6 takes it to 9. The drag is set, so it does not build up.
        body->SetVelocity(body->Velocity() * m_ballVelocityMultiplier);
        body->SetDrag(m_dragToApplyToBall);
    }
    if (BallController* balls = BallController::Current())
    {
        balls->AddBounceParticles(*ball);
    }
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::SpeedUpPortal().Name(),
                                     1.0f);
}

void ApplyPhysicsMaterialPortal::Describe(TypeDescriptor<ApplyPhysicsMaterialPortal>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_movePortalUpForce", &ApplyPhysicsMaterialPortal::m_movePortalUpForce);
    d.Field("m_materialToApply", &ApplyPhysicsMaterialPortal::m_materialToApply);
    d.Field("m_ballVelocityMultiplier", &ApplyPhysicsMaterialPortal::m_ballVelocityMultiplier);
    d.Field("m_dragToApplyToBall", &ApplyPhysicsMaterialPortal::m_dragToApplyToBall);
    d.Field("m_audioPitchModification", &ApplyPhysicsMaterialPortal::m_audioPitchModification);
}

} // namespace tw
