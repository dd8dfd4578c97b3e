/*
 * Ties one camera permission request to each showing of the popup. Show rearms the OK button and
 * turns the hardware back button off, and Hide turns it on again.
 */
#include "ar/CameraPermissionPopup.h"

#include "input/HardwareBackButton.h"
#include "platform/ar/ARPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/Popups.h"

namespace tw
{

void CameraPermissionPopup::Awake()
{
    if (Button* ok = m_okButton.Get())
    {
        m_okConnection = ok->OnClick().Subscribe([this] { OnOkPressed(); });
    }
}

void CameraPermissionPopup::Show()
{
    Popup::Show();
    m_asking = false;
    HardwareBackButton::SetEnabled(false);
}

void CameraPermissionPopup::Hide()
{
    Popup::Hide();
    HardwareBackButton::SetEnabled(true);
}

void CameraPermissionPopup::OnOkPressed()
{
    // Further presses are ignored while a request is pending; Show clears the flag.
    if (m_asking)
    {
        return;
    }
    m_asking = true;
    Ref<CameraPermissionPopup> self = this;
    ARPlatform::Current().RequestCameraAuthorization(
        [self](bool)
        {
            // The answer may come after the popup was destroyed or closed, so both are checked
            // before the owning Popups is told to hide.
            CameraPermissionPopup* popup = self.Get();
            Popups* popups = popup ? popup->GetGameObject().GetComponentInParent<Popups>() : nullptr;
            if (popups && popup->IsShowing())
            {
                popups->Hide();
            }
        });
}

} // namespace tw
