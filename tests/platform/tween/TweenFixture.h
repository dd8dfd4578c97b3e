#pragma once

#include "platform/tween/TweenService.h"

#include <gtest/gtest.h>

namespace tw::test
{

// A private tween service and a few plain values for tweens to drive.
class TweenFixture : public ::testing::Test
{
protected:
    TweenFixture() { m_tweens.SetDefaultEase(Ease::Linear); }

    // Linear tween of m_x to `end` over `duration` seconds.
    Tween TweenX(float end, float duration)
    {
        return m_tweens.To([this] { return m_x; }, [this](float v) { m_x = v; }, end, duration);
    }
    Tween TweenY(float end, float duration)
    {
        return m_tweens.To([this] { return m_y; }, [this](float v) { m_y = v; }, end, duration);
    }
    // Advances scaled and real time alike.
    void Step(float dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_tweens.Update(dt, dt);
        }
    }

    TweenService m_tweens;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

} // namespace tw::test
