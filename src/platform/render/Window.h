#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace tw
{

enum class WindowMode
{
    Windowed,
    Fullscreen,        // exclusive, at the window's size
    DesktopFullscreen, // borderless over the whole desktop
    Offscreen,         // hidden; for tests and screenshots (pair with SDL_VIDEODRIVER=offscreen)
    NumModes
};

struct WindowSettings
{
    std::string title = "Tumbleworks";
    int width = 1280;
    int height = 720;
    WindowMode mode = WindowMode::Windowed;
    bool resizable = true;
    bool vsync = true;
};

// The SDL window and its OpenGL 3.3 core context, current on the main thread from Create until
// destruction. Destroy the renderer's GL backend first. The window does not pump events: the
// front end does, and calls RefreshSize after a resize event.
class Window
{
public:
    // Null when no window or context can be made; the one-line error then says why, and with no
    // display at all suggests --headless.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void RefreshSize();

    WindowMode Mode() const { return m_mode; }
    // False (mode unchanged, error logged) when SDL refuses. Back in a window, the window takes the
    // size it had before it went fullscreen (the created size when it started fullscreen), whether
    // or not a window manager puts it back.
    bool SetMode(WindowMode mode);
    // Between windowed and desktop fullscreen (F11, Alt+Enter).
    void ToggleDesktopFullscreen();
    void SetSize(int width, int height);

    bool Vsync() const { return m_vsync; }
    // False when the driver cannot change the swap interval.
    bool SetVsync(bool on);

    // Waits until the GL commands given so far have been carried out (to time a frame's work apart
    // from the wait for the display).
    void FinishRendering();
    void SwapBuffers();
    SDL_Window* NativeHandle() const { return m_window; }

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    WindowMode m_mode = WindowMode::Windowed;
    bool m_vsync = false;
    bool m_flushOnSwap = false;
    int m_width = 0;
    int m_height = 0;
    int m_windowedWidth = 0; // window size, in screen units, to go back to from fullscreen
    int m_windowedHeight = 0;
    bool m_ownsVideo = false;
};

} // namespace tw
