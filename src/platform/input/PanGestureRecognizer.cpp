/*
 * Moves a drag through its states as touches land, move and lift, measuring how far their focus
 * has travelled since it was last reset.
 */
#include "platform/input/PanGestureRecognizer.h"

#include <cmath>

namespace tw
{

void PanGestureRecognizer::TouchesBegan()
{
    CalculateFocus(true);
}

void PanGestureRecognizer::TouchesMoved()
{
    CalculateFocus(false);
    const GestureRecognizerState state = State();
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Executing)
    {
        SetState(GestureRecognizerState::Executing);
        return;
    }
    if (state != GestureRecognizerState::Possible)
    {
        return;
    }
    if (!TrackedTouchCountIsWithinRange())
    {
        SetState(GestureRecognizerState::Failed);
        return;
    }
    // The shorter screen side is 10 units, so on a screen 1000 pixels across that side, 0.2 units
    // is 20 pixels.
    const float moved = DistanceToUnits(std::hypot(DistanceX(), DistanceY()));
    if (moved >= THRESHOLD_UNITS)
    {
        SetState(GestureRecognizerState::Began);
    }
}

void PanGestureRecognizer::TouchesEnded()
{
    const GestureRecognizerState state = State();
    if (state == GestureRecognizerState::Began || state == GestureRecognizerState::Executing)
    {
        // Updates the focus before the report, so StateUpdated handlers don't read the previous
        // move's values.
        CalculateFocus(false);
        SetState(GestureRecognizerState::Ended);
    }
    else if (state == GestureRecognizerState::Possible)
    {
        SetState(GestureRecognizerState::Failed);
    }
}

} // namespace tw
