#include "platform/physics/PhysicsTestContext.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class JointTest : public ::testing::Test, public PhysicsTestContext
{
protected:
    // A 2 x 0.2 x 0.5 paddle hinged at its left end about world z, as flippers are.
    BodyId CreatePaddle(const Vector3& pivot)
    {
        BodyDesc desc;
        desc.pose.position = pivot + Vector3{1, 0, 0};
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
    world.SetGravity({});
    const BodyId paddle = CreatePaddle({0, 0, 0});
    HingeJointDesc hinge;
    hinge.anchor = {-1, 0, 0};
    hinge.axis = Vector3::Forward();
    hinge.useLimits = true;
    hinge.minDegrees = -10.0f;
    hinge.maxDegrees = 45.0f;
    const JointId joint = world.CreateHingeJoint(paddle, hinge);

    for (int i = 0; i < 120; ++i)
    {
        world.AddRelativeTorque(paddle, {0, 0, 200}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.HingeAngle(joint), 45.0f, 3.0f) << "held at the upper limit";
    float degrees;
    Vector3 axis;
    world.GetPose(paddle).rotation.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees * axis.z, 45.0f, 3.0f) << "positive angles turn about +axis";
    EXPECT_NEAR(world.GetPose(paddle).position.x, std::cos(45.0f * Mathf::DEG_TO_RAD), 0.05f)
        << "the paddle turns about its anchor";

    for (int i = 0; i < 120; ++i)
    {
        world.AddRelativeTorque(paddle, {0, 0, -100}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.HingeAngle(joint), -10.0f, 3.0f) << "held at the lower limit";
}

TEST_F(JointTest, HingeWithoutLimitsTurnsFreelyAndCanJoinTwoBodies)
{
    world.SetGravity({});
    BodyDesc baseDesc;
    baseDesc.mass = 100.0f;
    const BodyId base = world.CreateBody(baseDesc);
    ColliderDesc sphere;
    world.CreateCollider(base, sphere);
    const BodyId paddle = CreatePaddle({3, 0, 0});
    HingeJointDesc hinge;
    hinge.connectedBody = base;
    hinge.anchor = {-1, 0, 0};
    hinge.axis = Vector3::Forward();
    const JointId joint = world.CreateHingeJoint(paddle, hinge);
    // Spinning about the anchor: the centre, 1 m out along x, moves along +y.
    world.SetAngularVelocity(paddle, {0, 0, 3});
    world.SetVelocity(paddle, {0, 3, 0});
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
    world.DestroyBody(paddle);
    EXPECT_FALSE(world.IsValid(joint));
    Simulate(0.1f);
}

} // namespace
} // namespace tw::test
