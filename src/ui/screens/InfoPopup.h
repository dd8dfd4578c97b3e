#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popup.h"

#include <string>

namespace tw
{

class Button;
class Text;

// About the game: its name and version, the libraries it is made with, the support address
// (GameInfoData) written out so a player can read it whether or not a mail composer opens, and a
// button that opens the desktop's mail composer addressed to it. Its close button, and the back
// action through the popup layer, close it.
class InfoPopup : public Popup
{
public:
    static void Describe(TypeDescriptor<InfoPopup>& d);

    void Awake() override;
    void Initialise() override;

    // False (logged) when nothing on this system opens mail links, or when the support address
    // is not a plain one.
    bool OpenSupportEmail();
    // The mailto: link the support button opens (empty until Initialise, or for a bad address).
    const std::string& SupportLink() const { return m_supportLink; }

private:
    Ref<Text> m_versionText;
    Ref<Text> m_supportAddressText;
    Ref<Button> m_supportButton;
    Ref<Button> m_closeButton;
    ScopedConnection m_supportConnection;
    ScopedConnection m_closeConnection;
    std::string m_supportLink;
};

} // namespace tw
