#pragma once

#include <array>

namespace tw
{

// Holds a frame rate by moving the 3D cameras' render scale (the fraction of the window's width
// and height they draw at) between a minimum and 1.0, never above. It reads the median of the last
// few frame times, so one or two slow frames (a spike) change nothing:
// - above the frame budget by more than 5 %, it steps down at once, by as many steps as the
//   overshoot asks for (drawing cost taken as growing with the pixel count, the scale squared);
// - below 80 % of the budget for half a second, it steps up by one; a step up that has to be taken
//   back within a second doubles the wait before the next one (up to eight seconds), so the
//   picture does not pump between two scales.
// Scales move in steps of STEP counted down from 1.0, so the off-screen targets come in a few
// sizes only. Frame times are the seconds a frame kept the machine busy (not the wait for its
// turn). Main thread only; no allocation.
class DynamicResolution
{
public:
    static constexpr float STEP = 0.05f;
    static constexpr int MEDIAN_FRAMES = 5;
    static constexpr float OVER_BUDGET = 1.05f;
    static constexpr float UNDER_BUDGET = 0.8f;
    static constexpr float UP_WAIT_SECONDS = 0.5f;
    static constexpr float MAX_UP_WAIT_SECONDS = 8.0f;
    static constexpr float TAKEN_BACK_SECONDS = 1.0f;

    // Clamped to [STEP, 1]; the scale moves into the new range at once.
    void SetRange(float minimum, float maximum = 1.0f);
    float Minimum() const { return m_min; }
    // Frames per second to hold; values below 1 are ignored.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return m_targetFps; }
    // Starts again at `scale` (clamped to the range) with no history.
    void Reset(float scale = 1.0f);

    // One finished frame; returns the scale for the next one. Non-finite or negative times are
    // ignored.
    float Update(float frameSeconds);
    float Scale() const { return m_scale; }

private:
    float Quantise(float scale) const;
    void ClearHistory();

    float m_min = 0.5f;
    float m_max = 1.0f;
    float m_scale = 1.0f;
    int m_targetFps = 60;
    std::array<float, MEDIAN_FRAMES> m_recent{};
    int m_recentCount = 0;
    int m_recentNext = 0;
    float m_underSeconds = 0.0f; // time in a row below UNDER_BUDGET
    float m_upWaitSeconds = UP_WAIT_SECONDS;
    float m_sinceUpSeconds = -1.0f; // time since the last step up, negative when none is recent
};

} // namespace tw
