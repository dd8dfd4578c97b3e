#pragma once

#include "platform/input/TwoTouchGestureRecognizer.h"

namespace tw
{

// A twist: two fingers turning about each other. Begins when the line between them has turned by
// THRESHOLD_DEGREES; each update's RotationRadiansDelta is the turn since the previous update,
// anticlockwise on screen positive.
class RotateGestureRecognizer : public TwoTouchGestureRecognizer
{
public:
    static constexpr float THRESHOLD_DEGREES = 2.0f;

    float RotationRadiansDelta() const { return m_delta; }

protected:
    void StartMeasuring(const Vector2& a, const Vector2& b) override;
    bool Measure(const Vector2& a, const Vector2& b) override;

private:
    float m_startAngle = 0.0f;
    float m_previousAngle = 0.0f;
    float m_delta = 0.0f;
};

} // namespace tw
