#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popups.h"

namespace tw
{

class Button;

// A button that opens one popup over the screen it sits in: it finds the GameScreen above it and,
// when that screen is a PopupSpawner, asks it for m_popup ("Settings", "Info", ...). A screen that
// cannot spawn popups is a content error: logged at the press.
class PopupButton : public Component
{
public:
    static void Describe(TypeDescriptor<PopupButton>& d);

    void Awake() override;
    void OnPressed();
    Popups::Type PopupType() const { return m_popup; }

private:
    Ref<Button> m_button;
    Popups::Type m_popup = Popups::Type::Settings;
    ScopedConnection m_clickConnection;
};

} // namespace tw
