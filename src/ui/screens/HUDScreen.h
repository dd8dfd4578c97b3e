#pragma once

#include "level/Level.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "ui/GameScreen.h"

#include <array>

namespace tw
{

class Button;
class CanvasGroup;
class GameObject;
class LevelCameras;
class Text;
class TutorialData;
class Tutorials;

// The screen of a level in play: the 3-2-1 countdown digits that shrink into place, then the
// gameplay HUD (time left, medal bar, pause and restart, the RED and BLUE buttons) cross-fading in.
//
// It follows the level's static events, subscribed once at creation and kept for the run (the UI
// outlives every level scene): the countdown start shows it, gameplay start lets it hand over
// (m_canExit), success and failure fade it out to the result screens. While it is on screen the
// event system sends no navigation events, so the arrow keys are RED and BLUE and nothing else.
// The window losing focus or being minimised pauses a running level. R restarts, like the
// restart button.
class HUDScreen : public GameScreen
{
public:
    static constexpr float GAMEPLAY_START_CROSSFADE_TIME = 1.0f;
    static constexpr float COUNTDOWN_DIGIT_SCALE_TIME = 0.2f;

    static void Describe(TypeDescriptor<HUDScreen>& d);

    void Show() override;
    // The pause button, the back action and a lost focus: only while exits are allowed and not
    // yet paused.
    void Pause();
    void RestartLevel();
    bool HandleBackPressed();

    // The digit the countdown shows for a countdown time left (ceil, as an integer).
    static int CountdownDigit(float countdownTimeLeft);
    // The whole seconds the timer shows: time left rounded to the nearest, halves to even, never
    // below 0.
    static int TimerSeconds(float timeLeft);

    bool CanExit() const { return m_canExit; }
    bool GameplayHUDIn() const { return m_gameplayHUDIn; }
    int LastCountdownTime() const { return m_lastCountdownTime; }
    Level* CurrentLevel() const { return m_level.Get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void HandleLevelReset(Level& level);
    void HandleCountdownStart(Level& level);
    void HandleContinueCountdownStart(Level& level);
    void HandleTutorialStart(TutorialData* tutorials, LevelCameras* cameras, float duration,
                             Level::Action onTutorialComplete);
    void HandleGameplayStart(Level& level);
    void HandleLevelSuccess(Level& level);
    void HandleLevelFail(Level& level);
    void ShowGameplayHUD();
    void SetCountdownTime(int value, Text* text);
    void SetGameplayRootAlpha(float alpha);
    void SetCountdownAlpha(float alpha);
    void KillCrossfade();
    void WriteTimer(int seconds);

    Ref<CanvasGroup> m_gameplayRoot;
    Ref<Text> m_timerText;
    Ref<Text> m_countdownText;
    Ref<Tutorials> m_tutorials; // the tutorial layer, drawn over the HUD
    Ref<Button> m_pauseButton;
    Ref<Button> m_restartButton;
    float m_countdownLargeScale = 10.0f;
    Ref<Level> m_level;
    Ref<CanvasGroup> m_canvasGroup;
    int m_lastCountdownTime = 3;
    bool m_canExit = false;
    bool m_gameplayHUDIn = false;

    int m_shownSeconds = -1;
    bool m_started = false;
    Tween m_digitScaleTween;
    Tween m_digitAlphaTween;
    Tween m_gameplayFadeTween;
    Tween m_countdownFadeTween;
    std::array<ScopedConnection, 9> m_levelConnections;
    ScopedConnection m_pauseClick;
    ScopedConnection m_restartClick;
};

} // namespace tw
