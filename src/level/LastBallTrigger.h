#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Ball;
class BallGoal;

// A trigger volume just in front of a goal (a child of it) that reports the balls about to enter.
// In every physics step in which a ball stays inside, while the goal still needs balls, it hands
// the ball to the game controller's LastBallTriggerController, which decides whether the balls in
// the triggers will fill every goal. Awake finds the goal among the trigger's parents.
class LastBallTrigger : public Component
{
public:
    static constexpr float HEADING_RAY_LENGTH = 100.0f;
    // Slower than this counts as at rest: there is no direction to cast along.
    static constexpr float AT_REST_SPEED = 0.00001f;

    float SlowedTimeScale() const { return m_slowedTimeScale; }
    bool ZoomActive() const { return m_zoomActive; }
    BallGoal* Goal() const { return m_ballGoal.Get(); }

    void SetTriggerBelowMaxVelocity(bool on) { m_triggerBelowMaxVelocity = on; }
    void SetMaxVelocity(float speed) { m_maxVelocity = speed; }
    void SetTriggerOnMovingTowardsGoal(bool on) { m_triggerOnMovingTowardsGoal = on; }

    // Slow enough (when that test is on), or moving towards any goal (when that test is on); a
    // trigger with neither test accepts every ball. A ball refused by the speed test is logged.
    bool BallIsGoingToReachTheGoal(const Ball& ball) const;
    // Casts HEADING_RAY_LENGTH along the ball's velocity against the "BallGoal" layer (goal
    // volumes count, though they are triggers). Any goal counts, not only `ballGoal`.
    static bool BallIsHeadingTowardsGoal(const Ball& ball, const BallGoal* ballGoal);

    void Awake() override;
    void OnTriggerStay(Collider& other) override;

    static void Describe(TypeDescriptor<LastBallTrigger>& d)
    {
        d.Field("m_triggerBelowMaxVelocity", &LastBallTrigger::m_triggerBelowMaxVelocity);
        d.Field("m_maxVelocity", &LastBallTrigger::m_maxVelocity);
        d.Field("m_slowedTimeScale", &LastBallTrigger::m_slowedTimeScale);
        d.Field("m_zoomActive", &LastBallTrigger::m_zoomActive);
    }

private:
    bool m_triggerBelowMaxVelocity = false;
    float m_maxVelocity = 0.0f;
    float m_slowedTimeScale = 0.1f;
    bool m_zoomActive = true;
    bool m_triggerOnMovingTowardsGoal = true;
    Ref<BallGoal> m_ballGoal;
};

} // namespace tw
