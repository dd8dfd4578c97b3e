/*
 * Links a RateBox and its window in both directions: the box's show and hide events switch the
 * window on and off, and clicks and the back action go to the box as answers. An answer does not
 * close the window itself; that waits for the box to raise OnHide. Awake does the wiring and Start
 * fills in the texts.
 */
#include "services/RatingPromptDialog.h"

#include "input/HardwareBackButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/RateBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace tw
{

void RatingPromptDialog::Describe(TypeDescriptor<RatingPromptDialog>& d)
{
    d.Field("m_dialog", &RatingPromptDialog::m_dialog);
    d.Field("m_titleText", &RatingPromptDialog::m_titleText);
    d.Field("m_messageText", &RatingPromptDialog::m_messageText);
    d.Field("m_rateText", &RatingPromptDialog::m_rateText);
    d.Field("m_laterText", &RatingPromptDialog::m_laterText);
    d.Field("m_rejectText", &RatingPromptDialog::m_rejectText);
    d.Field("m_rateButton", &RatingPromptDialog::m_rateButton);
    d.Field("m_laterButton", &RatingPromptDialog::m_laterButton);
    d.Field("m_rejectButton", &RatingPromptDialog::m_rejectButton);
}

void RatingPromptDialog::Awake()
{
    m_rateBox = GetGameObject().GetComponent<RateBox>();
    RateBox* rateBox = m_rateBox.Get();
    if (rateBox == nullptr)
    {
        Log::Error(Concat("RatingPromptDialog on '", GetGameObject().Name(), "': no RateBox to ask for"));
        return;
    }
    m_showConnection = rateBox->OnShow().Subscribe([this] { Show(); });
    m_hideConnection = rateBox->OnHide().Subscribe([this] { Hide(); });
    // A button left unset is skipped and its connection stays empty; the dialog still works with
    // the others.
    auto bind = [](const Ref<Button>& button, ScopedConnection& connection, std::function<void()> onClick)
    {
        if (Button* b = button.Get())
        {
            connection = b->OnClick().Subscribe(std::move(onClick));
        }
    };
    // The handlers use m_rateBox without a test, which is why they are bound only after the null
    // check above.
    bind(m_rateButton, m_rateConnection, [this] { m_rateBox->Rate(); });
    bind(m_laterButton, m_laterConnection, [this] { m_rateBox->Later(); });
    bind(m_rejectButton, m_rejectConnection, [this] { m_rateBox->Reject(); });
    // OnDestroy does not remove this listener, so it holds a Ref instead of `this`: once the
    // dialog is gone, Get gives null and the press is reported as not handled.
    HardwareBackButton::RegisterListener(
        [self = Ref<RatingPromptDialog>(this)]
        {
            RatingPromptDialog* dialog = self.Get();
            return dialog != nullptr && dialog->HandleBackPressed();
        });
    // An OnShow raised before the subscription above would have been missed, so the first state is
    // read from the box.
    if (GameObject* dialog = m_dialog.Get())
    {
        dialog->SetActive(rateBox->Showing());
    }
}

void RatingPromptDialog::Start()
{
    const RateBox* rateBox = m_rateBox.Get();
    if (rateBox == nullptr)
    {
        return;
    }
    auto set = [](const Ref<Text>& text, const std::string& value)
    {
        if (Text* t = text.Get())
        {
            t->SetText(value);
        }
    };
    set(m_titleText, rateBox->Title());
    set(m_messageText, rateBox->Message());
    set(m_rateText, rateBox->RateText());
    set(m_laterText, rateBox->LaterText());
    set(m_rejectText, rateBox->RejectText());
}

void RatingPromptDialog::OnDestroy()
{
    m_showConnection.Disconnect();
    m_hideConnection.Disconnect();
}

// Reads the window, not the box: also false while a parent of the window is inactive.
bool RatingPromptDialog::IsShowing() const
{
    const GameObject* dialog = m_dialog.Get();
    return dialog != nullptr && dialog->ActiveInHierarchy();
}

void RatingPromptDialog::Show()
{
    if (GameObject* dialog = m_dialog.Get())
    {
        dialog->SetActive(true);
    }
    // Each showing starts with the rate button selected, whatever was selected before. Without an
    // event system or a rate button the window still opens.
    if (EventSystem* events = EventSystem::Current(); events && m_rateButton)
    {
        events->SetSelected(&m_rateButton->GetGameObject());
    }
}

void RatingPromptDialog::Hide()
{
    if (GameObject* dialog = m_dialog.Get())
    {
        dialog->SetActive(false);
    }
}

bool RatingPromptDialog::HandleBackPressed()
{
    RateBox* rateBox = m_rateBox.Get();
    if (rateBox == nullptr || !rateBox->Showing())
    {
        return false;
    }
    rateBox->Later();
    return true;
}

} // namespace tw
