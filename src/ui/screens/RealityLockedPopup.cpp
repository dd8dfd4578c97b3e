/*
 * Fills in the lock text at initialisation and connects the close button to the popup layer above,
 * which does the actual hiding.
 */
#include "ui/screens/RealityLockedPopup.h"

#include "data/RealitySectionLock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Popups.h"

namespace tw
{

void RealityLockedPopup::Describe(TypeDescriptor<RealityLockedPopup>& d)
{
    d.Field("m_lockedText", &RealityLockedPopup::m_lockedText);
    d.Field("m_closeButton", &RealityLockedPopup::m_closeButton);
}

void RealityLockedPopup::Awake()
{
    if (Button* button = m_closeButton.Get())
    {
        m_closeConnection = button->OnClick().Subscribe(
            [this]
            {
                // The layer is looked up at the press. Requiring IsShowing stops a press on a
                // popup that is no longer showing from sending another Hide to the layer.
                if (Popups* popups = GetGameObject().GetComponentInParent<Popups>(); popups && IsShowing())
                {
                    popups->Hide();
                }
            });
    }
}

void RealityLockedPopup::Initialise()
{
    Popup::Initialise();
    if (Text* text = m_lockedText.Get())
    {
        text->SetText(RealitySectionLock::LockText());
    }
}

} // namespace tw
