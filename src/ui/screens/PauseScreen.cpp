/*
 * Drives the pause screen from its fade-in to one of its two exits and holds the global pause
 * state. Show resets the screen and fades it up, and the headline starts pulsing when that fade
 * ends. The buttons and the back action lead to ResumeLevel, GotoSettings or GotoMainMenu. Either
 * exit sets m_leaving, which makes further presses do nothing until the next Show.
 */
#include "ui/screens/PauseScreen.h"

#include "data/GameData.h"
#include "data/LevelData.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackButtonChain.h"
#include "ui/LocalScaleTween.h"
#include "ui/UIController.h"

namespace tw
{

Event<void(bool)> PauseScreen::s_onPauseToggled;
// Built from the event above, so it is defined after it; statics within one source file are
// initialised in order.
EventSink<void(bool)> PauseScreen::OnPauseToggled{s_onPauseToggled};
bool PauseScreen::s_paused = false;

namespace
{
UIController* FindUIController()
{
    return GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
}

void PlayPressed()
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}
} // namespace

void PauseScreen::SetPaused(bool paused)
{
    // Flag and time scale are set before the event, so listeners find both up to date. The event
    // is raised on every call, even when the state does not change.
    s_paused = paused;
    Time::SetTimeScale(paused ? 0.0f : 1.0f);
    s_onPauseToggled.Raise(paused);
}

void PauseScreen::Describe(TypeDescriptor<PauseScreen>& d)
{
    d.Field("m_text", &PauseScreen::m_text);
    d.Field("m_popupTransitionRoot", &PauseScreen::m_popupTransitionRoot);
    d.Field("m_resumeButton", &PauseScreen::m_resumeButton);
    d.Field("m_settingsButton", &PauseScreen::m_settingsButton);
    d.Field("m_menuButton", &PauseScreen::m_menuButton);
}

void PauseScreen::Awake()
{
    m_canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
    if (const RectTransform* root = m_popupTransitionRoot.Get())
    {
        // Read once here, so every popup gets the same rest position even if the root has been
        // moved by then.
        m_popupTransitionRootX = root->AnchoredPosition().x;
    }
    if (Button* button = m_resumeButton.Get())
    {
        m_resumeClick = button->OnClick().Subscribe([this] { ResumeLevel(); });
    }
    if (Button* button = m_settingsButton.Get())
    {
        m_settingsClick = button->OnClick().Subscribe([this] { GotoSettings(); });
    }
    if (Button* button = m_menuButton.Get())
    {
        m_menuClick = button->OnClick().Subscribe([this] { GotoMainMenu(); });
    }
}

void PauseScreen::Start()
{
    // Both the engine and Show call this; the flag keeps the back handler from being registered
    // twice.
    if (m_started)
    {
        return;
    }
    m_started = true;
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
}

void PauseScreen::Show()
{
    Start();
    m_leaving = false;
    if (CanvasGroup* group = m_canvasGroup.Get())
    {
        group->SetAlpha(0.0f);
    }
    // Holds the headline at scale 1 during the fade; the pulse begins in the callback below.
    PauseTextAnimation();
    if (Text* text = m_text.Get())
    {
        text->SetAlpha(1.0f);
    }
    if (UIController* ui = FindUIController())
    {
        // The fade may end after the screen is gone, so the callback holds a Ref and checks it.
        Ref<PauseScreen> self = this;
        ui->FadeUpUIWithoutPanel(
            [self]
            {
                if (PauseScreen* screen = self.Get())
                {
                    screen->StartTextAnimation();
                }
            },
            FADE_TIME);
    }
}

void PauseScreen::OnDisable()
{
    PauseTextAnimation();
}

void PauseScreen::StartTextAnimation()
{
    // Puts the scale back to 1 first, so that the yoyo swings between 1 and 1.08 and a restart
    // does not take a half-grown size as its base.
    PauseTextAnimation();
    Text* text = m_text.Get();
    if (text == nullptr)
    {
        return;
    }
    const Ref<GameObject> transform = &text->GetGameObject();
    // Real time, because game time stands still here. One swing takes 0.8 s, so a full pulse takes
    // 1.6 s; with -1 loops it runs until it is killed.
    m_textAnimator = TweenLocalScale(transform, Vector3(1.08f, 1.08f, 1.0f), TEXT_PULSE_TIME)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(-1, LoopType::Yoyo)
                         .SetUpdate(UpdateType::Real)
                         .SetTarget(this);
}

void PauseScreen::PauseTextAnimation()
{
    m_textAnimator.Kill();
    if (Text* text = m_text.Get())
    {
        text->GetGameObject().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Does not clear the pause flag: the level stays frozen while the screen fades down to the HUD.
void PauseScreen::ResumeLevel()
{
    if (m_leaving)
    {
        return;
    }
    m_leaving = true;
    PauseTextAnimation();
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIWithoutPanelAndThenShowScreen(UIController::ScreenType::HUD, FADE_TIME);
    }
    PlayPressed();
}

void PauseScreen::GotoPopup(Popups::Type popupType)
{
    UIController* ui = FindUIController();
    RectTransform* root = m_popupTransitionRoot.Get();
    // The popup needs both a controller to show it and a root to slide with.
    if (ui == nullptr || root == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": no UI controller or popup root; the popup ",
                          Popups::TypeName(popupType), " is not shown"));
        return;
    }
    ui->ShowPopup(popupType, *root, m_popupTransitionRootX, nullptr);
}

void PauseScreen::GotoSettings()
{
    if (m_leaving)
    {
        return;
    }
    // m_leaving stays false, since the screen is still in use once the popup closes.
    GotoPopup(Popups::Type::Settings);
}

void PauseScreen::GotoMainMenu()
{
    if (m_leaving)
    {
        return;
    }
    m_leaving = true;
    PauseTextAnimation();
    // Time has to run again before the level select appears, because its transitions use game
    // time.
    SetPaused(false);
    GameController* game = GameController::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    LevelAreaData* area = nullptr;
    if (level)
    {
        level->Reset();
        const LevelData* data = level->Data();
        // Leaving a gold boss level opens the level select at the area after that level's own; in
        // other cases the area passed on is null.
        if (data && data->IsGoldBossLevel() && game->GetGameData())
        {
            area = game->GetGameData()->NextArea(data->Area());
        }
    }
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIAndThenShowLevelSelectScreen(area, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
    PlayPressed();
}

bool PauseScreen::HandleBackPressed()
{
    // False hands the back action on to the next handler in the chain.
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    if (UIController* ui = FindUIController(); ui && ui->PopupsShowing())
    {
        return false; // the popup layer closes itself first
    }
    // Still reported as handled when the screen is already leaving, although ResumeLevel then does
    // nothing.
    ResumeLevel();
    return true;
}

} // namespace tw
