/*
 * Runs the AR placement screen from its entrance to the return to the level intro. Show starts the
 * setup controller and slides the screen in; only after that slide do gestures, location changes
 * and timed hints become active. A valid location hides the hint and brings in the Done button.
 * Back, Done and failures all stop the setup first and then go through BackToLevel, which chains
 * slide, fade, session handling and screen change. Two flags steer this: m_setupRunning tells
 * whether the setup is live, and m_leaving stops a second exit from starting.
 */
#include "ar/ARSetupScreen.h"

#include "ar/ARComponents.h"
#include "ar/ARSetupController.h"
#include "ar/ARSystemManager.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/Flipbook.h"
#include "ui/UIController.h"

namespace tw
{

namespace
{
ARComponents* Components()
{
    ARSystemManager* ar = ARSystemManager::Current();
    return ar ? ar->Components() : nullptr;
}

UIController* UI()
{
    GameController* controller = GameController::Instance();
    return controller ? controller->GetUIController() : nullptr;
}
} // namespace

Flipbook* ARSetupScreen::ScanHint() const
{
    return m_flipbook.Get();
}

CanvasGroup* ARSetupScreen::HintPanel() const
{
    return m_hintMainContainer.Get();
}

Text* ARSetupScreen::HintText() const
{
    return m_hintText.Get();
}

void ARSetupScreen::Describe(TypeDescriptor<ARSetupScreen>& d)
{
    d.Field("m_hintText", &ARSetupScreen::m_hintText);
    d.Field("m_backImage", &ARSetupScreen::m_backImage);
    d.Field("m_fade", &ARSetupScreen::m_fade);
    d.Field("m_doneButton", &ARSetupScreen::m_doneButton);
    d.Field("m_backButton", &ARSetupScreen::m_backButton);
    d.Field("m_delayUntilFirstMessage", &ARSetupScreen::m_delayUntilFirstMessage);
    d.Field("m_delayUntilSecondMessage", &ARSetupScreen::m_delayUntilSecondMessage);
    d.Field("m_hintMainContainer", &ARSetupScreen::m_hintMainContainer);
    d.Field("m_hintTextContainer", &ARSetupScreen::m_hintTextContainer);
    d.Field("m_flipbook", &ARSetupScreen::m_flipbook);
}

void ARSetupScreen::Awake()
{
    // Screens stay active until the controller shows the first one: keep this one out of sight
    // and out of reach until its own Show.
    if (CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>())
    {
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
    }
    if (Button* done = m_doneButton.Get())
    {
        m_doneConnection = done->OnClick().Subscribe([this] { OnDonePressed(); });
    }
    if (Button* back = m_backButton.Get())
    {
        m_backConnection = back->OnClick().Subscribe([this] { OnBackPressed(); });
    }
    // AR mode ended while the setup was up (the camera permission was taken back).
    m_arConnection = ARSystemManager::OnAREnabledChanged.Subscribe(
        [this](bool on)
        {
            // DisableARSetup clears m_setupRunning before BackToLevel can finish the session, so
            // an ordinary exit doesn't come back through here.
            if (!on && m_setupRunning)
            {
                Log::Warning("ARSetupScreen: AR mode ended during the setup; back to the level intro");
                Abandon();
            }
        });
}

void ARSetupScreen::Start()
{
    BuildTransition();
}

// Called from both Start and Show, so the transition exists whichever runs first; later calls keep
// the one already built.
void ARSetupScreen::BuildTransition()
{
    if (!m_transition)
    {
        m_transition = std::make_unique<ARSetupScreenTransition>(m_hintText.Get(), m_backImage.Get(),
                                                                 m_fade.Get(), m_doneButton.Get());
    }
}

void ARSetupScreen::OnDestroy()
{
    DisableARSetup();
}

// A null group completes at once, so steps chained in onComplete still run when a reference is
// unset.
void ARSetupScreen::FadeGroup(CanvasGroup* group, float alpha, float duration,
                              std::function<void()> onComplete)
{
    if (!group)
    {
        if (onComplete)
        {
            onComplete();
        }
        return;
    }
    // The tween outlives this call, so it holds a Ref and checks it at each step instead of
    // keeping the raw pointer.
    Ref<CanvasGroup> target = group;
    TweenService::Instance()
        .To([target] { return target ? target->Alpha() : 0.0f; },
            [target](float a)
            {
                if (CanvasGroup* g = target.Get())
                {
                    g->SetAlpha(a);
                }
            },
            alpha, duration)
        .OnComplete(std::move(onComplete));
}

void ARSetupScreen::Show()
{
    BuildTransition();
    // Must be cleared before the Abandon calls below, because Abandon skips BackToLevel while
    // m_leaving is set.
    m_leaving = false;
    if (CanvasGroup* hint = m_hintMainContainer.Get())
    {
        hint->SetAlpha(0.0f);
    }
    if (CanvasGroup* text = m_hintTextContainer.Get())
    {
        text->SetAlpha(1.0f);
    }
    if (Flipbook* flipbook = m_flipbook.Get())
    {
        flipbook->ResetAnimation();
    }
    ARSystemManager* ar = ARSystemManager::Current();
    ARComponents* components = Components();
    ARSetupController* controller = components ? components->SetupController() : nullptr;
    if (!ar || !controller)
    {
        Log::Error("ARSetupScreen: no AR session is running; back to the level intro");
        Abandon();
        return;
    }
    ar->SetDisplayARHelpers(true);
    if (CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>())
    {
        group->SetAlpha(1.0f);
        group->SetBlocksRaycasts(true);
    }
    if (!controller->Startup())
    {
        Abandon();
        return;
    }
    // Set only once Startup has succeeded; the slide-in callback and the AR mode listener both
    // depend on it.
    m_setupRunning = true;
    m_transition->Reset();
    m_transition->TransitionIn(SHOW_TRANSITION_DURATION,
                               [this]
                               {
                                   ARComponents* now = Components();
                                   // The setup may have ended during the slide, in which case
                                   // nothing may be subscribed or enabled any more.
                                   if (!m_setupRunning || !now)
                                   {
                                       return;
                                   }
                                   // The controller has been listening for planes since Startup,
                                   // so a location may have become valid during the slide. It is
                                   // handled here by hand because the subscription below comes too
                                   // late to report it.
                                   if (now->HasValidLocation())
                                   {
                                       HasValidLocationChanged(true);
                                   }
                                   m_validConnection = now->HasValidLocationChanged().Subscribe(
                                       [this](bool value) { HasValidLocationChanged(value); });
                                   if (ARSetupController* setup = now->SetupController())
                                   {
                                       setup->EnableGestures();
                                   }
                                   StopRoutine(m_hints);
                                   m_hints = StartRoutine(HintManagement());
                               });
}

// Shows a first hint, then swaps in a second if there is still no valid location. With the default
// delays the checks fall 0.5 and 2.5 seconds after the routine starts. DisableARSetup stops it
// when the setup ends.
Routine ARSetupScreen::HintManagement()
{
    co_await WaitForSeconds{m_delayUntilFirstMessage};
    auto valid = []
    {
        const ARComponents* components = Components();
        return components && components->HasValidLocation();
    };
    if (!valid())
    {
        if (Text* text = m_hintText.Get())
        {
            text->SetText(Localization::Instance().Translate(AR_SETUP_HINT));
        }
        FadeGroup(m_hintMainContainer.Get(), 1.0f, 0.5f,
                  [this]
                  {
                      if (Flipbook* flipbook = m_flipbook.Get())
                      {
                          flipbook->ResetAnimation();
                          flipbook->Play();
                      }
                  });
    }
    co_await WaitForSeconds{m_delayUntilSecondMessage};
    if (valid())
    {
        co_return;
    }
    // The text changes between two half-second fades, while its container is at zero alpha, so the
    // player doesn't see the words switch.
    FadeGroup(m_hintTextContainer.Get(), 0.0f, 0.5f,
              [this]
              {
                  if (Text* text = m_hintText.Get())
                  {
                      text->SetText(Localization::Instance().Translate(AR_SETUP_HINT_2));
                  }
                  FadeGroup(m_hintTextContainer.Get(), 1.0f, 0.5f, nullptr);
              });
}

// Reacts to a location becoming valid; losing it again changes nothing here. A visible hint fades
// out before its animation stops, while a hidden one is stopped straight away.
void ARSetupScreen::HasValidLocationChanged(bool value)
{
    if (!value)
    {
        return;
    }
    CanvasGroup* hint = m_hintMainContainer.Get();
    if (hint && hint->Alpha() > 0.0f)
    {
        FadeGroup(hint, 0.0f, 0.5f,
                  [this]
                  {
                      if (Flipbook* flipbook = m_flipbook.Get())
                      {
                          flipbook->Stop();
                      }
                  });
    }
    else if (Flipbook* flipbook = m_flipbook.Get())
    {
        flipbook->Stop();
    }
    if (m_transition)
    {
        m_transition->OnValidSetup(SHOW_TRANSITION_DURATION, nullptr);
    }
}

// Can run more than once for the same setup, since OnDestroy repeats it after an earlier exit. It
// undoes what Show and its slide-in callback started, but doesn't touch the location, so Done
// keeps the placement.
void ARSetupScreen::DisableARSetup()
{
    m_setupRunning = false;
    StopRoutine(m_hints);
    m_validConnection.Disconnect();
    ARComponents* components = Components();
    if (ARSetupController* controller = components ? components->SetupController() : nullptr)
    {
        controller->DisableGestures();
        controller->Shutdown();
    }
}

void ARSetupScreen::OnBackPressed()
{
    if (m_leaving)
    {
        return;
    }
    DisableARSetup();
    BackToLevel(true);
}

void ARSetupScreen::OnDonePressed()
{
    const ARComponents* components = Components();
    if (m_leaving || !components || !components->HasValidLocation())
    {
        return; // Done is out of reach until the level stands somewhere
    }
    DisableARSetup();
    BackToLevel(false);
}

// Leaves in sequence: a half-second slide, a one-second UI fade down, then the session and screen
// change, then a fade up. The callbacks capture no this and look up the AR system and UI when they
// run. A missing transition or UI skips its wait, but the remaining steps still happen.
void ARSetupScreen::BackToLevel(bool finishARSession)
{
    m_leaving = true;
    auto afterFade = [finishARSession]
    {
        ARSystemManager* ar = ARSystemManager::Current();
        // Done passes false and keeps the session; Back and Abandon pass true, and AR may already
        // be off by then.
        if (finishARSession && ar && ar->AREnabled())
        {
            ar->FinishARSession();
        }
        if (ar)
        {
            ar->SetDisplayARHelpers(false);
        }
        if (UIController* ui = UI())
        {
            ui->FadeUpUI(nullptr, 1.0f);
            ui->ShowScreen(UIController::ScreenType::LevelIntro);
        }
    };
    auto afterSlide = [afterFade]
    {
        if (UIController* ui = UI())
        {
            ui->FadeDownUI(afterFade, 1.0f);
        }
        else
        {
            afterFade();
        }
    };
    if (m_transition)
    {
        m_transition->TransitionOut(SHOW_TRANSITION_DURATION, afterSlide);
    }
    else
    {
        afterSlide();
    }
}

void ARSetupScreen::Abandon()
{
    DisableARSetup();
    // AR mode can end while an exit is under way, and starting BackToLevel again would run the
    // whole sequence twice.
    if (!m_leaving)
    {
        BackToLevel(true);
    }
}

} // namespace tw
