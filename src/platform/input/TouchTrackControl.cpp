/*
 * Follows one finger at a time, from a touch beginning in the active area until it lifts, and
 * feeds its scaled vertical movement to the input system.
 */
#include "platform/input/TouchTrackControl.h"

#include "platform/input/InputSystem.h"

namespace tw
{

TouchTrackControl::TouchTrackControl(InputSystem& system)
{
    system.AddTrackControl(this);
}

TouchTrackControl::TouchTrackControl() : TouchTrackControl(InputSystem::Current()) {}

TouchTrackControl::~TouchTrackControl()
{
    // Null if the input system never attached this control or has detached it.
    if (m_system)
    {
        m_system->RemoveTrackControl(this);
    }
}

bool TouchTrackControl::OnTouchEvent(TouchEvent kind, std::int64_t finger, float x, float y, float movedY)
{
    switch (kind)
    {
    case TouchEvent::Began:
        if (!IsTracking() && m_area.Contains({x, y}))
        {
            m_finger = finger;
            return true;
        }
        break;
    case TouchEvent::Moved:
        // The area is not checked again, so a tracked finger may leave it.
        if (finger == m_finger && m_system)
        {
            m_system->FeedTrackValue(movedY * m_scale);
        }
        break;
    case TouchEvent::Lifted:
        if (finger == m_finger)
        {
            m_finger = NO_FINGER;
        }
        break;
    }
    return false;
}

} // namespace tw
