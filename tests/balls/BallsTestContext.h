#pragma once

// A small world for the balls-and-goals tests: physics, a recording audio service with the
// game-wide ball sounds, the render loaders and the type registry, and helpers to build balls,
// floors and the pool and to step frames.

#include "balls/Ball.h"
#include "balls/BallController.h"
#include "balls/BallTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestClips.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/GameStateGuard.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tw::test
{

constexpr float FRAME = 1.0f / 60.0f;

inline void RegisterBallTestTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    RenderAssets::RegisterLoaders(AssetDatabase::Instance());
    RenderAssets::RegisterComponents(TypeRegistry::Instance());
    TypeRegistry& types = TypeRegistry::Instance();
    if (types.Find("Rigidbody") == nullptr)
    {
        types.RegisterComponent<Rigidbody>("Rigidbody");
        types.RegisterComponent<SphereCollider>("SphereCollider");
        types.RegisterComponent<BoxCollider>("BoxCollider");
        types.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    }
    RegisterBallTypes();
    std::vector<std::pair<std::string, int>> layers;
    for (const auto& entry : SRLayers::Entries())
    {
        layers.emplace_back(std::string(entry.Name()), entry.Number());
    }
    SceneLoader::SetLayerNames(std::move(layers));
}

class BallsTest : public ::testing::Test
{
protected:
    BallsTest()
    {
        RegisterBallTestTypes();
        world.MakeCurrent();
        SceneLoader::Install(world);
    }

    // A silent audio service with every game-wide group on a short test clip.
    static std::unique_ptr<AudioService> MakeTestAudio(NullAudioBackend*& backend)
    {
        auto owned = std::make_unique<NullAudioBackend>(AudioService::DEFAULT_SOUND_VOICES +
                                                        AudioService::MUSIC_VOICES);
        backend = owned.get();
        auto audio = std::make_unique<AudioService>(std::move(owned));
        audio->AddClip("Clips/Test", ConstantClip(0.5f, 441));
        for (const ResourceEntry& group : SRResources::Templates::Audio::AudioManagerGroups::Entries())
        {
            SoundGroupDesc desc;
            desc.name = std::string(group.Name());
            desc.clips = {"Clips/Test"};
            desc.voiceLimit = 16;
            audio->CreateGroup(desc);
        }
        return audio;
    }

    // Plays of a sound group since the start, oldest first, as their volumes.
    std::vector<float> Plays(std::string_view group) const
    {
        std::vector<float> volumes;
        for (const auto& record : m_backend->Records())
        {
            if (record.group == group)
            {
                volumes.push_back(record.volume);
            }
        }
        return volumes;
    }

    void Frames(int count, float dt = FRAME)
    {
        for (int i = 0; i < count; ++i)
        {
            world.Step(dt);
        }
    }
    void Seconds(float seconds, float dt = FRAME) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    Vector3 Gravity() { return physics.Physics().Gravity(); }

    // A ball made in code like the "Ball" template: body, sphere collider, renderer, Ball.
    Ball* CreateBall(const Vector3& position, float radius = 0.2f, const std::string& name = "TestBall")
    {
        GameObject* object = world.CreateObject(name);
        object->SetLayer(SRLayers::Ball().Number());
        object->GetTransform().SetPosition(position);
        object->AddComponent<Rigidbody>();
        object->AddComponent<SphereCollider>()->SetRadius(radius);
        object->AddComponent<MeshFilter>();
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(BallMaterial());
        return object->AddComponent<Ball>();
    }

    // A static box whose top face is at y = top.
    GameObject* CreateFloor(float top = 0.0f)
    {
        GameObject* floor = world.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, top - 0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return floor;
    }

    // The ball pool on a stand-in for the game controller's object.
    BallController* CreatePool()
    {
        GameObject* controller = world.CreateObject("GameController");
        return controller->AddComponent<BallController>();
    }

    static std::shared_ptr<Material> BallMaterial()
    {
        return AssetDatabase::Instance().Load<Material>(SRResources::Materials::Balls::Ball().Path());
    }
    static std::shared_ptr<Material> AntiGravityMaterial()
    {
        return AssetDatabase::Instance().Load<Material>(SRResources::Materials::AntiGravityMaterial().Path());
    }

    GameStateGuard globalState;
    NullAudioBackend* m_backend = nullptr;
    World world;
    // The app's systems, in its order, with its collision matrix, on the test audio service.
    GameSystems systems = GameWorldBuilder(world).Audio(MakeTestAudio(m_backend)).Build();
    PhysicsSystem& physics = *systems.physics;
};

} // namespace tw::test
