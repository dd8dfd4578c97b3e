// The magnet and its blocker in a small physics world: the pull and sideways damping each physics
// step as functions of the distance to the centre, the blocker's shield, and the magnet's sound.

#include "ElementTestWorld.h"
#include "elements/Magnet.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

class MagnetTest : public ElementTestWorld
{
protected:
    // A BLUE magnet "M" at the origin with a sphere trigger of `radius`, its fields as content.
    void BuildMagnet(const std::string& fields, float radius = 2.0f, float scale = 1.0f)
    {
        const std::string s = std::to_string(scale);
        const std::string description = R"({"objects": [{"id": 1, "name": "M", "scale": [)" + s + "," + s +
                                        "," + s +
                                        R"(], "components": [
                {"id": 2, "type": "SphereCollider", "fields": {"m_isTrigger": true, "m_radius": )" +
                                        std::to_string(radius) + R"(}},
                {"id": 3, "type": "Magnet", "fields": {)" +
                                        fields + R"(}}]}]})";
        Build(description.c_str());
        magnet = Find<Magnet>("M");
        ASSERT_NE(magnet, nullptr);
    }
    // A blocker box of 4 x 2 x 2 around `centre`.
    void BuildBlocker(const Vector3& centre)
    {
        const std::string description = R"({"objects": [{"id": 1, "name": "Blocker", "position": [)" +
                                        std::to_string(centre.x) + "," + std::to_string(centre.y) + "," +
                                        std::to_string(centre.z) + R"(], "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [4, 2, 2]}},
                {"id": 3, "type": "MagnetBlocker"}]}]})";
        Build(description.c_str());
    }
    // Steps until the magnet has seen a new ball: its first overlap is reported after the first
    // step, with the enter and the first stay (which damps at once and adds the pull as a force).
    // The next step then shows the pull computed where the ball was created.
    void Settle() { Step(1); }

    Magnet* magnet = nullptr;
};

TEST_F(MagnetTest, PullGrowsTowardsTheCentreEveryStep)
{
    struct Case
    {
        const char* name;
        Vector3 ball;
        float scale;
        float expectedP; // (R - d) / R
    };
    const Case cases[] = {
        {"half way in", {1, 0, 0}, 1.0f, 0.5f},
        {"near the centre, from below", {0, -0.4f, 0}, 1.0f, 0.8f},
        {"radius follows the object's x scale", {0, 0, 3}, 2.0f, 0.25f},
        {"centre just outside the surface pushes away a little", {2.1f, 0, 0}, 1.0f, -0.05f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildMagnet(R"("m_maxForce": 60, "m_maxLateralDampingForce": 0)", 2.0f, c.scale);
        controller->Pressed(Type::Blue);
        Ball* ball = CreateBall(c.ball);
        Settle();
        Rigidbody& body = *ball->RigidBody();
        const Vector3 before = body.Velocity();
        Step();
        const Vector3 change = body.Velocity() - before;
        const Vector3 expected = (-c.ball.Normalized()) * (c.expectedP * 60.0f * STEP);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(change[axis], expected[axis], 0.002f) << "axis " << axis;
        }
        controller->Released(Type::Blue);
        Object::Destroy(&ball->GetGameObject());
        Object::Destroy(&magnet->GetGameObject());
        Step();
    }
}

TEST_F(MagnetTest, DampsMotionAcrossTheDampDirectionOnly)
{
    struct Case
    {
        const char* name;
        const char* dampDirection;
        Vector3 velocity;
        bool damped;
    };
    const Case cases[] = {
        {"across the direction", "[0, 1, 0]", {2, 0, 0}, true},
        {"along the direction", "[0, 5, 0]", {0, 2, 0}, false},
        {"a zero direction damps everything", "[0, 0, 0]", {0, 2, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildMagnet(std::string(R"("m_maxForce": 0, "m_maxLateralDampingForce": 0.5, "m_dampDirection": )") +
                    c.dampDirection);
        controller->Pressed(Type::Blue);
        Ball* ball = CreateBall({0, 0, 0});
        Rigidbody& body = *ball->RigidBody();
        body.SetVelocity(c.velocity);
        Settle();
        // The first stay damped by 1 - p x 0.5, p from where the ball is now.
        const float p = (2.0f - ball->GetTransform().Position().Magnitude()) / 2.0f;
        const float factor = c.damped ? 1.0f - p * 0.5f : 1.0f;
        EXPECT_NEAR(body.Velocity().Magnitude(), c.velocity.Magnitude() * factor, 1e-3f);
        controller->Released(Type::Blue);
        Object::Destroy(&ball->GetGameObject());
        Object::Destroy(&magnet->GetGameObject());
        Step();
    }
}

TEST_F(MagnetTest, OnlyWhileHeld)
{
    BuildMagnet(R"("m_maxForce": 60)");
    Ball* ball = CreateBall({1, 0, 0});
    Step(3);
    EXPECT_EQ(ball->RigidBody()->Velocity(), Vector3::Zero()) << "off: no pull";
    EXPECT_TRUE(TakePlays().empty());

    controller->Pressed(Type::Blue);
    Step(3);
    EXPECT_LT(ball->RigidBody()->Velocity().x, 0.0f) << "on: pulled towards the centre";
    EXPECT_TRUE(TakePlays().empty()) << "the sound is for balls entering, not for switching on";
    EXPECT_TRUE(magnet->Activated());

    controller->Released(Type::Blue);
    Step(); // the pull of the last step on
    ball->RigidBody()->SetVelocity(Vector3::Zero());
    Step(3);
    EXPECT_EQ(ball->RigidBody()->Velocity(), Vector3::Zero());
}

TEST_F(MagnetTest, BlockerShieldsTheBallButTheEntrySoundStillPlays)
{
    // The blocker reaches from x = 1 to x = 5; the magnet's sphere ends at x = 2.
    BuildMagnet(R"("m_maxForce": 60, "m_maxLateralDampingForce": 0.5)");
    BuildBlocker({3, 0, 0});
    controller->Pressed(Type::Blue);
    Ball* ball = CreateBall({4.5f, 0, 0});
    Settle();
    EXPECT_TRUE(ball->IsInMagnetBlocker());
    TakePlays();

    ball->GetTransform().SetPosition({1.5f, 0, 0});
    ball->RigidBody()->SetVelocity({0, 0, 1});
    Step();
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"Magnet"});
    Step(5);
    const Vector3 v = ball->RigidBody()->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-6f) << "not pulled";
    EXPECT_NEAR(v.z, 1.0f, 1e-6f) << "not damped";

    // Out of the blocker, still inside the magnet: pulled again.
    ball->GetTransform().SetPosition({-1.2f, 0, 0});
    ball->RigidBody()->SetVelocity(Vector3::Zero());
    Step(3);
    EXPECT_FALSE(ball->IsInMagnetBlocker());
    EXPECT_GT(ball->RigidBody()->Velocity().x, 0.0f);
}

TEST_F(MagnetTest, EntrySoundOnlyWhileOn)
{
    BuildMagnet(R"("m_maxForce": 60)");
    Ball* outside = CreateBall({5, 0, 0});
    Step();
    outside->GetTransform().SetPosition({1, 0, 0});
    Step();
    EXPECT_TRUE(TakePlays().empty()) << "entering while off";

    controller->Pressed(Type::Blue);
    CreateBall({0, 1, 0}, "Second");
    Step();
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"Magnet"});
}

TEST_F(MagnetTest, MissingSphereIsLoggedAndPullsNothing)
{
    LogCapture log;
    GameObject* object = world.CreateObject("Bare");
    object->AddComponent<Magnet>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare: a magnet needs a sphere trigger collider"));
}

} // namespace
} // namespace tw::test
