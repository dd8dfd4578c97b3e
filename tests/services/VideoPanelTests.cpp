// The level intro's video panel and the HUD's recording sign in the booted game, over the
// simulated broadcasting and recording layers: which buttons the panel offers for what the
// platform can do, a clip armed on the intro and stopped from the HUD, and a broadcast run from
// the panel's buttons.
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/TutorialData.h"
#include "game/GameController.h"
#include "game/SRScenes.h"
#include "platform/device/Screen.h"
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/RecordingPlatform.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "platform/services/SimulatedRecordingPlatform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/BroadcastController.h"
#include "services/BroadcastSystem.h"
#include "services/RecordingController.h"
#include "services/RecordingIndicator.h"
#include "services/VideoButtons.h"
#include "services/VideoCameraButton.h"
#include "support/LogCapture.h"
#include "tutorials/Tutorials.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "ui/UITreeQuery.h"
#include "ui/screens/LevelIntroScreen.h"
#include "ui/screens/PauseScreen.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

// Each test calls Boot itself, so it can choose the platform layers first. Tests that need several
// boots call TearDown between them. The platform pointers only observe: ownership goes to Install,
// and they are valid until the next Install replaces the layer.
class VideoPanelTest : public ::testing::Test
{
protected:
    // Boots the game over the given layers (null: the platform cannot) and opens the intro of
    // the first area's level in `slot` until its controls are in; `nextTutorial` is the stored
    // tutorial progress (none: a first launch).
    void Boot(std::unique_ptr<SimulatedBroadcastPlatform> broadcast,
              std::unique_ptr<SimulatedRecordingPlatform> recording, int slot = 0,
              TutorialData::Type nextTutorial = TutorialData::Type::RedButton)
    {
        // Taken before the moves below empty the unique_ptrs. Either pointer is null when the test
        // passes no such layer.
        broadcastPlatform = broadcast.get();
        recordingPlatform = recording.get();
        BroadcastSystem::ResetForNewRun();
        BroadcastPlatform::Install(std::move(broadcast));
        RecordingPlatform::Install(std::move(recording));
        GameController::ResetStatics();
        PauseScreen::ResetStatics();
        // A new store for each boot, filled before the GameController is created, so the game
        // starts with exactly this tutorial progress and nothing from an earlier boot.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        SettingsStore::Current().SetString(TutorialData::TUTORIAL_DATA_KEY,
                                           TutorialData::TypeName(nextTutorial));
        std::vector<std::string> scenes;
        for (const auto& entry : SRScenes::Entries())
        {
            scenes.emplace_back(entry.Name());
        }
        ui.world.SetSceneList(std::move(scenes));
        game = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        // Steps until the game reports it has loaded, at most 12 frames. The bound makes a load
        // that never finishes fail at the assertion below instead of hanging the test.
        for (int frame = 0; frame < 12 && !game->Loaded(); ++frame)
        {
            ui.world.Step(test::UITestWorld::FRAME);
        }
        ASSERT_TRUE(game->Loaded());
        uiController = game->GetUIController();
        ui.Run(2 * test::UITestWorld::FRAME);
        const LevelAreaData* area = game->GetGameData()->AreaData(GameData::SECTION::ORIGINAL, 0);
        game->FadeUIAndGotoLevelIntro(area->SharedLevel(slot));
        ui.Run(3.8f);
        ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
        GameObject& intro = uiController->FindScreen(ScreenType::LevelIntro)->GetGameObject();
        // The panel has to be found even while it is hidden: with neither layer installed the
        // tests still read its ActiveSelf.
        panel = SceneObjectExtension::FindChild(intro, "VideoButtons", true);
        ASSERT_NE(panel, nullptr);
    }
    // Runs after each test and also from inside the tests that boot more than once, even before
    // their first Boot. It therefore has to work on an empty world and when called twice in a row.
    // The objects go first, while the platforms are still installed.
    void TearDown() override
    {
        ui.world.DestroyAllObjects();
        GameController::ResetStatics();
        PauseScreen::ResetStatics();
        BroadcastPlatform::Install(nullptr);
        RecordingPlatform::Install(nullptr);
        BroadcastSystem::ResetForNewRun();
    }

    // Looks below the current `panel`, so Boot must have run. A reference kept from before a
    // TearDown belongs to a destroyed object; look the part up again after each Boot.
    GameObject& Part(const char* name) const
    {
        GameObject* part = SceneObjectExtension::FindChild(*panel, name, true);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    // A player's click: only on a button that can be seen.
    void Click(GameObject& button)
    {
        // A failed assertion returns from Click only, before the press, so a hidden button is
        // never pressed.
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name() << " is not shown";
        button.GetComponent<Button>()->Press();
        ui.Run(0.3f); // a column's slide
    }
    // The buttons show their state through the alpha of named child graphics: "Off" at 1 means the
    // feature is off, and at 0 that it is on.
    float Alpha(const char* button, const char* graphic) const
    {
        return SceneObjectExtension::FindChild(Part(button), graphic, false)
            ->GetComponent<Graphic>()
            ->Alpha();
    }
    // The height of a button in its column. The tests expect 118 for the first place and 228 for
    // the second, so places are 110 apart.
    float Y(const char* button) const
    {
        return Part(button).GetComponent<RectTransform>()->AnchoredPosition().y;
    }
    bool CameraOn() const { return Part("Camera").GetComponent<VideoCameraButton>()->On(); }

    // Declared before `ui` and so destroyed after it: messages logged while the world is taken
    // down are still captured.
    test::LogCapture log;
    test::UITestWorld ui;
    GameController* game = nullptr;
    UIController* uiController = nullptr;
    GameObject* panel = nullptr;
    SimulatedBroadcastPlatform* broadcastPlatform = nullptr;
    SimulatedRecordingPlatform* recordingPlatform = nullptr;
};

// Boots the game once for each combination of layers and compares the panel with the table below,
// both closed and with its column open.
TEST_F(VideoPanelTest, OffersTheButtonsOfWhatThePlatformCanDo)
{
    struct Case
    {
        const char* platform;
        bool broadcast;
        bool record;
        float recordY; // 0: not offered
        float playY;
    };
    // Play moves down when there is no recorder: with both layers it stands at 228 above Record at
    // 118, but with broadcasting alone it takes 118 itself.
    const Case cases[] = {
        {"neither (the panel stays hidden)", false, false, 0, 0},
        {"recording only (the desktop)", false, true, 118, 0},
        {"broadcasting only", true, false, 0, 118},
        {"both", true, true, 118, 228},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.platform);
        TearDown();
        Boot(c.broadcast ? std::make_unique<SimulatedBroadcastPlatform>() : nullptr,
             c.record ? std::make_unique<SimulatedRecordingPlatform>() : nullptr);
        EXPECT_EQ(panel->ActiveSelf(), c.broadcast || c.record);
        // Nothing more can be checked on a hidden panel, since Click refuses buttons that are not
        // shown.
        if (!panel->ActiveSelf())
        {
            continue;
        }
        EXPECT_FALSE(Part("Record").ActiveInHierarchy()) << "the column opens on the camera's press";
        Click(Part("Camera"));
        EXPECT_EQ(Part("Record").ActiveInHierarchy(), c.recordY > 0);
        EXPECT_EQ(Part("Play").ActiveInHierarchy(), c.playY > 0);
        if (c.recordY > 0)
        {
            EXPECT_FLOAT_EQ(Y("Record"), c.recordY);
        }
        if (c.playY > 0)
        {
            EXPECT_FLOAT_EQ(Y("Play"), c.playY) << "a button the platform lacks leaves no gap";
        }
        Click(Part("Camera"));
        EXPECT_FALSE(Part("Record").ActiveInHierarchy()) << "a second press closes the column";
        EXPECT_FALSE(Part("Play").ActiveInHierarchy());
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VideoPanelTest, ARecorderThatComesUpAfterTheFirstIntroIsOfferedOnTheNext)
{
    // The desktop recorder loads FFmpeg on its own thread, a moment after the game starts.
    auto recorder = std::make_unique<SimulatedRecordingPlatform>();
    // Set through the local pointer, before Boot takes the recorder over. From then on the test
    // reaches it through `recordingPlatform`.
    recorder->SetAvailable(false);
    Boot(nullptr, std::move(recorder));
    EXPECT_FALSE(panel->ActiveSelf());

    recordingPlatform->SetAvailable(true);
    const LevelAreaData* area = game->GetGameData()->AreaData(GameData::SECTION::ORIGINAL, 0);
    // Opens the next slot in the same running game instead of booting again. `panel` is still the
    // object Boot found, so this shows that the panel's visibility is worked out again when an
    // intro opens, not once at load.
    game->FadeUIAndGotoLevelIntro(area->SharedLevel(1));
    ui.Run(3.8f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::LevelIntro);
    EXPECT_TRUE(panel->ActiveSelf());
    Click(Part("Camera"));
    EXPECT_TRUE(Part("Record").ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Y("Record"), 118.0f);
}

// Two states are kept apart here: the controller's RecordingActive, which the Record button
// toggles, and the platform's IsRecording, which turns true only once the level starts. Stopping
// from the HUD has to clear both.
TEST_F(VideoPanelTest, AClipArmedOnTheIntroRecordsTheAttemptAndTheHUDSignStopsIt)
{
    Boot(nullptr, std::make_unique<SimulatedRecordingPlatform>());
    RecordingController* recording = game->GetRecordingController();
    Click(Part("Camera"));
    EXPECT_EQ(Alpha("Record", "Off"), 1.0f) << "off: the stroke across the dot";
    Click(Part("Record"));
    EXPECT_TRUE(recording->RecordingActive());
    EXPECT_EQ(Alpha("Record", "Off"), 0.0f);
    EXPECT_TRUE(CameraOn()) << "armed: the camera's reels turn";
    Click(Part("Record"));
    EXPECT_FALSE(recording->RecordingActive()) << "a second press disarms";
    EXPECT_FALSE(CameraOn());
    // The third press arms again, so the start below finds the recording armed.
    Click(Part("Record"));

    EXPECT_FALSE(recordingPlatform->IsRecording()) << "arming records nothing yet";
    // Start is not part of the video panel, so it is found in the world and pressed directly,
    // without Click's visibility check.
    ui.world.Find("Start")->GetComponent<Button>()->Press();
    ui.Run(1.5f);
    ASSERT_EQ(uiController->CurrentScreen(), ScreenType::HUD);
    EXPECT_TRUE(recordingPlatform->IsRecording()) << "the start records the attempt";
    auto* sign = ui.world.FindFirstObjectOfType<RecordingIndicator>();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->Shown());
    GameObject* signCamera = SceneObjectExtension::FindChild(sign->GetGameObject(), "Camera", true);
    ASSERT_NE(signCamera, nullptr);
    EXPECT_TRUE(signCamera->ActiveInHierarchy()) << "the sign shows on the HUD";
    EXPECT_TRUE(signCamera->GetComponent<VideoCameraButton>()->On());

    // No frame runs between this press and the checks below, so the clip, the armed state and the
    // sign must all change within the press itself.
    signCamera->GetComponent<Button>()->Press();
    EXPECT_FALSE(recordingPlatform->IsRecording());
    EXPECT_TRUE(recordingPlatform->HasRecording()) << "the clip is kept";
    EXPECT_FALSE(recording->RecordingActive()) << "stopped: the next start records nothing";
    EXPECT_FALSE(sign->Shown());
    EXPECT_FALSE(signCamera->ActiveInHierarchy());
    EXPECT_EQ(log.Errors(), 0);
}

// On every screen shape the panel, with either column open, leaves the start button and the AR
// toggle clear; it keeps its full size wherever there is room for it.
TEST_F(VideoPanelTest, NeitherColumnOfThePanelEverCoversStartOrTheARToggle)
{
    struct Size
    {
        int width, height;
        bool fullSize;
    };
    // Only the portrait shape, 390 wide, needs a smaller panel when both columns can open. The
    // three wider shapes must keep a scale of exactly 1.
    const Size sizes[] = {{844, 390, true}, {390, 844, false}, {1024, 768, true}, {1280, 720, true}};
    for (const Size size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        TearDown();
        // The size is set between the old game's end and the new boot, so the intro is laid out
        // for this shape from the start.
        Screen::SetSize(size.width, size.height);
        Boot(std::make_unique<SimulatedBroadcastPlatform>(), std::make_unique<SimulatedRecordingPlatform>());
        const auto* intro = dynamic_cast<LevelIntroScreen*>(uiController->FindScreen(ScreenType::LevelIntro));
        ASSERT_NE(intro, nullptr);
        ASSERT_NE(intro->VideoPanelLayout(), nullptr);
        // Works in both directions: a panel shrunk without need fails, and so does one left at
        // full size in portrait.
        EXPECT_EQ(panel->GetTransform().LocalScale().x == 1.0f, size.fullSize)
            << "scale " << panel->GetTransform().LocalScale().x;
        // The controls the panel must not cover. The AR toggle joins Start only when it is shown,
        // as a hidden one cannot be covered.
        std::vector<const RectTransform*> beside{ui.world.Find("Start")->GetComponent<RectTransform>()};
        if (GameObject* ar = SceneObjectExtension::FindChild(intro->GetGameObject(), "ARMode", true);
            ar && ar->ActiveInHierarchy())
        {
            beside.push_back(ar->GetComponent<RectTransform>());
        }
        // Checks each graphic of the panel against each control beside it and returns how many of
        // those graphics sit on a button. The callers compare that count, so the overlap check
        // cannot pass merely because a column failed to open.
        const auto expectClear = [&](const char* column)
        {
            std::vector<Graphic*> graphics;
            panel->GetComponentsInChildren(graphics);
            int shown = 0;
            for (const Graphic* graphic : graphics)
            {
                const Rect drawn = graphic->GetGameObject().GetComponent<RectTransform>()->WorldRect();
                for (const RectTransform* control : beside)
                {
                    EXPECT_FALSE(drawn.Overlaps(control->WorldRect()))
                        << column << ": " << graphic->GetGameObject().Name() << " covers "
                        << control->GetGameObject().Name();
                }
                shown += graphic->GetGameObject().GetComponent<Button>() != nullptr ? 1 : 0;
            }
            return shown;
        };
        Click(Part("Camera"));
        EXPECT_EQ(expectClear("not broadcasting"), 3) << "the camera, record and play";
        Click(Part("Play"));
        // Long enough for the set-up and the 3-2-1 countdown.
        ui.Run(3.2f);
        ASSERT_TRUE(game->GetBroadcastController()->Broadcasting());
        // The play column moves out when the broadcast starts, so the camera is pressed again to
        // open the broadcasting column.
        Click(Part("Camera"));
        EXPECT_EQ(expectClear("broadcasting"), 5) << "the camera and the four broadcasting buttons";
    }
    // The same portrait shape without broadcasting: the shorter column needs no shrinking, so the
    // scale depends on what the platform offers as well as on the screen.
    TearDown();
    Screen::SetSize(390, 844);
    Boot(nullptr, std::make_unique<SimulatedRecordingPlatform>());
    EXPECT_EQ(panel->GetTransform().LocalScale().x, 1.0f) << "the record column alone fits beside start";
    // The screen size is shared by the whole process and TearDown does not touch it, so it is put
    // back here for the tests that follow.
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    EXPECT_EQ(log.Errors(), 0);
}

// The graphic drawn last at a screen point below `root`: elements draw in hierarchy order, so
// later ones cover earlier ones; a see-through graphic covers nothing.
const Graphic* TopmostDrawnAt(const GameObject& root, Vector2 point)
{
    // Each match replaces the one before, so the walk must run to its end: the last match is the
    // one on top. Stays null when nothing visible lies at the point.
    const Graphic* top = nullptr;
    UITreeQuery::ForEachActive(root,
                               [&](const GameObject& object, const std::string&)
                               {
                                   const Graphic* graphic = object.GetComponent<Graphic>();
                                   const RectTransform* rect = object.GetComponent<RectTransform>();
                                   if (graphic && rect && graphic->Enabled() && graphic->Alpha() > 0.0f &&
                                       rect->WorldRect().Contains(point))
                                   {
                                       top = graphic;
                                   }
                               });
    return top;
}

// The HUD's recording sign stays over the tutorials: a clip that records while a tutorial dims
// the HUD can still be seen recording and stopped with one press.
TEST_F(VideoPanelTest, TheRecordingSignStaysVisibleAndPressableOverEveryTutorialOfTheFirstArea)
{
    // The stored progress selects the tutorial and the slot opens a level on which it appears; the
    // two have to match, or the check on Showing below fails.
    struct Case
    {
        TutorialData::Type tutorial;
        int slot;
    };
    for (const Case c : {Case{TutorialData::Type::RedButton, 0}, Case{TutorialData::Type::Power, 2},
                         Case{TutorialData::Type::ColourChange, 3}})
    {
        SCOPED_TRACE(TutorialData::TypeName(c.tutorial));
        TearDown();
        Boot(nullptr, std::make_unique<SimulatedRecordingPlatform>(), c.slot, c.tutorial);
        Click(Part("Camera"));
        Click(Part("Record"));
        ui.world.Find("Start")->GetComponent<Button>()->Press();
        ui.Run(1.0f + 3.0f + 1.0f); // the camera's tween to the countdown, the countdown, the fade-in
        auto* tutorials = ui.world.FindFirstObjectOfType<Tutorials>();
        ASSERT_NE(tutorials, nullptr);
        // These assertions make sure the situation under test exists, with the right tutorial up
        // and a clip recording. Without them the checks on the sign could pass over a bare HUD.
        ASSERT_EQ(tutorials->Showing(), c.tutorial);
        ASSERT_NE(tutorials->State(), Tutorials::STATE::OUT);
        ASSERT_TRUE(recordingPlatform->IsRecording());

        auto* sign = ui.world.FindFirstObjectOfType<RecordingIndicator>();
        ASSERT_NE(sign, nullptr);
        GameObject* camera = SceneObjectExtension::FindChild(sign->GetGameObject(), "Camera", true);
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->ActiveInHierarchy());
        const auto centre = UITreeQuery::ScreenCentre(*camera);
        ASSERT_TRUE(centre.has_value());
        // Being seen and being pressable are checked separately. This one asks what is drawn on
        // top and skips graphics with zero alpha; HitAt below asks where a press at the same point
        // lands.
        const Graphic* top = TopmostDrawnAt(uiController->GetGameObject(), *centre);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(UITreeQuery::IsBelow(top->GetGameObject(), sign->GetGameObject()))
            << "the sign is covered by "
            << UITreeQuery::PathOf(uiController->GetGameObject(), top->GetGameObject());
        const GameObject* hit = UITreeQuery::HitAt(ui.world, *centre);
        ASSERT_NE(hit, nullptr);
        // The press may land on the button's own object or on something below it; both count as
        // the camera.
        EXPECT_TRUE(hit == camera || UITreeQuery::IsBelow(*hit, *camera))
            << "a press lands on " << UITreeQuery::PathOf(uiController->GetGameObject(), *hit);

        camera->GetComponent<Button>()->Press();
        EXPECT_FALSE(recordingPlatform->IsRecording()) << "the press stops the clip";
        EXPECT_EQ(tutorials->Showing(), c.tutorial) << "and leaves the tutorial as it was";
    }
    EXPECT_EQ(log.Errors(), 0);
}

// Follows one broadcast from start to stop through clicks alone, comparing the buttons' graphics
// with the controller and the platform after each step.
TEST_F(VideoPanelTest, ABroadcastRunsFromThePanelsButtons)
{
    Boot(std::make_unique<SimulatedBroadcastPlatform>(), nullptr);
    BroadcastController* broadcast = game->GetBroadcastController();
    Click(Part("Camera"));
    Click(Part("Play"));
    ui.Run(3.2f); // set up, the 3-2-1 countdown, started
    ASSERT_TRUE(broadcast->Broadcasting());
    EXPECT_TRUE(CameraOn());
    EXPECT_FALSE(Part("Play").ActiveInHierarchy()) << "started: the play column moves out";

    // The camera now opens the broadcasting column, which holds PauseResume, Mic, FrontCam and
    // Stop.
    Click(Part("Camera"));
    Click(Part("PauseResume"));
    EXPECT_TRUE(broadcastPlatform->IsPaused());
    // One button carries both signs. The visible one names what the next press does: Resume while
    // paused, Pause while running.
    EXPECT_EQ(Alpha("PauseResume", "Resume"), 1.0f);
    EXPECT_EQ(Alpha("PauseResume", "Pause"), 0.0f);
    Click(Part("PauseResume"));
    EXPECT_FALSE(broadcastPlatform->IsPaused());
    EXPECT_EQ(Alpha("PauseResume", "Pause"), 1.0f);

    // Pairs a button with the controller's getter for its state, so the microphone and the front
    // camera go through the same steps.
    struct Feature
    {
        const char* button;
        bool (BroadcastController::*on)() const;
    };
    for (const Feature& f :
         {Feature{"Mic", &BroadcastController::MicOn}, Feature{"FrontCam", &BroadcastController::FrontCamOn}})
    {
        EXPECT_EQ(Alpha(f.button, "Off"), 1.0f) << f.button;
        Click(Part(f.button));
        // The inner parentheses are needed because a call binds tighter than `->*`.
        EXPECT_TRUE((broadcast->*f.on)()) << f.button;
        EXPECT_EQ(Alpha(f.button, "Off"), 0.0f) << f.button;
    }
    // Checked after the loop, so switching the front camera on must not have switched the
    // microphone off, and both settings must have reached the platform.
    EXPECT_TRUE(broadcastPlatform->IsMicEnabled());
    EXPECT_TRUE(broadcastPlatform->IsFrontCamEnabled());

    Click(Part("Stop"));
    ui.Run(0.3f);
    EXPECT_FALSE(broadcast->Broadcasting());
    EXPECT_FALSE(CameraOn());
    EXPECT_FALSE(Part("Stop").ActiveInHierarchy()) << "stopped: the broadcasting column moves out";
    EXPECT_EQ(log.Errors(), 0);
}

} // namespace
} // namespace tw
