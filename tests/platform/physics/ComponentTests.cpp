/*
 * Runs physics through game objects, with Rigidbody and collider components in a World that a
 * PhysicsSystem serves. Stepping the World moves the bodies, carries their poses to the transforms
 * and calls the contact handlers of components on both objects. The tests follow that path in both
 * directions: simulated motion must reach the transform, and a transform set by game code must
 * reach the body. They also destroy objects from inside a handler and swap a material while the
 * ball is moving.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class ContactRecorder : public Component
{
public:
    void OnTriggerEnter(Collider& other) override
    {
        log.push_back("trigger enter " + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& other) override
    {
        log.push_back("trigger exit " + other.GetGameObject().Name());
    }
    void OnCollisionEnter(const Collision& c) override
    {
        log.push_back("collision enter " + c.gameObject->Name());
        // Holds the first contact of the latest collision, or zero if it came without contacts.
        normal = c.contacts.empty() ? Vector3{} : c.contacts[0].normal;
    }
    std::vector<std::string> log;
    Vector3 normal;
};

class Swallow : public Component
{
public:
    // Destroys the entering object while contact events are still being handed out.
    void OnTriggerEnter(Collider& other) override { World::Current().Destroy(&other.GetGameObject()); }
};

class PhysicsComponentTest : public ::testing::Test
{
protected:
    World world;
    // Declared after world because it is built from it, and so it is also destroyed before it.
    PhysicsSystem physics{world};

    GameObject* CreateBall(const std::string& name, const Vector3& position)
    {
        GameObject* ball = world.CreateObject(name);
        ball->GetTransform().SetPosition(position);
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        return ball;
    }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest step, so a product slightly below a whole number does
        // not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        {
            world.Step(1.0f / 60.0f);
        }
    }
};

TEST_F(PhysicsComponentTest, BodiesMoveTheirTransformsAndContactsReachBothObjects)
{
    GameObject* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    // The size comes from the transform's scale here, not from the collider. With its centre at
    // -0.5 and a height of 1, the top face lies at y = 0 and the ball rests at its radius, 0.25.
    floor->GetTransform().SetLocalScale({20, 1, 20});
    floor->AddComponent<BoxCollider>();
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    GameObject* ball = CreateBall("Ball", {0, 2, 0});
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    Run(1.5f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f) << "the scaled box is 20 x 1 x 20";
    // A single entry also shows that resting contact does not raise a second enter.
    ASSERT_EQ(ballLog->log, std::vector<std::string>{"collision enter Floor"});
    EXPECT_EQ(floorLog->log, std::vector<std::string>{"collision enter Ball"});
    EXPECT_NEAR(ballLog->normal.y, 1.0f, 1e-3f) << "normals push the receiver out of the other";
    EXPECT_NEAR(floorLog->normal.y, -1.0f, 1e-3f);

    // The next step must not write the body's old pose back over this move.
    ball->GetTransform().SetPosition({5, 3, 0});
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 5.0f, 1e-4f) << "moving the transform teleports the body";
}

TEST_F(PhysicsComponentTest, TriggerThatDestroysWhatEntersIsSafe)
{
    GameObject* goal = world.CreateObject("Goal");
    goal->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    goal->GetComponent<BoxCollider>()->SetIsTrigger(true);
    goal->AddComponent<Swallow>();
    // Sits on the same object as Swallow, so its log shows that both components hear of each ball
    // even though one of them destroys it.
    auto* goalLog = goal->AddComponent<ContactRecorder>();
    GameObject* first = CreateBall("First", {0, 1, 0});
    // Starts half a metre higher than the first ball, so the order of the two log entries is
    // fixed.
    CreateBall("Second", {1, 1.5f, 0});
    Run(1.0f);
    EXPECT_EQ(goalLog->log, (std::vector<std::string>{"trigger enter First", "trigger enter Second"}));
    EXPECT_EQ(world.Find("First"), nullptr);
    EXPECT_EQ(world.Find("Second"), nullptr);
    (void)first;
}

TEST_F(PhysicsComponentTest, SwappingTheMaterialAssetChangesTheBounce)
{
    const PhysicMaterial bouncy(
        "Bouncy", {0.6f, 0.6f, 1.0f, PhysicMaterialCombine::Maximum, PhysicMaterialCombine::Maximum});
    GameObject* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* ball = CreateBall("Ball", {0, 2, 0});
    ball->GetComponent<SphereCollider>()->SetSharedMaterial(&bouncy);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->SharedMaterial(), &bouncy);
    // The fall of 1.75 m takes about 0.6 s, so after 1.2 s the ball is near the top of its first
    // bounce.
    Run(1.2f);
    EXPECT_GT(ball->GetTransform().Position().y, 0.6f) << "still bouncing high";
    // Cleared while the ball is in motion: the change must affect an existing collider, after
    // which the bounces die out and the ball settles.
    ball->GetComponent<SphereCollider>()->SetSharedMaterial(nullptr);
    Run(2.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f);
}

} // namespace
} // namespace tw::test
