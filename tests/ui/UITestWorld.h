#pragma once

#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "input/HardwareBackButton.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"
#include "ui/BackButtonChain.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace tw::test
{

// A world with the game's systems (tweens, input, physics, UI, silent audio), built as the game
// builds them, for the game's UI. Objects are built from content descriptions, the way the UI template
// authors them.
class UITestWorld
{
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    UITestWorld()
    {
        RegisterGameTypes();
        TweenService::Instance().KillAll();
        HardwareBackButton::Reset();
        BackButtonChain::Reset();
        Screen::Reset();
        world.MakeCurrent();
        SceneLoader::Install(world);
    }
    ~UITestWorld()
    {
        DestroyWithNotifications(world);
        systems.Reset();
        TweenService::Instance().KillAll();
        HardwareBackButton::Reset();
        BackButtonChain::Reset();
        InputSystem::Install(nullptr);
        Screen::Reset();
    }
    UITestWorld(const UITestWorld&) = delete;
    UITestWorld& operator=(const UITestWorld&) = delete;

    // Builds the objects of a scene description; returns the first one of that name.
    GameObject* Build(std::string_view json, std::string_view name)
    {
        SceneLoader::BuildObjects(world, nlohmann::json::parse(json), "test.scene.json");
        return world.Find(name);
    }

    // Destroys every object with its OnDisable and OnDestroy, so canvases and selectables leave the
    // UI's lists before the next test's UI system could meet them.
    static void DestroyWithNotifications(World& w) { w.DestroyAllObjects(); }

    // Frames of `dt` real seconds until `seconds` have passed.
    void Run(float seconds, float dt = FRAME)
    {
        for (float t = 0.0f; t + 1e-5f < seconds; t += dt)
        {
            world.Step(dt);
        }
    }

    World world;
    // The game's own systems, built as the application builds them (headless audio).
    GameSystems systems = GameWorldBuilder(world).Build();
    TweenSystem& tweens = *systems.tweens;
    InputSystem& input = *systems.input;
    UISystem& ui = *systems.ui;
};

} // namespace tw::test
