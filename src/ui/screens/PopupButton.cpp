/*
 * Turns a click on m_button into a popup request to the enclosing screen, which is looked up at
 * each press rather than stored.
 */
#include "ui/screens/PopupButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"

namespace tw
{

void PopupButton::Describe(TypeDescriptor<PopupButton>& d)
{
    d.Field("m_button", &PopupButton::m_button);
    d.Field("m_popup", &PopupButton::m_popup);
}

void PopupButton::Awake()
{
    if (Button* button = m_button.Get())
    {
        m_clickConnection = button->OnClick().Subscribe([this] { OnPressed(); });
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": the popup button has no button to press"));
    }
}

void PopupButton::OnPressed()
{
    GameScreen* screen = GetGameObject().GetComponentInParent<GameScreen>();
    // A cast across to a separate base class, hence dynamic_cast. It gives null for a null screen
    // as well, so both failures end in the error below.
    auto* spawner = dynamic_cast<PopupSpawner*>(screen);
    if (!spawner)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no screen above it opens popups; ",
                          Popups::TypeName(m_popup), " is not shown"));
        return;
    }
    spawner->GotoPopup(m_popup);
}

} // namespace tw
