// The level select's budgets, on the booted game's UI (template, shipped content) drawn on SDL's
// offscreen driver (Mesa's software rasteriser) at 1280x720:
//
//   level_select_fps                   frames per wall-clock second while the pages snap from one
//                                      to the next and back, one page step every 0.4 s, the frame
//                                      drawn and finished each time (goal >= 60)
//   level_select_step_ms               of that frame: the game's frame step (scroller, tweens, UI
//   level_select_draw_ms               layout and batching) and the drawing, for reading the fps
//   level_select_clear_only_ms         a frame with the camera's clear alone, drawn and finished
//   menu_allocations_per_frame         heap allocations per frame over the same scrolling, after a
//                                      first pass over every page (goal 0)
//   menu_first_screen_seconds          the game binary, from process start to the first frame of
//                                      the splash screen (the UI script driver sees it current),
//                                      median of a few fresh processes (goal < 0.3)
//
// A figure of -1 means the run failed.

#include "data/GameData.h"
#include "device/EquivalentDevice.h"
#include "game/GameController.h"
#include "platform/i18n/Localization.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "ui/screens/CompanySplashScreen.h"
#include "ui/screens/LevelSelectScreen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace tw;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_STEP = 24; // 0.4 s: each snap (0.4 s for one page) ends before the next
constexpr int STARTS = 5;

// Pages up the section and back down; one key press per step.
struct Scroll
{
    InputSystem& input;
    int frame = 0;
    int page = 0;
    int direction = 1;
    int numPages = 10;

    void BeforeFrame()
    {
        if (frame % FRAMES_PER_STEP == 0)
        {
            if (page + direction < 0 || page + direction >= numPages)
            {
                direction = -direction;
            }
            page += direction;
            input.Handle(InputEvent::KeyDown(direction > 0 ? Key::UpArrow : Key::DownArrow));
        }
        else if (frame % FRAMES_PER_STEP == 1)
        {
            input.Handle(InputEvent::KeyUp(direction > 0 ? Key::UpArrow : Key::DownArrow));
        }
        ++frame;
    }
};

// -1 when the binary fails or never shows the splash.
double FirstScreenSeconds(const fs::path& dir)
{
    const fs::path script = dir / "splash.uiscript";
    std::ofstream(script) << "wait-screen CompanySplash 10\n";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '") +
                                TUMBLEWORKS_BINARY + "' --size 1280x720 --ui-script '" + script.string() +
                                "' --data-dir '" + (dir / "data").string() + "' 2>/dev/null";
    const Clock::time_point start = Clock::now();
    FILE* game = popen(command.c_str(), "r");
    if (!game)
    {
        return -1.0;
    }
    double seconds = -1.0;
    char line[1024];
    while (std::fgets(line, sizeof(line), game))
    {
        if (seconds < 0.0 && std::string(line).rfind("ui-script ok", 0) == 0)
        {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    return pclose(game) == 0 ? seconds : -1.0;
}

} // namespace

int main()
{
    const auto offscreen = bench::BenchWindow::Create("bench_level_select", WIDTH, HEIGHT);
    if (!offscreen)
    {
        return 1;
    }
    Renderer& renderer = offscreen->GetRenderer();

    double fps = -1.0;
    double allocationsPerFrame = -1.0;
    double clearMs = -1.0;
    double stepMs = -1.0;
    double drawMs = -1.0;
    {
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Localization::Instance().LoadFolder("Localisation");
        EquivalentDevice::SetDevice(EquivalentDevice::IPHONE6); // no first-launch gate
        test::UITestWorld ui;
        Screen::SetSize(WIDTH, HEIGHT);
        PhysicsSystem physics(ui.world);
        ui.world.AddSystem(&physics);
        ui.ui.SetRenderer(&renderer);
        CameraData camera;
        camera.backgroundColor = Color::Black();
        double stepSeconds = 0.0;
        double drawSeconds = 0.0;
        const auto frame = [&]
        {
            const Clock::time_point t0 = Clock::now();
            ui.world.Step(FRAME);
            const Clock::time_point t1 = Clock::now();
            renderer.BeginFrame();
            renderer.AddCamera(camera);
            renderer.EndFrame();
            glFinish();
            stepSeconds += std::chrono::duration<double>(t1 - t0).count();
            drawSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        };

        auto* game = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        for (int i = 0; i < 30 && !game->ShownFirstScreen(); ++i)
        {
            frame();
        }
        UIController* controller = game->GetUIController();
        LevelSelectScreen* levelSelect = LevelSelectScreen::Find();
        if (!controller || !levelSelect)
        {
            std::fprintf(stderr, "bench_level_select: the game did not boot to its UI\n");
            return 1;
        }
        if (auto* splash = dynamic_cast<CompanySplashScreen*>(
                controller->FindScreen(UIController::ScreenType::CompanySplash)))
        {
            splash->Skip();
        }
        for (int i = 0; i < 80; ++i)
        {
            frame();
        }
        levelSelect->SetSection(GameData::SECTION::ORIGINAL);
        controller->ShowScreen(UIController::ScreenType::LevelSelect);
        for (int i = 0; i < 120; ++i)
        {
            frame();
        }

        Scroll scroll{ui.input};
        const int pass = 2 * (scroll.numPages - 1) * FRAMES_PER_STEP; // up the section and back down
        for (int i = 0; i < pass; ++i)                                // every page and title laid out once
        {
            scroll.BeforeFrame();
            frame();
        }
        {
            ui.ui.SetRenderer(nullptr);
            const Clock::time_point c0 = Clock::now();
            for (int i = 0; i < 100; ++i)
            {
                renderer.BeginFrame();
                renderer.AddCamera(camera);
                renderer.EndFrame();
                glFinish();
            }
            clearMs = std::chrono::duration<double>(Clock::now() - c0).count() * 1000.0 / 100;
            ui.ui.SetRenderer(&renderer);
        }
        stepSeconds = drawSeconds = 0.0;
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < pass; ++i)
        {
            scroll.BeforeFrame();
            frame();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocationsPerFrame = static_cast<double>(bench::AllocationCount() - allocationsBefore) / pass;
        fps = seconds > 0.0 ? pass / seconds : -1.0;
        stepMs = stepSeconds * 1000.0 / pass;
        drawMs = drawSeconds * 1000.0 / pass;
        ui.ui.SetRenderer(nullptr);
        ui.world.RemoveSystem(&physics);
        test::UITestWorld::DestroyWithNotifications(ui.world);
        GameController::ResetStatics();
    }

    const fs::path dir = fs::temp_directory_path() / "tw-bench-level-select";
    std::vector<double> starts;
    for (int i = 0; i < STARTS; ++i)
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        starts.push_back(FirstScreenSeconds(dir));
    }
    std::sort(starts.begin(), starts.end());
    const double firstScreen = starts.front() < 0.0 ? -1.0 : starts[starts.size() / 2];

    std::printf("level_select_fps %.1f\n", fps);
    std::printf("level_select_step_ms %.2f\n", stepMs);
    std::printf("level_select_draw_ms %.2f\n", drawMs);
    std::printf("level_select_clear_only_ms %.2f\n", clearMs);
    std::printf("menu_allocations_per_frame %g\n", allocationsPerFrame);
    std::printf("menu_first_screen_seconds %.3f\n", firstScreen);
    return fps < 0.0 || firstScreen < 0.0 ? 1 : 0;
}
