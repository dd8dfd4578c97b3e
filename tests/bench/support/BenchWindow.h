#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <memory>

namespace tw::bench
{

// What the UI benchmarks draw into: a hidden window on SDL's offscreen driver (Mesa's software
// rasteriser; the driver is chosen unless the environment names another), without vsync, and a GL
// renderer whose screen is the window's size, which the device's Screen reports too. The renderer
// goes before the window's GL context.
class BenchWindow
{
public:
    // Null, with "<bench>: no GL context on the offscreen driver" on stderr, when either cannot be
    // made.
    static std::unique_ptr<BenchWindow> Create(const char* bench, int width, int height);

    Window& GetWindow() { return *m_window; }
    Renderer& GetRenderer() { return *m_renderer; }

private:
    BenchWindow() = default;

    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace tw::bench
