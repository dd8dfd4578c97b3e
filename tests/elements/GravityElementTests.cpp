// The gravity field and the gravity-toggle portal in a small physics world: the field's push each
// physics step and its particles, the portal reversing and restoring a ball's gravity, its charge
// and its level reset.

#include "ElementTestWorld.h"
#include "balls/IChargeable.h"
#include "elements/GravityField.h"
#include "elements/GravityTogglePortal.h"
#include "level/Level.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;

// Tests the gravity field and the gravity-toggle portal, each built from a scene description
// around the origin and switched through the shared controller. A hand-operated charger component
// stands in for a real one: it counts uses and resets, and a test empties it by setting its flag.
// The fixture registers that component type first, because the portal's description names it, and
// keeps pointers to the element built last. Balls are teleported in and out of the triggers with a
// few steps in between, so that the overlaps are noticed.
class TestCharge : public Component, public IChargeable
{
public:
    bool IsEmpty() const override { return empty; }
    void Reset() override
    {
        ++resets;
        // A reset refills the charger, which lets the test tell a portal that is out of charge
        // from one that waits for a new press.
        empty = false;
    }
    // Using the charge does not drain it here. A test decides the moment it runs out by setting
    // the flag itself.
    void UseCharge() override { ++uses; }
    static void Describe(TypeDescriptor<TestCharge>&) {}

    bool empty = false;
    int uses = 0;
    int resets = 0;
};

class GravityElementTest : public ElementTestWorld
{
protected:
    GravityElementTest()
    {
        // The fixture is constructed anew for each test, but the function-local static runs its
        // initialiser once per process, so the type is registered a single time.
        static const bool s_registered = []
        {
            TypeRegistry::Instance().RegisterComponent<TestCharge>("TestCharge");
            return true;
        }();
        (void)s_registered;
    }

    // A BLUE field "F": a 4 x 4 x 4 trigger at the origin with a particle child.
    void BuildField(const std::string& fields)
    {
        // The argument is pasted between the braces of the field's JSON object, so it has to be
        // comma-separated members without braces of their own.
        const std::string description = R"({"objects": [{"id": 1, "name": "F", "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [4, 4, 4]}},
                {"id": 3, "type": "GravityField", "fields": {)" +
                                        fields + R"(}}],
             "children": [{"id": 4, "name": "Particles", "components": [{"id": 5, "type": "ParticleSystem"}]}]}]})";
        Build(description.c_str());
        field = Find<GravityField>("F");
        ASSERT_NE(field, nullptr);
    }
    // A BLUE gravity-toggle portal "G": a thin trigger at the origin, with an optional charger.
    void BuildTogglePortal(bool withCharger)
    {
        std::string description = R"({"objects": [{"id": 1, "name": "G", "components": [
                {"id": 2, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 0.2, 2]}},
                {"id": 3, "type": "GravityTogglePortal", "fields": {"m_useActivatedMaterial": true,
                    "m_charger": )" +
                                  std::string(withCharger ? R"({"ref": 11})" : "null") + "}}]}";
        // The charger is a top-level object beside the portal, not a child of it. It therefore
        // outlives the portal, and its reset count can still be read after the portal is
        // destroyed. The portal refers to id 11 before that object appears in the text.
        if (withCharger)
        {
            description +=
                R"(, {"id": 10, "name": "Charge", "components": [{"id": 11, "type": "TestCharge"}]})";
        }
        description += "]}";
        Build(description.c_str());
        togglePortal = Find<GravityTogglePortal>("G");
        ASSERT_NE(togglePortal, nullptr);
    }
    // Moves the ball out of the portal and back through it.
    void PassThrough(Ball& ball)
    {
        // At y = 3 the ball is well clear of the thin trigger, and three steps let the exit be
        // noticed. Without that pause the return to the origin would not count as a new entry. The
        // ball is left resting inside the portal.
        ball.GetTransform().SetPosition({0, 3, 0});
        Step(3);
        ball.GetTransform().SetPosition({0, 0, 0});
        Step(3);
    }
    // Dereferences the lookup directly, so BuildField has to have run first.
    ParticleSystem& Particles() { return *Find<ParticleSystem>("Particles"); }

    GravityField* field = nullptr;
    GravityTogglePortal* togglePortal = nullptr;
};

TEST_F(GravityElementTest, FieldPushesBallsInsideEveryStepWhileOn)
{
    struct Case
    {
        const char* name;
        const char* force;
        Vector3 expected;
        bool pressed;
    };
    // The expected values are velocity gained per second: the change over one step divided by
    // STEP. A force of 3 on x thus has to show up as 3 / 60 = 0.05 in a single step.
    const Case cases[] = {
        {"default force up", "", {0, 1, 0}, true},
        {"authored world force", R"("m_force": [3, 0, -6])", {3, 0, -6}, true},
        {"off", R"("m_force": [3, 0, -6])", {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildField(c.force);
        if (c.pressed)
        {
            controller->Pressed(Type::Blue);
        }
        Ball* ball = CreateBall({0.5f, 0, 0});
        Ball* outside = CreateBall({0, 5, 0}, "Outside");
        // Lets the field notice the ball first, so the measured step is one with the push already
        // under way.
        Step(3);
        Rigidbody& body = *ball->RigidBody();
        const Vector3 before = body.Velocity();
        Step();
        const Vector3 change = (body.Velocity() - before) / STEP;
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(change[axis], c.expected[axis], 1e-3f) << "axis " << axis;
        }
        EXPECT_EQ(outside->RigidBody()->Velocity(), Vector3::Zero()) << "balls outside are left alone";
        controller->Released(Type::Blue);
        Object::Destroy(&ball->GetGameObject());
        Object::Destroy(&outside->GetGameObject());
        // A field left behind would push the next case's ball as well, since every case builds at
        // the origin.
        Object::Destroy(&field->GetGameObject());
        Step();
    }
}

TEST_F(GravityElementTest, FieldParticlesFollowTheForceAndTheColour)
{
    BuildField(R"("m_force": [0, -10, 5], "m_particleMultiplier": 0.5)");
    const ParticleSettings& settings = Particles().Simulation().Settings();
    EXPECT_EQ(settings.forceOverLifetime, Vector3::Zero());
    EXPECT_EQ(Particles().StartColor(),
              InteractiveElementMaterialCache::GetMaterial(Type::Blue, false)->GetColor());

    controller->Pressed(Type::Blue);
    EXPECT_TRUE(Particles().Simulation().Settings().forceOverLifetimeEnabled);
    // The authored force times the multiplier: (0, -10, 5) x 0.5 = (0, -5, 2.5). No step lies
    // between press and check, so the particles have to be updated inside the press itself.
    EXPECT_EQ(Particles().Simulation().Settings().forceOverLifetime, Vector3(0, -5, 2.5f));
    EXPECT_EQ(Particles().Simulation().Settings().forceSpace, ParticleSpace::World);
    field->ToggleElementType();
    EXPECT_EQ(Particles().StartColor(),
              InteractiveElementMaterialCache::GetMaterial(Type::Red, true)->GetColor())
        << "the active colour whenever activated, whatever the activated-look switch says";

    // Turned back to blue before the release, so that releasing blue reaches the field.
    field->ToggleElementType();
    controller->Released(Type::Blue);
    EXPECT_EQ(Particles().Simulation().Settings().forceOverLifetime, Vector3::Zero());
    field->ToggleElementType();
    EXPECT_EQ(Particles().StartColor(),
              InteractiveElementMaterialCache::GetMaterial(Type::Red, false)->GetColor());
}

TEST_F(GravityElementTest, TogglePortalReversesGravityAndASecondPassRestoresIt)
{
    BuildTogglePortal(false);
    Ball* ball = CreateBall({0, 3, 0});
    Step();
    PassThrough(*ball);
    EXPECT_FALSE(ball->GravityReversed()) << "off: nothing happens";
    EXPECT_TRUE(TakePlays().empty());

    controller->Pressed(Type::Blue);
    Step();
    PassThrough(*ball);
    EXPECT_TRUE(ball->GravityReversed());
    // The list holds everything played since the check above, so this also shows that the press
    // itself makes no sound.
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"GravityPortal"});
    PassThrough(*ball);
    EXPECT_FALSE(ball->GravityReversed());

    Run(5.0f);
    EXPECT_TRUE(togglePortal->IsOn()) << "without a charger it stays on while held";
    EXPECT_TRUE(togglePortal->Activated());
}

TEST_F(GravityElementTest, TogglePortalChargeAndReset)
{
    BuildTogglePortal(true);
    auto* charge = Find<TestCharge>("Charge");
    controller->Pressed(Type::Blue);
    Step();
    EXPECT_TRUE(togglePortal->IsOn());
    EXPECT_EQ(charge->uses, 1);

    // The control stays down, so the portal has to notice the empty charger by itself on the next
    // step.
    charge->empty = true;
    Step();
    EXPECT_FALSE(togglePortal->IsOn());
    EXPECT_FALSE(togglePortal->Activated());
    Ball* ball = CreateBall({0, 3, 0});
    Step();
    PassThrough(*ball);
    EXPECT_FALSE(ball->GravityReversed()) << "an empty charger keeps it off";
    const int uses = charge->uses;
    Step();
    EXPECT_EQ(charge->uses, uses + 1) << "still used while held";

    GameObject* levelObject = world.CreateObject("Level");
    // Inactive before the component is added, so the level is driven by the direct calls below.
    levelObject->SetActive(false);
    Level& level = *levelObject->AddComponent<Level>();
    level.Reset();
    EXPECT_EQ(charge->resets, 1);
    controller->Released(Type::Blue); // let go while the reset keeps input locked
    // The charger is full again and input was locked during the release, yet a whole second must
    // not bring the portal back on.
    Run(1.0f);
    EXPECT_FALSE(togglePortal->IsOn()) << "refilled by the reset, but off until a new press";
    level.StartCountdown();
    controller->Pressed(Type::Blue);
    Step();
    EXPECT_TRUE(togglePortal->IsOn()) << "a new press turns it on";

    Object::Destroy(&togglePortal->GetGameObject());
    Step();
    // The level outlives the portal here, so a handler still registered would run for a destroyed
    // object and raise the count to 2.
    level.Reset();
    EXPECT_EQ(charge->resets, 1) << "unsubscribed when destroyed";
}

} // namespace
} // namespace tw::test
