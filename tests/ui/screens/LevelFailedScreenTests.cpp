// The level failed screen's continue on the booted UI: it spends one continue and starts the fade
// back into the level, only while continues are left, and only once per showing.
#include "data/ContinueController.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "ui/screens/LevelFailedScreen.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using ScreenType = UIController::ScreenType;

class LevelFailedScreenTest : public ::testing::Test
{
protected:
    // Statics and settings are replaced before the GameController is created, so it starts without
    // anything an earlier test left behind. The physics system is also in the world before the
    // first frame.
    void SetUp() override
    {
        GameController::ResetStatics();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        ui.world.AddSystem(&physics);
        DebugOptions::Current().SetSkipSplashScreens(true); // no splash that leaves by itself
        controller = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        // Loading takes several frames. The loop ends as soon as it is done and gives up after 12,
        // so a boot that hangs fails at the check below.
        for (int frame = 0; frame < 12 && !controller->Loaded(); ++frame)
        {
            ui.world.Step(test::UITestWorld::FRAME);
        }
        ASSERT_TRUE(controller->Loaded());
        uiController = controller->GetUIController();
        ASSERT_NE(uiController, nullptr);
        screen = dynamic_cast<LevelFailedScreen*>(uiController->FindScreen(ScreenType::LevelFailed));
        ASSERT_NE(screen, nullptr) << "the UI template's LevelFailedScreen carries the screen";
    }
    void TearDown() override
    {
        // The objects go first, while the world and the physics system they live in still exist.
        ui.world.DestroyAllObjects();
        GameController::ResetStatics();
        // The options are shared by the whole process, so the splash setting is put back for the
        // tests that follow.
        DebugOptions::Current().SetSkipSplashScreens(false);
    }

    Button* ContinueButton() const
    {
        const GameObject* object =
            SceneObjectExtension::FindChild(screen->GetGameObject(), "ContinueButton", true);
        return object ? object->GetComponent<Button>() : nullptr;
    }

    test::UITestWorld ui;
    // This holds a reference to ui.world, so it has to be declared after ui.
    PhysicsSystem physics{ui.world};
    GameController* controller = nullptr;
    UIController* uiController = nullptr;
    LevelFailedScreen* screen = nullptr;
};

TEST_F(LevelFailedScreenTest, ContinueSpendsOneWhileSomeAreLeftAndNoneAtZero)
{
    struct Case
    {
        int continues;
        int leftAfterTwoTaps;
        bool fades;
        bool buttonInteractable;
        const char* rule;
    };
    const Case cases[] = {
        {3, 2, true, true, "one continue per showing, however often the button is tapped"},
        {1, 0, true, true, "the last continue can be spent"},
        {0, 0, false, false, "with none left the button is greyed and a tap does nothing"},
    };
    ContinueController* continues = controller->GetContinueController();
    ASSERT_NE(continues, nullptr);
    for (const Case& c : cases)
    {
        continues->SetContinues(c.continues);
        // The panel left over from the row before is cleared, or its alpha could pass for a new
        // fade.
        uiController->HideFadePanel();
        uiController->ShowScreen(ScreenType::LevelFailed);
        ui.world.Step(test::UITestWorld::FRAME);
        ASSERT_NE(ContinueButton(), nullptr);
        EXPECT_EQ(ContinueButton()->Interactable(), c.buttonInteractable) << c.rule;

        // Calling Continue() directly goes round the greyed button, so the row with 0 tests the
        // screen's own check. The second call stands for a second tap: from 3 continues the result
        // must be 2, not 1.
        screen->Continue();
        screen->Continue();
        EXPECT_EQ(continues->NumContinues(), c.leftAfterTwoTaps) << c.rule;
        EXPECT_EQ(screen->TransitioningOut(), c.fades) << c.rule;
        ui.Run(0.5f);
        // Half a second into the fade an alpha above 0.2 is enough to show that it has started,
        // without tying the test to its exact curve.
        EXPECT_EQ(uiController->FadePanelAlpha() > 0.2f, c.fades)
            << c.rule << ": the fade panel covers the level";
        ui.Run(2.0f); // the fade down ends, the level goes on and the panel fades up again
    }
}

} // namespace
} // namespace tw
