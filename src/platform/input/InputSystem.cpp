/*
 * Turns raw input events into the keyboard, mouse, touch and controller state that game code reads
 * for one frame. Handle sends each event to a handler, which updates lasting state (held buttons,
 * positions, axes) and marks what changed; NextFrame clears those marks and moves touches on to
 * their next phase. Left mouse events can also run through the touch path, and touch events are
 * passed on to the registered track controls. Controller axes and track controls write one shared
 * vertical stick value, and m_stickSource remembers which wrote last.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Log.h"
#include "platform/input/TouchTrackControl.h"

#include <cmath>

namespace tw
{

namespace
{
// Not owned. Null means that Current() hands out its built-in default.
InputSystem* s_installed = nullptr;

// Stick noise below this does not make a controller the current one.
constexpr float USE_THRESHOLD = 0.2f;

// NotifyTrackControls casts these numbers to TouchTrackControl::TouchEvent, so the order here must
// match that enum.
enum TrackEvent
{
    TRACK_BEGAN,
    TRACK_MOVED,
    TRACK_LIFTED
};
} // namespace

// Track controls hold a pointer back to this system, so it is cleared in case they outlive it.
// Dropping s_installed makes Current() fall back to the default instead of returning a destroyed
// object.
InputSystem::~InputSystem()
{
    for (TouchTrackControl*& control : m_trackControls)
    {
        if (control)
        {
            control->m_system = nullptr;
            control = nullptr;
        }
    }
    if (s_installed == this)
    {
        s_installed = nullptr;
    }
}

InputSystem& InputSystem::Current()
{
    if (s_installed)
    {
        return *s_installed;
    }
    static InputSystem s_default;
    return s_default;
}

void InputSystem::Install(InputSystem* system)
{
    s_installed = system;
}

void InputSystem::Handle(const InputEvent& e)
{
    switch (e.type)
    {
    case InputEventType::KeyDown:
        HandleKey(e.key, true);
        break;
    case InputEventType::KeyUp:
        HandleKey(e.key, false);
        break;
    case InputEventType::MouseButtonDown:
        HandleMouseButton(e.mouseButton, true, e.position, e.fromTouch);
        break;
    case InputEventType::MouseButtonUp:
        HandleMouseButton(e.mouseButton, false, e.position, e.fromTouch);
        break;
    case InputEventType::MouseMove:
        HandleMouseMove(e.position, e.fromTouch);
        break;
    case InputEventType::MouseWheel:
        // For a wheel event the position field holds the scroll amount. Amounts add up within a
        // frame: two events of +1 read as 2.
        m_mouseScroll += e.position;
        break;
    case InputEventType::TouchDown:
        TouchDown(e.id, e.position);
        break;
    case InputEventType::TouchMove:
        TouchMove(e.id, e.position);
        break;
    case InputEventType::TouchUp:
        TouchUp(e.id, e.position, TouchPhase::Ended);
        break;
    case InputEventType::TouchCancel:
        TouchUp(e.id, e.position, TouchPhase::Cancelled);
        break;
    case InputEventType::GamepadAdded:
        GamepadAdded(e.id, e.name);
        break;
    case InputEventType::GamepadRemoved:
        GamepadRemoved(e.id);
        break;
    case InputEventType::GamepadButtonDown:
        GamepadButtonEvent(e.id, e.gamepadButton, true);
        break;
    case InputEventType::GamepadButtonUp:
        GamepadButtonEvent(e.id, e.gamepadButton, false);
        break;
    case InputEventType::GamepadAxisMotion:
        GamepadAxisEvent(e.id, e.gamepadAxis, e.value);
        break;
    case InputEventType::NumTypes:
        break;
    }
}

void InputSystem::NextFrame()
{
    ++m_frame;
    m_keysPressed.reset();
    m_keysReleased.reset();
    m_mousePressed.reset();
    m_mouseReleased.reset();
    m_mouseDelta = Vector2::Zero();
    m_mouseScroll = Vector2::Zero();

    // Closes the gaps left by finished touches in place. kept never runs ahead of i, so no slot is
    // overwritten before it is read, and the touches stay in the order they began.
    int kept = 0;
    for (int i = 0; i < m_touchCount; ++i)
    {
        TouchSlot slot = m_touches[static_cast<size_t>(i)];
        const TouchPhase phase = slot.touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        {
            continue;
        }
        // A tap that began and lifted in frame 5 still reads Began there. This step turns it into
        // Ended or Cancelled for frame 6, and the call after that drops it.
        if (slot.pendingEnd != TouchPhase::NumPhases)
        {
            slot.touch.phase = slot.pendingEnd;
            slot.pendingEnd = TouchPhase::NumPhases;
        }
        else
        {
            slot.touch.phase = TouchPhase::Stationary;
        }
        slot.touch.delta = Vector2::Zero();
        m_touches[static_cast<size_t>(kept++)] = slot;
    }
    m_touchCount = kept;

    for (Gamepad& pad : m_gamepads)
    {
        pad.m_pressed.reset();
        pad.m_released.reset();
    }

    // A drag's value lasts one frame: the frame after its last movement reads 0, as a change.
    if (m_stickSource == StickSource::TrackControl && m_stickY != 0.0f)
    {
        m_stickY = 0.0f;
        m_stickChanged = true;
    }
    else
    {
        m_stickChanged = false;
    }
    // The next track value then replaces the stick value instead of adding to the old frame's sum.
    m_trackFedThisFrame = false;
}

// Only real changes count, so a release of a key that is not held does nothing. A press and
// release within one frame set both the pressed and released flags and leave the key not held.
void InputSystem::HandleKey(Key key, bool down)
{
    const auto i = static_cast<size_t>(key);
    if (key == Key::None || i >= m_keysHeld.size())
    {
        return;
    }
    if (down)
    {
        // Auto-repeat arrives as further downs of a held key: not a new press.
        if (!m_keysHeld[i])
        {
            m_keysHeld[i] = true;
            m_keysPressed[i] = true;
        }
    }
    else if (m_keysHeld[i])
    {
        m_keysHeld[i] = false;
        m_keysReleased[i] = true;
    }
}

void InputSystem::HandleMouseButton(MouseButton button, bool down, Vector2 at, bool fromTouch)
{
    const auto i = static_cast<size_t>(button);
    if (i >= m_mouseHeld.size())
    {
        return;
    }
    // Runs before the held flag changes. On a press the left button is not held yet, so no touch
    // move is sent ahead of the touch down; on a release it is still held, so the touch moves to
    // its last position before it lifts.
    HandleMouseMove(at, fromTouch);
    if (down && !m_mouseHeld[i])
    {
        m_mouseHeld[i] = true;
        m_mousePressed[i] = true;
    }
    else if (!down && m_mouseHeld[i])
    {
        m_mouseHeld[i] = false;
        m_mouseReleased[i] = true;
    }
    // Mouse events made up from a touch are left out, or one finger could count as two touches.
    if (m_mouseActsAsTouch && !fromTouch && button == MouseButton::Left)
    {
        if (down)
        {
            TouchDown(MOUSE_TOUCH_ID, at);
        }
        else
        {
            TouchUp(MOUSE_TOUCH_ID, at, TouchPhase::Ended);
        }
    }
}

void InputSystem::HandleMouseMove(Vector2 at, bool fromTouch)
{
    // Several moves in a frame add up: x going 10, 15, 12 gives +5 and -3, a delta of +2.
    m_mouseDelta += at - m_mousePosition;
    m_mousePosition = at;
    if (m_mouseActsAsTouch && !fromTouch && m_mouseHeld[static_cast<size_t>(MouseButton::Left)])
    {
        TouchMove(MOUSE_TOUCH_ID, at);
    }
}

// Lifted touches stay in the array until NextFrame drops them. Skipping them lets a finger id that
// comes down again in the same frame get a slot of its own.
InputSystem::TouchSlot* InputSystem::FindLiveTouch(std::int64_t id)
{
    for (int i = 0; i < m_touchCount; ++i)
    {
        TouchSlot& slot = m_touches[static_cast<size_t>(i)];
        if (slot.touch.fingerId == id && !slot.lifted)
        {
            return &slot;
        }
    }
    return nullptr;
}

void InputSystem::TouchDown(std::int64_t id, Vector2 at)
{
    if (!m_touchTracking)
    {
        return;
    }
    if (FindLiveTouch(id))
    {
        // A second down for a finger we already track: treat it as movement.
        TouchMove(id, at);
        return;
    }
    // Touches that lifted this frame still take up slots, so they count towards the limit until
    // NextFrame.
    if (m_touchCount >= MAX_TOUCHES)
    {
        return;
    }
    TouchSlot& slot = m_touches[static_cast<size_t>(m_touchCount++)];
    // The slot may hold an old touch, so its lifted and pendingEnd marks must be wiped.
    slot = {};
    slot.touch.fingerId = id;
    slot.touch.phase = TouchPhase::Began;
    slot.touch.position = at;
    slot.touch.startPosition = at;
    NotifyTrackControls(TRACK_BEGAN, id, at, 0.0f);
}

void InputSystem::TouchMove(std::int64_t id, Vector2 at)
{
    TouchSlot* slot = m_touchTracking ? FindLiveTouch(id) : nullptr;
    if (!slot)
    {
        return;
    }
    const Vector2 moved = at - slot->touch.position;
    slot->touch.delta += moved;
    slot->touch.position = at;
    // A touch that moves in its first frame keeps reading Began, so readers don't miss the start;
    // the movement still shows in delta.
    if (slot->touch.phase != TouchPhase::Began)
    {
        slot->touch.phase = TouchPhase::Moved;
    }
    NotifyTrackControls(TRACK_MOVED, id, at, moved.y);
}

void InputSystem::TouchUp(std::int64_t id, Vector2 at, TouchPhase endPhase)
{
    TouchSlot* slot = m_touchTracking ? FindLiveTouch(id) : nullptr;
    if (!slot)
    {
        return;
    }
    const Vector2 moved = at - slot->touch.position;
    slot->touch.delta += moved;
    slot->touch.position = at;
    slot->lifted = true;
    if (slot->touch.phase == TouchPhase::Began)
    {
        slot->pendingEnd = endPhase;
    }
    else
    {
        slot->touch.phase = endPhase;
    }
    // The lift can arrive at a new height. Controls get that last stretch as a move before they
    // hear of the lift, so it isn't lost from the drag.
    if (moved.y != 0.0f)
    {
        NotifyTrackControls(TRACK_MOVED, id, at, moved.y);
    }
    NotifyTrackControls(TRACK_LIFTED, id, at, 0.0f);
}

// Switching off drops the touches at once, without an Ended phase. Controls must let go of their
// finger here, because its lift will be ignored and never reach them. After switching back on, a
// finger that stayed down is ignored until it lands again.
void InputSystem::SetTouchTrackingEnabled(bool enabled)
{
    m_touchTracking = enabled;
    if (!enabled)
    {
        m_touchCount = 0;
        for (TouchTrackControl* control : m_trackControls)
        {
            if (control)
            {
                control->m_finger = TouchTrackControl::NO_FINGER;
            }
        }
    }
}

Gamepad* InputSystem::FindPad(std::int64_t instanceId)
{
    for (Gamepad& pad : m_gamepads)
    {
        if (pad.m_connected && pad.m_instanceId == instanceId)
        {
            return &pad;
        }
    }
    return nullptr;
}

const Gamepad* InputSystem::FindGamepad(std::int64_t instanceId) const
{
    // FindPad changes nothing, so casting const away only shares the search; the result is handed
    // out as const again.
    return const_cast<InputSystem*>(this)->FindPad(instanceId);
}

int InputSystem::GamepadCount() const
{
    int n = 0;
    for (const Gamepad& pad : m_gamepads)
    {
        n += pad.m_connected ? 1 : 0;
    }
    return n;
}

// Picks the connected controller with the highest use number, or null if there is none. With pads
// last used at 3 and 7, the second wins. Each use takes a fresh number from m_useCounter, so
// connected pads don't tie.
const Gamepad* InputSystem::CurrentGamepad() const
{
    const Gamepad* best = nullptr;
    for (const Gamepad& pad : m_gamepads)
    {
        if (pad.m_connected && (!best || pad.m_lastUsed > best->m_lastUsed))
        {
            best = &pad;
        }
    }
    return best;
}

void InputSystem::GamepadAdded(std::int64_t instanceId, const char* name)
{
    // A repeated report of a known controller must not reset its held buttons and axes.
    if (FindPad(instanceId))
    {
        return;
    }
    for (Gamepad& pad : m_gamepads)
    {
        if (!pad.m_connected)
        {
            pad = Gamepad{};
            pad.m_connected = true;
            pad.m_instanceId = instanceId;
            pad.m_name = name ? name : "Game controller";
            // Connecting counts as a use, so a new controller becomes the current one straight
            // away.
            pad.m_lastUsed = ++m_useCounter;
            Log::Info(Concat("game controller connected: ", pad.m_name));
            return;
        }
    }
    Log::Warning(Concat("game controller '", name ? name : "?", "' ignored: ", MAX_GAMEPADS,
                        " controllers are already connected"));
}

void InputSystem::GamepadRemoved(std::int64_t instanceId)
{
    if (Gamepad* pad = FindPad(instanceId))
    {
        Log::Info(Concat("game controller disconnected: ", pad->m_name));
        *pad = Gamepad{};
    }
}

// Only a new press counts as use; letting go of a button doesn't make a controller current.
void InputSystem::GamepadButtonEvent(std::int64_t instanceId, GamepadButton button, bool down)
{
    Gamepad* pad = FindPad(instanceId);
    const auto i = static_cast<size_t>(button);
    if (!pad || i >= static_cast<size_t>(Gamepad::NUM_BUTTONS))
    {
        return;
    }
    if (down && !pad->m_held[i])
    {
        pad->m_held[i] = true;
        pad->m_pressed[i] = true;
        pad->m_lastUsed = ++m_useCounter;
    }
    else if (!down && pad->m_held[i])
    {
        pad->m_held[i] = false;
        pad->m_released[i] = true;
    }
}

void InputSystem::GamepadAxisEvent(std::int64_t instanceId, GamepadAxis axis, float value)
{
    Gamepad* pad = FindPad(instanceId);
    const auto i = static_cast<int>(axis);
    // NaN and infinite values are dropped here, before they can reach the axes or the stick value.
    if (!pad || i < 0 || i >= Gamepad::NUM_AXES || !std::isfinite(value))
    {
        return;
    }
    pad->m_axes[i] = value;
    if (std::fabs(value) > USE_THRESHOLD)
    {
        pad->m_lastUsed = ++m_useCounter;
    }
    // Checked after the use number is updated, so a push that makes this pad current also takes
    // effect in the same event. If another pad is current, LeftY at 0.5 takes over the stick,
    // while 0.1 is only stored in the axes. The current pad's small values do pass, which lets its
    // stick return to 0.
    if (axis == GamepadAxis::LeftY && pad == CurrentGamepad())
    {
        m_stickY = value;
        m_stickChanged = true;
        m_stickSource = StickSource::Gamepad;
    }
}

// Controls are asked in slot order, and the first one that returns true takes the event; later
// ones don't see it.
void InputSystem::NotifyTrackControls(int kind, std::int64_t finger, Vector2 at, float movedY)
{
    for (TouchTrackControl* control : m_trackControls)
    {
        if (control && control->OnTouchEvent(static_cast<TouchTrackControl::TouchEvent>(kind), finger, at.x,
                                             at.y, movedY))
        {
            return;
        }
    }
}

// The first value in a frame replaces the stick value, even one from a controller, and later ones
// add to it: 0.2 and then 0.3 give 0.5.
void InputSystem::FeedTrackValue(float value)
{
    m_stickY = m_trackFedThisFrame ? m_stickY + value : value;
    m_trackFedThisFrame = true;
    m_stickChanged = true;
    m_stickSource = StickSource::TrackControl;
}

// Takes the first free slot, so a control added after a removal may be asked before older ones.
// When all slots are taken, the control is left unattached and gets no touch events from this
// system.
void InputSystem::AddTrackControl(TouchTrackControl* control)
{
    for (TouchTrackControl*& slot : m_trackControls)
    {
        if (!slot)
        {
            slot = control;
            control->m_system = this;
            return;
        }
    }
    Log::Error(Concat("touch-track control ignored: at most ", MAX_TRACK_CONTROLS, " can be active at once"));
}

void InputSystem::RemoveTrackControl(TouchTrackControl* control)
{
    for (TouchTrackControl*& slot : m_trackControls)
    {
        if (slot == control)
        {
            slot = nullptr;
        }
    }
    // Cleared even when the control held no slot.
    control->m_system = nullptr;
}

} // namespace tw
