#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <utility>
#include <vector>

namespace tw
{

class Ball;
class LastBallTrigger;
class Level;

// Predicts the win of the current level and starts its slow-motion finish. Game-wide: the game
// controller adds it to its own object at boot and it stays for the run (subscribed to the level
// events from Awake, to the ball pool's OnBallHidden from its first frame).
//
// The last-ball triggers report the balls about to enter their goals. A ball keeps the trigger it
// was first reported in until it is hidden or the level resets. Once gameplay has started, the
// sequence starts as soon as the reported balls are at least the level's balls to go and every
// goal that still needs balls has enough of its reported balls that will reach it; at most once
// from one level reset to the next (a continue does not reset it).
class LastBallTriggerController : public Component
{
public:
    static constexpr int INITIAL_BALL_CAPACITY = 8;

    // Called by the triggers in the physics step.
    void TryTriggerEndOfLevelSequence(Ball& ball, LastBallTrigger& trigger);
    // For each goal of the level in list order: the reported balls whose trigger belongs to it and
    // that will reach it cover what it still needs. Goals already full need nothing.
    bool AllGoalsRequiringBallsHaveEnoughBallsThatWillReachThem() const;

    int BallsInTriggers() const { return static_cast<int>(m_ballsInTriggers.size()); }
    bool LevelGameplayStarted() const { return m_levelGameplayStarted; }
    bool TriggeredEndSequence() const { return m_triggeredEndSequence; }

    void Awake() override;
    void Start() override;

    static void Describe(TypeDescriptor<LastBallTriggerController>&) {}

private:
    void HandleLevelReset();
    void HandleBallHidden(const Ball& ball);

    // Few balls are ever near the goals at once: a small flat map, reserved once.
    std::vector<std::pair<Ref<Ball>, Ref<LastBallTrigger>>> m_ballsInTriggers;
    Ref<Level> m_level;
    bool m_levelGameplayStarted = false;
    bool m_triggeredEndSequence = false;
    ScopedConnection m_levelInitConnection;
    ScopedConnection m_levelResetConnection;
    ScopedConnection m_gameplayStartConnection;
    ScopedConnection m_ballHiddenConnection;
};

} // namespace tw
