/*
 * Brings a ball placed in the scene back on every level reset. Awake records the pose and
 * subscribes; HandleLevelReset shows the ball, then restores the rotation and stills the body.
 */
#include "level/ResetABall.h"

#include "balls/Ball.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

namespace tw
{

void ResetABall::Awake()
{
    m_resetRotation = GetTransform().Rotation();
    m_resetPosition = GetTransform().Position();
    m_rigidBody = GetGameObject().GetComponent<Rigidbody>();
    m_ball = GetGameObject().GetComponent<Ball>();
    m_levelResetConnection = Level::OnLevelReset.Subscribe([this](Level&) { HandleLevelReset(); });
}

void ResetABall::HandleLevelReset()
{
    if (Ball* ball = m_ball.Get())
    {
        // No override physics material: the ball's default one.
        ball->Show(m_resetPosition, Vector3::Zero(), m_overrideMaterial.Shared(), nullptr,
                   m_gravityMultiplier);
    }
    // Show is given a position but no rotation, so the rotation is restored separately.
    GetTransform().SetRotation(m_resetRotation);
    if (auto* body = static_cast<Rigidbody*>(m_rigidBody.Get()))
    {
        // Motion is cleared before the body sleeps, and the force comes last because it has to
        // wake it.
        body->SetAngularVelocity(Vector3::Zero());
        body->SetVelocity(Vector3::Zero());
        body->Sleep();
        body->AddForce(WAKE_FORCE, ForceMode::Force);
    }
}

} // namespace tw
