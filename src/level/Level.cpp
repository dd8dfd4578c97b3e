/*
 * Drives one level from its first frame to its end and raises the static events that other parts
 * subscribe to. Start builds the timer and the end sequence, resolves the level data and resets;
 * the countdown timer then leads to StartGameplay, directly or through a tutorial, or to the
 * resumption after a continue. Update counts the time down while m_running is set and hands over
 * to success or failure once. After a failure the level waits for Continue or CancelContinue.
 * State is generally changed before the matching event is raised, because subscribers run inside
 * the raise.
 */
#include "level/Level.h"

#include "balls/Ball.h"
#include "balls/BallController.h"
#include "balls/BallEmitter.h"
#include "balls/BallGoal.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "data/TutorialData.h"
#include "game/GameController.h"
#include "game/LoadingController.h"
#include "game/Timer.h"
#include "level/EndOfLevelSequence.h"
#include "level/LevelAudio.h"
#include "level/LevelCameras.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "ui/UIController.h"

namespace tw
{

Level::LevelEvent Level::s_onLevelInit;
Level::LevelEvent Level::s_onLevelReset;
Level::LevelEvent Level::s_onCountdownStart;
Level::TutorialStart Level::s_onTutorialStart;
Level::LevelEvent Level::s_onGameplayStart;
Level::LevelEvent Level::s_onLevelEnd;
Level::LevelEvent Level::s_onLevelFail;
Level::LevelEvent Level::s_onLevelSuccess;
Level::LevelEvent Level::s_onLevelContinueCountdownStart;
Level::LevelEvent Level::s_onLevelContinueGameplayStart;
// The sinks are defined below the events they wrap because statics in one source file are
// initialised in order of definition.
Level::LevelEventSink Level::OnLevelInit{s_onLevelInit};
Level::LevelEventSink Level::OnLevelReset{s_onLevelReset};
Level::LevelEventSink Level::OnCountdownStart{s_onCountdownStart};
Level::TutorialStartSink Level::OnTutorialStart{s_onTutorialStart};
Level::LevelEventSink Level::OnGameplayStart{s_onGameplayStart};
Level::LevelEventSink Level::OnLevelEnd{s_onLevelEnd};
Level::LevelEventSink Level::OnLevelFail{s_onLevelFail};
Level::LevelEventSink Level::OnLevelSuccess{s_onLevelSuccess};
Level::LevelEventSink Level::OnLevelContinueCountdownStart{s_onLevelContinueCountdownStart};
Level::LevelEventSink Level::OnLevelContinueGameplayStart{s_onLevelContinueGameplayStart};

void Level::Describe(TypeDescriptor<Level>& d)
{
    d.Field("m_sceneData", &Level::m_sceneData);
    d.Field("m_emitterDatas", &Level::m_emitterDatas);
    d.Field("m_ballGoalDatas", &Level::m_ballGoalDatas);
    d.Field("m_ballScaleFactor", &Level::m_ballScaleFactor);
}

// Defaulted here and not in the header, where EndOfLevelSequence is only forward declared: the
// unique_ptr member needs the complete type to destroy it.
Level::Level() = default;
Level::~Level() = default;

void Level::Awake()
{
    m_levelAudio = GetGameObject().AddComponent<LevelAudio>();
    m_levelCameras = GetGameObject().GetComponentInChildren<LevelCameras>(true);
}

// The order matters. The end sequence records the camera's view before any camera tween starts,
// ResetLevelData supplies the time limit that Reset reads, and OnLevelInit precedes OnLevelReset
// so that subscribers know the level before they are told to reset.
void Level::Start()
{
    GameController* controller = GameController::Instance();
    if (LevelAudio* levelAudio = m_levelAudio.Get())
    {
        levelAudio->Reset();
    }
    m_countdownTimer = GetGameObject().AddComponent<Timer>();
    m_countdownTimer->Reset(COUNT_DOWN_TIME, false, false, [this] { TimerCountdownComplete(); });
    m_endOfLevelSequence = std::make_unique<EndOfLevelSequence>(m_levelCameras.Get());
    ResetLevelData();
    s_onLevelInit.Raise(*this);
    Reset();
    // With no current level data from the controller, the level starts its own countdown;
    // otherwise it stays reset until StartCountdown is called.
    if (!controller || !controller->CurrentLevelData())
    {
        if (UIController* ui = controller ? controller->GetUIController() : nullptr)
        {
            ui->HideFadePanel();
        }
        TweenToGameCameraAndThenStartCountdown(nullptr);
    }
}

// Tries the controller's current data, then a lookup by scene, then builds fresh data, so
// m_levelData is set afterwards in every case. Restart does not come through here and keeps the
// data.
void Level::ResetLevelData()
{
    GameController* controller = GameController::Instance();
    m_levelData = controller ? controller->SharedCurrentLevelData() : nullptr;
    if (!m_levelData && controller && controller->GetGameData() && m_sceneData)
    {
        m_levelData = controller->GetGameData()->LevelDataForScene(m_sceneData.Shared());
    }
    if (!m_levelData)
    {
        std::shared_ptr<SceneData> sceneData = m_sceneData.Shared();
        if (!sceneData)
        {
            Log::Error(
                Concat("Level '", GetGameObject().Name(), "': no scene data; playing with default limits"));
            sceneData = std::make_shared<SceneData>();
        }
        m_levelData = std::make_shared<LevelData>();
        m_levelData->Init(sceneData);
    }
}

// Goes straight to the countdown, without the camera tween and its delay.
void Level::Restart()
{
    Reset();
    StartCountdown();
}

void Level::Reset()
{
    // Cleared first so that Update neither counts time nor decides an outcome until gameplay
    // starts again.
    m_running = false;
    m_timeLeft = m_levelData && m_levelData->GetSceneData() ? m_levelData->GetSceneData()->TimeLimit() : 0.0f;
    for (BallEmitterLevelData& emitterData : m_emitterDatas)
    {
        emitterData.ApplyDataToEmitter();
    }
    for (const BallGoalLevelData& goalData : m_ballGoalDatas)
    {
        goalData.ApplyDataToGoal();
    }
    if (m_endOfLevelSequence)
    {
        // Outside AR mode this also sets the time scale back to 1, which a failure leaves at 0.
        m_endOfLevelSequence->Reset();
    }
    m_continueCountdownActive = false;
    // Raised last, so subscribers see the full time limit and freshly set up emitters and goals.
    s_onLevelReset.Raise(*this);
}

// The 1 s delay and the 3 s countdown add up to the 4 s of the camera tween. If the level is gone
// when the delay ends, neither the countdown nor onComplete runs.
void Level::TweenToGameCameraAndThenStartCountdown(Action onComplete)
{
    if (LevelCameras* cameras = m_levelCameras.Get())
    {
        cameras->TweenToGameCamera(CAMERA_TRANSITION_TIME, nullptr);
    }
    Ref<Level> self = this;
    Timer::DelayedCall(COUNTDOWN_DELAY, false,
                       [self, onComplete]
                       {
                           if (Level* level = self.Get())
                           {
                               level->StartCountdown();
                               if (onComplete)
                               {
                                   onComplete();
                               }
                           }
                       });
}

void Level::StartCountdown()
{
    if (Timer* timer = m_countdownTimer.Get())
    {
        timer->Reset();
        timer->StartTimer();
    }
    for (const BallGoalLevelData& goalData : m_ballGoalDatas)
    {
        if (BallGoal* goal = goalData.Goal())
        {
            goal->StartLightAnimation();
        }
    }
    s_onCountdownStart.Raise(*this);
}

// With 1.2 s elapsed this gives 1.8; without a timer it gives the full 3.
float Level::CountdownTimeLeft() const
{
    const Timer* timer = m_countdownTimer.Get();
    return COUNT_DOWN_TIME - (timer ? timer->Elapsed() : 0.0f);
}

// Serves both countdowns, since they share one timer; m_continueCountdownActive tells them apart.
void Level::TimerCountdownComplete()
{
    GameController* controller = GameController::Instance();
    GameData* gameData = controller ? controller->GetGameData() : nullptr;
    TutorialData* tutorials = gameData ? gameData->GetTutorialData() : nullptr;
    // The HUD runs a pending tutorial and calls back when it is done.
    if (tutorials && tutorials->TutorialPendingForLevel(m_levelData.get()))
    {
        // The tutorial may outlast the level, so the callback holds a Ref and checks it instead of
        // capturing `this`.
        Ref<Level> self = this;
        s_onTutorialStart.Raise(tutorials, Cameras(), TUTORIAL_TIME,
                                [self]
                                {
                                    if (Level* level = self.Get())
                                    {
                                        level->StartGameplay();
                                    }
                                });
        return;
    }
    if (!m_continueCountdownActive)
    {
        StartGameplay();
    }
    else
    {
        HandleContinueGameplayStart();
        // Cleared after the event, so its subscribers still see ContinueCountdownActive() as true.
        m_continueCountdownActive = false;
    }
}

void Level::StartGameplay()
{
    m_running = true;
    for (const BallEmitterLevelData& emitterData : m_emitterDatas)
    {
        if (BallEmitter* emitter = emitterData.Emitter())
        {
            emitter->StartEmitting();
        }
    }
    s_onGameplayStart.Raise(*this);
}

// Time is checked before the goals, so it wins a tie: with 0.010 s left and a frame of 0.016 s the
// time drops to -0.006, and the level fails even if the last goal filled in that frame.
void Level::Update()
{
    if (!m_running)
    {
        return;
    }
    m_timeLeft -= Time::DeltaTime();
    const bool allFull = SuccessfullyCompleted();
    // Set before the handlers run, so the outcome is announced once and subscribers already find
    // the level stopped.
    m_running = m_timeLeft > 0.0f && !allFull;
    if (m_running)
    {
        return;
    }
    if (m_timeLeft > 0.0f)
    {
        HandleLevelSuccess();
    }
    else
    {
        HandleLevelFailed();
    }
}

bool Level::SuccessfullyCompleted() const
{
    return AllGoalsAtCapacity(m_ballGoalDatas);
}

// Entries without a goal are skipped. A level with no goals therefore succeeds in its first
// running Update if time is left.
bool Level::AllGoalsAtCapacity(const std::vector<BallGoalLevelData>& ballGoalDatas)
{
    for (const BallGoalLevelData& goalData : ballGoalDatas)
    {
        const BallGoal* goal = goalData.Goal();
        if (goal && !goal->HasReachedCapacity())
        {
            return false;
        }
    }
    return true;
}

// Two goals lacking 2 and 1 balls give 3, the number of reported balls the last-ball trigger
// controller waits for.
int Level::BallsToGo() const
{
    int toGo = 0;
    for (const BallGoalLevelData& goalData : m_ballGoalDatas)
    {
        if (const BallGoal* goal = goalData.Goal())
        {
            toGo += goal->BallsToGo();
        }
    }
    return toGo;
}

// Without a ball pool the base is the unit scale, so a factor of 0.5 gives 0.5 on each axis.
Vector3 Level::BallScale() const
{
    const BallController* balls = BallController::Current();
    return (balls ? balls->DefaultBallScale() : Vector3::One()) * m_ballScaleFactor;
}

void Level::StartEndOfLevelSequence(Ball& lastBall, float slowedTimeScale, bool zoom)
{
    if (m_endOfLevelSequence)
    {
        m_endOfLevelSequence->StartTransition(lastBall.GetTransform().Position(), slowedTimeScale, zoom,
                                              END_OF_LEVEL_SEQUENCE_TRANSITION_TIME);
    }
}

// Success is announced before the end, while the slowed time and the emitters are still as they
// were during play.
void Level::HandleLevelSuccess()
{
    s_onLevelSuccess.Raise(*this);
    HandleLevelEnd();
}

// Freezes the world directly through Time, so this applies in AR mode too. OnLevelEnd is not
// raised yet: that waits until the continue is declined.
void Level::HandleLevelFailed()
{
    Time::SetTimeScale(0.0f);
    s_onLevelFail.Raise(*this);
}

// The flag must be set before the timer runs out, as TimerCountdownComplete reads it. The bonus is
// added to what was left, so a failure at -0.02 resumes with 9.98 s. The time scale is not touched
// until HandleContinueGameplayStart.
void Level::HandleContinueCountdownStart()
{
    m_continueCountdownActive = true;
    m_timeLeft += CONTINUE_TIME_INCREASE;
    if (Timer* timer = m_countdownTimer.Get())
    {
        timer->Reset();
        timer->StartTimer();
    }
    s_onLevelContinueCountdownStart.Raise(*this);
}

// Emitters are not started again here, because a failure does not stop them.
void Level::HandleContinueGameplayStart()
{
    Time::SetTimeScale(1.0f);
    m_running = true;
    s_onLevelContinueGameplayStart.Raise(*this);
}

void Level::HandleLevelEnd()
{
    // Needed besides the call below, which returns early when no sequence is active and would
    // leave the time scale at 0 after a declined continue.
    Time::SetTimeScale(1.0f);
    if (m_endOfLevelSequence)
    {
        m_endOfLevelSequence->StartTransitionBack(END_OF_LEVEL_SEQUENCE_TRANSITION_BACK_TIME);
    }
    for (const BallEmitterLevelData& emitterData : m_emitterDatas)
    {
        if (BallEmitter* emitter = emitterData.Emitter())
        {
            emitter->StopEmitting();
        }
    }
    s_onLevelEnd.Raise(*this);
}

} // namespace tw
