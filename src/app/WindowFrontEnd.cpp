/*
 * Owns the SDL window and the OpenGL renderer and does the platform's share of each frame:
 * PumpEvents brings events in, Present puts the picture out and paces the loop. AttachTo has to
 * come before either, since focus events and the developer panel go through m_world. Changes of
 * size or fullscreen, whether from a key, the settings or the desktop, end in SizeChanged, which
 * keeps the renderer and the resize handler in step with the window. A recorder, when set, is fed
 * from Present before the panel is drawn.
 */
#include "app/WindowFrontEnd.h"

#include "app/DeveloperPanel.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/World.h"
#include "platform/device/SystemShell.h"
#include "platform/render/GLFrameReadback.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/GLUIRenderer.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/SettingsStore.h"
#include "platform/video/VideoRecordingPlatform.h"
#include "ui/screens/SettingsPopup.h"

#include <SDL.h>
#include <cstdio>

namespace tw
{

// Returns null after a message on stderr when there is no window or no OpenGL; what was built by
// then is released by its unique_ptr.
std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Create(const AppOptions& options, bool storedFullscreen)
{
    WindowSettings settings;
    // Width alone decides: a height without a width is ignored, and a width brings its height
    // along.
    if (options.width > 0)
    {
        settings.width = options.width;
        settings.height = options.height;
    }
    // The command line wins over the player's stored choice.
    const bool fullscreen = options.windowMode == AppOptions::WindowMode::Fullscreen ||
                            (options.windowMode == AppOptions::WindowMode::Default && storedFullscreen);
    settings.mode = fullscreen ? WindowMode::DesktopFullscreen : WindowMode::Windowed;
    // The offscreen driver overrides both the command line and the stored choice.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string_view(driver) == "offscreen")
    {
        settings.mode = WindowMode::Offscreen;
        settings.vsync = false;
    }
    auto window = Window::Create(settings);
    if (!window)
    {
        std::fprintf(stderr, "tumbleworks: no display to open a window on (%s); run with --headless\n",
                     SDL_GetError());
        return nullptr;
    }
    // Comes after the window, because OpenGL calls need a current context.
    auto backend = GLRenderBackend::Create();
    if (!backend)
    {
        std::fprintf(stderr,
                     "tumbleworks: OpenGL 3.3 is not available on this display; run with --headless\n");
        return nullptr;
    }
    std::unique_ptr<WindowFrontEnd> frontEnd(new WindowFrontEnd());
    frontEnd->m_window = std::move(window);
    frontEnd->m_renderer = std::make_unique<Renderer>(std::move(backend));
    frontEnd->m_renderer->SetScreenSize(frontEnd->m_window->Width(), frontEnd->m_window->Height());
    frontEnd->m_dynamicResolution = options.screenshot.empty();
    frontEnd->m_developerPanel = std::make_unique<DeveloperPanel>(
        frontEnd->m_window->NativeHandle(), SDL_GL_GetCurrentContext(), frontEnd->m_renderer.get());
    frontEnd->m_developerPanel->SetOpen(options.developerPanel);
    // Both clocks start here, so the first FrameTime and the first busy time do not count from
    // zero.
    frontEnd->m_lastCounter = SDL_GetPerformanceCounter();
    frontEnd->m_frameStart = frontEnd->m_lastCounter;
    // An offscreen window has no desktop to go fullscreen on or to hand links to.
    if (frontEnd->m_window->Mode() != WindowMode::Offscreen)
    {
        // The handler keeps a raw pointer to this object, which is why the destructor calls
        // SystemShell::Reset before it frees anything.
        WindowFrontEnd* self = frontEnd.get();
        SystemShell::ReportFullscreen(frontEnd->m_window->Mode() == WindowMode::DesktopFullscreen);
        SystemShell::SetFullscreenHandler(
            [self](bool on)
            {
                self->m_window->SetMode(on ? WindowMode::DesktopFullscreen : WindowMode::Windowed);
                self->FullscreenChanged();
            });
        // SDL needs a terminated string, which a string_view does not promise, hence the copy.
        // SDL_OpenURL returns 0 on success.
        SystemShell::SetUrlHandler([](std::string_view url)
                                   { return SDL_OpenURL(std::string(url).c_str()) == 0; });
    }
    return frontEnd;
}

// Only a stored 1 means fullscreen; a missing key or another number opens a window.
bool WindowFrontEnd::StoredFullscreen()
{
    return SettingsStore::Current().GetInt(SettingsPopup::FULLSCREEN_KEY, 0) == 1;
}

// The world is not owned, and the destructor removes the render system from it, so it has to
// outlive this object once attached.
void WindowFrontEnd::AttachTo(World& world)
{
    m_world = &world;
    // Screenshot runs keep every pixel reproducible; play holds its frame rate by the render scale
    // (whose range the quality settings give).
    m_renderer->SetDynamicResolution(m_dynamicResolution);
    m_renderSystem = std::make_unique<RenderSystem>(*m_renderer);
    world.AddSystem(m_renderSystem.get());
}

// The order matters: the render system leaves the world before it is freed and goes before the
// renderer it refers to, and everything that uses OpenGL goes before the window.
WindowFrontEnd::~WindowFrontEnd()
{
    SystemShell::Reset();
    if (m_world && m_renderSystem)
    {
        m_world->RemoveSystem(m_renderSystem.get());
    }
    m_readback.reset(); // while its context exists
    m_renderSystem.reset();
    m_developerPanel.reset();
    m_renderer.reset();
    m_window.reset();
}

// Null stops the feeding. The readback is made for the first recorder and then kept for later
// ones. The capture clock restarts so that the first interval does not include the time before
// this recorder was set.
void WindowFrontEnd::SetRecorder(VideoRecordingPlatform* recorder)
{
    m_recorder = recorder;
    if (m_recorder && !m_readback)
    {
        m_readback = std::make_unique<GLFrameReadback>();
    }
    m_lastCapture = SDL_GetPerformanceCounter();
}

void WindowFrontEnd::FeedRecorder()
{
    if (!m_recorder)
    {
        return;
    }
    const unsigned long long now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - m_lastCapture) /
                                        static_cast<double>(SDL_GetPerformanceFrequency()));
    m_lastCapture = now;
    // Collects earlier captures before asking for a new one, so pixels reach the recorder some
    // time after their frame was drawn and not within the call that captures them.
    m_readback->Collect([this](const std::uint8_t* pixels, int width, int height)
                        { m_recorder->SubmitFrame(pixels, width, height); });
    if (m_recorder->WantsFrame(dt))
    {
        m_readback->Capture(m_window->Width(), m_window->Height());
    }
}

// Hands over captures still in the readback without starting another; it does nothing without a
// recorder.
void WindowFrontEnd::FlushRecording()
{
    if (m_recorder && m_readback)
    {
        m_readback->Collect([this](const std::uint8_t* pixels, int width, int height)
                            { m_recorder->SubmitFrame(pixels, width, height); },
                            true);
    }
}

// Empties the queue even after a quit event, then returns false. m_quit is not cleared here, so
// later calls return false as well.
bool WindowFrontEnd::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_world->SendApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_world->SendApplicationFocus(false);
                break;
            // Minimising pauses the application and restoring resumes it, separately from the
            // focus events above.
            case SDL_WINDOWEVENT_MINIMIZED:
                m_world->SendApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                m_world->SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SizeChanged();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // Runs before the developer panel sees the event, so F11 and F12 work even while the
            // panel is taking the keyboard.
            HandleWindowKey(event);
            break;
        default:
            break;
        }
        if (m_developerPanel->HandleEvent(event))
        {
            continue; // the panel used it
        }
        if (m_eventHandler)
        {
            m_eventHandler(event);
        }
    }
    return !m_quit;
}

void WindowFrontEnd::HandleWindowKey(const SDL_Event& event)
{
    // Holding a key sends repeats; without this, a held F11 would keep switching back and forth
    // and a held F12 would write a file per repeat.
    if (event.key.repeat)
    {
        return;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
    {
        m_window->ToggleDesktopFullscreen();
        FullscreenChanged();
    }
    else if (key == SDLK_F12)
    {
        // The path is empty when there is nowhere to write, which NextScreenshotPath has already
        // logged.
        const auto path = NextScreenshotPath();
        if (!path.empty() && WriteScreenshot(path))
        {
            Log::Info(Concat("screenshot written to ", path.string()));
        }
    }
}

// Reads the mode back from the window, so what is reported and stored is the state it is really
// in, whichever route changed it.
void WindowFrontEnd::FullscreenChanged()
{
    const bool fullscreen = m_window->Mode() == WindowMode::DesktopFullscreen;
    SystemShell::ReportFullscreen(fullscreen);
    // F11 and the settings popup both change it; the next start opens the same way.
    SettingsStore::Current().SetInt(SettingsPopup::FULLSCREEN_KEY, fullscreen ? 1 : 0);
    SettingsStore::Current().Save();
    SizeChanged();
}

void WindowFrontEnd::SetResizeHandler(ResizeHandler handler)
{
    m_resizeHandler = std::move(handler);
    // Called at once so that a new handler learns the current size without waiting for a resize.
    SizeChanged();
}

void WindowFrontEnd::SizeChanged()
{
    m_window->RefreshSize();
    m_renderer->SetScreenSize(m_window->Width(), m_window->Height());
    if (m_resizeHandler)
    {
        int windowWidth = 0;
        int windowHeight = 0;
        // The handler gets both sizes because they can differ on a high-density display, for
        // instance 1600x1200 pixels for an 800x600 window, and SDL gives mouse positions in window
        // units.
        SDL_GetWindowSize(m_window->NativeHandle(), &windowWidth, &windowHeight);
        m_resizeHandler(m_window->Width(), m_window->Height(), windowWidth, windowHeight);
    }
}

std::filesystem::path WindowFrontEnd::NextScreenshotPath() const
{
    const std::filesystem::path dir = DataDirectory::Get();
    if (dir.empty())
    {
        Log::Error("screenshot: no data folder to write it to");
        return {};
    }
    // Takes the lowest free number, so gaps are filled: with 0001 and 0003 present, the next is
    // 0002. The %04d is a minimum width; from 10000 on the names have five digits, which still fit
    // the buffer.
    for (int i = 1; i < 100000; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "screenshot-%04d.png", i);
        std::error_code ec;
        if (!std::filesystem::exists(dir / name, ec))
        {
            return dir / name;
        }
    }
    Log::Error("screenshot: too many screenshots in the data folder");
    return {};
}

// Draws at most once a frame: a screenshot may need the panel before Present does, and Present
// clears the flag after the swap.
void WindowFrontEnd::DrawDeveloperPanel()
{
    if (!m_panelDrawn)
    {
        m_panelDrawn = true;
        m_developerPanel->Draw(*m_world);
    }
}

bool WindowFrontEnd::WriteScreenshot(const std::filesystem::path& path)
{
    DrawDeveloperPanel(); // the panel is part of the frame a screenshot shows
    PixelBuffer pixels;
    if (!m_renderer->ReadPixels(pixels))
    {
        Log::Error(Concat(path.string(), ": could not read the frame back"));
        return false;
    }
    return pixels.WritePng(path);
}

void WindowFrontEnd::Present(int targetFrameRate)
{
    FeedRecorder(); // clips show the game, not the developer panel
    DrawDeveloperPanel();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto busySince = [this, frequency]
    {
        return static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) /
                                  frequency);
    };
    // The frame's work, without the wait for the display: with vsync the swap waits for it, so the
    // work is timed before; without, the swap is where a software rasteriser finishes the frame.
    float busy = 0.0f;
    if (m_window->Vsync())
    {
        // Drawing commands are queued, so the work has to be finished before the clock is read, or
        // the time would leave out what is still pending.
        m_window->FinishRendering();
        busy = busySince();
    }
    m_window->SwapBuffers();
    if (!m_window->Vsync())
    {
        busy = busySince();
    }
    // Without a target rate the render scale is steered towards 60 frames a second.
    m_renderer->ReportFrameTime(busy, targetFrameRate > 0 ? targetFrameRate : 60);
    m_panelDrawn = false;
    if (!m_presented)
    {
        m_presented = true;
        if (m_recorder)
        {
            m_recorder->LoadEncoder(); // not before: it would hold up the start
        }
        Log::Info(Concat("first frame presented ", ProcessClock::SecondsSinceStart(),
                         " s after the process started"));
    }
    // With vsync the swap already paces the loop, and an offscreen run goes as fast as it can.
    if (!m_window->Vsync() && m_window->Mode() != WindowMode::Offscreen && targetFrameRate > 0)
    {
        const double target = 1.0 / targetFrameRate;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) / frequency;
        if (spent < target)
        {
            // The cast drops the fraction: at 60 frames a second with 10 ms spent, 6.67 ms remain
            // and 6 are asked for, so rounding never makes the frame longer.
            SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    // Set after the delay, so the next frame's busy time leaves out this wait.
    m_frameStart = SDL_GetPerformanceCounter();
}

// Real seconds since the last call, or since Create for the first. Each call restarts the clock,
// so it should be called once a frame; a second call would get only the time since the first.
float WindowFrontEnd::FrameTime()
{
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - m_lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_lastCounter = now;
    return static_cast<float>(seconds);
}

} // namespace tw
