/*
 * Carries one run of the game from parsed options to an exit code. Run builds the game through
 * Initialise, connects input and recording when there is a window, sets up a replay, loads the
 * first scene and hands over to the windowed or the headless frame loop. Both loops step the same
 * world and let the AR placement and the level watcher act after the step. The systems are owned
 * here while the world works with them, so Shutdown takes them apart in a fixed order. One
 * process-wide flag can end either loop.
 */
#include "app/Application.h"

#include "app/ARLevelAutoPlacement.h"
#include "app/LevelResultLog.h"
#include "app/LevelWatcher.h"
#include "app/UIScriptRunner.h"
#include "app/WindowFrontEnd.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/Loading.h"
#include "game/ReplaySystem.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "game/SRScenes.h"
#include "platform/ar/ARPlatform.h"
#include "platform/ar/SimulatedARPlatform.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundGroupLoader.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/input/GestureDispatcher.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/LocalGameServicesPlatform.h"
#include "platform/services/RecordingPlatform.h"
#include "platform/store/AchievementTable.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UISystem.h"
#include "platform/video/VideoRecordingPlatform.h"
#include "services/DeepLinks.h"
#include "services/DisableAnalyticsAtStartup.h"
#include "services/GameServicesController.h"
#include "services/RecordingController.h"
#include "ui/screens/SectionSelectScreen.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace tw
{

namespace
{
// Shared by the signal handler, the menu's quit handler and both frame loops, which test it
// between frames. It is atomic because a signal can arrive at any moment, and nothing here sets it
// back to false.
std::atomic<bool> s_quitRequested{false};

void OnSignal(int)
{
    s_quitRequested = true;
}
} // namespace

Application::Application(AppOptions options) : m_options(std::move(options)) {}

Application::~Application() = default;

void Application::RequestQuit()
{
    s_quitRequested = true;
}

bool Application::InitialiseProcess()
{
    if (!m_options.logLevel.empty())
    {
        Log::SetLevel(m_options.logLevel);
    }
    // The override has to be in place before Get is asked for the folder, since the log file and
    // the settings store are both opened under the path it returns.
    if (!m_options.dataDir.empty())
    {
        DataDirectory::Set(m_options.dataDir);
    }
    const std::filesystem::path dataDir = DataDirectory::Get();
    if (dataDir.empty())
    {
        Log::Warning("no usable data folder: settings and progress are kept in memory for this run");
    }
    else
    {
        if (!Log::OpenFile(dataDir / "tumbleworks.log"))
        {
            Log::Warning(Concat((dataDir / "tumbleworks.log").string(), ": cannot open the log file"));
        }
        SettingsStore::Install(SettingsStore::Open(dataDir / SettingsStore::FILE_NAME));
    }
    return true;
}

bool Application::InitialiseGame()
{
    // The local game-services provider keeps its achievements beside the settings.
    const std::filesystem::path& storePath = SettingsStore::Current().Path();
    // An empty store path means that the settings have no file, so the achievements get a table
    // without one too; otherwise both use the same path.
    GameServicesPlatform::Install(std::make_unique<LocalGameServicesPlatform>(
        storePath.empty() ? std::make_unique<AchievementTable>() : AchievementTable::Open(storePath),
        GameServicesController::AchievementIds()));

    RegisterGameTypes();
    // The root menu's back action ends the run.
    SectionSelectScreen::SetQuitHandler(&Application::RequestQuit);
    DebugOptions::OnStartup(); // before any scene object exists
    DisableAnalyticsAtStartup::OnRuntimeMethodLoad();
    if (!m_options.link.empty())
    {
        DeepLinks::SetLaunchLink(m_options.link);
    }
    if (!m_options.deviceModel.empty())
    {
        DeviceInfo::SetModelOverride(m_options.deviceModel);
    }
    Screen::SetSafeAreaOverride(m_options.safeArea);
    if (m_options.arSim != AppOptions::ARSim::Off)
    {
        ARPlatform::Install(
            std::make_unique<SimulatedARPlatform>(m_options.arSim == AppOptions::ARSim::Deny));
    }
    Localization::Instance().LoadFolder("Localisation");
    // This check runs after the language files are loaded and before the world exists. A false
    // return therefore leaves no world or systems behind, which is why Run can give up without
    // calling Shutdown.
    if (!DebugOptions::Current().ApplyStartLanguage(m_options.language))
    {
        std::fprintf(stderr, "tumbleworks: --language %s: no such language; the choices are:\n%s",
                     m_options.language.c_str(), DebugOptions::LanguageChoicesText().c_str());
        return false;
    }
    Loading::SetBootStatusProvider(
        []
        {
            const GameController* controller = GameController::Instance();
            return controller ? BootStatus{controller->Loaded(), controller->LoadPhase()} : BootStatus{};
        });
    m_resultLog = std::make_unique<LevelResultLog>();
    m_world = std::make_unique<World>();
    m_world->MakeCurrent();
    std::vector<std::string> scenes;
    for (const auto& entry : SRScenes::Entries())
    {
        scenes.emplace_back(entry.Name());
    }
    m_world->SetSceneList(std::move(scenes));
    SceneLoader::Install(*m_world);
    CreateSystems();
    // From here on SIGINT and SIGTERM just raise the quit flag, so the frame loop ends by itself
    // and Shutdown still saves the settings and closes the log.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return true;
}

void Application::CreateSystems()
{
    GameSystems systems = GameWorldBuilder(*m_world)
                              .Headless(m_options.headless)
                              .AfterInput(
                                  [this](World& world, InputSystem& input)
                                  {
                                      if (m_options.uiScript.empty())
                                      {
                                          return;
                                      }
                                      // Before the UI's system, so a script's pointer reaches the event
                                      // system in its own frame.
                                      m_uiScript = std::make_unique<UIScriptRunner>(
                                          UIScript::Load(m_options.uiScript), input, nullptr,
                                          [this](const std::filesystem::path& file, std::string& error)
                                          {
                                              // Tested when a screenshot is asked for, not when
                                              // the script is loaded: in a windowed start the
                                              // script is loaded on the worker while the main
                                              // thread may still be opening the window. In a
                                              // headless run the pointer stays null and the
                                              // command fails with this message.
                                              if (!m_frontEnd)
                                              {
                                                  error =
                                                      "screenshots need a renderer: run without --headless "
                                                      "(SDL_VIDEODRIVER=offscreen renders without a display)";
                                                  return false;
                                              }
                                              return m_frontEnd->WriteScreenshot(file);
                                          });
                                      world.AddSystem(m_uiScript.get());
                                  })
                              .Build();
    // The application shuts its systems down in its own order (see Shutdown).
    systems.world = nullptr;
    m_tweenSystem = std::move(systems.tweens);
    m_inputSystem = std::move(systems.input);
    m_gestureDispatcher = std::move(systems.gestures);
    m_physicsSystem = std::move(systems.physics);
    m_uiSystem = std::move(systems.ui);
    m_audioSystem = std::move(systems.audio);
}

bool Application::SetUpReplay()
{
    if (!m_options.replay.empty())
    {
        std::string error;
        auto replay = Replay::Load(m_options.replay, error);
        if (!replay)
        {
            Log::Error(Concat("--replay: ", error));
            return false;
        }
        // --level may accompany --replay, but only if it names the recorded level; without it the
        // replay supplies the name. Either way the name ends up in m_options.level, which is how
        // LoadFirstScene knows what to start.
        if (!m_options.level.empty() && m_options.level != replay->level)
        {
            Log::Error(Concat("--replay: ", m_options.replay, " was recorded on level ", replay->level,
                              ", not on ", m_options.level));
            return false;
        }
        m_options.level = replay->level;
        m_replaySystem =
            std::make_unique<ReplaySystem>(ReplaySystem::Mode::Play, m_options.replay, std::move(*replay));
        // The recording is the only input of a replayed run.
        m_inputSystem->SetKeyboardPresent(false);
        m_inputSystem->SetMousePresent(false);
    }
    else if (!m_options.record.empty())
    {
        if (m_options.level.empty())
        {
            Log::Error("--record needs --level: a replay records one level");
            return false;
        }
        m_replaySystem = std::make_unique<ReplaySystem>(ReplaySystem::Mode::Record, m_options.record);
    }
    if (m_replaySystem)
    {
        m_world->AddSystem(m_replaySystem.get());
    }
    return true;
}

bool Application::LoadFirstScene()
{
    const std::string scene = m_options.level.empty() ? std::string("Systems") : m_options.level;
    bool known = false;
    for (const auto& entry : SRScenes::Entries())
    {
        known = known || entry.Name() == scene;
    }
    if (!known)
    {
        Log::Error(Concat("--level: no scene named '", scene,
                          "' (scene names are listed in assets/Scenes/build-order.txt)"));
        return false;
    }
    if (!m_options.level.empty())
    {
        // A level run by itself: boot the game controller first, so the level's elements find the
        // element controller and the ball pool on their first frame. Boot takes a handful of frames.
        constexpr int MAX_BOOT_FRAMES = 120;
        const GameController* controller = GameController::Instance();
        // At a dt of 1/60 the limit of 120 frames is two seconds of game time. The loop is skipped
        // when there is no controller, and when the limit is reached the level is loaded all the
        // same.
        for (int frame = 0; controller && !controller->Loaded() && frame < MAX_BOOT_FRAMES; ++frame)
        {
            m_world->Step(m_options.dt);
        }
    }
    m_world->LoadScene(scene);
    if (m_options.watch)
    {
        m_levelWatcher = std::make_unique<LevelWatcher>(scene);
    }
    if (m_options.arSim != AppOptions::ARSim::Off && !m_options.level.empty())
    {
        m_arPlacement = std::make_unique<ARLevelAutoPlacement>();
    }
    return true;
}

bool Application::SetUpRecording()
{
    // The recorder's own thread asks which encoder FFmpeg offers: in a child of the game's binary
    // when main() set that up, so the game maps FFmpeg only once a clip is recorded; until the
    // answer (and for good without an encoder) recording reads as unavailable.
    auto recorder = std::make_unique<VideoRecordingPlatform>(DataDirectory::Get());
    // Keeps a plain pointer before ownership goes to RecordingPlatform. It is used until
    // FinishRecording uninstalls the recorder and sets it to null.
    m_recorder = recorder.get();
    RecordingPlatform::Install(std::move(recorder));
    m_frontEnd->SetRecorder(m_recorder);
    if (!m_options.recordVideo.empty())
    {
        // The clip's rate follows the fixed step of the run: a dt of 1/60 gives 60 frames per
        // second and 0.04 gives 25. The lower bound keeps a rate of 0 from reaching the recorder.
        const int framesPerSecond = std::max(1, static_cast<int>(std::lround(1.0f / m_options.dt)));
        if (!m_recorder->StartRecordingTo(m_options.recordVideo, framesPerSecond, true))
        {
            m_recorder->WantsFrame(0.0f); // writes why
            Log::Error(Concat("--record-video: cannot record to ", m_options.recordVideo));
            return false;
        }
    }
    return true;
}

void Application::ToggleClip()
{
    GameController* controller = GameController::Instance();
    RecordingController* recording = controller ? controller->GetRecordingController() : nullptr;
    // --record-video covers the whole run, so F10 must not touch it: stopping would cut that clip
    // short. Without a controller or an available recorder the key does nothing either.
    if (!recording || !recording->RecordingIsAvailableOnPlatform() || !m_options.recordVideo.empty())
    {
        return;
    }
    if (RecordingPlatform::Current().IsRecording())
    {
        recording->StopRecording();
        recording->SetRecordingActive(false);
    }
    else
    {
        recording->SetRecordingActive(true);
        recording->StartRecording(nullptr);
    }
}

bool Application::FinishRecording()
{
    // Run calls this for its result, and Shutdown calls it again to cover the early exits. The
    // second call finds m_recorder null and reports success, so the work is done once.
    if (!m_recorder)
    {
        return true;
    }
    const bool wholeRun = !m_options.recordVideo.empty();
    // The front end hands over what it still holds before the recorder finishes, and lets go of
    // the recorder before it is uninstalled, so that it is not left with a stale pointer.
    if (m_frontEnd)
    {
        m_frontEnd->FlushRecording();
    }
    const bool written = m_recorder->FinishAndWait();
    if (m_frontEnd)
    {
        m_frontEnd->SetRecorder(nullptr);
    }
    RecordingPlatform::Install(nullptr);
    m_recorder = nullptr;
    return written || !wholeRun;
}

int Application::RunWindowed()
{
    int frame = 0;
    // Screenshot and clip runs step by the fixed frame time so their pictures are reproducible;
    // a replay too, so its level plays exactly as it was recorded.
    const bool fixedFrames =
        !m_options.screenshot.empty() || !m_options.recordVideo.empty() || !m_options.replay.empty();
    // A replay rendered to a clip ends a second after the level does.
    const int framesAfterReplay = static_cast<int>(std::lround(1.0f / m_options.dt));
    // -1 means that the end has not been seen yet. The first frame that finds the replay finished
    // stores its number: at a dt of 1/60, an end seen at frame 300 breaks the loop at frame 360.
    // Without --record-video this check does not end the loop.
    int replayEndFrame = -1;
    while (!s_quitRequested && m_frontEnd->PumpEvents())
    {
        if (!m_options.recordVideo.empty() && m_replaySystem && m_replaySystem->Finished())
        {
            replayEndFrame = replayEndFrame < 0 ? frame : replayEndFrame;
            if (frame - replayEndFrame >= framesAfterReplay)
            {
                break;
            }
        }
        const float dt = fixedFrames ? m_options.dt : m_frontEnd->FrameTime();
        m_world->Step(dt);
        ReturnInputAfterReplay();
        if (m_arPlacement)
        {
            m_arPlacement->Update();
        }
        if (m_levelWatcher)
        {
            m_levelWatcher->Update(*m_world, dt);
        }
        ++frame;
        // The frame has already been counted, so --frames 10 makes the tenth pass the last one; a
        // negative value means no limit. The screenshot is taken before Present, and a failed
        // write ends the run with 1, whatever a script or a replay would have returned.
        const bool last = m_options.frames >= 0 && frame >= m_options.frames;
        if (last && !m_options.screenshot.empty() && !m_frontEnd->WriteScreenshot(m_options.screenshot))
        {
            return 1;
        }
        m_frontEnd->Present(DeviceInfo::TargetFrameRate());
        if (last || ScriptFinished())
        {
            break;
        }
    }
    return ExitCode();
}

int Application::RunHeadless()
{
    const float dt = m_options.dt;
    uint64_t hashedStep = 0;
    for (int frame = 0; m_options.frames < 0 || frame < m_options.frames; ++frame)
    {
        // A replay ends the run with its level, unless a UI script goes on after it.
        if (s_quitRequested || (m_replaySystem && m_replaySystem->Finished() && !m_uiScript) ||
            ScriptFinished())
        {
            break;
        }
        m_world->Step(dt);
        ReturnInputAfterReplay();
        if (m_arPlacement)
        {
            m_arPlacement->Update();
        }
        // One line per second of physics, for comparing runs of different builds.
        constexpr uint64_t STEPS_PER_HASH = 60;
        const uint64_t step = m_physicsSystem->Physics().StepCount();
        // The divisions compare whole seconds: going from step 59 to 60 changes the quotient from
        // 0 to 1 and logs, while steps 61 to 119 stay silent. If one frame takes several steps,
        // say from 59 to 62, the line is written once, for step 62.
        if (m_options.stateHashes && step / STEPS_PER_HASH != hashedStep / STEPS_PER_HASH)
        {
            hashedStep = step;
            Log::Info(Concat("state step=", step, " hash=", m_physicsSystem->BodyStateHash()));
        }
        if (m_levelWatcher)
        {
            m_levelWatcher->Update(*m_world, dt);
        }
    }
    return ExitCode();
}

void Application::ReturnInputAfterReplay()
{
    // The level of a replayed run has ended: the result screens are the player's again.
    if (m_replaySystem && !m_options.replay.empty() && m_replaySystem->Finished() && !m_inputReturned)
    {
        m_inputReturned = true;
        m_inputSystem->SetKeyboardPresent(true);
        m_inputSystem->SetMousePresent(true);
    }
}

bool Application::ScriptFinished() const
{
    return m_uiScript && m_uiScript->Finished();
}

int Application::ExitCode()
{
    // With a UI script, its result decides and the replay's match is not looked at. Abort comes
    // before ExitCode so that a script cut off by --frames or a quit request is told so first.
    if (!m_uiScript)
    {
        return ReplayExitCode();
    }
    m_uiScript->Abort("the run ended before the script did");
    return m_uiScript->ExitCode();
}

int Application::ReplayExitCode() const
{
    if (!m_replaySystem || m_options.replay.empty())
    {
        return 0;
    }
    if (!m_replaySystem->Finished())
    {
        Log::Error(Concat("replay ", m_options.replay, ": the level had not ended when the run stopped"));
        return 1;
    }
    return m_replaySystem->MatchedRecording() ? 0 : 1;
}

void Application::Shutdown()
{
    if (m_replaySystem && !m_options.record.empty() && !m_replaySystem->Finished())
    {
        m_replaySystem->Write(); // an unfinished recording is still kept
    }
    if (m_world)
    {
        m_world->SendApplicationQuit();
        FinishRecording();
        m_sdlInput.reset();
        if (m_uiSystem)
        {
            // The renderer belongs to the front end, which is destroyed next, so the UI system has
            // to drop its pointer first. m_sdlInput goes early for a similar reason: it was built
            // on a reference to *m_inputSystem.
            m_uiSystem->SetRenderer(nullptr);
        }
        m_frontEnd.reset();
        // Objects first, while the systems they unregister from exist; then the systems, while
        // the world they detach from exists; then the world.
        m_world->DestroyAllObjects();
        m_replaySystem.reset();
        m_uiScript.reset();
        m_physicsSystem.reset();
        m_uiSystem.reset();
        if (m_gestureDispatcher)
        {
            // The dispatcher is taken out of the world and out of its global slot before it is
            // destroyed, so that neither is left pointing to it.
            m_world->RemoveSystem(m_gestureDispatcher.get());
            GestureDispatcher::Install(nullptr);
            m_gestureDispatcher.reset();
        }
        InputSystem::Install(nullptr);
        m_inputSystem.reset();
        m_audioSystem.reset();
        m_tweenSystem.reset();
        m_world.reset();
    }
    // Saved after the objects are gone, so that settings they change while quitting or being
    // destroyed are included; the log closes last so that messages from the save can still reach
    // it.
    SettingsStore::Current().Save();
    Log::CloseFile();
}

bool Application::Initialise()
{
    if (!InitialiseProcess())
    {
        return false;
    }
    if (m_options.headless)
    {
        return InitialiseGame();
    }
    // Opening the window and its GL context is the longest step of the start and needs the main
    // thread; the game is built meanwhile on a worker, which also decodes the UI's sprite atlas
    // for the first frame. The atlas goes first: the GL driver's libraries load on the main thread
    // meanwhile, and the sound device's set-up waits for the dynamic loader until they have. The
    // main thread touches nothing of the game before the join.
    const bool storedFullscreen = WindowFrontEnd::StoredFullscreen();
    bool built = false;
    std::thread builder(
        [this, &built]
        {
            SpriteAtlas::Shared();
            built = InitialiseGame();
        });
    m_frontEnd = WindowFrontEnd::Create(m_options, storedFullscreen);
    // Joined whether or not a window was made: destroying a joinable std::thread ends the process.
    // The worker writes built through a reference, so its value counts only from here on.
    builder.join();
    if (built && m_frontEnd)
    {
        m_frontEnd->AttachTo(*m_world);
    }
    return built;
}

int Application::Run()
{
    if (!Initialise())
    {
        m_frontEnd.reset();
        return 1;
    }
    if (m_options.headless && !m_options.screenshot.empty())
    {
        Log::Error("--screenshot needs a renderer: drop --headless (SDL_VIDEODRIVER=offscreen renders "
                   "without a display)");
        Shutdown();
        return 2;
    }
    if (!m_options.headless)
    {
        if (!m_frontEnd)
        {
            Shutdown();
            return 1;
        }
        m_sdlInput = std::make_unique<SdlInput>(*m_inputSystem);
        m_sdlInput->InitGameControllers();
        if (const auto dataDir = DataDirectory::Get(); !dataDir.empty())
        {
            m_sdlInput->LoadMappings(dataDir / "gamecontrollerdb.txt");
        }
        m_uiSystem->SetRenderer(&m_frontEnd->GetRenderer());
        m_frontEnd->SetEventHandler(
            [this](const SDL_Event& event)
            {
                // F10 starts and stops a clip of play.
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F10 && !event.key.repeat)
                {
                    ToggleClip();
                }
                m_sdlInput->HandleEvent(event);
            });
        m_frontEnd->SetResizeHandler(
            [this](int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)
            {
                // SDL reports the mouse in window units, which on a high-density display differ
                // from pixels, for example 1280x720 units for 2560x1440 pixels. Hence both sizes
                // are passed here, while the screen and the gestures are given pixels.
                m_sdlInput->SetDisplaySize(pixelWidth, pixelHeight, windowWidth, windowHeight);
                Screen::SetSize(pixelWidth, pixelHeight);
                GestureRecognizer::SetScreenSize(pixelWidth, pixelHeight);
            });
    }
    // The order matters: SetUpReplay may set the level that LoadFirstScene starts, and it puts the
    // replay system into the world before the level's first frame. SetUpRecording uses m_frontEnd
    // without a test, so a headless run must skip it.
    if (!SetUpReplay() || (m_frontEnd && !SetUpRecording()) || !LoadFirstScene())
    {
        Shutdown();
        return 1;
    }
    int code = m_options.headless ? RunHeadless() : RunWindowed();
    // Asked here because Shutdown ignores the result. A clip that was not written turns a 0 into 1
    // but leaves another failure code as it is.
    if (!FinishRecording())
    {
        Log::Error(Concat("--record-video: ", m_options.recordVideo, " was not written"));
        code = code == 0 ? 1 : code;
    }
    Shutdown();
    return code;
}

} // namespace tw
