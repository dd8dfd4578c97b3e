/*
 * Drops pooled balls into a goal built from the game's template and checks its count, sound,
 * lights, suction and the ball's way back to the pool. The fixture creates the pool, subscribes to
 * its hide event, then builds the goal and keeps raw pointers to components that live in the
 * world. The tests drop balls or step frames, then read the goal's state. The last two tests use
 * the plain fixture and add a bare goal in code, so they run without a light row.
 */
#include "BallsTestContext.h"
#include "balls/BallGoal.h"
#include "balls/BallGoalLevelData.h"
#include "balls/BallGoalLights.h"
#include "balls/BallGoalSuckVolume.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

namespace tw::test
{
namespace
{

class BallGoalTest : public BallsTest
{
protected:
    void SetUp() override
    {
        pool = CreatePool();
        // As a member of this class the connection is destroyed before the base class's world,
        // where the pool lives.
        hidden = pool->OnBallHidden.Subscribe([this](Ball&) { ++hiddenCount; });
        nlohmann::json scene = {
            {"objects",
             {{{"id", 1},
               {"template", std::string(SRResources::Templates::Elements::BallGoal().Path())},
               {"name", "Goal"}}}}};
        SceneLoader::BuildObjects(world, scene, "goal test");
        goal = world.Find("Goal")->GetComponent<BallGoal>();
        ASSERT_NE(goal, nullptr);
        lights = goal->Lights();
        ASSERT_NE(lights, nullptr);
    }

    // Drops a ball above the goal's mouth and waits until it is gone.
    void DropBall()
    {
        Ball* ball = pool->Emit({0.1f, 1.6f, -0.1f}, Vector3::Zero(), nullptr, nullptr, 1.0f);
        // 120 frames at 1/60 s give the ball two seconds to fall in. The loop ends on the first
        // frame that finds it inactive, so the caller's checks run right after the goal took it.
        for (int i = 0; i < 120 && ball->GetGameObject().ActiveSelf(); ++i)
        {
            Frames(1);
        }
        // A fatal failure here leaves this helper but not the test that called it, so the caller's
        // expectations still run.
        ASSERT_FALSE(ball->GetGameObject().ActiveSelf()) << "the goal swallowed the ball";
    }
    // Asks about each mesh separately instead of reading the row's own counter, so a test can
    // compare the two.
    int LightsOn() const
    {
        int on = 0;
        for (const auto& light : lights->LightMeshes())
        {
            on += lights->LightIsOn(*light) ? 1 : 0;
        }
        return on;
    }

    BallController* pool = nullptr;
    BallGoal* goal = nullptr;
    BallGoalLights* lights = nullptr;
    ScopedConnection hidden;
    int hiddenCount = 0;
};

TEST_F(BallGoalTest, CountsUpToItsCapacityAndSwallowsTheRestSilently)
{
    EXPECT_EQ(goal->GetGameObject().Layer(), SRLayers::BallGoal().Number());
    goal->Reset(3);
    struct Step
    {
        int count;
        int toGo;
        bool full;
        size_t sounds;
        int lightsOn;
    };
    // With capacity 3, count and balls to go add up to 3 in each row. The fourth ball repeats the
    // third row: it disappears, but adds no count, sound or light. Sounds are totals since the
    // start of the test.
    const Step steps[] = {{1, 2, false, 1, 1}, {2, 1, false, 2, 2}, {3, 0, true, 3, 3}, {3, 0, true, 3, 3}};
    int dropped = 0;
    for (const Step& s : steps)
    {
        DropBall();
        ++dropped;
        EXPECT_EQ(goal->BallsThatHaveReachedTheGoal(), s.count) << "after ball " << dropped;
        EXPECT_EQ(goal->BallsToGo(), s.toGo) << "after ball " << dropped;
        EXPECT_EQ(goal->HasReachedCapacity(), s.full) << "after ball " << dropped;
        EXPECT_EQ(Plays("BallInGoal").size(), s.sounds) << "after ball " << dropped;
        EXPECT_EQ(LightsOn(), s.lightsOn) << "after ball " << dropped;
        EXPECT_EQ(hiddenCount, dropped) << "every ball goes back to the pool, also once full";
    }
    EXPECT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS);

    goal->Reset(2);
    EXPECT_EQ(goal->BallsToGo(), 2);
    EXPECT_EQ(LightsOn(), 0) << "a reset darkens the row";
}

TEST_F(BallGoalTest, LightsBlinkThroughTheCountdownUntilTheFirstBall)
{
    goal->Reset(10);
    const int count = static_cast<int>(lights->LightMeshes().size());
    ASSERT_EQ(count, 10);
    goal->StartLightAnimation();
    struct Sample
    {
        float at;
        int on;
    };
    // On for the first half of every second, three times, then dark.
    const Sample samples[] = {{0.25f, count}, {0.75f, 0},     {1.25f, count},
                              {1.75f, 0},     {2.25f, count}, {3.25f, 0}};
    // Seconds takes a duration, so each round steps the difference to the previous sample: from
    // 0.25 to 0.75 is 0.5 s, or 30 frames. Samples lie a quarter second away from a switch, so one
    // frame of rounding cannot change the result.
    float now = 0.0f;
    for (const Sample& s : samples)
    {
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(LightsOn(), s.on) << "at " << s.at << " s";
    }
    EXPECT_FALSE(lights->IsAnimating());

    goal->Reset(10);
    goal->StartLightAnimation();
    Seconds(0.25f);
    ASSERT_EQ(LightsOn(), count);
    // The drop takes at most 2 s after the 0.25 s already run, so it ends by 2.25 s, when an
    // undisturbed blink would still be in its third lit phase. A stopped animation is therefore
    // the ball's doing.
    DropBall();
    EXPECT_FALSE(lights->IsAnimating()) << "the first counted ball ends the blink";
    EXPECT_EQ(LightsOn(), 1);
    EXPECT_TRUE(lights->LightIsOn(*lights->LightMeshes()[0])) << "lights come on in list order";
    Seconds(1.0f);
    EXPECT_EQ(LightsOn(), 1);
}

TEST_F(BallGoalTest, MoreBallsThanLightsStopAtTheLastLight)
{
    goal->Reset(20);
    // Twelve calls on a row of ten lights: the last two must neither count further nor run past
    // the end of the list.
    for (int i = 0; i < 12; ++i)
    {
        lights->TurnOnNextLight();
    }
    EXPECT_EQ(lights->NumLightsOn(), 10);
    EXPECT_EQ(LightsOn(), 10);
}

TEST_F(BallGoalTest, TheSuctionPullsBallsTowardsTheMouth)
{
    GameObject* volumeObject = world.Find("SuckVolume");
    ASSERT_NE(volumeObject, nullptr);
    auto* volume = volumeObject->GetComponent<BallGoalSuckVolume>();
    Frames(1);
    const Bounds bounds = volumeObject->GetComponent<Collider>()->WorldBounds();
    // The template's volume faces down: its target is half the bounds' height below their centre.
    EXPECT_NEAR(volume->SuckTarget().x, bounds.center.x, 1e-4f);
    EXPECT_NEAR(volume->SuckTarget().y, bounds.center.y - bounds.extents.y, 1e-4f);
    EXPECT_NEAR(volume->SuckTarget().z, bounds.center.z, 1e-4f);

    // Modifier 0 cancels world gravity, so a fall cannot be mistaken for the pull.
    Ball* ball = pool->Emit({0.6f, 1.2f, 0.0f}, Vector3::Zero(), nullptr, nullptr, 0.0f);
    ball->RigidBody()->SetVelocity({0, 0, 2}); // across the pull
    const float before = Vector3::Distance(ball->GetTransform().Position(), volume->SuckTarget());
    Frames(10);
    const float after = Vector3::Distance(ball->GetTransform().Position(), volume->SuckTarget());
    EXPECT_LT(after, before - 0.05f) << "drawn towards the target without gravity";
    // The bound is 1.7, so at least 15% of the sideways speed of 2 must be gone after ten frames.
    EXPECT_LT(std::fabs(ball->RigidBody()->Velocity().z), 2.0f * 0.85f) << "the lateral motion is damped";
}

TEST_F(BallsTest, AGoalWithoutLightsCountsAndPlaysItsSound)
{
    BallController* pool = CreatePool();
    GameObject* object = world.CreateObject("PlainGoal");
    // The collider is added before the goal, so the goal has to move an already existing collider
    // to its layer as well as the object.
    auto* trigger = object->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    auto* goal = object->AddComponent<BallGoal>();
    EXPECT_EQ(object->Layer(), SRLayers::BallGoal().Number());
    EXPECT_EQ(physics.Physics().Layer(trigger->Id()), SRLayers::BallGoal().Number())
        << "the live collider too";
    goal->Reset(2);
    goal->StartLightAnimation();
    Ball* ball = pool->Emit({0, 1, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
    Seconds(1.0f);
    EXPECT_FALSE(ball->GetGameObject().ActiveSelf());
    EXPECT_EQ(goal->BallsThatHaveReachedTheGoal(), 1);
    EXPECT_EQ(Plays("BallInGoal").size(), 1u);

    // Other bodies pass through untouched.
    GameObject* box = world.CreateObject("Crate");
    box->GetTransform().SetPosition({0, 1, 0});
    // The crate has a body and a collider but no Ball component, and the goal must leave it active
    // and uncounted.
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    Seconds(0.5f);
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_EQ(goal->BallsThatHaveReachedTheGoal(), 1);
}

TEST_F(BallsTest, GoalLevelDataResetsItsGoalAndReportsAMissingOne)
{
    GameObject* object = world.CreateObject("Goal");
    auto* goal = object->AddComponent<BallGoal>();
    BallGoalLevelData data;
    data.m_ballGoal = goal;
    data.m_capacity = 7;
    data.ApplyDataToGoal();
    EXPECT_EQ(data.Goal(), goal);
    EXPECT_EQ(goal->Capacity(), 7);
    EXPECT_EQ(goal->BallsToGo(), 7);

    // The capture is constructed after the valid case, so the error it finds comes from the data
    // whose goal was left unset.
    LogCapture log;
    BallGoalLevelData empty;
    empty.ApplyDataToGoal();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a goal"));
}

} // namespace
} // namespace tw::test
