// The developer panel: open over the booted game (its stats and the Gameplay options shown, the
// way it opens), on SDL's offscreen driver (Mesa's software rasteriser), 1280x720.
//
//   debug_panel_frame_ms  main-thread processor time per frame of building and submitting the
//                         open panel, beside the game's own frame (goal <= 1.5)

#include "app/DeveloperPanel.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UISystem.h"
#include "support/BenchWindow.h"
#include "support/CpuClock.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>

namespace
{
using namespace tw;

// Boots the game in an offscreen window with the developer panel open, and reports the processor
// time the panel's drawing adds to a frame. One lambda steps the world, renders the game and then
// draws the panel, timing only that last part. It serves both the boot and the measured frames,
// with the total cleared in between.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int WARM_UP_FRAMES = 30;
constexpr int FRAMES = 300;

} // namespace

int main()
{
    const auto offscreen = bench::BenchWindow::Create("bench_debug_panel", WIDTH, HEIGHT);
    if (!offscreen)
    {
        return 1;
    }
    Renderer& renderer = offscreen->GetRenderer();

    RegisterGameTypes();
    DebugOptions::OnStartup();
    Localization::Instance().LoadFolder("Localisation");

    World world;
    world.MakeCurrent();
    SceneLoader::Install(world);
    {
        GameSystems systems = GameWorldBuilder(world).Build();
        systems.ui->SetRenderer(&renderer);
        // The panel draws with the GL context current on this thread, so the window has to be
        // created first.
        DeveloperPanel panel(offscreen->GetWindow().NativeHandle(), SDL_GL_GetCurrentContext(), &renderer);
        panel.SetOpen(true);
        CameraData camera;
        camera.backgroundColor = Color::Black();
        double panelSeconds = 0.0;
        auto frame = [&]
        {
            world.Step(FRAME);
            renderer.BeginFrame();
            renderer.AddCamera(camera);
            renderer.EndFrame();
            const double t0 = bench::ThreadCpuSeconds();
            panel.Draw(world);
            panelSeconds += bench::ThreadCpuSeconds() - t0;
            // Outside the timed part: it waits for the frame's rasterising, so queued work does
            // not run into the next frame's timing.
            glFinish();
        };
        auto* controller = world.CreateObject("GameController")->AddComponent<GameController>();
        // Runs at least 30 frames and goes on until the game has loaded, so the measurement does
        // not include the boot.
        for (int i = 0; i < WARM_UP_FRAMES || !controller->Loaded(); ++i)
        {
            frame();
            // Gives up once i reaches 301, so a boot that never completes ends with an error
            // instead of looping forever.
            if (i > 300)
            {
                std::fprintf(stderr, "bench_debug_panel: the game did not boot\n");
                return 1;
            }
        }
        // The lambda also added the warm-up frames' time, which must not enter the average.
        panelSeconds = 0.0;
        for (int i = 0; i < FRAMES; ++i)
        {
            frame();
        }
        // Seconds to milliseconds per frame: 0.45 s over 300 frames prints 1.500.
        std::printf("debug_panel_frame_ms %.3f\n", panelSeconds * 1000.0 / FRAMES);
        // Done inside the block, while the systems and the panel still exist; they go at its end,
        // before the world.
        world.DestroyAllObjects();
    }
    return 0;
}
