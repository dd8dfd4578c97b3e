/*
 * Drives the popup layer through its whole cycle, both directly and through the UI controller, and
 * reads the result from positions, flags and callbacks. The fixture builds a small UI from JSON
 * and steps one frame, which the layer needs before it can be used. A test then shows, swaps or
 * hides a popup, runs the world past the slide and looks at the layer's x: one canvas width means
 * off to the right, 0 means in place. When the controller shows the popup, the screen's content
 * moves the opposite way and comes back on hide. Time scale and back listeners are set through
 * static calls, outside the fixture's own objects.
 */
#include "platform/core/Time.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "ui/Popup.h"
#include "ui/Popups.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using Type = Popups::Type;

// A popup whose slide runs on game time, so it stands still while the game is paused.
class GameTimePopup : public Popup
{
public:
    bool UpdateWhenPaused() const override { return false; }
};

// The popup layer as the UI template holds it: a 1280 x 720 canvas, the safe-area root, a screen
// whose content slides aside, and three popups (one on game time).
constexpr const char* UI_ROOT = R"({ "objects": [
  { "id": 1, "name": "UI",
    "components": [
      { "type": "Canvas" },
      { "id": 10, "type": "CanvasScaler",
        "fields": { "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 1 } },
      { "type": "UIController", "fields": { "m_popups": { "ref": 30 }, "m_canvasScaler": { "ref": 10 } } } ],
    "children": [
      { "id": 2, "name": "SafeArea", "components": [ { "id": 20, "type": "RectTransform" }, { "id": 21, "type": "UISafeAreaRoot" } ],
        "children": [
          { "name": "HUDScreen", "components": [ { "type": "RectTransform" } ],
            "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ] } ] },
          { "id": 3, "name": "Popups",
            "components": [
              { "type": "RectTransform", "fields": { "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0] } },
              { "id": 30, "type": "Popups", "fields": { "m_scaler": { "ref": 10 }, "m_uiSafeArea": { "ref": 21 } } } ],
            "children": [
              { "name": "Settings", "components": [ { "type": "RectTransform" }, { "type": "Popup" } ] },
              { "name": "Info", "components": [ { "type": "RectTransform" }, { "type": "Popup" } ] },
              { "name": "RealityLocked", "components": [ { "type": "RectTransform" }, { "type": "GameTimePopup" } ] },
              { "name": "Stray", "children": [ { "name": "Event", "components": [ { "type": "Popup" } ] } ] } ] } ] },
      { "name": "FadePanel", "components": [ { "type": "Image" } ] } ] }
]})";

class PopupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before Build, because the template asks for this type by name for
        // RealityLocked.
        TypeRegistry::Instance().RegisterComponent<GameTimePopup>("GameTimePopup");
        GameObject* root = ui.Build(UI_ROOT, "UI");
        ASSERT_NE(root, nullptr);
        controller = root->GetComponent<UIController>();
        popups = controller->GetPopups();
        ASSERT_NE(popups, nullptr);
        // The layer slides as a whole, so its own rect is watched rather than that of a single
        // popup.
        layer = popups->GetGameObject().GetComponent<RectTransform>();
        content = ui.world.Find("Content")->GetComponent<RectTransform>();
        ui.world.Step(test::UITestWorld::FRAME); // the controller's first frame initialises the layer
    }

    // The layer's anchors stretch over its parent with no extra size, so x is its plain sideways
    // offset in canvas units.
    float LayerX() const { return layer->AnchoredPosition().x; }
    float Width() const { return controller->GetCanvasScaler()->RectWidth(); }

    test::LogCapture log;
    test::UITestWorld ui;
    UIController* controller = nullptr;
    Popups* popups = nullptr;
    RectTransform* layer = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(PopupsTest, InitialiseHidesTheLayerAndTakesOnlyDirectChildren)
{
    EXPECT_FALSE(popups->Showing());
    EXPECT_EQ(popups->CurrentType(), Type::None);
    ASSERT_NE(popups->FindPopup(Type::Settings), nullptr);
    EXPECT_FALSE(popups->FindPopup(Type::Settings)->GetGameObject().ActiveSelf());
    // Event and CameraPermissions are null for different reasons: the first exists but sits below
    // Stray, the second is not in the template at all.
    EXPECT_EQ(popups->FindPopup(Type::Event), nullptr) << "a popup deeper than a direct child is not one";
    EXPECT_EQ(popups->FindPopup(Type::CameraPermissions), nullptr);
    EXPECT_FLOAT_EQ(Width(), 1280.0f) << "the canvas is one reference screen wide";
}

TEST_F(PopupsTest, AShownPopupSlidesInWhileTheScreenSlidesOutAndBothReturnOnHide)
{
    int hidden = 0;
    // No frame runs before the next four checks, so they hold as soon as the call returns: the
    // popup already counts as showing while the layer is still a full width away.
    controller->ShowPopup(Type::Settings, *content, 0.0f, [&] { ++hidden; });
    EXPECT_TRUE(popups->Showing());
    EXPECT_TRUE(controller->PopupsShowing());
    EXPECT_TRUE(popups->FindPopup(Type::Settings)->IsShowing());
    EXPECT_FLOAT_EQ(LayerX(), Width()) << "the layer starts one screen to the right";
    ui.Run(0.6f);
    EXPECT_NEAR(LayerX(), 0.0f, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, -Width(), 1e-3f) << "the screen's content left to the left";

    // Hide is called on the layer and not on the controller, yet the content must still return and
    // the callback run, so the controller's part has to follow the layer's own close.
    popups->Hide();
    EXPECT_TRUE(popups->Showing()) << "the layer stays while it slides out";
    ui.Run(0.6f);
    EXPECT_FALSE(popups->Showing());
    EXPECT_EQ(popups->CurrentType(), Type::None);
    EXPECT_FALSE(popups->FindPopup(Type::Settings)->IsShowing());
    EXPECT_NEAR(content->AnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(hidden, 1) << "the screen's callback runs once its content is back";
}

TEST_F(PopupsTest, SwapChangesTheContentAtOnceAndKeepsTheClosingCallback)
{
    int closing = 0;
    popups->Show(Type::Info, 0.5f, [&] { ++closing; });
    ui.Run(0.6f);
    // Swap is checked without running the world, which proves the exchange needs no frames: Info
    // goes off, Settings comes on and the layer remains at 0.
    popups->Swap(Type::Settings);
    EXPECT_EQ(popups->CurrentType(), Type::Settings);
    EXPECT_TRUE(popups->FindPopup(Type::Settings)->IsShowing());
    EXPECT_FALSE(popups->FindPopup(Type::Info)->IsShowing());
    EXPECT_NEAR(LayerX(), 0.0f, 1e-3f) << "no slide";
    popups->Swap(Type::None);
    // The callback was handed over with Info but runs while Settings is on show, and before any
    // frame of the slide out. It therefore belongs to the layer's open period and not to one
    // popup.
    EXPECT_EQ(closing, 1) << "swapping to none hides, through the first Show's callback";
    ui.Run(0.6f);
    EXPECT_FALSE(popups->Showing());

    // With nothing showing there is nothing to replace, so the call logs an error and leaves the
    // layer hidden.
    popups->Swap(Type::Info);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot swap to a new popup if there is none to swap from"));
    EXPECT_FALSE(popups->Showing());
}

TEST_F(PopupsTest, TheBackActionClosesAShownPopupAndStopsThere)
{
    int later = 0;
    HardwareBackButton::RegisterListener(
        [&]
        {
            ++later;
            return true;
        });
    ui.input.Handle(InputEvent::KeyDown(Key::Escape));
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_EQ(later, 1) << "with no popup the press goes on to the next listener";

    popups->Show(Type::Settings, 0.5f, nullptr);
    ui.Run(0.6f);
    // Escape is still down from the first press; it is released so that the next key down is a new
    // press.
    ui.input.Handle(InputEvent::KeyUp(Key::Escape));
    ui.input.Handle(InputEvent::KeyDown(Key::Escape));
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_EQ(later, 1) << "the popup layer handled the press";
    // The test makes no call to Hide, so the layer can only have gone because of the back press.
    ui.Run(0.6f);
    EXPECT_FALSE(popups->Showing());
}

TEST_F(PopupsTest, WhilePausedOnlyPopupsThatUpdateWhenPausedSlide)
{
    // Scale 0 stops game time while Run goes on stepping the world, which separates popups on real
    // time from those on game time.
    Time::SetTimeScale(0.0f);
    popups->Show(Type::Settings, 0.5f, nullptr);
    ui.Run(0.6f);
    EXPECT_NEAR(LayerX(), 0.0f, 1e-3f) << "Settings slides on real time";
    popups->Hide();
    ui.Run(0.6f);
    ASSERT_FALSE(popups->Showing());

    popups->Show(Type::RealityLocked, 0.5f, nullptr);
    ui.Run(0.6f);
    EXPECT_FLOAT_EQ(LayerX(), Width()) << "a game-time popup waits while the game is paused";
    // Game time moves again and the same 0.6 s now completes the slide, so the popup was waiting
    // and not lost. It also leaves the static time scale at 1.
    Time::SetTimeScale(1.0f);
    ui.Run(0.6f);
    EXPECT_NEAR(LayerX(), 0.0f, 1e-3f);
}

TEST_F(PopupsTest, AMissingPopupIsAContentErrorThatMovesNothing)
{
    // The template has no CameraPermissions popup. The content must not start its slide, since no
    // popup would ever close to bring it back.
    controller->ShowPopup(Type::CameraPermissions, *content, 0.0f, nullptr);
    ui.Run(0.6f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CameraPermissions"));
    EXPECT_FALSE(popups->Showing());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f) << "the screen is not left off screen";
}

} // namespace
} // namespace tw
