/*
 * Checks which contact events the physics world reports, in what order and with what data. A
 * RecordingListener attached to the world stores the events of each step, and the tests then
 * compare counts, step numbers and handles with a scene whose timing is known. Collisions and
 * triggers both follow enter, stay and exit, and a pair names its colliders in handle order.
 * Layers filter pairs out, and handlers may destroy or disable bodies during dispatch, which drops
 * the events still waiting for them.
 */
#include "platform/physics/PhysicsTestContext.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

using Type = ContactEventType;

class ContactTest : public ::testing::Test, public PhysicsTestContext
{
};

TEST_F(ContactTest, BallFallingThroughATriggerEntersStaysOncePerStepAndExits)
{
    RecordingListener listener(world);
    const ColliderId trigger = CreateTriggerBox({0, 5, 0}, {4, 1, 4});
    const Ball ball = CreateSphere({0, 8, 0}, 0.25f);
    world.SetUseGravity(ball.body, false);
    // Constant speed without gravity makes the timing exact: the centre goes from 8 to 2 in two
    // seconds and passes the slab, which spans y = 4.5 to 5.5.
    world.SetVelocity(ball.body, {0, -3, 0});
    Simulate(2.0f);

    ASSERT_EQ(listener.Count(Type::TriggerEnter), 1);
    ASSERT_EQ(listener.Count(Type::TriggerExit), 1);
    EXPECT_EQ(listener.Count(Type::CollisionEnter), 0) << "triggers do not collide";
    // Overlap while the centre is within 0.75 of the slab's middle: 1.5 m at 3 m/s is 30 steps.
    EXPECT_NEAR(listener.Count(Type::TriggerStay), 30, 2);
    const auto& e = listener.events;
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e.front().type, Type::TriggerEnter);
    EXPECT_EQ(e[1].type, Type::TriggerStay);
    EXPECT_EQ(e[1].step, e[0].step) << "the ball stays in its enter step too, after the enter";
    EXPECT_EQ(e.back().type, Type::TriggerExit);
    // Starts at 2 because the first stay shares its step with the enter, and stops before the last
    // event, which is the exit.
    for (size_t i = 2; i + 1 < e.size(); ++i)
    {
        EXPECT_EQ(e[i].type, Type::TriggerStay);
        EXPECT_EQ(e[i].step, e[i - 1].step + 1) << "one stay in every step between enter and exit";
    }
    // Which side the trigger takes depends on the handles, so either arrangement is accepted.
    EXPECT_TRUE((e.front().a == trigger && e.front().b == ball.collider) ||
                (e.front().a == ball.collider && e.front().b == trigger));
    EXPECT_GT(world.GetPose(ball.body).position.y, 1.0f) << "it passed through untouched";
    EXPECT_NEAR(world.Velocity(ball.body).y, -3.0f, 1e-4f);
}

TEST_F(ContactTest, CollisionReportsOnePairWithItsPointsNormalAndImpulse)
{
    RecordingListener listener(world);
    const ColliderId floor = CreateFloor(0.0f);
    const Ball box = CreateBox({0, 2, 0}, {1, 1, 1});
    Simulate(2.0f);
    ASSERT_EQ(listener.Count(Type::CollisionEnter), 1);
    // The fall takes a little over half a second, leaving more than 80 of the 120 steps in
    // contact.
    EXPECT_GT(listener.Count(Type::CollisionStay), 60);
    const auto& enter = *std::find_if(listener.events.begin(), listener.events.end(),
                                      [](const auto& ev) { return ev.type == Type::CollisionEnter; });
    EXPECT_GE(enter.points, 1);
    EXPECT_LE(enter.points, 4) << "a box face gives up to four points, collapsed into one pair";
    EXPECT_GT(enter.impulse, 1.0f) << "landing from 1.5 m takes an impulse";
    ASSERT_EQ(world.Contacts().size(), 1u);
    const ContactPair& pair = world.Contacts()[0];
    EXPECT_EQ(pair.colliderA, floor) << "A is the lower handle";
    EXPECT_EQ(pair.colliderB, box.collider);
    EXPECT_EQ(pair.bodyB, box.body);
    // The floor is a collider without a body, so its side of the pair has an empty body handle.
    EXPECT_TRUE(pair.bodyA.IsNone());
    for (const ContactPoint& p : pair.points)
    {
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f) << "the normal pushes A (the floor) out of B (the box)";
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    }
    // The impulse is the one on A, so the floor is pushed down. Per step it is 9.81 / 60, about
    // 0.164.
    EXPECT_NEAR(pair.impulse.y, -FIXED_DT * 9.81f, 0.02f) << "at rest the floor carries the box's weight";

    // Fast enough to leave the floor at once and stay away, so there is one exit and no second
    // landing.
    world.SetVelocity(box.body, {0, 20, 0});
    Simulate(0.2f);
    EXPECT_EQ(listener.Count(Type::CollisionExit), 1);
}

TEST_F(ContactTest, PairsOfOneStepArriveInAscendingOrder)
{
    RecordingListener listener(world);
    CreateFloor(0.0f);
    // Reaches from the floor to y = 1, so each resting ball touches the floor and the trigger in
    // the same step.
    CreateTriggerBox({0, 0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 8; ++i)
    {
        // Spaced 1.5 apart so that the balls do not touch one another, which would add collisions
        // to the count of eight.
        CreateSphere({i * 1.5f - 6.0f, 0.5f, 0});
    }
    Simulate(0.5f);
    EXPECT_EQ(listener.Count(Type::CollisionEnter), 8);
    EXPECT_EQ(listener.Count(Type::TriggerEnter), 8);
    // The recording listener checks the order of every step.
}

TEST_F(ContactTest, LayersDecideWhatCollidesAndWhatTriggers)
{
    RecordingListener listener(world);
    // Set for (0, 5) and read back as (5, 0), so that one call has to cover both orders.
    world.IgnoreLayerCollision(0, 5);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(5, 0)) << "the matrix is symmetric";
    CreateFloor(0.0f);
    // Lies in the path of the ghost ball, so an ignored layer is shown to silence triggers as well
    // as collisions.
    CreateTriggerBox({0, 2, 0}, {10, 1, 10}, 0);
    const Ball ghost = CreateSphere({0, 4, 0}, 0.5f, 1.0f, {}, 5);
    const Ball solid = CreateSphere({3, 4, 0}, 0.5f, 1.0f, {}, 0);
    Simulate(2.0f);
    EXPECT_LT(world.GetPose(ghost.body).position.y, -1.0f) << "layer 5 falls through the floor";
    EXPECT_NEAR(world.GetPose(solid.body).position.y, 0.5f, 0.05f);
    for (const auto& e : listener.events)
    {
        EXPECT_FALSE(e.a == ghost.collider || e.b == ghost.collider) << "no events on ignored layers";
    }

    // Passing false lifts the rule again for the pair of layers.
    world.IgnoreLayerCollision(0, 5, false);
    const Ball late = CreateSphere({6, 4, 0}, 0.5f, 1.0f, {}, 5);
    Simulate(2.0f);
    EXPECT_NEAR(world.GetPose(late.body).position.y, 0.5f, 0.05f) << "collides again once allowed";
}

TEST_F(ContactTest, HandlerThatDestroysAndDisablesDuringDispatchIsSafe)
{
    RecordingListener listener(world);
    CreateFloor(0.0f);
    std::vector<Ball> balls;
    for (int i = 0; i < 6; ++i)
    {
        balls.push_back(CreateSphere({i * 1.5f, 0.5f, 0}));
    }
    // Long enough to hold all six balls, so their enter events are due in the same step.
    const ColliderId trigger = CreateTriggerBox({4, 0.5f, 0}, {20, 2, 2});
    int handled = 0;
    listener.onEvent = [&](ContactEventType type, const ContactPair& pair)
    {
        if (type != Type::TriggerEnter)
        {
            return;
        }
        ++handled;
        // The trigger can be on either side of the pair, so the ball is whichever collider is not
        // the trigger.
        const ColliderId other = pair.colliderA == trigger ? pair.colliderB : pair.colliderA;
        // Destroy this ball, disable the next one's body and destroy the trigger on the third call.
        world.DestroyBody(world.ColliderBody(other));
        for (const Ball& b : balls)
        {
            // Handles in the list go stale as balls are destroyed, so validity is checked before
            // the enabled state is asked for.
            if (world.IsValid(b.body) && world.IsBodyEnabled(b.body))
            {
                world.SetBodyEnabled(b.body, false);
                break;
            }
        }
        // By now two balls are destroyed and two disabled. Removing the trigger drops the pairs of
        // the last two, which is why only two of six events are handled.
        if (handled == 2)
        {
            world.DestroyCollider(trigger);
        }
    };
    Simulate(0.5f);
    EXPECT_EQ(handled, 2) << "events of destroyed or disabled colliders are skipped";
    EXPECT_EQ(listener.Count(Type::TriggerExit), 0) << "removal ends a pair without an exit";
    EXPECT_FALSE(world.IsValid(trigger));
    // Steps on after the removals, so that anything left behind by them would surface here.
    Simulate(0.5f);
}

} // namespace
} // namespace tw::test
