#pragma once

#include "platform/input/TwoTouchGestureRecognizer.h"

namespace tw
{

// A pinch: two fingers moving apart or together. Begins when their distance has changed by
// THRESHOLD_UNITS; each update's ScaleMultiplier is the distance now over the distance at the
// previous update (above 1 when spreading).
class ScaleGestureRecognizer : public TwoTouchGestureRecognizer
{
public:
    static constexpr float THRESHOLD_UNITS = 0.15f;

    float ScaleMultiplier() const { return m_scaleMultiplier; }

protected:
    void StartMeasuring(const Vector2& a, const Vector2& b) override;
    bool Measure(const Vector2& a, const Vector2& b) override;

private:
    float m_startDistance = 0.0f;
    float m_previousDistance = 0.0f;
    float m_scaleMultiplier = 1.0f;
};

} // namespace tw
