#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace tw
{

class GameObject;

// One pointer (the mouse, or one finger) as the event system hands it to handlers. Positions are
// screen pixels from the bottom-left. Valid only during the call.
struct PointerEventData
{
    static constexpr std::int64_t MOUSE_ID = -1; // the mouse (InputSystem::MOUSE_TOUCH_ID)

    std::int64_t pointerId = MOUSE_ID;
    Vector2 position;
    Vector2 delta;         // movement since the last event of this pointer
    Vector2 pressPosition; // where the press began
    bool dragging = false; // moved beyond the drag threshold since the press
    bool eligibleForClick = false;
    GameObject* pressTarget = nullptr; // the object that took the press, if any
};

} // namespace tw
