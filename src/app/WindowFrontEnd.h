#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <functional>
#include <memory>

union SDL_Event;

namespace tw
{

class DeveloperPanel;
class GLFrameReadback;
class Renderer;
class RenderSystem;
class VideoRecordingPlatform;
class Window;
class World;

// The SDL front end: the window and its GL context, the renderer, the event pump and frame
// pacing, and the developer panel over the frame. Window-level keys are handled here (F11 and Alt+Enter
// toggle desktop fullscreen, as the settings popup does through SystemShell; F12 writes a numbered screenshot
// into the data folder); focus and minimise reach the components as application focus and pause
// notifications; every other event goes to the input handler.
class WindowFrontEnd
{
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // Null when no window can be opened; the reason has been written as one line to stderr.
    // `storedFullscreen` is the player's stored window mode (the command line wins over it). It
    // touches no game state, so the game can be built on another thread meanwhile; AttachTo then
    // joins the two.
    static std::unique_ptr<WindowFrontEnd> Create(const AppOptions& options, bool storedFullscreen);
    // The player's stored window mode.
    static bool StoredFullscreen();
    // The world whose frames it renders and whose components hear of focus and pause. Once,
    // before the first frame.
    void AttachTo(World& world);
    ~WindowFrontEnd();

    using ResizeHandler =
        std::function<void(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)>;

    void SetEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }
    // Called now and whenever the drawable size changes.
    void SetResizeHandler(ResizeHandler handler);
    // Handles pending events; false once the player closed the window.
    bool PumpEvents();
    // Shows the frame the world rendered, then waits for the frame's turn (vsync or a sleep to
    // the target frame rate).
    void Present(int targetFrameRate);
    // Seconds of real time since the previous call (the first call reads one frame of 1/60 s).
    float FrameTime();

    bool WriteScreenshot(const std::filesystem::path& path);
    Renderer& GetRenderer() { return *m_renderer; }
    DeveloperPanel& GetDeveloperPanel() { return *m_developerPanel; }

    // Frames for clips: from now on every presented frame the recorder wants is read back and
    // handed to it (null stops). FlushRecording hands over the frames still being read back.
    void SetRecorder(VideoRecordingPlatform* recorder);
    void FlushRecording();

private:
    WindowFrontEnd() = default;
    void HandleWindowKey(const SDL_Event& event);
    void SizeChanged();
    // After a switch between fullscreen and a window: tells the game and remembers the choice.
    void FullscreenChanged();
    // Draws the open panel over the world's frame, once per frame.
    void DrawDeveloperPanel();
    std::filesystem::path NextScreenshotPath() const;
    void FeedRecorder();

    World* m_world = nullptr;
    bool m_dynamicResolution = false; // from AttachTo on
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<RenderSystem> m_renderSystem;
    std::unique_ptr<DeveloperPanel> m_developerPanel;
    EventHandler m_eventHandler;
    ResizeHandler m_resizeHandler;
    VideoRecordingPlatform* m_recorder = nullptr;
    std::unique_ptr<GLFrameReadback> m_readback;
    unsigned long long m_lastCapture = 0;
    unsigned long long m_lastCounter = 0;
    unsigned long long m_frameStart = 0;
    bool m_panelDrawn = false;
    bool m_quit = false;
    bool m_presented = false;
};

} // namespace tw
