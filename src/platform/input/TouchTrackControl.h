#pragma once

#include "platform/math/Rect.h"

#include <cstdint>

namespace tw
{

class InputSystem;

// Turns a finger dragged inside a rectangle of the screen into the left stick's vertical axis of
// the input system: a touch that begins inside the active area is tracked until it lifts, and
// every frame it moves the axis reads its vertical movement in that frame × Scale() (pixels, +y up;
// a negative scale flips the direction). Touches that begin outside the area are ignored, even if
// they move into it, and so are touches another control already claimed (the control created first
// claims first). Frames in which the tracked finger does not move read 0.
//
// The control registers with its input system while it lives (at most
// InputSystem::MAX_TRACK_CONTROLS at once; further ones log an error and stay inert). Owners create
// it at start-up and destroy it with themselves; the input system must outlive it or be destroyed
// first, which detaches it.
class TouchTrackControl
{
public:
    static constexpr std::int64_t NO_FINGER = INT64_MIN;

    explicit TouchTrackControl(InputSystem& system);
    TouchTrackControl();
    ~TouchTrackControl();
    TouchTrackControl(const TouchTrackControl&) = delete;
    TouchTrackControl& operator=(const TouchTrackControl&) = delete;

    // In screen pixels from the bottom-left; an empty rectangle takes no touch.
    void SetActiveArea(const Rect& pixels) { m_area = pixels; }
    const Rect& ActiveArea() const { return m_area; }
    void SetScale(float scale) { m_scale = scale; }
    float Scale() const { return m_scale; }

    bool IsTracking() const { return m_finger != NO_FINGER; }
    std::int64_t TrackedFinger() const { return m_finger; }

private:
    friend class InputSystem;

    enum class TouchEvent
    {
        Began,
        Moved,
        Lifted
    };
    // One touch event as it arrives; `moved` is the movement it carries.
    // True when the control claims a touch that began (later controls then do not see it).
    bool OnTouchEvent(TouchEvent kind, std::int64_t finger, float x, float y, float movedY);

    InputSystem* m_system = nullptr;
    Rect m_area;
    float m_scale = 1.0f;
    std::int64_t m_finger = NO_FINGER;
};

} // namespace tw
