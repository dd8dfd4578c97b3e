#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace tw
{

class TouchTrackControl;

// The state of keyboard, mouse, touches and game controllers for one frame, built from raw input
// events (InputEvent). Knows nothing of SDL: the SDL backend (SdlInput), the simulated source
// (SimulatedInput) and tests all feed it the same events.
//
// Frames: events handled between two frames form the input of the next one. NextFrame() closes a
// frame: "this frame" flags clear, ended touches go, the rest turn Stationary. Added to a World as
// a system, it calls NextFrame from EndOfFrame, so the front end only has to pump its events
// between World::Step calls; without a world, call NextFrame yourself before each frame's events.
//
// Touches: at most MAX_TOUCHES at once (further fingers are ignored). A touch that lands and lifts
// within one frame is reported as Began in that frame and Ended in the next, so a quick tap is never
// lost. With SetMouseActsAsTouch, the left mouse button makes a touch with id MOUSE_TOUCH_ID.
//
// Game controllers: up to MAX_GAMEPADS; CurrentGamepad() is the one connected or used last.
//
// Nothing here allocates per frame, except a controller's name copied when it connects.
// Main thread only.
class InputSystem : public WorldSystem
{
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int MAX_GAMEPADS = 4;
    static constexpr int MAX_TRACK_CONTROLS = 4;
    static constexpr std::int64_t MOUSE_TOUCH_ID = -1;
    static constexpr int NUM_KEYS = static_cast<int>(Key::NumKeys);
    static constexpr int NUM_MOUSE_BUTTONS = static_cast<int>(MouseButton::NumButtons);

    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The input system game code reads: the installed one, or a default created on first use.
    static InputSystem& Current();
    // Makes `system` current (null goes back to the default). The caller keeps ownership and must
    // uninstall it before destroying it.
    static void Install(InputSystem* system);

    void Handle(const InputEvent& event);
    void NextFrame();
    void EndOfFrame(World&) override { NextFrame(); }
    // Frames closed so far.
    std::uint64_t FrameNumber() const { return m_frame; }

    // --- keyboard ---------------------------------------------------------------------------
    // Without a keyboard every key query answers false.
    bool HasKeyboard() const { return m_hasKeyboard; }
    void SetKeyboardPresent(bool present) { m_hasKeyboard = present; }
    bool IsPressed(Key key) const { return m_hasKeyboard && Bit(m_keysHeld, key); }
    bool WasPressedThisFrame(Key key) const { return m_hasKeyboard && Bit(m_keysPressed, key); }
    bool WasReleasedThisFrame(Key key) const { return m_hasKeyboard && Bit(m_keysReleased, key); }

    // --- mouse ------------------------------------------------------------------------------
    // Without a mouse every button query answers false and the position reads (0, 0).
    bool HasMouse() const { return m_hasMouse; }
    void SetMousePresent(bool present) { m_hasMouse = present; }
    bool IsPressed(MouseButton button) const { return m_hasMouse && Bit(m_mouseHeld, button); }
    bool WasPressedThisFrame(MouseButton button) const { return m_hasMouse && Bit(m_mousePressed, button); }
    bool WasReleasedThisFrame(MouseButton button) const { return m_hasMouse && Bit(m_mouseReleased, button); }
    // Pixels from the bottom-left corner.
    Vector2 MousePosition() const { return m_hasMouse ? m_mousePosition : Vector2::Zero(); }
    Vector2 MouseDelta() const { return m_hasMouse ? m_mouseDelta : Vector2::Zero(); }
    // Wheel movement this frame (+y away from the user).
    Vector2 MouseScroll() const { return m_hasMouse ? m_mouseScroll : Vector2::Zero(); }

    // --- touches ----------------------------------------------------------------------------
    // Per-touch tracking; while off, touch events are ignored and no touch is active.
    void SetTouchTrackingEnabled(bool enabled);
    bool TouchTrackingEnabled() const { return m_touchTracking; }
    void SetMouseActsAsTouch(bool on) { m_mouseActsAsTouch = on; }
    bool MouseActsAsTouch() const { return m_mouseActsAsTouch; }
    // The touches of this frame, including those that ended in it, in the order they began.
    int TouchCount() const { return m_touchCount; }
    const Touch& GetTouch(int index) const { return m_touches[static_cast<size_t>(index)].touch; }

    // --- game controllers -------------------------------------------------------------------
    int GamepadCount() const;
    const Gamepad* CurrentGamepad() const;
    const Gamepad* FindGamepad(std::int64_t instanceId) const;

    // The vertical axis of the active device's left stick: the current controller's left stick,
    // or a touch-track control while a finger drags it. "Changed" means a new value was written
    // this frame (a stick moved, a drag moved, or a drag's value fell back to 0).
    float LeftStickVertical() const { return m_stickY; }
    bool LeftStickVerticalChangedThisFrame() const { return m_stickChanged; }

private:
    friend class TouchTrackControl;

    struct TouchSlot
    {
        Touch touch;
        bool lifted = false;                           // no further events belong to it
        TouchPhase pendingEnd = TouchPhase::NumPhases; // lifted in the frame it began
    };
    enum class StickSource
    {
        Gamepad,
        TrackControl
    };

    template <size_t N, typename E> static bool Bit(const std::bitset<N>& bits, E e)
    {
        const auto i = static_cast<size_t>(e);
        return i < N && bits[i];
    }

    void HandleKey(Key key, bool down);
    void HandleMouseButton(MouseButton button, bool down, Vector2 at, bool fromTouch);
    void HandleMouseMove(Vector2 at, bool fromTouch);
    void TouchDown(std::int64_t id, Vector2 at);
    void TouchMove(std::int64_t id, Vector2 at);
    void TouchUp(std::int64_t id, Vector2 at, TouchPhase endPhase);
    TouchSlot* FindLiveTouch(std::int64_t id);
    Gamepad* FindPad(std::int64_t instanceId);
    void GamepadAdded(std::int64_t instanceId, const char* name);
    void GamepadRemoved(std::int64_t instanceId);
    void GamepadButtonEvent(std::int64_t instanceId, GamepadButton button, bool down);
    void GamepadAxisEvent(std::int64_t instanceId, GamepadAxis axis, float value);
    void NotifyTrackControls(int kind, std::int64_t finger, Vector2 at, float movedY);
    void FeedTrackValue(float value);
    void AddTrackControl(TouchTrackControl* control);
    void RemoveTrackControl(TouchTrackControl* control);

    std::bitset<NUM_KEYS> m_keysHeld, m_keysPressed, m_keysReleased;
    std::bitset<NUM_MOUSE_BUTTONS> m_mouseHeld, m_mousePressed, m_mouseReleased;
    Vector2 m_mousePosition, m_mouseDelta, m_mouseScroll;
    std::array<TouchSlot, MAX_TOUCHES> m_touches{};
    int m_touchCount = 0;
    std::array<Gamepad, MAX_GAMEPADS> m_gamepads{};
    std::array<TouchTrackControl*, MAX_TRACK_CONTROLS> m_trackControls{};
    std::uint64_t m_frame = 0;
    std::uint64_t m_useCounter = 0;
    float m_stickY = 0.0f;
    StickSource m_stickSource = StickSource::Gamepad;
    bool m_stickChanged = false;
    bool m_trackFedThisFrame = false;
    bool m_hasKeyboard = true;
    bool m_hasMouse = true;
    bool m_touchTracking = true;
    bool m_mouseActsAsTouch = false;
};

} // namespace tw
