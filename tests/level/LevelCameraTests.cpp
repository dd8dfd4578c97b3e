/*
 * Drives a level's camera rig through its choice of variant, quality and AR switches, the opening
 * tween and the slow-motion finish. MakeLevel sets the screen and AR state, boots the game on
 * first use and builds the rig from JSON, filling the pointers the tests work with. Tests then act
 * on the level or its game camera, advance real time with Run, and read pose, field of view, time
 * scale and input lock. Those that loop over cases call RemoveLevel before building the next
 * level.
 */
#include "LevelPartsWorld.h"
#include "ar/AR.h"
#include "ar/ARSystemManager.h"
#include "elements/InteractiveElementController.h"
#include "game/GameController.h"
#include "level/EndOfLevelSequence.h"
#include "level/LevelCamera.h"
#include "level/LevelCameras.h"
#include "platform/ar/ARPlatform.h"
#include "platform/ar/SimulatedARPlatform.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/Camera.h"
#include "platform/render/PostEffects.h"

namespace tw::test
{
namespace
{

// The three fields of view differ, so a reading tells which viewpoint or variant is in effect, and
// a value between 40 and 55 means the opening tween is under way.
constexpr float INTRO_FOV = 40.0f;
constexpr float GAME_FOV = 55.0f;
constexpr float TABLET_GAME_FOV = 65.0f;
const Vector3 INTRO_POSITION{0, 12, -20};
const Vector3 GAME_POSITION{0, 6, -10};
// Pitched down 25 degrees; the tests compare the camera's rotation with this to see that it has
// returned to rest.
const Vector3 GAME_ANGLES{25, 0, 0};

// A level whose camera rig has the two viewpoints, each with a phone and a tablet variant; every
// variant carries FXAA and post effects.
class LevelCameraTest : public LevelPartsWorld
{
protected:
    void MakeLevel(int screenWidth, int screenHeight, bool arOn = false)
    {
        // Set before the level is built, because the rig chooses between its variants by the
        // screen's shape.
        Screen::SetSize(screenWidth, screenHeight);
        // The game is booted once per test; later cases in a loop reuse it and replace only the
        // level.
        if (!game)
        {
            // AR runs on the simulated session; the boot's manager checks its availability.
            ARPlatform::Install(std::make_unique<SimulatedARPlatform>());
            BootGame();
            ar = GameController::Instance()->ARManager();
        }
        // Switched before the build, so a level made with arOn finds AR already running when it
        // loads.
        SetAR(arOn);
        // Writes one camera object as JSON. The Camera component takes the object's id plus one,
        // so variant 200 holds camera 201, which the Game viewpoint names as its standard one; ids
        // therefore need a gap between variants.
        const auto variant = [](int id, const char* name, const Vector3& p, const Vector3& angles, float fov)
        {
            return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"position\": [" +
                   std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
                   "], \"rotation\": [" + std::to_string(angles.x) + "," + std::to_string(angles.y) + "," +
                   std::to_string(angles.z) + "], \"components\": [{\"id\": " + std::to_string(id + 1) +
                   ", \"type\": \"Camera\", \"fields\": {\"m_fieldOfView\": " + std::to_string(fov) +
                   "}}, {\"type\": \"Antialiasing\"}, {\"type\": \"PostEffects\"}]}";
        };
        // The rig refers to the viewpoints by object id, 10 and 20, while each viewpoint refers to
        // its variants by Camera component id, such as 101 and 111.
        Build(R"({"objects": [{"name": "Level", "components": [{"type": "Level"}], "children": [
            {"name": "Cameras", "components": [{"type": "LevelCameras", "fields": {
                "m_introCamera": {"ref": 10}, "m_gameCamera": {"ref": 20}}}], "children": [
              {"id": 10, "name": "Intro", "components": [{"id": 11, "type": "LevelCamera", "fields": {
                  "m_standard": {"ref": 101}, "m_iPad": {"ref": 111}}}], "children": [)" +
              variant(100, "IntroPhone", INTRO_POSITION, {10, 0, 0}, INTRO_FOV) + "," +
              variant(110, "IntroTablet", INTRO_POSITION + Vector3{0, 2, -2}, {10, 0, 0}, INTRO_FOV) + R"(]},
              {"id": 20, "name": "Game", "components": [{"id": 21, "type": "LevelCamera", "fields": {
                  "m_standard": {"ref": 201}, "m_iPad": {"ref": 211}}}], "children": [)" +
              variant(200, "GamePhone", GAME_POSITION, GAME_ANGLES, GAME_FOV) + "," +
              variant(210, "GameTablet", GAME_POSITION + Vector3{0, 1, -3}, GAME_ANGLES, TABLET_GAME_FOV) +
              "]}]}]}]}");
        level = Find<Level>("Level");
        ASSERT_NE(level, nullptr);
        cameras = level->Cameras();
        ASSERT_NE(cameras, nullptr) << "the level finds its camera rig among its children";
    }
    // Objects of the rig by name, inactive ones included.
    GameObject* Named(std::string_view name) { return Search(level->GetTransform(), name); }
    // Searches depth first, starting with the given object, and returns the first match or null.
    // It walks the children directly, so switched-off variants are found too.
    static GameObject* Search(const Transform& from, std::string_view name)
    {
        if (from.GetGameObject().Name() == name)
        {
            return &from.GetGameObject();
        }
        for (const Transform* child : from.Children())
        {
            if (GameObject* found = Search(*child, name))
            {
                return found;
            }
        }
        return nullptr;
    }
    // Gives null both for an unknown name and for an object without the component.
    template <typename T> T* ComponentOf(std::string_view name)
    {
        GameObject* object = Named(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    Camera* CameraOf(std::string_view name) { return ComponentOf<Camera>(name); }
    static BallController* pool() { return BallController::Current(); }
    // Leaves the world ready for the next case of a table.
    void RemoveLevel()
    {
        // The destruction is completed by the step that follows. The level and cameras pointers
        // are stale from then on, until MakeLevel fills them again.
        Object::Destroy(&level->GetGameObject());
        Step();
        // AR is left off, so the next case starts from the same state whatever this one used.
        SetAR(false);
    }

    // Does nothing before the first boot or when AR is already in the requested state, so it can
    // be called without checking first.
    void SetAR(bool on)
    {
        if (!ar || on == ar->AREnabled())
        {
            return;
        }
        if (on)
        {
            ASSERT_TRUE(ar->StartARSession());
        }
        else
        {
            ar->FinishARSession();
        }
    }

    // The installed platform is global, so it is removed to keep the simulated session out of
    // later tests.
    void TearDown() override { ARPlatform::Install(nullptr); }

    Level* level = nullptr;
    LevelCameras* cameras = nullptr;
    // Null until the first MakeLevel has booted the game; SetAR relies on that.
    ARSystemManager* ar = nullptr;
};

TEST_F(LevelCameraTest, TheScreenShapeChoosesThePhoneOrTabletVariant)
{
    struct Case
    {
        const char* rule;
        int width;
        int height;
        const char* active;
        const char* inactive;
    };
    // 1024 by 768 is a ratio of 1.33 and 1280 by 720 is 1.78, so the two cases fall on either side
    // of the choice.
    const Case cases[] = {{"a 4:3 tablet uses the iPad variant", 1024, 768, "GameTablet", "GamePhone"},
                          {"a 16:9 phone uses the standard variant", 1280, 720, "GamePhone", "GameTablet"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        MakeLevel(c.width, c.height);
        LevelCamera* gameCamera = cameras->Game();
        EXPECT_EQ(gameCamera->Active(), CameraOf(c.active));
        EXPECT_EQ(level->GetEndOfLevelSequence()->GetCamera(), CameraOf(c.active))
            << "the end-of-level sequence works with the game viewpoint's active camera";
        // ActiveSelf reads the object's own flag, so the variants can be told apart although their
        // parent viewpoint is itself switched off.
        EXPECT_FALSE(Named(c.inactive)->ActiveSelf());
        EXPECT_FALSE(Named("Game")->ActiveSelf()) << "the level opens on the intro viewpoint";
        EXPECT_TRUE(Named("Intro")->ActiveSelf());
        RemoveLevel();
    }
}

TEST_F(LevelCameraTest, QualitySwitchesReachBothVariantsIncludingTheInactiveOne)
{
    MakeLevel(1280, 720);
    for (const char* name : {"GamePhone", "GameTablet"})
    {
        // Both variants must have received the quality setting at load, not just the one this
        // screen uses.
        EXPECT_EQ(ComponentOf<PostEffects>(name)->Settings().quality, PostEffectQuality::Fastest) << name;
    }
    quality->SetAntiAliasingEnabled(false);
    quality->SetAdditionalPostFxEnabled(false);
    for (const char* name : {"GamePhone", "GameTablet", "IntroPhone", "IntroTablet"})
    {
        EXPECT_FALSE(ComponentOf<Antialiasing>(name)->Enabled()) << name;
        EXPECT_FALSE(ComponentOf<PostEffects>(name)->Enabled()) << name;
    }
    // Only antialiasing is switched back on, which shows that the two switches do not affect one
    // another.
    quality->SetAntiAliasingEnabled(true);
    EXPECT_TRUE(ComponentOf<Antialiasing>("GameTablet")->Enabled());
    EXPECT_FALSE(ComponentOf<PostEffects>("GameTablet")->Enabled());
}

TEST_F(LevelCameraTest, ARModeSwitchesTheCameraComponentsOff)
{
    // AR is on before the level loads, so the cameras must read the current state at start and not
    // just react to later changes.
    MakeLevel(1280, 720, true);
    ASSERT_TRUE(AR::Enabled());
    for (const char* name : {"GamePhone", "GameTablet"})
    {
        EXPECT_FALSE(CameraOf(name)->Enabled()) << "AR on at load: " << name;
    }
    SetAR(false);
    EXPECT_FALSE(AR::Enabled());
    // Leaving AR must not simply enable every camera: the variant this screen does not use has to
    // stay off.
    EXPECT_TRUE(CameraOf("GamePhone")->Enabled()) << "switching AR off enables the active variant";
    EXPECT_FALSE(CameraOf("GameTablet")->Enabled()) << "only the active variant";
    SetAR(true);
    EXPECT_FALSE(CameraOf("GamePhone")->Enabled());
}

TEST_F(LevelCameraTest, TheStartTweenGlidesFromTheIntroFramingToTheGamePoseOverFourSeconds)
{
    MakeLevel(1280, 720);
    int countdowns = 0;
    ScopedConnection countdown = Level::OnCountdownStart.Subscribe([&countdowns](Level&) { ++countdowns; });
    int completed = 0;
    level->TweenToGameCameraAndThenStartCountdown([&completed] { ++completed; });

    // The opening move is made by the game viewpoint's camera, which first takes over the intro
    // pose and field of view, so the switch of viewpoints does not show as a jump.
    Camera* view = CameraOf("GamePhone");
    EXPECT_TRUE(Named("Game")->ActiveSelf());
    EXPECT_FALSE(Named("Intro")->ActiveSelf()) << "the intro viewpoint stays off";
    EXPECT_LT(Vector3::Distance(view->GetTransform().Position(), INTRO_POSITION), 1e-4f)
        << "the view starts exactly at the intro framing";
    EXPECT_FLOAT_EQ(view->FieldOfView(), INTRO_FOV);

    // The checks come at 0.95 s and 1.05 s, just before and just after the countdown is due.
    Run(0.95f);
    EXPECT_EQ(countdowns, 0);
    Run(0.1f);
    EXPECT_EQ(countdowns, 1) << "the countdown starts 1 s into the camera tween";
    EXPECT_EQ(completed, 1);
    // The callback and countdown arrive at 1 s while the camera travels for 4 s, so it must still
    // be away from the game pose here.
    const float midway = Vector3::Distance(view->GetTransform().Position(), GAME_POSITION);
    EXPECT_GT(midway, 0.01f) << "still moving";
    EXPECT_GT(view->FieldOfView(), INTRO_FOV);
    EXPECT_LT(view->FieldOfView(), GAME_FOV);

    // Brings the total to 3.95 s, and the next run to 4.05 s, so the end of the tween is caught
    // within a tenth of a second.
    Run(2.9f);
    EXPECT_TRUE(cameras->Game()->IsTweening()) << "the tween lasts 4 s";
    Run(0.1f);
    EXPECT_FALSE(cameras->Game()->IsTweening());
    EXPECT_LT(Vector3::Distance(view->GetTransform().Position(), GAME_POSITION), 1e-4f);
    EXPECT_LT(Quaternion::Angle(view->GetTransform().Rotation(), Quaternion::Euler(GAME_ANGLES)), 0.01f);
    EXPECT_FLOAT_EQ(view->FieldOfView(), GAME_FOV);
}

TEST_F(LevelCameraTest, ANewTweenDropsTheCallbackOfTheOneItReplaces)
{
    MakeLevel(1280, 720);
    LevelCamera* gameCamera = cameras->Game();
    int first = 0;
    int second = 0;
    gameCamera->ZoomToTarget({0, 0, 0}, 20.0f, 1.0f, true, [&first] { ++first; });
    // Stops halfway through the one-second zoom, so its callback has not run when the second tween
    // takes over.
    Run(0.5f);
    gameCamera->TweenToResetPosition(1.0f, [&second] { ++second; });
    // Long enough for both tweens to have ended, so a callback kept from the first would have
    // fired by now.
    Run(2.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(gameCamera->Active()->FieldOfView(), GAME_FOV);
}

// The slow-motion finish on the game camera, with and without AR.
TEST_F(LevelCameraTest, EndOfLevelSequenceSlowsZoomsAndReturns)
{
    struct Case
    {
        const char* rule;
        bool zoom;
        bool arOn;
        float slowedScale;
    };
    const Case cases[] = {{"zoom and slow motion", true, false, 0.1f},
                          {"no zoom: only time slows", false, false, 0.25f},
                          {"AR mode zooms but leaves the time scale alone", true, true, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        MakeLevel(1280, 720, c.arOn);
        EndOfLevelSequence* sequence = level->GetEndOfLevelSequence();
        Camera* view = CameraOf("GamePhone");
        InteractiveElementController* input = InteractiveElementController::Instance();
        // Unlocked by hand first, so the lock seen after the start must come from the sequence.
        input->SetInputLocked(false);
        const Vector3 target{3, 0, 0};

        // The ball is emitted at the target point, so the direction the camera should face can be
        // worked out from that point.
        level->StartEndOfLevelSequence(*pool()->Emit(target, Vector3::Zero(), nullptr, nullptr, 0.0f), 0.25f,
                                       c.zoom);
        EXPECT_FLOAT_EQ(Time::TimeScale(), c.arOn ? 1.0f : 0.25f);
        EXPECT_TRUE(input->InputLocked()) << "the finish locks the player's input";
        EXPECT_TRUE(sequence->SequenceActive());
        Run(1.5f); // real seconds: the zoom does not slow with the world
        if (c.zoom)
        {
            EXPECT_NEAR(view->FieldOfView(), EndOfLevelSequence::ZOOMED_FOV, 1e-3f);
            const Vector3 toTarget = (target - view->GetTransform().Position()).Normalized();
            // For two unit vectors a dot product above 0.9999 means less than about 0.8 degrees
            // apart.
            EXPECT_GT(Vector3::Dot(view->GetTransform().Forward(), toTarget), 0.9999f) << "looks at the ball";
        }
        else
        {
            EXPECT_FLOAT_EQ(view->FieldOfView(), GAME_FOV);
        }

        // Speed returns to normal at once, but the camera takes its time, so field of view and
        // rotation are checked only after the run below.
        level->HandleLevelEnd();
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(sequence->SequenceActive());
        Run(2.5f);
        EXPECT_NEAR(view->FieldOfView(), GAME_FOV, 1e-3f) << "back over 2.5 s";
        EXPECT_LT(Quaternion::Angle(view->GetTransform().Rotation(), Quaternion::Euler(GAME_ANGLES)), 0.01f);
        // The lock outlives the sequence: neither its end nor the camera's return gives input
        // back.
        EXPECT_TRUE(input->InputLocked()) << "only the next countdown unlocks input";

        RemoveLevel();
    }
}

TEST_F(LevelCameraTest, EndOfLevelSequenceEndsAfterFiveRealSecondsAndResetsAtOnce)
{
    MakeLevel(1280, 720);
    EndOfLevelSequence* sequence = level->GetEndOfLevelSequence();
    Camera* view = CameraOf("GamePhone");
    Ball* ball = pool()->Emit({3, 0, 0}, Vector3::Zero(), nullptr, nullptr, 0.0f);

    // Starts at the default slowed scale; the second call asks for 0.5 so that, had it been
    // accepted, the time scale would show it.
    level->StartEndOfLevelSequence(*ball, EndOfLevelSequence::DEFAULT_SLOWED_TIME_SCALE, true);
    level->StartEndOfLevelSequence(*ball, 0.5f, true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f) << "a second start while active does nothing";
    // 4.9 s and then 5.1 s in total, around the limit. At a time scale of 0.1 only about half a
    // second passes in the world, so a limit counted in world time would not be reached.
    Run(4.9f);
    EXPECT_TRUE(sequence->SequenceActive());
    Run(0.2f);
    EXPECT_FALSE(sequence->SequenceActive()) << "a wrong prediction ends after 5 s of real time";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    // Once the first sequence has ended, a new one may start; the half second that follows leaves
    // the zoom unfinished when the reset comes.
    level->StartEndOfLevelSequence(*ball, 0.1f, true);
    Run(0.5f);
    // Unlike a level end, which lets the camera glide back, a reset must put it in place without
    // any step in between.
    level->Reset();
    EXPECT_FALSE(sequence->SequenceActive());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(view->FieldOfView(), GAME_FOV) << "a reset restores the camera at once";
    EXPECT_LT(Quaternion::Angle(view->GetTransform().Rotation(), Quaternion::Euler(GAME_ANGLES)), 0.01f);
    // Waits longer than the zoom and the sequence's own limit, so a timer or tween that survived
    // the reset would have acted by now.
    Run(5.0f);
    EXPECT_FLOAT_EQ(view->FieldOfView(), GAME_FOV) << "nothing left running moves the camera afterwards";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

} // namespace
} // namespace tw::test
