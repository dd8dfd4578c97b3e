/*
 * Checks hinge and slider joints as components loaded from scene content. The tests load a JSON
 * scene, find an object by name, and in most cases attach a component that pushes the body on
 * every fixed step, then run the world and compare pose and joint readings with geometry worked
 * out by hand. Within a test the scene is kept from one case to the next, so each case starts
 * where the previous one left the body.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SceneTestContext.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>

namespace tw::test
{
namespace
{

// Pushes its body every physics step, the way the moving elements drive theirs.
class Driver : public Component
{
public:
    // Looks the body up on every step and uses it unchecked, so the object this is added to needs
    // a Rigidbody.
    void FixedUpdate() override
    {
        auto* body = GetGameObject().GetComponent<Rigidbody>();
        body->AddRelativeTorque(localTorque, ForceMode::Acceleration);
        body->AddForce(force, ForceMode::Acceleration);
    }
    // Both vectors are read anew on each step, so a test steers a running scene by assigning them.
    // The torque is given in the body's own frame, the force in world axes.
    Vector3 localTorque;
    Vector3 force;
};

using JointComponentTest = SceneTestContext;

// A 2 m paddle hinged at its left end about z, limits -10..45 degrees, on a base it is
// connected to, as a flipper's content has it.
constexpr const char* FLIPPER = R"({"objects": [
  {"id": 1, "name": "Base", "position": [0, 0, 0], "components": [
    {"id": 2, "type": "Rigidbody", "fields": {"m_isKinematic": true}}]},
  {"id": 3, "name": "Paddle", "position": [1, 0, 0], "components": [
    {"id": 4, "type": "Rigidbody", "fields": {"m_mass": 2, "m_maxAngularVelocity": 50}},
    {"id": 5, "type": "BoxCollider", "fields": {"m_size": [2, 0.2, 0.5]}},
    {"id": 6, "type": "HingeJoint", "fields": {"m_anchor": [-1, 0, 0], "m_axis": [0, 0, 1],
      "m_useLimits": true, "m_limits": {"min": -10, "max": 45}, "m_connectedBody": {"ref": 2}}}]}
]})";

TEST_F(JointComponentTest, HingeFromContentHoldsItsLimitsUnderTorque)
{
    // The capture starts before the load so that errors raised while reading the content are
    // counted.
    LogCapture log;
    Load(FLIPPER);
    EXPECT_EQ(log.Errors(), 0);
    GameObject* paddle = world.Find("Paddle");
    auto* hinge = paddle->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->ConnectedBody(), world.Find("Base")->GetComponent<Rigidbody>());
    EXPECT_TRUE(hinge->UseLimits());
    EXPECT_FALSE(hinge->Id().IsNone());
    auto* driver = paddle->AddComponent<Driver>();

    struct Case
    {
        float torque;
        float expectedDegrees;
        const char* rule;
    };
    // The cases share one paddle: the first swings it from 0 up to 45 degrees, the second takes it
    // down to -10, and the third drives it back across all 55 degrees at far greater strength.
    for (const Case& c : {Case{200, 45, "a forward torque stops at the upper limit"},
                          Case{-100, -10, "the half-strength return stops at the lower limit"},
                          Case{5000, 45, "a far stronger torque still stops at the upper limit"}})
    {
        driver->localTorque = {0, 0, c.torque};
        Run(2.0f);
        EXPECT_NEAR(hinge->Angle(), c.expectedDegrees, 3.0f) << c.rule;
        // Local (1, 0, 0) is the free end, 2 m from the hinge at the world origin. At 45 degrees
        // it should be near (1.41, 1.41, 0), at -10 degrees near (1.97, -0.35, 0).
        const Vector3 tip = paddle->GetTransform().TransformPoint({1, 0, 0});
        const float rad = c.expectedDegrees * Mathf::DEG_TO_RAD;
        EXPECT_NEAR(tip.x, 2.0f * std::cos(rad), 0.1f) << c.rule << ": the paddle turns about its anchor";
        EXPECT_NEAR(tip.y, 2.0f * std::sin(rad), 0.1f) << c.rule;
        EXPECT_NEAR(tip.z, 0.0f, 0.02f) << c.rule << ": and only about its axis";
    }
}

TEST_F(JointComponentTest, HingeWithoutLimitsTurnsFreelyAndSettingsRemakeIt)
{
    Load(FLIPPER);
    GameObject* paddle = world.Find("Paddle");
    auto* hinge = paddle->GetComponent<HingeJoint>();
    // The content asks for limits, so the free swing below also shows that the change reaches a
    // hinge that already exists.
    hinge->SetUseLimits(false);
    paddle->AddComponent<Driver>()->localTorque = {0, 0, 200};
    // The peak is kept because a paddle that spins on may show a small angle on the last frame.
    // Passing 100 degrees is far beyond the loaded limit of 45.
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        world.Step(1.0f / 60.0f);
        widest = std::max(widest, std::fabs(hinge->Angle()));
    }
    EXPECT_GT(widest, 100.0f) << "no limit stops it";
    hinge->SetEnabled(false);
    EXPECT_TRUE(hinge->Id().IsNone()) << "a disabled joint leaves the world";
    EXPECT_EQ(hinge->Angle(), 0.0f);
}

// A block on a slider along world x with a 2 m limit, under gravity and a sideways push, as the
// slider component sets its joint up.
constexpr const char* SLIDER = R"({"objects": [
  {"id": 1, "name": "Block", "position": [0, 5, 0], "components": [
    {"id": 2, "type": "Rigidbody"},
    {"id": 3, "type": "BoxCollider"},
    {"id": 4, "type": "ConfigurableJoint", "fields": {"m_anchor": [0, 0, 0], "m_axis": [1, 0, 0],
      "m_xMotion": "Limited", "m_yMotion": "Locked", "m_zMotion": "Locked",
      "m_angularXMotion": "Locked", "m_angularYMotion": "Locked", "m_angularZMotion": "Locked",
      "m_linearLimit": {"limit": 2}}}]}
]})";

TEST_F(JointComponentTest, SliderFromContentMovesOnlyAlongItsAxisWithinTheLimit)
{
    LogCapture log;
    Load(SLIDER);
    EXPECT_EQ(log.Errors(), 0);
    GameObject* block = world.Find("Block");
    auto* joint = block->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->XMotion(), JointMotion::Limited);
    EXPECT_EQ(joint->AngularZMotion(), JointMotion::Locked);
    auto* driver = block->AddComponent<Driver>();
    // Turns about y and z, which the locked angular motions have to resist in every case below.
    driver->localTorque = {0, 40, 40};

    for (float f : {100.0f, -100.0f, 2000.0f})
    {
        driver->force = {f, 0, 30};
        Run(2.0f);
        const Transform& t = block->GetTransform();
        // The sign of the force picks the end of travel: 100 and 2000 end at +2, -100 at -2. The
        // last case therefore crosses the full 4 m before it hits the limit.
        const float limit = f > 0 ? 2.0f : -2.0f;
        EXPECT_NEAR(t.Position().x, limit, 0.1f) << "force " << f << ": held at the limit";
        EXPECT_NEAR(joint->LinearOffset(), limit, 0.1f) << "force " << f;
        EXPECT_NEAR(t.Position().y, 5.0f, 0.05f) << "force " << f << ": gravity cannot pull it off its axis";
        EXPECT_NEAR(t.Position().z, 0.0f, 0.05f) << "force " << f << ": nor a push across it";
        EXPECT_LT(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 2.0f)
            << "force " << f << ": rotation is locked";
    }

    // The 2000 case left the block at x = 2, so a limit of 0.5 counted from there lets it reach
    // 2.5 and not 0.5.
    joint->SetLinearLimit({0.5f});
    EXPECT_EQ(joint->LinearLimit().limit, 0.5f);
    driver->force = {100, 0, 0};
    Run(1.0f);
    // The joint is re-made where the block stands, so the new limit counts from there.
    EXPECT_NEAR(block->GetTransform().Position().x, 2.5f, 0.1f);
}

TEST_F(JointComponentTest, JointWithoutABodyIsAnErrorAndNothingElse)
{
    LogCapture log;
    Load(R"({"objects": [{"id": 1, "name": "Loose", "components": [{"id": 2, "type": "HingeJoint"}]}]})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Loose: joint without a Rigidbody"));
    EXPECT_TRUE(world.Find("Loose")->GetComponent<HingeJoint>()->Id().IsNone());
    // Steps the world with the component still present, to show that a hinge without a joint does
    // not disturb the simulation.
    Run(0.1f);
}

} // namespace
} // namespace tw::test
