/*
 * Drives the in-game display from level events: countdown digits first, then a crossfade to the
 * clock and buttons, then a fade to the next screen. The events change state and start tweens,
 * while Update polls the level for the two times and rewrites a text only when its number changes.
 * m_canExit is the gate for every way out: gameplay start and the end of an unpause open it, and
 * the first pause, restart, success or failure closes it, so two exits cannot overlap.
 * m_gameplayHUDIn records that the crossfade has already been started, which a tutorial does ahead
 * of gameplay.
 */
#include "ui/screens/HUDScreen.h"

#include "game/GameController.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextLayoutResult.h"
#include "tutorials/Tutorials.h"
#include "ui/BackButtonChain.h"
#include "ui/LocalScaleTween.h"
#include "ui/UIController.h"
#include "ui/screens/PauseScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tw
{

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

void HUDScreen::Describe(TypeDescriptor<HUDScreen>& d)
{
    d.Field("m_gameplayRoot", &HUDScreen::m_gameplayRoot);
    d.Field("m_timerText", &HUDScreen::m_timerText);
    d.Field("m_countdownText", &HUDScreen::m_countdownText);
    d.Field("m_tutorials", &HUDScreen::m_tutorials);
    d.Field("m_pauseButton", &HUDScreen::m_pauseButton);
    d.Field("m_restartButton", &HUDScreen::m_restartButton);
    d.Field("m_countdownLargeScale", &HUDScreen::m_countdownLargeScale);
}

// Rounding up keeps a digit for its whole second: 2.3 gives 3, exactly 2.0 gives 2, and 0 is
// reached only when no time is left.
int HUDScreen::CountdownDigit(float countdownTimeLeft)
{
    return static_cast<int>(std::ceil(countdownTimeLeft));
}

// Unlike the countdown, the clock goes to the nearest second: 1.6 gives 2, 0.4 gives 0, and a time
// below zero stays at 0.
int HUDScreen::TimerSeconds(float timeLeft)
{
    // nearbyint rounds in the default mode: to nearest, halves to the even neighbour.
    return std::max(0, static_cast<int>(std::nearbyint(timeLeft)));
}

void HUDScreen::Awake()
{
    m_canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
    // The events belong to the Level class and not to one level, so a single subscription covers
    // each level that is loaded. Only OnLevelInit stores the level, and that is the one Update
    // reads; the other handlers make no use of the level they are given.
    m_levelConnections = {
        Level::OnLevelInit.Subscribe([this](Level& level) { m_level = &level; }),
        Level::OnLevelReset.Subscribe([this](Level& level) { HandleLevelReset(level); }),
        Level::OnCountdownStart.Subscribe([this](Level& level) { HandleCountdownStart(level); }),
        Level::OnLevelContinueCountdownStart.Subscribe([this](Level& level)
                                                       { HandleContinueCountdownStart(level); }),
        Level::OnTutorialStart.Subscribe(
            [this](TutorialData* tutorials, LevelCameras* cameras, float duration, Level::Action onComplete)
            { HandleTutorialStart(tutorials, cameras, duration, std::move(onComplete)); }),
        Level::OnGameplayStart.Subscribe([this](Level& level) { HandleGameplayStart(level); }),
        Level::OnLevelContinueGameplayStart.Subscribe([this](Level& level) { HandleGameplayStart(level); }),
        Level::OnLevelSuccess.Subscribe([this](Level& level) { HandleLevelSuccess(level); }),
        Level::OnLevelFail.Subscribe([this](Level& level) { HandleLevelFail(level); }),
    };
    if (Button* button = m_pauseButton.Get())
    {
        m_pauseClick = button->OnClick().Subscribe([this] { Pause(); });
    }
    if (Button* button = m_restartButton.Get())
    {
        m_restartClick = button->OnClick().Subscribe([this] { RestartLevel(); });
    }
    // The clock and buttons stay invisible until ShowGameplayHUD fades them in.
    SetGameplayRootAlpha(0.0f);
    // The clock and the countdown show every digit in turn: rasterise them now, so the second in
    // which a digit first shows allocates nothing.
    for (const Text* text : {m_timerText.Get(), m_countdownText.Get()})
    {
        if (text != nullptr)
        {
            TextLayoutResult warm;
            // The layout result is thrown away; the call matters for the glyphs it prepares, which
            // is why it uses the text's own settings.
            TextEngine::Instance().Layout("0123456789", text->Settings(), 0.0f, 0.0f, 1.0f, warm);
        }
    }
}

// Show calls this too, so the flag is needed to keep the back handler from being registered twice.
void HUDScreen::Start()
{
    if (m_started)
    {
        return;
    }
    m_started = true;
    BackButtonChain::RegisterScreen(*this, [this] { return HandleBackPressed(); });
}

void HUDScreen::OnEnable()
{
    if (EventSystem* events = EventSystem::Current())
    {
        events->SetSendNavigationEvents(false);
    }
}

// Navigation events are simply switched on again, whatever their setting was before the HUD was
// enabled.
void HUDScreen::OnDisable()
{
    if (EventSystem* events = EventSystem::Current())
    {
        events->SetSendNavigationEvents(true);
    }
}

void HUDScreen::Show()
{
    // Makes sure the back handler is registered even if the screen is shown before its regular
    // Start.
    Start();
    UIController* ui = FindUIController();
    if (PauseScreen::Paused())
    {
        // Back from the pause screen: fade in, then let time run again.
        Ref<HUDScreen> self = this;
        // Pause closed m_canExit, so it has to be opened again here. Until the fade ends, Paused()
        // is still true and m_canExit false, and the HUD's own Pause and RestartLevel do nothing.
        // The Ref covers a HUD destroyed during the fade.
        auto unpause = [self]
        {
            if (HUDScreen* hud = self.Get())
            {
                PauseScreen::SetPaused(false);
                hud->m_canExit = true;
            }
        };
        if (ui)
        {
            ui->FadeUpUIWithoutPanel(unpause, PauseScreen::FADE_TIME);
        }
        else
        {
            unpause();
        }
        return;
    }
    if (CanvasGroup* group = m_canvasGroup.Get())
    {
        group->SetAlpha(1.0f);
    }
    // The panel is faded away only if an earlier transition left it up; otherwise the HUD is
    // simply there.
    if (ui && ui->FadePanelIsVisible())
    {
        ui->FadeUpUI(nullptr, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
}

void HUDScreen::Update()
{
    const Level* level = m_level.Get();
    // Until a level has been initialised there are no times to show, and the restart key is not
    // read either.
    if (level == nullptr)
    {
        return;
    }
    const int digit = CountdownDigit(level->CountdownTimeLeft());
    // SetCountdownTime restarts the digit's animation on each call. Called every frame, it would
    // hold the digit at its large, transparent start.
    if (digit != m_lastCountdownTime)
    {
        SetCountdownTime(digit, m_countdownText.Get());
        m_lastCountdownTime = digit;
    }
    WriteTimer(TimerSeconds(level->TimeLeft()));
    // The key takes the same route as the restart button, so m_canExit also blocks it during the
    // countdown and while the screen is leaving.
    if (InputSystem::Current().WasPressedThisFrame(Key::R))
    {
        RestartLevel();
    }
}

void HUDScreen::WriteTimer(int seconds)
{
    Text* text = m_timerText.Get();
    // Update calls this every frame; the comparison limits SetText to once per changed second.
    if (text == nullptr || seconds == m_shownSeconds)
    {
        return;
    }
    m_shownSeconds = seconds;
    char digits[16];
    // to_chars writes no terminating zero, so the length comes from the returned end pointer: 42
    // gives a two-character view. Sixteen characters are enough for a 32-bit int with its sign.
    const auto result = std::to_chars(digits, digits + sizeof(digits), seconds);
    text->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void HUDScreen::SetCountdownTime(int value, Text* text)
{
    // Zero is not drawn: when the countdown runs out, the last digit stays in the text and the
    // crossfade takes it away.
    if (value <= 0 || text == nullptr)
    {
        return;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    text->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));

    // The previous digit's tweens would go on writing scale and alpha to the same text, so they
    // end before the new start values are set.
    m_digitScaleTween.Kill();
    m_digitAlphaTween.Kill();
    // Despite its name this refers to the text's game object, which TweenLocalScale takes as its
    // target.
    const Ref<GameObject> transform = &text->GetGameObject();
    const float large = m_countdownLargeScale;
    transform->GetTransform().SetLocalScale({large, large, large});
    m_digitScaleTween = TweenLocalScale(transform, Vector3(1.0f, 1.0f, 1.0f), COUNTDOWN_DIGIT_SCALE_TIME)
                            .SetEase(Ease::OutSine)
                            .SetUpdate(UpdateType::Real)
                            .SetTarget(this);
    // The digit begins transparent and large, then fades in while it shrinks to scale 1 over the
    // same COUNTDOWN_DIGIT_SCALE_TIME.
    text->SetAlpha(0.0f);
    const Ref<Text> digitText = text;
    m_digitAlphaTween = TweenService::Instance()
                            .Value(0.0f, 1.0f, COUNTDOWN_DIGIT_SCALE_TIME,
                                   [digitText](float alpha)
                                   {
                                       if (Text* t = digitText.Get())
                                       {
                                           t->SetAlpha(alpha);
                                       }
                                   })
                            .SetEase(Ease::InSine)
                            .SetUpdate(UpdateType::Real)
                            .SetTarget(this);
}

void HUDScreen::SetGameplayRootAlpha(float alpha)
{
    if (CanvasGroup* root = m_gameplayRoot.Get())
    {
        root->SetAlpha(alpha);
    }
}

void HUDScreen::SetCountdownAlpha(float alpha)
{
    if (Text* text = m_countdownText.Get())
    {
        text->SetAlpha(alpha);
    }
}

// Call this before setting either alpha directly; a crossfade still running would overwrite the
// value on its next step.
void HUDScreen::KillCrossfade()
{
    m_gameplayFadeTween.Kill();
    m_countdownFadeTween.Kill();
}

// Puts the display back to its state before the countdown. With m_canExit closed, pause, restart,
// success and failure are ignored until gameplay starts again.
void HUDScreen::HandleLevelReset(Level&)
{
    KillCrossfade();
    SetGameplayRootAlpha(0.0f);
    SetCountdownAlpha(1.0f);
    m_canExit = false;
}

void HUDScreen::HandleCountdownStart(Level&)
{
    if (UIController* ui = FindUIController())
    {
        ui->ShowScreen(UIController::ScreenType::HUD);
    }
    // Recording the 3 along with drawing it keeps Update from starting the same animation again,
    // since CountdownDigit gives 3 for times above 2 and up to 3.
    m_lastCountdownTime = 3;
    SetCountdownTime(3, m_countdownText.Get());
    // Tells HandleGameplayStart that the crossfade is still to come.
    m_gameplayHUDIn = false;
}

void HUDScreen::HandleContinueCountdownStart(Level& level)
{
    if (UIController* ui = FindUIController())
    {
        ui->ShowScreen(UIController::ScreenType::HUD);
    }
    // The level was already in play, so the clock may be visible and the countdown text faded out.
    // Both are put back before the digits start, without relying on a level reset.
    KillCrossfade();
    SetGameplayRootAlpha(0.0f);
    SetCountdownAlpha(1.0f);
    HandleCountdownStart(level);
}

// The completion callback is passed to the tutorial layer, or called right here when there is
// none, so the level gets its answer either way. The clock and buttons fade in while the tutorial
// is up, but m_canExit stays as it is until gameplay starts.
void HUDScreen::HandleTutorialStart(TutorialData* tutorials, LevelCameras* cameras, float duration,
                                    Level::Action onTutorialComplete)
{
    if (Tutorials* layer = m_tutorials.Get())
    {
        layer->ShowNextTutorial(tutorials, cameras, duration, std::move(onTutorialComplete));
    }
    else
    {
        // Without the layer the level would wait for a tutorial nobody shows.
        Log::Error("HUDScreen: no tutorial layer on the HUD; the pending tutorial is skipped");
        if (onTutorialComplete)
        {
            onTutorialComplete();
        }
    }
    ShowGameplayHUD();
}

// Serves both the first start and the one after a continue. If a tutorial has already brought the
// gameplay display in, the crossfade is not started a second time.
void HUDScreen::HandleGameplayStart(Level&)
{
    if (!m_gameplayHUDIn)
    {
        ShowGameplayHUD();
    }
    m_canExit = true;
}

// Fades the clock and buttons in and the countdown out over the same time. Both start from the
// alpha of the moment, so a root at 0.4 goes from 0.4 to 1 without jumping back to 0.
void HUDScreen::ShowGameplayHUD()
{
    KillCrossfade();
    const CanvasGroup* root = m_gameplayRoot.Get();
    const Ref<CanvasGroup> rootRef = m_gameplayRoot;
    m_gameplayFadeTween = TweenService::Instance()
                              .Value(root ? root->Alpha() : 0.0f, 1.0f, GAMEPLAY_START_CROSSFADE_TIME,
                                     [rootRef](float alpha)
                                     {
                                         if (CanvasGroup* group = rootRef.Get())
                                         {
                                             group->SetAlpha(alpha);
                                         }
                                     })
                              .SetUpdate(UpdateType::Normal)
                              .SetTarget(this);
    const Ref<Text> countdown = m_countdownText;
    m_countdownFadeTween = TweenService::Instance()
                               .To(
                                   [countdown]
                                   {
                                       const Text* t = countdown.Get();
                                       return t ? t->Alpha() : 0.0f;
                                   },
                                   [countdown](float alpha)
                                   {
                                       if (Text* t = countdown.Get())
                                       {
                                           t->SetAlpha(alpha);
                                       }
                                   },
                                   0.0f, GAMEPLAY_START_CROSSFADE_TIME)
                               .SetUpdate(UpdateType::Normal)
                               .SetTarget(this);
    // Set as the fade starts and not when it ends, so a gameplay start that comes during the fade
    // does not restart it.
    m_gameplayHUDIn = true;
}

// Acts only while m_canExit is open, and closes it before the fade. A success that arrives when a
// pause, restart or failure is already under way changes nothing.
void HUDScreen::HandleLevelSuccess(Level&)
{
    if (!m_canExit)
    {
        return;
    }
    m_canExit = false;
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIWithoutPanelAndThenShowScreen(UIController::ScreenType::LevelComplete,
                                                    UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
}

// Uses the same gate as success, so whichever result comes first decides the next screen.
void HUDScreen::HandleLevelFail(Level&)
{
    if (!m_canExit)
    {
        return;
    }
    m_canExit = false;
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIWithoutPanelAndThenShowScreen(UIController::ScreenType::LevelFailed,
                                                    UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
}

// Button, back action, lost focus and application pause all end here. The gate turns the call away
// during the countdown, once the level is over and while another exit is running.
void HUDScreen::Pause()
{
    if (!m_canExit || PauseScreen::Paused())
    {
        return;
    }
    m_canExit = false;
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUIWithoutPanelAndThenShowScreen(UIController::ScreenType::Pause, PauseScreen::FADE_TIME);
    }
    // This flag outlives the HUD's fade: the next Show finds it set and takes the unpause branch
    // instead of a fresh start.
    PauseScreen::SetPaused(true);
    PlayPressed();
}

void HUDScreen::RestartLevel()
{
    if (!m_canExit)
    {
        return;
    }
    m_canExit = false;
    // The callback captures nothing and looks the controller up when it runs, so it does not
    // depend on this screen still existing at the end of the fade.
    auto restart = []
    {
        if (GameController* game = GameController::Instance())
        {
            game->RestartLevel();
        }
    };
    if (UIController* ui = FindUIController())
    {
        ui->FadeDownUI(restart, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
    else
    {
        // With no UI to fade, the level restarts at once.
        restart();
    }
    // The sound plays as soon as the request is accepted, without waiting for the fade; a refused
    // request returned earlier and is silent.
    PlayPressed();
}

// An inactive HUD returns false, leaving the press unhandled. An active one returns true even when
// Pause refuses, so back during the countdown is used up without effect.
bool HUDScreen::HandleBackPressed()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    Pause();
    return true;
}

// Only losing focus matters; on its return the game stays paused until the HUD is shown again.
void HUDScreen::OnApplicationFocus(bool focused)
{
    if (!focused)
    {
        Pause();
    }
}

// Focus loss and application pause can both arrive for one switch away. The first closes
// m_canExit, so the second does nothing.
void HUDScreen::OnApplicationPause(bool paused)
{
    if (paused)
    {
        Pause();
    }
}

} // namespace tw
