#include "platform/input/SimulatedInput.h"

#include "platform/input/InputSystem.h"

#include <algorithm>

namespace tw
{

void SimulatedInput::Queue(std::uint64_t frame, const InputEvent& event)
{
    // After every unfed event of the same or an earlier frame, so a frame's events keep their
    // order; an event for a frame already fed goes out with the next Feed.
    const auto at = std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(),
                                     frame, [](std::uint64_t f, const Timed& t) { return f < t.frame; });
    m_events.insert(at, {frame, event});
}

void SimulatedInput::Tap(std::uint64_t frame, std::int64_t finger, Vector2 at, std::uint64_t holdFrames)
{
    Queue(frame, InputEvent::TouchDown(finger, at));
    Queue(frame + holdFrames, InputEvent::TouchUp(finger, at));
}

void SimulatedInput::PressKey(std::uint64_t frame, Key key, std::uint64_t holdFrames)
{
    Queue(frame, InputEvent::KeyDown(key));
    Queue(frame + holdFrames, InputEvent::KeyUp(key));
}

void SimulatedInput::Feed(InputSystem& system, std::uint64_t frame)
{
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
    {
        system.Handle(m_events[m_next].event);
        ++m_next;
    }
}

void SimulatedInput::Clear()
{
    m_events.clear();
    m_next = 0;
}

} // namespace tw
