/*
 * Opens the window before the GL backend, which needs its context, then gives the renderer and the
 * device's Screen the same size.
 */
#include "support/BenchWindow.h"

#include "platform/device/Screen.h"
#include "platform/render/GLRenderBackend.h"

#include <cstdio>
#include <cstdlib>

namespace tw::bench
{

std::unique_ptr<BenchWindow> BenchWindow::Create(const char* bench, int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.mode = WindowMode::Offscreen;
    settings.vsync = false;
    std::unique_ptr<BenchWindow> bw(new BenchWindow());
    bw->m_window = Window::Create(settings);
    // With no window the backend is not tried, so the one null check below covers both failures;
    // bw then frees what was made.
    auto backend = bw->m_window ? GLRenderBackend::Create() : nullptr;
    if (!backend)
    {
        std::fprintf(stderr, "%s: no GL context on the offscreen driver\n", bench);
        return nullptr;
    }
    bw->m_renderer = std::make_unique<Renderer>(std::move(backend));
    bw->m_renderer->SetScreenSize(width, height);
    Screen::SetSize(width, height);
    return bw;
}

} // namespace tw::bench
