/*
 * Takes balls out of play when they touch the goal's trigger and counts them up to a capacity.
 * OnTriggerEnter does the main work: it finds the Ball, gives it to the current BallController,
 * then counts it, plays the sound and advances the lights if there is room. Reset must run for
 * each new attempt, since nothing else here clears the count. The lights are optional, so each use
 * tests the Ref.
 */
#include "balls/BallGoal.h"

#include "balls/Ball.h"
#include "balls/BallController.h"
#include "balls/BallGoalLights.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

BallGoalLights* BallGoal::Lights() const
{
    return m_lights.Get();
}

void BallGoal::Awake()
{
    m_lights = GetGameObject().GetComponent<BallGoalLights>();
    GameObject& object = GetGameObject();
    const int layer = SRLayers::BallGoal().Number();
    object.SetLayer(layer);
    // Colliders take their object's layer when enabled, which may have happened already.
    if (PhysicsSystem* physics = PhysicsSystem::For(object.GetWorld()))
    {
        for (const Collider* collider : object.GetComponents<Collider>())
        {
            // A collider without a valid id has nothing to update in the physics world yet; it
            // picks up the layer set above when it is enabled.
            if (physics->Physics().IsValid(collider->Id()))
            {
                physics->Physics().SetLayer(collider->Id(), layer);
            }
        }
    }
}

void BallGoal::Reset(int capacity)
{
    m_capacity = capacity;
    m_ballsThatHaveReachedTheGoal = 0;
    if (BallGoalLights* lights = m_lights.Get())
    {
        lights->Reset();
    }
}

void BallGoal::StartLightAnimation()
{
    if (BallGoalLights* lights = m_lights.Get())
    {
        lights->StartLightAnimation();
    }
}

void BallGoal::OnTriggerEnter(Collider& other)
{
    Ball* ball = other.GetGameObject().GetComponent<Ball>();
    // The collider may sit on a different object from the Ball, so the object of its rigidbody is
    // tried next.
    if (ball == nullptr && other.AttachedRigidbody() != nullptr)
    {
        ball = other.AttachedRigidbody()->GetGameObject().GetComponent<Ball>();
    }
    if (ball == nullptr)
    {
        return;
    }
    // Released before the capacity test so that surplus balls leave play too. OnBallHidden
    // listeners therefore still see the count without this ball.
    if (BallController* pool = BallController::Current())
    {
        pool->Release(*ball);
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": no ball pool to return a ball to"));
        ball->Hide();
    }
    // Tested before the increment, so the count stops at the capacity. With capacity 10, the tenth
    // ball finds 9 and makes it 10; the eleventh finds 10 and returns. A capacity of 0 is full
    // from the start.
    if (HasReachedCapacity())
    {
        return;
    }
    ++m_ballsThatHaveReachedTheGoal;
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::BallInGoal().Name());
    if (BallGoalLights* lights = m_lights.Get())
    {
        lights->TurnOnNextLight();
    }
}

void BallGoal::Describe(TypeDescriptor<BallGoal>& d)
{
    d.Field("m_capacity", &BallGoal::m_capacity);
}

} // namespace tw
