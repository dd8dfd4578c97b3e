#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace tw
{

// Game-controller buttons by position, as SDL's controller database lays them out: South is the
// bottom face button (A on most pads), East the right one (B). Action1 and Action2 name the first
// and second action buttons; Back is the select/back/view button.
enum class GamepadButton
{
    South,
    East,
    West,
    North,
    Back,
    Start,
    Guide,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    NumButtons,
    Action1 = South,
    Action2 = East,
};

// Sticks read -1..1 with +Y up and +X right; triggers read 0..1.
enum class GamepadAxis
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    NumAxes
};

// One connected game controller as the input system sees it within a frame.
class Gamepad
{
public:
    static constexpr int NUM_BUTTONS = static_cast<int>(GamepadButton::NumButtons);
    static constexpr int NUM_AXES = static_cast<int>(GamepadAxis::NumAxes);

    // The backend's id for this controller (SDL's joystick instance id); stable while connected.
    std::int64_t InstanceId() const { return m_instanceId; }
    const std::string& Name() const { return m_name; }

    bool IsPressed(GamepadButton b) const { return m_held[Index(b)]; }
    bool WasPressedThisFrame(GamepadButton b) const { return m_pressed[Index(b)]; }
    bool WasReleasedThisFrame(GamepadButton b) const { return m_released[Index(b)]; }
    float Axis(GamepadAxis a) const { return m_axes[static_cast<int>(a)]; }

private:
    friend class InputSystem;

    static int Index(GamepadButton b) { return static_cast<int>(b); }

    std::int64_t m_instanceId = -1;
    std::string m_name;
    std::bitset<NUM_BUTTONS> m_held;
    std::bitset<NUM_BUTTONS> m_pressed;
    std::bitset<NUM_BUTTONS> m_released;
    float m_axes[NUM_AXES] = {};
    std::uint64_t m_lastUsed = 0;
    bool m_connected = false;
};

} // namespace tw
