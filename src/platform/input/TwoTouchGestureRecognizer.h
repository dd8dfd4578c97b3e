#pragma once

#include "platform/input/GestureRecognizer.h"

namespace tw
{

// Base of the two-finger gestures (scale and rotate): tracks exactly two touches. It measures a
// value of the pair (their distance, their angle) each move; the gesture begins once that value
// has changed from the one when the second finger landed by more than the subclass's threshold,
// then executes on every move and ends when a finger lifts. Lifting before that fails it.
class TwoTouchGestureRecognizer : public GestureRecognizer
{
public:
    TwoTouchGestureRecognizer()
    {
        MinimumNumberOfTouchesToTrack = 2;
        MaximumNumberOfTouchesToTrack = 2;
    }

protected:
    void TouchesBegan() override;
    void TouchesMoved() override;
    void TouchesEnded() override;

    // The pair's start (or restart), and one move: return whether the change since the start is
    // enough to begin, and store the update's result.
    virtual void StartMeasuring(const Vector2& a, const Vector2& b) = 0;
    virtual bool Measure(const Vector2& a, const Vector2& b) = 0;

private:
    bool m_measuring = false;
};

} // namespace tw
