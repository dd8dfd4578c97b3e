// The back action walks out one step at a time: the screen on show takes it, an open popup takes
// it first, and presses during a screen change or a popup's way out change nothing more.
#include "input/HardwareBackButton.h"
#include "platform/ui/CanvasGroup.h"
#include "support/LogCapture.h"
#include "ui/BackButtonChain.h"
#include "ui/GameScreen.h"
#include "ui/Popups.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// A screen that joins the chain as every screen does and counts the steps it was asked to take.
class SteppingScreen : public GameScreen
{
public:
    // The world has to run a frame before this is called, so SetUp steps once before any test
    // presses a key.
    void Start() override
    {
        // Answering true ends the press at this screen, which is what keeps passedOn at 0 while a
        // screen is on show.
        BackButtonChain::RegisterScreen(*this,
                                        [this]
                                        {
                                            ++steps;
                                            return true;
                                        });
    }
    void Show() override {}
    int steps = 0;
};

// The ref fields resolve to the numeric ids: 30 is the Popups component, 10 the CanvasScaler and
// 21 the UISafeAreaRoot, so an id and its refs must change together.
constexpr const char* UI_ROOT = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [
      { "type": "Canvas" },
      { "id": 10, "type": "CanvasScaler", "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } },
      { "type": "UIController", "fields": { "m_popups": { "ref": 30 }, "m_canvasScaler": { "ref": 10 } } } ],
    "children": [
      { "id": 2, "name": "SafeArea", "components": [ { "type": "RectTransform" }, { "id": 21, "type": "UISafeAreaRoot" } ],
        "children": [
          { "name": "LevelSelectScreen", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" }, { "type": "SteppingScreen" } ],
            "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ] } ] },
          { "name": "SectionSelectScreen", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup" }, { "type": "SteppingScreen" } ] },
          { "id": 3, "name": "Popups",
            "components": [
              { "type": "RectTransform", "fields": { "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0] } },
              { "id": 30, "type": "Popups", "fields": { "m_scaler": { "ref": 10 }, "m_uiSafeArea": { "ref": 21 } } } ],
            "children": [ { "name": "Settings", "components": [ { "type": "RectTransform" }, { "type": "Popup" } ] } ] } ] },
      { "name": "FadePanel", "components": [ { "type": "Image" } ] } ] }
]})";

class BackButtonChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The JSON names this type by string, so it is registered before Build reads it.
        TypeRegistry::Instance().RegisterComponent<SteppingScreen>("SteppingScreen");
        GameObject* root = ui.Build(UI_ROOT, "UI");
        ASSERT_NE(root, nullptr);
        controller = root->GetComponent<UIController>();
        // The cast gives null both for a screen that was not found and for one of another type;
        // the asserts below catch either.
        levelSelect =
            dynamic_cast<SteppingScreen*>(controller->FindScreen(UIController::ScreenType::LevelSelect));
        sectionSelect =
            dynamic_cast<SteppingScreen*>(controller->FindScreen(UIController::ScreenType::SectionSelect));
        ASSERT_NE(levelSelect, nullptr);
        ASSERT_NE(sectionSelect, nullptr);
        // The first frame, with every screen active as the controller leaves them: the popup
        // layer and the screens register.
        ui.world.Step(test::UITestWorld::FRAME);
        // One screen is singled out only after both have registered; otherwise the check that an
        // inactive screen lets the press by would prove nothing.
        controller->ShowScreen(UIController::ScreenType::LevelSelect);
        controller->HideFadePanel();
        // Registered last, this listener stands behind the popup layer and the screens, so
        // passedOn counts the presses that none of them took.
        HardwareBackButton::RegisterListener(
            [this]
            {
                ++passedOn;
                return true;
            });
    }

    // The release belongs to the press: without it Escape would still be held at the next call.
    // Each call also moves the world on by two frames.
    void PressBack()
    {
        ui.input.Handle(InputEvent::KeyDown(Key::Escape));
        ui.world.Step(test::UITestWorld::FRAME);
        ui.input.Handle(InputEvent::KeyUp(Key::Escape));
        ui.world.Step(test::UITestWorld::FRAME);
    }

    test::LogCapture log;
    test::UITestWorld ui;
    UIController* controller = nullptr;
    SteppingScreen* levelSelect = nullptr;
    SteppingScreen* sectionSelect = nullptr;
    int passedOn = 0;
};

TEST_F(BackButtonChainTest, OnlyTheScreenOnShowTakesTheStep)
{
    PressBack();
    EXPECT_EQ(levelSelect->steps, 1);
    EXPECT_EQ(sectionSelect->steps, 0) << "an inactive screen lets the press by";
    EXPECT_EQ(passedOn, 0) << "the screen handled it";
    controller->ShowScreen(UIController::ScreenType::SectionSelect);
    PressBack();
    EXPECT_EQ(sectionSelect->steps, 1);
    // Still the count from the first press, so the second one did not reach the screen that was
    // left.
    EXPECT_EQ(levelSelect->steps, 1);
}

TEST_F(BackButtonChainTest, AnOpenPopupClosesFirstAndAPressOnItsWayOutChangesNothing)
{
    int closings = 0;
    controller->GetPopups()->Show(Popups::Type::Settings, 0.5f, [&] { ++closings; });
    // 0.6 s outlasts the 0.5 given to Show, so the popup has finished sliding in before the press.
    ui.Run(0.6f);
    PressBack();
    // Only two frames have passed since the key went down, so the callback belongs to the start of
    // the close and not to its end.
    EXPECT_EQ(closings, 1) << "the popup started to close";
    EXPECT_EQ(levelSelect->steps, 0) << "the screen behind stays";
    PressBack();
    EXPECT_EQ(closings, 1) << "a press while it slides out does not start the close again";
    EXPECT_EQ(levelSelect->steps, 0) << "nor reaches the screen";
    ui.Run(0.6f);
    EXPECT_FALSE(controller->PopupsShowing());
    PressBack();
    EXPECT_EQ(levelSelect->steps, 1) << "with the popup gone the screen steps out";
    EXPECT_EQ(passedOn, 0);
}

TEST_F(BackButtonChainTest, APressDuringAScreenChangeIsTakenAndIgnored)
{
    controller->FadeDownUIAndThenShowScreen(UIController::ScreenType::SectionSelect, 1.0f);
    // The press lands about 0.3 s into a change given 1.0 s. The later run takes the total past
    // 1.3 s, so the last check also shows that the press did not cancel the change.
    ui.Run(0.3f);
    PressBack();
    EXPECT_EQ(levelSelect->steps, 0) << "the screen being left takes no second step";
    EXPECT_EQ(passedOn, 0) << "and nothing later in the chain sees the press";
    ui.Run(1.0f);
    EXPECT_EQ(controller->CurrentScreen(), UIController::ScreenType::SectionSelect);
}

} // namespace
} // namespace tw
