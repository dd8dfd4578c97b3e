/*
 * Tests how the UI controller switches screens and fades, on a hand-written UI root in place of
 * the shipped template. The controller finds its screens by object name when the root is built,
 * then keeps one of them active at a time. Panel fades and screen fades share a single running
 * fade, so starting one kills the other together with its callback. The tests start fades, step
 * real time through the test world and read the panel's alpha, the active flags and the number of
 * Show calls.
 */
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/LogCapture.h"
#include "ui/GameScreen.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

// A screen that counts how often it was shown.
class CountingScreen : public GameScreen
{
public:
    // Does not call the base version, so the count is exactly the number of times the controller
    // called Show.
    void Show() override { ++shown; }
    int shown = 0;
};

// The UI root as the template authors it, with a counting screen on HUD and on Pause and plain
// objects for two more screens.
constexpr const char* UI_ROOT = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [ { "type": "Canvas" }, { "type": "CanvasScaler" }, { "type": "UIController" } ],
    "children": [
      { "id": 2, "name": "SafeArea", "components": [ { "type": "RectTransform" } ],
        "children": [
          { "name": "CompanySplashScreen", "components": [ { "type": "RectTransform" } ] },
          { "name": "HUDScreen", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" },
                                                 { "type": "CountingScreen" } ] },
          { "name": "PauseScreen", "active": false,
            "components": [ { "type": "RectTransform" }, { "type": "CountingScreen" } ] },
          { "name": "LevelSelectScreen", "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "FadePanel", "components": [ { "type": "Image", "fields": { "m_color": [0, 0, 0, 0] } } ] } ] }
]})";

class UIControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration must come before Build, because the scene description refers to this
        // component by its type name.
        TypeRegistry::Instance().RegisterComponent<CountingScreen>("CountingScreen");
        GameObject* root = ui.Build(UI_ROOT, "UI");
        ASSERT_NE(root, nullptr);
        controller = root->GetComponent<UIController>();
        ASSERT_NE(controller, nullptr);
        fadePanel = ui.world.Find("FadePanel")->GetComponent<Image>();
    }

    // Returns null both when the screen has no GameScreen and when it has one of another type,
    // since a dynamic_cast of null is null.
    CountingScreen* Screen(ScreenType type) const
    {
        return dynamic_cast<CountingScreen*>(controller->FindScreen(type));
    }
    // A screen without an object counts as inactive. ActiveSelf reads the object's own flag, so
    // the state of its parents plays no part.
    bool Active(ScreenType type) const
    {
        const GameObject* screen = controller->FindScreenObject(type);
        return screen && screen->ActiveSelf();
    }

    test::LogCapture log;
    test::UITestWorld ui;
    UIController* controller = nullptr;
    Image* fadePanel = nullptr;
};

TEST_F(UIControllerTest, CreationCoversTheUIAndTakesEveryScreenItFinds)
{
    // The description authors the panel with alpha 0, so a value of 1 can only come from the
    // controller.
    EXPECT_FLOAT_EQ(fadePanel->Alpha(), 1.0f) << "the UI starts covered, whatever the template's alpha";
    EXPECT_TRUE(controller->FadePanelIsVisible());
    EXPECT_NE(Screen(ScreenType::HUD), nullptr);
    EXPECT_NE(Screen(ScreenType::Pause), nullptr);
    EXPECT_EQ(controller->FindScreen(ScreenType::CompanySplash), nullptr)
        << "a screen object without a GameScreen";
    EXPECT_NE(controller->FindScreenObject(ScreenType::CompanySplash), nullptr);
    EXPECT_EQ(controller->FindScreen(ScreenType::NumScreens), nullptr);
    EXPECT_TRUE(Active(ScreenType::Pause)) << "disabled screens are activated regardless";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the UI template has disabled screens"));
    // The one error is the report about the disabled Pause screen; the description holds just four
    // screens, and the absent ones add nothing to the count.
    EXPECT_EQ(log.Errors(), 1) << "screens missing from the template are no error";
    EXPECT_EQ(controller->GetGameObject().SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);
    EXPECT_EQ(controller->BroadcastPanel(), nullptr) << "the template has no broadcast panel";
}

TEST_F(UIControllerTest, ShowScreenLeavesExactlyOneScreenActiveAndShowsItAgainWhenCurrent)
{
    controller->ShowScreen(ScreenType::HUD);
    EXPECT_EQ(Screen(ScreenType::HUD)->shown, 1);
    EXPECT_TRUE(Active(ScreenType::HUD));
    EXPECT_FALSE(Active(ScreenType::Pause));
    EXPECT_FALSE(Active(ScreenType::CompanySplash));
    EXPECT_EQ(controller->CurrentScreen(), ScreenType::HUD);

    controller->ShowScreen(ScreenType::HUD);
    EXPECT_EQ(Screen(ScreenType::HUD)->shown, 2) << "showing the current screen runs its Show again";

    controller->ShowScreen(ScreenType::CompanySplash);
    EXPECT_TRUE(Active(ScreenType::CompanySplash)) << "a screen without a GameScreen still becomes current";
    EXPECT_FALSE(Active(ScreenType::HUD));
    EXPECT_EQ(controller->CurrentScreen(), ScreenType::CompanySplash);

    // NumScreens lies one past the last screen and doubles as the value for no current screen.
    controller->ShowScreen(ScreenType::NumScreens);
    for (ScreenType type :
         {ScreenType::CompanySplash, ScreenType::HUD, ScreenType::Pause, ScreenType::LevelSelect})
    {
        EXPECT_FALSE(Active(type)) << "a value outside the screens leaves all inactive";
    }
    EXPECT_EQ(controller->CurrentScreen(), ScreenType::NumScreens);
}

TEST_F(UIControllerTest, OfTwoPanelFadesBackToBackOnlyTheSecondCallbackRuns)
{
    int first = 0;
    int second = 0;
    // Up uncovers the UI by taking the panel towards alpha 0, and down covers it again towards 1.
    // The second call comes before any frame has run, so the first fade is killed before it moves
    // the panel.
    controller->FadeUpUI([&] { ++first; }, 1.0f);
    controller->FadeDownUI([&] { ++second; }, 1.0f);
    // Outlasts both one-second fades, so a first callback that was merely late would have shown up
    // by now.
    ui.Run(1.5f);
    EXPECT_EQ(first, 0) << "the killed fade's callback never runs";
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(fadePanel->Alpha(), 1.0f);
    EXPECT_FALSE(controller->FadeRunning());
}

TEST_F(UIControllerTest, AFadeDownDuringAFadeUpContinuesFromTheCurrentAlpha)
{
    controller->FadeUpUI(nullptr, 1.0f);
    ui.Run(0.5f);
    const float reached = fadePanel->Alpha();
    // The fade must be clearly under way: near 0 or 1, a jump to either end could not be told from
    // a continuation.
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.95f);
    controller->FadeDownUI(nullptr, 1.0f);
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_GE(fadePanel->Alpha(), reached) << "no jump back to transparent";
    // One frame is 1/60 of the one-second fade, so the alpha may rise only slightly above the
    // value it had reached.
    EXPECT_LT(fadePanel->Alpha(), reached + 0.05f) << "no jump to opaque";
    ui.Run(1.0f);
    EXPECT_FLOAT_EQ(fadePanel->Alpha(), 1.0f);
}

TEST_F(UIControllerTest, FadesRunOnRealTimeWhileTheGameIsPaused)
{
    // Static state shared with later tests, so it is set back to 1 at the end. Until then the
    // fades have to advance on unscaled time.
    Time::SetTimeScale(0.0f);
    bool shown = false;
    controller->FadeUpUI([&] { shown = true; }, 1.0f);
    ui.Run(1.1f);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(controller->FadePanelIsVisible());

    controller->FadeDownUIAndThenShowScreen(ScreenType::HUD, 1.0f);
    // Halfway through the fade the panel is not yet opaque, so the screen must not have changed;
    // at 1.1 s in total the fade has ended and Show has run once.
    ui.Run(0.5f);
    EXPECT_EQ(Screen(ScreenType::HUD)->shown, 0) << "the screen changes behind the opaque panel";
    ui.Run(0.6f);
    EXPECT_EQ(Screen(ScreenType::HUD)->shown, 1);
    Time::SetTimeScale(1.0f);
}

TEST_F(UIControllerTest, FadingWithoutThePanelDrivesTheCurrentScreensGroupAndSharesTheFade)
{
    controller->ShowScreen(ScreenType::HUD);
    // Fetched while HUD is current. The pointer stays good after the switch because screens are
    // deactivated, not destroyed.
    CanvasGroup* group = controller->FindScreenObject(ScreenType::HUD)->GetComponent<CanvasGroup>();
    int panelFades = 0;
    controller->FadeUpUI([&] { ++panelFades; }, 1.0f);
    // Starts in the same frame as the panel fade, which is killed before it could uncover
    // anything. The fade now drives the HUD group to 0, and Pause is shown when it ends.
    controller->FadeDownUIWithoutPanelAndThenShowScreen(ScreenType::Pause, 0.5f);
    ui.Run(0.6f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(panelFades, 0) << "a screen fade kills the panel fade";
    EXPECT_TRUE(Active(ScreenType::Pause));
    EXPECT_EQ(Screen(ScreenType::Pause)->shown, 1);
    EXPECT_GT(fadePanel->Alpha(), 0.0f) << "the panel stopped where it stood";

    // The killed fade left the panel covering the UI, so it takes an explicit call to hide it.
    controller->HideFadePanel();
    EXPECT_FALSE(controller->FadePanelIsVisible());
}

} // namespace
} // namespace tw
