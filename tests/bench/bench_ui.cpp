// UI budgets: the development gallery (every widget, every font, the icons and a running clock) on
// SDL's offscreen driver (Mesa's software rasteriser), 1280x720.
//
//   ui_frame_ms_gallery        main-thread processor time per frame of laying out, batching and
//                              drawing the gallery: the UI step and the draw submission, which on
//                              the software rasteriser includes its vertex work (goal <= 2)
//   ui_build_ms_gallery        the layout and batching alone, for reading the one above
//   ui_raster_cpu_ms_gallery   what the rasteriser's worker threads spend on the gallery's pixels
//                              beside that (every full-screen layer costs the software rasteriser
//                              about as much as a post-effect pass), for reference
//   ui_draw_calls_gallery      draw calls the gallery's UI costs (goal <= 10)
//   ui_vertices_gallery        vertices of the gallery's one stream, for reading the others
//   ui_allocations_per_frame   heap allocations per steady-state frame, with the clock's text
//                              changing every frame (goal 0)

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGallery.h"
#include "platform/ui/UISystem.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "support/CpuClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>

namespace
{
using namespace tw;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int WARM_UP_FRAMES = 30;
constexpr int FRAMES = 300;

} // namespace

int main()
{
    const auto offscreen = bench::BenchWindow::Create("bench_ui", WIDTH, HEIGHT);
    if (!offscreen)
    {
        return 1;
    }
    Renderer& renderer = offscreen->GetRenderer();

    World world;
    world.MakeCurrent();
    InputSystem input;
    InputSystem::Install(&input);
    UISystem ui;
    ui.SetRenderer(&renderer);
    world.AddSystem(&ui);
    world.AddSystem(&input);
    GameObject* root = world.CreateObject("GalleryCanvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({WIDTH, HEIGHT});
    const UIGallery* gallery = root->AddComponent<UIGallery>();

    CameraData camera;
    camera.backgroundColor = Color::Black();
    double buildSeconds = 0.0;
    double mainThreadSeconds = 0.0;
    auto frame = [&]
    {
        const double t0 = bench::ThreadCpuSeconds();
        world.Step(1.0f / 60.0f);
        buildSeconds += bench::ThreadCpuSeconds() - t0;
        renderer.BeginFrame();
        renderer.AddCamera(camera);
        renderer.EndFrame();
        mainThreadSeconds += bench::ThreadCpuSeconds() - t0;
        glFinish();
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        frame();
    }
    const int layoutsBefore = gallery->Clock() ? gallery->Clock()->LayoutCount() : 0;

    // The camera's clear alone, to take out of the UI's cost.
    const double clearStart = bench::ProcessCpuSeconds();
    double clearMainThread = 0.0;
    ui.SetRenderer(nullptr);
    for (int i = 0; i < FRAMES; ++i)
    {
        const double t0 = bench::ThreadCpuSeconds();
        renderer.BeginFrame();
        renderer.AddCamera(camera);
        renderer.EndFrame();
        clearMainThread += bench::ThreadCpuSeconds() - t0;
        glFinish();
    }
    const double clearSeconds = bench::ProcessCpuSeconds() - clearStart;
    ui.SetRenderer(&renderer);

    buildSeconds = 0.0;
    mainThreadSeconds = 0.0;
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const double start = bench::ProcessCpuSeconds();
    for (int i = 0; i < FRAMES; ++i)
    {
        frame();
    }
    const double seconds = bench::ProcessCpuSeconds() - start;
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    const int layouts = (gallery->Clock() ? gallery->Clock()->LayoutCount() : 0) - layoutsBefore;

    std::printf("ui_frame_ms_gallery %.3f\n", (mainThreadSeconds - clearMainThread) * 1000.0 / FRAMES);
    std::printf("ui_raster_cpu_ms_gallery %.3f\n",
                (seconds - clearSeconds - (mainThreadSeconds - clearMainThread)) * 1000.0 / FRAMES);
    std::printf("ui_build_ms_gallery %.3f\n", buildSeconds * 1000.0 / FRAMES);
    std::printf("ui_draw_calls_gallery %d\n", renderer.Stats().uiDrawCalls);
    std::printf("ui_vertices_gallery %d\n", renderer.Stats().uiVertices);
    std::printf("ui_allocations_per_frame %g\n", static_cast<double>(allocations) / FRAMES);
    if (layouts < FRAMES / 2)
    {
        std::fprintf(stderr,
                     "bench_ui: the clock was laid out %d times in %d frames; it should change every frame\n",
                     layouts, FRAMES);
        return 1;
    }

    world.DestroyAllObjects();
    world.RemoveSystem(&input);
    world.RemoveSystem(&ui);
    InputSystem::Install(nullptr);
    return 0;
}
