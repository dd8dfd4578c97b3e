/*
 * Collects the balls reported by the triggers and decides when they are enough to win the level.
 * Each report enters through TryTriggerEndOfLevelSequence, which records the ball, checks the
 * state set by the level events and then compares the recorded balls with what the goals need. A
 * positive answer goes to the Level, which runs the sequence. Hidden balls and level resets take
 * entries out again, so the list must stay in step with both events.
 */
#include "level/LastBallTriggerController.h"

#include "balls/Ball.h"
#include "balls/BallController.h"
#include "balls/BallGoal.h"
#include "balls/BallGoalLevelData.h"
#include "level/LastBallTrigger.h"
#include "level/Level.h"
#include "platform/core/World.h"

#include <algorithm>

namespace tw
{

void LastBallTriggerController::Awake()
{
    m_ballsInTriggers.reserve(INITIAL_BALL_CAPACITY);
    // Only stores the level. The flags and the list are cleared by OnLevelReset, which
    // Level::Start raises right after OnLevelInit.
    m_levelInitConnection = Level::OnLevelInit.Subscribe([this](Level& level) { m_level = &level; });
    m_levelResetConnection = Level::OnLevelReset.Subscribe([this](Level&) { HandleLevelReset(); });
    m_gameplayStartConnection =
        Level::OnGameplayStart.Subscribe([this](Level&) { m_levelGameplayStarted = true; });
}

void LastBallTriggerController::Start()
{
    // A level scene started by itself raises OnLevelInit before the boot adds this controller.
    if (!m_level && World::HasCurrent())
    {
        m_level = World::Current().FindFirstObjectOfType<Level>();
    }
    if (BallController* pool = BallController::Current())
    {
        m_ballHiddenConnection = pool->OnBallHidden.Subscribe([this](Ball& ball) { HandleBallHidden(ball); });
    }
}

void LastBallTriggerController::HandleLevelReset()
{
    m_levelGameplayStarted = false;
    m_triggeredEndSequence = false;
    m_ballsInTriggers.clear();
}

// Once removed, the same ball object can be recorded again later, under whichever trigger then
// reports it.
void LastBallTriggerController::HandleBallHidden(const Ball& ball)
{
    std::erase_if(m_ballsInTriggers, [&ball](const auto& entry) { return entry.first.Get() == &ball; });
}

// Records the ball before the early return, so balls reported before gameplay starts still count
// afterwards.
void LastBallTriggerController::TryTriggerEndOfLevelSequence(Ball& ball, LastBallTrigger& trigger)
{
    const bool known = std::any_of(m_ballsInTriggers.begin(), m_ballsInTriggers.end(),
                                   [&ball](const auto& entry) { return entry.first.Get() == &ball; });
    if (!known)
    {
        m_ballsInTriggers.emplace_back(&ball, &trigger);
    }
    Level* level = m_level.Get();
    if (!level || !m_levelGameplayStarted || m_triggeredEndSequence)
    {
        return;
    }
    // The count is a quick first filter that spares the per-goal tests. With goals needing 1 and 2
    // balls, two reported balls stop here; three pass, but may all be at one goal, which the
    // second test finds out.
    if (BallsInTriggers() >= level->BallsToGo() && AllGoalsRequiringBallsHaveEnoughBallsThatWillReachThem())
    {
        // The ball and trigger of the deciding report set the zoom point, the slowed time scale
        // and whether to zoom.
        level->StartEndOfLevelSequence(ball, trigger.SlowedTimeScale(), trigger.ZoomActive());
        m_triggeredEndSequence = true;
    }
}

bool LastBallTriggerController::AllGoalsRequiringBallsHaveEnoughBallsThatWillReachThem() const
{
    const Level* level = m_level.Get();
    if (!level)
    {
        return false;
    }
    for (const BallGoalLevelData& data : level->BallGoalDatas())
    {
        const BallGoal* goal = data.Goal();
        if (!goal)
        {
            continue;
        }
        // A goal with capacity 5 that has received 3 needs 2 more, so a single ball on its way
        // makes the whole answer false.
        const int needed = goal->Capacity() - goal->BallsThatHaveReachedTheGoal();
        if (needed <= 0)
        {
            continue;
        }
        int reaching = 0;
        for (const auto& [ballRef, triggerRef] : m_ballsInTriggers)
        {
            const Ball* ball = ballRef.Get();
            const LastBallTrigger* trigger = triggerRef.Get();
            // The goal comparison comes before the ball test, which may cast a ray, so balls at
            // other goals cost little.
            if (ball && trigger && trigger->Goal() == goal && trigger->BallIsGoingToReachTheGoal(*ball))
            {
                ++reaching;
            }
        }
        if (reaching < needed)
        {
            return false;
        }
    }
    return true;
}

} // namespace tw
