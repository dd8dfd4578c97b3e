/*
 * Merges pointers, an arrow key and a gamepad shoulder into one press and one release of a
 * coloured control. Each source changes its own state first and then calls SourceDown or SourceUp,
 * which read the combined count to decide whether the element controller hears of it. Update polls
 * the keyboard and gamepad before it refreshes the face, so the face can show a press made in the
 * same frame. Awake enters each button in a shared list, which FindActive searches by colour.
 */
#include "ui/screens/InteractiveElementButton.h"

#include "elements/InteractiveElementController.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <vector>

namespace tw
{

namespace
{
// Every button that exists, for the replays' lookup; a handful at most.
std::vector<Ref<InteractiveElementButton>>& Buttons()
{
    static std::vector<Ref<InteractiveElementButton>> s_buttons;
    return s_buttons;
}

// The game controller's element controller (the one awoken last); looked up rather than asked of
// GameController::Instance(), which would create a game where a test or tool has none.
InteractiveElementController* Controller()
{
    return InteractiveElementController::Instance();
}
} // namespace

void InteractiveElementButton::Describe(TypeDescriptor<InteractiveElementButton>& d)
{
    d.Field("m_elementType", &InteractiveElementButton::m_elementType);
    d.Field("m_face", &InteractiveElementButton::m_face);
    d.Field("m_pressedSprite", &InteractiveElementButton::m_pressedSprite);
    d.Field("m_binding", &InteractiveElementButton::m_binding);
}

InteractiveElementButton* InteractiveElementButton::FindActive(InteractiveElementType type)
{
    for (const Ref<InteractiveElementButton>& ref : Buttons())
    {
        InteractiveElementButton* button = ref.Get();
        if (button && button->m_elementType == type && button->Usable())
        {
            return button;
        }
    }
    return nullptr;
}

void InteractiveElementButton::Awake()
{
    std::vector<Ref<InteractiveElementButton>>& buttons = Buttons();
    // Entries that no longer refer to a button are dropped here, so the list doesn't grow as
    // buttons come and go.
    std::erase_if(buttons, [](const Ref<InteractiveElementButton>& ref) { return !ref; });
    buttons.emplace_back(this);
}

bool InteractiveElementButton::Usable() const
{
    return IsActiveAndEnabled();
}

void InteractiveElementButton::OnDown()
{
    if (!Usable())
    {
        return;
    }
    if (InteractiveElementController* controller = Controller())
    {
        controller->Pressed(m_elementType);
    }
    OnDownNotify.Raise();
}

void InteractiveElementButton::OnUp()
{
    if (!Usable())
    {
        return;
    }
    if (InteractiveElementController* controller = Controller())
    {
        controller->Released(m_elementType);
    }
}

void InteractiveElementButton::SourceDown()
{
    // The count already includes the source that just went down, so 1 means it is the first. With
    // the arrow key held, a finger makes it 2 and sends nothing. Letting go of the key leaves 1,
    // and lifting the finger reaches 0, which calls OnUp.
    if (HeldSources() == 1)
    {
        OnDown();
    }
}

void InteractiveElementButton::SourceUp()
{
    if (HeldSources() == 0)
    {
        OnUp();
    }
}

void InteractiveElementButton::OnPointerDown(const PointerEventData&)
{
    ++m_pointersDown;
    SourceDown();
}

void InteractiveElementButton::OnPointerUp(const PointerEventData&)
{
    if (m_pointersDown == 0)
    {
        return; // the press began before the button was last disabled
    }
    --m_pointersDown;
    SourceUp();
}

void InteractiveElementButton::OnDisable()
{
    // The sources are cleared without SourceUp, so no Released goes out from here. The -1 matches
    // neither face state, which makes RefreshFace set the sprite again after the button is
    // enabled.
    m_pointersDown = 0;
    m_keyDown = false;
    m_padDown = false;
    m_shownPressed = -1;
}

void InteractiveElementButton::MirrorKeyboardAndPad(const InputSystem& input)
{
    const bool red = m_elementType == InteractiveElementType::Red;
    const Key key = red ? Key::LeftArrow : Key::RightArrow;
    if (input.WasPressedThisFrame(key) && !m_keyDown)
    {
        m_keyDown = true;
        SourceDown();
    }
    // The m_keyDown test drops a release whose press was forgotten by OnDisable. Without it the
    // count would still be 0 and OnUp would run for a press this button no longer holds.
    if (input.WasReleasedThisFrame(key) && m_keyDown)
    {
        m_keyDown = false;
        SourceUp();
    }
    const Gamepad* pad = input.CurrentGamepad();
    const bool padHeld =
        pad != nullptr && pad->IsPressed(red ? GamepadButton::LeftShoulder : GamepadButton::RightShoulder);
    // The gamepad is compared by held state, not by press events as the key is. A shoulder still
    // held when the button is enabled again therefore counts as a new press, and a gamepad that
    // disappears counts as a release.
    if (padHeld != m_padDown)
    {
        m_padDown = padHeld;
        padHeld ? SourceDown() : SourceUp();
    }
}

void InteractiveElementButton::RefreshFace()
{
    if (GameObject* binding = m_binding.Get())
    {
        const bool keyboard = InputSystem::Current().HasKeyboard();
        if (binding->ActiveSelf() != keyboard)
        {
            binding->SetActive(keyboard);
        }
    }
    Image* face = m_face.Get();
    if (face == nullptr)
    {
        return;
    }
    const InteractiveElementController* controller = Controller();
    const int pressed = controller && controller->IsPressed(m_elementType) ? 1 : 0;
    // The sprite is resolved and set only when the state changes, not on each frame. With no
    // controller the control counts as not pressed.
    if (pressed != m_shownPressed)
    {
        m_shownPressed = pressed;
        face->SetOverrideSprite(pressed ? m_pressedSprite.Resolve(&GetGameObject()) : nullptr);
    }
}

void InteractiveElementButton::Update()
{
    MirrorKeyboardAndPad(InputSystem::Current());
    RefreshFace();
}

} // namespace tw
