/*
 * Casts rays along the x axis through a fixed row of colliders and checks which ones are reported,
 * where, and in what order. The fixture builds the row afresh for each test, so a test may disable
 * or destroy bodies freely. Triggers are left out of a query unless it asks for them.
 */
#include "platform/physics/PhysicsTestContext.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class RaycastTest : public ::testing::Test, public PhysicsTestContext
{
protected:
    // Along +x: a trigger at x = 2 (layer 3), a ball at x = 5 (layer 1), a wall at x = 10 (layer 2).
    void SetUp() override
    {
        world.SetGravity({});
        trigger = CreateTriggerBox({2, 0, 0}, {1, 4, 4}, 3);
        ball = CreateSphere({5, 0, 0}, 0.5f, 1.0f, {}, 1);
        ColliderDesc desc;
        desc.shape = ColliderShape::Box;
        desc.size = {1, 10, 10};
        // A box 1 thick and centred at 10.5 has its near face at x = 10, the distance the tests
        // expect.
        desc.localPose.position = {10.5f, 0, 0};
        desc.layer = 2;
        wall = world.CreateCollider({}, desc);
    }
    ColliderId trigger;
    Ball ball;
    ColliderId wall;
};

TEST_F(RaycastTest, FirstHitSkipsTriggersUnlessAskedAndReportsPointNormalAndDistance)
{
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back as 5 - 0.5 = 4.5 world units, so it
    // does not have to be normalised.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {2, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, ball.collider);
    EXPECT_EQ(hit.body, ball.body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    ASSERT_TRUE(
        world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, ALL_LAYERS, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RaycastTest, LayerMaskAndMaximumDistanceFilterHits)
{
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, 1u << 2));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 9.0f, hit, 1u << 2)) << "the wall is beyond 9 m";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, 1u << 7));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, hit));
}

TEST_F(RaycastTest, AllHitsComeNearestFirstAndRespectTheFilters)
{
    std::vector<RaycastHit> hits;
    ASSERT_EQ(
        world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, hits, ALL_LAYERS, QueryTriggerInteraction::Collide),
        3);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, ball.collider);
    EXPECT_EQ(hits[2].collider, wall);
    // The same vector is passed again and its first entry is now the wall, so a query replaces old
    // results.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, hits, ~(1u << 1)), 1)
        << "no triggers, no layer 1";
    EXPECT_EQ(hits[0].collider, wall);
}

TEST_F(RaycastTest, DisabledAndDestroyedCollidersAreNotHit)
{
    RaycastHit hit;
    world.SetBodyEnabled(ball.body, false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, wall);
    world.SetColliderEnabled(wall, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    // Enabled again before it is destroyed, so that the miss below comes from the destruction and
    // not from the disabled state.
    world.SetBodyEnabled(ball.body, true);
    world.DestroyBody(ball.body);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
}

} // namespace
} // namespace tw::test
