#pragma once

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

#include <cstdint>

namespace tw
{

enum class InputEventType
{
    KeyDown,
    KeyUp,
    MouseButtonDown,
    MouseButtonUp,
    MouseMove,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    GamepadAdded,
    GamepadRemoved,
    GamepadButtonDown,
    GamepadButtonUp,
    GamepadAxisMotion,
    NumTypes
};

// One raw input event, free of any backend: the SDL backend translates SDL events into these, and
// tests, replays and the headless front end make them directly. A plain value; `name` (a game
// controller's name on GamepadAdded) must stay valid only while the event is handled.
struct InputEvent
{
    InputEventType type = InputEventType::KeyDown;
    Key key = Key::None;
    MouseButton mouseButton = MouseButton::Left;
    GamepadButton gamepadButton = GamepadButton::South;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    std::int64_t id = 0;    // finger id of touches; instance id of game controllers
    Vector2 position;       // pixels from the bottom-left; the scroll amount of MouseWheel
    float value = 0.0f;     // axis value
    bool fromTouch = false; // a mouse event the platform made up from a touch
    const char* name = nullptr;

    static InputEvent KeyDown(Key k) { return WithKey(InputEventType::KeyDown, k); }
    static InputEvent KeyUp(Key k) { return WithKey(InputEventType::KeyUp, k); }
    static InputEvent MouseDown(MouseButton b, Vector2 at)
    {
        return WithMouse(InputEventType::MouseButtonDown, b, at);
    }
    static InputEvent MouseUp(MouseButton b, Vector2 at)
    {
        return WithMouse(InputEventType::MouseButtonUp, b, at);
    }
    static InputEvent MouseMove(Vector2 at)
    {
        return WithMouse(InputEventType::MouseMove, MouseButton::Left, at);
    }
    static InputEvent MouseWheel(Vector2 scroll)
    {
        return WithMouse(InputEventType::MouseWheel, MouseButton::Left, scroll);
    }
    static InputEvent TouchDown(std::int64_t finger, Vector2 at)
    {
        return WithTouch(InputEventType::TouchDown, finger, at);
    }
    static InputEvent TouchMove(std::int64_t finger, Vector2 at)
    {
        return WithTouch(InputEventType::TouchMove, finger, at);
    }
    static InputEvent TouchUp(std::int64_t finger, Vector2 at)
    {
        return WithTouch(InputEventType::TouchUp, finger, at);
    }
    static InputEvent TouchCancel(std::int64_t finger, Vector2 at)
    {
        return WithTouch(InputEventType::TouchCancel, finger, at);
    }
    static InputEvent GamepadAdded(std::int64_t instance, const char* padName = nullptr)
    {
        InputEvent e;
        e.type = InputEventType::GamepadAdded;
        e.id = instance;
        e.name = padName;
        return e;
    }
    static InputEvent GamepadRemoved(std::int64_t instance)
    {
        InputEvent e;
        e.type = InputEventType::GamepadRemoved;
        e.id = instance;
        return e;
    }
    static InputEvent GamepadButtonDown(std::int64_t instance, GamepadButton b)
    {
        return WithPadButton(InputEventType::GamepadButtonDown, instance, b);
    }
    static InputEvent GamepadButtonUp(std::int64_t instance, GamepadButton b)
    {
        return WithPadButton(InputEventType::GamepadButtonUp, instance, b);
    }
    static InputEvent GamepadAxisMotion(std::int64_t instance, GamepadAxis a, float v)
    {
        InputEvent e;
        e.type = InputEventType::GamepadAxisMotion;
        e.id = instance;
        e.gamepadAxis = a;
        e.value = v;
        return e;
    }

private:
    static InputEvent WithKey(InputEventType t, Key k)
    {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent WithMouse(InputEventType t, MouseButton b, Vector2 at)
    {
        InputEvent e;
        e.type = t;
        e.mouseButton = b;
        e.position = at;
        return e;
    }
    static InputEvent WithTouch(InputEventType t, std::int64_t finger, Vector2 at)
    {
        InputEvent e;
        e.type = t;
        e.id = finger;
        e.position = at;
        return e;
    }
    static InputEvent WithPadButton(InputEventType t, std::int64_t instance, GamepadButton b)
    {
        InputEvent e;
        e.type = t;
        e.id = instance;
        e.gamepadButton = b;
        return e;
    }
};

} // namespace tw
