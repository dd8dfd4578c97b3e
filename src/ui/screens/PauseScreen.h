#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"

namespace tw
{

class Button;
class CanvasGroup;
class RectTransform;
class Text;

// The paused level: game time stands still (time scale 0) while the screen offers resume, the
// settings popup and the way back to the level select. It owns the game's one pause flag: setting
// Paused stores it, sets the time scale (0 paused, 1 not) and raises OnPauseToggled with the new
// state, which the element controller and the level's audio follow. Only the HUD (on its return)
// and GotoMainMenu clear it. The screen's fades and its headline's pulse run on real time.
class PauseScreen : public GameScreen, public PopupSpawner
{
public:
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float TEXT_PULSE_TIME = 0.8f;

    static EventSink<void(bool)> OnPauseToggled;
    static bool Paused() { return s_paused; }
    static void SetPaused(bool paused);
    // Back to unpaused without raising the event or touching the time scale (a new world in tests).
    static void ResetStatics() { s_paused = false; }

    static void Describe(TypeDescriptor<PauseScreen>& d);

    void Show() override;
    void ResumeLevel();
    void GotoSettings();
    void GotoMainMenu();
    void GotoPopup(Popups::Type popupType) override;
    // The back action while the screen is on show resumes (true); otherwise it is left to others.
    bool HandleBackPressed();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void StartTextAnimation();
    void PauseTextAnimation();

    static Event<void(bool)> s_onPauseToggled;
    static bool s_paused;

    Ref<Text> m_text;
    Tween m_textAnimator; // the headline's looping pulse
    Ref<RectTransform> m_popupTransitionRoot;
    Ref<CanvasGroup> m_canvasGroup;
    float m_popupTransitionRootX = 0.0f;
    Ref<Button> m_resumeButton;
    Ref<Button> m_settingsButton;
    Ref<Button> m_menuButton;
    bool m_leaving = false; // resume or the menu accepted; cleared on Show
    bool m_started = false;
    ScopedConnection m_resumeClick;
    ScopedConnection m_settingsClick;
    ScopedConnection m_menuClick;
};

} // namespace tw
