/*
 * Pulls balls inside a trigger towards one fixed point. Start works out that point from the
 * collider's bounds, and OnTriggerStay steers each ball by it; a volume moved after Start keeps
 * its old target.
 */
#include "balls/BallGoalSuckVolume.h"

#include "balls/Ball.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

namespace
{
constexpr float MIN_DISTANCE = 0.00001f;
} // namespace

void BallGoalSuckVolume::Start()
{
    const Collider* volume = GetGameObject().GetComponent<Collider>();
    if (volume == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": BallGoalSuckVolume needs a trigger collider"));
        m_suckTarget = GetTransform().Position();
        return;
    }
    const Bounds bounds = volume->WorldBounds();
    // The extents are half sizes. With the centre at (0, 2, 0), extents.y of 1 and forward
    // pointing straight down, the target is (0, 1, 0), on the lower face of the bounds.
    m_suckTarget = bounds.center + GetTransform().Forward() * bounds.extents.y;
}

void BallGoalSuckVolume::OnTriggerStay(Collider& other)
{
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    if (ball == nullptr && other.AttachedRigidbody() != nullptr)
    {
        ball = other.AttachedRigidbody()->GetGameObject().GetComponent<Ball>();
    }
    if (ball == nullptr)
    {
        return;
    }
    const Vector3 toTarget = m_suckTarget - ball->GetTransform().Position();
    const float distance = toTarget.Magnitude();
    // A ball practically at the target has no usable direction; zero avoids a division by almost
    // nothing and makes the pull zero as well.
    const Vector3 direction = distance > MIN_DISTANCE ? toTarget / distance : Vector3::Zero();
    // A damping of 0.3 passes 0.7 as the share to keep. The direction has unit length, so the pull
    // below is equally strong at any distance.
    ball->DampVelocityLateralTo(direction, 1.0f - m_lateralVelocityDamping);
    ball->AddForce(direction * m_suckForce);
}

void BallGoalSuckVolume::Describe(TypeDescriptor<BallGoalSuckVolume>& d)
{
    d.Field("m_suckForce", &BallGoalSuckVolume::m_suckForce);
    d.Field("m_lateralVelocityDamping", &BallGoalSuckVolume::m_lateralVelocityDamping);
}

} // namespace tw
