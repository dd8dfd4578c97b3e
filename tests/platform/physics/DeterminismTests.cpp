#include "platform/physics/PhysicsTestContext.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

// A fixed scene: a concave ramp mesh, a floor, a hinged paddle driven back and forth, a trigger
// and 24 balls of two materials. Returns an FNV-1a hash of every body's pose bits after 300 steps.
uint64_t RunFixedScene()
{
    PhysicsTestContext ctx;
    PhysicsWorld& world = ctx.world;
    PhysicsMaterial bouncy;
    bouncy.bounciness = 0.7f;
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    ctx.CreateFloor(0.0f);

    // Ramp: two quads sloping down towards +x, sharing an inner edge.
    const Vector3 vertices[] = {{-6, 4, -3}, {-6, 4, 3}, {0, 2, -3}, {0, 2, 3}, {6, 1, -3}, {6, 1, 3}};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    ColliderDesc ramp;
    ramp.shape = ColliderShape::Mesh;
    ramp.mesh = {vertices, indices};
    world.CreateCollider({}, ramp);

    BodyDesc paddleDesc;
    paddleDesc.pose.position = {3, 1.5f, 0};
    const BodyId paddle = world.CreateBody(paddleDesc);
    ColliderDesc paddleBox;
    paddleBox.shape = ColliderShape::Box;
    paddleBox.size = {2, 0.2f, 2};
    world.CreateCollider(paddle, paddleBox);
    HingeJointDesc hinge;
    hinge.anchor = {-1, 0, 0};
    hinge.axis = Vector3::Forward();
    hinge.useLimits = true;
    hinge.minDegrees = -30;
    hinge.maxDegrees = 30;
    world.CreateHingeJoint(paddle, hinge);
    ctx.CreateTriggerBox({3, 3, 0}, {4, 2, 4});

    std::vector<BodyId> bodies{paddle};
    for (int i = 0; i < 24; ++i)
    {
        const Vector3 p{-5.0f + (i % 6) * 0.6f, 5.0f + (i / 6) * 0.7f, -1.5f + (i % 4) * 0.9f};
        bodies.push_back(ctx.CreateSphere(p, 0.25f, 1.0f, i % 2 == 0 ? bouncy : PhysicsMaterial{}).body);
    }
    for (int step = 0; step < 300; ++step)
    {
        const float t = (step / 60) % 2 == 0 ? 40.0f : -40.0f;
        world.AddRelativeTorque(paddle, {0, 0, t}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }

    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    };
    for (BodyId b : bodies)
    {
        const Pose pose = world.GetPose(b);
        for (float f : {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x, pose.rotation.y,
                        pose.rotation.z, pose.rotation.w})
        {
            mix(f);
        }
    }
    return hash;
}

TEST(DeterminismTest, SameSceneSameInputsSamePoses)
{
    const uint64_t first = RunFixedScene();
    EXPECT_EQ(RunFixedScene(), first) << "two runs in one process";
    // Golden value for Debian 12's Bullet 3.24 float build on x86-64. A change here means the
    // simulation changed: check why before updating it.
    EXPECT_EQ(first, 13154479586244076815ull) << "golden hash";
}

} // namespace
} // namespace tw::test
