// The portal pair in a small physics world: where and how a ball leaves the exit, the charge that
// limits how long the portal stays on, the active meshes moving in and out, colouring, clickable
// children and the level reset.

#include "ElementTestWorld.h"
#include "balls/ChargeableLights.h"
#include "balls/IChargeable.h"
#include "elements/ClickableElement.h"
#include "elements/Portal.h"
#include "elements/PortalActiveMeshes.h"
#include "level/Level.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::test
{
namespace
{

using Type = InteractiveElementType;
using State = PortalActiveMeshes::STATE;

// A charge store the test empties and fills by hand; it counts what the portal asks of it.
class FakeCharger : public Component, public IChargeable
{
public:
    bool IsEmpty() const override { return empty; }
    // Models a refill: the store is no longer empty afterwards, and the count shows how often the
    // portal, or a level reset acting through it, asked for one.
    void Reset() override
    {
        ++resets;
        empty = false;
    }
    // Counts the call without draining anything, so the store stays full or empty exactly as the
    // test set it.
    void UseCharge() override { ++uses; }
    static void Describe(TypeDescriptor<FakeCharger>&) {}

    bool empty = false;
    int uses = 0;
    int resets = 0;
};

// Components of the ball expressed in a frame given by its basis and uniform scale.
Vector3 ToLocal(const Vector3& v, const Transform& t, float scale)
{
    // Projects onto the three axes, which works because they are perpendicular unit vectors. A
    // position must have the frame's origin subtracted first, while a velocity goes in as it is.
    return Vector3(Vector3::Dot(v, t.Right()), Vector3::Dot(v, t.Up()), Vector3::Dot(v, t.Forward())) / scale;
}
Vector3 FromLocal(const Vector3& l, const Transform& t, float scale)
{
    // Undoes ToLocal when given the same frame and scale. With another frame it carries the same
    // local components over, which is how the expected exit values are worked out.
    return (t.Right() * l.x + t.Up() * l.y + t.Forward() * l.z) * scale;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what)
{
    // The tolerance applies to each axis separately, not to the distance, and the axis index in
    // the message tells which component is off.
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(actual[axis], expected[axis], tolerance) << what << ", axis " << axis;
    }
}

class PortalTest : public ElementTestWorld
{
protected:
    PortalTest()
    {
        // GoogleTest builds a new fixture for each test, so the function-local static keeps the
        // type from being registered again. The registration has to come before a scene names
        // "FakeCharger".
        static const bool s_registered = []
        {
            TypeRegistry::Instance().RegisterComponent<FakeCharger>("FakeCharger");
            return true;
        }();
        (void)s_registered;
    }

    // A BLUE portal "P" with the activated look: entry at the origin (a thin trigger box, face up),
    // exit with `exitPose` (content keys), active meshes below each, and a charger of `chargerType`
    // (none when empty) with `chargerFields`.
    void BuildPortal(const std::string& exitPose = R"("position": [10, 0, 0])",
                     const std::string& chargerType = "", const std::string& chargerFields = "")
    {
        // The reference must match the component id 51 of the charger object appended below. The
        // JSON null leaves the portal without a charger.
        const std::string charger = chargerType.empty() ? "null" : R"({"ref": 51})";
        // The pose text is spliced between the exit's name and its components, so it must hold at
        // least one key and have no comma at either end; an empty string would leave two commas in
        // a row.
        std::string description = R"({"objects": [
            {"id": 1, "name": "P", "components": [
                {"id": 2, "type": "Portal", "fields": {"m_useActivatedMaterial": true,
                    "m_entry": {"ref": 11}, "m_exit": {"ref": 21}, "m_entryMesh": {"ref": 30},
                    "m_exitMesh": {"ref": 40}, "m_charger": )" +
                                  charger + R"(}}],
             "children": [
                {"id": 10, "name": "Entry", "components": [
                    {"id": 11, "type": "PortalEntry"},
                    {"id": 12, "type": "BoxCollider", "fields": {"m_isTrigger": true, "m_size": [2, 0.2, 2]}},
                    {"id": 13, "type": "MeshRenderer"}],
                 "children": [{"id": 30, "name": "EntryActive", "position": [0, 0.1, 0], "scale": [0.8, 0.8, 0.8]}]},
                {"id": 20, "name": "Exit", )" +
                                  exitPose + R"(, "components": [
                    {"id": 21, "type": "PortalExit"},
                    {"id": 22, "type": "MeshRenderer"}],
                 "children": [{"id": 40, "name": "ExitActive", "position": [0, 0.1, 0], "scale": [0.8, 0.8, 0.8]}]}]})";
        // The charger is a second root object rather than a child of "P", so it outlives the
        // portal when a test destroys that, and its counters can still be read.
        if (!chargerType.empty())
        {
            description += R"(, {"id": 50, "name": "Charger", "components": [
                {"id": 51, "type": ")" +
                           chargerType + R"(", "fields": {)" + chargerFields + "}}]}";
        }
        description += "]}";
        Build(description.c_str());
        portal = Find<Portal>("P");
        // ASSERT macros work only in functions returning void, so the portal reaches the tests
        // through the member and not as a return value.
        ASSERT_NE(portal, nullptr);
    }
    Transform& Entry() { return world.Find("Entry")->GetTransform(); }
    Transform& Exit() { return world.Find("Exit")->GetTransform(); }
    Material* MaterialOf(std::string_view name)
    {
        return world.Find(name)->GetComponent<MeshRenderer>()->SharedMaterial();
    }
    static Material* Expected(Type type, bool activated)
    {
        // Tests compare this pointer with the renderer's shared material, so a match means the
        // very same cached object, not one with equal colours.
        return InteractiveElementMaterialCache::GetMaterial(type, activated).get();
    }
    Level& TestLevel()
    {
        // Created on first use and then reused, so repeated calls within a test act on one Level.
        // The object is made inactive before the component is added.
        if (m_level == nullptr)
        {
            GameObject* object = world.CreateObject("Level");
            object->SetActive(false);
            m_level = object->AddComponent<Level>();
        }
        return *m_level;
    }
    // A ball above the entry face, moving into it.
    Ball* BallIntoEntry(const Vector3& velocity = {1, -3, 0.5f})
    {
        // From y 0.5 at 3 units per second downwards, the default velocity reaches y 0 after about
        // 0.17 s. By then the ball has drifted to roughly (0.37, 0, -0.22), well inside the two by
        // two trigger.
        Ball* ball = CreateBall({0.2f, 0.5f, -0.3f});
        ball->RigidBody()->SetVelocity(velocity);
        return ball;
    }

    // Replaced by each BuildPortal call and not cleared when the portal's object is destroyed, so
    // it must not be used between a destroy and the next build.
    Portal* portal = nullptr;

private:
    Level* m_level = nullptr;
};

TEST_F(PortalTest, BallLeavesTheExitAtTheSamePlaceWithTheFaceComponentMirrored)
{
    // The scale is given twice, in the pose text and as a number, and both must agree because the
    // expected values are computed from the number.
    struct Case
    {
        const char* name;
        const char* exitPose;
        float exitScale;
    };
    const Case cases[] = {
        {"exit beside the entry", R"("position": [10, 0, 0])", 1.0f},
        {"exit upside down", R"("position": [10, 5, 0], "rotation": [180, 0, 0])", 1.0f},
        {"exit on a wall", R"("position": [5, 2, 3], "rotation": [0, 0, 90])", 1.0f},
        {"exit turned and scaled", R"("position": [-4, 1, 6], "rotation": [30, 90, 0], "scale": [2, 2, 2])",
         2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuildPortal(c.exitPose);
        controller->Pressed(Type::Blue);
        Step();
        ASSERT_TRUE(portal->IsOn());
        // Empties the record of plays so far, so the check after the crossing sees just the sound
        // of the ball being carried.
        TakePlays();

        Ball* ball = BallIntoEntry();
        Rigidbody& body = *ball->RigidBody();
        // Step until the ball is carried; it is found where the step moved it, then sent on.
        Vector3 velocity;
        Vector3 atEntry;
        // The ball starts about 0.6 from the origin and the nearest exit is about 6.2 away, so a
        // distance of 3 or more means it was carried. The step limit ends the loop if that never
        // happens.
        for (int i = 0; i < 10 && ball->GetTransform().Position().Magnitude() < 3.0f; ++i)
        {
            // Sampled before the step, so when the loop ends these belong to the step that carried
            // the ball. The position is moved on by one step because the portal maps the place
            // reached after the movement.
            velocity = body.Velocity();
            atEntry = body.Position() + velocity * STEP;
            Step();
        }
        ASSERT_NE(atEntry, Vector3::Zero());
        const Vector3 local = ToLocal(atEntry - Entry().Position(), Entry(), 1.0f);
        const Vector3 expectedPosition = Exit().Position() + FromLocal(local, Exit(), c.exitScale);
        Vector3 localVelocity = ToLocal(velocity, Entry(), 1.0f);
        // Only the velocity is mirrored, not the position. Entering at (1, -3, 0.5) becomes (1, 3,
        // 0.5) in the exit's frame; the exit of scale 2 doubles that to (2, 6, 1), and the upside
        // down one turns it into (1, -3, -0.5) in the world.
        localVelocity.y = -localVelocity.y;
        ExpectNear(ball->GetTransform().Position(), expectedPosition, 1e-3f, "position");
        ExpectNear(body.Position(), expectedPosition, 1e-3f, "body position");
        ExpectNear(body.Velocity(), FromLocal(localVelocity, Exit(), c.exitScale), 1e-3f, "velocity");
        // Checks the direction without using the mirrored expectation, so a sign mistake shared by
        // the test's own calculation would still show.
        EXPECT_GT(Vector3::Dot(body.Velocity(), Exit().Up()), 0.0f) << "comes out of the exit face";
        EXPECT_EQ(TakePlays(), std::vector<std::string>{"Portal"});

        // Three more steps in a straight line show that the exit neither holds the ball nor sends
        // it back.
        Step(3);
        ExpectNear(body.Position(), expectedPosition + body.Velocity() * (3 * STEP), 1e-3f,
                   "keeps going from the exit");

        // The next case builds objects with the same names and looks them up by name, so the old
        // ones must be gone first. The release lets its press count as a new one, and the step
        // lets the destruction take effect.
        controller->Released(Type::Blue);
        Object::Destroy(&ball->GetGameObject());
        Object::Destroy(&portal->GetGameObject());
        Step();
    }
}

TEST_F(PortalTest, BallPassesTheEntryWhileOff)
{
    BuildPortal();
    Ball* ball = BallIntoEntry();
    const Vector3 start = ball->GetTransform().Position();
    Step(4);
    // The expected path is plain velocity times time, so any pull, push or jump by the idle portal
    // would show.
    ExpectNear(ball->GetTransform().Position(), start + Vector3(1, -3, 0.5f) * (4 * STEP), 1e-4f,
               "untouched");
    EXPECT_TRUE(TakePlays().empty());
}

TEST_F(PortalTest, EmptyChargerKeepsItOffAndItsMeshesHidden)
{
    BuildPortal(R"("position": [10, 0, 0])", "FakeCharger");
    auto* charger = Find<FakeCharger>("Charger");
    // Emptied before the press, so the portal never sees a charge while the control is held.
    charger->empty = true;
    controller->Pressed(Type::Blue);
    Step(20);
    EXPECT_FALSE(portal->IsOn());
    // The held control and the activated state are separate: the press is registered even though
    // the lack of charge keeps the portal from activating.
    EXPECT_TRUE(portal->UserPressed());
    EXPECT_FALSE(portal->Activated());
    EXPECT_EQ(MaterialOf("Entry"), Expected(Type::Blue, false));
    EXPECT_EQ(portal->ActiveMeshes()->State(), State::OFF);
    EXPECT_EQ(world.Find("EntryActive")->GetTransform().LocalScale(), Vector3::Zero());
    EXPECT_GE(charger->uses, 20) << "used while held, so it cannot refill";

    Ball* ball = BallIntoEntry();
    Step(3);
    // The exit is at x 10 and the ball starts at x 0.2 moving 1 unit per second, so it could pass
    // 1 this soon only by being carried.
    EXPECT_LT(ball->GetTransform().Position().x, 1.0f) << "passes the entry";

    controller->Released(Type::Blue);
    // Read after the release but before any step, so even a single use in the following steps
    // would fail the check.
    const int uses = charger->uses;
    Step(5);
    EXPECT_EQ(charger->uses, uses) << "not used once released";
}

TEST_F(PortalTest, ChargeRunningOutWhileHeldTurnsItOffUntilReleasedAndPressedAgain)
{
    BuildPortal(R"("position": [10, 0, 0])", "ChargeableLights",
                R"("m_timeToUseCharge": 0.5, "m_timeToChargeUp": 0.5)");
    controller->Pressed(Type::Blue);
    Step();
    EXPECT_TRUE(portal->IsOn());
    EXPECT_EQ(MaterialOf("Entry"), Expected(Type::Blue, true));
    EXPECT_EQ(MaterialOf("Exit"), Expected(Type::Blue, true));
    // Longer than the 0.2 s the active meshes need to move in, yet well within the half second of
    // charge.
    Run(0.25f);
    EXPECT_EQ(portal->ActiveMeshes()->State(), State::ON);
    ExpectNear(world.Find("ExitActive")->GetTransform().LocalScale(), Vector3::One() * 0.8f, 1e-5f,
               "fully in");

    Run(0.4f); // past half a second of use
    EXPECT_FALSE(portal->IsOn());
    EXPECT_TRUE(portal->UserPressed());
    EXPECT_FALSE(portal->Activated()) << "drops its activated state though still held";
    EXPECT_EQ(MaterialOf("Entry"), Expected(Type::Blue, false));
    // The portal has been off for only about 0.15 s here, less than the 0.2 s the meshes take to
    // move out, so they need this extra time before their state is checked.
    Run(0.25f);
    EXPECT_EQ(portal->ActiveMeshes()->State(), State::OFF);

    // Twice the refill time, so staying off can't be put down to a charge that is merely not full
    // yet.
    Run(1.0f);
    EXPECT_FALSE(portal->IsOn()) << "no refill while the control stays held";

    controller->Released(Type::Blue);
    Run(1.0f);
    EXPECT_FALSE(portal->IsOn()) << "refilled, but off until pressed";
    controller->Pressed(Type::Blue);
    Step();
    EXPECT_TRUE(portal->IsOn());
    EXPECT_TRUE(portal->Activated());
}

TEST_F(PortalTest, ASpentPortalLetGoWhileInputWasLockedWaitsForANewPressAfterAReset)
{
    BuildPortal(R"("position": [10, 0, 0])", "ChargeableLights",
                R"("m_timeToUseCharge": 0.5, "m_timeToChargeUp": 0.5)");
    controller->Pressed(Type::Blue);
    Run(0.75f);
    ASSERT_FALSE(portal->IsOn()) << "the charge ran out while held";
    TestLevel().Reset();              // the reset locks input and refills the charger
    controller->Released(Type::Blue); // the player lets go while input is locked
    // Input has to be open again by the end of the following run, since the press after it is
    // expected to work.
    TestLevel().StartCountdown();
    Run(1.0f);
    EXPECT_FALSE(portal->IsOn()) << "no press since the reset: the portal stays off";
    EXPECT_EQ(portal->ActiveMeshes()->State(), State::OFF);
    controller->Pressed(Type::Blue);
    Step();
    EXPECT_TRUE(portal->IsOn()) << "a new press turns it on";
}

TEST_F(PortalTest, ActiveMeshesMoveInAndOutAndReverseHalfWay)
{
    GameObject* in = world.CreateObject("In");
    in->GetTransform().SetLocalPosition({1, 0.1f, 2});
    // Uneven on purpose of the check below: the expected scale is 0.8 on all three axes, so the x
    // component alone sets the size of the mesh when fully in.
    in->GetTransform().SetLocalScale({0.8f, 0.5f, 0.5f});
    GameObject* out = world.CreateObject("Out");
    out->GetTransform().SetLocalPosition({0, -0.2f, 0});
    out->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    PortalActiveMeshes meshes(in, out);

    struct Case
    {
        const char* name;
        float time;
        bool on;
        State state;
        float amountIn;
    };
    // The cases share one object and each continues from the state the last one left, so their
    // order matters. An update of 0.05 s moves the amount by 0.25, making 0.2 s for the whole way;
    // the one second frame would move it by 5 and is held at 1.
    const Case cases[] = {
        {"built hidden", 0.0f, false, State::OFF, 0.0f},
        {"turning on", 0.05f, true, State::TURNING_ON, 0.25f},
        {"half way after 0.1 s", 0.05f, true, State::TURNING_ON, 0.5f},
        {"released: back from half way", 0.05f, false, State::TURNING_OFF, 0.25f},
        {"out again", 0.05f, false, State::OFF, 0.0f},
        {"stays out", 0.05f, false, State::OFF, 0.0f},
        {"a long frame arrives at once", 1.0f, true, State::ON, 1.0f},
        {"stays in", 0.05f, true, State::ON, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case skips the update to check what the constructor alone does: amount 0 and
        // both meshes scaled to zero.
        if (c.time > 0.0f)
        {
            meshes.Update(c.time, c.on);
        }
        EXPECT_EQ(meshes.State(), c.state);
        EXPECT_NEAR(meshes.AmountIn(), c.amountIn, 1e-5f);
        // The offset fades linearly as the amount grows. At 0.25 three quarters of OUT_DISTANCE is
        // added to the local y, and at 1 the mesh is back at its authored place.
        const float lowered = (1.0f - c.amountIn) * PortalActiveMeshes::OUT_DISTANCE;
        ExpectNear(in->GetTransform().LocalPosition(), {1, 0.1f + lowered, 2}, 1e-5f, "entry mesh place");
        ExpectNear(in->GetTransform().LocalScale(), Vector3::One() * (0.8f * c.amountIn), 1e-5f,
                   "entry mesh scale");
        ExpectNear(out->GetTransform().LocalPosition(), {0, -0.2f + lowered, 0}, 1e-5f, "exit mesh place");
        ExpectNear(out->GetTransform().LocalScale(), Vector3::One() * (1.5f * c.amountIn), 1e-5f,
                   "exit mesh scale");
    }

    // The meshes are fully in at this point, so the update after the step has to move the
    // remaining one out while coping with the destroyed one.
    Object::Destroy(out);
    Step();
    meshes.Update(1.0f, false);
    EXPECT_EQ(meshes.State(), State::OFF) << "a mesh gone since is skipped";
}

TEST_F(PortalTest, ColoursAndClickableChildrenSitOnEntryAndExit)
{
    BuildPortal();
    EXPECT_EQ(MaterialOf("Entry"), Expected(Type::Blue, false));
    EXPECT_EQ(MaterialOf("Exit"), Expected(Type::Blue, false));
    // No step follows the toggle, so both ends must take the new colour within the call itself.
    portal->ToggleElementType();
    EXPECT_EQ(MaterialOf("Entry"), Expected(Type::Red, false));
    EXPECT_EQ(MaterialOf("Exit"), Expected(Type::Red, false));

    for (const char* end : {"Entry", "Exit"})
    {
        SCOPED_TRACE(end);
        // Both ends' colliders have this same name, so the lookup only shows that one exists. The
        // loop over the children is what ties one to each end.
        GameObject* click = world.Find(std::string("P ClickCollider"));
        ASSERT_NE(click, nullptr);
        int found = 0;
        for (Transform* child : world.Find(end)->GetTransform().Children())
        {
            // The active mesh is a child of the same end and has no ClickableElement, so it is
            // passed over and not counted.
            if (auto* clickable = child->GetGameObject().GetComponent<ClickableElement>())
            {
                EXPECT_EQ(clickable->Element(), portal);
                EXPECT_EQ(child->GetGameObject().Name(), "P ClickCollider");
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(PortalTest, LevelResetRefillsTheChargerUntilThePortalIsGone)
{
    BuildPortal(R"("position": [10, 0, 0])", "FakeCharger");
    auto* charger = Find<FakeCharger>("Charger");
    charger->empty = true;
    // The Level is first created here, after the portal, and no step comes before the reset, so
    // the portal must be reached without having seen this Level when it was built.
    TestLevel().Reset();
    EXPECT_EQ(charger->resets, 1);
    EXPECT_FALSE(charger->IsEmpty());

    Object::Destroy(&portal->GetGameObject());
    Step();
    TestLevel().Reset();
    EXPECT_EQ(charger->resets, 1) << "unsubscribed when destroyed";
}

TEST_F(PortalTest, MissingPartsAreLogged)
{
    // Must exist before the objects are built, so that errors logged during building or the first
    // steps are both captured.
    LogCapture log;
    const auto json = Json::parse(
        R"({"objects": [{"id": 1, "name": "Broken", "components": [{"id": 2, "type": "Portal"}]}]})");
    SceneLoader::BuildObjects(world, json, "test");
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken: a portal needs m_entry"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken: a portal needs m_exit"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken: a portal needs m_entryMesh and m_exitMesh"));
    controller->Pressed(Type::Blue);
    Step(2);
    // With no charger set there is no limit to the time it stays on, and the missing ends and
    // meshes don't stop the control from switching it on.
    EXPECT_TRUE(Find<Portal>("Broken")->IsOn()) << "play goes on";
}

} // namespace
} // namespace tw::test
