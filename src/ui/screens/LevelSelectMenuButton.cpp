/*
 * Turns an authored action name into an enum value once, in Awake, and connects the button's click
 * to OnPressed, which passes the press on to the LevelSelectScreen above it in the hierarchy.
 */
#include "ui/screens/LevelSelectMenuButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "ui/screens/LevelSelectScreen.h"

#include <array>
#include <string_view>

namespace tw
{

namespace
{
// The order must match the Action enum, because Awake casts the index straight to it: "Event" at
// index 2 becomes Action::Event.
constexpr std::array<std::string_view, 4> ACTION_NAMES = {"Settings", "Info", "Event", "Back"};
}

void LevelSelectMenuButton::Describe(TypeDescriptor<LevelSelectMenuButton>& d)
{
    d.Field("m_button", &LevelSelectMenuButton::m_button);
    d.Field("m_action", &LevelSelectMenuButton::m_action);
}

void LevelSelectMenuButton::Awake()
{
    // NumActions doubles as the mark for no match. The click is still subscribed in that case, and
    // OnPressed ends in its empty case.
    m_actionValue = Action::NumActions;
    for (size_t i = 0; i < ACTION_NAMES.size(); ++i)
    {
        if (m_action == ACTION_NAMES[i])
        {
            m_actionValue = static_cast<Action>(i);
        }
    }
    if (m_actionValue == Action::NumActions)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no menu action named \"", m_action,
                          "\"; the button does nothing"));
    }
    if (Button* button = m_button.Get())
    {
        m_clickConnection = button->OnClick().Subscribe([this] { OnPressed(); });
    }
}

void LevelSelectMenuButton::OnPressed()
{
    // Looked up on each press, so no pointer to the screen is kept; without such a parent the
    // press is ignored.
    LevelSelectScreen* screen = GetGameObject().GetComponentInParent<LevelSelectScreen>();
    if (!screen)
    {
        return;
    }
    switch (m_actionValue)
    {
    case Action::Settings:
        screen->GotoSettings();
        break;
    case Action::Info:
        screen->GotoInfo();
        break;
    case Action::Event:
        screen->GotoEvent();
        break;
    case Action::Back:
        screen->HandleBackPressed();
        break;
    case Action::NumActions:
        break;
    }
}

} // namespace tw
