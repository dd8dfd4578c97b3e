#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace tw
{

// Phases of a touch, one per frame: Began in the frame the finger lands, then Moved or Stationary,
// and Ended (lifted) or Cancelled (taken away by the system) in its last frame.
enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Cancelled,
    NumPhases
};

// One active touch. Positions are screen pixels from the bottom-left corner, like every screen
// coordinate of the engine.
struct Touch
{
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 startPosition;
    Vector2 delta; // movement during this frame
};

} // namespace tw
