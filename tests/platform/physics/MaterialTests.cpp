/*
 * Checks how two touching materials combine, first as plain arithmetic and then as motion in a
 * simulated world. One table type holds a pair of combine modes and the value expected from 0.2
 * and 0.6; the combine, bounce and friction suites each run over their own rows of it. The bounce
 * and friction tests give 0.2 to the moving body and 0.6 to the floor, then recover the combined
 * value from rebound speed or sliding distance. The remaining tests cover static against dynamic
 * friction and changing a material during contact.
 */
#include "platform/physics/PhysicsTestContext.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

using Combine = PhysicMaterialCombine;

// Mode a belongs to the value 0.2 and mode b to 0.6 in all three suites, so the order matters in
// rows that mix modes.
struct CombineCase
{
    Combine a;
    Combine b;
    float expected; // for values 0.2 and 0.6
    const char* rule;
};

class CombineTest : public ::testing::TestWithParam<CombineCase>
{
};

TEST_P(CombineTest, CombinesTwoValues)
{
    const CombineCase c = GetParam();
    EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f) << c.rule;
    // Values and modes are swapped together, so each value keeps its mode and the result must not
    // depend on which collider comes first.
    EXPECT_NEAR(PhysicsMaterial::Combine(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f) << c.rule << " (swapped)";
}

// The first four rows use equal modes: the average is (0.2 + 0.6) / 2 = 0.4 and the product 0.2 *
// 0.6 = 0.12. The last three fix which mode wins when they differ: maximum over multiply, multiply
// over minimum, minimum over average.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    ::testing::Values(CombineCase{Combine::Average, Combine::Average, 0.4f, "average of both"},
                      CombineCase{Combine::Minimum, Combine::Minimum, 0.2f, "smaller one"},
                      CombineCase{Combine::Maximum, Combine::Maximum, 0.6f, "larger one"},
                      CombineCase{Combine::Multiply, Combine::Multiply, 0.12f, "product"},
                      CombineCase{Combine::Average, Combine::Minimum, 0.2f, "minimum beats average"},
                      CombineCase{Combine::Minimum, Combine::Multiply, 0.12f, "multiply beats minimum"},
                      CombineCase{Combine::Maximum, Combine::Multiply, 0.6f, "maximum beats multiply"}));

class BounceTest : public ::testing::TestWithParam<CombineCase>, public PhysicsTestContext
{
};

// A ball dropped on a floor leaves it with the combined bounciness times its impact speed.
TEST_P(BounceTest, ReboundSpeedFollowsTheCombinedBounciness)
{
    const CombineCase c = GetParam();
    PhysicsMaterial floor;
    floor.bounciness = 0.6f;
    floor.bounceCombine = c.b;
    PhysicsMaterial ballMaterial;
    ballMaterial.bounciness = 0.2f;
    ballMaterial.bounceCombine = c.a;
    CreateFloor(0.0f, floor);
    const Ball ball = CreateSphere({0, 3, 0}, 0.5f, 1.0f, ballMaterial);

    float impact = 0.0f;
    float rebound = 0.0f;
    // Stops at the first rebound, so later and lower bounces cannot overwrite the readings. The
    // 120 steps bound the loop if the ball never bounces.
    for (int i = 0; i < 120 && rebound <= 0.0f; ++i)
    {
        const float before = world.Velocity(ball.body).y;
        world.Step(FIXED_DT);
        const float after = world.Velocity(ball.body).y;
        // The bounce is the one step in which the vertical velocity changes from down to up, so
        // the speeds on either side of it are impact and rebound.
        if (before < 0.0f && after > 0.0f)
        {
            impact = -before;
            rebound = after;
        }
    }
    // Without a bounce impact stays 0, and the assertion ends the test before the division below.
    ASSERT_GT(impact, 5.0f);
    EXPECT_NEAR(rebound / impact, c.expected, 0.05f) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Modes, BounceTest,
                         ::testing::Values(CombineCase{Combine::Average, Combine::Average, 0.4f, "average"},
                                           CombineCase{Combine::Minimum, Combine::Average, 0.2f, "minimum"},
                                           CombineCase{Combine::Average, Combine::Maximum, 0.6f, "maximum"},
                                           CombineCase{Combine::Multiply, Combine::Multiply, 0.12f,
                                                       "multiply"}));

class FrictionTest : public ::testing::TestWithParam<CombineCase>, public PhysicsTestContext
{
};

// A box sliding at 5 m/s stops after v² / (2 μ g) with the combined dynamic friction μ.
TEST_P(FrictionTest, SlidingDistanceFollowsTheCombinedFriction)
{
    const CombineCase c = GetParam();
    world.SetGravity({0, -10, 0});
    PhysicsMaterial floor;
    floor.dynamicFriction = floor.staticFriction = 0.6f;
    floor.frictionCombine = c.b;
    PhysicsMaterial boxMaterial;
    boxMaterial.dynamicFriction = boxMaterial.staticFriction = 0.2f;
    boxMaterial.frictionCombine = c.a;
    CreateFloor(0.0f, floor);
    const Ball box = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f, boxMaterial);
    // Keeps the box from tipping, so that it slides on its face and friction alone stops it.
    world.SetConstraints(box.body, FREEZE_ROTATION);
    // Lets the box settle on the floor before it gets its speed, so the slide starts from a steady
    // contact.
    Simulate(0.2f);
    world.SetVelocity(box.body, {5, 0, 0});
    Simulate(5.0f);
    // 25 is the starting speed squared. A friction of 0.4 gives 3.125 m and 0.12 gives about 10.4
    // m; that longest slide takes 5 / 1.2, about 4.2 s, and so ends within the 5 s simulated.
    const float expected = 25.0f / (2.0f * c.expected * 10.0f);
    EXPECT_NEAR(world.GetPose(box.body).position.x, expected, 0.1f * expected) << c.rule;
    EXPECT_NEAR(world.Velocity(box.body).x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FrictionTest,
                         ::testing::Values(CombineCase{Combine::Average, Combine::Average, 0.4f, "average"},
                                           CombineCase{Combine::Minimum, Combine::Average, 0.2f, "minimum"},
                                           CombineCase{Combine::Average, Combine::Maximum, 0.6f, "maximum"},
                                           CombineCase{Combine::Multiply, Combine::Multiply, 0.12f,
                                                       "multiply"}));

class MaterialTest : public ::testing::Test, public PhysicsTestContext
{
protected:
    // A box resting on a 20° slope (tan 20° ≈ 0.36); returns how far it slid in two seconds.
    float SlideOnSlope(float staticFriction, float dynamicFriction)
    {
        // Gravity is tilted instead of the floor: it becomes about (3.42, -9.40, 0), whose ratio
        // is the 0.36 of the slope. The slide then runs along world x.
        world.SetGravity(Quaternion::AngleAxis(20, Vector3::Forward()) * Vector3{0, -10, 0});
        PhysicsMaterial m;
        m.staticFriction = staticFriction;
        m.dynamicFriction = dynamicFriction;
        // Box and floor share this material, so the smaller of two equal values is the value
        // passed in.
        m.frictionCombine = Combine::Minimum;
        CreateFloor(0.0f, m);
        const Ball box = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f, m);
        world.SetConstraints(box.body, FREEZE_ROTATION);
        Simulate(2.0f);
        return std::fabs(world.GetPose(box.body).position.x);
    }
};

TEST_F(MaterialTest, StaticFrictionHoldsWhatDynamicFrictionWouldLetSlide)
{
    EXPECT_LT(SlideOnSlope(0.6f, 0.1f), 0.05f) << "static 0.6 holds on a slope of 0.36";
}

TEST_F(MaterialTest, LowStaticFrictionLetsItSlide)
{
    // Static friction 0.2 is below 0.36, so the box breaks loose. With dynamic friction 0.1 it
    // gains about 2.5 m/s², near 5 m in two seconds, well past the bound.
    EXPECT_GT(SlideOnSlope(0.2f, 0.1f), 1.0f);
}

TEST_F(MaterialTest, SwappedMaterialActsFromTheNextStepOnAlsoForTouchingContacts)
{
    world.SetGravity({0, -10, 0});
    PhysicsMaterial grippy;
    grippy.dynamicFriction = grippy.staticFriction = 1.0f;
    PhysicsMaterial ice;
    ice.dynamicFriction = ice.staticFriction = 0.0f;
    // Minimum makes the pair frictionless against the floor's 1.0, where an average would still
    // leave 0.5.
    ice.frictionCombine = Combine::Minimum;
    CreateFloor(0.0f, grippy);
    const Ball box = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f, grippy);
    world.SetConstraints(box.body, FREEZE_ROTATION);
    Simulate(0.2f);
    // The box already rests on the floor here, so the change has to reach a contact that exists
    // and not just new ones.
    world.SetMaterial(box.collider, ice);
    EXPECT_EQ(world.Material(box.collider), ice);
    world.SetVelocity(box.body, {2, 0, 0});
    Simulate(1.0f);
    EXPECT_NEAR(world.Velocity(box.body).x, 2.0f, 1e-3f) << "no friction on ice";
    world.SetMaterial(box.collider, grippy);
    // Both sides are at 1.0 again, which brakes at 10 m/s² and stops 2 m/s in about 0.2 s.
    Simulate(1.0f);
    EXPECT_NEAR(world.Velocity(box.body).x, 0.0f, 1e-3f);
}

} // namespace
} // namespace tw::test
