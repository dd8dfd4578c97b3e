/*
 * Opens an SDL window with a core-profile OpenGL 3.3 context and tracks its mode, drawable size
 * and vsync state. Create fills the object step by step, and the destructor undoes only the steps
 * that succeeded, so an early return on an error needs no cleanup of its own. A successful change
 * of mode or size ends by reading the drawable size again.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <string_view>

namespace tw
{
namespace
{

Uint32 ModeFlags(WindowMode mode)
{
    switch (mode)
    {
    case WindowMode::Fullscreen:
        return SDL_WINDOW_FULLSCREEN;
    case WindowMode::DesktopFullscreen:
        return SDL_WINDOW_FULLSCREEN_DESKTOP;
    case WindowMode::Offscreen:
        return SDL_WINDOW_HIDDEN;
    case WindowMode::Windowed:
    case WindowMode::NumModes:
        break;
    }
    return 0;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings)
{
    std::unique_ptr<Window> window(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Log::Error(Concat("No display available (", SDL_GetError(),
                              "); run with --headless to play without a window"));
            return nullptr;
        }
        // Only a window that started the video subsystem shuts it down again; one that was already
        // running is left alone.
        window->m_ownsVideo = true;
    }
    // SDL uses these attributes when it makes the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Asks for no depth bits in the window's own framebuffer, so drawing that needs a depth test
    // must go to a target with its own depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | ModeFlags(settings.mode);
    if (settings.resizable && settings.mode != WindowMode::Offscreen)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window->m_window)
    {
        Log::Error(Concat("Cannot open a window (", SDL_GetError(),
                          "); run with --headless to play without a window"));
        return nullptr;
    }
    window->m_context = SDL_GL_CreateContext(window->m_window);
    const char* driver = SDL_GetCurrentVideoDriver();
    window->m_flushOnSwap = driver && std::string_view(driver) == "offscreen";
    if (!window->m_context)
    {
        Log::Error(Concat("Cannot create an OpenGL 3.3 context (", SDL_GetError(),
                          "); run with --headless to play without a window"));
        return nullptr;
    }
    window->m_mode = settings.mode;
    window->m_windowedWidth = settings.width;
    window->m_windowedHeight = settings.height;
    window->SetVsync(settings.vsync);
    window->RefreshSize();
    return window;
}

Window::~Window()
{
    // The context goes before its window, and the video subsystem last, since both depend on it.
    if (m_context)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window)
    {
        SDL_DestroyWindow(m_window);
    }
    if (m_ownsVideo)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::RefreshSize()
{
    SDL_GL_GetDrawableSize(m_window, &m_width, &m_height);
}

bool Window::SetMode(WindowMode mode)
{
    if (mode == m_mode)
    {
        return true;
    }
    if (mode == WindowMode::Offscreen || m_mode == WindowMode::Offscreen)
    {
        mode == WindowMode::Offscreen ? SDL_HideWindow(m_window) : SDL_ShowWindow(m_window);
    }
    // ModeFlags gives a hidden flag for Offscreen, which SDL_SetWindowFullscreen does not take, so
    // both modes that are not fullscreen pass 0.
    const Uint32 fullscreen =
        mode == WindowMode::Fullscreen || mode == WindowMode::DesktopFullscreen ? ModeFlags(mode) : 0;
    // The size is noted only on the way out of Windowed. Going from a 1280x720 window to desktop
    // fullscreen, then exclusive fullscreen, then back still restores 1280x720, since the second
    // step does not overwrite it.
    if (m_mode == WindowMode::Windowed)
    {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen) != 0)
    {
        Log::Error(Concat("Window: cannot change mode (", SDL_GetError(), ")"));
        return false;
    }
    if (mode == WindowMode::Windowed && m_windowedWidth > 0 && m_windowedHeight > 0)
    {
        // Without a window manager, X11 leaves the window as large as the screen it filled.
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    }
    m_mode = mode;
    RefreshSize();
    return true;
}

void Window::ToggleDesktopFullscreen()
{
    // Exclusive fullscreen also goes to desktop fullscreen here, not back to a window.
    SetMode(m_mode == WindowMode::DesktopFullscreen ? WindowMode::Windowed : WindowMode::DesktopFullscreen);
}

void Window::SetSize(int width, int height)
{
    SDL_SetWindowSize(m_window, width, height);
    // The size asked for is in screen units while m_width and m_height are pixels, and the two
    // differ on a high-DPI display.
    RefreshSize();
}

bool Window::SetVsync(bool on)
{
    // The swap interval belongs to the current context, so Create calls this after making one.
    // After a refusal the flag takes the interval really in force, and an adaptive one (-1) counts
    // as on.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
    {
        m_vsync = SDL_GL_GetSwapInterval() != 0;
        return false;
    }
    m_vsync = on;
    return true;
}

void Window::FinishRendering()
{
    glFinish();
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(m_window);
    // A real swap hands the frame to the driver. Without a display (the offscreen video driver)
    // the swap does nothing, and a software driver then keeps every frame's commands, and the
    // buffers they read, queued: gigabytes within seconds in a menu that draws only UI.
    if (m_flushOnSwap)
    {
        glFlush();
    }
}

} // namespace tw
