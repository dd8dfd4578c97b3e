// The UI as the boot creates it: from the "UI" template in boot phase 5, or an existing UI root
// of the loaded scenes, and the first screen shown once the game has loaded.
#include "game/GameController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasScaler.h"
#include "support/LogCapture.h"
#include "ui/UIController.h"
#include "ui/UISafeAreaRoot.h"
#include "ui/UITestWorld.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

// Boots a real GameController in the test world. Static controller state and the settings store
// are renewed for each test, so no boot sees what an earlier one left behind.
class UIBootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameController::ResetStatics();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        ui.world.AddSystem(&physics);
    }
    void TearDown() override
    {
        // Objects are destroyed here because the physics system is declared after the world and so
        // is destroyed before it; this way they go while that system still exists.
        ui.world.DestroyAllObjects();
        GameController::ResetStatics();
    }

    // Steps frames until the controller reports loaded or maxFrames have run, checking after each
    // frame that no UI exists before phase 5. It returns the controller even when the limit was
    // hit, so a caller that depends on a finished load must check Loaded itself.
    GameController* Boot(int maxFrames = 12)
    {
        auto* controller = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < maxFrames && !controller->Loaded(); ++frame)
        {
            ui.world.Step(test::UITestWorld::FRAME);
            if (controller->LoadPhase() < 5)
            {
                EXPECT_EQ(controller->GetUIController(), nullptr) << "the UI comes in phase 5";
            }
        }
        return controller;
    }

    test::LogCapture log;
    test::UITestWorld ui;
    PhysicsSystem physics{ui.world};
};

TEST_F(UIBootTest, PhaseFiveMakesTheUIFromItsTemplateAndTheFirstFrameShowsTheSplash)
{
    GameController* controller = Boot();
    ASSERT_TRUE(controller->Loaded());
    UIController* uiController = controller->GetUIController();
    ASSERT_NE(uiController, nullptr);
    EXPECT_EQ(uiController->GetGameObject().Name(), "UI(Clone)");
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::NumScreens)
        << "no screen before the game has loaded";

    // Boot stops on the frame that completes the load; the first screen appears only on the frame
    // after it.
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::CompanySplash);
    EXPECT_TRUE(uiController->FadePanelIsVisible())
        << "no screen fades the panel out yet: the UI stays covered";
    // Walks every screen type to show that each has an object in the template and that the splash
    // alone is active.
    for (int i = 0; i < UIController::NUM_SCREENS; ++i)
    {
        const auto type = static_cast<ScreenType>(i);
        const GameObject* screen = uiController->FindScreenObject(type);
        ASSERT_NE(screen, nullptr) << UIController::ScreenObjectName(type) << " is in the template";
        EXPECT_EQ(screen->ActiveSelf(), type == ScreenType::CompanySplash) << screen->Name();
    }
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_EQ(uiController->CurrentScreen(), ScreenType::CompanySplash) << "shown once";
    EXPECT_EQ(log.Errors(), 0) << "the template's screens carry no GameScreen yet, and that is no error";
}

TEST_F(UIBootTest, TheTemplateWiresTheCanvasSafeAreaAndPopupLayer)
{
    UIController* uiController = Boot()->GetUIController();
    ASSERT_NE(uiController, nullptr);
    const CanvasScaler* scaler = uiController->GetCanvasScaler();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->UiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize);
    ASSERT_NE(uiController->GetPopups(), nullptr);
    const GameObject* safeArea =
        SceneObjectExtension::FindChild(uiController->GetGameObject(), "SafeArea", false);
    ASSERT_NE(safeArea, nullptr);
    EXPECT_NE(safeArea->GetComponent<UISafeAreaRoot>(), nullptr)
        << "the safe-area root is a child of the canvas";
    // Being below the safe-area root keeps the popups inside the same area as the screens.
    EXPECT_TRUE(
        uiController->GetPopups()->GetGameObject().GetTransform().IsChildOf(safeArea->GetTransform()));
    ui.world.Step(test::UITestWorld::FRAME);
    EXPECT_FALSE(uiController->PopupsShowing()) << "the popup layer hides itself on the UI's first frame";
}

TEST_F(UIBootTest, AnExistingUIRootIsUsedInsteadOfANewOne)
{
    // The root has to exist before Boot, since the controller looks for one when it reaches the UI
    // phase.
    GameObject* existing = SceneLoader::Instantiate(ui.world, "Templates/UI");
    ASSERT_NE(existing, nullptr);
    // The new name shows that the root is found without relying on the name a fresh clone would
    // get.
    existing->SetName("SceneUI");
    GameController* controller = Boot();
    ASSERT_NE(controller->GetUIController(), nullptr);
    EXPECT_EQ(&controller->GetUIController()->GetGameObject(), existing);
    // Comparing addresses proves the reuse; the count of one also rules out a second UI made
    // beside it.
    EXPECT_EQ(ui.world.FindObjectsOfType<UIController>().size(), 1u);
}

} // namespace
} // namespace tw
