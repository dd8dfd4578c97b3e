// What the level select's buttons show for a state of the player's progress (medal, padlock,
// cursor, the gold level hidden or shown), and when the gold level slides in after it opens. On
// the booted game with its shipped content.
#include "LevelSelectWorld.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/AreaLevelButton.h"
#include "ui/screens/GoldLevelUnlockAnimation.h"
#include "ui/screens/LevelSelectScreenScrollController.h"
#include "ui/screens/MedalPanel.h"
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using Medal = LevelData::Medal;

// What one button shows.
struct Shown
{
    bool visible;
    Medal medal; // the medal object shown; NoMedal for none
    // This is not the same as medal being NoMedal. An unplayed level has no medal and no mark,
    // while a level completed below bronze has no medal but does show the mark.
    bool noMedalMark;
    bool lock;
    bool cursor;
};

// The text is for failure messages, as the test framework can only print a plain struct like this
// one as raw bytes. The mark for a completion without a medal appears as "tick".
std::string Describe(const Shown& s)
{
    return std::string(s.visible ? "visible" : "hidden") + " medal=" + LevelData::MedalName(s.medal) +
           (s.noMedalMark ? " tick" : "") + (s.lock ? " lock" : "") + (s.cursor ? " cursor" : "");
}

// The state is read from the scene objects and not from the progress data, so it can be compared
// with what the data says it should be.
Shown Read(const AreaLevelButton& button)
{
    Shown s{};
    s.visible = button.GetGameObject().ActiveSelf();
    const MedalPanel* medals = button.Medals();
    // A button without a medal panel, or a panel without the named child, counts as not showing
    // that medal.
    const auto shows = [medals](const char* name)
    {
        const GameObject* o =
            medals ? SceneObjectExtension::FindChild(medals->GetGameObject(), name, false) : nullptr;
        return o && o->ActiveSelf();
    };
    // The search runs from gold down, so if several medal objects were active at once the highest
    // would be reported.
    s.medal = shows("Gold")     ? Medal::Gold
              : shows("Silver") ? Medal::Silver
              : shows("Bronze") ? Medal::Bronze
                                : Medal::NoMedal;
    s.noMedalMark = shows("NoMedal");
    s.lock = button.LockShown();
    s.cursor = button.CursorShown();
    return s;
}

// EXPECT_EQ needs this operator. A new field in Shown has to be added here and in Describe, or a
// difference in it would go unnoticed.
bool operator==(const Shown& a, const Shown& b)
{
    return a.visible == b.visible && a.medal == b.medal && a.noMedalMark == b.noMedalMark &&
           a.lock == b.lock && a.cursor == b.cursor;
}

constexpr Shown OPEN{true, Medal::NoMedal, false, false, true};
constexpr Shown LOCKED{true, Medal::NoMedal, false, true, false};
// The padlock is part of the comparison even while the button is hidden, so a hidden gold run is
// still expected to have it set.
constexpr Shown HIDDEN_GOLD{false, Medal::NoMedal, false, true, false};

TEST(LevelButtonStates, EachProgressStateShowsItsMedalsLocksAndCursors)
{
    // Times left in seconds for slots 0 to 5 of the first area (0: not played). The shipped
    // levels' limits decide the medal; the expectations read them from the level data.
    struct Case
    {
        const char* state;
        std::vector<float> times;
    };
    // 1000 s left stands for a gold result and 0.5 s for a completion below bronze. The 0.5 rows
    // show that a bare completion is enough to open the next level, but not the gold run.
    const std::vector<Case> cases = {
        {"fresh install: only the first level is open", {0, 0, 0, 0, 0, 0}},
        {"the first level with gold: the second opens", {1000, 0, 0, 0, 0, 0}},
        {"a completion below bronze shows the tick and still opens the next", {0.5f, 0, 0, 0, 0, 0}},
        {"four levels done: the boss level opens", {1000, 1000, 1000, 1000, 0, 0}},
        {"five with gold: the gold run shows", {1000, 1000, 1000, 1000, 1000, 0}},
        {"five done, one without gold: the gold run stays hidden", {1000, 1000, 1000, 1000, 0.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        // Each state gets a freshly booted world, so no progress is carried over from the row
        // before.
        test::LevelSelectWorld w;
        ASSERT_TRUE(w.Boot());
        const LevelAreaData& area = *w.Data().Areas()[0];
        for (int slot = 0; slot < 6; ++slot)
        {
            // A zero is skipped and not completed with no time left, because a completion, however
            // poor, would open the next level.
            if (c.times[static_cast<size_t>(slot)] > 0.0f)
            {
                w.Complete(0, slot, c.times[static_cast<size_t>(slot)]);
            }
        }
        w.ShowLevelSelect();
        LevelAreaUI* page = w.Page(0);
        ASSERT_NE(page, nullptr);
        for (int slot = 0; slot < 6; ++slot)
        {
            const float t = c.times[static_cast<size_t>(slot)];
            const LevelData& level = *area.Levels()[static_cast<size_t>(slot)];
            // The lock state comes from the level data, and slot 5 is the one slot that is hidden
            // instead of padlocked. A completed slot then replaces this value: with 0.5 s in slot
            // 0 the medal is NoMedal, so the mark is expected, without lock or cursor.
            Shown expected = level.IsLocked() ? (slot == 5 ? HIDDEN_GOLD : LOCKED) : OPEN;
            if (t > 0.0f)
            {
                expected = {true, level.DetermineMedalFromTimeLeft(t), false, false, false};
                expected.noMedalMark = expected.medal == Medal::NoMedal;
            }
            const Shown shown = Read(*page->LevelButtons()[static_cast<size_t>(slot)]);
            EXPECT_EQ(shown, expected)
                << "slot " << slot << ": shows " << Describe(shown) << ", expected " << Describe(expected);
        }
    }
}

TEST(LevelButtonStates, AGoldRunOpenedSinceTheLastVisitSlidesInAfterTheEntryAndIsThereAtOnceLater)
{
    test::LevelSelectWorld w;
    ASSERT_TRUE(w.Boot());
    // Four completions open the boss level in slot 4 but leave the gold run in slot 5 hidden, so
    // the first visit sees it closed.
    for (int slot = 0; slot < 4; ++slot)
    {
        w.Complete(0, slot, 1000.0f);
    }
    w.ShowLevelSelect();
    AreaLevelButton* goldButton = w.Page(0)->LevelButtons()[5].Get();
    GoldLevelUnlockAnimation* gold = goldButton->GoldAnimation();
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->IsHidden());

    w.Complete(0, 4, 1000.0f); // the boss with gold opens the gold run while the select is away
    EXPECT_TRUE(gold->UnlockedSinceLastShow());
    // Going to the HUD and back makes the level select show again, and it is that new show which
    // picks up the unlock.
    w.Controller()->ShowScreen(UIController::ScreenType::HUD);
    w.Controller()->ShowScreen(UIController::ScreenType::LevelSelect);
    EXPECT_FALSE(goldButton->GetGameObject().ActiveSelf()) << "it waits hidden through the entry";
    w.Run(LevelSelectScreen::SHOW_TRANSITION_DURATION + 0.05f);
    EXPECT_TRUE(goldButton->GetGameObject().ActiveSelf()) << "the slide-in starts after the entry";
    const float start = goldButton->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x;
    EXPECT_FLOAT_EQ(start, GoldLevelUnlockAnimation::OUT_X) << "still on the main line during the delay";
    // The wait covers the delay and the whole slide, with 0.1 s to spare, so the position read
    // afterwards is the resting one.
    w.Run(AreaLevelButton::GOLD_ANIM_DELAY + GoldLevelUnlockAnimation::TOTAL_ANIM_TIME + 0.1f);
    EXPECT_FALSE(gold->IsHidden());
    // The show has used the flag up. If it stayed set, the next visit would hide the button and
    // play the slide again.
    EXPECT_FALSE(gold->UnlockedSinceLastShow());
    // The resting place is kept so that the third visit can be compared with it exactly, without a
    // frame in between.
    const float shownX = goldButton->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x;
    EXPECT_NE(shownX, GoldLevelUnlockAnimation::OUT_X) << "slid out to its place";
    EXPECT_TRUE(w.Screen()->ScrollController()->Idle());

    w.Controller()->ShowScreen(UIController::ScreenType::HUD);
    w.Controller()->ShowScreen(UIController::ScreenType::LevelSelect);
    EXPECT_TRUE(goldButton->GetGameObject().ActiveSelf()) << "on a later visit it is there at once";
    EXPECT_FLOAT_EQ(goldButton->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().x, shownX);
}

TEST(LevelSelectGate, TheFirstShowOfARunHoldsThePagesUntilTheDeviceIsMeasured)
{
    // The other tests take the default argument. With false, the device is still unmeasured when
    // the level select first shows, and that is what makes the gate hold.
    test::LevelSelectWorld w(false);
    ASSERT_TRUE(w.Boot());
    w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 0.1f);
    LevelSelectScreenProgress* gate = w.Screen()->BootProgress();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->Complete());
    EXPECT_TRUE(w.Screen()->ScrollController()->Locked()) << "no scrolling while the device is measured";
    // The few extra frames leave room for the gate to react once the last sample has been taken.
    w.Run(static_cast<float>(EquivalentDevice::FRAME_TIME_SAMPLES + 4) * test::LevelSelectWorld::FRAME);
    // NUM_DEVICES is the value that means no device has been determined yet.
    EXPECT_NE(EquivalentDevice::Device(), EquivalentDevice::NUM_DEVICES) << "128 frames timed";
    EXPECT_TRUE(gate->Complete());
    EXPECT_FALSE(w.Screen()->ScrollController()->Locked());

    w.Controller()->ShowScreen(UIController::ScreenType::HUD);
    w.Controller()->ShowScreen(UIController::ScreenType::LevelSelect);
    EXPECT_TRUE(gate->Complete()) << "later shows of the run are not held";
    EXPECT_FALSE(w.Screen()->ScrollController()->Locked());
}

TEST(LevelSelectSections, BlackShowsItsFourPagesAndGoesToItsMostRecentArea)
{
    test::LevelSelectWorld w;
    ASSERT_TRUE(w.Boot());
    w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 0.2f);
    // ORIGINAL fills the first ten places of the area list, which is why BLACK's first area is
    // found at index 10 below.
    EXPECT_EQ(w.Screen()->Pages().size(), 10u);
    w.ShowLevelSelect(GameData::SECTION::BLACK, 0.2f);
    // The page count must hold before Page(0) is used, so a wrong count ends the test here.
    ASSERT_EQ(w.Screen()->Pages().size(), 4u);
    EXPECT_EQ(w.Screen()->ScrollController()->NumPages(), 4);
    EXPECT_EQ(w.Screen()->ScrollController()->Page(), 0);
    EXPECT_EQ(w.Page(0)->Area(), w.Data().Areas()[10].get()) << "the first page now holds BLACK's first area";
    w.Run(2.5f);
    const Text* title = w.Screen()->AreaTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Value(), w.Data().Areas()[10]->Name());
    EXPECT_FLOAT_EQ(title->Alpha(), 1.0f) << "the title comes back once the pages rest";
}

} // namespace
} // namespace tw
