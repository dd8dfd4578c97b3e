#pragma once

#include "platform/input/GestureRecognizer.h"

namespace tw
{

// A drag: begins once the focus of the tracked touches has moved THRESHOLD_UNITS from where they
// landed, executes on every move after that and ends when the touches lift. Touches that lift
// before the threshold fail it; so does a number of touches outside the range.
class PanGestureRecognizer : public GestureRecognizer
{
public:
    static constexpr float THRESHOLD_UNITS = 0.2f;

protected:
    void TouchesBegan() override;
    void TouchesMoved() override;
    void TouchesEnded() override;
};

} // namespace tw
