#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void DynamicResolution::SetRange(float minimum, float maximum)
{
    m_max = std::clamp(std::isfinite(maximum) ? maximum : 1.0f, STEP, 1.0f);
    m_min = std::clamp(std::isfinite(minimum) ? minimum : m_max, STEP, m_max);
    m_scale = Quantise(m_scale);
}

void DynamicResolution::SetTargetFrameRate(int framesPerSecond)
{
    if (framesPerSecond >= 1 && framesPerSecond != m_targetFps)
    {
        m_targetFps = framesPerSecond;
        ClearHistory();
    }
}

void DynamicResolution::Reset(float scale)
{
    m_scale = Quantise(scale);
    m_upWaitSeconds = UP_WAIT_SECONDS;
    m_sinceUpSeconds = -1.0f;
    ClearHistory();
}

void DynamicResolution::ClearHistory()
{
    m_recentCount = 0;
    m_recentNext = 0;
    m_underSeconds = 0.0f;
}

float DynamicResolution::Quantise(float scale) const
{
    // Whole steps down from 1.0, within the range (the range's ends count as steps too).
    const float steps = std::round((1.0f - scale) / STEP);
    return std::clamp(1.0f - steps * STEP, m_min, m_max);
}

float DynamicResolution::Update(float frameSeconds)
{
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f)
    {
        return m_scale;
    }
    m_recent[static_cast<std::size_t>(m_recentNext)] = frameSeconds;
    m_recentNext = (m_recentNext + 1) % MEDIAN_FRAMES;
    m_recentCount = std::min(m_recentCount + 1, MEDIAN_FRAMES);
    if (m_sinceUpSeconds >= 0.0f)
    {
        m_sinceUpSeconds += frameSeconds;
        if (m_sinceUpSeconds > TAKEN_BACK_SECONDS)
        {
            m_sinceUpSeconds = -1.0f; // the step up held
            m_upWaitSeconds = UP_WAIT_SECONDS;
        }
    }
    if (m_recentCount < MEDIAN_FRAMES)
    {
        return m_scale;
    }
    std::array<float, MEDIAN_FRAMES> sorted = m_recent;
    std::nth_element(sorted.begin(), sorted.begin() + MEDIAN_FRAMES / 2, sorted.end());
    const float median = sorted[MEDIAN_FRAMES / 2];
    const float budget = 1.0f / static_cast<float>(m_targetFps);

    if (median > budget * OVER_BUDGET && m_scale > m_min)
    {
        // Cost goes with the pixel count: the scale that fits is this one times the square root
        // of budget over time, and at least one step down.
        const float fits = m_scale * std::sqrt(budget / median);
        const float lower = std::min(Quantise(fits), m_scale - STEP);
        m_scale = std::max(Quantise(lower), m_min);
        if (m_sinceUpSeconds >= 0.0f)
        {
            // The last step up did not hold: wait longer before the next one.
            m_upWaitSeconds = std::min(m_upWaitSeconds * 2.0f, MAX_UP_WAIT_SECONDS);
            m_sinceUpSeconds = -1.0f;
        }
        ClearHistory();
        return m_scale;
    }
    if (median < budget * UNDER_BUDGET && m_scale < m_max)
    {
        m_underSeconds += frameSeconds;
        if (m_underSeconds >= m_upWaitSeconds)
        {
            m_scale = Quantise(m_scale + STEP);
            m_sinceUpSeconds = 0.0f;
            ClearHistory();
        }
        return m_scale;
    }
    m_underSeconds = 0.0f;
    return m_scale;
}

} // namespace tw
