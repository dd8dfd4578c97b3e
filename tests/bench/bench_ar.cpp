// AR mode on the simulated session: L01_05 run by itself with --ar-sim in a 1280x720 window on
// SDL's offscreen driver (Mesa's software rasteriser), in-process through the game's own start-up
// (tw::Application). The run stands the level on the simulated floor as soon as the session finds
// it; the level then plays by itself (emitters, elements, balls) while the room's camera image,
// the walking person and the light estimate run beside it.
//
// The measured window opens WARM_UP_FRAMES after play starts and lasts MEASURED_FRAMES frames.
// A level run by itself has no level sound groups, so each ball collision logs a missing group;
// those log lines are the level's own allocations and count here as they would without AR.
//
// Prints:
//   ar_sim_fps                  frames per wall-clock second in that window (goal: at least 50)
//   ar_allocations_per_frame    heap allocations per frame in that window (goal: 0)
//   ar_sim_placed               1 when the level stood on the simulated floor during the window

#include "app/Application.h"
#include "app/CommandLine.h"
#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 300; // inside the level's time limit: the result screens stay out

using Clock = std::chrono::steady_clock;

struct Window
{
    Clock::time_point start;
    Clock::time_point end;
    std::uint64_t allocationsAtStart = 0;
    std::uint64_t allocationsAtEnd = 0;
    bool placed = false;
    bool done = false;
};
Window s_window;

// Counts the frames of play and ends the run after the window.
class FrameProbe : public tw::Component
{
public:
    void Update() override
    {
        ++m_frame;
        if (m_frame == WARM_UP_FRAMES)
        {
            s_window.start = Clock::now();
            s_window.allocationsAtStart = tw::bench::AllocationCount();
        }
        else if (m_frame == WARM_UP_FRAMES + MEASURED_FRAMES)
        {
            s_window.allocationsAtEnd = tw::bench::AllocationCount();
            s_window.end = Clock::now();
            const tw::ARSystemManager* ar = tw::ARSystemManager::Current();
            s_window.placed =
                tw::AR::Enabled() && ar && ar->Components() && ar->Components()->HasValidLocation();
            s_window.done = true;
            tw::Application::RequestQuit();
        }
    }

private:
    int m_frame = 0;
};

} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "tw-bench-ar";
    std::filesystem::create_directories(dataDir);

    tw::ScopedConnection onPlay = tw::Level::OnGameplayStart.Subscribe(
        [](tw::Level& level)
        {
            if (!s_window.done && !tw::World::Current().Find("FrameProbe"))
            {
                tw::GameObject* probe = level.GetGameObject().GetWorld().CreateObject("FrameProbe");
                probe->GetWorld().DontDestroyOnLoad(*probe);
                probe->AddComponent<FrameProbe>();
            }
        });

    tw::AppOptions options;
    options.level = "L01_05";
    options.arSim = tw::AppOptions::ARSim::Allow;
    options.width = 1280;
    options.height = 720;
    options.windowMode = tw::AppOptions::WindowMode::Windowed;
    options.dataDir = dataDir.string();
    options.frames = 5000;
    options.logLevel = "error";
    {
        tw::Application app(options);
        app.Run();
    }
    if (!s_window.done)
    {
        std::printf("ar_sim_fps -1\nar_allocations_per_frame -1\nar_sim_placed 0\n");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(s_window.end - s_window.start).count();
    std::printf("ar_sim_fps %.1f\n", seconds > 0.0 ? MEASURED_FRAMES / seconds : -1.0);
    std::printf("ar_allocations_per_frame %g\n",
                static_cast<double>(s_window.allocationsAtEnd - s_window.allocationsAtStart) /
                    MEASURED_FRAMES);
    std::printf("ar_sim_placed %d\n", s_window.placed ? 1 : 0);
    return 0;
}
