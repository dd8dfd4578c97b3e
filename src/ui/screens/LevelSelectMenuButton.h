#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

class Button;

// Binds one entry of the level select's menu column to the screen: m_action names what a press
// does: "Settings", "Info" or "Event" (the popups), or "Back" (to the section select). An unknown
// name is logged once at creation and the entry does nothing.
class LevelSelectMenuButton : public Component
{
public:
    enum class Action
    {
        Settings,
        Info,
        Event,
        Back,
        NumActions
    };

    static void Describe(TypeDescriptor<LevelSelectMenuButton>& d);

    void Awake() override;
    void OnPressed();
    Action GetAction() const { return m_actionValue; }

private:
    Ref<Button> m_button;
    std::string m_action;
    Action m_actionValue = Action::NumActions;
    ScopedConnection m_clickConnection;
};

} // namespace tw
