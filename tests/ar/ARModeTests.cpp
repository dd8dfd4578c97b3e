/*
 * Boots the game on a simulated AR platform, or on none, and plays AR mode through: starting a
 * session, finding the floor, moving, scaling and turning the level by touch, and leaving by Done,
 * Back or a failure. Boot comes first in each test, since it fills the pointers the helpers read.
 * Time moves in fixed frames of the world, so waiting means stepping frames, and touches enter
 * through the input system just before such a step. The results are read from the AR components,
 * the UI, the cameras and the captured log; one test also reads rendered pixels back.
 */
#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARRaycaster.h"
#include "ar/ARSetupController.h"
#include "ar/ARSetupScreen.h"
#include "ar/ARSystemManager.h"
#include "ar/DrawBounds.h"
#include "ar/FindFloorInLevels.h"
#include "ar/HideIfARNotSupported.h"
#include "ar/PeopleOcclusionPostEffect.h"
#include "ar/SessionOriginSceneMarker.h"
#include "ar/SimulateARHit.h"
#include "ar/ToggleARButton.h"
#include "ar/VisibilityTracker.h"
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/SceneData.h"
#include "device/DeviceQuality.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "game/SRScenes.h"
#include "level/Level.h"
#include "level/LevelCamera.h"
#include "level/LevelCameras.h"
#include "platform/ar/ARPlatform.h"
#include "platform/ar/ARSessionOrigin.h"
#include "platform/ar/ARSimulatedRoom.h"
#include "platform/ar/SimulatedARPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/input/GestureDispatcher.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "ui/Flipbook.h"
#include "ui/Popups.h"
#include "ui/UIController.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// The simulated time of one world step, whatever the real time it takes: durations below are frame
// counts, not waits on a clock.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const Vector2 CENTRE{WIDTH * 0.5f, HEIGHT * 0.5f};

// The game booted on a platform of the test's choice, with a level scene loaded: the AR mode's
// scenarios run on it as a player would go through them.
class ARModeTest : public ::testing::Test
{
protected:
    // A null platform stands for a device without AR. The function returns void because the ASSERT
    // macros need that; a failed one leaves Boot, not the calling test.
    void Boot(std::unique_ptr<ARPlatform> platform, const char* scene = "L01_01")
    {
        RegisterGameTypes();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        world.MakeCurrent();
        std::vector<std::string> scenes;
        for (const auto& entry : SRScenes::Entries())
        {
            scenes.emplace_back(entry.Name());
        }
        world.SetSceneList(std::move(scenes));
        SceneLoader::Install(world);
        // The screen, the camera and the gestures each hold their own copy of the size. They must
        // agree, because the tests compare projected marker positions with the touch positions
        // they send, both in pixels.
        Screen::SetSize(WIDTH, HEIGHT);
        Camera::SetScreenSize(WIDTH, HEIGHT);
        GestureRecognizer::SetScreenSize(WIDTH, HEIGHT);
        // The typed pointer has to be taken before Install, as the move below empties the
        // unique_ptr. sim does not own the platform, and it stays null when no simulated one was
        // passed.
        if (auto* simulated = dynamic_cast<SimulatedARPlatform*>(platform.get()))
        {
            simulated->SetReadsInput(false);
            sim = simulated;
        }
        ARPlatform::Install(std::move(platform));
        game = GameController::Instance();
        // Loading needs frames to progress. At most 60 are given, one simulated second, so a load
        // that never ends fails the assertion below instead of hanging the run.
        for (int i = 0; i < 60 && !game->Loaded(); ++i)
        {
            Step();
        }
        ASSERT_TRUE(game->Loaded());
        ar = game->ARManager();
        ASSERT_NE(ar, nullptr);
        ui = game->GetUIController();
        // The level the player chose, as the level select sets it, so the intro after the setup
        // shows and reloads it.
        for (const auto& area : game->GetGameData()->Areas())
        {
            // The test of area inside the loop condition skips a null entry in the list of areas.
            for (int slot = 0; area && slot < static_cast<int>(area->Levels().size()); ++slot)
            {
                const auto level = area->SharedLevel(slot);
                if (level && level->GetSceneData() && level->GetSceneData()->Scene().Name == scene)
                {
                    game->SetLevel(level);
                }
            }
        }
        world.LoadScene(scene);
        Step(3);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Step(FRAME);
        }
    }
    // Rounds to the nearest frame, because the float quotient can land just under a whole number
    // and truncation would then lose a frame. Two seconds give 120 frames, 1.8 seconds 108.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / FRAME))); }

    // Starts a session and shows the setup screen, as the AR toggle does once the camera is
    // authorised; runs until the floor has been found (or `seconds`).
    void EnterSetup(float seconds = 2.0f)
    {
        ASSERT_TRUE(ar->StartARSession());
        ui->ShowScreen(UIController::ScreenType::ARSetup);
        Run(seconds);
    }
    ARComponents* Components() const { return ar->Components(); }
    GameObject* Marker() const { return Components()->SetupController()->Marker(); }
    Vector3 MarkerOnScreen() const
    {
        // The result is in pixels, the unit of CENTRE and of the touches, so marker and finger can
        // be compared directly.
        return Camera::Main()->WorldToScreenPoint(Marker()->GetTransform().Position());
    }
    ARSetupScreen* SetupScreen() const
    {
        // A missing screen stays null through the cast, so the tests assert the result before they
        // press anything on it.
        return static_cast<ARSetupScreen*>(ui->FindScreen(UIController::ScreenType::ARSetup));
    }
    Camera* LevelGameCamera() const
    {
        // Any missing link, be it the level, its cameras or the game camera, gives null. The tests
        // assert on that before they ask whether the camera is enabled.
        Level* level = game->CurrentLevel();
        LevelCameras* cameras =
            level ? level->GetGameObject().GetComponentInChildren<LevelCameras>() : nullptr;
        return cameras && cameras->Game() ? cameras->Game()->Active() : nullptr;
    }

    // One frame of touches (positions in pixels).
    void Touch(const std::vector<InputEvent>& events)
    {
        // All events are handled before the single step, so two fingers passed together go down,
        // move or lift within the same frame. One step per finger would show the gestures a state
        // with just one of them moved.
        for (const InputEvent& e : events)
        {
            InputSystem::Current().Handle(e);
        }
        Step();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 20)
    {
        // The finger is left down at the end, so that a test can go on with the same drag; the
        // caller sends the TouchUp. From the centre to 40 pixels right in 4 steps, it moves 10
        // pixels a frame.
        Touch({InputEvent::TouchDown(1, from)});
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Touch({InputEvent::TouchMove(1, from + (to - from) * t)});
        }
    }
    // Two fingers about the centre, at half-distance r, their line turned by `degrees`.
    void Pair(InputEvent (*make)(std::int64_t, Vector2), float r, float degrees)
    {
        // The fingers mirror each other about CENTRE, so their midpoint stays put and a pinch or
        // twist brings no shift with it. With r = 100 and 0 degrees they are at x 540 and 740, 200
        // pixels apart.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vector2 arm(r * std::cos(a), r * std::sin(a));
        Touch({make(1, CENTRE - arm), make(2, CENTRE + arm)});
    }

    // Members are destroyed in reverse order, so this one goes last, after the world and all that
    // lives in it. systems is built from world and must stay declared after it. The raw pointers
    // below own nothing and are null until Boot sets them.
    test::GameStateGuard guard;
    test::LogCapture log;
    World world;
    GameSystems systems = GameWorldBuilder(world).Build();
    GameController* game = nullptr;
    ARSystemManager* ar = nullptr;
    UIController* ui = nullptr;
    SimulatedARPlatform* sim = nullptr;
};

TEST_F(ARModeTest, TheUnsupportedPlatformLogsItsCheckAndHidesTheToggle)
{
    Boot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ARSystemManager - Checking availability: None"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ARSystemManager - Availability: Unsupported"));
    GameObject* toggle = world.CreateObject("ARToggle");
    toggle->AddComponent<HideIfARNotSupported>();
    Step();
    EXPECT_FALSE(toggle->ActiveSelf()) << "no AR, no toggle";
    // Drops what booting logged, so that the count of one belongs to the refused session alone.
    log.Clear();
    EXPECT_FALSE(ar->StartARSession()) << "a session that cannot start";
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_FALSE(AR::Enabled());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ARModeTest, PlacesTheLevelOnTheFloorAndDragPinchAndTwistAdjustIt)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ARSystemManager - Availability: Ready"));
    ASSERT_TRUE(ar->StartARSession());
    EXPECT_TRUE(AR::Enabled());
    ASSERT_NE(LevelGameCamera(), nullptr);
    EXPECT_FALSE(LevelGameCamera()->Enabled()) << "the level camera is off in AR mode";
    ui->ShowScreen(UIController::ScreenType::ARSetup);
    // One frame is too short to find the floor; the two seconds after it are enough. Checking both
    // shows that the location becomes valid through detection and not merely by opening the
    // screen.
    Step();
    EXPECT_FALSE(Components()->HasValidLocation()) << "no floor yet";
    Run(2.0f);
    ASSERT_TRUE(Components()->HasValidLocation()) << "the floor was found";
    Vector3 onScreen = MarkerOnScreen();
    EXPECT_NEAR(onScreen.x, CENTRE.x, 1.0f) << "the marker sits where the screen centre meets the floor";
    EXPECT_NEAR(onScreen.y, CENTRE.y, 1.0f);
    EXPECT_NEAR(Components()->ReferenceLocation().y, 0.0f, 1e-4f) << "on the floor of the room";

    Drag(CENTRE, CENTRE + Vector2(40.0f, 0.0f), 4); // the drag begins past 0.2 units (14 pixels)
    // Measured once the drag is under way, because the marker need not follow the finger before
    // the threshold is passed. From here on the distances moved are compared, not the positions.
    const Vector3 grabbed = MarkerOnScreen();
    // The finger goes from 50 to 200 pixels right of the centre in 16 moves. Seen from the 40
    // pixels where the marker was measured, that is 160, and the marker has to cover the same
    // distance on the screen.
    for (int i = 1; i <= 16; ++i)
    {
        Touch({InputEvent::TouchMove(1, CENTRE + Vector2(40.0f + 10.0f * static_cast<float>(i), 0.0f))});
    }
    onScreen = MarkerOnScreen();
    EXPECT_NEAR(onScreen.x - grabbed.x, 160.0f, 1.0f)
        << "the marker keeps its offset from the dragging finger";
    EXPECT_NEAR(onScreen.y, grabbed.y, 1.0f);
    Touch({InputEvent::TouchUp(1, CENTRE + Vector2(200.0f, 0.0f))});
    Step();

    EXPECT_FLOAT_EQ(Components()->Scale(), ARSystemManager::DEFAULT_ORIGIN_SCALE);
    // The place in the room after the drag, kept to show further down that the pinch does not move
    // it.
    const Vector3 placed = Components()->ReferenceLocation();
    // The half-distance grows from 100 to 200, so the fingers go from 200 to 400 pixels apart.
    // That ratio of 2 divides the scale by 2.
    Pair(InputEvent::TouchDown, 100.0f, 0.0f);
    for (float r : {120.0f, 150.0f, 180.0f, 200.0f})
    {
        Pair(InputEvent::TouchMove, r, 0.0f);
    }
    Pair(InputEvent::TouchUp, 200.0f, 0.0f);
    Step();
    EXPECT_NEAR(Components()->Scale(), ARSystemManager::DEFAULT_ORIGIN_SCALE / 2.0f, 0.5f)
        << "spreading twice as far halves the scale: the level shows twice as large";
    // Compared in the room's coordinates: the scale relates room to world, so world positions from
    // before and after the pinch could not be compared directly.
    const Vector3 after =
        ar->Components()->SessionOrigin()->WorldToSession(Marker()->GetTransform().Position());
    EXPECT_NEAR(Vector3::Distance(after, placed), 0.0f, 1e-3f) << "the level keeps its spot in the room";

    // The half-distance stays at 150 throughout, so this is a twist with no pinch in it. Turning
    // the fingers by +30 degrees gives a rotation of -30, since the two count in opposite
    // directions.
    Pair(InputEvent::TouchDown, 150.0f, 0.0f);
    for (float degrees : {5.0f, 15.0f, 30.0f})
    {
        Pair(InputEvent::TouchMove, 150.0f, degrees);
    }
    Pair(InputEvent::TouchUp, 150.0f, 30.0f);
    Step();
    EXPECT_NEAR(Components()->RotationY(), -30.0f, 0.1f) << "an anticlockwise twist of 30 degrees";

    ASSERT_NE(SetupScreen(), nullptr);
    SetupScreen()->OnDonePressed();
    Run(2.0f);
    EXPECT_EQ(ui->CurrentScreen(), UIController::ScreenType::LevelIntro) << "Done returns to the level intro";
    EXPECT_TRUE(AR::Enabled()) << "in AR mode";
    EXPECT_TRUE(Components()->HasValidLocation()) << "with the placement kept";
    EXPECT_FALSE(ar->DisplayARHelpers());
    EXPECT_EQ(GestureDispatcher::Current().GestureCount(), 0) << "the setup's gestures are gone";
    // This test never clears the log, so the loop covers everything since the boot, the way out of
    // the setup included.
    for (const auto& entry : log.Entries())
    {
        EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    }
}

TEST_F(ARModeTest, ScalingStopsAtItsLimits)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    EnterSetup();
    // Spreading the fingers lowers the scale and closing them raises it, so a spread of 8 runs
    // into the lower limit of 1 and a spread of 1/8 into the upper limit of 400. The second round
    // starts from where the first one ended.
    for (const auto& [spread, limit] : {std::pair{8.0f, 1.0f}, std::pair{1.0f / 8.0f, 400.0f}})
    {
        // One gesture cannot cross the whole range of 1 to 400, as it changes the distance by a
        // factor of 8. Three would do (8 * 8 * 8 = 512); the rest press on against the limit.
        for (int pinch = 0; pinch < 6; ++pinch)
        {
            Pair(InputEvent::TouchDown, 60.0f, 0.0f);
            // The square root puts the middle move halfway in ratio: 60, about 170, then 480
            // pixels. Even the widest pair stays on the screen, whose half-width is 640.
            Pair(InputEvent::TouchMove, 60.0f * std::sqrt(spread), 0.0f);
            Pair(InputEvent::TouchMove, 60.0f * spread, 0.0f);
            Pair(InputEvent::TouchUp, 60.0f * spread, 0.0f);
            Step();
        }
        EXPECT_FLOAT_EQ(Components()->Scale(), limit);
    }
}

TEST_F(ARModeTest, BackLeavesARModeAndTheLevelCameraComesBack)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    EnterSetup();
    SetupScreen()->OnBackPressed();
    // Leaving takes frames: the screens have to change before the level intro is current.
    Run(3.0f);
    EXPECT_FALSE(AR::Enabled());
    ASSERT_NE(LevelGameCamera(), nullptr);
    EXPECT_TRUE(LevelGameCamera()->Enabled()) << "the level camera is restored";
    EXPECT_EQ(ui->CurrentScreen(), UIController::ScreenType::LevelIntro);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // AR mode must be open to a new start after it was left, and the new session begins at the
    // default scale with no rotation.
    ASSERT_TRUE(ar->StartARSession()) << "a second session";
    EXPECT_FLOAT_EQ(Components()->Scale(), ARSystemManager::DEFAULT_ORIGIN_SCALE);
    EXPECT_FLOAT_EQ(Components()->RotationY(), 0.0f);
}

TEST_F(ARModeTest, ACameraPermissionTakenBackEndsARModeCleanly)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    EnterSetup();
    ASSERT_TRUE(AR::Enabled());
    // Cleared after the setup is up, so the warnings checked below can only stem from the
    // permission being taken back.
    log.Clear();
    sim->RevokeCameraAuthorization();
    Run(3.0f);
    EXPECT_FALSE(AR::Enabled());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "camera permission was taken back"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AR mode ended during the setup"));
    ASSERT_NE(LevelGameCamera(), nullptr);
    EXPECT_TRUE(LevelGameCamera()->Enabled());
    EXPECT_EQ(ui->CurrentScreen(), UIController::ScreenType::LevelIntro);
    // Gestures registered for the setup have to go on this way out too, just as they do after
    // Done.
    EXPECT_EQ(GestureDispatcher::Current().GestureCount(), 0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ARModeTest, ALevelWithoutAnOriginMarkerIsLoggedAndARModeLeft)
{
    Boot(std::make_unique<SimulatedARPlatform>(), "L02_01");
    // Guards the premise: if this scene ever gained a marker, the test would no longer exercise
    // the failure it is about.
    ASSERT_EQ(world.FindFirstObjectOfType<SessionOriginSceneMarker>(), nullptr);
    log.Clear();
    // The session itself still starts, as EnterSetup asserts. The missing marker ends AR mode
    // within the three seconds that follow, and the level camera has to come back as it does after
    // Back.
    EnterSetup(3.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no SessionOriginSceneMarker"));
    EXPECT_FALSE(AR::Enabled());
    ASSERT_NE(LevelGameCamera(), nullptr);
    EXPECT_TRUE(LevelGameCamera()->Enabled());
}

TEST_F(ARModeTest, RaycastsThatMissReportNothing)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    ASSERT_TRUE(ar->StartARSession());
    ARRaycaster* raycaster = Components()->GetGameObject().GetComponentInChildren<ARRaycaster>(true);
    ASSERT_NE(raycaster, nullptr);
    int hits = 0;
    // No frame has run since the session started, so nothing has been detected yet. The counter is
    // shared by the three casts and never reset: 0, then 1 for the floor, then still 1 after the
    // miss.
    raycaster->RayCast({CENTRE.x, CENTRE.y, 0.0f}, [&](const Vector3&) { ++hits; });
    EXPECT_EQ(hits, 0) << "no plane is known yet";
    ui->ShowScreen(UIController::ScreenType::ARSetup);
    Run(2.0f);
    raycaster->RayCast({CENTRE.x, CENTRE.y, 0.0f}, [&](const Vector3&) { ++hits; });
    EXPECT_EQ(hits, 1) << "the floor";
    // A negative pitch looks up. The step below lets the new pose take effect before the ray is
    // cast from it.
    sim->SetDevicePose({0.0f, 1.4f, -1.8f}, 0.0f, -60.0f); // looking at the ceiling
    Step();
    raycaster->RayCast({CENTRE.x, CENTRE.y, 0.0f}, [&](const Vector3&) { ++hits; });
    EXPECT_EQ(hits, 1) << "a ray away from every plane, and from the last one's infinite plane, hits nothing";
    EXPECT_TRUE(AR::Enabled()) << "a miss is no failure";
}

TEST_F(ARModeTest, ARefusedCameraKeepsARModeOffAndThePopupExplainsNextTime)
{
    // The argument makes the platform refuse the camera, so the session behind the toggle cannot
    // begin.
    Boot(std::make_unique<SimulatedARPlatform>(true));
    GameObject* object = world.CreateObject("ARToggle");
    Toggle* toggle = object->AddComponent<Toggle>();
    object->AddComponent<ToggleARButton>();
    Step();
    toggle->SetIsOn(true);
    Run(1.0f);
    EXPECT_FALSE(toggle->IsOn()) << "the refusal turns the toggle off again";
    EXPECT_FALSE(AR::Enabled());
    // The second try takes another path: the refusal is known by now, so a popup comes up within
    // two frames. After it is hidden the toggle has to end up off again.
    toggle->SetIsOn(true);
    Step(2);
    Popups* popups = ui->GetPopups();
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->CurrentType(), Popups::Type::CameraPermissions) << "refused before: the popup explains";
    popups->Hide();
    Run(2.0f);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(AR::Enabled());
}

// The person of the simulated room walks between the device and a red box standing behind them:
// with AR post effects (and so human occlusion) on, the person hides the box; with them off, the
// box shows through the person; beside the person the box shows either way.
TEST_F(ARModeTest, PeopleHideWhatStandsBehindThemOnlyWhereQualityAllowsIt)
{
    // One GL window for the run, as the renderer's own screenshot tests keep it.
    static Window* s_window = []
    {
        // The size must match the one given to Boot, since pixels are looked up by screen
        // position. release() gives up ownership, so the window lives until the process ends.
        WindowSettings settings;
        settings.width = WIDTH;
        settings.height = HEIGHT;
        settings.mode = WindowMode::Offscreen;
        settings.vsync = false;
        return Window::Create(settings).release();
    }();
    ASSERT_NE(s_window, nullptr) << "no GL window on the offscreen driver";
    // Stands after the window because GL calls need a current context, which comes with a window.
    Renderer renderer(GLRenderBackend::Create());
    renderer.SetScreenSize(WIDTH, HEIGHT);
    Boot(std::make_unique<SimulatedARPlatform>());
    ASSERT_TRUE(ar->StartARSession());
    Run(1.0f); // tracking
    RenderSystem rendering(renderer);
    world.AddSystem(&rendering);

    // The box: 1.6 m wide, 1 m high and deep, its near face 0.6 m behind the person's path.
    ARSessionOrigin* origin = Components()->SessionOrigin();
    GameObject* box = world.CreateObject("RedBox");
    box->AddComponent<MeshFilter>()->SetMesh(MeshFactory::Box());
    // An unlit material keeps the box at its plain colour whatever the lights of the scene are, so
    // a fixed threshold can recognise it in the shot.
    auto red = std::make_shared<Material>(*Shader::Find("Unlit"));
    red->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    int shots = 0;
    auto frame = [&](float personX)
    {
        // Lines up device, person and box on one x, with the person 1.9 m in front of the device
        // and the middle of the box 3 m away. The centre pixel therefore looks through the person
        // at the box.
        const float path = ARSimulatedRoom::PERSON_PATH_Z;
        sim->SetDevicePose({personX, 0.6f, path - 1.9f}, 0.0f, 0.0f);
        // The numbers are metres in the room. The position goes through SessionToWorld and the
        // size is multiplied by the scale, because the session origin scales the room against the
        // world; without both, the box would have the wrong size or place.
        box->GetTransform().SetPosition(origin->SessionToWorld({personX, 0.5f, path + 1.1f}));
        box->GetTransform().SetLocalScale(Vector3(1.6f, 1.0f, 1.0f) * Components()->Scale());
        Step();
        PixelBuffer pixels;
        // The picture is read after the step, since rendering runs as one of the world's systems.
        // EXPECT is used because ASSERT cannot return from a lambda that yields a value.
        EXPECT_TRUE(renderer.ReadPixels(pixels));
        if (const char* dir = std::getenv("TW_RENDER_SHOTS"))
        {
            pixels.WritePng(std::filesystem::path(dir) /
                            ("ar_occlusion_" + std::to_string(++shots) + ".png"));
        }
        return pixels;
    };
    const auto isRed = [](const Color& c)
    {
        return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
    };
    const int cx = WIDTH / 2, cy = HEIGHT / 2;
    const int beside = cx + 160; // past the person's side, still on the box

    // The first shot is not checked: it brings the device into place. The person keeps walking, so
    // their x is read again before every shot and the device and the box follow.
    float x = sim->SimulatedRoom()->PersonPosition().x;
    PixelBuffer shot = frame(x);
    auto* effect = Camera::Main()->GetGameObject().GetComponent<PeopleOcclusionPostEffect>();
    ASSERT_NE(effect, nullptr);
    x = sim->SimulatedRoom()->PersonPosition().x;
    shot = frame(x);
    EXPECT_GT(effect->CoveredRows(), 20) << "the person fills a good part of the view";
    EXPECT_FALSE(isRed(shot.At(cx, cy))) << "the person in front hides the box";
    EXPECT_TRUE(isRed(shot.At(beside, cy))) << "beside the person the box shows";

    DeviceQuality* quality = game->GetDeviceQuality();
    ASSERT_NE(quality, nullptr);
    // With the effect off, the same view must give the opposite answer at the centre and the same
    // one beside the person, so the difference comes from the occlusion and not from the scene.
    quality->SetArPostFx(false);
    x = sim->SimulatedRoom()->PersonPosition().x;
    shot = frame(x);
    EXPECT_EQ(effect->CoveredRows(), 0) << "no human depth without AR post effects";
    EXPECT_TRUE(isRed(shot.At(cx, cy))) << "without occlusion the box is drawn over the person";
    EXPECT_TRUE(isRed(shot.At(beside, cy)));
    // The world is a member of the fixture and outlives this local system, so it has to let go of
    // it before the function returns.
    world.RemoveSystem(&rendering);
}

TEST_F(ARModeTest, SimulateARHitPlacesItsContentWhereItStands)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    GameObject* object = world.CreateObject("SimulatedHit");
    SimulateARHit* hit = object->AddComponent<SimulateARHit>();
    log.Clear();
    hit->SimulateHit();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no AR components or no content"))
        << "outside AR mode there is nothing to place";

    ASSERT_TRUE(ar->StartARSession());
    Step();
    auto* marker = world.FindFirstObjectOfType<SessionOriginSceneMarker>();
    ASSERT_NE(marker, nullptr);
    hit->SetContent(&marker->GetTransform());
    ARSessionOrigin* origin = Components()->SessionOrigin();
    // In the room's coordinates, with y = 0 at floor height. The object is moved there through
    // SessionToWorld, as its transform holds world positions.
    const Vector3 spot(0.3f, 0.0f, 1.2f);
    object->GetTransform().SetPosition(origin->SessionToWorld(spot));
    int told = 0;
    // Adding the bool counts 1 for true and 0 for false, so a total of 1 means the location was
    // announced as valid exactly once.
    ScopedConnection seen =
        Components()->HasValidLocationChanged().Subscribe([&](bool valid) { told += valid; });
    hit->SimulateHit();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Components()->HasValidLocation());
    EXPECT_LT(Vector3::Distance(Components()->ReferenceLocation(), spot), 1e-3f);
    EXPECT_LT(Vector3::Distance(origin->WorldToSession(marker->GetTransform().Position()), spot), 1e-3f)
        << "the level's origin now shows at that spot in the room";
}

TEST_F(ARModeTest, TheTrackersDebugOutlinesComeAndGoWithTheSwitch)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    auto* tracker = world.FindFirstObjectOfType<VisibilityTracker>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<DrawBounds>().empty());
    // Taken while there are no outlines yet, as the measure for the later checks.
    const Bounds level = tracker->LevelBounds();
    tracker->SetDebugShowBoundaries(true);
    Step(2);
    const std::vector<DrawBounds*> outlines = world.FindObjectsOfType<DrawBounds>();
    ASSERT_GT(outlines.size(), 2u) << "one per renderer of the level, and the tracker's own";
    // The tracker's own outline sits on its own object, which is how it is told apart from those
    // of the renderers. It is green and follows the whole level.
    const DrawBounds* own = tracker->GetGameObject().GetComponent<DrawBounds>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->BoundsColor(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(own->CurrentBounds().has_value());
    EXPECT_LT(Vector3::Distance(own->CurrentBounds()->center, level.center), 1e-3f)
        << "around the level's box";
    for (const DrawBounds* outline : outlines)
    {
        ASSERT_NE(outline->Outline(), nullptr) << outline->GetGameObject().Name();
        EXPECT_TRUE(outline->Outline()->ActiveInHierarchy());
        if (outline != own)
        {
            EXPECT_EQ(outline->BoundsColor(), Color(1.0f, 0.0f, 1.0f, 1.0f)) << "level renderers in magenta";
        }
    }
    // Measures again while the outlines are still shown, the moment at which they could be counted
    // in by mistake.
    tracker->CalculateBoundaries();
    EXPECT_LT(Vector3::Distance(tracker->LevelBounds().Size(), level.Size()), 1e-3f)
        << "the outlines themselves never enlarge the level's box";

    tracker->SetDebugShowBoundaries(false);
    Step(2);
    EXPECT_TRUE(world.FindObjectsOfType<DrawBounds>().empty());
    EXPECT_EQ(world.Find(DrawBounds::OUTLINE_NAME), nullptr) << "their boxes went with them";
}

TEST_F(ARModeTest, FindFloorInLevelsNotesEachScenesFloorOrNone)
{
    Boot(nullptr);
    // Two level scenes: one whose floor is named "..._Floor", one with none; then the list ends.
    world.SetSceneList({"Systems", "L01_01", "L02_01"});
    GameObject* floor = nullptr;
    // Subscribed before the run starts, so the floor is there from the moment its scene loads.
    // floor is declared first and is therefore still alive whenever the handler writes to it.
    ScopedConnection addFloor = world.SceneLoaded().Subscribe(
        [&](const Scene& scene)
        {
            if (scene.name == "L01_01")
            {
                floor = world.CreateObject("Wood_Floor");
                floor->AddComponent<MeshFilter>()->SetMesh(MeshFactory::Box());
                floor->AddComponent<MeshRenderer>();
            }
        });
    log.Clear();
    FindFloorInLevels::StartAutoTestScenes();
    // An index of 0 means idle, which is also why the first entry of the list is not one of the
    // scenes reported on. The limit of ten frames keeps a run that never ends from hanging the
    // test.
    for (int i = 0; i < 10 && FindFloorInLevels::CurrentScene() != 0; ++i)
    {
        Step();
    }
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(FindFloorInLevels::CurrentScene(), 0) << "done, and ready to start over";
    // The report is a single message with one line per scene, in list order. The spacing counts: a
    // found floor follows the arrow directly, None comes after a space.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "L01_01 ->Wood_Floor\nL02_01 -> None\n"));
}

// Looking away from the floor, the setup finds nothing: the hint comes up with its scanning
// animation playing; once the player looks at the floor the marker is placed and the hint goes.
TEST_F(ARModeTest, TheScanHintPlaysUntilTheFloorIsFound)
{
    Boot(std::make_unique<SimulatedARPlatform>());
    // Set before the session starts, so that the floor is not in view for even one frame.
    sim->SetDevicePose(SimulatedARPlatform::START_POSITION, 0.0f, -50.0f); // at the ceiling
    EnterSetup(1.8f); // the entrance, the first message's delay and the hint's fade
    ASSERT_FALSE(Components()->HasValidLocation());
    ARSetupScreen* screen = SetupScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->ScanHint(), nullptr);
    ASSERT_NE(screen->HintPanel(), nullptr);
    EXPECT_GT(screen->HintPanel()->Alpha(), 0.9f) << "the hint is up";
    EXPECT_EQ(screen->HintText()->Value(), Localization::Instance().Translate(ARSetupScreen::AR_SETUP_HINT));
    EXPECT_TRUE(screen->ScanHint()->IsPlaying());
    // The index is compared 18 frames later, which shows the animation advancing and not merely
    // flagged as playing.
    const int before = screen->ScanHint()->Index();
    Run(0.3f);
    EXPECT_NE(screen->ScanHint()->Index(), before) << "the animation moves on";
    const Image* image = screen->ScanHint()->GetGameObject().GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    const Sprite* frame = image->GetSprite().Resolve(&image->GetGameObject());
    ASSERT_NE(frame, nullptr) << "the frames are in the UI atlas";
    // rfind with position 0 can match nowhere but at the start, so this checks that the name
    // begins with ARScan.
    EXPECT_EQ(frame->name.rfind("ARScan", 0), 0u) << frame->name;

    // The device keeps its position and only its pitch changes, so looking down is all it takes to
    // find the floor. The 90 frames after it cover both the detection and the fading of the hint.
    sim->SetDevicePose(SimulatedARPlatform::START_POSITION, 0.0f, SimulatedARPlatform::START_PITCH);
    Run(1.5f);
    EXPECT_TRUE(Components()->HasValidLocation()) << "the floor, once looked at";
    EXPECT_FALSE(screen->ScanHint()->IsPlaying());
    EXPECT_LT(screen->HintPanel()->Alpha(), 0.01f) << "and the hint gone";
}

} // namespace
} // namespace tw
