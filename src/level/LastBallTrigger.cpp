/*
 * Watches a volume in front of a goal and judges whether a ball in it will get in. OnTriggerStay
 * passes balls to the LastBallTriggerController, which calls back BallIsGoingToReachTheGoal when
 * it counts the balls for each goal. The trigger keeps no record of balls itself; its goal
 * reference, set in Awake, is what links it to a goal, and without one it reports nothing.
 */
#include "level/LastBallTrigger.h"

#include "balls/Ball.h"
#include "balls/BallGoal.h"
#include "game/GameController.h"
#include "game/SRLayerMask.h"
#include "level/LastBallTriggerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

namespace
{
// A ball without a rigidbody counts as standing still: it can pass the speed test but not the
// heading test.
Vector3 VelocityOf(const Ball& ball)
{
    const Rigidbody* body = ball.RigidBody();
    return body ? body->Velocity() : Vector3::Zero();
}
} // namespace

// The search starts at the parent, so a goal on the trigger's own object is not considered.
void LastBallTrigger::Awake()
{
    const Transform* parent = GetTransform().Parent();
    m_ballGoal = parent ? parent->GetGameObject().GetComponentInParent<BallGoal>() : nullptr;
    if (!m_ballGoal)
    {
        Log::Error(Concat("LastBallTrigger '", GetGameObject().Name(), "': no goal among its parents"));
    }
}

// Reporting in every step matters because the verdict can change while the ball is inside, as it
// slows down or turns.
void LastBallTrigger::OnTriggerStay(Collider& other)
{
    const BallGoal* goal = m_ballGoal.Get();
    if (!goal || goal->HasReachedCapacity())
    {
        return;
    }
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    if (!ball)
    {
        return;
    }
    GameController* controller = GameController::Instance();
    if (LastBallTriggerController* lastBall =
            controller ? controller->GetLastBallTriggerController() : nullptr)
    {
        lastBall->TryTriggerEndOfLevelSequence(*ball, *this);
    }
}

// The cheap speed test comes first: with a limit of 5, a ball at 3 is accepted without a ray cast,
// while one at 8 needs the heading test if that is on.
bool LastBallTrigger::BallIsGoingToReachTheGoal(const Ball& ball) const
{
    const float speed = VelocityOf(ball).Magnitude();
    if (m_triggerBelowMaxVelocity && speed <= m_maxVelocity)
    {
        return true;
    }
    if (m_triggerOnMovingTowardsGoal && BallIsHeadingTowardsGoal(ball, m_ballGoal.Get()))
    {
        return true;
    }
    if (!m_triggerBelowMaxVelocity)
    {
        // Reached with the speed test off: true if the heading test is off too, false if its ray
        // missed.
        return !m_triggerOnMovingTowardsGoal;
    }
    Log::Info(Concat("Ball too fast : ", speed));
    return false;
}

bool LastBallTrigger::BallIsHeadingTowardsGoal(const Ball& ball, const BallGoal*)
{
    const Vector3 velocity = VelocityOf(ball);
    if (velocity.Magnitude() <= AT_REST_SPEED)
    {
        return false; // a ray without a direction hits nothing
    }
    PhysicsSystem* physics = PhysicsSystem::For(ball.GetGameObject().GetWorld());
    if (!physics)
    {
        return false;
    }
    RaycastHit hit;
    return physics->Physics().Raycast(ball.GetTransform().Position(), velocity.Normalized(),
                                      HEADING_RAY_LENGTH, hit, SRLayerMask::BallGoal,
                                      QueryTriggerInteraction::Collide);
}

} // namespace tw
