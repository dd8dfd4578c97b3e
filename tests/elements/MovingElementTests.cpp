// The moving elements in small physics worlds: what press and release do, the force or torque
// each adds per physics step, resets, and the cases that hide real faults (the cannon's charge and
// auto-fire, the tween reversing mid-run, the fan ignoring balls below its rotor).

#include "ElementTestWorld.h"
#include "elements/Cannon.h"
#include "elements/Fan.h"
#include "elements/Flipper.h"
#include "elements/PowerMeter.h"
#include "elements/RotationComponent.h"
#include "elements/RotationComponentGrab.h"
#include "elements/Rotor.h"
#include "elements/SliderComponent.h"
#include "elements/SlidingElement.h"
#include "elements/TransformTweenElement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

// Drives flippers, rotating and sliding elements, fans, the cannon and the tween element through
// press and release, and measures what they do to bodies, joints, sounds and lights. A test builds
// its objects from a JSON description, which also runs one step so that they have started, then
// uses the shared controller and steps the world. Velocities are compared before and after a
// single step, longer runs check where a motion ends. World, controller and sound log are shared
// by the cases of a table, so each case releases, destroys its object and steps before the next
// one builds.
class MovingElementTest : public ElementTestWorld
{
protected:
    // One object named "E" at `pose` with a free unit-box body and the element `component` with
    // `fields`, all written as content.
    void BuildElement(const std::string& component, const std::string& fields, const std::string& pose = "")
    {
        // The pose text is pasted directly after the name, so it has to begin with a comma, while
        // the fields go between existing braces and must not. Gravity and drag are off and the
        // angular speed limit is high, so one step's change comes from the element.
        const std::string description = R"({"objects": [{"id": 1, "name": "E")" + pose + R"(, "components": [
            {"id": 2, "type": "Rigidbody", "fields": {"m_useGravity": false, "m_drag": 0, "m_angularDrag": 0,
                                                      "m_maxAngularVelocity": 1000}},
            {"id": 3, "type": "BoxCollider"},
            {"id": 4, "type": ")" + component +
                                        R"(", "fields": {)" + fields + R"(}}]}]})";
        Build(description.c_str());
    }
    // Dereferences both lookups directly, so the object must exist and carry a body.
    Rigidbody& Body(std::string_view name = "E") { return *world.Find(name)->GetComponent<Rigidbody>(); }

    // Velocity and angular velocity change over one physics step.
    struct Change
    {
        Vector3 velocity;
        Vector3 angular;
    };
    // Advances the world by one step itself and returns differences. That matters because Build
    // has already run a step, in which a released element may have started pushing back; comparing
    // absolute velocities would count that push too.
    Change StepChange(std::string_view name = "E")
    {
        Rigidbody& body = Body(name);
        const Vector3 v = body.Velocity();
        const Vector3 w = body.AngularVelocity();
        Step();
        return {body.Velocity() - v, body.AngularVelocity() - w};
    }
    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                           const std::string& what)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(actual[axis], expected[axis], tolerance) << what << ", axis " << axis;
        }
    }
};

// --- forces and torques per physics step ---------------------------------------------------------

TEST_F(MovingElementTest, EachKindAddsItsForceOrTorqueEveryStep)
{
    struct Case
    {
        const char* name;
        const char* component;
        const char* fields;
        const char* pose;
        bool pressed;
        Vector3 velocityPerStep; // world, units per second gained in one step
        Vector3 angularPerStep;
    };
    const float dt = STEP;
    // A value of 60 is expected to add 60 / 60 = 1 to the speed in one step, with no mass or
    // inertia in the sum. The pair turned by 90 degrees about y tells two kinds of torque apart:
    // the flipper's follows its own z axis, which then points along world x, while the rotation
    // component keeps to world z.
    const Case cases[] = {
        {"flipper held", "Flipper", R"("m_rotationForce": 60)", "", true, {}, {0, 0, 60 * dt}},
        {"flipper released presses back at half strength",
         "Flipper",
         R"("m_rotationForce": 60)",
         "",
         false,
         {},
         {0, 0, -30 * dt}},
        {"flipper torque is local",
         "Flipper",
         R"("m_rotationForce": 60)",
         R"(, "rotation": [0, 90, 0])",
         true,
         {},
         {60 * dt, 0, 0}},
        {"rotation towards target",
         "RotationComponent",
         R"("m_rotationForce": 45)",
         "",
         true,
         {},
         {0, 0, 45 * dt}},
        {"rotation back, world z even when turned",
         "RotationComponent",
         R"("m_rotationForce": 45)",
         R"(, "rotation": [0, 90, 0])",
         false,
         {},
         {0, 0, -45 * dt}},
        {"slider along y",
         "SliderComponent",
         R"("m_slideForce": 30, "m_moveAxis": "YAxis")",
         "",
         true,
         {0, 30 * dt, 0},
         {}},
        {"slider back along z",
         "SliderComponent",
         R"("m_slideForce": 30, "m_moveAxis": "ZAxis")",
         "",
         false,
         {0, 0, -30 * dt},
         {}},
        {"sliding element held",
         "SlidingElement",
         R"("m_moveForce": 40, "m_moveDirection": [1, 0, 0])",
         "",
         true,
         {40 * dt, 0, 0},
         {}},
        {"sliding element released",
         "SlidingElement",
         R"("m_moveForce": 40, "m_moveDirection": [0, 0, 1])",
         "",
         false,
         {0, 0, -20 * dt},
         {}},
        {"grab always swings back",
         "RotationComponentGrab",
         R"("m_rotationForce": 50)",
         "",
         false,
         {},
         {0, 0, -50 * dt}},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        BuildElement(c.component, c.fields,
                     std::string(R"(, "position": [)") + std::to_string(x) + ", 0, 0]" + c.pose);
        // Each case is built 10 units further along, away from the place of the one before.
        x += 10.0f;
        if (c.pressed)
        {
            controller->Pressed(Type::Blue);
        }
        const Change change = StepChange();
        ExpectNear(change.velocity, c.velocityPerStep, 1e-3f, c.name);
        ExpectNear(change.angular, c.angularPerStep, 1e-3f, c.name);
        controller->OnPauseToggled(false); // releases everything
        world.Destroy(world.Find("E"));
        Step();
    }
}

// The stops count from the pose the flipper was placed in, whichever way it is turned, and it
// only ever swings about its own hinge axis.
TEST_F(MovingElementTest, FlipperRestsAgainstItsStopAndFlipsToTheOther)
{
    struct Case
    {
        const char* name;
        Vector3 rotation;
    };
    const Case cases[] = {
        {"upright", {0, 0, 0}},
        {"turned about its hinge axis", {0, 0, 25}},
        {"tilted", {30, 0, 0}},
        {"oblique", {20, -30, 15}},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // The fixed text takes 40 characters and each of the four %g numbers at most 13, so with
        // the terminator the result stays within 96.
        char pose[96];
        std::snprintf(pose, sizeof pose, R"("position": [%g, 0, 0], "rotation": [%g, %g, %g])", x,
                      c.rotation.x, c.rotation.y, c.rotation.z);
        x += 10.0f;
        // The box is centred at x = 1 and 2 long, so the flipper reaches from the object's origin
        // outwards and swings about that end. The temporary string behind c_str() lives until
        // Build returns.
        Build((R"({"objects": [{"id": 1, "name": "Flipper", )" + std::string(pose) + R"(, "components": [
        {"id": 2, "type": "Rigidbody", "fields": {"m_useGravity": false}},
        {"id": 3, "type": "BoxCollider", "fields": {"m_center": [1, 0, 0], "m_size": [2, 0.3, 0.5]}},
        {"id": 4, "type": "HingeJoint", "fields": {"m_axis": [0, 0, 1], "m_useLimits": true,
                                                   "m_limits": {"min": -30, "max": 30}}},
        {"id": 5, "type": "Flipper", "fields": {"m_elementType": "Red", "m_rotationForce": 200}}]}]})")
                  .c_str());
        const HingeJoint& hinge = *Find<HingeJoint>("Flipper");
        const Transform& t = world.Find("Flipper")->GetTransform();
        // Taken from the table and not from the transform, because the step inside Build has
        // already let the flipper start moving towards its stop.
        const Quaternion rest = Quaternion::Euler(c.rotation);
        const Vector3 pivot = t.Position();
        // Where the flipper should be at its hinge's present angle: turned about its own axis only.
        auto expectOnItsHinge = [&](const char* when)
        {
            // The hinge's local z axis is first turned into world space, and the swing is then
            // applied on the left of the resting rotation. For the upright case at -30 degrees
            // this is simply a turn of -30 about world z.
            const Quaternion expected =
                Quaternion::AngleAxis(hinge.Angle(), rest * Vector3::Forward()) * rest;
            EXPECT_LT(Quaternion::Angle(t.Rotation(), expected), 1.0f) << c.name << ", " << when;
            EXPECT_LT(Vector3::Distance(t.Position(), pivot), 0.02f) << c.name << ", " << when;
        };
        Run(1.0f);
        EXPECT_NEAR(hinge.Angle(), -30.0f, 1.5f)
            << c.name << ": released, it keeps pressing against its rest stop";
        expectOnItsHinge("at its rest stop");
        controller->Pressed(Type::Red);
        // Read without a step in between, so the sound has to come from the press itself. The list
        // also covers the second before it, which shows that pressing against the rest stop is
        // silent.
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"Flipper"});
        Run(0.5f);
        EXPECT_NEAR(hinge.Angle(), 30.0f, 1.5f) << c.name;
        expectOnItsHinge("flipped");
        controller->Released(Type::Red);
        EXPECT_TRUE(TakePlays().empty()) << "a release is silent";
        Run(1.0f);
        EXPECT_NEAR(hinge.Angle(), -30.0f, 1.5f) << c.name;
        world.Destroy(world.Find("Flipper"));
        Step();
    }
}

// --- press / release behaviour -----------------------------------------------------------------

TEST_F(MovingElementTest, RotationAndSliderDirectionAndSoundsByInteractionType)
{
    // Inside this test the name hides the fixture's Step(), which is why the end of the loop has
    // to call it through this.
    struct Step
    {
        bool press;
        bool towardsAfter;
        const char* sound; // null: nothing plays
    };
    struct Case
    {
        const char* component;
        const char* type;
        const char* towards;
        const char* back;
        std::vector<Step> steps;
    };
    // With Hold the direction follows the control: forwards on a press, back on a release. With
    // Press each press reverses the direction, and a release neither moves nor sounds, so the
    // towards flag stays as it was.
    const std::vector<Case> cases = {
        {"RotationComponent",
         "Hold",
         "ElementRotate",
         "ElementRotateBack",
         {{true, true, "ElementRotate"}, {false, false, "ElementRotateBack"}, {true, true, "ElementRotate"}}},
        {"RotationComponent",
         "Press",
         "ElementRotate",
         "ElementRotateBack",
         {{true, true, "ElementRotate"}, {false, true, nullptr}, {true, false, "ElementRotateBack"}}},
        {"SliderComponent",
         "Hold",
         "ElementSlide",
         "ElementSlideBack",
         {{true, true, "ElementSlide"}, {false, false, "ElementSlideBack"}}},
        {"SliderComponent",
         "Press",
         "ElementSlide",
         "ElementSlideBack",
         {{true, true, "ElementSlide"},
          {false, true, nullptr},
          {true, false, "ElementSlideBack"},
          {true, true, "ElementSlide"}}},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.component) + " " + c.type;
        BuildElement(c.component,
                     std::string(R"("m_type": ")") + c.type + R"(", "m_audioPitchModification": 0.25)");
        // Throws away whatever was played while building, so each count below belongs to a single
        // press or release.
        TakeRecords();
        // The object carries one of the two components. The rotation is looked up first, and a
        // null result means that it has to be the slider.
        auto towards = [&]
        {
            if (auto* r = Find<RotationComponent>("E"))
            {
                return r->RotatingTowardsTarget();
            }
            return Find<SliderComponent>("E")->MovingTowardsTarget();
        };
        for (const Step& s : c.steps)
        {
            // No step follows, so both the new direction and the sound must be in place when the
            // controller's call returns.
            s.press ? controller->Pressed(Type::Blue) : controller->Released(Type::Blue);
            EXPECT_EQ(towards(), s.towardsAfter) << name;
            const auto records = TakeRecords();
            if (s.sound == nullptr)
            {
                EXPECT_TRUE(records.empty()) << name;
                continue;
            }
            // Fatal, because the lines below read the first record.
            ASSERT_EQ(records.size(), 1u) << name;
            EXPECT_EQ(records[0].group, s.sound) << name;
            EXPECT_FLOAT_EQ(records[0].pitch, 1.25f) << name << ": pitch is 1 + the modification";
            EXPECT_FLOAT_EQ(records[0].volume, 1.0f) << name;
        }
        // The Press sequences may end with the control down, so it is let go here before the
        // element is destroyed.
        controller->OnPauseToggled(false);
        world.Destroy(world.Find("E"));
        this->Step();
    }
}

TEST_F(MovingElementTest, SlidingElementSoundsOnPressAndRelease)
{
    BuildElement("SlidingElement", R"("m_audioPitchModification": -0.5)");
    // Press and release fall into the same frame, and still each must leave its own sound, in this
    // order.
    controller->Pressed(Type::Blue);
    controller->Released(Type::Blue);
    const auto records = TakeRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].group, "ElementSlide");
    EXPECT_EQ(records[1].group, "ElementSlideBack");
    // The modification is added to 1, so -0.5 gives 1 - 0.5 = 0.5.
    EXPECT_FLOAT_EQ(records[1].pitch, 0.5f);
}

TEST_F(MovingElementTest, JointsTakeTheElementsOwnSettings)
{
    // The hinge is deliberately authored with another anchor and axis and without limits, so the
    // checks can only pass if the element's settings replaced the joint's own.
    Build(R"({"objects": [
        {"id": 1, "name": "Rotating", "components": [
            {"id": 2, "type": "Rigidbody"}, {"id": 3, "type": "BoxCollider"},
            {"id": 4, "type": "HingeJoint", "fields": {"m_anchor": [1, 2, 3], "m_axis": [1, 0, 0]}},
            {"id": 5, "type": "RotationComponent", "fields": {"m_rotationAxis": "YAxis",
                "m_RotationLimitMin": -15, "m_RotationLimitMax": 40}}]},
        {"id": 10, "name": "Sliding", "position": [5, 0, 0], "components": [
            {"id": 11, "type": "Rigidbody"}, {"id": 12, "type": "BoxCollider"},
            {"id": 13, "type": "ConfigurableJoint"},
            {"id": 14, "type": "SliderComponent", "fields": {"m_moveAxis": "ZAxis", "m_limit": 2.5}}]}]})");
    const HingeJoint& hinge = *Find<HingeJoint>("Rotating");
    EXPECT_EQ(hinge.Anchor(), Vector3::Zero());
    EXPECT_EQ(hinge.Axis(), Vector3(0, 1, 0));
    EXPECT_TRUE(hinge.UseLimits());
    EXPECT_FLOAT_EQ(hinge.Limits().min, -15.0f);
    EXPECT_FLOAT_EQ(hinge.Limits().max, 40.0f);
    const ConfigurableJoint& slide = *Find<ConfigurableJoint>("Sliding");
    EXPECT_EQ(slide.Axis(), Vector3(0, 0, 1));
    // Motion along X is measured along the joint's axis, which was just set to world z. Leaving X
    // limited and the other five locked makes a slide along that one line.
    EXPECT_EQ(slide.XMotion(), JointMotion::Limited);
    EXPECT_EQ(slide.YMotion(), JointMotion::Locked);
    EXPECT_EQ(slide.ZMotion(), JointMotion::Locked);
    EXPECT_EQ(slide.AngularXMotion(), JointMotion::Locked);
    EXPECT_EQ(slide.AngularYMotion(), JointMotion::Locked);
    EXPECT_EQ(slide.AngularZMotion(), JointMotion::Locked);
    EXPECT_FLOAT_EQ(slide.LinearLimit().limit, 2.5f);

    // Neither description names an element type, so the slider answers to blue. A second is enough
    // to reach the limit, and the joint has to hold it there while the force keeps pushing.
    controller->Pressed(Type::Blue);
    Run(1.0f);
    EXPECT_NEAR(slide.LinearOffset(), 2.5f, 0.05f) << "the slide stops at its limit";
}

// --- the fan and its rotor ---------------------------------------------------------------------

class FanTest : public MovingElementTest
{
protected:
    // This and the damping repeat the numbers in the description below. They have to be changed
    // together, or the predicted velocities no longer fit.
    static constexpr float FAN_FORCE = 30.0f;
    static constexpr float DAMPING = 0.2f;

    // The trigger reaches from y = -2 to y = 4 with the rotor at y = 0.5, so there is room inside
    // the volume both above and below the rotor. The fatal checks need a function returning void,
    // which a constructor is not.
    void SetUp() override
    {
        Build(R"({"objects": [{"id": 1, "name": "Fan", "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_center": [0, 1, 0],
                                                            "m_size": [6, 6, 6]}},
                {"id": 3, "type": "Fan", "fields": {"m_fanForce": 30, "m_lateralVelocityDamping": 0.2}}],
            "children": [{"id": 10, "name": "Rotor", "position": [0, 0.5, 0], "components": [
                {"id": 11, "type": "Rigidbody", "fields": {"m_useGravity": false, "m_constraints": 94}},
                {"id": 12, "type": "BoxCollider", "fields": {"m_size": [2, 0.1, 0.3]}},
                {"id": 13, "type": "Rotor", "fields": {"m_rotationForce": 40, "m_maxAngularVelocity": 8}}]}]}]})");
        fan = Find<Fan>("Fan");
        ASSERT_NE(fan, nullptr);
        ASSERT_NE(fan->GetRotor(), nullptr);
    }
    // The velocity a ball staying in the fan has after the next step: last step's push, then the
    // sideways damping.
    Vector3 ExpectedAfterStep(const Vector3& v, float prop) const
    {
        const Vector3 up = fan->GetTransform().Up();
        const Vector3 w = v + up * (FAN_FORCE * prop * STEP);
        // A ball at rest has no direction, so the division is skipped for tiny speeds and a zero
        // vector is used.
        const Vector3 n = w.Magnitude() > 0.00001f ? w / w.Magnitude() : Vector3::Zero();
        const float a = Vector3::Dot(up, n);
        // The factor is 1 for motion straight up, 0.8 straight across and 0.6 straight down. With
        // a velocity of (2, 0, 0) and the rotor at full speed, w is (2, 0.5, 0), a is about 0.243
        // and the factor about 0.848, which gives roughly (1.70, 0.42, 0).
        return w * (a + (1.0f - a) * (1.0f - DAMPING));
    }

    Fan* fan = nullptr;
};

TEST_F(FanTest, SpinsItsRotorWhileHeld)
{
    const Rotor& rotor = *fan->GetRotor();
    // The rotor is still at rest, so its share of the maximum speed is zero. The press below
    // changes the state flags at once, while the speed itself needs time to build up.
    EXPECT_FLOAT_EQ(rotor.AngularVelocityProp(), 0.0f);
    controller->Pressed(Type::Blue);
    EXPECT_TRUE(fan->IsOn());
    EXPECT_TRUE(rotor.Spinning());
    Run(1.0f);
    EXPECT_NEAR(rotor.AngularVelocityProp(), 1.0f, 0.01f) << "spun up to the rotor's maximum";
    controller->Released(Type::Blue);
    EXPECT_FALSE(rotor.Spinning());
}

TEST_F(FanTest, PushesBallsAboveTheRotorAndIgnoresThoseBelow)
{
    controller->Pressed(Type::Blue);
    // The push scales with the rotor's speed, so the fan is brought up to full speed before the
    // balls appear.
    Run(1.0f);
    Ball* above = CreateBall({0, 2, 0}, "Above");
    // At y = -0.5 this ball is inside the trigger volume but below the rotor. What is tested is
    // therefore that the fan ignores it, not that it is out of reach.
    Ball* below = CreateBall({0.5f, -0.5f, 0}, "Below");
    above->RigidBody()->SetVelocity({2, 0, 0});
    below->RigidBody()->SetVelocity({0, 0, 1});
    Step(2); // inside the volume: entered, then stayed once (damped, push queued)
    for (int i = 0; i < 10; ++i)
    {
        // Velocity and rotor speed are both read before the step, because the push that acts in it
        // was computed from the state the previous step left.
        const Vector3 v = above->RigidBody()->Velocity();
        const float prop = fan->GetRotor()->AngularVelocityProp();
        Step();
        ExpectNear(above->RigidBody()->Velocity(), ExpectedAfterStep(v, prop), 1e-3f, "above");
    }
    EXPECT_GT(above->RigidBody()->Velocity().y, 1.0f);
    EXPECT_LT(above->RigidBody()->Velocity().x, 1.2f) << "damped sideways";
    ExpectNear(below->RigidBody()->Velocity(), {0, 0, 1}, 1e-5f, "below the rotor's plane: no push");

    controller->Released(Type::Blue);
    Step(); // the push queued by the last step before the release still acts
    // The reference is taken after the last queued push has acted, so three further steps must
    // leave it unchanged.
    const Vector3 v = above->RigidBody()->Velocity();
    Step(3);
    ExpectNear(above->RigidBody()->Velocity(), v, 1e-5f, "off: no push, no damping");
}

// A fan may face any way: its rotor turns about the fan's own up axis and the rotor's disc stays in
// the fan's plane, even when the rotor's body carries the world-axis freezes of an upright fan.
TEST_F(MovingElementTest, RotorSpinsAboutItsOwnAxisWhicheverWayTheFanFaces)
{
    struct Case
    {
        const char* name;
        const char* rotation;
    };
    const Case cases[] = {
        {"upright", "[0, 0, 0]"},          {"sideways", "[0, 0, -90]"}, {"facing forwards", "[90, 0, 0]"},
        {"slightly tilted", "[0, 0, -4]"}, {"oblique", "[35, 20, 50]"},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Build((R"({"objects": [{"id": 1, "name": "Fan", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "rotation": )" + c.rotation + R"(, "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 2, 2]}},
                {"id": 3, "type": "Fan", "fields": {"m_fanForce": 30}}],
            "children": [{"id": 10, "name": "Rotor", "position": [0, 0.5, 0], "components": [
                {"id": 11, "type": "Rigidbody", "fields": {"m_useGravity": false, "m_constraints": 94}},
                {"id": 12, "type": "BoxCollider", "fields": {"m_size": [2, 0.1, 0.3]}},
                {"id": 13, "type": "Rotor", "fields": {"m_rotationForce": 40, "m_maxAngularVelocity": 8}}]}]}]})")
                  .c_str());
        x += 10.0f;
        const Fan& fan = *Find<Fan>("Fan");
        const Transform& rotor = fan.GetRotor()->GetTransform();
        // Remembered before the press, so any drift off the axle during the 90 steps of spinning
        // shows.
        const Vector3 rotorPosition = rotor.Position();
        controller->Pressed(Type::Blue);
        Run(1.5f);
        const Vector3 up = fan.GetTransform().Up();
        const Vector3 w = fan.GetRotor()->RigidBody()->AngularVelocity();
        EXPECT_NEAR(fan.GetRotor()->AngularVelocityProp(), 1.0f, 0.02f) << c.name << ": spun up";
        // The dot product equals the full length only if the spin points along the fan's up axis,
        // and in the same sense. Any sideways share makes the length larger than the dot product.
        EXPECT_NEAR(Vector3::Dot(w, up), w.Magnitude(), 0.02f) << c.name << ": about the fan's up axis";
        // For two unit vectors a loss of 1e-4 corresponds to a tilt of about 0.8 degrees, so even
        // a slight lean out of the plane fails.
        EXPECT_NEAR(Vector3::Dot(rotor.Up(), up), 1.0f, 1e-4f)
            << c.name << ": the disc stays in the fan's plane";
        EXPECT_LT(Vector3::Distance(rotor.Position(), rotorPosition), 1e-3f) << c.name << ": on its axle";
        controller->OnPauseToggled(false);
        world.Destroy(world.Find("Fan"));
        Step();
    }
}

// Moves its object's body every physics step: a kinematic one to where it travels and turns, a
// dynamic one by setting its velocities, as elements and tweens carry things.
class Carrier : public Component
{
public:
    void FixedUpdate() override
    {
        auto* body = GetGameObject().GetComponent<Rigidbody>();
        // Angular velocity is set in radians per second, whereas AngleAxis below takes degrees, so
        // only this value is converted.
        const Vector3 spin = Vector3::Forward() * (degreesPerSecond * Mathf::DEG_TO_RAD);
        if (body->IsKinematic())
        {
            // The target is one step's travel away from where the body is now: the step length has
            // to match the one the world runs with.
            body->MovePosition(body->Position() + velocity * step);
            body->MoveRotation(Quaternion::AngleAxis(degreesPerSecond * step, Vector3::Forward()) *
                               body->Rotation());
        }
        else
        {
            // Written again every physics step, so whatever changed the velocities in between,
            // such as a pull from what it carries, does not slow the carrier down.
            body->SetVelocity(velocity);
            body->SetAngularVelocity(spin);
        }
    }
    Vector3 velocity;
    float degreesPerSecond = 0.0f;
    // Starts at zero, which would keep a kinematic body where it is, so the user has to set it
    // after adding the component.
    float step = 0.0f;
};

// A fan that moves takes its rotor along: the rotor stays on its axle in the fan, upright in the
// fan's plane, and still spins up about the fan's axis.
TEST_F(MovingElementTest, RotorRidesWithAFanThatMoves)
{
    struct Case
    {
        const char* name;
        const char* carrierBody; // the body that moves: on the fan itself, or on the fan's parent
        bool onParent;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"fan on a kinematic body that travels", R"("m_isKinematic": true)", false, 0.0f},
        {"fan on a kinematic body that travels and turns", R"("m_isKinematic": true)", false, 20.0f},
        {"fan carried by its parent's dynamic body", R"("m_useGravity": false)", true, 10.0f},
    };
    for (const Case& c : cases)
    {
        // The same body text goes either into the fan's own component list or into a parent object
        // wrapped around the fan. Its id 5 is not used by any other entry in either layout.
        const std::string body =
            R"({"id": 5, "type": "Rigidbody", "fields": {)" + std::string(c.carrierBody) + "}}";
        const std::string fan = R"({"id": 1, "name": "Fan", "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 2, 2]}},
                {"id": 3, "type": "Fan", "fields": {"m_fanForce": 30}})" +
                                (c.onParent ? "" : ", " + body) + R"(],
            "children": [{"id": 10, "name": "Rotor", "position": [0, 0.5, 0], "components": [
                {"id": 11, "type": "Rigidbody", "fields": {"m_useGravity": false, "m_constraints": 94}},
                {"id": 12, "type": "BoxCollider", "fields": {"m_size": [2, 0.1, 0.3]}},
                {"id": 13, "type": "Rotor", "fields": {"m_rotationForce": 40, "m_maxAngularVelocity": 8}}]}]})";
        Build((c.onParent ? R"({"objects": [{"id": 20, "name": "Moving", "components": [)" + body +
                                R"(], "children": [)" + fan + "]}]}"
                          : R"({"objects": [)" + fan + "]}")
                  .c_str());
        // This is whichever object carries the moving body. Destroying it at the end also removes
        // the fan and rotor, since they are the object itself or its children.
        GameObject& moving = *world.Find(c.onParent ? "Moving" : "Fan");
        auto* carrier = moving.AddComponent<Carrier>();
        carrier->velocity = {2, 0.5f, 0};
        carrier->degreesPerSecond = c.degreesPerSecond;
        carrier->step = STEP;
        const Fan& fanElement = *Find<Fan>("Fan");
        const Transform& fanTransform = fanElement.GetTransform();
        const Rotor& rotor = *fanElement.GetRotor();
        controller->Pressed(Type::Blue);
        Run(1.5f);
        // At a speed of about 2.06 the fan covers roughly 3.1 units in 1.5 seconds. The check
        // keeps the others from passing merely because nothing moved.
        EXPECT_GT(Vector3::Distance(fanTransform.Position(), Vector3::Zero()), 2.5f)
            << c.name << ": the fan moved";
        // A kinematic carrier's move lands at the start of a step, so the rotor may be off its axle
        // by up to one step's travel (3.4 cm here).
        EXPECT_LT(
            Vector3::Distance(rotor.GetTransform().Position(), fanTransform.TransformPoint({0, 0.5f, 0})),
            0.05f)
            << c.name << ": on its axle in the fan";
        EXPECT_NEAR(Vector3::Dot(rotor.GetTransform().Up(), fanTransform.Up()), 1.0f, 1e-3f)
            << c.name << ": in the fan's plane";
        // The carrier's own turning is subtracted, so what remains is the rotor's spin relative to
        // whatever carries it.
        const Vector3 spin =
            rotor.RigidBody()->AngularVelocity() - moving.GetComponent<Rigidbody>()->AngularVelocity();
        // The rotor's maximum is 8 in the description, so at least 7.6 has to be along the fan's
        // up axis.
        EXPECT_GT(Vector3::Dot(spin, fanTransform.Up()), 0.95f * 8.0f)
            << c.name << ": spun up about the fan's axis";
        controller->Released(Type::Blue);
        world.Destroy(&moving);
        Step();
    }
}

TEST_F(FanTest, ClickableChildIsBuiltFromTheRotor)
{
    GameObject& fanObject = fan->GetGameObject();
    GameObject* clickable = nullptr;
    // Looks through the direct children, since the clickable object is expected right below the
    // fan and is named after it.
    for (Transform* child : fanObject.GetTransform().Children())
    {
        if (child->GetGameObject().Name() == "Fan ClickCollider")
        {
            clickable = &child->GetGameObject();
        }
    }
    ASSERT_NE(clickable, nullptr);
    // The expected height is the rotor's local offset and not the fan's origin, so moving the
    // rotor in SetUp means changing this value too.
    EXPECT_EQ(clickable->GetTransform().LocalPosition(), Vector3(0, 0.5f, 0)) << "at the rotor";
    EXPECT_EQ(clickable->GetTransform().LocalScale(), Vector3::One() * Fan::FAN_CLICK_SCALE);
}

TEST_F(MovingElementTest, RotorSwoopsOnEverySecondTurnPastTheAngle)
{
    struct Case
    {
        float degreesPerFrame;
        int framesPerSwoop;
    };
    // Half of the second number is how many frames carry the rotor past the angle: 1, 2, 3 and 4
    // frames, or 170, 200, 150 and 140 degrees. One frame less, at most 105 degrees, is not
    // enough. Every second pass sounds, which doubles the frame counts.
    const Case cases[] = {{170, 2}, {100, 4}, {50, 6}, {35, 8}};
    for (const Case& c : cases)
    {
        Build(R"({"objects": [{"id": 1, "name": "Rotor", "components": [{"id": 2, "type": "Rotor"}]}]})");
        GameObject* rotor = world.Find("Rotor");
        TakePlays();
        // Divisible by 2, 4, 6 and 8, so the cases expect the whole numbers 24, 12, 8 and 6.
        constexpr int FRAMES = 48;
        float y = 0.0f;
        for (int i = 0; i < FRAMES; ++i)
        {
            // The angle keeps growing past 360, up to 8160 in the first case, so the rotor has to
            // cope with angles that wrap round.
            y += c.degreesPerFrame;
            rotor->GetTransform().SetLocalEulerAngles({0, y, 0});
            Step();
        }
        const auto records = TakeRecords();
        // The first check compares with a random start angle, so one sound more or less.
        EXPECT_NEAR(static_cast<int>(records.size()), FRAMES / c.framesPerSwoop, 1) << c.degreesPerFrame;
        for (const auto& record : records)
        {
            EXPECT_EQ(record.group, "FanSwoop");
            EXPECT_FLOAT_EQ(record.volume, 0.0f) << "a rotor without a body counts as standing still";
            EXPECT_FLOAT_EQ(record.pitch, 0.8f);
        }
        world.Destroy(rotor);
        Step();
    }
}

// --- the cannon --------------------------------------------------------------------------------

class CannonTest : public MovingElementTest
{
protected:
    void SetUp() override
    {
        // Muzzle, barrel and detector are far apart, so a shot ball is clearly away from the place
        // where it was loaded. The muzzle is turned so that it faces straight up, and the four
        // lights form the power meter.
        Build(R"({"objects": [
            {"id": 1, "name": "Cannon", "components": [
                {"id": 2, "type": "Cannon", "fields": {"m_elementType": "Red", "m_barrel": {"ref": 10},
                    "m_muzzle": {"ref": 20}, "m_loadedBallDetector": {"ref": 32}}},
                {"id": 3, "type": "PowerMeter", "fields": {"m_lightMeshes": [{"ref": 41}, {"ref": 43}, {"ref": 45},
                    {"ref": 47}], "m_onMaterial": "Materials/RedInteractiveActive",
                    "m_offMaterial": "Materials/BlueInteractive"}}],
             "children": [
                {"id": 10, "name": "Barrel", "position": [0, 1, 0]},
                {"id": 20, "name": "Muzzle", "position": [0, 10, 0], "rotation": [-90, 0, 0]},
                {"id": 30, "name": "Detector", "position": [0, -10, 0], "components": [
                    {"id": 31, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 2, 2]}},
                    {"id": 32, "type": "TriggerVolume"}]},
                {"id": 40, "name": "L1", "components": [{"id": 41, "type": "MeshRenderer"}]},
                {"id": 42, "name": "L2", "components": [{"id": 43, "type": "MeshRenderer"}]},
                {"id": 44, "name": "L3", "components": [{"id": 45, "type": "MeshRenderer"}]},
                {"id": 46, "name": "L4", "components": [{"id": 47, "type": "MeshRenderer"}]}]}]})");
        cannon = Find<Cannon>("Cannon");
        // Parked at x = 30, outside the detector's box at y = -10, so the cannon starts empty.
        ball = CreateBall({30, 0, 0});
    }
    void Load()
    {
        ball->GetTransform().SetPosition({0, -10, 0});
        // The ball may still carry the speed of the previous shot, which would take it out of the
        // detector before it is noticed.
        ball->RigidBody()->SetVelocity(Vector3::Zero());
        Step(2); // entered, then stayed
        ASSERT_EQ(cannon->LoadedBall(), ball);
    }
    // The shot's force, read from the speed the ball gains in the step after the shot.
    float ShotForce()
    {
        // Must be called right after the shot and before any other step, since it expects the ball
        // to be still at rest at the muzzle. It then runs one step itself.
        const Vector3 muzzle = world.Find("Muzzle")->GetTransform().Position();
        EXPECT_LT(Vector3::Distance(ball->GetTransform().Position(), muzzle), 1e-3f) << "moved to the muzzle";
        EXPECT_EQ(ball->RigidBody()->Velocity(), Vector3::Zero()) << "stopped";
        Step();
        const Vector3 v = ball->RigidBody()->Velocity();
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        // Dividing by the step turns the gained speed back into the force: 3500 shows up as 3500 /
        // 60, or about 58.3 units per second.
        return v.y / STEP; // the muzzle points up
    }
    int LitLights() const { return cannon->GetGameObject().GetComponent<PowerMeter>()->LitCount(); }

    Cannon* cannon = nullptr;
    Ball* ball = nullptr;
};

TEST_F(CannonTest, ReleaseFiresWithForceFromTheHoldTime)
{
    struct Case
    {
        float hold;
        float force;
        int lit; // of four lights, while held
    };
    // The forces fit 2000 + 4000 x hold: 0.375 gives 3500 and 0.6 gives 4400. The full 5000 is
    // thus reached at 0.75 seconds. The lights show the share of that time, rounded down: 0.6 /
    // 0.75 x 4 = 3.2, so three are lit.
    const Case cases[] = {{0.375f, 3500.0f, 2}, {0.0f, 2000.0f, 0}, {0.6f, 4400.0f, 3}};
    for (const Case& c : cases)
    {
        Load();
        controller->Pressed(Type::Red);
        if (c.hold > 0.0f)
        {
            world.Step(c.hold); // one frame of exactly the hold time
        }
        EXPECT_FLOAT_EQ(cannon->FireTimer(), c.hold);
        EXPECT_EQ(LitLights(), c.lit) << c.hold;
        // Drops anything played before the release, so the list below holds just the sounds of the
        // release.
        TakePlays();
        controller->Released(Type::Red);
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"Cannon"});
        // The shot happens inside the release call: ball and timer are cleared without a step in
        // between.
        EXPECT_EQ(cannon->LoadedBall(), nullptr);
        EXPECT_FLOAT_EQ(cannon->FireTimer(), 0.0f);
        EXPECT_NEAR(ShotForce(), c.force, 1.0f) << c.hold;
        EXPECT_EQ(LitLights(), 0) << "the meter empties after a shot";
    }
}

TEST_F(CannonTest, HoldingWithoutABallKeepsChargingAndFiresAtFullForceWhenOneArrives)
{
    controller->Pressed(Type::Red);
    world.Step(0.5f);
    // Together one second, well past the 0.75 at which the charge is full, so the later shot shows
    // whether the force is capped.
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(cannon->FireTimer(), 1.0f) << "no ball: the charge keeps counting";
    EXPECT_EQ(LitLights(), 4) << "past full, every light is on";
    TakePlays();
    ball->GetTransform().SetPosition({0, -10, 0});
    std::vector<std::string> plays;
    // The detector needs a step or so to report the ball, hence up to three tries. Stopping at the
    // first sound matters, because a further step would move the ball before ShotForce looks at
    // it.
    for (int i = 0; i < 3 && plays.empty(); ++i)
    {
        Step();
        plays = TakePlays();
    }
    EXPECT_EQ(plays, std::vector<std::string>{"Cannon"}) << "fired in the frame it was loaded";
    EXPECT_EQ(cannon->LoadedBall(), nullptr);
    EXPECT_FLOAT_EQ(cannon->FireTimer(), 0.0f);
    // The cap at work: without it, a second or more of holding would give at least 2000 + 4000 x 1
    // = 6000.
    EXPECT_NEAR(ShotForce(), 5000.0f, 1.0f);
    EXPECT_TRUE(cannon->IsPressed()) << "still held: the charge counts again";
    EXPECT_GT(cannon->FireTimer(), 0.0f);
}

TEST_F(CannonTest, AutoFiresWhileHeldOnceTheChargeIsFull)
{
    Load();
    controller->Pressed(Type::Red);
    // Still short of the full 0.75 seconds, so the ball has to stay loaded. The next step brings
    // the total to 0.8 and must fire without a release.
    world.Step(0.5f);
    EXPECT_EQ(cannon->LoadedBall(), ball);
    TakePlays();
    world.Step(0.3f);
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"Cannon"});
    // Also capped: 0.8 seconds would otherwise give 5200, far outside the tolerance.
    EXPECT_NEAR(ShotForce(), 5000.0f, 1.0f);
}

TEST_F(CannonTest, ReleaseWithoutABallFiresNothingAndResetsTheCharge)
{
    controller->Pressed(Type::Red);
    world.Step(0.4f);
    TakePlays();
    controller->Released(Type::Red);
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_FLOAT_EQ(cannon->FireTimer(), 0.0f);
    // The timer is cleared at once, but the lights are checked after the next frame.
    Step();
    EXPECT_EQ(LitLights(), 0);
    EXPECT_NEAR(ball->GetTransform().Position().x, 30.0f, 1e-4f) << "the ball far away was left alone";
}

TEST_F(CannonTest, ClickableChildSitsOnTheBarrel)
{
    const Transform* child = cannon->GetTransform().Find("Cannon ClickCollider");
    ASSERT_NE(child, nullptr);
    // Equal to the barrel's local position in the description, not to the cannon's origin.
    EXPECT_EQ(child->LocalPosition(), Vector3(0, 1, 0));
}

// --- the tween element -------------------------------------------------------------------------

class TweenElementTest : public MovingElementTest
{
protected:
    void SetUp() override
    {
        // The body is kinematic, so the tween alone decides where the door is. It travels 4 units
        // and turns 90 degrees in one second.
        Build(R"({"objects": [{"id": 1, "name": "Door", "components": [
            {"id": 2, "type": "Rigidbody", "fields": {"m_isKinematic": true}},
            {"id": 3, "type": "BoxCollider"},
            {"id": 4, "type": "TransformTweenElement", "fields": {"m_targetPosition": [4, 0, 0],
                "m_targetRotation": [0, 0, 90], "m_duration": 1}}]}]})");
        door = world.Find("Door");
    }
    float X() const { return door->GetTransform().Position().x; }

    GameObject* door = nullptr;
};

TEST_F(TweenElementTest, TravelsToItsTargetWhileHeldAndHomeWhenReleased)
{
    controller->Pressed(Type::Blue);
    // A tenth of a second more than the duration, so the run is certainly over when the end pose
    // is checked.
    Run(1.1f);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    EXPECT_NEAR(door->GetTransform().EulerAngles().z, 90.0f, 0.1f);
    controller->Released(Type::Blue);
    Run(1.1f);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    // A w of 1 means no rotation at all, while the turned door would have cos 45 degrees, about
    // 0.71.
    EXPECT_NEAR(door->GetTransform().Rotation().w, 1.0f, 1e-3f) << "turned back too";
    EXPECT_FALSE(Find<TransformTweenElement>("Door")->Sequence().IsPlaying());
}

TEST_F(TweenElementTest, ReleaseMidRunReversesFromWhereItIsAndPressTurnsItAgain)
{
    controller->Pressed(Type::Blue);
    Run(0.5f);
    const float half = X();
    EXPECT_NEAR(half, 2.0f, 0.2f) << "in-out-quad: half way at half time";
    controller->Released(Type::Blue);
    float previous = X();
    // Fifteen steps are a quarter of a second, too short to get home from half way, so the
    // position must also stay above zero. The small slack covers rounding.
    for (int i = 0; i < 15; ++i)
    {
        Step();
        EXPECT_LE(X(), previous + 1e-5f) << "heading home from where it was, no jump";
        EXPECT_GT(X(), 0.0f);
        previous = X();
    }
    EXPECT_LT(X(), half - 0.2f);
    // Kept as the turning point. The variable for the previous position runs on into the next
    // loop, so a jump at the moment of the new press would be caught as well.
    const float turn = X();
    controller->Pressed(Type::Blue);
    for (int i = 0; i < 10; ++i)
    {
        Step();
        EXPECT_GE(X(), previous - 1e-5f) << "forwards again from where it was";
        previous = X();
    }
    EXPECT_GT(X(), turn);
    controller->Pressed(Type::Blue); // pressing while already going forwards changes nothing
    // A full duration is enough from wherever the door is now, since part of the way is already
    // behind it.
    Run(1.0f);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
}

TEST_F(TweenElementTest, LevelResetBringsItHomeOverTimeThroughTheRelease)
{
    controller->Pressed(Type::Blue);
    Run(1.1f);
    controller->OnPauseToggled(false); // the release of everything, as on a level reset
    Step();
    // One step is a sixtieth of the run, so a door that travels home has hardly left its target,
    // whereas one that was put back directly would already be at zero.
    EXPECT_GT(X(), 3.5f) << "not at once";
    Run(1.1f);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
}

} // namespace
} // namespace tw::test
