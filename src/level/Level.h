#pragma once

#include "balls/BallEmitter.h"
#include "balls/BallEmitterLevelData.h"
#include "balls/BallGoal.h"
#include "balls/BallGoalLevelData.h"
#include "level/LevelCameras.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/TypeRegistry.h"

#include <functional>
#include <memory>
#include <vector>

namespace tw
{

class Ball;
class EndOfLevelSequence;
class LevelAudio;
class LevelData;
class SceneData;
class Timer;
class TutorialData;

// One level's run: the time left, the countdown before play, success (every goal full) and
// failure (time used up), the continue after a failure, and the end. Every step is announced
// through the static events below, raised synchronously on the main thread.
//
// State machine: Initialised → (camera tween, 1 s later) Countdown → [Tutorial] → Running →
// Succeeded → Ended, or Running → Failed (time scale 0) → Continue countdown → Running, or
// Failed → Ended when the continue is declined. Reset() returns to Initialised from anywhere.
class Level : public Component
{
public:
    using LevelEvent = Event<void(Level&)>;
    using Action = std::function<void()>;
    using TutorialStart =
        Event<void(TutorialData*, LevelCameras*, float duration, Action onTutorialComplete)>;
    // What everyone but the level sees of its events: they subscribe; only the level raises.
    using LevelEventSink = EventSink<void(Level&)>;
    using TutorialStartSink =
        EventSink<void(TutorialData*, LevelCameras*, float duration, Action onTutorialComplete)>;

    static constexpr float COUNT_DOWN_TIME = 3.0f;
    static constexpr float TUTORIAL_TIME = 3.0f;
    static constexpr float CAMERA_TRANSITION_TIME = 4.0f;
    static constexpr float END_OF_LEVEL_SEQUENCE_TRANSITION_TIME = 1.5f;
    static constexpr float END_OF_LEVEL_SEQUENCE_TRANSITION_BACK_TIME = 2.5f;
    static constexpr float CONTINUE_TIME_INCREASE = 10.0f;
    // How long after the camera tween starts the countdown begins.
    static constexpr float COUNTDOWN_DELAY = 1.0f;

    // The ten level events, raised by the level alone (tests drive a Level to raise them).
    static LevelEventSink OnLevelInit;
    static LevelEventSink OnLevelReset;
    static LevelEventSink OnCountdownStart;
    static TutorialStartSink OnTutorialStart;
    static LevelEventSink OnGameplayStart;
    static LevelEventSink OnLevelEnd;
    static LevelEventSink OnLevelFail;
    static LevelEventSink OnLevelSuccess;
    static LevelEventSink OnLevelContinueCountdownStart;
    static LevelEventSink OnLevelContinueGameplayStart;

    void Restart();
    void Continue() { HandleContinueCountdownStart(); }
    void CancelContinue() { HandleLevelEnd(); }
    void Reset();
    void StartCountdown();
    void TweenToGameCameraAndThenStartCountdown(Action onComplete);
    void StartGameplay();
    void HandleContinueCountdownStart();
    void HandleContinueGameplayStart();
    void HandleLevelEnd();
    // The slow-motion finish at the last ball, over END_OF_LEVEL_SEQUENCE_TRANSITION_TIME. Called
    // by the last-ball trigger controller; nothing before the level's first frame.
    void StartEndOfLevelSequence(Ball& lastBall, float slowedTimeScale, bool zoom);

    // Sum over the goals of capacity minus the balls that reached them.
    int BallsToGo() const;
    float TimeLeft() const { return m_timeLeft; }
    float CountdownTimeLeft() const;
    bool SuccessfullyCompleted() const;
    // True when every listed goal has received at least its capacity; true for an empty list.
    static bool AllGoalsAtCapacity(const std::vector<BallGoalLevelData>& ballGoalDatas);
    const std::vector<BallGoalLevelData>& BallGoalDatas() const { return m_ballGoalDatas; }
    const std::vector<BallEmitterLevelData>& EmitterDatas() const { return m_emitterDatas; }
    // May be null: a level scene without a camera rig.
    LevelCameras* Cameras() const { return m_levelCameras.Get(); }
    EndOfLevelSequence* GetEndOfLevelSequence() const { return m_endOfLevelSequence.get(); }
    bool Running() const { return m_running; }
    bool ContinueCountdownActive() const { return m_continueCountdownActive; }
    LevelData* Data() const { return m_levelData.get(); }
    const std::shared_ptr<LevelData>& SharedData() const { return m_levelData; }
    SceneData* GetSceneData() const { return m_sceneData.Get(); }
    Vector3 BallScale() const;
    float BallScaleFactor() const { return m_ballScaleFactor; }

    Level();
    ~Level() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeDescriptor<Level>& d);

private:
    static LevelEvent s_onLevelInit;
    static LevelEvent s_onLevelReset;
    static LevelEvent s_onCountdownStart;
    static TutorialStart s_onTutorialStart;
    static LevelEvent s_onGameplayStart;
    static LevelEvent s_onLevelEnd;
    static LevelEvent s_onLevelFail;
    static LevelEvent s_onLevelSuccess;
    static LevelEvent s_onLevelContinueCountdownStart;
    static LevelEvent s_onLevelContinueGameplayStart;

    void ResetLevelData();
    void TimerCountdownComplete();
    void HandleLevelSuccess();
    void HandleLevelFailed();

    AssetRef<SceneData> m_sceneData;
    std::vector<BallEmitterLevelData> m_emitterDatas;
    std::vector<BallGoalLevelData> m_ballGoalDatas;
    float m_ballScaleFactor = 1.0f;
    std::shared_ptr<LevelData> m_levelData;
    Ref<LevelAudio> m_levelAudio;
    Ref<LevelCameras> m_levelCameras;
    std::unique_ptr<EndOfLevelSequence> m_endOfLevelSequence;
    Ref<Timer> m_countdownTimer;
    float m_timeLeft = 0.0f;
    bool m_running = false;
    bool m_continueCountdownActive = false;
};

} // namespace tw
