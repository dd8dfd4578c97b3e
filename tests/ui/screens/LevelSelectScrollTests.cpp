// The level select's page scroller: where a drag snaps, how long a snap takes, how the background
// follows, on the maths alone and on a scroller driven frame by frame.
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "support/GameStateGuard.h"
#include "ui/BackgroundImage.h"
#include "ui/UITestWorld.h"
#include "ui/screens/LevelSelectScreenScrollController.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using Scroller = LevelSelectScreenScrollController;
// Page height in units. Page n rests at y = -n * PAGE, so higher pages have more negative
// positions and page 9 lies at -9720.
constexpr float PAGE = 1080.0f;

TEST(LevelSelectScrollMaths, ThePageShownRoundsToTheNearestHalvesToEven)
{
    struct Case
    {
        float y;
        int page;
    };
    const Case cases[] = {{0.0f, 0},
                          {-539.0f, 0},
                          {-540.0f, 0} /* half: to even */,
                          {-541.0f, 1},
                          {-1080.0f, 1},
                          {-1620.0f, 2} /* 1.5: to even */,
                          {-2700.0f, 2} /* 2.5: to even */,
                          {-9720.0f, 9}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Scroller::PageAt(c.y, PAGE), c.page) << "y " << c.y;
    }
    // Zero has to be caught before the division by the page size.
    EXPECT_EQ(Scroller::PageAt(-500.0f, 0.0f), 0) << "no page size, no pages";
}

// Negative averages lead to higher page numbers, positive ones to lower. A flick counts only
// beyond 10 units a frame, so -10.5 moves on and -10 does not, and only while the page is still
// the start page. The result is then held between 0 and numPages - 1, or at 0 when there are no
// pages.
TEST(LevelSelectScrollMaths, AFlickMovesOnePageOnlyFromItsStartPageAndNeverPastTheEnds)
{
    struct Case
    {
        int page, startPage;
        float average;
        int numPages, target;
        const char* rule;
    };
    const Case cases[] = {
        {0, 0, -3.0f, 10, 0, "a slow drag that stayed on its page snaps back"},
        {0, 0, -10.5f, 10, 1, "a downward flick shows the page above"},
        {4, 4, 12.0f, 10, 3, "an upward flick shows the page below"},
        {4, 4, -10.0f, 10, 4, "exactly the threshold is no flick"},
        {5, 4, -30.0f, 10, 5, "a drag past half a page snaps to the nearest, without the flick rule"},
        {9, 9, -40.0f, 10, 9, "no page above the last"},
        {0, 0, 40.0f, 10, 0, "no page below the first"},
        {3, 3, -40.0f, 4, 3, "BLACK ends at its fourth page"},
        {0, 0, -40.0f, 0, 0, "a section without pages stays on 0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Scroller::SnapTarget(c.page, c.startPage, c.average, c.numPages), c.target) << c.rule;
    }
}

TEST(LevelSelectScrollMaths, SnapTimesAndBackgroundRatio)
{
    EXPECT_FLOAT_EQ(Scroller::SnapDuration(0.0f), 0.05f);
    // Three pages take 0.05 + 3 * 0.35 = 1.1 s. The zero distance case above leaves the constant
    // part alone.
    EXPECT_FLOAT_EQ(Scroller::SnapDuration(3.0f), 1.1f) << "0.05 s + 0.35 s a page";
    EXPECT_FLOAT_EQ(Scroller::BackgroundRatio(1.5f * PAGE, PAGE, 4), 1.0f / 6.0f)
        << "a background 1.5 pages high over 4 pages moves (1.5 - 1) / 3 of the scroll";
    // With one page the divisor, pages less one, would be zero, so the ratio is 0 whatever the
    // background's height.
    EXPECT_FLOAT_EQ(Scroller::BackgroundRatio(3000.0f, PAGE, 1), 0.0f) << "one page: nothing to span";
    EXPECT_FLOAT_EQ(Scroller::BackgroundRatio(3000.0f, PAGE, 0), 0.0f);
}

// A scroller over a scroll root of ten pages and a background, stepped with explicit input.
class ScrollerTest : public ::testing::Test
{
protected:
    // Ten pages and a background two pages high give a ratio of (2 - 1) / 9, so the background
    // moves 120 units for each page of 1080.
    void SetUp() override
    {
        GameObject* root = ui.world.CreateObject("ScrollRoot");
        scrollRoot = root->AddComponent<RectTransform>();
        GameObject* bg = ui.world.CreateObject("Background");
        background = bg->AddComponent<RectTransform>();
        background->SetSizeDelta({1920.0f, 2.0f * PAGE});
        BackgroundImage* image = bg->AddComponent<BackgroundImage>(); // no sprite: it keeps its size
        scroller = ui.world.CreateObject("Screen")->AddComponent<Scroller>();
        scroller->Init(*scrollRoot, image, 10, PAGE);
    }

    // `frames` frames of a drag moving `perFrame` units a frame, then the finger lifts.
    void Drag(float perFrame, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            scroller->Step({true, perFrame, true, 0}, FRAME);
        }
        scroller->Step({true, 0.0f, true, 0}, FRAME); // the finger rests a frame: the value falls to 0
        // The step with the finger up ends the drag and starts the snap, which the frames run by
        // Settle then carry out.
        scroller->Step({false, 0.0f, false, 0}, FRAME);
    }
    // The default 2 s outlasts a snap over up to five pages, 0.05 + 5 * 0.35 = 1.8 s. A test with
    // a longer snap must pass more.
    void Settle(float seconds = 2.0f) { ui.Run(seconds); }
    float Y() const { return scrollRoot->AnchoredPosition().y; }

    static constexpr float FRAME = test::UITestWorld::FRAME;
    // Members are destroyed in reverse order, so the guard, declared before the world, is still
    // there while the world is torn down.
    test::GameStateGuard guard;
    test::UITestWorld ui;
    // These point into objects created in the world above and are filled by SetUp; the fixture
    // does not own them.
    RectTransform* scrollRoot = nullptr;
    RectTransform* background = nullptr;
    Scroller* scroller = nullptr;
};

TEST_F(ScrollerTest, ADragFollowsTheFingerAndASlowReleaseSnapsBack)
{
    // 54 frames of -8 make -432 units, 0.4 of a page, which rounds to page 0, and 8 a frame stays
    // under the flick threshold of 10.
    Drag(-8.0f, 54); // 40 % of a page, 8 units a frame
    EXPECT_TRUE(scroller->Snapping());
    Settle();
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "the last two frames averaged 8: no flick, back to page 0";
    EXPECT_EQ(scroller->Page(), 0);
}

TEST_F(ScrollerTest, AFlickMovesOnePageEvenWhenTheDragWasShort)
{
    // Two frames of -30 cover at most 60 units, about 0.06 of a page, so the position alone would
    // snap back to 0. The speed is what carries it to page 1.
    scroller->Step({true, -30.0f, true, 0}, FRAME);
    scroller->Step({true, -30.0f, false, 0}, FRAME);
    scroller->Step({false, 0.0f, false, 0}, FRAME);
    Settle();
    EXPECT_FLOAT_EQ(Y(), -PAGE);
    EXPECT_EQ(scroller->Page(), 1);
}

TEST_F(ScrollerTest, DraggingStopsAtTheFirstAndLastPages)
{
    Drag(+50.0f, 20);
    Settle();
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "nothing below page 0";
    // 40 frames of -500 ask for -20000 units, far past the last page at -9720. The position is
    // read before Settle, so it is the drag itself that is held there and not the snap that brings
    // it back.
    Drag(-500.0f, 40);
    EXPECT_GE(Y(), -9.0f * PAGE - 0.01f) << "the drag is clamped to the last page";
    Settle();
    EXPECT_EQ(scroller->Page(), 9);
}

TEST_F(ScrollerTest, PageStepsSnapOnePageAtATimeAndTheBackgroundFollowsAtItsRatio)
{
    const float ratio = Scroller::BackgroundRatio(2.0f * PAGE, PAGE, 10);
    EXPECT_FLOAT_EQ(scroller->BackgroundScrollRatio(), ratio);
    // The steps come one frame apart, well inside the 0.4 s a one-page snap takes. Counted from
    // the page shown, the second would aim at page 1 again; counted from the target it reaches 2.
    scroller->Step({false, 0.0f, false, 1}, FRAME);
    scroller->Step({false, 0.0f, false, 1}, FRAME);
    Settle();
    EXPECT_EQ(scroller->Page(), 2) << "a second step while snapping goes on from the target";
    Settle();
    // Two pages of scroll at a ratio of 1/9 put the background at -240.
    EXPECT_NEAR(background->AnchoredPosition().y, -2.0f * PAGE * ratio, 0.01f);
    scroller->Step({false, 0.0f, false, -1}, FRAME);
    Settle();
    EXPECT_EQ(scroller->Page(), 1);
}

TEST_F(ScrollerTest, ASnapOverThreePagesTakesItsTimeAndASnapToThePageShownDoesNothing)
{
    scroller->ScrollToArea(0);
    EXPECT_FALSE(scroller->Snapping()) << "already there";
    scroller->ScrollToArea(3);
    // The snap lasts 1.1 s, so it is still running at 1.0 s and over at 1.2 s. At 1.75 s the pages
    // have rested for about 0.65 s, past the half second that Idle asks for.
    ui.Run(1.0f);
    EXPECT_TRUE(scroller->Snapping()) << "1.1 s for three pages";
    EXPECT_FALSE(scroller->Idle());
    ui.Run(0.2f);
    EXPECT_FALSE(scroller->Snapping());
    EXPECT_FLOAT_EQ(Y(), -3.0f * PAGE);
    ui.Run(0.55f);
    EXPECT_TRUE(scroller->Idle()) << "idle half a second after the pages rest";
}

TEST_F(ScrollerTest, ALockedScrollerIgnoresInputAndResetGoesBackToTheFirstPage)
{
    scroller->Lock();
    // Unlocked, 10 frames of -200 would pull the root by 2000 units, nearly two pages, and the
    // step after it would add one more. Both kinds of input have to be dropped.
    Drag(-200.0f, 10);
    scroller->Step({false, 0.0f, false, 1}, FRAME);
    Settle();
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    scroller->Unlock();
    scroller->ScrollToArea(2);
    Settle();
    // No frame runs between Reset and the checks, so the scroll root and the background must jump
    // to 0 without a snap. The argument replaces the page count given to Init.
    scroller->Reset(4);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_FLOAT_EQ(background->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(scroller->NumPages(), 4);
}

} // namespace
} // namespace tw
