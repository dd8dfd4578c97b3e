#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <functional>
#include <memory>

namespace tw
{

class ARSystemManager;
class BallController;
class BroadcastController;
class ContinueController;
class DeviceQuality;
class GameData;
class GameServicesController;
class InteractiveElementController;
class LastBallTriggerController;
class Level;
class LevelData;
class LoadingController;
class UIController;
class PrivacyController;
class RateBox;
class RecordingController;

// Root of the running game: one per process, on an object that survives every scene load. It
// builds the game-wide controllers one boot phase per frame, remembers the level the player chose
// and the level object that runs, and offers the screens the level-navigation operations.
//
// Boot phases (m_loadPhase after each step): 0 services started (waits for the analytics
// client); 1 continues; 2 loading and the per-level controllers; 3 game data and device quality;
// 4 platform-service controllers; 5 services initialised, the tutorial camera and the UI; then the
// level events and the AR system manager's availability check (waited for, phase still 5); 6
// loaded. On the first frame after loading, a controller from the boot scene shows the first
// screen: CompanySplash, or
// LevelSelect when the developer option SkipSplashScreens is on.
class GameController : public Component
{
public:
    static constexpr int LOADED_PHASE = 6;
    // The scheme of the links the game answers ("tumbleworks://event/ar").
    static constexpr const char* URL_SCHEME = "tumbleworks";

    // The one instance; creates it on demand (an object named "GameController") when none exists,
    // unless the application is quitting, when it returns null.
    static GameController* Instance();
    static void ForceCreate() { Instance(); }
    static bool CreatedOnDemand() { return s_createdOnDemand; }
    // Forgets the instance and the quitting flag (a new world in tests and tools).
    static void ResetStatics();

    void RestartLevel();
    // Runs `continuation` through the recording controller's StartRecording: at once where play is
    // not recorded, else once the recording has started (the level intro's start passes its
    // camera tween through it). Without a recording controller it runs at once.
    void StartRecordingThen(std::function<void()> continuation);
    // RestartLevel through StartRecordingThen: the result screens' restart.
    void RestartLevelRecorded();
    void ContinueLevel();
    void CancelContinue();
    void SetLevel(std::shared_ptr<LevelData> levelData) { m_currentLevelData = std::move(levelData); }
    void LoadCurrentlySetLevel();
    // Fades the UI down over a second, then loads the chosen level.
    void FadeUIAndLoadCurrentlySetLevel();
    // Chooses `levelData`, fades the UI down over a second and then shows the level intro.
    void FadeUIAndGotoLevelIntro(std::shared_ptr<LevelData> levelData);
    bool GameLanguageIsEnglish() const;

    LoadingController* GetLoadingController() const;
    // The UI root's controller from boot phase 5 on; null before, or when the UI template has none.
    UIController* GetUIController() const;
    GameData* GetGameData() const;
    // The quality level and low-power mode, from boot phase 3 on.
    DeviceQuality* GetDeviceQuality() const;
    ContinueController* GetContinueController() const;
    BallController* GetBallController() const;
    InteractiveElementController* GetInteractiveElementController() const;
    LastBallTriggerController* GetLastBallTriggerController() const;
    GameServicesController* GetGameServices() const;
    RecordingController* GetRecordingController() const;
    BroadcastController* GetBroadcastController() const;
    PrivacyController* GetPrivacyController() const;
    // The rating prompt made in boot phase 3 (the level complete screen counts events on it and
    // asks it to show); null before, or when its template has no RateBox.
    RateBox* GetRatingPrompt() const;
    // The AR system manager from boot phase 6 on (its object is made in the last phase); null before.
    ARSystemManager* ARManager() const;
    Level* CurrentLevel() const;
    LevelData* CurrentLevelData() const { return m_currentLevelData.get(); }
    const std::shared_ptr<LevelData>& SharedCurrentLevelData() const { return m_currentLevelData; }
    int LoadPhase() const { return m_loadPhase; }
    bool Loaded() const { return m_loaded; }
    bool ShownFirstScreen() const { return m_shownFirstScreen; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    static void Describe(TypeDescriptor<GameController>&) {}

private:
    Routine Boot();
    // An existing UIController of the loaded scenes, else a new UI from the "UI" template.
    UIController* CreateUI();
    void HandleLevelReset(Level& level);

    static Ref<GameController> s_instance;
    static bool s_createdOnDemand;
    static bool s_isApplicationIsQuitting;

    Ref<LoadingController> m_loadingController;
    Ref<UIController> m_uiController;
    Ref<GameData> m_gameData;
    Ref<DeviceQuality> m_deviceQuality;
    Ref<ContinueController> m_continueController;
    Ref<BallController> m_ballController;
    Ref<InteractiveElementController> m_interactiveElementController;
    Ref<LastBallTriggerController> m_lastBallTriggerController;
    Ref<GameServicesController> m_gameServices;
    Ref<RecordingController> m_recordingController;
    Ref<BroadcastController> m_broadcastController;
    Ref<PrivacyController> m_privacyController;
    Ref<RateBox> m_ratingPrompt;
    Ref<ARSystemManager> m_ARManager;
    Ref<Level> m_currentLevel;
    std::shared_ptr<LevelData> m_currentLevelData;
    int m_loadPhase = 0;
    bool m_loaded = false;
    bool m_shownFirstScreen = false;
    ScopedConnection m_levelInitConnection;
    ScopedConnection m_levelResetConnection;
};

} // namespace tw
