/*
 * Shows and hides the event content over the open screen and decides when a pending link may bring
 * it up. Regained focus and resume both end in ShowIfLinkPending, which calls Show unless it is
 * too early or the current screen will deal with the link. Show and Hide keep three things in
 * step: the visual root, the raycast blocking of the panel's own image, and m_shown, which the
 * back action reads.
 */
#include "ui/screens/EventFocusPanel.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/DeepLinks.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"
#include "ui/screens/EventCommon.h"

namespace tw
{

void EventFocusPanel::Describe(TypeDescriptor<EventFocusPanel>& d)
{
    d.Field("m_visualRoot", &EventFocusPanel::m_visualRoot);
    d.Field("m_background", &EventFocusPanel::m_background);
    d.Field("m_closeButton", &EventFocusPanel::m_closeButton);
}

void EventFocusPanel::Awake()
{
    m_blocker = GetGameObject().GetComponent<Image>();
    if (Button* button = m_closeButton.Get())
    {
        m_closeConnection = button->OnClick().Subscribe([this] { Hide(); });
    }
}

// The panel is put into its hidden state before m_initialised lets focus and resume events
// through, so the Hide here cannot undo a showing that such an event caused.
void EventFocusPanel::Start()
{
    EventCommon::ConfigureBackground(m_background.Get());
    Hide();
    m_initialised = true;
    BackButtonChain::RegisterOverlay(
        *this, [this] { return m_shown; },
        [this]
        {
            // Hiding uses up the press, so true is returned.
            Hide();
            return true;
        });
}

// The link is settled before anything becomes visible, so a later focus or resume does not find
// the same link still pending.
void EventFocusPanel::Show()
{
    if (DeepLinks* links = DeepLinks::Instance())
    {
        EventCommon::ConsumeLink(links);
    }
    if (GameObject* visual = m_visualRoot.Get())
    {
        visual->SetActive(true);
    }
    if (Image* blocker = m_blocker.Get())
    {
        blocker->SetRaycastTarget(true);
    }
    m_shown = true;
}

void EventFocusPanel::Hide()
{
    if (GameObject* visual = m_visualRoot.Get())
    {
        visual->SetActive(false);
    }
    if (Image* blocker = m_blocker.Get())
    {
        blocker->SetRaycastTarget(false);
    }
    m_shown = false;
}

void EventFocusPanel::ShowIfLinkPending()
{
    if (!m_initialised)
    {
        return;
    }
    // A desktop window gains focus as the game starts: the splash, which leads to the event screen
    // itself, and the event screen keep the link theirs.
    const GameController* controller = GameController::Instance();
    // With no game controller or no UI controller there is no screen to give way to, and the link
    // check below still runs.
    const UIController* ui = controller ? controller->GetUIController() : nullptr;
    if (ui && (ui->CurrentScreen() == UIController::ScreenType::CompanySplash ||
               ui->CurrentScreen() == UIController::ScreenType::Event ||
               ui->CurrentScreen() == UIController::ScreenType::NumScreens))
    {
        return;
    }
    // Instance() logs when the handler was never made; a panel without one has nothing to show.
    const DeepLinks* links = DeepLinks::Instance();
    // Link() is a null pointer when nothing is pending, so an ordinary return to the game leaves
    // the panel as it was.
    if (links && links->Link())
    {
        Show();
    }
}

void EventFocusPanel::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus)
    {
        ShowIfLinkPending();
    }
}

void EventFocusPanel::OnApplicationPause(bool paused)
{
    if (!paused)
    {
        ShowIfLinkPending();
    }
}

} // namespace tw
