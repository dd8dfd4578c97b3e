/*
 * Checks a single ball's rules: gravity modifier and reversal, materials, showing and hiding,
 * lateral damping, forces and the collision sound. Balls are made in code by the fixture, usually
 * started with Show, then driven by direct calls or stepped frames. Three tests run a table of
 * cases whose rule text becomes the failure message, and destroy the ball after each case so that
 * the next one starts in an empty world.
 */
#include "BallsTestContext.h"
#include "platform/physics/Collision.h"

#include <cmath>

namespace tw::test
{
namespace
{

using BallTest = BallsTest;

// The table follows one formula: the extra gravity is the wanted multiple minus 1, because physics
// already applies world gravity once. The wanted multiple is the modifier, negated while gravity
// is reversed. Reversed with 0.5 gives -0.5 - 1 = -1.5. A modifier within 0.01 of 1 counts as 1.
TEST_F(BallTest, ExtraGravityMakesTheTotalTheMultipleOfWorldGravity)
{
    struct Case
    {
        float modifier;
        int toggles;
        float expectedExtra; // in units of world gravity
        const char* rule;
    };
    const Case cases[] = {
        {1.0f, 0, 0.0f, "modifier 1 adds nothing"},
        {1.005f, 0, 0.0f, "within 0.01 of 1 adds nothing"},
        {0.0f, 0, -1.0f, "modifier 0 floats"},
        {2.0f, 0, 1.0f, "modifier 2 doubles"},
        {1.0f, 1, -2.0f, "reversed with modifier 1 falls upward at world strength"},
        {0.5f, 1, -1.5f, "reversed with modifier 0.5 falls upward at half strength"},
        {1.0f, 2, 0.0f, "a second toggle restores normal gravity"},
    };
    for (const Case& c : cases)
    {
        Ball* ball = CreateBall({0, 5, 0});
        ball->Show({0, 5, 0}, Vector3::Zero(), nullptr, nullptr, c.modifier);
        for (int i = 0; i < c.toggles; ++i)
        {
            ball->ToggleGravity();
        }
        const Vector3 g = Gravity();
        const Vector3 extra = ball->ExtraGravity(g);
        EXPECT_NEAR(extra.y, g.y * c.expectedExtra, 1e-4f) << c.rule;

        // The body really accelerates at the multiple of g.
        const float before = ball->RigidBody()->Velocity().y;
        Frames(30);
        // Thirty frames of 1/60 s are the 0.5 s in the divisor; changing one needs the other
        // changed too.
        const float accel = (ball->RigidBody()->Velocity().y - before) / 0.5f;
        // World gravity contributes the 1 and the ball the rest: for reversed 0.5 that is 1 - 1.5
        // = -0.5 times g, upward at half strength. The tolerance is 5% of g.
        EXPECT_NEAR(accel, g.y * (1.0f + c.expectedExtra), 0.05f * std::fabs(g.y)) << c.rule;
        // The next case creates its ball at the same position, so this one must be gone at once or
        // the two would overlap.
        world.DestroyImmediate(&ball->GetGameObject());
    }
}

TEST_F(BallTest, ToggleGravityShowsTheAntiGravityMaterialUntilToggledBackOrShown)
{
    auto emitterMaterial =
        AssetDatabase::Instance().Load<Material>(SRResources::Materials::Balls::EmitterRim().Path());
    ASSERT_NE(emitterMaterial, nullptr);
    Ball* ball = CreateBall({0, 5, 0});
    auto* renderer = ball->GetGameObject().GetComponent<MeshRenderer>();
    ball->Show({0, 5, 0}, Vector3::Zero(), emitterMaterial, nullptr, 1.0f);
    EXPECT_EQ(renderer->SharedMaterial(), emitterMaterial.get()) << "shown with the emitter's material";

    ball->ToggleGravity();
    EXPECT_TRUE(ball->GravityReversed());
    // Materials are compared by address, so this relies on the asset database handing out the same
    // object for repeated loads of one path.
    EXPECT_EQ(renderer->SharedMaterial(), AntiGravityMaterial().get());
    ball->ToggleGravity();
    EXPECT_EQ(renderer->SharedMaterial(), emitterMaterial.get()) << "back to the material it was shown with";

    // Leaves the ball reversed on purpose, so that Show has both a reversal and an earlier
    // override to clear.
    ball->ToggleGravity();
    ball->Show({0, 5, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
    EXPECT_FALSE(ball->GravityReversed()) << "Show clears the reversal";
    EXPECT_EQ(renderer->SharedMaterial(), BallMaterial().get()) << "no override: the template's material";
}

TEST_F(BallTest, ShowPlacesAndPushesTheBallAndClearsItsFlags)
{
    Ball* ball = CreateBall({0, 5, 0});
    ball->Hide();
    EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
    // The flag is set while the ball is hidden, so its being clear afterwards is the work of Show.
    ball->SetIsInMagnetBlocker(true);
    ball->Show({2, 3, 4}, {0, 0, 5}, nullptr, nullptr, 0.0f);
    EXPECT_TRUE(ball->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ball->IsInMagnetBlocker());
    EXPECT_EQ(ball->GetTransform().Position(), (Vector3{2, 3, 4}));
    const float mass = ball->RigidBody()->Mass();
    // An impulse of 5 changes the speed by 5 / mass at once, so no frame needs to run before this
    // check.
    EXPECT_NEAR(ball->RigidBody()->Velocity().z, 5.0f / mass, 1e-4f) << "the initial force is an impulse";
    Frames(6);
    EXPECT_NEAR(ball->GetTransform().Position().y, 3.0f, 1e-3f) << "modifier 0 floats";
    // Six frames are 0.1 s. With a mass of 1 the ball would go from z = 4 to about 4.5; the bound
    // of 4.3 leaves room for drag.
    EXPECT_GT(ball->GetTransform().Position().z, 4.3f);

    // The ball is still moving along z when hidden, which gives the next Show a velocity that must
    // not survive.
    ball->Hide();
    ball->Show({0, 3, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
    EXPECT_EQ(ball->RigidBody()->Velocity(), Vector3::Zero()) << "a hidden ball keeps no velocity";
}

TEST_F(BallTest, DampVelocityLateralToScalesTheVelocityByItsAlignment)
{
    struct Case
    {
        Vector3 velocity;
        Vector3 direction;
        float damping;
        Vector3 expected;
        const char* rule;
    };
    const Case cases[] = {
        {{0, 0, 4}, {0, 0, 1}, 0.2f, {0, 0, 4}, "along the direction the velocity is kept"},
        {{4, 0, 0}, {0, 0, 1}, 0.2f, {0.8f, 0, 0}, "across it the damping factor applies"},
        {{0, 0, -4}, {0, 0, 1}, 0.2f, {0, 0, 2.4f}, "straight against it: 2 x damping - 1, backwards"},
        {{0, 0, -4}, {0, 0, 1}, 0.75f, {0, 0, -2.0f}, "against it with damping above 0.5 keeps its heading"},
        {{3, 0, 3},
         {0, 0, 1},
         0.0f,
         {2.1213f, 0, 2.1213f},
         "at 45 degrees with no damping: scaled by cos 45"},
        {{0, 0, 0}, {0, 0, 1}, 0.5f, {0, 0, 0}, "a ball at rest stays at rest"},
    };
    for (const Case& c : cases)
    {
        Ball* ball = CreateBall({0, 5, 0});
        ball->RigidBody()->SetVelocity(c.velocity);
        // No frame runs between setting the velocity and reading it back, so gravity has no part
        // in the result.
        ball->DampVelocityLateralTo(c.direction, c.damping);
        const Vector3 v = ball->RigidBody()->Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.rule;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.rule;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.rule;
        world.DestroyImmediate(&ball->GetGameObject());
    }
}

TEST_F(BallTest, AddForceIsAMassIndependentAcceleration)
{
    Ball* light = CreateBall({0, 5, 0});
    Ball* heavy = CreateBall({5, 5, 0});
    heavy->RigidBody()->SetMass(10.0f);
    for (Ball* ball : {light, heavy})
    {
        ball->Show(ball->GetTransform().Position(), Vector3::Zero(), nullptr, nullptr, 0.0f);
    }
    // The force is added again before each frame. An acceleration of 2 for 0.5 s gives a speed of
    // 1 for both balls, although one has its mass set to 10.
    for (int i = 0; i < 30; ++i)
    {
        light->AddForce({2, 0, 0});
        heavy->AddForce({2, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(light->RigidBody()->Velocity().x, 1.0f, 0.02f);
    EXPECT_NEAR(heavy->RigidBody()->Velocity().x, 1.0f, 0.02f);
}

// The collision sound: volume from the impulse, at most one per ball every 0.1 s of game time.
TEST_F(BallTest, CollisionSoundFollowsImpulseAndWaitsBetweenPlays)
{
    struct Hit
    {
        float afterSeconds; // game time since the previous hit (or since the ball appeared)
        float impulse;
        bool withContacts;
    };
    struct Case
    {
        std::vector<Hit> hits;
        std::vector<float> volumes;
        const char* rule;
    };
    // Volume is impulse / 20000, capped at 1: 4000 gives 0.2 and 30000 would give 1.5. In the
    // third case the second hit would play at full volume, so its absence shows the wait at work.
    const Case cases[] = {
        {{{0.2f, 10000.0f, true}}, {0.5f}, "an impulse of 10000 plays at half volume"},
        {{{0.2f, 30000.0f, true}}, {1.0f}, "the volume is capped at 1"},
        {{{0.2f, 10000.0f, true}, {0.05f, 20000.0f, true}}, {0.5f}, "two hits 0.05 s apart play once"},
        {{{0.2f, 4000.0f, true}, {0.15f, 2000.0f, true}}, {0.2f, 0.1f}, "hits 0.15 s apart play twice"},
        {{{0.05f, 10000.0f, true}}, {}, "a ball shown less than 0.1 s ago stays quiet"},
        {{{0.2f, 10000.0f, false}}, {}, "a collision without contact points is silent"},
    };
    const ContactPoint point{};
    for (const Case& c : cases)
    {
        // Plays counts from the last clearing of the records, so sounds of the previous case would
        // otherwise be counted again.
        m_backend->ClearRecords();
        Ball* ball = CreateBall({0, 50, 0});
        // Floating with no floor in the world, the ball meets nothing, so the sounds come from the
        // hits passed in below.
        ball->Show({0, 50, 0}, Vector3::Zero(), nullptr, nullptr, 0.0f);
        for (const Hit& hit : c.hits)
        {
            Seconds(hit.afterSeconds);
            Collision collision;
            collision.impulse = {0, hit.impulse, 0};
            if (hit.withContacts)
            {
                // The span only refers to the point, which is declared outside the loops and so
                // outlives each call.
                collision.contacts = std::span<const ContactPoint>(&point, 1);
            }
            ball->OnCollisionEnter(collision);
        }
        const auto plays = Plays("BallCollision");
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(plays.size(), c.volumes.size()) << c.rule;
        for (size_t i = 0; i < plays.size(); ++i)
        {
            EXPECT_NEAR(plays[i], c.volumes[i], 1e-4f) << c.rule;
        }
        world.DestroyImmediate(&ball->GetGameObject());
    }
}

TEST_F(BallTest, TheCollisionSoundTimerRunsOnGameTime)
{
    Ball* ball = CreateBall({0, 50, 0});
    ball->Show({0, 50, 0}, Vector3::Zero(), nullptr, nullptr, 0.0f);
    // The 60 frames of the next call still run, but at scale 0 they add no game time. The hit thus
    // falls within 0.1 s of Show, and its impulse of 20000 would otherwise play at full volume.
    Time::SetTimeScale(0.0f);
    Seconds(1.0f);
    Time::SetTimeScale(1.0f);
    const ContactPoint point{};
    Collision collision;
    collision.impulse = {0, 20000, 0};
    collision.contacts = std::span<const ContactPoint>(&point, 1);
    ball->OnCollisionEnter(collision);
    EXPECT_TRUE(Plays("BallCollision").empty()) << "a second of stopped time does not count";
}

TEST_F(BallTest, ARealBounceOnTheFloorPlaysOneSound)
{
    CreateFloor(0.0f);
    // With radius 0.2 the ball's underside starts 1.8 above the floor. The impulse now comes from
    // physics, so the volume is checked as a range and not as a value.
    Ball* ball = CreateBall({0, 2, 0});
    ball->Show({0, 2, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
    Seconds(1.5f);
    const auto plays = Plays("BallCollision");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_GT(plays[0], 0.0f);
    EXPECT_LE(plays[0], 1.0f);
}

} // namespace
} // namespace tw::test
