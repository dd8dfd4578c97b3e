#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popup.h"

namespace tw
{

class Button;
class Text;

// Says why REALITY is closed: m_lockedText gets RealitySectionLock's lock text once, when the UI
// starts. Its close button (and the back action, through the popup layer) closes it.
class RealityLockedPopup : public Popup
{
public:
    static void Describe(TypeDescriptor<RealityLockedPopup>& d);

    void Awake() override;
    void Initialise() override;

private:
    Ref<Text> m_lockedText;
    Ref<Button> m_closeButton;
    ScopedConnection m_closeConnection;
};

} // namespace tw
