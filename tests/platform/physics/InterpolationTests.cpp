/*
 * Shows that drawing between fixed steps does not disturb the simulation. One component scene is
 * run at several frame rates, with interpolation on and off, and reduced to a hash of its final
 * pose bits that has to match a plain run. After each frame the transforms must hold the true body
 * poses again, since the blended poses are meant for the draw alone. A second test samples a
 * falling ball at the render point and checks that what is drawn stays between the last two steps,
 * and that a move by game code is not blended.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tw::test
{
namespace
{

// Drives the paddle back and forth with a torque whose sign changes every 60 fixed steps: +40 for
// steps 0 to 59, -40 for 60 to 119, and so on.
class Flip : public Component
{
public:
    void FixedUpdate() override
    {
        // Counting fixed steps instead of frames or elapsed time gives each run the same input at
        // the same step, whatever its frame length.
        const float t = (World::Current().Clock().fixedStepCount / 60) % 2 == 0 ? 40.0f : -40.0f;
        GetGameObject().GetComponent<Rigidbody>()->AddRelativeTorque({0, 0, t}, ForceMode::Acceleration);
    }
};

struct SceneRun
{
    uint64_t hash = 0;
    // Starts true and is only ever combined with further checks, so one mismatch in any frame
    // keeps it false.
    bool transformsMatchBodies = true;
};

// A fixed scene built from components: floor, a concave ramp, a driven flipper and 16 balls of two
// materials. Frames of `frameDt` are stepped until 300 fixed steps have run; returns an FNV-1a
// hash of every body's pose bits and whether, after each frame, every transform held its body's
// true pose.
SceneRun RunComponentScene(float frameDt, bool interpolate)
{
    World world;
    PhysicsSystem physics(world);
    physics.SetInterpolation(interpolate);
    const PhysicMaterial bouncy(
        "Bouncy", {0.6f, 0.6f, 0.7f, PhysicMaterialCombine::Average, PhysicMaterialCombine::Maximum});

    GameObject* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});

    auto ramp = std::make_shared<Mesh>();
    ramp->SetVertices({{-6, 4, -3}, {-6, 4, 3}, {0, 2, -3}, {0, 2, 3}, {6, 1, -3}, {6, 1, 3}});
    // The two quads share the edge between vertices 2 and 3 at x = 0, where the slope becomes
    // gentler. That makes the surface concave, and balls roll across an inner edge.
    ramp->SetIndices({0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5});
    world.CreateObject("Ramp")->AddComponent<MeshCollider>()->SetSharedMesh(ramp);

    GameObject* paddle = world.CreateObject("Paddle");
    paddle->GetTransform().SetPosition({3, 1.5f, 0});
    // The paddle goes first and the balls follow in creation order. The hash depends on this
    // order.
    std::vector<Rigidbody*> bodies{paddle->AddComponent<Rigidbody>()};
    paddle->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    auto* hinge = paddle->AddComponent<HingeJoint>();
    // Puts the hinge at one end of the paddle, which is 2 wide. Its axis is local z, the axis of
    // the torque that Flip applies.
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis(Vector3::Forward());
    hinge->SetLimits({-30, 30});
    hinge->SetUseLimits(true);
    paddle->AddComponent<Flip>();

    for (int i = 0; i < 16; ++i)
    {
        GameObject* ball = world.CreateObject("Ball");
        // Neighbours in a row are 0.6 apart and the balls 0.5 across, so none start out
        // overlapping.
        ball->GetTransform().SetPosition(
            {-5.0f + (i % 4) * 0.6f, 5.0f + (i / 4) * 0.7f, -1.5f + (i % 3) * 0.9f});
        bodies.push_back(ball->AddComponent<Rigidbody>());
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetSharedMaterial(i % 2 == 0 ? &bouncy : nullptr);
    }

    SceneRun run;
    // Runs by step count and not by frames, because the number of frames needed depends on
    // frameDt.
    while (world.Clock().fixedStepCount < 300)
    {
        world.Step(frameDt);
        for (const Rigidbody* b : bodies)
        {
            // Checked after the frame has been drawn, so a blended pose that was not put back
            // would be caught here.
            run.transformsMatchBodies =
                run.transformsMatchBodies &&
                Vector3::Distance(b->GetTransform().Position(), b->Position()) < 1e-5f &&
                Quaternion::Angle(b->GetTransform().Rotation(), b->Rotation()) < 1e-3f;
        }
    }
    // A frame may run more than one step and so pass 300. The hashes can only be compared if each
    // run stops at exactly the same step.
    EXPECT_EQ(world.Clock().fixedStepCount, 300) << "frames of " << frameDt << " s";

    run.hash = 1469598103934665603ull;
    auto mix = [&run](float f)
    {
        uint32_t bits;
        // Copies the raw bits, so even a difference in the last binary digit changes the hash.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            // Takes the lowest byte first by shifting, which makes the result independent of the
            // byte order in memory.
            run.hash = (run.hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    };
    for (const Rigidbody* b : bodies)
    {
        const Vector3 p = b->Position();
        const Quaternion q = b->Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        {
            mix(f);
        }
    }
    return run;
}

TEST(InterpolationTest, DrawingBetweenStepsLeavesTheSimulationAsItWas)
{
    // The reference has one step per frame and no interpolation, so nothing is drawn between
    // steps.
    const SceneRun plain = RunComponentScene(1.0f / 60.0f, false);
    struct Case
    {
        float frameDt;
        bool interpolate;
        const char* rule;
    };
    // At 144 frames a second there are 2.4 frames to a step, and at 45 there are about 1.3 steps
    // to a frame. The last case changes the frame rate alone, which separates its effect from that
    // of interpolation.
    for (const Case& c : {Case{1.0f / 60.0f, true, "frames on the fixed step"},
                          Case{1.0f / 144.0f, true, "several frames per step, drawn in between"},
                          Case{1.0f / 45.0f, true, "one or two steps per frame"},
                          Case{1.0f / 144.0f, false, "interpolation off"}})
    {
        const SceneRun run = RunComponentScene(c.frameDt, c.interpolate);
        EXPECT_EQ(run.hash, plain.hash) << c.rule;
        EXPECT_TRUE(run.transformsMatchBodies)
            << c.rule << ": outside the draw, transforms hold the true poses";
    }
    // Golden value for Debian 12's Bullet 3.24 float build on x86-64. A change here means the
    // simulation changed: check why before updating it.
    EXPECT_EQ(plain.hash, 1269365904570992433ull) << "golden hash";
}

// Records, at the render point of every frame, where the ball is drawn and where its body is.
class DrawProbe : public WorldSystem
{
public:
    void Render(World&) override
    {
        // Reads the transform and the body at the same moment. During the draw the two may differ,
        // and that difference is what the test measures.
        drawn.push_back(ball->GetTransform().Position().y);
        simulated.push_back(ball->Position().y);
    }
    // Has to be set before the world is first stepped, because Render uses it without a check.
    Rigidbody* ball = nullptr;
    std::vector<float> drawn;
    std::vector<float> simulated;
};

TEST(InterpolationTest, FallingBallIsDrawnSmoothlyBetweenItsLastTwoSteps)
{
    World world;
    // Interpolation is not switched on here, so the test relies on it being the default.
    PhysicsSystem physics(world);
    DrawProbe probe;
    world.AddSystem(&probe);
    GameObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 10, 0});
    probe.ball = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();

    float lastStepY = 10.0f;
    float previousStepY = 10.0f;
    int between = 0;
    for (int frame = 0; frame < 144; ++frame)
    {
        const int steps = world.Clock().fixedStepCount;
        world.Step(1.0f / 144.0f);
        // A frame of 1/144 s is shorter than a step, so the two step heights move on only in
        // frames where a step ran.
        if (world.Clock().fixedStepCount != steps)
        {
            previousStepY = lastStepY;
            lastStepY = probe.ball->Position().y;
        }
        const float drawn = probe.drawn.back();
        // The ball is falling, so the earlier step is the upper limit and the last step the lower
        // one.
        ASSERT_LE(drawn, previousStepY + 1e-5f) << "frame " << frame << ": not above the step before";
        ASSERT_GE(drawn, lastStepY - 1e-5f) << "frame " << frame << ": not past the last step";
        if (frame > 0)
        {
            ASSERT_LE(drawn, probe.drawn[probe.drawn.size() - 2] + 1e-5f)
                << "frame " << frame << ": never jumps back";
        }
        // The margin of 1e-4 keeps frames that show one of the two step poses themselves out of
        // the count.
        between += drawn > lastStepY + 1e-4f && drawn < previousStepY - 1e-4f ? 1 : 0;
        ASSERT_EQ(ball->GetTransform().Position().y, probe.ball->Position().y) << "true pose after the frame";
    }
    EXPECT_GT(between, 48) << "most frames fall strictly between two steps";

    // A move by game code is drawn where the game put it and teleports the body at the next step.
    ball->GetTransform().SetPosition({0, 20, 0});
    // The 144 frames before this add up to a whole second, so this frame is too short to reach a
    // new step, and the move is drawn before the body has taken it over.
    world.Step(1.0f / 144.0f);
    // Compared exactly: a blend with the old height near 5 would show at once.
    EXPECT_EQ(probe.drawn.back(), 20.0f);
    const int teleportStep = world.Clock().fixedStepCount;
    // Runs frames until the next fixed step, which is when the body takes over the new position.
    while (world.Clock().fixedStepCount == teleportStep)
    {
        world.Step(1.0f / 144.0f);
    }
    // The tolerance leaves room for one step at the speed gained in a second of falling, about
    // 0.16 m.
    EXPECT_NEAR(probe.ball->Position().y, 20.0f, 0.3f) << "one step of falling from where the game put it";
}

} // namespace
} // namespace tw::test
