// The broadcast panel and the video panel's buttons over the simulated broadcast platform: the
// countdown, errors shown with their message, the columns sliding in and out, and each button's
// look for its state.
#include "game/GameTypes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/BroadcastController.h"
#include "services/BroadcastPanel.h"
#include "services/BroadcastSystem.h"
#include "services/VideoButtonsAnimation.h"
#include "services/VideoCameraButton.h"
#include "services/VideoFeatureToggleButton.h"
#include "services/VideoPauseResumeButton.h"
#include "support/LogCapture.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tw
{
namespace
{

// One frame at 60 Hz. The tests step the world by whole frames instead of waiting on a clock, so
// one second is 60 steps.
constexpr float FRAME = 1.0f / 60.0f;

// The panel as the UI template lays it out: popups and texts as children.
const char* PANEL = R"({"objects": [
  {"id": 1, "name": "BroadcastPanel", "components": [
     {"id": 2, "type": "RectTransform"},
     {"id": 3, "type": "BroadcastPanel", "fields": {
        "m_resumePopupRoot": {"ref": 10}, "m_errorPopup": {"ref": 20}, "m_countdownText": {"ref": 31},
        "m_errorText": {"ref": 41}, "m_frontCameraRectTransform": {"ref": 51}}}],
   "children": [
     {"id": 10, "name": "ResumePopup", "components": [{"id": 11, "type": "RectTransform"}]},
     {"id": 20, "name": "ErrorPopup", "components": [{"id": 21, "type": "RectTransform"}],
      "children": [{"id": 40, "name": "ErrorText", "components": [
         {"id": 42, "type": "RectTransform"}, {"id": 41, "type": "Text"}]}]},
     {"id": 30, "name": "Countdown", "components": [{"id": 32, "type": "RectTransform"}, {"id": 31, "type": "Text"}]},
     {"id": 50, "name": "FrontCamera", "components": [{"id": 51, "type": "RectTransform",
        "fields": {"m_sizeDelta": [120, 90]}}]}]}
]})";

class BroadcastPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The layout names its components as text, such as "BroadcastPanel", so the types are
        // registered before the loader has to create them.
        RegisterGameTypes();
        world.MakeCurrent();
        SceneLoader::BuildObjects(world, nlohmann::json::parse(PANEL), "panel");
        panel = world.FindFirstObjectOfType<BroadcastPanel>(true);
        // A fatal failure here leaves SetUp before Init would be called through a null pointer,
        // and GoogleTest then skips the test body.
        ASSERT_NE(panel, nullptr);
        panel->Init();
    }
    void TearDown() override
    {
        // The installed platform and the state of BroadcastSystem are static and outlive this
        // fixture's world, so they are put back after each test, including those that never
        // touched them.
        BroadcastPlatform::Install(nullptr);
        BroadcastSystem::ResetForNewRun();
    }
    // Found inactive too (World::Find sees active objects only).
    GameObject& Child(const char* name)
    {
        // The name must be one from PANEL, because the result is dereferenced unchecked.
        return *SceneObjectExtension::FindChild(panel->GetGameObject(), name, true);
    }
    std::string CountdownText() { return Child("Countdown").GetComponent<Text>()->Value(); }

    World world;
    // Points at a component held by the world; the fixture does not delete it.
    BroadcastPanel* panel = nullptr;
};

TEST_F(BroadcastPanelTest, CountsDownThreeTwoOneInScaledTimeThenHidesAndGoesOn)
{
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "Init hides everything";
    EXPECT_FALSE(Child("Countdown").ActiveSelf());
    int completed = 0;
    // Stays at -1 if the countdown never ends, which fails the check against 180 below.
    int completedAtFrame = -1;
    panel->ShowCountdown([&] { ++completed; });
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    // The first number must show as soon as ShowCountdown returns, before any step. Seeding the
    // list with it also makes shown.back() valid in the loop.
    std::vector<std::string> shown = {CountdownText()};
    // 240 frames are four seconds, one more than the countdown takes, so a countdown that never
    // completes fails the test instead of hanging it.
    for (int frame = 1; frame <= 240 && completed == 0; ++frame)
    {
        world.Step(FRAME);
        // A text is recorded when it differs from the last one, which reduces about 180 readings
        // to three entries. The completing frame is left out, so whatever text the hidden panel
        // holds does not count.
        if (completed == 0 && shown.back() != CountdownText())
        {
            shown.push_back(CountdownText());
        }
        if (completed != 0)
        {
            completedAtFrame = frame;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(completed, 1);
    // Three seconds at 1/60 s a frame are 180 steps. The tolerance of one frame absorbs the
    // rounding when 1/60 is added up as a float.
    EXPECT_NEAR(completedAtFrame, 180, 1) << "three seconds of frames";
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());

    // A countdown on unscaled time would finish near frame 180 of these 240 and raise completed to
    // 2.
    Time::SetTimeScale(0.0f);
    panel->ShowCountdown([&] { ++completed; });
    for (int frame = 0; frame < 240; ++frame)
    {
        world.Step(FRAME);
    }
    // The time scale is static and TearDown does not restore it, so it goes back to 1 before the
    // test can end. An ASSERT placed between the two calls could leave later tests with time
    // standing still.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(completed, 1) << "scaled time: the countdown stands still while the game does";
}

TEST_F(BroadcastPanelTest, ResumeAnswersRunOnceAndHide)
{
    std::vector<std::string> answers;
    panel->ShowResumePopup([&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    EXPECT_TRUE(Child("ResumePopup").ActiveSelf());
    panel->OnNoPressed();
    // The second press must find no answer left to run; otherwise the list would hold "no" twice.
    panel->OnNoPressed();
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Child("ResumePopup").ActiveSelf());
}

TEST_F(BroadcastPanelTest, OnTheSimulatedPlatformTheBroadcastStartsAfterTheCountdownAndErrorsShow)
{
    auto owned = std::make_unique<SimulatedBroadcastPlatform>();
    // Taken before ownership moves into Install. Moving the pointer leaves the object where it is,
    // so the test can still raise errors on the platform and read its rectangle.
    SimulatedBroadcastPlatform& platform = *owned;
    // Clears what an earlier test may have left in BroadcastSystem before the new platform and
    // controller come in.
    BroadcastSystem::ResetForNewRun();
    BroadcastPlatform::Install(std::move(owned));
    auto* controller = world.CreateObject("GameController")->AddComponent<BroadcastController>();
    controller->SetPanel(panel);
    ASSERT_TRUE(controller->Available());

    controller->StartBroadcast(1, 2, 3, 4);
    world.Step(FRAME);
    EXPECT_TRUE(panel->CountdownRunning()) << "set up: the panel counts down";
    // The countdown needs about 180 frames; 200 leaves a small margin and still bounds the loop if
    // the broadcast never starts.
    for (int frame = 0; frame < 200 && !controller->Broadcasting(); ++frame)
    {
        world.Step(FRAME);
    }
    EXPECT_TRUE(controller->Broadcasting()) << "the countdown's end starts the broadcast";

    test::LogCapture log;
    // Error data is a code, a bar and a message. The popup is expected to show the part after the
    // bar, without the 7.
    platform.RaiseError("7|The stream was lost");
    world.Step(FRAME);
    EXPECT_TRUE(Child("ErrorPopup").ActiveSelf());
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "the popup is seen only with its panel";
    EXPECT_EQ(Child("ErrorText").GetComponent<Text>()->Value(), "The stream was lost");
    panel->OnErrorOkPressed();
    EXPECT_FALSE(Child("ErrorPopup").ActiveSelf());

    controller->EnableFrontCam();
    EXPECT_EQ(platform.FrontCamRect().width, panel->FrontCameraRect().width)
        << "the front camera goes where the panel's rectangle is";
    // Without this check, two empty rectangles would satisfy the comparison above.
    EXPECT_GT(panel->FrontCameraRect().width, 0.0f);
}

// A column of two buttons at y 40 and 80 below a root.
class ColumnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGameTypes();
        world.MakeCurrent();
        // The slides advance only when the world steps this system. Without it, Run would leave
        // the buttons where the column put them.
        world.AddSystem(&tweens);
        GameObject* root = world.CreateObject("Column");
        root->AddComponent<RectTransform>();
        for (float y : {40.0f, 80.0f})
        {
            GameObject* button = world.CreateObject("Button");
            button->GetTransform().SetParent(&root->GetTransform());
            RectTransform* rect = button->AddComponent<RectTransform>();
            // The x of 5 is there to be preserved: a slide must change y and leave x alone.
            rect->SetAnchoredPosition({5.0f, y});
            buttons.push_back(rect);
        }
    }
    void Run(float seconds)
    {
        // Steps whole frames until the time is used up, so 0.35 s is 21 frames, or 22 if rounding
        // leaves the sum just below the limit.
        for (float t = 0.0f; t < seconds; t += FRAME)
        {
            world.Step(FRAME);
        }
    }

    void TearDown() override
    {
        // The tween service is a shared instance, so a slide left unfinished by a failed test
        // would otherwise go on holding rectangles of a world that is about to be destroyed.
        TweenService::Instance().KillAll();
        // Members are destroyed in reverse order, tweens before world, so the world has to let go
        // of its pointer here.
        world.RemoveSystem(&tweens);
    }

    World world;
    TweenSystem tweens{TweenService::Instance()};
    std::vector<RectTransform*> buttons;
};

TEST_F(ColumnTest, SlidesInToItsAuthoredPlacesAndOutToNothing)
{
    using Direction = VideoButtonsAnimation::DIRECTION;
    for (Direction direction : {Direction::DOWN, Direction::UP})
    {
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            // The pass before this one leaves the buttons at y 0. The column takes its target
            // places from where the buttons stand when it is built, so 40 and 80 are restored
            // first.
            buttons[i]->SetAnchoredPosition({5.0f, 40.0f * static_cast<float>(i + 1)});
        }
        VideoButtonsAnimation column(buttons, direction);
        // Direction UP mirrors the authored offsets: buttons authored at 40 and 80 come to rest at
        // -40 and -80.
        const float sign = direction == Direction::UP ? -1.0f : 1.0f;
        EXPECT_FALSE(column.In());
        EXPECT_FALSE(buttons[0]->GetGameObject().ActiveSelf()) << "built hidden";
        EXPECT_EQ(buttons[1]->AnchoredPosition().y, 0.0f);

        column.Toggle(0.25f);
        // In() tells which way the column was last sent, not whether it has arrived: it turns true
        // here, and false further down, before a single frame of the slide has run.
        EXPECT_TRUE(column.In());
        EXPECT_TRUE(buttons[1]->GetGameObject().ActiveSelf());
        // The slide takes 0.25 s; the extra 0.1 s, about six frames, lets it reach its exact end
        // value.
        Run(0.35f);
        EXPECT_FLOAT_EQ(buttons[0]->AnchoredPosition().y, sign * 40.0f);
        EXPECT_FLOAT_EQ(buttons[1]->AnchoredPosition().y, sign * 80.0f);
        EXPECT_FLOAT_EQ(buttons[1]->AnchoredPosition().x, 5.0f);
        column.MoveIn(0.25f); // already in: nothing

        column.Toggle(0.25f);
        EXPECT_FALSE(column.In());
        EXPECT_TRUE(buttons[0]->GetGameObject().ActiveSelf()) << "still visible while it slides out";
        Run(0.35f);
        EXPECT_FLOAT_EQ(buttons[0]->AnchoredPosition().y, 0.0f);
        EXPECT_FALSE(buttons[0]->GetGameObject().ActiveSelf());
        EXPECT_FALSE(buttons[1]->GetGameObject().ActiveSelf());
    }
}

// A ref may point at an object or at a component: in PANEL m_resumePopupRoot is object 10, while
// here m_pauseImage is component 11 on object 10. The test looks objects up by name, so the names
// must stay unique across the three buttons.
const char* BUTTONS = R"({"objects": [
  {"id": 1, "name": "PauseResume", "components": [{"id": 2, "type": "RectTransform"},
     {"id": 3, "type": "VideoPauseResumeButton", "fields": {"m_pauseImage": {"ref": 11}, "m_resumeImage": {"ref": 21}}}],
   "children": [
     {"id": 10, "name": "Pause", "components": [{"id": 12, "type": "RectTransform"}, {"id": 11, "type": "Image"}]},
     {"id": 20, "name": "Resume", "components": [{"id": 22, "type": "RectTransform"}, {"id": 21, "type": "Image"}]}]},
  {"id": 30, "name": "Mic", "components": [{"id": 31, "type": "RectTransform"},
     {"id": 32, "type": "VideoFeatureToggleButton", "fields": {"m_featureImage": {"ref": 41}, "m_offImage": {"ref": 51}}}],
   "children": [
     {"id": 40, "name": "Feature", "components": [{"id": 42, "type": "RectTransform"}, {"id": 41, "type": "Image"}]},
     {"id": 50, "name": "Off", "components": [{"id": 52, "type": "RectTransform"}, {"id": 51, "type": "Image"}]}]},
  {"id": 60, "name": "Camera", "components": [{"id": 61, "type": "RectTransform"}, {"id": 63, "type": "Image"},
     {"id": 62, "type": "VideoCameraButton", "fields": {"m_backgroundImage": {"ref": 63}, "m_bigReel": {"ref": 71},
        "m_littleReel": {"ref": 81}}}],
   "children": [
     {"id": 70, "name": "BigReel", "components": [{"id": 71, "type": "RectTransform"}]},
     {"id": 80, "name": "LittleReel", "components": [{"id": 81, "type": "RectTransform"}]}]}
]})";

TEST(VideoPanelButtons, EachShowsItsState)
{
    RegisterGameTypes();
    World world;
    world.MakeCurrent();
    SceneLoader::BuildObjects(world, nlohmann::json::parse(BUTTONS), "buttons");
    // World::Find sees active objects only, so this lookup works because the buttons hide an image
    // through its alpha and leave its object active.
    auto alpha = [&](const char* name)
    {
        return world.Find(name)->GetComponent<Image>()->GetColor().a;
    };

    auto* pauseResume = world.FindFirstObjectOfType<VideoPauseResumeButton>();
    pauseResume->SetState(true);
    EXPECT_EQ(alpha("Pause"), 0.0f);
    EXPECT_EQ(alpha("Resume"), 1.0f) << "paused: the resume image shows";
    pauseResume->SetState(false);
    EXPECT_EQ(alpha("Pause"), 1.0f);
    EXPECT_EQ(alpha("Resume"), 0.0f);

    auto* mic = world.FindFirstObjectOfType<VideoFeatureToggleButton>();
    // True means the feature is on: the off mark turns transparent and the feature image black.
    // Off brings the mark back and tints the feature image grey rather than hiding it.
    mic->SetState(true);
    EXPECT_EQ(alpha("Off"), 0.0f);
    EXPECT_EQ(world.Find("Feature")->GetComponent<Image>()->GetColor(), Color(0, 0, 0, 1));
    mic->SetState(false);
    EXPECT_EQ(alpha("Off"), 1.0f);
    EXPECT_EQ(world.Find("Feature")->GetComponent<Image>()->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));

    auto* camera = world.FindFirstObjectOfType<VideoCameraButton>();
    auto reelZ = [&](const char* name)
    {
        return world.Find(name)->GetTransform().LocalEulerAngles().z;
    };
    // Half a second with the camera never switched on. At the speed checked below, a turning reel
    // would already stand 45 degrees away.
    for (int frame = 0; frame < 30; ++frame)
    {
        world.Step(FRAME);
    }
    EXPECT_NEAR(reelZ("BigReel"), 0.0f, 1e-3f) << "off: the reels stand";
    camera->SetState(true);
    // Sixty frames are one second: -90 degrees reads as 360 - 90 = 270, and 1.2 times that turn,
    // -108 degrees, reads as 252.
    for (int frame = 0; frame < 60; ++frame)
    {
        world.Step(FRAME);
    }
    EXPECT_NEAR(reelZ("BigReel"), 270.0f, 0.5f) << "on: -90 degrees a second";
    EXPECT_NEAR(reelZ("LittleReel"), 360.0f - 108.0f, 0.5f) << "the little reel 1.2 times as fast";
    camera->SetState(false);
    EXPECT_FALSE(camera->On());
}

} // namespace
} // namespace tw
