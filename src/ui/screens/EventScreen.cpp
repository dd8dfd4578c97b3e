/*
 * Full-screen version of the event content, which leads on to the section select. Show settles the
 * link, fades the UI up and clears m_hiding; the close button and the back action both reach
 * HideScreen, which sets the flag and starts the fade down. One showing therefore starts at most
 * one transition.
 */
#include "ui/screens/EventScreen.h"

#include "game/GameController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/DeepLinks.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"
#include "ui/screens/EventCommon.h"

namespace tw
{

namespace
{
UIController* FindUIController()
{
    return GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
}
} // namespace

void EventScreen::Describe(TypeDescriptor<EventScreen>& d)
{
    d.Field("m_background", &EventScreen::m_background);
    d.Field("m_closeButton", &EventScreen::m_closeButton);
}

void EventScreen::Awake()
{
    if (Button* button = m_closeButton.Get())
    {
        m_closeConnection = button->OnClick().Subscribe([this] { Skip(); });
    }
}

void EventScreen::Start()
{
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
}

void EventScreen::Show()
{
    // The splash leads here at most once a run, but a second showing must not shift it again.
    if (!m_backgroundConfigured)
    {
        m_backgroundConfigured = true;
        EventCommon::ConfigureBackground(m_background.Get());
    }
    if (DeepLinks* links = DeepLinks::Instance())
    {
        EventCommon::ConsumeLink(links);
    }
    if (UIController* ui = FindUIController())
    {
        ui->FadeUpUI(nullptr, FADE_DURATION);
    }
    // This is the only place the flag is cleared, so once the screen starts to leave, it ignores
    // further requests until it is shown again.
    m_hiding = false;
}

void EventScreen::HideScreen()
{
    if (m_hiding)
    {
        return;
    }
    // Set before the fade begins, so a second click during the fade finds it set and starts no
    // other transition.
    m_hiding = true;
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::SectionSelect, FADE_DURATION);
    }
}

// Returns true even when the screen is already leaving, so a back press during the fade still
// counts as handled.
bool EventScreen::HandleBackPressed()
{
    HideScreen();
    return true;
}

} // namespace tw
