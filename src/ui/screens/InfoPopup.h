#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popup.h"

namespace tw
{

class Button;
class Text;

// About the game: its name and version, the libraries it is made with, and a button that opens
// the desktop's mail composer addressed to support. Its close button, and the back action through
// the popup layer, close it.
class InfoPopup : public Popup
{
public:
    static constexpr const char* SUPPORT_ADDRESS = "support@tumbleworks.example";
    // The mailto: link the support button opens (a fixed text: nothing from outside goes into it).
    static constexpr const char* SUPPORT_LINK =
        "mailto:support@tumbleworks.example?subject=Tumbleworks%20support";

    static void Describe(TypeDescriptor<InfoPopup>& d);

    void Awake() override;
    void Initialise() override;

    // False (logged) when nothing on this system opens mail links.
    bool OpenSupportEmail();

private:
    Ref<Text> m_versionText;
    Ref<Button> m_supportButton;
    Ref<Button> m_closeButton;
    ScopedConnection m_supportConnection;
    ScopedConnection m_closeConnection;
};

} // namespace tw
