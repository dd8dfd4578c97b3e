#pragma once

namespace tw
{

// One frame's snapshot of the clocks. Scaled times follow the global time scale; unscaled times
// are real time. During a fixed step, deltaTime reads the fixed step.
struct FrameClock
{
    static constexpr float DEFAULT_FIXED_DELTA_TIME = 1.0f / 60.0f;
    static constexpr int DEFAULT_MAX_FIXED_STEPS_PER_FRAME = 5;

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    float timeScale = 1.0f;
    double time = 0.0;         // scaled seconds since start
    double unscaledTime = 0.0; // real seconds since start
    double fixedTime = 0.0;    // scaled seconds simulated in fixed steps
    int frameCount = 0;
    int fixedStepCount = 0;
    int maxFixedStepsPerFrame = DEFAULT_MAX_FIXED_STEPS_PER_FRAME;
    bool inFixedStep = false;
    float fixedAccumulator = 0.0f;
    // How far the frame lies between the last fixed step and the next, in [0, 1): renderers
    // interpolate body poses by it.
    float interpolation = 0.0f;
};

// Static access to the current world's clock, for game code.
class Time
{
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    // Negative scales are refused (clamped to 0).
    static void SetTimeScale(float scale);
    static double TimeSinceStart();
    static double RealtimeSinceStart();
    static int FrameCount();
    static bool InFixedStep();
};

} // namespace tw
