#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>

namespace tw
{

template <typename T> class TypeDescriptor;

// A per-object countdown with a finish event, and fire-and-forget delayed calls.
//
// While running, every Update adds one frame's time to the elapsed time: the scaled frame time
// when counting game time (it stands still at time scale 0), otherwise the real frame time cut to
// MAX_UNSCALED_FRAME_TIME so a hitch cannot skip a countdown. On reaching the target the timer
// stops first, then raises OnFinished, then destroys its object when told to; a handler may
// restart it. A target of 0 or less finishes on the first frame it runs.
//
// A new Timer is idle: not running, target 0, elapsed 0, unscaled, kept after finishing.
class Timer : public Component
{
public:
    static constexpr float MAX_UNSCALED_FRAME_TIME = 0.2f;

    using Action = std::function<void()>;

    // Raised once each time the timer reaches its target, inside the timer's own Update.
    // Handlers may be added and removed one by one; Reset(target, ...) replaces them all.
    Event<void()> OnFinished;

    // Creates an object "Timer" in the current world with a running Timer that calls `func` after
    // `delay` seconds (of real time unless `useScaledTime`) and then destroys its object. The timer
    // first counts in the frame after this call. Returns the timer.
    static Timer* DelayedCall(float delay, Action func);
    static Timer* DelayedCall(float delay, bool useScaledTime, Action func);

    // Stops, clears the elapsed time, stores the settings and makes `onFinished` the only handler
    // (none when empty).
    void Reset(float target, bool destroyOnFinished, bool useScaledTime, Action onFinished);
    // Stops and clears the elapsed time; target, flags and handlers stay.
    void Reset();
    // Runs on from the elapsed time reached (call Reset() first for a fresh count).
    void StartTimer() { m_running = true; }
    // Stops; the elapsed time stays.
    void StopTimer() { m_running = false; }

    float Elapsed() const { return m_elapsed; }
    bool IsRunning() const { return m_running; }
    float Target() const { return m_target; }

    void Update() override;

    static void Describe(TypeDescriptor<Timer>& d);

private:
    bool m_running = false;
    float m_target = 0.0f;
    float m_elapsed = 0.0f;
    bool m_destroyOnFinished = false;
    bool m_useScaledTime = false;
};

} // namespace tw
