/*
 * Drives kinematic rigidbodies with tweens through a running world and checks where they are after
 * a given number of steps. A test builds a platform, starts a move or a rotation on the shared
 * tween service and then steps the world, which advances the tween and the physics together.
 * Durations are checked as step counts: at 60 steps per second, 0.5 seconds is 30 steps.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTweens.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>
#include <memory>

namespace tw::test
{
namespace
{

// The frame's order: the tween system is added first, so fixed-step tweens run before physics.
class PhysicsTweenTest : public ::testing::Test
{
protected:
    PhysicsTweenTest()
    {
        world.AddSystem(&tweenSystem);
        physics = std::make_unique<PhysicsSystem>(world);
    }

    Rigidbody* CreatePlatform(const Vector3& position)
    {
        GameObject* platform = world.CreateObject("Platform");
        platform->GetTransform().SetPosition(position);
        auto* body = platform->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // Half of the 0.2 height lies above the body's position, so the top surface is at y + 0.1;
        // the ball test adds that to its expected height.
        platform->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
        return body;
    }
    void Step() { world.Step(1.0f / 60.0f); }

    World world;
    TweenService tweens;
    TweenSystem tweenSystem{tweens};
    // Held by pointer so that it is built in the constructor body, after the tween system has been
    // added; a plain member would be built before that body runs.
    std::unique_ptr<PhysicsSystem> physics;
};

TEST_F(PhysicsTweenTest, MoveDrivesAKinematicBodyStepByStepAndLandsOnTheTarget)
{
    Rigidbody* platform = CreatePlatform({0, 0, 0});
    Tween move = PhysicsTweens::Move(tweens, *platform, {3, 0, 0}, 0.5f).SetEase(Ease::Linear);
    EXPECT_TRUE(tweens.IsTweening(platform));

    for (int step = 1; step <= 30; ++step)
    {
        Step();
        // 0.1 units a step: step 15 must be at 1.5, and step 30 at 3.
        const float expected = 3.0f * static_cast<float>(step) / 30.0f;
        ASSERT_NEAR(platform->Position().x, expected, 1e-4f)
            << "step " << step << ": arrived within that step";
        ASSERT_NEAR(platform->GetTransform().Position().x, expected, 1e-4f) << "the transform follows";
    }
    EXPECT_EQ(platform->Position(), (Vector3{3, 0, 0})) << "exactly on the target";
    EXPECT_FALSE(move.IsActive()) << "done after its duration in fixed steps";
    Step();
    EXPECT_EQ(platform->Position(), (Vector3{3, 0, 0}));
}

TEST_F(PhysicsTweenTest, MovingPlatformCarriesWhatStandsOnItAndStopsWithTheClock)
{
    Rigidbody* platform = CreatePlatform({0, 0, 0});
    GameObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    // Let the ball drop from 1 and come to rest on the platform, its centre near 0.1 + 0.25 =
    // 0.35, before the lift starts.
    for (int i = 0; i < 60; ++i)
    {
        Step();
    }
    PhysicsTweens::Move(tweens, *platform, {0, 2, 0}, 1.0f);
    for (int i = 0; i < 30; ++i)
    {
        Step();
    }
    world.Clock().timeScale = 0.0f;
    const float paused = platform->Position().y;
    for (int i = 0; i < 30; ++i)
    {
        Step();
    }
    EXPECT_EQ(platform->Position().y, paused) << "no fixed steps at time scale 0, so no tween progress";
    world.Clock().timeScale = 1.0f;
    // 30 steps finish the one-second move and the other 30 let the ball settle on the stopped
    // platform.
    for (int i = 0; i < 60; ++i)
    {
        Step();
    }
    EXPECT_EQ(platform->Position().y, 2.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 2.0f + 0.1f + 0.25f, 0.03f)
        << "lifted, not passed through";
}

TEST_F(PhysicsTweenTest, RotateTakesTheShortWayAndReadsGameMovesFirst)
{
    Rigidbody* platform = CreatePlatform({0, 0, 0});
    // Moved by game code just before the tween starts: the tween starts from here.
    platform->GetTransform().SetRotation(Quaternion::Euler(0, 0, 10));
    const Quaternion target = Quaternion::Euler(0, 0, 350);
    // From 10 to 350 degrees is 20 degrees through 0, but 340 the other way, which would pass 180
    // and push the widest angle far beyond 10.
    PhysicsTweens::Rotate(tweens, *platform, target, 0.25f).SetEase(Ease::Linear);
    float widest = 0.0f;
    for (int i = 0; i < 15; ++i)
    {
        Step();
        widest = std::max(widest, Quaternion::Angle(platform->Rotation(), Quaternion::Identity()));
    }
    EXPECT_LT(Quaternion::Angle(platform->Rotation(), target), 0.01f);
    EXPECT_LE(widest, 10.01f) << "through 0 degrees, not round the long way";
}

TEST_F(PhysicsTweenTest, DestroyedBodyEndsTheMoveQuietly)
{
    Rigidbody* platform = CreatePlatform({0, 0, 0});
    Tween move = PhysicsTweens::Move(tweens, *platform, {3, 0, 0}, 0.5f);
    Step();
    // The body dies one step into the tween's 30, so from here the platform pointer must not be
    // used; the tween handle is what remains to check.
    world.DestroyImmediate(&platform->GetGameObject());
    for (int i = 0; i < 40; ++i)
    {
        Step();
    }
    EXPECT_FALSE(move.IsActive());
}

} // namespace
} // namespace tw::test
