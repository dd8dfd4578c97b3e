#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/Popup.h"

namespace tw
{

class Button;
class Image;

// The event content as a popup over the level select (its event button). Showing it consumes a
// pending deep link. Its close button, and the back action through the popup layer, close it.
class EventPopup : public Popup
{
public:
    static void Describe(TypeDescriptor<EventPopup>& d);

    void Awake() override;
    void Initialise() override;
    void Show() override;

private:
    Ref<Image> m_background;
    Ref<Button> m_closeButton;
    ScopedConnection m_closeConnection;
};

} // namespace tw
