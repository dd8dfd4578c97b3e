/*
 * Turns the time a control is held into a launch force for the ball in the breech. The detector's
 * stay events fill m_bullet, Update advances m_fireTimer while the control is held, and a shot
 * comes either from the release or from Update once the timer reaches its limit. Both paths end in
 * the Fire overload that places and pushes the ball, and both leave m_bullet empty and the timer
 * at zero. Awake must run first, because it makes the detector subscription and finds the power
 * meter.
 */
#include "elements/Cannon.h"

#include "balls/Ball.h"
#include "elements/PowerMeter.h"
#include "elements/TriggerVolume.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"

namespace tw
{

std::span<const ResourceEntry> Cannon::AudioResources() const
{
    // Static because the returned span only points at the array, which has to outlive the call.
    static const ResourceEntry s_groups[] = {SRResources::Templates::Audio::SoundGroups::Cannon()};
    return s_groups;
}

Ball* Cannon::LoadedBall() const
{
    return m_bullet.Get();
}

void Cannon::OnControllingButtonPressed()
{
    InteractiveElement::OnControllingButtonPressed();
    m_pressed = true;
    m_fireTimer = 0.0f;
}

void Cannon::OnControllingButtonReleased()
{
    InteractiveElement::OnControllingButtonReleased();
    m_pressed = false;
    if (m_bullet)
    {
        // This overload takes m_bullet and m_fireTimer by reference and clears both.
        Fire(m_bullet, m_muzzle ? *m_muzzle.Get() : GetGameObject(), m_minFiringForce, m_maxFiringForce,
             m_fireTimer, MAX_FIRING_TIME);
    }
    // Also covers a release with no ball loaded, where Fire is never called.
    m_fireTimer = 0.0f;
}

void Cannon::CreateClickableChild()
{
    const GameObject* barrel = m_barrel.Get();
    if (barrel == nullptr)
    {
        InteractiveElement::CreateClickableChild();
        return;
    }
    const MeshFilter* filter = barrel->GetComponent<MeshFilter>();
    InteractiveElement::CreateClickableChild(filter != nullptr ? filter->GetMesh() : nullptr,
                                             barrel->GetTransform());
}

void Cannon::Awake()
{
    InteractiveElement::Awake();
    m_powerMeter = GetGameObject().GetComponent<PowerMeter>();
    if (TriggerVolume* detector = m_loadedBallDetector.Get())
    {
        // The handler captures this, so the connection is kept in a member of the cannon.
        m_detectorConnection =
            detector->OnVolumeStay().Subscribe([this](Collider& c) { HandleDetectorStay(c); });
    }
    else
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": a cannon needs m_loadedBallDetector; it never loads a ball"));
    }
    if (!m_muzzle)
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": a cannon needs m_muzzle; it fires from its own position"));
    }
}

void Cannon::Update()
{
    if (!m_pressed)
    {
        UpdatePowerMeter(m_powerMeter.Get(), m_fireTimer, MAX_FIRING_TIME);
        return;
    }
    m_fireTimer += Time::DeltaTime();
    UpdatePowerMeter(m_powerMeter.Get(), m_fireTimer, MAX_FIRING_TIME);
    // A hold without a ball keeps counting, so a ball that arrives after the limit is fired by the
    // next Update.
    if (Ball* bullet = m_bullet.Get(); bullet != nullptr && m_fireTimer >= MAX_FIRING_TIME)
    {
        Fire(*bullet, m_muzzle ? *m_muzzle.Get() : GetGameObject(), m_maxFiringForce);
        // The overload called here leaves the reference alone; uncleared, the same ball would be
        // fired again after another full charge.
        m_bullet = nullptr;
        m_fireTimer = 0.0f;
    }
}

void Cannon::Fire(Ball& bullet, const GameObject& muzzle, float firingForce)
{
    const Transform& muzzleTransform = muzzle.GetTransform();
    bullet.GetTransform().SetPosition(muzzleTransform.Position());
    if (Rigidbody* body = bullet.RigidBody())
    {
        body->MovePosition(muzzleTransform.Position());
        // Clears the motion the ball rolled in with before the force is added, so the launch
        // depends only on the muzzle and the force.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    bullet.AddForce(muzzleTransform.Forward() * firingForce);
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::SoundGroups::Cannon().Name(), 1.0f);
}

void Cannon::Fire(Ref<Ball>& bullet, const GameObject& muzzle, float minForce, float maxForce, float& time,
                  float maxTime)
{
    Ball* ball = bullet.Get();
    if (ball == nullptr)
    {
        return;
    }
    // Linear in the hold time: with the default forces, 0.375 s of 0.75 s gives 2000 + 3000 * 0.5
    // = 3500.
    const float force = minForce + (maxForce - minForce) * (time / maxTime);
    Fire(*ball, muzzle, force);
    bullet = nullptr;
    time = 0.0f;
}

void Cannon::UpdatePowerMeter(PowerMeter* meter, float current, float max)
{
    if (meter != nullptr)
    {
        meter->Reset(current, max);
    }
}

void Cannon::HandleDetectorStay(Collider& collider)
{
    if (Ball* ball = collider.GetGameObject().GetComponent<Ball>())
    {
        m_bullet = ball;
    }
}

void Cannon::Describe(TypeDescriptor<Cannon>& d)
{
    d.Base<InteractiveElement>();
    d.Field("m_maxFiringForce", &Cannon::m_maxFiringForce);
    d.Field("m_minFiringForce", &Cannon::m_minFiringForce);
    d.Field("m_barrel", &Cannon::m_barrel);
    d.Field("m_muzzle", &Cannon::m_muzzle);
    d.Field("m_loadedBallDetector", &Cannon::m_loadedBallDetector);
}

} // namespace tw
