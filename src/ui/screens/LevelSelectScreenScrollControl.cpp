/*
 * Gathers touch, mouse, stick, keyboard and d-pad into one Input per frame for the scroll
 * controller. RefreshArea first fits the touch control's active area and scale to the current
 * screen, and the mouse drag then uses the same area and the same unit scale. Drag state is
 * carried between frames in m_mouseDragging and m_mouseY, so ReadInput must run once in each
 * frame.
 */
#include "ui/screens/LevelSelectScreenScrollControl.h"

#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchTrackControl.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace tw
{

LevelSelectScreenScrollControl::LevelSelectScreenScrollControl() = default;
LevelSelectScreenScrollControl::~LevelSelectScreenScrollControl() = default;

void LevelSelectScreenScrollControl::Describe(TypeDescriptor<LevelSelectScreenScrollControl>& d)
{
    d.Field("m_rightControlsAllowance", &LevelSelectScreenScrollControl::m_rightControlsAllowance);
}

void LevelSelectScreenScrollControl::Awake()
{
    m_trackControl = std::make_unique<TouchTrackControl>(InputSystem::Current());
    RefreshArea();
}

void LevelSelectScreenScrollControl::OnDisable()
{
    // Ends the drag, so that enabling the component again does not resume it from an old mouse
    // position.
    m_mouseDragging = false;
}

// Inverts the scroll root's world scale: at a scale of 2, a drag of 30 pixels moves the pages 15
// units. Without a root, or with a scale that is not positive, pixels count as units.
float LevelSelectScreenScrollControl::UnitsPerPixel() const
{
    const RectTransform* root = m_scrollRoot.Get();
    const float pixelsPerUnit = root ? root->GetTransform().LossyScale().y : 1.0f;
    return pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
}

void LevelSelectScreenScrollControl::RefreshArea()
{
    const int width = Screen::Width();
    const int height = Screen::Height();
    // The strip grows with screen height: 200 units on a 3840 x 2160 screen are 400 pixels,
    // leaving an active area 3440 pixels wide. The fmax below keeps the width from going negative
    // on a very narrow window.
    const float allowance = m_rightControlsAllowance * static_cast<float>(height) / REFERENCE_HEIGHT;
    if (m_trackControl)
    {
        m_trackControl->SetActiveArea(Rect(0.0f, 0.0f, std::fmax(0.0f, static_cast<float>(width) - allowance),
                                           static_cast<float>(height)));
        m_trackControl->SetScale(UnitsPerPixel());
    }
    m_areaWidth = width;
    m_areaHeight = height;
}

LevelSelectScreenScrollController::Input LevelSelectScreenScrollControl::ReadInput()
{
    // The screen size and the canvas scale can change with the window.
    RefreshArea();
    const InputSystem& input = InputSystem::Current();
    LevelSelectScreenScrollController::Input out;

    if (!input.MouseActsAsTouch() && input.HasMouse())
    {
        const Vector2 mouse = input.MousePosition();
        // Only the press is tested against the area; a drag begun inside it goes on when the mouse
        // leaves. Storing y here makes the movement of the press frame zero.
        if (input.WasPressedThisFrame(MouseButton::Left) && m_trackControl &&
            m_trackControl->ActiveArea().Contains(mouse))
        {
            m_mouseDragging = true;
            m_mouseY = mouse.y;
        }
        if (m_mouseDragging)
        {
            const float moved = (mouse.y - m_mouseY) * UnitsPerPixel();
            m_mouseY = mouse.y;
            if (moved != 0.0f)
            {
                out.axisChanged = true;
                out.axis = moved;
            }
            // The release is checked after the movement is taken, so the last stretch of the drag
            // still counts.
            if (!input.IsPressed(MouseButton::Left))
            {
                m_mouseDragging = false;
            }
        }
        const float wheel = input.MouseScroll().y;
        // Only the sign of the wheel is used, so a fast spin still gives one page per frame.
        if (wheel > 0.0f)
        {
            out.pageStep = 1;
        }
        else if (wheel < 0.0f)
        {
            out.pageStep = -1;
        }
    }
    // The stick is read only when the mouse gave no movement, so the two are not added together.
    if (!out.axisChanged && input.LeftStickVerticalChangedThisFrame())
    {
        out.axisChanged = true;
        out.axis = input.LeftStickVertical();
    }
    out.pointerDown = m_mouseDragging || input.TouchCount() > 0;

    const Gamepad* pad = input.CurrentGamepad();
    const auto padPressed = [pad](GamepadButton b)
    {
        return pad && pad->WasPressedThisFrame(b);
    };
    // Keys and the d-pad come last and replace a wheel step from the same frame; up wins when both
    // directions are pressed.
    if (input.WasPressedThisFrame(Key::UpArrow) || input.WasPressedThisFrame(Key::PageUp) ||
        padPressed(GamepadButton::DpadUp))
    {
        out.pageStep = 1;
    }
    else if (input.WasPressedThisFrame(Key::DownArrow) || input.WasPressedThisFrame(Key::PageDown) ||
             padPressed(GamepadButton::DpadDown))
    {
        out.pageStep = -1;
    }
    return out;
}

} // namespace tw
