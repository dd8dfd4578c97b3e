// Leaving the level select: the zoom of a pressed level onto the intro screen's circle, and what
// the screen does with content and progress it cannot show.
#include "LevelSelectWorld.h"
#include "data/LevelAreaData.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/LevelSelectScreenScrollController.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// The circle built below decides the outcome: with it the press zooms and locks the scroller,
// while the next test makes the same press without it and gets a fade. The circle therefore has to
// exist before the level is pressed.
TEST(LevelSelectZoom, APressedLevelGrowsOntoTheIntroScreensCircleAndTheIntroFollows)
{
    test::LevelSelectWorld w;
    ASSERT_TRUE(w.Boot());
    // The intro screen's circle, where the intro screen will show its level.
    GameObject* intro = w.Controller()->FindScreenObject(UIController::ScreenType::LevelIntro);
    ASSERT_NE(intro, nullptr);
    GameObject* circleObject = w.ui.world.CreateObject(LevelSelectScreen::INTRO_LEVEL_CIRCLE);
    circleObject->GetTransform().SetParent(&intro->GetTransform(), false);
    auto* circle = circleObject->AddComponent<RectTransform>();
    // The size and the off-centre position give the zoom something to do on both axes and in
    // scale, so a button that only grew in place would miss the 2 unit tolerances below.
    circle->SetSizeDelta({360.0f, 360.0f});
    circle->SetAnchoredPosition({-300.0f, 120.0f});

    w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 1.5f);
    AreaLevelButton* first = w.Page(0)->LevelButtons()[0].Get();
    first->OnPressed();
    EXPECT_TRUE(first->GoingToLevel());
    EXPECT_TRUE(w.Screen()->Transitioning());
    EXPECT_TRUE(w.Screen()->ScrollController()->Locked()) << "no scrolling during the zoom";
    // An assertion rather than an expectation, since the next line dereferences the level. The
    // press sets the current level at once, before a frame of the zoom has run.
    ASSERT_NE(w.game->CurrentLevelData(), nullptr);
    EXPECT_EQ(w.game->CurrentLevelData()->SerialisationId(), "00_00");
    first->OnPressed();
    EXPECT_EQ(w.Controller()->CurrentScreen(), UIController::ScreenType::LevelSelect)
        << "a second tap is ignored";

    // Stops just short of the end, where the button is all but at rest and the select is still the
    // current screen. The 0.1 s run further down has to cover the remaining 2 %, which it does for
    // durations under 5 s.
    w.Run(0.98f * LevelSelectScreen::INTRO_TRANSITION_DURATION);
    const Rect button = first->GetGameObject().GetComponent<RectTransform>()->WorldRect();
    const Rect target = circle->WorldRect();
    EXPECT_NEAR(button.Center().x, target.Center().x, 2.0f) << "the button lands on the circle";
    EXPECT_NEAR(button.Center().y, target.Center().y, 2.0f);
    EXPECT_NEAR(button.height, target.height, 2.0f) << "as large as the circle";
    EXPECT_EQ(w.Controller()->CurrentScreen(), UIController::ScreenType::LevelSelect);

    w.Run(0.1f);
    EXPECT_EQ(w.Controller()->CurrentScreen(), UIController::ScreenType::LevelIntro);
}

TEST(LevelSelectZoom, WithoutACircleOnTheIntroScreenTheSelectFadesToTheIntro)
{
    test::LevelSelectWorld w;
    ASSERT_TRUE(w.Boot());
    w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 1.5f);
    // No circle was created in this world, so the intro is reached through the fade panel, and the
    // level pressed still becomes the current one.
    w.Page(0)->LevelButtons()[0]->OnPressed();
    EXPECT_TRUE(w.Controller()->FadeRunning()) << "the fade panel comes down";
    w.Run(UIController::DEFAULT_SCREEN_TRANSITION_DURATION + 0.1f);
    EXPECT_EQ(w.Controller()->CurrentScreen(), UIController::ScreenType::LevelIntro);
    EXPECT_EQ(w.game->CurrentLevelData()->SerialisationId(), "00_00");
}

TEST(LevelSelectBadInput, AnAreaWithoutLevelsAndAStoredTimeForNoLevelAreShownAsFarAsTheyGo)
{
    test::LevelSelectWorld w;
    // Times are stored under area and slot, the same form as the id "00_00" of the first level.
    // They go in after the world has installed its fresh store and before Boot, so the game starts
    // with them present.
    SettingsStore::Current().SetInt("00_09", 4000); // no such slot
    SettingsStore::Current().SetInt("42_00", 4000); // no such area
    SettingsStore::Current().SetInt("00_00", -500); // a damaged time
    ASSERT_TRUE(w.Boot());
    const int errors = w.log.Errors(); // the boot's own (content checks of other tables) stay out
    w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 1.5f);
    const AreaLevelButton& first = *w.Page(0)->LevelButtons()[0];
    EXPECT_TRUE(first.CursorShown()) << "a damaged time is no completion: the first level is still to play";
    EXPECT_EQ(w.log.Errors(), errors) << "nothing to say about times for no level";

    // An area whose levels did not load.
    auto empty = std::make_shared<LevelAreaData>();
    // Refreshed twice with the same area on purpose: the error count may rise by one in total, not
    // by one a call.
    w.Page(1)->Refresh(empty.get());
    w.Page(1)->Refresh(empty.get());
    EXPECT_EQ(w.log.Errors(), errors + 1) << "one line for the area, however often it is shown";
    for (const auto& button : w.Page(1)->LevelButtons())
    {
        // ActiveSelf reads the button's own flag, so a page hidden through a parent could not make
        // this pass by accident.
        EXPECT_FALSE(button->GetGameObject().ActiveSelf()) << "a slot without a level shows no button";
    }
    EXPECT_TRUE(w.Page(0)->LevelButtons()[0]->GetGameObject().ActiveSelf())
        << "the other pages are as they were";

    // An area to scroll to that is no page of the section.
    const int warnings = w.log.Count(LogLevel::Warning);
    // The area is set before the screen is shown. Over the 1.5 s that follow exactly one warning
    // may appear, so the unknown area is reported once and not on each frame.
    w.Screen()->SetAreaToScrollTo(empty.get());
    w.Controller()->ShowScreen(UIController::ScreenType::LevelSelect);
    w.Run(1.5f);
    EXPECT_EQ(w.log.Count(LogLevel::Warning), warnings + 1);
    EXPECT_EQ(w.Screen()->ScrollController()->Page(), 0) << "the page stays";
}

} // namespace
} // namespace tw
