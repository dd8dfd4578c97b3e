/*
 * Checks when the last-ball controller predicts a win, starts the end-of-level sequence and slows
 * time to 0.1. MakeLevel builds the goals, level and triggers, BallAt supplies moving balls, and
 * most tests report those balls to the controller by hand, so that no physics step alters their
 * velocity first. The last test leaves the reporting to the trigger volume. A report can start the
 * sequence only after StartGameplay, but earlier ones are remembered. Controller and pool come
 * from the booted game and outlast a single level.
 */
#include "LevelPartsWorld.h"
#include "balls/Ball.h"
#include "balls/BallGoal.h"
#include "level/EndOfLevelSequence.h"
#include "level/LastBallTrigger.h"
#include "level/LastBallTriggerController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tw::test
{
namespace
{

// Two real goals, A at x = 0 and B at x = 10, each with a last-ball trigger above its mouth, in a
// level that lists both; the game controller's last-ball trigger controller predicts.
class LastBallTriggerTest : public LevelPartsWorld
{
protected:
    void SetUp() override
    {
        BootGame();
        controller = game->GetLastBallTriggerController();
        ASSERT_NE(controller, nullptr) << "the boot adds the last-ball trigger controller";
        pool = BallController::Current();
        ASSERT_NE(pool, nullptr);
    }

    // A capacity is the number of balls the goal still needs; 0 makes it full from the start. The
    // refs 1 and 2 in the level's list point to the ids of the two goals.
    void MakeLevel(int capacityA, int capacityB)
    {
        const std::string goal(SRResources::Templates::Elements::BallGoal().Path());
        Build(R"({"objects": [
            {"id": 1, "template": ")" +
              goal + R"(", "name": "GoalA", "position": [0, 0, 0]},
            {"id": 2, "template": ")" +
              goal + R"(", "name": "GoalB", "position": [10, 0, 0]},
            {"name": "Level", "components": [{"type": "Level", "fields": {"m_ballGoalDatas": [
                {"m_ballGoal": {"ref": 1}, "m_capacity": )" +
              std::to_string(capacityA) + R"(},
                {"m_ballGoal": {"ref": 2}, "m_capacity": )" +
              std::to_string(capacityB) + R"(}]}}]}]})");
        level = Find<Level>("Level");
        ASSERT_NE(level, nullptr);
        // The triggers look up their goals by name, so the scene has to be built first.
        triggerA = AddTrigger("GoalA");
        triggerB = AddTrigger("GoalB");
    }
    LastBallTrigger* AddTrigger(std::string_view goalName)
    {
        GameObject* object = world.CreateObject(std::string(goalName) + "Trigger");
        // Keeps the local position relative to the goal, so the same offset puts each trigger two
        // units above its own goal.
        object->GetTransform().SetParent(&world.Find(goalName)->GetTransform(), false);
        object->GetTransform().SetLocalPosition({0, 2, 0});
        object->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return object->AddComponent<LastBallTrigger>();
    }
    // A pool ball above goal `x` moving with `velocity`.
    Ball* BallAt(float x, const Vector3& velocity)
    {
        Ball* ball = pool->Emit({x, 3, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
        // The ball is emitted at rest and then given its velocity, which stays exact until the
        // world steps.
        ball->RigidBody()->SetVelocity(velocity);
        return ball;
    }

    // Not owned here. SetUp fetches the first two; MakeLevel replaces the level and trigger
    // pointers each time.
    LastBallTriggerController* controller = nullptr;
    BallController* pool = nullptr;
    Level* level = nullptr;
    LastBallTrigger* triggerA = nullptr;
    LastBallTrigger* triggerB = nullptr;
};

// Straight down, so a ball from BallAt falls into the goal below it.
const Vector3 INTO_GOAL{0, -4, 0};
const Vector3 AWAY{4, 0.5f, 0}; // sideways over both goals, towards neither

TEST_F(LastBallTriggerTest, PredictsTheWinOnlyWhenEveryGoalHasEnoughBallsThatWillReachIt)
{
    // One ball reported in one trigger, and whether the sequence should be running afterwards.
    struct Report
    {
        char goal; // which goal's trigger reports the ball: 'A' or 'B'
        Vector3 velocity;
        bool startsSequence; // after this report
    };
    struct Case
    {
        const char* rule;
        int capacityA;
        int capacityB;
        std::vector<Report> reports;
    };
    // In the last row the ball starts at (10, 3) with velocity (-4, -1.2). After 2.5 seconds it
    // has moved by (-10, -3) and is at goal A's origin. It is counted for B, whose trigger
    // reported it, although it is heading for A.
    const Case cases[] = {
        {"two goals needing one each: one ball in each goal's trigger",
         1,
         1,
         {{'A', INTO_GOAL, false}, {'B', INTO_GOAL, true}}},
        {"two balls in the same goal's trigger do not fill the other goal",
         1,
         1,
         {{'A', INTO_GOAL, false}, {'A', INTO_GOAL, false}}},
        {"a goal needing two waits for the second ball; a full goal needs nothing",
         2,
         0,
         {{'A', INTO_GOAL, false}, {'A', INTO_GOAL, true}}},
        {"a ball heading towards no goal does not count", 1, 0, {{'A', AWAY, false}, {'A', INTO_GOAL, true}}},
        {"heading towards any goal counts, not only the trigger's own", 0, 1, {{'B', {-4, -1.2f, 0}, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        MakeLevel(c.capacityA, c.capacityB);
        // Without this the reports would be stored but could not start anything.
        level->StartGameplay();
        for (size_t i = 0; i < c.reports.size(); ++i)
        {
            const Report& r = c.reports[i];
            Ball* ball = BallAt(r.goal == 'A' ? 0.0f : 10.0f, r.velocity);
            // Calls the controller directly and does not step, so only the listed reports count.
            controller->TryTriggerEndOfLevelSequence(*ball, r.goal == 'A' ? *triggerA : *triggerB);
            EXPECT_EQ(controller->TriggeredEndSequence(), r.startsSequence) << "after report " << i + 1;
            // The controller's own flag and the level's sequence have to agree after each report.
            EXPECT_EQ(level->GetEndOfLevelSequence()->SequenceActive(), r.startsSequence)
                << "after report " << i + 1;
        }
        EXPECT_FLOAT_EQ(Time::TimeScale(), controller->TriggeredEndSequence() ? 0.1f : 1.0f)
            << "the trigger's slowed time scale";
        // Has to empty the controller's map and restore the time scale, as both would otherwise
        // carry over into the next case.
        level->Reset();
        EXPECT_EQ(controller->BallsInTriggers(), 0) << "a reset empties the map";
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        // The next case uses the same object names, so the old ones have to go before MakeLevel
        // searches by name.
        Object::Destroy(&level->GetGameObject());
        Object::Destroy(world.Find("GoalA"));
        Object::Destroy(world.Find("GoalB"));
        pool->Reset(Vector3::One());
        Step();
    }
}

TEST_F(LastBallTriggerTest, BallsReportedBeforeGameplayCountLaterAndHiddenBallsLeaveTheMap)
{
    MakeLevel(1, 1);
    Ball* first = BallAt(0, INTO_GOAL);
    Ball* second = BallAt(10, INTO_GOAL);
    // Reported too early to start anything, but kept in the map, as the count of two shows.
    controller->TryTriggerEndOfLevelSequence(*first, *triggerA);
    controller->TryTriggerEndOfLevelSequence(*second, *triggerB);
    EXPECT_FALSE(controller->TriggeredEndSequence()) << "nothing starts before gameplay";
    EXPECT_EQ(controller->BallsInTriggers(), 2);

    // Leaves goal B without a ball, so starting gameplay below finds only A provided for.
    pool->Release(*second);
    EXPECT_EQ(controller->BallsInTriggers(), 1) << "a hidden ball no longer counts";
    level->StartGameplay();
    // Reports the first ball again, now in B's trigger. It must stay counted for A.
    controller->TryTriggerEndOfLevelSequence(*first, *triggerB);
    EXPECT_FALSE(controller->TriggeredEndSequence()) << "a ball keeps the trigger it was first reported in";

    Ball* third = BallAt(10, INTO_GOAL);
    controller->TryTriggerEndOfLevelSequence(*third, *triggerB);
    // The third ball fills B, and A is filled only if the first ball is still counted there. Had
    // it moved to B, the sequence would not start.
    EXPECT_TRUE(controller->TriggeredEndSequence());
    // The end of the level, like a reset, puts the time scale back to normal.
    level->HandleLevelEnd();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LastBallTriggerTest, TriggerTestsDecideWhichBallsWillReachTheGoal)
{
    MakeLevel(1, 1);
    struct Case
    {
        const char* rule;
        bool belowMaxVelocity;
        bool movingTowardsGoal;
        Vector3 velocity;
        bool reaches;
        bool logsTooFast;
    };
    // The limit is 1. A speed of 0.5 passes, while AWAY has about 4.03 and is refused with a log
    // line. In the fourth row the ball falls at 8, but its heading into the goal is enough, so it
    // is accepted and nothing is logged.
    const Case cases[] = {
        {"neither test accepts every ball", false, false, AWAY, true, false},
        {"slow enough for the speed test", true, false, {0.5f, 0, 0}, true, false},
        {"too fast for the speed test, logged", true, false, AWAY, false, true},
        {"fast but heading into a goal", true, true, INTO_GOAL * 2.0f, true, false},
        {"heading test alone refuses a ball going nowhere", false, true, AWAY, false, false},
        {"a ball at rest heads nowhere", false, true, Vector3::Zero(), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        triggerA->SetTriggerBelowMaxVelocity(c.belowMaxVelocity);
        triggerA->SetMaxVelocity(1.0f);
        triggerA->SetTriggerOnMovingTowardsGoal(c.movingTowardsGoal);
        Ball* ball = BallAt(0, c.velocity);
        // Made anew for each case, so a message from an earlier ball cannot count.
        LogCapture log;
        EXPECT_EQ(triggerA->BallIsGoingToReachTheGoal(*ball), c.reaches);
        bool tooFast = false;
        for (const auto& entry : log.Entries())
        {
            // Matches only at the start of a message and stays true once one entry has matched.
            tooFast = tooFast || entry.message.rfind("Ball too fast : ", 0) == 0;
        }
        EXPECT_EQ(tooFast, c.logsTooFast);
        pool->Release(*ball);
    }
}

TEST_F(LastBallTriggerTest, ABallStayingInTheTriggerVolumeStartsTheSlowMotion)
{
    // Goal B needs nothing, so one ball for A is enough.
    MakeLevel(1, 0);
    level->StartGameplay();
    // Starts at rest at the trigger's centre, two units above goal A. Gravity has to give it the
    // downward motion that counts as heading for the goal.
    Ball* ball = pool->Emit({0, 2, 0}, Vector3::Zero(), nullptr, nullptr, 1.0f);
    ASSERT_NE(ball, nullptr);
    // Stops at the first step that starts the sequence; ten steps are the limit, so a failure ends
    // the test instead of hanging it.
    for (int i = 0; i < 10 && !controller->TriggeredEndSequence(); ++i)
    {
        Step();
    }
    EXPECT_TRUE(controller->TriggeredEndSequence()) << "the ball falls through the trigger into its goal";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
}

} // namespace
} // namespace tw::test
