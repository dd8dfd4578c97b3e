#pragma once

#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace tw
{

// The game's one way of reading keys, mouse buttons and touches: a static façade over the current
// input system (InputSystem::Current()). "This frame" is the frame being stepped. Without a
// keyboard or a mouse every query about it answers false, and the pointer reads (0, 0, 0).
class InputUtility
{
public:
    static bool IsPressed(Key key) { return Input().IsPressed(key); }
    static bool WasPressedThisFrame(Key key) { return Input().WasPressedThisFrame(key); }
    static bool WasReleasedThisFrame(Key key) { return Input().WasReleasedThisFrame(key); }

    static bool IsPressed(MouseButton button) { return Input().IsPressed(button); }
    static bool WasPressedThisFrame(MouseButton button) { return Input().WasPressedThisFrame(button); }
    static bool WasReleasedThisFrame(MouseButton button) { return Input().WasReleasedThisFrame(button); }

    // (x, y, 0) in screen pixels from the bottom-left.
    static Vector3 MousePosition()
    {
        const Vector2 p = Input().MousePosition();
        return {p.x, p.y, 0.0f};
    }

    // Per-touch tracking; the boot sequence switches it on once.
    static void EnableEnhancedTouchSupport() { Input().SetTouchTrackingEnabled(true); }
    static void DisableEnhancedTouchSupport() { Input().SetTouchTrackingEnabled(false); }

    // Calls onTouch(const Touch&) for every touch of this frame (those that ended in it included),
    // in the order they began. Allocates nothing.
    template <typename F> static void ForeachActiveTouch(F&& onTouch)
    {
        const InputSystem& input = Input();
        for (int i = 0; i < input.TouchCount(); ++i)
        {
            onTouch(input.GetTouch(i));
        }
    }

private:
    static InputSystem& Input() { return InputSystem::Current(); }
};

} // namespace tw
