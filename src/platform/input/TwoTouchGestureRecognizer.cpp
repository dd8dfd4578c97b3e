/*
 * Drives a two-finger gesture's state from the touch callbacks: landing takes the baseline, moves
 * go through Measure and a lift settles the outcome. Began and the first Executing fall on
 * separate moves.
 */
#include "platform/input/TwoTouchGestureRecognizer.h"

namespace tw
{

void TwoTouchGestureRecognizer::TouchesBegan()
{
    CalculateFocus(true);
    m_measuring = TrackedTouchCountIsWithinRange();
    if (m_measuring && State() == GestureRecognizerState::Possible)
    {
        StartMeasuring(TrackedTouch(0).position, TrackedTouch(1).position);
    }
}

void TwoTouchGestureRecognizer::TouchesMoved()
{
    CalculateFocus(false);
    const GestureRecognizerState state = State();
    if (!m_measuring || !TrackedTouchCountIsWithinRange() ||
        (state != GestureRecognizerState::Possible && state != GestureRecognizerState::Began &&
         state != GestureRecognizerState::Executing))
    {
        return;
    }
    // Called in all three states, because Measure also stores the update's result; its answer
    // matters only while Possible.
    const bool enough = Measure(TrackedTouch(0).position, TrackedTouch(1).position);
    if (state == GestureRecognizerState::Possible)
    {
        if (enough)
        {
            SetState(GestureRecognizerState::Began);
        }
        return;
    }
    SetState(GestureRecognizerState::Executing);
}

void TwoTouchGestureRecognizer::TouchesEnded()
{
    const GestureRecognizerState state = State();
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Executing)
    {
        SetState(GestureRecognizerState::Ended);
    }
    else if (state == GestureRecognizerState::Possible && m_measuring)
    {
        // Only a pair that was being measured can fail; otherwise the state stays Possible.
        SetState(GestureRecognizerState::Failed);
    }
    m_measuring = false;
}

} // namespace tw
