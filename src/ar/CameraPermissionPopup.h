#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "ui/Popup.h"

namespace tw
{

class Button;

// Why AR mode needs the camera (Popups::Type::CameraPermissions). Its OK button asks the
// operating system for the camera and, whatever the answer, closes the popup. While it shows, the
// back action is off, so the player answers it.
class CameraPermissionPopup : public Popup
{
public:
    bool UpdateWhenPaused() const override { return false; }
    void Show() override;
    void Hide() override;
    void OnOkPressed();

    void Awake() override;

    static void Describe(TypeDescriptor<CameraPermissionPopup>& d)
    {
        d.Field("m_okButton", &CameraPermissionPopup::m_okButton);
    }

private:
    Ref<Button> m_okButton;
    ScopedConnection m_okConnection;
    bool m_asking = false;
};

} // namespace tw
