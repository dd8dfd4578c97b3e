/*
 * Exercises single bodies in the physics world: integration, force modes, damping, constraints,
 * sleep, kinematic motion, interpolation, continuous collision and handle lifetime. Each test gets
 * a fresh world from the shared context, creates bodies, sets their properties through handles,
 * steps in units of FIXED_DT and reads pose or velocity back. Many expected values are worked out
 * by hand from the step length of 1/60 s, so a change to the step or to the integrator shifts
 * them. Gravity is switched off where it would blur the effect under test.
 */
#include "platform/physics/PhysicsTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

class BodyTest : public ::testing::Test, public PhysicsTestContext
{
};

TEST_F(BodyTest, FreeFallMatchesTheIntegratorAndTheAnalyticResult)
{
    const Ball ball = CreateSphere({0, 100, 0});
    // Sixty steps make one second, which is the 1.0f in the analytic formula below.
    const int steps = 60;
    for (int i = 0; i < steps; ++i)
    {
        world.Step(FIXED_DT);
    }
    const float g = -9.81f;
    // Semi-implicit Euler: v += g dt, then x += v dt, every step.
    const float discrete = 100.0f + g * FIXED_DT * FIXED_DT * steps * (steps + 1) / 2.0f;
    // The two results differ by design: stepping gives 100 - 9.81 * 1830 / 3600, about 95.013, and
    // the formula gives 95.095. The gap of 0.082 is why the analytic check allows 0.1 while the
    // discrete one allows only 0.001.
    const float analytic = 100.0f + 0.5f * g * 1.0f;
    EXPECT_NEAR(world.GetPose(ball.body).position.y, discrete, 1e-3f);
    EXPECT_NEAR(world.GetPose(ball.body).position.y, analytic, 0.1f);
    EXPECT_NEAR(world.Velocity(ball.body).y, g, 1e-3f);
}

TEST_F(BodyTest, GravityIsPerBodyAndPerWorld)
{
    const Ball a = CreateSphere({0, 10, 0});
    const Ball b = CreateSphere({5, 10, 0});
    world.SetUseGravity(b.body, false);
    // Gravity is changed after both bodies exist, so the new value has to reach bodies already in
    // the world. One second at -2 gives the -2 m/s expected below.
    world.SetGravity({0, -2, 0});
    Simulate(1.0f);
    EXPECT_NEAR(world.Velocity(a.body).y, -2.0f, 1e-3f);
    EXPECT_EQ(world.Velocity(b.body).y, 0.0f);
}

// What a force mode does with a push: massIndependent means it is not divided by the mass, and
// instant means it is applied whole instead of being multiplied by the step length.
struct ForceCase
{
    ForceMode mode;
    bool massIndependent;
    bool instant;
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase>, public PhysicsTestContext
{
};

// Each mode's velocity change after one step for a push of 6 on masses 1 and 3.
TEST_P(ForceModeTest, VelocityChangeFollowsTheMode)
{
    const ForceCase c = GetParam();
    world.SetGravity({});
    const Ball light = CreateSphere({0, 0, 0}, 0.5f, 1.0f);
    const Ball heavy = CreateSphere({10, 0, 0}, 0.5f, 3.0f);
    world.AddForce(light.body, {6, 0, 0}, c.mode);
    world.AddForce(heavy.body, {6, 0, 0}, c.mode);
    // Instant modes must show in the velocity before any step runs. The other modes wait for the
    // step.
    if (c.instant)
    {
        EXPECT_GT(world.Velocity(light.body).x, 0.0f) << "impulses act at once";
    }
    world.Step(FIXED_DT);
    // For the mass of 3 this gives 6 / 3 / 60 = 0.033 for Force, 6 / 60 = 0.1 for Acceleration, 2
    // for Impulse and 6 for VelocityChange.
    const float scale = c.instant ? 1.0f : FIXED_DT;
    EXPECT_NEAR(world.Velocity(light.body).x, 6.0f * scale, 1e-4f);
    EXPECT_NEAR(world.Velocity(heavy.body).x, (c.massIndependent ? 6.0f : 2.0f) * scale, 1e-4f);
    world.Step(FIXED_DT);
    // No new push was added, so a force left over from the first step would double the speed of
    // the continuous modes here.
    EXPECT_NEAR(world.Velocity(light.body).x, 6.0f * scale, 1e-4f) << "forces last one step only";
}

// The four modes cover the four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, false, false},
                                           ForceCase{ForceMode::Acceleration, true, false},
                                           ForceCase{ForceMode::Impulse, false, true},
                                           ForceCase{ForceMode::VelocityChange, true, true}));

TEST_F(BodyTest, TorqueAccelerationIgnoresInertiaAndRelativeTorqueUsesTheLocalFrame)
{
    world.SetGravity({});
    // Solid spheres of these sizes have inertias of 0.1 and 8, so equal spin shows that the
    // inertia has been cancelled out.
    const Ball small = CreateSphere({0, 0, 0}, 0.5f, 1.0f);
    const Ball big = CreateSphere({10, 0, 0}, 2.0f, 5.0f);
    world.AddTorque(small.body, {0, 0, 3}, ForceMode::Acceleration);
    world.AddTorque(big.body, {0, 0, 3}, ForceMode::Acceleration);
    world.Step(FIXED_DT);
    EXPECT_NEAR(world.AngularVelocity(small.body).z, 3.0f * FIXED_DT, 1e-4f);
    EXPECT_NEAR(world.AngularVelocity(big.body).z, 3.0f * FIXED_DT, 1e-4f);

    const Ball turned = CreateSphere({20, 0, 0});
    world.SetPose(turned.body, {{20, 0, 0}, Quaternion::AngleAxis(90, Vector3::Up())});
    // VelocityChange acts at once, so the result can be read without a step.
    world.AddRelativeTorque(turned.body, {0, 0, 1}, ForceMode::VelocityChange);
    const Vector3 w = world.AngularVelocity(turned.body);
    EXPECT_NEAR(w.x, 1.0f, 1e-5f) << "local +z is world +x after a quarter turn about y";
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
}

TEST_F(BodyTest, MaxAngularVelocityCapsSpin)
{
    world.SetGravity({});
    const Ball ball = CreateSphere({0, 0, 0});
    world.SetMaxAngularVelocity(ball.body, 4.0f);
    // A torque lasts for one step and has to be added again each time. Uncapped, 60 steps at 50
    // rad/s² would build up towards 50 rad/s.
    for (int i = 0; i < 60; ++i)
    {
        world.AddTorque(ball.body, {0, 50, 0}, ForceMode::Acceleration);
        world.Step(FIXED_DT);
    }
    EXPECT_NEAR(world.AngularVelocity(ball.body).Magnitude(), 4.0f, 1e-3f);
}

TEST_F(BodyTest, DragSlowsAndFrozenAxesStayPut)
{
    world.SetGravity({0, -10, 0});
    const Ball dragged = CreateSphere({0, 0, 0});
    world.SetDrag(dragged.body, 2.0f);
    world.SetUseGravity(dragged.body, false);
    world.SetVelocity(dragged.body, {10, 0, 0});
    world.Step(FIXED_DT);
    // Drag divides the speed by 1 + drag * dt, giving 9.677. The tolerance is tight enough to
    // reject the linear form 10 * (1 - drag * dt), which gives 9.667.
    EXPECT_NEAR(world.Velocity(dragged.body).x, 10.0f / (1.0f + 2.0f * FIXED_DT), 1e-3f);

    const Ball frozen = CreateSphere({5, 10, 0});
    // Gravity still acts on this body, so the frozen y axis has to hold against it. The free x
    // axis moves at 3 m/s for 0.5 s, which is the 1.5 below.
    world.SetConstraints(frozen.body, FREEZE_POSITION_Y | FREEZE_ROTATION);
    world.AddForce(frozen.body, {3, 0, 0}, ForceMode::VelocityChange);
    world.AddTorque(frozen.body, {1, 1, 1}, ForceMode::VelocityChange);
    Simulate(0.5f);
    const Pose pose = world.GetPose(frozen.body);
    EXPECT_FLOAT_EQ(pose.position.y, 10.0f);
    EXPECT_NEAR(pose.position.x, 5.0f + 1.5f, 0.05f);
    EXPECT_EQ(pose.rotation, Quaternion::Identity());
}

TEST_F(BodyTest, SleepStopsABodyUntilWokenOrPushed)
{
    const Ball ball = CreateSphere({0, 10, 0});
    world.Sleep(ball.body);
    Simulate(0.5f);
    EXPECT_TRUE(world.IsSleeping(ball.body));
    EXPECT_FLOAT_EQ(world.GetPose(ball.body).position.y, 10.0f);
    // The push wakes the body but is too weak to hold it up, so the next step already moves it
    // down.
    world.AddForce(ball.body, {0, 1, 0});
    EXPECT_FALSE(world.IsSleeping(ball.body)) << "a force wakes the body";
    world.Step(FIXED_DT);
    EXPECT_LT(world.GetPose(ball.body).position.y, 10.0f);

    CreateFloor(0.0f);
    // Placed at its resting height, so it has no drop to lose before it can fall asleep.
    const Ball resting = CreateSphere({5, 0.5f, 0});
    Simulate(4.0f);
    EXPECT_TRUE(world.IsSleeping(resting.body)) << "a body at rest falls asleep";
    world.WakeUp(resting.body);
    EXPECT_FALSE(world.IsSleeping(resting.body));
}

TEST_F(BodyTest, KinematicBodyFollowsMovePositionAndPushesDynamicBodies)
{
    world.SetGravity({});
    BodyDesc desc;
    desc.isKinematic = true;
    const BodyId pusher = world.CreateBody(desc);
    ColliderDesc box;
    box.shape = ColliderShape::Box;
    world.CreateCollider(pusher, box);
    const Ball ball = CreateSphere({2, 0, 0});

    for (int i = 1; i <= 60; ++i)
    {
        // Targets are given before each step and must be reached in that step. The path adds up to
        // 60 * 0.05 = 3 m and 60 * 0.5 = 30 degrees.
        world.MovePosition(pusher, {i * 0.05f, 0, 0});
        world.MoveRotation(pusher, Quaternion::AngleAxis(i * 0.5f, Vector3::Up()));
        world.Step(FIXED_DT);
        ASSERT_NEAR(world.GetPose(pusher).position.x, i * 0.05f, 1e-5f) << "arrives within the step";
    }
    EXPECT_NEAR(Quaternion::Angle(world.GetPose(pusher).rotation, Quaternion::AngleAxis(30, Vector3::Up())),
                0.0f, 0.05f);
    EXPECT_GT(world.GetPose(ball.body).position.x, 2.3f) << "the moving kinematic body pushed the ball";
    // On a dynamic body this push would mean about 1.7 m in one step. Staying at 3.0 also shows
    // that no speed is left over from the earlier moves.
    world.AddForce(pusher, {100, 0, 0}, ForceMode::VelocityChange);
    world.Step(FIXED_DT);
    EXPECT_NEAR(world.GetPose(pusher).position.x, 3.0f, 1e-5f) << "forces do not move kinematic bodies";
}

TEST_F(BodyTest, InterpolatedPoseBlendsTheLastTwoSteps)
{
    world.SetGravity({});
    const Ball ball = CreateSphere({0, 0, 0});
    world.SetVelocity(ball.body, {6, 0, 0});
    world.Step(FIXED_DT);
    // Factor 0 is the pose before the last step and 1 the pose after it. One step at 6 m/s covers
    // 0.1 m, so the halfway pose lies at 0.05.
    EXPECT_NEAR(world.InterpolatedPose(ball.body, 0.0f).position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.InterpolatedPose(ball.body, 0.5f).position.x, 0.05f, 1e-5f);
    EXPECT_NEAR(world.InterpolatedPose(ball.body, 1.0f).position.x, 0.1f, 1e-5f);
}

TEST_F(BodyTest, ContinuousCollisionStopsAFastSmallBallAtAThinWall)
{
    world.SetGravity({});
    ColliderDesc wall;
    wall.shape = ColliderShape::Box;
    wall.size = {0.05f, 10, 10};
    wall.localPose.position = {5, 0, 0};
    // An empty body handle makes the collider static, and its local pose then places it in the
    // world.
    world.CreateCollider({}, wall);
    const Ball ball = CreateSphere({0, 0, 0}, 0.1f);
    world.SetVelocity(ball.body, {300, 0, 0}); // 5 m per step, fifty radii
    // Six steps would carry the ball 30 m if the wall did not stop it.
    Simulate(0.1f);
    EXPECT_LT(world.GetPose(ball.body).position.x, 5.0f);
}

TEST_F(BodyTest, KillPlaneListsBodiesThatFellBelowIt)
{
    world.SetKillPlane(-10.0f);
    // Starts above the plane and falls about 1.2 m in half a second, so it crosses during the run.
    // The other ball stays far above.
    const Ball low = CreateSphere({0, -9.5f, 0});
    const Ball high = CreateSphere({5, 50, 0});
    Simulate(0.5f);
    ASSERT_EQ(world.BodiesBelowKillPlane().size(), 1u);
    EXPECT_EQ(world.BodiesBelowKillPlane()[0], low.body);
    (void)high;
}

TEST_F(BodyTest, StaleHandlesReadAsNone)
{
    const Ball ball = CreateSphere({0, 0, 0});
    world.DestroyBody(ball.body);
    EXPECT_FALSE(world.IsValid(ball.body));
    EXPECT_FALSE(world.IsValid(ball.collider)) << "a body takes its colliders along";
    const Ball reused = CreateSphere({1, 2, 3});
    // The index alone does not identify a body, because a destroyed slot is handed out again.
    EXPECT_EQ(reused.body.index, ball.body.index) << "the slot is reused";
    EXPECT_FALSE(world.IsValid(ball.body)) << "but the old handle stays stale";
    // Writing through the stale handle must do nothing. If only the index were looked up, the new
    // body in that slot would start moving.
    world.SetVelocity(ball.body, {1, 1, 1});
    EXPECT_EQ(world.Velocity(reused.body), Vector3{});
    EXPECT_EQ(world.GetPose(ball.body), Pose{});
}

TEST_F(BodyTest, BadInputIsLoggedAndReplacedBySaneValues)
{
    // Has to exist before the first bad description is used, since the checks below search the
    // messages it has captured.
    LogCapture log;
    BodyDesc massless;
    massless.mass = 0.0f;
    const BodyId body = world.CreateBody(massless);
    EXPECT_EQ(world.Mass(body), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mass"));

    ColliderDesc sphere;
    // A negative radius is logged and its absolute value used, so the bounds reach 2 from the
    // centre.
    sphere.radius = -2.0f;
    const ColliderId s = world.CreateCollider(body, sphere);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "radius"));
    EXPECT_NEAR(world.ColliderBounds(s).extents.x, 2.0f, 1e-4f);

    ColliderDesc box;
    box.shape = ColliderShape::Box;
    box.size = {-1, 2, 3};
    const ColliderId b = world.CreateCollider({}, box);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "negative"));
    EXPECT_NEAR(world.ColliderBounds(b).Size().x, 1.0f, 1e-3f);

    ColliderDesc mesh;
    // A mesh shape without mesh data still yields a valid handle, so callers need no special case
    // for it.
    mesh.shape = ColliderShape::Mesh;
    const ColliderId m = world.CreateCollider({}, mesh);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no mesh"));
    EXPECT_TRUE(world.IsValid(m));

    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so 7 points outside the array.
    const uint32_t indices[] = {0, 1, 7};
    mesh.mesh = {vertices, indices};
    world.CreateCollider({}, mesh);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside"));

    // Taken after all the bad input, so that only errors raised while stepping would change the
    // count.
    const int errors = log.Errors();
    Simulate(0.5f);
    EXPECT_EQ(log.Errors(), errors) << "the world keeps running without further complaint";
}

} // namespace
} // namespace tw::test
