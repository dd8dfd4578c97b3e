/*
 * Fills in the popup's version and support address and wires its two buttons. Awake subscribes the
 * clicks. Initialise writes the texts and stores the mail link that OpenSupportEmail reads later,
 * so a press before Initialise finds an empty link and only logs an error.
 */
#include "ui/screens/InfoPopup.h"

#include "data/GameInfoData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/SystemShell.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Popups.h"

#include <string>

namespace tw
{

void InfoPopup::Describe(TypeDescriptor<InfoPopup>& d)
{
    d.Field("m_versionText", &InfoPopup::m_versionText);
    d.Field("m_supportAddressText", &InfoPopup::m_supportAddressText);
    d.Field("m_supportButton", &InfoPopup::m_supportButton);
    d.Field("m_closeButton", &InfoPopup::m_closeButton);
}

void InfoPopup::Awake()
{
    if (Button* button = m_supportButton.Get())
    {
        m_supportConnection = button->OnClick().Subscribe([this] { OpenSupportEmail(); });
    }
    if (Button* button = m_closeButton.Get())
    {
        m_closeConnection = button->OnClick().Subscribe(
            [this]
            {
                // A click that arrives when the popup isn't showing is ignored, so it can't hide
                // the layer's popup a second time.
                if (Popups* popups = GetGameObject().GetComponentInParent<Popups>(); popups && IsShowing())
                {
                    popups->Hide();
                }
            });
    }
}

void InfoPopup::Initialise()
{
    Popup::Initialise();
    if (Text* version = m_versionText.Get())
    {
        std::string text = Localization::Instance().Translate("INFO_VERSION");
        if (const size_t at = text.find("{VERSION}"); at != std::string::npos)
        {
            // 9 is the length of "{VERSION}", braces included. Only the first occurrence is
            // replaced, and a translation without the placeholder is shown as it is.
            text.replace(at, 9, TUMBLEWORKS_VERSION);
        }
        version->SetText(text);
    }
    const std::shared_ptr<GameInfoData> info = GameInfoData::Load();
    m_supportLink = info->SupportMailLink();
    if (Text* address = m_supportAddressText.Get())
    {
        // An empty link blanks the address too, so the text and the button agree on whether
        // support can be reached.
        address->SetText(m_supportLink.empty() ? std::string() : info->SupportAddress());
    }
}

bool InfoPopup::OpenSupportEmail()
{
    if (m_supportLink.empty())
    {
        Log::Error("InfoPopup: no support address to write to");
        return false;
    }
    return SystemShell::OpenUrl(m_supportLink);
}

} // namespace tw
