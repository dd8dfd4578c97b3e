/*
 * Builds the game-wide controllers in a coroutine spread over several frames, then serves as the
 * place where the rest of the game finds them. Awake claims the static instance and starts Boot,
 * which fills the member references phase by phase; Update waits for m_loaded before it shows a
 * first screen. Level events keep m_currentLevel up to date and pass resets on to the balls. The
 * level operations work on that level or on the chosen m_currentLevelData, and check for
 * controllers that are not there.
 */
#include "game/GameController.h"

#include "ar/ARSetupData.h"
#include "ar/ARSystemManager.h"
#include "balls/BallController.h"
#include "data/ContinueController.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "debug/DebugOptions.h"
#include "device/DeviceQuality.h"
#include "elements/InteractiveElementController.h"
#include "game/LoadingController.h"
#include "game/SRResources.h"
#include "game/SingletonObjectHelper.h"
#include "input/InputUtility.h"
#include "level/LastBallTriggerController.h"
#include "level/Level.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/RateBox.h"
#include "services/BroadcastController.h"
#include "services/DeepLinks.h"
#include "services/GameServicesController.h"
#include "services/PrivacyController.h"
#include "services/RecordingController.h"
#include "tutorials/RenderTutorialTexture.h"
#include "ui/UIController.h"

namespace tw
{

Ref<GameController> GameController::s_instance;
bool GameController::s_createdOnDemand = false;
bool GameController::s_isApplicationIsQuitting = false;

GameController* GameController::Instance()
{
    // Also returns null when there is no instance and no current world to create one in.
    if (!s_instance && !s_isApplicationIsQuitting && World::HasCurrent())
    {
        // Stays set until ResetStatics. Boot reads it to uncover a scene that was started by
        // itself, and Update reads it to leave out the first screen.
        s_createdOnDemand = true;
        s_instance = SingletonObjectHelper::CreateSingletonObject<GameController>("GameController");
    }
    return s_instance.Get();
}

// This getter and those below return null until Boot has filled their reference, so callers that
// may run during boot have to check. CurrentLevel is filled by the level-init event instead of by
// a boot phase.
LoadingController* GameController::GetLoadingController() const
{
    return m_loadingController.Get();
}
UIController* GameController::GetUIController() const
{
    return m_uiController.Get();
}
GameData* GameController::GetGameData() const
{
    return m_gameData.Get();
}
DeviceQuality* GameController::GetDeviceQuality() const
{
    return m_deviceQuality.Get();
}
LastBallTriggerController* GameController::GetLastBallTriggerController() const
{
    return m_lastBallTriggerController.Get();
}
Level* GameController::CurrentLevel() const
{
    return m_currentLevel.Get();
}
ContinueController* GameController::GetContinueController() const
{
    return m_continueController.Get();
}
BallController* GameController::GetBallController() const
{
    return m_ballController.Get();
}
InteractiveElementController* GameController::GetInteractiveElementController() const
{
    return m_interactiveElementController.Get();
}
GameServicesController* GameController::GetGameServices() const
{
    return m_gameServices.Get();
}
RecordingController* GameController::GetRecordingController() const
{
    return m_recordingController.Get();
}
BroadcastController* GameController::GetBroadcastController() const
{
    return m_broadcastController.Get();
}
PrivacyController* GameController::GetPrivacyController() const
{
    return m_privacyController.Get();
}
RateBox* GameController::GetRatingPrompt() const
{
    return m_ratingPrompt.Get();
}
ARSystemManager* GameController::ARManager() const
{
    return m_ARManager.Get();
}

void GameController::ResetStatics()
{
    s_instance = nullptr;
    s_createdOnDemand = false;
    s_isApplicationIsQuitting = false;
}

void GameController::Awake()
{
    // Claimed before Boot starts, so that code run during boot that calls Instance() finds this
    // controller instead of creating another.
    if (!s_instance)
    {
        s_instance = this;
    }
    GetGameObject().GetWorld().DontDestroyOnLoad(GetGameObject());
    StartRoutine(Boot());
}

// Each phase stores its controllers, raises m_loadPhase and then gives up the frame. The order
// matters: phase 5 initialises the game services and connects the UI to the broadcast controller,
// both made in phase 4.
Routine GameController::Boot()
{
    // Phase 0: platform services; the analytics client finishes its start-up on a later poll.
    m_loadPhase = 0;
    InputUtility::EnableEnhancedTouchSupport();
    DeepLinks::Create(URL_SCHEME);
    AnalyticsInitialization analytics = AnalyticsServices::InitializeAsync({"production"});
    // Waits for completion, not success: a failed start is only logged and boot goes on. Capturing
    // analytics by reference works because the local lives in the coroutine's frame while it is
    // suspended.
    co_await WaitUntil{[&analytics]
                       {
                           return analytics.IsCompleted();
                       }};

    Log::Info(Concat("GameController: analytics services ",
                     analytics.IsSucceeded() ? "initialised" : "failed to initialise"));
    m_continueController = GetGameObject().AddComponent<ContinueController>();
    m_loadPhase = 1;
    co_await NextFrame{};

    m_loadingController = GetGameObject().AddComponent<LoadingController>();
    m_ballController = GetGameObject().AddComponent<BallController>();
    m_interactiveElementController = GetGameObject().AddComponent<InteractiveElementController>();
    m_loadPhase = 2;
    co_await NextFrame{};

    m_gameData = GetGameObject().AddComponent<GameData>();
    m_deviceQuality = GetGameObject().AddComponent<DeviceQuality>();
    // A template that cannot be instantiated leaves m_ratingPrompt null and does not stop the
    // boot.
    if (GameObject* prompt = SceneLoader::Instantiate(GetGameObject().GetWorld(),
                                                      SRResources::Templates::RatingPrompt().Path()))
    {
        m_ratingPrompt = prompt->GetComponent<RateBox>();
    }
    m_loadPhase = 3;
    co_await NextFrame{};

    m_gameServices = GetGameObject().AddComponent<GameServicesController>();
    m_recordingController = GetGameObject().AddComponent<RecordingController>();
    m_lastBallTriggerController = GetGameObject().AddComponent<LastBallTriggerController>();
    m_privacyController = GetGameObject().AddComponent<PrivacyController>();
    m_broadcastController = GetGameObject().AddComponent<BroadcastController>();
    m_loadPhase = 4;
    co_await NextFrame{};

    if (GameServicesController* services = GetGameServices())
    {
        services->Initialise();
    }
    RenderTutorialTexture::Create();
    // May be null, which is why each use of the UI below checks it again.
    m_uiController = CreateUI();
    if (UIController* ui = GetUIController(); ui && GetBroadcastController())
    {
        ui->ConnectBroadcastPanel(*GetBroadcastController());
    }
    if (UIController* ui = GetUIController(); ui && s_createdOnDemand)
    {
        // A scene started by itself shows no screen that would fade the panel out: uncover it,
        // and put away the menus, which would otherwise all stand over the level.
        ui->HideFadePanel();
        ui->ShowScreen(UIController::ScreenType::NumScreens);
    }
    m_loadPhase = 5;
    co_await NextFrame{};

    m_levelInitConnection = Level::OnLevelInit.Subscribe([this](Level& level) { m_currentLevel = &level; });
    m_levelResetConnection = Level::OnLevelReset.Subscribe([this](Level& level) { HandleLevelReset(level); });
    GameObject* arObject = GetGameObject().GetWorld().CreateObject("ARSystemManager");
    ARSystemManager* ar = arObject->AddComponent<ARSystemManager>();
    // Stored before the wait because the condition below reads it. ARManager() therefore returns
    // the manager while LoadPhase() still reports 5.
    m_ARManager = ar;
    // Started on the manager, not on this controller; Boot does not await the routine itself but
    // polls Initialized().
    ar->StartRoutine(
        ar->Initialize(AssetDatabase::Instance().Load<ARSetupData>(SRResources::AR::ARSetupData().Path())));
    co_await WaitUntil{[this]
                       {
                           const ARSystemManager* manager = m_ARManager.Get();
                           // A manager that has gone also ends the wait, so boot cannot hang on
                           // it.
                           return !manager || manager->Initialized();
                       }};

    m_loadPhase = LOADED_PHASE;
    m_loaded = true;
    co_await NextFrame{};
}

void GameController::Update()
{
    if (!m_loaded)
    {
        return;
    }
    if (!s_createdOnDemand && !m_shownFirstScreen)
    {
        if (UIController* ui = GetUIController())
        {
            ui->ShowScreen(DebugOptions::Current().SkipSplashScreens()
                               ? UIController::ScreenType::LevelSelect
                               : UIController::ScreenType::CompanySplash);
        }
        // Set even when there is no UI, so the attempt is made once and not in every frame. For a
        // controller created on demand it stays false.
        m_shownFirstScreen = true;
    }
}

UIController* GameController::CreateUI()
{
    World& world = GetGameObject().GetWorld();
    // A UI already in the world wins, which avoids a second one on top of it.
    if (UIController* existing = world.FindFirstObjectOfType<UIController>())
    {
        return existing;
    }
    const std::string_view path = SRResources::Templates::UI().Path();
    GameObject* root = SceneLoader::Instantiate(world, path);
    UIController* ui = root ? root->GetComponent<UIController>() : nullptr;

    // Only a template that loads but lacks the component is reported here; if nothing was
    // instantiated, the result is null without a message from this method.
    if (root && !ui)
    {
        Log::Error(
            Concat(path, ": the UI template has no UIController on its root; the game runs without its UI"));
    }
    return ui;
}

void GameController::HandleLevelReset(Level& level)
{
    if (BallController* balls = GetBallController())
    {
        // Takes the scale from the level that raised the event, not from m_currentLevel.
        balls->Reset(level.BallScale());
    }
}

void GameController::RestartLevel()
{
    if (Level* level = CurrentLevel())
    {
        level->Reset();
        level->StartCountdown();
    }
}

void GameController::StartRecordingThen(std::function<void()> continuation)
{
    if (RecordingController* recording = GetRecordingController())
    {
        recording->StartRecording(std::move(continuation));
    }
    else if (continuation)
    {
        // Calling an empty std::function throws, so without a recording controller an empty
        // continuation is skipped.
        continuation();
    }
}

void GameController::RestartLevelRecorded()
{
    // RestartLevel looks up the current level when the continuation runs, so after a delayed
    // recording start it acts on the level current at that moment.
    StartRecordingThen([this] { RestartLevel(); });
}

void GameController::ContinueLevel()
{
    if (Level* level = CurrentLevel())
    {
        level->HandleContinueCountdownStart();
    }
}

void GameController::CancelContinue()
{
    if (Level* level = CurrentLevel())
    {
        level->HandleLevelEnd();
    }
}

void GameController::LoadCurrentlySetLevel()
{
    // Needs both a chosen level and its scene data, because the scene's name is what gets loaded.
    // Before boot phase 2 there is no loading controller, and a valid choice then loads nothing.
    if (!m_currentLevelData || !m_currentLevelData->GetSceneData())
    {
        Log::Error("GameController: no level chosen to load");
        return;
    }
    if (LoadingController* loading = GetLoadingController())
    {
        loading->Load(m_currentLevelData->GetSceneData()->Scene().Name);
    }
}

void GameController::FadeUIAndLoadCurrentlySetLevel()
{
    UIController* ui = GetUIController();
    if (!ui)
    {
        // With no UI there is nothing to fade, so the level loads at once.
        LoadCurrentlySetLevel();
        return;
    }
    // The callback reads m_currentLevelData when it runs, so a SetLevel call during the fade
    // changes which level is loaded.
    ui->FadeDownUI([this] { LoadCurrentlySetLevel(); }, UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
}

void GameController::FadeUIAndGotoLevelIntro(std::shared_ptr<LevelData> levelData)
{
    // Stored before the fade so that the choice is in place when the intro appears. It is kept
    // even without a UI, and a null pointer clears the earlier choice.
    m_currentLevelData = std::move(levelData);
    if (UIController* ui = GetUIController())
    {
        ui->FadeDownUIAndThenShowScreen(UIController::ScreenType::LevelIntro,
                                        UIController::DEFAULT_SCREEN_TRANSITION_DURATION);
    }
}

bool GameController::GameLanguageIsEnglish() const
{
    const Localization& localization = Localization::Instance();
    const std::string& name = localization.CurrentLanguage();
    // The name may contain the word anywhere, as in "English (US)". The code must begin with "en":
    // rfind from position 0 tests only the start, so "en-GB" matches and "de" does not. The code
    // test is case-sensitive.
    return name.find("English") != std::string::npos || name.find("english") != std::string::npos ||
           localization.CurrentLanguageCode().rfind("en", 0) == 0;
}

void GameController::OnDestroy()
{
    // Only the registered instance clears the pointer; destroying another controller must not make
    // Instance() forget the live one.
    if (s_instance.Get() == this)
    {
        s_instance = nullptr;
    }
}

void GameController::OnApplicationQuit()
{
    // Stops Instance() from creating a new controller when something asks for it during shutdown;
    // an instance that still exists is returned as before.
    s_isApplicationIsQuitting = true;
}

} // namespace tw
