/*
 * Counts frame time towards a target and reports the arrival through an event. DelayedCall builds
 * an object, configures its timer through the four-argument Reset and only then starts it, because
 * Reset leaves a timer stopped. From there Update carries the count to its end.
 */
#include "game/Timer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>

namespace tw
{

Timer* Timer::DelayedCall(float delay, Action func)
{
    // Real time, so the call still comes while the time scale is 0.
    return DelayedCall(delay, false, std::move(func));
}

Timer* Timer::DelayedCall(float delay, bool useScaledTime, Action func)
{
    GameObject* object = World::Current().CreateObject("Timer");
    Timer* timer = object->AddComponent<Timer>();
    timer->Reset(delay, true, useScaledTime, std::move(func));
    timer->StartTimer();
    return timer;
}

void Timer::Reset(float target, bool destroyOnFinished, bool useScaledTime, Action onFinished)
{
    Reset();
    m_target = target;
    m_destroyOnFinished = destroyOnFinished;
    m_useScaledTime = useScaledTime;
    OnFinished.Clear();
    if (onFinished)
    {
        OnFinished.Subscribe(std::move(onFinished));
    }
}

void Timer::Reset()
{
    m_running = false;
    m_elapsed = 0.0f;
}

void Timer::Update()
{
    if (!m_running)
    {
        return;
    }
    const FrameClock& clock = GetGameObject().GetWorld().Clock();
    // Only real time is clamped: a 3 s hitch adds 0.2 s, so a 1 s countdown needs at least five
    // frames.
    const float step = m_useScaledTime ? clock.deltaTime
                                       : std::clamp(clock.unscaledDeltaTime, 0.0f, MAX_UNSCALED_FRAME_TIME);
    m_elapsed += step;
    // The overshoot stays in m_elapsed: with target 1, 0.95 + 0.1 leaves 1.05, and StartTimer
    // without Reset would finish again on the next update.
    if (m_elapsed < m_target)
    {
        return;
    }
    // Stopped before the handlers run, so one of them may start the timer again.
    m_running = false;
    OnFinished.Raise();
    // Read after the handlers, so a timer restarted by one is still destroyed while this flag is
    // set.
    if (m_destroyOnFinished)
    {
        GetGameObject().GetWorld().Destroy(&GetGameObject());
    }
}

void Timer::Describe(TypeDescriptor<Timer>& d)
{
    d.Field("m_running", &Timer::m_running);
    d.Field("m_target", &Timer::m_target);
    d.Field("m_elapsed", &Timer::m_elapsed);
    d.Field("m_destroyOnFinished", &Timer::m_destroyOnFinished);
    d.Field("m_useScaledTime", &Timer::m_useScaledTime);
}

} // namespace tw
