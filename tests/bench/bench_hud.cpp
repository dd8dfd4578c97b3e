// HUD budgets: the game's UI while a level runs with its HUD up, on SDL's offscreen driver
// (Mesa's software rasteriser), 1280x720. The level (L02_01, which has no tutorial) is booted as
// the game boots a level started by itself; the game clock runs at 60x so that the HUD's
// seconds counter changes in every frame, and the level is reset to full time before it runs out.
//
//   hud_frame_ms                main-thread processor time per frame of the HUD's behaviours
//                               (screen, medal bar, control buttons, edge pulses), the UI's
//                               layout and batching, and the UI's draw submission (goal <= 1)
//   hud_allocations_per_frame   heap allocations in that work per frame, with the clock's text
//                               changing every frame (goal 0)
//   hud_clock_changes           frames whose clock text changed, of hud_frames (all, or the
//                               figures above do not show what they claim)

#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/SRScenes.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "support/CpuClock.h"
#include "ui/UIController.h"
#include "ui/screens/HUDScreen.h"
#include "ui/screens/InteractiveElementButton.h"
#include "ui/screens/RewardProgressBar.h"
#include "ui/screens/UIHUDHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace
{
using namespace tw;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int WARM_UP_FRAMES = 60;
constexpr int FRAMES = 300;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float CLOCK_SPEED = 60.0f; // one game second per frame
constexpr const char* LEVEL = "L02_01";

} // namespace

int main()
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    const auto offscreen = bench::BenchWindow::Create("bench_hud", WIDTH, HEIGHT);
    if (!offscreen)
    {
        return 1;
    }
    Renderer& renderer = offscreen->GetRenderer();

    RegisterGameTypes();
    SettingsStore::Install(std::make_unique<SettingsStore>());
    World world;
    world.MakeCurrent();
    std::vector<std::string> scenes;
    for (const auto& entry : SRScenes::Entries())
    {
        scenes.emplace_back(entry.Name());
    }
    world.SetSceneList(std::move(scenes));
    SceneLoader::Install(world);
    GameSystems systems = GameWorldBuilder(world).Build();
    // The UI is stepped by hand below, so its work can be timed alone.
    UISystem& ui = *systems.ui;
    ui.SetRenderer(&renderer);
    world.RemoveSystem(&ui);

    // As the application does: the game boots first, then the level scene loads.
    GameController* game = GameController::Instance();
    for (int frame = 0; frame < 60 && game && !game->Loaded(); ++frame)
    {
        ui.BeginFrame(world);
        world.Step(FRAME);
        ui.Ui(world);
    }
    world.LoadScene(LEVEL);
    Level* level = nullptr;
    HUDScreen* hud = nullptr;
    for (int frame = 0; frame < 60 * 20 && !(level && level->Running()); ++frame)
    {
        ui.BeginFrame(world);
        world.Step(FRAME);
        ui.Ui(world);
        level = game ? game->CurrentLevel() : nullptr;
    }
    const UIController* uiController =
        GameController::Instance() ? GameController::Instance()->GetUIController() : nullptr;
    hud = uiController ? dynamic_cast<HUDScreen*>(uiController->FindScreen(UIController::ScreenType::HUD))
                       : nullptr;
    if (!level || !level->Running() || !hud)
    {
        std::fprintf(stderr, "bench_hud: %s did not reach play with its HUD up\n", LEVEL);
        return 1;
    }

    // The HUD's behaviours are run by hand inside the timed part; the world no longer calls them.
    std::vector<Component*> behaviours{hud};
    for (Component* c : hud->GetGameObject().GetComponentsInChildren<Component>(true))
    {
        if (dynamic_cast<RewardProgressBar*>(c) || dynamic_cast<InteractiveElementButton*>(c) ||
            dynamic_cast<UIHUDHelpers*>(c))
        {
            behaviours.push_back(c);
        }
    }
    for (Component* c : behaviours)
    {
        c->SetEnabled(false);
    }
    const Text* clock = nullptr;
    if (GameObject* value = world.Find("Value"))
    {
        clock = value->GetComponent<Text>();
    }

    double hudSeconds = 0.0;
    std::uint64_t allocations = 0;
    int clockChanges = 0;
    std::string lastClock;
    auto frame = [&](bool measure)
    {
        if (level->TimeLeft() < 3.0f)
        {
            level->Reset();
            level->StartGameplay();
        }
        Time::SetTimeScale(CLOCK_SPEED); // a reset or the level's own slow motion may have changed it
        ui.BeginFrame(world);
        world.Step(FRAME);
        const std::uint64_t allocationsBefore = bench::AllocationCount();
        const double t0 = bench::ThreadCpuSeconds();
        for (Component* c : behaviours)
        {
            c->Update();
        }
        ui.Ui(world);
        renderer.BeginFrame();
        renderer.EndFrame();
        const double t1 = bench::ThreadCpuSeconds();
        const std::uint64_t allocationsAfter = bench::AllocationCount();
        glFinish();
        if (measure)
        {
            hudSeconds += t1 - t0;
            allocations += allocationsAfter - allocationsBefore;
            const std::string now = clock ? std::string(clock->Value()) : std::string();
            clockChanges += now != lastClock ? 1 : 0;
            lastClock = now;
        }
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        frame(false);
    }
    lastClock = clock ? std::string(clock->Value()) : std::string();
    for (int i = 0; i < FRAMES; ++i)
    {
        frame(true);
    }

    // A frame's clear alone, to take out of the UI's draw.
    ui.SetRenderer(nullptr);
    double clearSeconds = 0.0;
    for (int i = 0; i < FRAMES; ++i)
    {
        const double t0 = bench::ThreadCpuSeconds();
        renderer.BeginFrame();
        renderer.EndFrame();
        clearSeconds += bench::ThreadCpuSeconds() - t0;
        glFinish();
    }

    std::printf("hud_frame_ms %.3f\n", (hudSeconds - clearSeconds) * 1000.0 / FRAMES);
    std::printf("hud_allocations_per_frame %g\n", static_cast<double>(allocations) / FRAMES);
    std::printf("hud_clock_changes %d\n", clockChanges);
    std::printf("hud_frames %d\n", FRAMES);
    Time::SetTimeScale(1.0f);
    world.DestroyAllObjects();
    return clockChanges < FRAMES ? 1 : 0;
}
