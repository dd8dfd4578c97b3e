/*
 * Plays a level on its own through countdown, play, success, failure, continue, restart and reset,
 * and checks the order of the events it raises. The fixture subscribes to the level's static
 * events before a level exists, so the very first ones are recorded as well. TakeEvents() returns
 * the recorded names and empties the list, so each expectation covers only what happened since the
 * previous call. Every test has its own time limit, written to a scene data asset in a temporary
 * root. Tests that depend on exact clock values step in quarter seconds, the others mainly in
 * sixtieths.
 */
#include "balls/BallGoal.h"
#include "data/DataTypes.h"
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/SceneData.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "level/Level.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// A level scene started by itself, with its ten events recorded in order.
class LevelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs for each test, but the type registry outlives them, so the game types are
        // registered only the first time.
        static bool s_registered = false;
        if (!s_registered)
        {
            s_registered = true;
            RegisterGameTypes();
        }
        SceneLoader::Install(m_world);
        m_savedRoots = AssetDatabase::Instance().Roots();
        auto roots = m_savedRoots;
        roots.push_back(m_dir.Path());
        AssetDatabase::Instance().SetRoots(roots);
        AssetDatabase::Instance().Clear();
        Record(Level::OnLevelInit, "Init");
        Record(Level::OnLevelReset, "Reset");
        Record(Level::OnCountdownStart, "Countdown");
        Record(Level::OnGameplayStart, "Gameplay");
        Record(Level::OnLevelEnd, "End");
        Record(Level::OnLevelFail, "Fail");
        Record(Level::OnLevelSuccess, "Success");
        Record(Level::OnLevelContinueCountdownStart, "ContinueCountdown");
        Record(Level::OnLevelContinueGameplayStart, "ContinueGameplay");
    }
    // A failed level leaves the time scale at 0. It is set back to 1 here so that the next test's
    // clock runs.
    void TearDown() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
        Time::SetTimeScale(1.0f);
    }
    void Record(Level::LevelEventSink& event, std::string name)
    {
        // The handler writes to m_events through `this`, so it must not outlive the fixture. Its
        // connection is kept in m_connections, which is declared after m_events and therefore
        // destroyed before it.
        m_connections.emplace_back(event.Subscribe([this, name](Level&) { m_events.push_back(name); }));
    }
    // A level whose scene data gives it `timeLimit` seconds; with `goal`, it has one goal of
    // capacity 1 ("Goal") and a ball ("Ball") to put in it.
    Level* MakeLevel(float timeLimit, bool goal = false)
    {
        const auto file = m_dir.Path() / "Test/Quick.asset.json";
        std::filesystem::create_directories(file.parent_path());
        // The medal limits are fixed shares of the time limit, so they keep their order for any
        // positive value: 60 seconds gives 30, 18 and 6.
        std::ofstream(file)
            << R"({"type": "SceneData", "fields": {"m_scene": {"Name": "Quick"}, "m_timeLimit": )"
            << timeLimit << R"(, "m_goldTimeLimit": )" << timeLimit * 0.5f << R"(, "m_silverTimeLimit": )"
            << timeLimit * 0.3f << R"(, "m_bronzeTimeLimit": )" << timeLimit * 0.1f << "}}";
        // The goal list refers to id 2, the BallGoal component, not to its object with id 1. The
        // ball has no gravity and starts 50 units up, so it stays clear of the goal until a test
        // calls FillTheGoal().
        SceneLoader::BuildObjects(m_world,
                                  nlohmann::json::parse(goal ? R"({"objects": [
            {"id": 1, "name": "Goal", "components": [{"id": 2, "type": "BallGoal"},
                {"type": "BoxCollider", "fields": {"m_isTrigger": true}}]},
            {"name": "Ball", "position": [0, 50, 0], "components": [{"type": "Rigidbody",
                "fields": {"m_useGravity": false}}, {"type": "SphereCollider"}, {"type": "Ball"}]},
            {"name": "Level", "components": [{"type": "Level", "fields": {"m_sceneData": "Test/Quick",
                "m_ballGoalDatas": [{"m_ballGoal": {"ref": 2}, "m_capacity": 1}]}}]}]})"
                                                             : R"({"objects": [{"name": "Level",
            "components": [{"type": "Level", "fields": {"m_sceneData": "Test/Quick"}}]}]})"),
                                  "test");
        return m_world.FindFirstObjectOfType<Level>();
    }
    // Runs quarter-second frames, which count the level's clock down exactly, until gameplay runs
    // with `timeLeft` seconds left.
    void RunUntilPlayingWith(Level& level, float timeLeft)
    {
        // The exact comparison works because multiples of 0.25 have no rounding error in binary,
        // so both the level's limit and `timeLeft` must be such multiples. After 100 frames, or 25
        // seconds, the loop gives up and the checks below report it.
        for (int i = 0; i < 100 && !(level.Running() && level.TimeLeft() == timeLeft); ++i)
        {
            m_world.Step(0.25f);
        }
        ASSERT_TRUE(level.Running());
        ASSERT_EQ(level.TimeLeft(), timeLeft);
    }
    // The ball enters the goal, as the goal's trigger reports it.
    void FillTheGoal()
    {
        // Calls the trigger handler directly, so the goal fills at a known point between two
        // frames and not whenever physics would notice the contact.
        m_world.Find("Goal")->GetComponent<BallGoal>()->OnTriggerEnter(
            *m_world.Find("Ball")->GetComponent<SphereCollider>());
    }
    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.98 s is 58.8 frames and runs
        // as 59.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
        {
            m_world.Step(FRAME);
        }
    }
    std::vector<std::string> TakeEvents() { return std::exchange(m_events, {}); }

    test::GameStateGuard m_globalState;
    test::TempDir m_dir;
    std::vector<std::filesystem::path> m_savedRoots;
    World m_world;
    GameSystems m_systems = GameWorldBuilder(m_world).Build();
    std::vector<std::string> m_events;
    std::vector<ScopedConnection> m_connections;
};

TEST_F(LevelFixture, AStandAloneLevelCountsDownOneSecondInAndWinsWithoutGoals)
{
    test::LogCapture log;
    Level* level = MakeLevel(60.0f);
    ASSERT_NE(level, nullptr);
    m_world.Step(FRAME);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Init", "Reset"}));
    EXPECT_TRUE(GameController::CreatedOnDemand()) << "a level by itself creates the game controller";
    // With the single step above this makes 60 frames, one second in all, and the countdown must
    // not have started yet. The three frames that follow have to bring it.
    Run(0.98f);
    EXPECT_TRUE(TakeEvents().empty()) << "the countdown starts 1 s after the first frame";
    Run(0.05f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Countdown"}));
    EXPECT_NEAR(level->CountdownTimeLeft(), 3.0f, 0.05f);
    Run(3.05f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Gameplay", "Success", "End"}))
        << "no goals: success on the first running frame";
    EXPECT_FALSE(level->Running());
}

TEST_F(LevelFixture, TheLastGoalFillingWithTimeLeftIsASuccess)
{
    Level* level = MakeLevel(0.75f, true);
    RunUntilPlayingWith(*level, 0.5f);
    FillTheGoal();
    TakeEvents();
    // The clock goes from 0.5 to 0.25 in this frame, so the full goal is noticed while time is
    // left.
    m_world.Step(0.25f);
    EXPECT_EQ(level->TimeLeft(), 0.25f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Success", "End"}));
}

TEST_F(LevelFixture, TimeReachingExactly0InTheFrameTheLastGoalFillsIsAFailureThenAContinueResumes)
{
    Level* level = MakeLevel(0.75f, true);
    RunUntilPlayingWith(*level, 0.25f);
    FillTheGoal();
    TakeEvents();
    // Uses up the last quarter second in the same frame that first sees the full goal, so both
    // endings are possible and the order of the level's checks decides.
    m_world.Step(0.25f);
    ASSERT_EQ(level->TimeLeft(), 0.0f) << "the clock reached exactly 0 in this frame";
    EXPECT_TRUE(level->SuccessfullyCompleted()) << "and the last goal filled in it";
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Fail"}))
        << "running out of time wins over filling the last goal in the same frame";
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the world stands still behind the failed screen";

    level->Continue();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ContinueCountdown"}));
    // Continuing gives a fresh 10 seconds, whatever the level's own limit was.
    EXPECT_EQ(level->TimeLeft(), 10.0f);
    // Together with the 0.2 s below this passes the 3 second countdown: nothing may happen at 2.9
    // and play must have resumed by 3.1. The time scale is 0 throughout, so a countdown on game
    // time would never finish.
    Run(2.9f);
    EXPECT_TRUE(TakeEvents().empty())
        << "the continue countdown runs on real time while the game stands still";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Run(0.2f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ContinueGameplay", "Success", "End"}))
        << "the goals are full, so the resumed play succeeds at once";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LevelFixture, DeclinedContinueEndsAndRestartCountsDownAgain)
{
    // The limit is shorter than one frame, so the level fails in its first frame of play. That
    // comes after 1 s of delay and 3 s of countdown, which is why 4.1 s is enough.
    Level* level = MakeLevel(0.01f);
    Run(4.1f);
    TakeEvents();
    level->CancelContinue();
    // A failure alone does not raise "End", since the player may still continue. Declining is what
    // ends the level, and it also sets the time running again.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"End"}));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    level->Restart();
    // Both events come during the call itself, without the one second delay of a first start.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Reset", "Countdown"}))
        << "no intro camera tween on restart";
}

TEST_F(LevelFixture, ResetDuringAContinueCountdownStartsNormalGameplayNext)
{
    Level* level = MakeLevel(0.01f);
    Run(4.1f);
    level->Continue();
    EXPECT_TRUE(level->ContinueCountdownActive());
    // The reset must also forget that a continue was under way. If it did not, the countdown
    // started below would end in "ContinueGameplay".
    level->Reset();
    EXPECT_FALSE(level->ContinueCountdownActive());
    level->StartCountdown();
    TakeEvents();
    // The failure stopped the time, and the normal countdown and play are to be measured at full
    // speed.
    Time::SetTimeScale(1.0f);
    Run(3.05f);
    const auto events = TakeEvents();
    // Needed before front(), which must not be called on an empty list.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Gameplay") << "not a continue gameplay start";
}

} // namespace
} // namespace tw

namespace tw
{
namespace
{
TEST_F(LevelFixture, APendingTutorialHoldsGameplayUntilItsRunnerCallsBack)
{
    GameController* controller = GameController::Instance();
    Run(0.2f); // boot far enough for the game data
    ASSERT_NE(controller->GetGameData(), nullptr);
    // The level must be chosen before its scene is built: the pending tutorial comes from it, and
    // a level with a chosen entry waits for StartCountdown() instead of starting by itself.
    controller->SetLevel(controller->GetGameData()->Areas()[0]->SharedLevel(0)); // the RED tutorial's level
    Level::Action finishTutorial;
    // Stands in for the tutorial runner. It keeps the callback instead of calling it, which leaves
    // the level waiting for as long as the test wants.
    ScopedConnection runner = Level::OnTutorialStart.Subscribe(
        [&](TutorialData*, LevelCameras*, float duration, Level::Action done)
        {
            EXPECT_FLOAT_EQ(duration, Level::TUTORIAL_TIME);
            finishTutorial = std::move(done);
        });
    Level* level = MakeLevel(60.0f);
    m_world.Step(FRAME);
    level->StartCountdown();
    // Just over the 3 second countdown, so the tutorial has been requested but gameplay has not
    // begun.
    Run(3.1f);
    ASSERT_TRUE(finishTutorial) << "the countdown ends in the tutorial";
    EXPECT_FALSE(level->Running());
    TakeEvents();
    finishTutorial();
    // Gameplay starts inside the callback. This level has no goals and would succeed in its first
    // running frame, but no frame is stepped after the call, so "Gameplay" stands alone.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Gameplay"}));
}
} // namespace
} // namespace tw
