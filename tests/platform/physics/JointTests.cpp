/*
 * Checks joints directly on the physics world, without scene objects or components. The tests
 * create bodies and colliders from descriptors, join them, apply forces or set velocities, step at
 * the fixed rate, and compare poses and joint readings with simple geometry. The fixture's paddle
 * is built so that its left end lies on a chosen pivot, which is why the hinges that check
 * geometry use the anchor (-1, 0, 0). Each test gets its own fixture and so its own world.
 */
#include "platform/physics/PhysicsTestContext.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class JointTest : public ::testing::Test, public PhysicsTestContext
{
protected:
    // A 2 x 0.2 x 0.5 paddle whose left end is at `pivot`, turned to `rest`; hinged at that end
    // about its own z it turns as flippers do.
    BodyId CreatePaddle(const Vector3& pivot, const Quaternion& rest = Quaternion::Identity())
    {
        // The box is centred on the body and 2 m long, so the centre lies 1 m from the pivot along
        // the turned x axis. A pivot at (3, 0, 0) with no turn puts the centre at (4, 0, 0).
        BodyDesc desc;
        desc.pose.position = pivot + rest * Vector3{1, 0, 0};
        desc.pose.rotation = rest;
        desc.maxAngularVelocity = 50.0f;
        const BodyId body = world.CreateBody(desc);
        ColliderDesc box;
        box.shape = ColliderShape::Box;
        box.size = {2, 0.2f, 0.5f};
        world.CreateCollider(body, box);
        return body;
    }
};

TEST_F(JointTest, HingeLimitsHoldUnderTorqueInBothDirections)
{
    // Without gravity the torque is the only thing that drives the paddle, so it alone decides
    // which limit is reached.
    world.SetGravity({});
    const BodyId paddle = CreatePaddle({0, 0, 0});
    HingeJointDesc hinge;
    // The anchor is in the body's frame: with the centre at (1, 0, 0) it falls on the world
    // origin. No connected body is set, so the hinge is tied to the world.
    hinge.anchor = {-1, 0, 0};
    hinge.axis = Vector3::Forward();
    hinge.useLimits = true;
    hinge.minDegrees = -10.0f;
    hinge.maxDegrees = 45.0f;
    const JointId joint = world.CreateHingeJoint(paddle, hinge);

    // The torque is added again before each step, for 120 steps or two seconds, long enough to
    // reach the limit and settle there.
    for (int i = 0; i < 120; ++i)
    {
        world.AddRelativeTorque(paddle, {0, 0, 200}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.HingeAngle(joint), 45.0f, 3.0f) << "held at the upper limit";
    float degrees;
    Vector3 axis;
    // The sign of a turn can sit in the axis instead of the angle, so the two are multiplied: 45
    // degrees about +z gives 45, while 45 degrees about -z gives -45.
    world.GetPose(paddle).rotation.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees * axis.z, 45.0f, 3.0f) << "positive angles turn about +axis";
    // The centre is 1 m from the pivot, so its x is the cosine of the angle, about 0.71 at 45
    // degrees.
    EXPECT_NEAR(world.GetPose(paddle).position.x, std::cos(45.0f * Mathf::DEG_TO_RAD), 0.05f)
        << "the paddle turns about its anchor";

    // Starts from the upper limit, so the paddle has to travel 55 degrees the other way.
    for (int i = 0; i < 120; ++i)
    {
        world.AddRelativeTorque(paddle, {0, 0, -100}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.HingeAngle(joint), -10.0f, 3.0f) << "held at the lower limit";
}

// A hinge tied to the world takes the body's pose of the moment as its rest, however the body is
// turned: nothing moves when it is made, the body turns only about its own hinge axis, and the
// limits count from the rest pose.
TEST_F(JointTest, WorldHingeRestsInTheBodysPoseAndLimitsCountFromIt)
{
    struct Case
    {
        const char* name;
        Quaternion rest;
    };
    const Case cases[] = {
        {"upright", Quaternion::Identity()},
        {"turned 30 degrees about the hinge axis", Quaternion::AngleAxis(30.0f, Vector3::Forward())},
        {"tilted about another axis", Quaternion::AngleAxis(40.0f, Vector3::Right())},
        {"oblique", Quaternion::Euler(25.0f, -35.0f, 50.0f)},
    };
    world.SetGravity({});
    float x = 0.0f;
    for (const Case& c : cases)
    {
        const Vector3 pivot{x, 0, 0};
        // Pivots stand 10 m apart, at x = 0, 10, 20 and 30, so the anchor check also covers hinges
        // away from the origin.
        x += 10.0f;
        const BodyId paddle = CreatePaddle(pivot, c.rest);
        const Pose start = world.GetPose(paddle);
        HingeJointDesc hinge;
        hinge.anchor = {-1, 0, 0};
        hinge.axis = Vector3::Forward();
        hinge.useLimits = true;
        hinge.minDegrees = -10.0f;
        hinge.maxDegrees = 45.0f;
        const JointId joint = world.CreateHingeJoint(paddle, hinge);
        // The hinge axis is given in the body's frame. The first two rest poses leave it on world
        // z, the tilted and oblique ones turn it away.
        const Vector3 worldAxis = c.rest * Vector3::Forward();
        // Where the paddle is after turning by the hinge's own angle from its rest, and whether
        // its anchor is still on the pivot.
        auto expectTurnedByItsAngle = [&](const char* when)
        {
            const Pose pose = world.GetPose(paddle);
            // The turn is about a world axis, so it is multiplied on the left: the rest rotation
            // applies first, then the hinge angle. Swapping the factors would turn about the wrong
            // axis for the tilted poses.
            const Quaternion expected = Quaternion::AngleAxis(world.HingeAngle(joint), worldAxis) * c.rest;
            EXPECT_LT(Quaternion::Angle(pose.rotation, expected), 1.0f)
                << c.name << ", " << when << ": turned about its hinge axis only";
            // Taking the turned half length from the centre gives back the paddle's left end.
            EXPECT_LT(Vector3::Distance(pose.position - pose.rotation * Vector3{1, 0, 0}, pivot), 0.02f)
                << c.name << ", " << when << ": the anchor stays on the pivot";
        };

        // Nothing pushes yet and the rest angle 0 lies inside -10..45, so any movement here would
        // come from making the joint.
        Simulate(0.5f);
        EXPECT_LT(Vector3::Distance(world.GetPose(paddle).position, start.position), 1e-3f)
            << c.name << ": stays put when jointed";
        EXPECT_LT(Quaternion::Angle(world.GetPose(paddle).rotation, start.rotation), 0.1f) << c.name;
        EXPECT_NEAR(world.HingeAngle(joint), 0.0f, 0.1f) << c.name << ": angle 0 is the rest pose";

        for (int i = 0; i < 120; ++i)
        {
            // The torque is relative to the body, so it acts about the hinge's own axis in every
            // rest pose.
            world.AddRelativeTorque(paddle, {0, 0, 200}, ForceMode::Acceleration);
            world.Step(FIXED_DT);
        }
        EXPECT_NEAR(world.HingeAngle(joint), 45.0f, 3.0f) << c.name << ": held at the upper limit";
        expectTurnedByItsAngle("at the upper limit");

        for (int i = 0; i < 120; ++i)
        {
            world.AddRelativeTorque(paddle, {0, 0, -100}, ForceMode::Acceleration);
            world.Step(FIXED_DT);
        }
        EXPECT_NEAR(world.HingeAngle(joint), -10.0f, 3.0f) << c.name << ": held at the lower limit";
        expectTurnedByItsAngle("at the lower limit");
        // Takes the joint away with the body, so the next case runs with its own paddle alone.
        world.DestroyBody(paddle);
    }
}

TEST_F(JointTest, HingeWithoutLimitsTurnsFreelyAndCanJoinTwoBodies)
{
    world.SetGravity({});
    BodyDesc baseDesc;
    // The base is heavy but free to move, so the anchor is compared with a point that moves along
    // with the base, not with a fixed one.
    baseDesc.mass = 100.0f;
    const BodyId base = world.CreateBody(baseDesc);
    ColliderDesc sphere;
    world.CreateCollider(base, sphere);
    // The pivot is at (3, 0, 0) and the base at the origin, so the anchor is the base's local
    // point (3, 0, 0), which the last check uses.
    const BodyId paddle = CreatePaddle({3, 0, 0});
    HingeJointDesc hinge;
    hinge.connectedBody = base;
    hinge.anchor = {-1, 0, 0};
    hinge.axis = Vector3::Forward();
    const JointId joint = world.CreateHingeJoint(paddle, hinge);
    // Spinning about the anchor: the centre, 1 m out along x, moves along +y.
    world.SetAngularVelocity(paddle, {0, 0, 3});
    // The linear velocity has to match the spin: (0, 0, 3) x (1, 0, 0) = (0, 3, 0). Otherwise the
    // anchor would start with a velocity of its own and the joint would have to correct it.
    world.SetVelocity(paddle, {0, 3, 0});
    // Half a second at 3 rad/s is 1.5 rad, about 86 degrees, so the bound of 60 leaves room for
    // what the base takes up.
    Simulate(0.5f);
    EXPECT_GT(world.HingeAngle(joint), 60.0f);
    const Vector3 pivot = world.GetPose(paddle).position - world.GetPose(paddle).rotation * Vector3{1, 0, 0};
    EXPECT_NEAR(Vector3::Distance(pivot, world.GetPose(base).position +
                                             world.GetPose(base).rotation * Vector3{3, 0, 0}),
                0.0f, 0.05f)
        << "the anchor stays where it was on the connected body";
}

TEST_F(JointTest, SliderMovesAlongItsAxisWithinTheLimitAndNowhereElse)
{
    world.SetGravity({0, -10, 0});
    const Ball block = CreateBox({0, 5, 0}, {1, 1, 1});
    ConfigurableJointDesc slider;
    slider.axis = Vector3::Right();
    slider.xMotion = JointMotion::Limited;
    slider.yMotion = slider.zMotion = JointMotion::Locked;
    slider.angularXMotion = slider.angularYMotion = slider.angularZMotion = JointMotion::Locked;
    slider.linearLimit = 2.0f;
    const JointId joint = world.CreateConfigurableJoint(block.body, slider);

    // Every locked direction is loaded at once: gravity pulls along y and the torques turn about y
    // and z, while 300 N drives the 1 kg box against its limit.
    for (int i = 0; i < 120; ++i)
    {
        world.AddForce(block.body, {300, 0, 0}, ForceMode::Force);
        world.AddTorque(block.body, {0, 50, 50}, ForceMode::Force);
        world.Step(FIXED_DT);
    }
    Pose pose = world.GetPose(block.body);
    EXPECT_NEAR(pose.position.x, 2.0f, 0.1f) << "held at +limit";
    EXPECT_NEAR(world.JointLinearOffset(joint), 2.0f, 0.1f);
    EXPECT_NEAR(pose.position.y, 5.0f, 0.05f) << "gravity does not pull it off its axis";
    EXPECT_NEAR(pose.position.z, 0.0f, 0.05f);
    EXPECT_LT(Quaternion::Angle(pose.rotation, Quaternion::Identity()), 2.0f) << "rotation is locked";

    // Only the push along the axis remains. The box crosses from +2 to -2, which shows that the
    // limit holds on both sides of the starting point.
    for (int i = 0; i < 120; ++i)
    {
        world.AddForce(block.body, {-300, 0, 0}, ForceMode::Force);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.GetPose(block.body).position.x, -2.0f, 0.1f) << "held at -limit";
}

TEST_F(JointTest, DestroyingABodyRemovesItsJoints)
{
    const BodyId paddle = CreatePaddle({0, 0, 0});
    HingeJointDesc hinge;
    const JointId joint = world.CreateHingeJoint(paddle, hinge);
    // The joint is never destroyed by itself. Its handle must turn invalid with the body, and the
    // steps that follow must run without it.
    world.DestroyBody(paddle);
    EXPECT_FALSE(world.IsValid(joint));
    Simulate(0.1f);
}

} // namespace
} // namespace tw::test
