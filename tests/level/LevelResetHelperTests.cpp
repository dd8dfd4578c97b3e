/*
 * Checks that a level reset returns objects to the state their scene gave them: a moved crate, a
 * ball that was released, and a body turned by a looping animation. The fixture boots the game,
 * builds one scene with these objects and keeps a pointer to its level. Tests then disturb an
 * object, directly or by running frames, call Reset() and look at the result at once, before
 * another frame can hide a mistake. Rotation begins only with StartGameplay(), so tests that need
 * it call that first. The last test adds bodies of its own to follow the loop types through
 * several passes.
 */
#include "LevelPartsWorld.h"
#include "balls/Ball.h"
#include "level/ResetABall.h"
#include "level/ResetTransformWithLevelReset.h"
#include "level/RigidBodyRotateRotateAnimation.h"
#include "platform/physics/Rigidbody.h"

namespace tw::test
{
namespace
{

// A level with one goal still to fill, so play keeps running, and the objects that reset with it.
class LevelResetHelperTest : public LevelPartsWorld
{
protected:
    // The game must be booted before the scene is built. BootGame() chooses a level, and with one
    // chosen the level waits for its start instead of beginning its own countdown.
    void SetUp() override
    {
        BootGame();
        const std::string goal(SRResources::Templates::Elements::BallGoal().Path());
        // The turntable is kinematic and has no gravity, so its animation is the only thing that
        // moves it. The ball carries a gravity multiplier of 2 so that the test can tell that the
        // reset applies the authored value.
        Build(R"({"objects": [
            {"id": 1, "template": ")" +
              goal + R"(", "name": "Goal", "position": [20, 0, 0]},
            {"name": "Level", "components": [{"type": "Level", "fields": {"m_ballGoalDatas": [
                {"m_ballGoal": {"ref": 1}, "m_capacity": 1}]}}]},
            {"name": "Crate", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2],
             "components": [{"type": "ResetTransformWithLevelReset"}]},
            {"name": "SceneBall", "layer": "Ball", "position": [-3, 4, 0], "rotation": [0, 0, 45],
             "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "fields": {"m_radius": 0.2}},
                            {"type": "Ball"}, {"type": "ResetABall", "fields": {"m_gravityMultiplier": 2}}]},
            {"name": "Turntable", "position": [5, 0, 0],
             "components": [{"type": "Rigidbody", "fields": {"m_isKinematic": true, "m_useGravity": false}},
                            {"type": "BoxCollider"},
                            {"type": "RigidBodyRotateRotateAnimation", "fields": {
                                "m_target": [0, 90, 0], "m_duration": 1, "m_loopType": "Yoyo"}}]}]})");
        level = Find<Level>("Level");
        ASSERT_NE(level, nullptr);
    }
    // Yaw in degrees. The object must exist, as the lookup is not checked. A heading just below
    // zero can read as nearly 360, so callers compare with that wrap in mind.
    float Yaw(std::string_view name) { return world.Find(name)->GetTransform().EulerAngles().y; }

    Level* level = nullptr;
};

TEST_F(LevelResetHelperTest, ARestartPutsMovedObjectsBackInTheirAuthoredLocalPose)
{
    Transform& crate = world.Find("Crate")->GetTransform();
    crate.SetLocalPosition({9, 9, 9});
    crate.SetLocalEulerAngles({10, 20, 30});
    crate.SetLocalScale({0.5f, 1, 1});
    level->Reset();
    EXPECT_LT(Vector3::Distance(crate.LocalPosition(), {1, 2, 3}), 1e-5f);
    // Compares the angle between the rotations, because one rotation can be written as different
    // Euler angles.
    EXPECT_LT(Quaternion::Angle(crate.LocalRotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
    EXPECT_LT(Vector3::Distance(crate.LocalScale(), {2, 2, 2}), 1e-5f);
}

TEST_F(LevelResetHelperTest, ASceneBallComesBackAtRestAndFallsInTheNextStep)
{
    Ball* ball = Find<Ball>("SceneBall");
    ASSERT_NE(ball, nullptr);
    Run(0.5f);
    EXPECT_LT(ball->GetTransform().Position().y, 3.5f) << "it fell during the attempt";
    // Releasing the ball deactivates its object, so the reset has to activate it again as well as
    // move it.
    BallController::Current()->Release(*ball); // caught by a goal
    ASSERT_FALSE(ball->GetGameObject().ActiveSelf());

    level->Reset();
    EXPECT_TRUE(ball->GetGameObject().ActiveSelf()) << "the reset shows the scene ball again";
    EXPECT_LT(Vector3::Distance(ball->GetTransform().Position(), {-3, 4, 0}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(ball->GetTransform().Rotation(), Quaternion::Euler(0, 0, 45)), 0.01f);
    // Checked before any step: speed gathered in the earlier fall must be gone, or the ball would
    // leave its start already moving.
    EXPECT_LT(ball->RigidBody()->Velocity().Magnitude(), 1e-5f);
    EXPECT_FLOAT_EQ(ball->GravityMultiplier(), 2.0f);
    Step();
    EXPECT_LT(ball->RigidBody()->Velocity().y, 0.0f) << "it starts to fall with the first step";
}

TEST_F(LevelResetHelperTest, ARotatingBodyTurnsBackAndForthDuringPlayWithItsSlideSounds)
{
    // Drops the sounds recorded while the scene was set up, so that the first two plays below
    // belong to the rotation.
    TakePlays();
    Run(0.5f);
    EXPECT_NEAR(Yaw("Turntable"), 0.0f, 0.01f) << "still until gameplay starts";
    level->StartGameplay();
    Run(1.0f);
    EXPECT_NEAR(Yaw("Turntable"), 90.0f, 1.0f) << "a quarter turn about its vertical axis in 1 s";
    Run(1.0f);
    const float back = Yaw("Turntable");
    EXPECT_TRUE(back < 1.0f || back > 359.0f) << "and back in the next second, got " << back;
    const std::vector<std::string> plays = TakePlays();
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays[0], "ElementSlide") << "leaving the start";
    EXPECT_EQ(plays[1], "ElementSlideBack") << "turning back";

    // Two passes are complete here, so another half second leaves the turntable in the middle of
    // its third. The reset therefore has to stop a rotation under way, not one resting at its
    // start.
    Run(0.5f);
    level->Reset();
    EXPECT_NEAR(Yaw("Turntable"), 0.0f, 0.01f) << "a reset puts it back";
    EXPECT_FALSE(Find<RigidBodyRotateRotateAnimation>("Turntable")->IsRotating());
    Run(0.5f);
    EXPECT_NEAR(Yaw("Turntable"), 0.0f, 0.01f) << "and it stays until the next gameplay start";
}

TEST_F(LevelResetHelperTest, EveryPassAddsItsWholeTurnHoweverLarge)
{
    // Yaw after whole seconds of play (one pass a second): each pass adds m_target about the
    // body's own axes, so large turns go the long way round and incremental loops keep adding.
    const struct
    {
        const char* name;
        float yaw;
        const char* loopType;
        // Passes speed up and slow down rather than turn evenly. The full turn is at 45 degrees
        // after a quarter of its time, an eighth of 360, at 180 halfway and at 315 after three
        // quarters.
        std::vector<std::pair<float, float>> expected; // seconds of play, yaw
    } cases[] = {
        {"ThreeQuarterTurn", 270.0f, "Yoyo", {{0.5f, 135.0f}, {1.0f, 270.0f}, {1.5f, 135.0f}, {2.0f, 0.0f}}},
        {"FullTurn", 360.0f, "Restart", {{0.25f, 45.0f}, {0.5f, 180.0f}, {0.75f, 315.0f}}},
        {"Ratchet", 90.0f, "Incremental", {{1.0f, 90.0f}, {2.0f, 180.0f}, {2.5f, 225.0f}, {3.0f, 270.0f}}},
    };
    std::string objects;
    for (const auto& c : cases)
    {
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + c.name +
                   R"(", "position": [0, 10, 0], "components": [
            {"type": "Rigidbody", "fields": {"m_isKinematic": true, "m_useGravity": false}},
            {"type": "RigidBodyRotateRotateAnimation", "fields": {"m_target": [0, )" +
                   std::to_string(c.yaw) + R"(, 0], "m_duration": 1, "m_loopType": ")" + c.loopType +
                   R"("}}]})";
    }
    Build(R"({"objects": [)" + objects + "]}");
    level->StartGameplay();
    float played = 0.0f;
    for (float at : {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
    {
        // Runs only the time since the last sample, so all bodies share one timeline. From 0.75 to
        // 1.0 this is 0.25 s, or 15 frames.
        Run(at - played);
        played = at;
        for (const auto& c : cases)
        {
            for (const auto& [seconds, yaw] : c.expected)
            {
                // Exact comparison is sound here because both sides come from the same literals,
                // which are exact in binary.
                if (seconds == at)
                {
                    // Brings the difference into -180 to 180, so that a yaw of 359 against an
                    // expected 0 counts as -1 and not as 359.
                    const float delta = std::remainder(Yaw(c.name) - yaw, 360.0f);
                    // Mid-pass a step's timing is worth several degrees; the wrong way is 90 or more.
                    EXPECT_NEAR(delta, 0.0f, 12.0f) << c.name << " after " << at << " s: yaw " << Yaw(c.name);
                }
            }
        }
    }
}

} // namespace
} // namespace tw::test
