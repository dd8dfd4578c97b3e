// The speed-up portal and the friction pad in a small physics world: what a ball takes from the
// portal on every pass, the moving portal's push, and the pad's surface switch taking effect on the
// next physics step.

#include "ElementTestWorld.h"
#include "elements/ApplyPhysicsMaterialPortal.h"
#include "elements/FrictionPad.h"
#include "level/Level.h"
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

// Counts exact matches only, so a group whose name merely contains the given one is not counted.
int CountOf(const std::vector<std::string>& plays, const std::string& group)
{
    return static_cast<int>(std::count(plays.begin(), plays.end(), group));
}

// Each test calls one of the Build helpers first, which loads a small scene and looks up the
// component under test; the component pointers stay null until then.
class SurfaceElementTest : public ElementTestWorld
{
protected:
    // A BLUE speed-up portal "S": a thin trigger at the origin; `body` adds a free rigid body.
    void BuildSpeedUpPortal(bool body, const std::string& fields = "")
    {
        // The fragment ends in a comma because it is spliced in front of the collider in the
        // component list. Gravity and drag are off, so the portal's vertical speed changes only
        // through the force it applies to itself.
        const std::string bodyComponent =
            body ? R"({"id": 4, "type": "Rigidbody", "fields": {"m_useGravity": false, "m_drag": 0}},)" : "";
        // The extra fields land right after the material's closing quote, so a non-empty value has
        // to begin with a comma to keep the JSON valid.
        const std::string description =
            R"({"objects": [{"id": 1, "name": "S", "components": [)" + bodyComponent +
            R"({"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 0.2, 2]}},
                {"id": 3, "type": "ApplyPhysicsMaterialPortal", "fields": {"m_materialToApply": "Materials/Fields/SpeedUpBall")" +
            fields + R"(}}]}]})";
        Build(description.c_str());
        speedUp = Find<ApplyPhysicsMaterialPortal>("S");
        ASSERT_NE(speedUp, nullptr);
    }
    // A BLUE pad "Pad": a static 10 x 1 x 10 box whose top is at y = 0.
    void BuildPad()
    {
        Build(R"({"objects": [{"id": 1, "name": "Pad", "position": [0, -0.5, 0], "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_size": [10, 1, 10], "m_material": "Materials/Fields/FrictionPadSlippery"}},
                {"id": 3, "type": "FrictionPad", "fields": {"m_normalMaterial": "Materials/Fields/FrictionPadSlippery",
                                                            "m_activatedMaterial": "Materials/Fields/FrictionPadGrip"}}]}]})");
        pad = Find<FrictionPad>("Pad");
        ASSERT_NE(pad, nullptr);
    }
    const PhysicMaterial* PadMaterial() const
    {
        return pad->GetGameObject().GetComponent<Collider>()->SharedMaterial();
    }
    // Gives the object the asset database returns for a path, so the tests compare materials by
    // pointer: the collider must hold that very asset, not an equal copy.
    static const PhysicMaterial* Asset(const char* path)
    {
        return AssetDatabase::Instance().Load<PhysicMaterial>(path).get();
    }
    // Steps until the ball's speed jumps (at most 2 seconds); returns the speed of the step before.
    float StepUntilSpeedChanges(Ball& ball)
    {
        // The ball must already be moving. At rest the limit is 0.1 x 0 = 0, the test 0 < 0 fails
        // at once and no step runs. From speed 2, a step to 3 differs by 1, which is over 0.2, so
        // the loop ends and 2 is returned; the slow loss through drag stays well under the limit.
        Rigidbody& body = *ball.RigidBody();
        float before = body.Velocity().Magnitude();
        for (int i = 0; i < 120 && std::fabs(body.Velocity().Magnitude() - before) < 0.1f * before; ++i)
        {
            before = body.Velocity().Magnitude();
            Step();
        }
        return before;
    }

    ApplyPhysicsMaterialPortal* speedUp = nullptr;
    FrictionPad* pad = nullptr;
};

TEST_F(SurfaceElementTest, SpeedUpPortalGivesEveryPassingBallItsMaterialSpeedAndDrag)
{
    BuildSpeedUpPortal(false);
    Ball* ball = CreateBall({0.3f, 1.0f, 0});
    Rigidbody& body = *ball->RigidBody();
    body.SetVelocity({0, -2, 0});
    StepUntilSpeedChanges(*ball);
    // One pass multiplies the speed by 1.5: -2 becomes -3.
    EXPECT_NEAR(body.Velocity().y, -3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(body.Drag(), 0.01f);
    EXPECT_EQ(ball->Collider()->SharedMaterial(), Asset("Materials/Fields/SpeedUpBall"));
    EXPECT_EQ(CountOf(TakePlays(), "SpeedUpPortal"), 1);
    EXPECT_FALSE(speedUp->Activated()) << "works whatever the control does";

    // Around again: sped up a second time (the drag of one step aside).
    Step(30);
    // The 30 steps carry the ball about 1.5 units at speed 3, well clear of the thin trigger, so
    // putting it back above counts as a new entry. Its velocity is kept, which lets the second
    // boost build on the first.
    ball->GetTransform().SetPosition({0.3f, 1.0f, 0});
    const float before = StepUntilSpeedChanges(*ball);
    // Compared with the speed just before the boost, so the drag lost since the first pass does
    // not count and the tolerance can be tight. The next check starts from the original 2 and
    // needs a wider one: 2 x 1.5 x 1.5 = 4.5.
    EXPECT_NEAR(body.Velocity().Magnitude(), before * 1.5f, 2e-3f);
    EXPECT_NEAR(body.Velocity().y, -2.0f * 1.5f * 1.5f, 5e-2f) << "x 1.5 x 1.5 over the two passes";
    EXPECT_EQ(CountOf(TakePlays(), "SpeedUpPortal"), 1);
}

TEST_F(SurfaceElementTest, FixedSpeedUpPortalIgnoresItsControl)
{
    // Without a rigid body the portal is fixed, and a press and release must neither move it,
    // activate it nor make a sound, even with the activated material requested.
    BuildSpeedUpPortal(false, R"(, "m_useActivatedMaterial": true)");
    controller->Pressed(Type::Blue);
    controller->Released(Type::Blue);
    EXPECT_FALSE(speedUp->MovingUp());
    EXPECT_FALSE(speedUp->Activated());
    EXPECT_TRUE(TakePlays().empty());
}

TEST_F(SurfaceElementTest, MovingSpeedUpPortalRisesWhileHeldAndSinksAtHalfStrength)
{
    BuildSpeedUpPortal(true, R"(, "m_movePortalUpForce": 60, "m_audioPitchModification": 0.25)");
    Rigidbody& body = *world.Find("S")->GetComponent<Rigidbody>();
    struct Case
    {
        const char* name;
        bool press;
        const char* sound;
        // Expected change of vertical velocity in one step, positive upwards: force times step
        // length for a body of mass 1. With steps of 1/60 s that is +1 while held and -0.5 after
        // release, half the force downwards.
        float perStep;
    };
    // The order matters: both cases act on the same portal, and the release follows the press
    // before it.
    const Case cases[] = {
        {"pressed", true, "ElementSlide", 60.0f * STEP},
        {"released", false, "ElementSlideBack", -30.0f * STEP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.press ? controller->Pressed(Type::Blue) : controller->Released(Type::Blue);
        EXPECT_EQ(speedUp->MovingUp(), c.press);
        EXPECT_FALSE(speedUp->Activated()) << "press and release leave the activated state alone";
        const auto records = TakeRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].group, c.sound);
        // The modification is added to the normal pitch: 1 + 0.25 = 1.25.
        EXPECT_FLOAT_EQ(records[0].pitch, 1.25f);
        Step(); // the force of the step before the switch
        // Read only after the step above, so the difference holds one full step of the new force
        // and nothing of the old one.
        const float before = body.Velocity().y;
        Step();
        EXPECT_NEAR(body.Velocity().y - before, c.perStep, 1e-4f);
    }

    // The last case left the portal released. It is pressed again so that a reset that did reach
    // it would show as a change.
    controller->Pressed(Type::Blue);
    GameObject* levelObject = world.CreateObject("Level");
    levelObject->SetActive(false);
    levelObject->AddComponent<Level>()->Reset();
    EXPECT_TRUE(speedUp->MovingUp()) << "the release of everything does not reach it";
}

TEST_F(SurfaceElementTest, FrictionPadSwitchesItsSurfaceForTheNextStep)
{
    BuildPad();
    EXPECT_EQ(PadMaterial(), Asset("Materials/Fields/FrictionPadSlippery"));
    Ball* ball = CreateBall({0, 0.25f, 0});
    Rigidbody& body = *ball->RigidBody();
    // Gravity presses the ball onto the pad; without that contact force neither surface could act
    // on its sliding.
    body.SetUseGravity(true);
    body.SetVelocity({3, 0, 0});
    Step(10);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f) << "slides freely on the normal surface";

    controller->Pressed(Type::Blue);
    // The collider's material changes during the press itself, before any physics step has run.
    EXPECT_EQ(PadMaterial(), Asset("Materials/Fields/FrictionPadGrip"));
    const float before = body.Velocity().x;
    Step();
    // A loss of more than 0.05 in one step stands far above the 0.001 allowed over ten steps on
    // the slippery surface, so it can only come from the grip.
    EXPECT_LT(body.Velocity().x, before - 0.05f) << "the grip acts from the very next step";

    controller->Released(Type::Blue);
    EXPECT_EQ(PadMaterial(), Asset("Materials/Fields/FrictionPadSlippery"));
}

TEST_F(SurfaceElementTest, FrictionPadSoundsOnlyForBallsLandingWhileSwitchedOn)
{
    BuildPad();
    Ball* first = CreateBall({-2, 0.5f, 0});
    first->RigidBody()->SetUseGravity(true);
    // Half a second is enough to land: at 9.81 m/s² even a fall of the full 0.5 units takes about
    // 0.32 s.
    Run(0.5f);
    EXPECT_EQ(CountOf(TakePlays(), "BallOnFrictionPad"), 0) << "switched off";

    // The first ball already rests on the pad when it is switched on. The final count of 1
    // therefore also shows that a ball lying there makes no sound; only the second one, dropped 4
    // units away, does.
    controller->Pressed(Type::Blue);
    Ball* second = CreateBall({2, 0.5f, 0}, "Second");
    second->RigidBody()->SetUseGravity(true);
    Run(0.5f);
    EXPECT_EQ(CountOf(TakePlays(), "BallOnFrictionPad"), 1);
}

} // namespace
} // namespace tw::test
