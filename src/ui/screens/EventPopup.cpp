/*
 * Popup version of the event content, built on Popup's own Initialise and Show. Initialise places
 * the background and each Show settles the pending link, while the close button goes through the
 * enclosing Popups layer.
 */
#include "ui/screens/EventPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/DeepLinks.h"
#include "ui/Popups.h"
#include "ui/screens/EventCommon.h"

namespace tw
{

void EventPopup::Describe(TypeDescriptor<EventPopup>& d)
{
    d.Field("m_background", &EventPopup::m_background);
    d.Field("m_closeButton", &EventPopup::m_closeButton);
}

void EventPopup::Awake()
{
    if (Button* button = m_closeButton.Get())
    {
        m_closeConnection = button->OnClick().Subscribe(
            [this]
            {
                // The layer is looked up at click time. Its Hide names no popup, so IsShowing
                // keeps a click from closing something else when this popup is not up.
                if (Popups* popups = GetGameObject().GetComponentInParent<Popups>(); popups && IsShowing())
                {
                    popups->Hide();
                }
            });
    }
}

void EventPopup::Initialise()
{
    Popup::Initialise();
    // Placed here and not in Show, because the shift would add up with every showing.
    EventCommon::ConfigureBackground(m_background.Get());
}

void EventPopup::Show()
{
    Popup::Show();
    if (DeepLinks* links = DeepLinks::Instance())
    {
        EventCommon::ConsumeLink(links);
    }
}

} // namespace tw
