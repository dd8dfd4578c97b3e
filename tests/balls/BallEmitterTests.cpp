/*
 * Checks when, where and with what properties an emitter releases balls, and how it is stopped,
 * reset and configured from level data. Emitters are built from the template through the scene
 * loader, then follow the sequence Reset, StartEmitting, stepped frames. Timing is read from the
 * recorded "BallEmitted" sounds, while position and physics are read from the newest ball in the
 * pool's active list. A pool normally exists before the emitter runs; one test leaves it out on
 * purpose.
 */
#include "BallsTestContext.h"
#include "balls/BallEmitter.h"
#include "balls/BallEmitterLevelData.h"
#include "game/Timer.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

namespace tw::test
{
namespace
{

// Provides the pool the emitters draw from, plus helpers to build an emitter and to turn recorded
// sounds into frame numbers.
class BallEmitterTest : public BallsTest
{
protected:
    void SetUp() override { pool = CreatePool(); }

    // An instance of the emitter template at `position`, with field overrides on its BallEmitter.
    BallEmitter* CreateEmitter(const Vector3& position, nlohmann::json fields = nlohmann::json::object())
    {
        // Lookup below is by name, so the counter gives each emitter in a test its own:
        // "Emitter1", then "Emitter2".
        const std::string name = "Emitter" + std::to_string(++m_emitters);
        nlohmann::json scene = {
            {"objects",
             {{{"id", 1},
               {"template", std::string(SRResources::Templates::Elements::BallEmitter().Path())},
               {"name", name},
               {"position", {position.x, position.y, position.z}},
               {"overrides", {{{"path", ""}, {"component", "BallEmitter"}, {"fields", fields}}}}}}}};
        SceneLoader::BuildObjects(world, scene, "emitter test");
        GameObject* object = world.Find(name);
        // Null is returned when the scene loader produced no object of this name, which lets a
        // caller assert on it.
        return object != nullptr ? object->GetComponent<BallEmitter>() : nullptr;
    }

    // Steps `frames` frames of `dt` and returns the frames (1-based) in which balls left.
    std::vector<int> EmissionFrames(int frames, float dt)
    {
        std::vector<int> result;
        for (int frame = 1; frame <= frames; ++frame)
        {
            // Comparing counts before and after the step ties each sound to its frame. Two balls
            // leaving in one frame would list that frame twice.
            const size_t before = Plays("BallEmitted").size();
            world.Step(dt);
            const size_t after = Plays("BallEmitted").size();
            for (size_t i = before; i < after; ++i)
            {
                result.push_back(frame);
            }
        }
        return result;
    }

    BallController* pool = nullptr;
    int m_emitters = 0;
};

// Frames of 1/8 s keep the sums exact, so "more than the interval" is tested at its edge.
TEST_F(BallEmitterTest, RateAndStartDelayRunOnScaledTime)
{
    struct Case
    {
        float rate;
        float delay;
        float timeScale;
        std::vector<int> frames;
        const char* rule;
    };
    // At 1/8 s a frame, a 1 s delay ends on frame 8. Rate 2 means an interval of 0.5 s, or 4
    // frames, but the elapsed time must exceed it, so balls follow every 5 frames: 13, 18, 23. At
    // half speed a frame counts 1/16 s, so the first ball leaves on frame 16 and the next would be
    // due on frame 25, past the 24 observed.
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f, {8, 13, 18, 23}, "first after 1 s, then at the first frame more than 0.5 s later"},
        {0.0f, 1.0f, 1.0f, {8}, "rate 0: only the first ball"},
        {1.0f, 0.0f, 1.0f, {1, 10, 19}, "delay 0: the first ball on the first frame"},
        {4.0f, 0.5f, 1.0f, {4, 7, 10, 13, 16, 19, 22}, "rate 4 after half a second"},
        {2.0f, 1.0f, 0.5f, {16}, "half speed: the delay takes twice as many frames"},
        {2.0f, 1.0f, 0.0f, {}, "stopped time: the delay never ends"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        BallEmitter* emitter = CreateEmitter({static_cast<float>(index++) * 10.0f, 20, 0});
        ASSERT_NE(emitter, nullptr);
        emitter->Reset(c.rate, c.delay);
        Time::SetTimeScale(c.timeScale);
        m_backend->ClearRecords();
        emitter->StartEmitting();
        EXPECT_EQ(EmissionFrames(24, 0.125f), c.frames) << c.rule;
        emitter->StopEmitting();
        // Time scale is global, so it goes back to 1 before the next case builds its emitter.
        Time::SetTimeScale(1.0f);
        // Removed at once so that an earlier emitter cannot add sounds to the next case's record.
        world.DestroyImmediate(&emitter->GetGameObject());
    }
}

TEST_F(BallEmitterTest, StopAndResetReturnToIdle)
{
    struct Case
    {
        float stopAfter; // seconds after StartEmitting
        bool reset;      // Reset instead of StopEmitting
        std::vector<int> frames;
        const char* rule;
    };
    // With a 1 s delay, 0.5 s falls before the first ball and 1.25 s falls between the first at 1
    // s and the second at 1.625 s. The cases thus cover both the waiting and the emitting state.
    const Case cases[] = {
        {0.5f, false, {}, "stopping during the start delay prevents the first ball"},
        {0.5f, true, {}, "a reset during the start delay prevents it too"},
        {1.25f, false, {}, "stopping while emitting ends emission"},
    };
    for (const Case& c : cases)
    {
        BallEmitter* emitter = CreateEmitter({0, 20, 0});
        emitter->Reset(2.0f, 1.0f);
        emitter->StartEmitting();
        Seconds(c.stopAfter, 0.125f);
        c.reset ? emitter->Reset(2.0f, 1.0f) : emitter->StopEmitting();
        EXPECT_FALSE(emitter->IsEmitting()) << c.rule;
        // Drops the sound of a ball that left before the stop. The 24 frames that follow span 3 s,
        // long enough for an emitter still running to reveal itself.
        m_backend->ClearRecords();
        EXPECT_EQ(EmissionFrames(24, 0.125f), c.frames) << c.rule;
        world.DestroyImmediate(&emitter->GetGameObject());
    }
}

TEST_F(BallEmitterTest, BallsLeaveFromTheDiscAtTheBottomOfTheSpout)
{
    // The template's spout: a capsule of radius 0.35 and height 1.4, and a ratio of 0.6.
    BallEmitter* emitter = CreateEmitter({1, 10, 2});
    // The capsule is centred on the emitter, so its bottom lies half the height below: 10 - 1.4 /
    // 2 = 9.3. The emission radius is the capsule's radius times the ratio: 0.35 * 0.6 = 0.21.
    EXPECT_EQ(emitter->EmissionRootPosition(), (Vector3{1, 9.3f, 2}));
    EXPECT_NEAR(emitter->EmissionRadius(), 0.21f, 1e-5f);
    emitter->Reset(60.0f, 0.0f);
    emitter->StartEmitting();
    Frames(1);
    std::vector<Vector3> first;
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_FALSE(pool->ActiveBalls().empty());
        const Vector3 p = pool->ActiveBalls().back()->GetTransform().Position();
        first.push_back(p);
        EXPECT_FLOAT_EQ(p.y, 9.3f) << "a horizontal disc";
        // The small slack absorbs rounding for points right at the rim.
        EXPECT_LE(Vector3::Distance(p, emitter->EmissionRootPosition()), 0.21f + 1e-5f);
        pool->Reset(pool->DefaultBallScale()); // keep the balls from moving before they are read
        Frames(2);
    }
    EXPECT_GT(Vector3::Distance(first[0], first[1]), 1e-4f) << "the points vary";

    // A level restart plays out the same: the points repeat after a reset.
    emitter->Reset(60.0f, 0.0f);
    emitter->StartEmitting();
    Frames(1);
    // The exact match with first[0] requires the reset to restart the sequence of points. Reading
    // the back of the list picks the newest ball, as one from the loop's last pass may still be in
    // play.
    EXPECT_EQ(pool->ActiveBalls().back()->GetTransform().Position(), first[0]);

    // Stopped so that the newest active ball below can only come from the second emitter.
    emitter->StopEmitting();
    BallEmitter* centred = CreateEmitter({5, 10, 5}, {{"m_shapeRadiusToEmissionRadiusRatio", 0.0}});
    centred->Reset(60.0f, 0.0f);
    centred->StartEmitting();
    Frames(1);
    EXPECT_EQ(pool->ActiveBalls().back()->GetTransform().Position(), (Vector3{5, 9.3f, 5}))
        << "ratio 0: the centre";
}

TEST_F(BallEmitterTest, EmittedBallsGetTheEmittersImpulseMaterialsAndGravity)
{
    // Loaded by the same path the emitter is given, so the renderer's material can be compared by
    // pointer.
    auto material =
        AssetDatabase::Instance().Load<Material>(SRResources::Materials::Balls::EmitterRim().Path());
    BallEmitter* emitter = CreateEmitter(
        {0, 10, 0}, {{"m_initialForceVector", {0, 0, 3}},
                     {"m_gravityModifer", 0.0},
                     {"m_overrideRenderMaterial", SRResources::Materials::Balls::EmitterRim().Path()}});
    emitter->Reset(1.0f, 0.0f);
    emitter->StartEmitting();
    Frames(1);
    ASSERT_EQ(pool->ActiveCount(), 1);
    Ball* ball = pool->ActiveBalls().back().Get();
    // The vector acts as an impulse, so the speed gained is 3 divided by the ball's mass. It
    // points along z, where a vertical pull would not disturb the reading.
    EXPECT_NEAR(ball->RigidBody()->Velocity().z, 3.0f / ball->RigidBody()->Mass(), 1e-3f);
    EXPECT_EQ(ball->GravityMultiplier(), 0.0f);
    EXPECT_EQ(ball->GetGameObject().GetComponent<MeshRenderer>()->SharedMaterial(), material.get());
    EXPECT_EQ(Plays("BallEmitted").size(), 1u);
}

TEST_F(BallEmitterTest, LevelDataResetsItsEmitterAndReportsAMissingOne)
{
    BallEmitter* emitter = CreateEmitter({0, 10, 0});
    BallEmitterLevelData data;
    data.m_emitter = emitter;
    data.m_emissionRate = 3.0f;
    data.m_emissionStartDelay = 2.5f;
    data.ApplyDataToEmitter();
    EXPECT_EQ(data.Emitter(), emitter);
    EXPECT_EQ(emitter->EmissionRate(), 3.0f);
    EXPECT_EQ(emitter->EmissionStartDelay(), 2.5f);
    // Applying level data goes through a reset, which sets the timer's target to 2.5 s but leaves
    // the emitter idle until it is started.
    EXPECT_FALSE(emitter->EmitterStartTimer()->IsRunning()) << "a reset does not start the timer";
    EXPECT_EQ(emitter->EmitterStartTimer()->Target(), 2.5f);

    // Capture starts only now, so the error found must come from the data without an emitter. That
    // case is reported and changes nothing else.
    LogCapture log;
    BallEmitterLevelData empty;
    empty.ApplyDataToEmitter();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without an emitter"));
}

// Runs on the base fixture, which has not created a pool.
TEST_F(BallsTest, AnEmitterWithoutAPoolLogsAndGoesOn)
{
    nlohmann::json scene = {
        {"objects",
         {{{"id", 1},
           {"template", std::string(SRResources::Templates::Elements::BallEmitter().Path())},
           {"name", "Emitter"}}}}};
    SceneLoader::BuildObjects(world, scene, "emitter test");
    BallEmitter* emitter = world.Find("Emitter")->GetComponent<BallEmitter>();
    // With no delay the first ball is due on the first frame, so the missing pool is met at once.
    // The second frame shows that the world can still be stepped afterwards.
    emitter->Reset(1.0f, 0.0f);
    emitter->StartEmitting();
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no ball pool"));
}

} // namespace
} // namespace tw::test
