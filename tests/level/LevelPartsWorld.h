#pragma once

// A booted game for the level-piece tests: the game controller built through its boot phases
// (ball pool, element controller, last-ball trigger controller, device quality), the app's world
// systems (GameWorldBuilder) on a silent recording audio service with every sound group, and
// helpers to build content from scene descriptions and to step frames.

#include "balls/BallController.h"
#include "balls/BallTypes.h"
#include "data/DataTypes.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "device/DeviceQuality.h"
#include "device/DeviceTypes.h"
#include "elements/ElementTypes.h"
#include "game/FoundationTypes.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "level/Level.h"
#include "level/LevelTypes.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "support/RecordingAudio.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw::test
{

class LevelPartsWorld : public ::testing::Test
{
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    LevelPartsWorld()
    {
        RegisterGameTypes();
        world.MakeCurrent();
        SceneLoader::Install(world);
    }
    ~LevelPartsWorld() override { Time::SetTimeScale(1.0f); }

    // Boots the game controller as the boot scene would, with the device quality its quality
    // phase adds, and chooses a level so a level scene waits for its start.
    void BootGame()
    {
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 600 && !game->Loaded(); ++i)
        {
            world.Step(FRAME);
        }
        ASSERT_TRUE(game->Loaded());
        quality = game->GetGameObject().GetComponent<DeviceQuality>();
        auto levelData = std::make_shared<LevelData>();
        levelData->Init(std::make_shared<SceneData>());
        game->SetLevel(levelData);
    }

    // Builds objects from a scene description and runs one frame so they have started. Fails the
    // test on any content error.
    void Build(const std::string& description)
    {
        LogCapture log;
        SceneLoader::BuildObjects(world, nlohmann::json::parse(description), "test");
        Step();
        for (const auto& entry : log.Entries())
        {
            EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
        }
    }
    template <typename T> T* Find(std::string_view name)
    {
        GameObject* object = world.Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Step(FRAME);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / FRAME))); }

    // Group names of the plays since the last call.
    std::vector<std::string> TakePlays()
    {
        std::vector<std::string> names;
        for (const auto& record : m_backend->Records())
        {
            names.push_back(record.group);
        }
        m_backend->ClearRecords();
        return names;
    }

    GameStateGuard globalState;
    NullAudioBackend* m_backend = nullptr;
    World world;
    // The app's systems, in its order, with its collision matrix, on a recording audio service.
    GameSystems systems = GameWorldBuilder(world).Audio(MakeRecordingAudio(m_backend)).Build();
    PhysicsSystem& physics = *systems.physics;
    GameController* game = nullptr;
    DeviceQuality* quality = nullptr;
};

} // namespace tw::test
