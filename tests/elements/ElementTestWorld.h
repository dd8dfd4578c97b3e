#pragma once

// A small physics world for element tests: the app's world systems (GameWorldBuilder: physics-step
// tweens, input, physics with the collision matrix) on a silent recording audio service with every
// element sound group, the red/blue materials and an input controller that
// starts unlocked. Balls are real Ball components on the "Ball" layer.

#include "balls/Ball.h"
#include "balls/BallTypes.h"
#include "elements/ElementTypes.h"
#include "elements/InteractiveElementController.h"
#include "elements/InteractiveElementMaterialCache.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "support/RecordingAudio.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tw::test
{

class ElementTestWorld : public ::testing::Test
{
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    ElementTestWorld()
    {
        RegisterGameTypes();
        GameObject* game = world.CreateObject("GameController");
        controller = game->AddComponent<InteractiveElementController>();
        controller->SetInputLocked(false);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Step(STEP);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / STEP))); }

    // A ball of radius 0.25 without gravity or drag, so every velocity change is an element's.
    Ball* CreateBall(const Vector3& position, const std::string& name = "Ball")
    {
        GameObject* object = world.CreateObject(name);
        object->SetLayer(SRLayers::Ball().Number());
        object->GetTransform().SetPosition(position);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        object->AddComponent<SphereCollider>()->SetRadius(0.25f);
        return object->AddComponent<Ball>();
    }
    // A free body for an element: no gravity, no drag, so one step's change of velocity is the
    // element's force or torque times the step.
    Rigidbody* AddFreeBody(GameObject& object)
    {
        auto* body = object.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetMaxAngularVelocity(1000.0f);
        return body;
    }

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
    std::vector<NullAudioBackend::PlayRecord> TakeRecords()
    {
        auto records = m_backend->Records();
        m_backend->ClearRecords();
        return records;
    }

    PhysicsWorld& Physics() { return physics.Physics(); }

    // Builds objects from a scene description (the content path: fields by name, references by
    // id) and runs one frame so they have started. Fails the test on any content error.
    void Build(const char* description)
    {
        const auto json = Json::parse(description);
        LogCapture log;
        SceneLoader::BuildObjects(world, json, "test");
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

    GameStateGuard globalState;
    NullAudioBackend* m_backend = nullptr;
    World world;
    // The app's systems, in its order, with its collision matrix, on a recording audio service.
    GameSystems systems = GameWorldBuilder(world).Audio(MakeRecordingAudio(m_backend)).Build();
    PhysicsSystem& physics = *systems.physics;
    InteractiveElementController* controller = nullptr;
};

} // namespace tw::test
