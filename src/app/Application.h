#pragma once

#include "app/CommandLine.h"
#include "platform/core/World.h"

#include <memory>

namespace tw
{
class ARLevelAutoPlacement;
class AudioSystem;
class GestureDispatcher;
class InputSystem;
class LevelResultLog;
class LevelWatcher;
class ReplaySystem;
class PhysicsSystem;
class SdlInput;
class WindowFrontEnd;
class TweenSystem;
class UISystem;
class UIScriptRunner;
class VideoRecordingPlatform;
} // namespace tw

namespace tw
{

// The game process: sets up logging, the data folder, the settings store, the asset roots and the
// scene list, builds the world, loads the boot scene (or the level asked for) and runs frames until
// asked to stop.
class Application
{
public:
    explicit Application(AppOptions options);
    ~Application();

    // Returns the process exit code.
    int Run();

    World& GetWorld() { return *m_world; }
    // Asks the frame loop to stop after the current frame (signal handlers, the window's close).
    static void RequestQuit();

private:
    // The data folder, the log file and the settings store: what the window needs first.
    bool InitialiseProcess();
    // The game: tables, the world and its systems (on a worker while a window opens).
    bool InitialiseGame();
    bool Initialise();
    bool SetUpReplay();
    bool LoadFirstScene();
    int RunHeadless();
    int RunWindowed();
    int ReplayExitCode() const;
    // The run's exit code once the frame loop has ended: the UI script's, else the replay's.
    int ExitCode();
    bool ScriptFinished() const;
    // After a replayed level has ended, the keyboard and mouse work again (windowed runs).
    void ReturnInputAfterReplay();
    void Shutdown();

    void CreateSystems();
    bool SetUpRecording();
    void ToggleClip();
    bool FinishRecording();

    AppOptions m_options;
    std::unique_ptr<World> m_world;
    std::unique_ptr<TweenSystem> m_tweenSystem;
    std::unique_ptr<AudioSystem> m_audioSystem;
    std::unique_ptr<PhysicsSystem> m_physicsSystem;
    std::unique_ptr<WindowFrontEnd> m_frontEnd;
    std::unique_ptr<InputSystem> m_inputSystem;
    std::unique_ptr<GestureDispatcher> m_gestureDispatcher;
    std::unique_ptr<SdlInput> m_sdlInput;
    std::unique_ptr<LevelResultLog> m_resultLog;
    std::unique_ptr<ReplaySystem> m_replaySystem;
    bool m_inputReturned = false;
    std::unique_ptr<UISystem> m_uiSystem;
    std::unique_ptr<UIScriptRunner> m_uiScript;
    std::unique_ptr<LevelWatcher> m_levelWatcher;
    std::unique_ptr<ARLevelAutoPlacement> m_arPlacement; // --ar-sim with --level
    VideoRecordingPlatform* m_recorder = nullptr;        // installed as the recording platform
};

} // namespace tw
