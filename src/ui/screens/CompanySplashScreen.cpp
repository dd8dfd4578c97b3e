/*
 * Runs the splash from its fade-in to the change to the next screen. The skip button, the back
 * button and a timer started by Show all call Skip. HideScreen picks the next screen and starts
 * the music, and m_hiding lets it act only once per Show.
 */
#include "ui/screens/CompanySplashScreen.h"

#include "game/GameController.h"
#include "game/Timer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "services/DeepLinks.h"
#include "ui/BackButtonChain.h"
#include "ui/UIController.h"

namespace tw
{

void CompanySplashScreen::Describe(TypeDescriptor<CompanySplashScreen>& d)
{
    d.Field("m_skipButton", &CompanySplashScreen::m_skipButton);
}

void CompanySplashScreen::Awake()
{
    if (Button* button = m_skipButton.Get())
    {
        m_skipConnection = button->OnClick().Subscribe([this] { Skip(); });
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": the splash has no skip button; it leaves after ",
                          SKIP_DELAY, " s"));
    }
}

void CompanySplashScreen::Start()
{
    // A back press does the same as the skip button.
    BackButtonChain::RegisterScreen(*this,
                                    [this]
                                    {
                                        Skip();
                                        return true;
                                    });
}

void CompanySplashScreen::Show()
{
    UIController* ui = GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
    if (ui)
    {
        ui->FadeUpUI(nullptr, FADE_DURATION);
    }
    m_hiding = false;
    // Numbers this showing so that an old timer cannot end a newer one: if the splash is shown
    // again before the first timer fires, that timer holds 1 while the count is 2, and it does
    // nothing.
    const int showing = ++m_showCount;
    Timer::DelayedCall(SKIP_DELAY, false,
                       [self = Ref<CompanySplashScreen>(this), showing]
                       {
                           // The Ref is empty if the screen was destroyed in the meantime.
                           if (self && self->m_showCount == showing)
                           {
                               self->Skip();
                           }
                       });
}

void CompanySplashScreen::HideScreen()
{
    if (m_hiding)
    {
        return;
    }
    // Set before the fade starts, so a second call cannot start another.
    m_hiding = true;
    const DeepLinks* links = DeepLinks::Instance();
    const bool linkPending = links && links->Link();
    if (UIController* ui =
            GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr)
    {
        // A pending deep link leads to the event screen; it is only tested here, not consumed.
        ui->FadeDownUIAndThenShowScreen(linkPending ? UIController::ScreenType::Event
                                                    : UIController::ScreenType::SectionSelect,
                                        FADE_DURATION);
    }
    // Starts even when no UI controller was found.
    AudioSystem::Current().Playlist().Play(MUSIC_PLAYLIST);
}

} // namespace tw
