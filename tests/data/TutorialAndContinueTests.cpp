/*
 * Checks two small pieces of stored player state: the name of the next tutorial and the number of
 * continues left. Both are picked up from the settings store by a newly made object, so the tests
 * imitate a restart by making another one. They differ in saving: moving to the next tutorial
 * saves the store at once, while a change of continues is only written to it and waits for a later
 * save.
 */
#include "DataTestSupport.h"
#include "data/ContinueController.h"
#include "data/TutorialData.h"

#include <gtest/gtest.h>
#include <set>

namespace tw
{
namespace
{

using test::DataTest;
using Type = TutorialData::Type;

class TutorialDataTest : public DataTest
{
protected:
    // Slots of area 0 and 1 with a tutorial pending.
    std::set<std::pair<int, int>> PendingLevels(const TutorialData& tutorials)
    {
        std::set<std::pair<int, int>> out;
        // Area 1 is scanned as well, so a tutorial matched by slot number alone would show up as
        // an extra entry.
        for (int area = 0; area < 2; ++area)
        {
            for (int slot = 0; slot < 6; ++slot)
            {
                if (tutorials.TutorialPendingForLevel(&LevelAt(area, slot)))
                {
                    out.insert({area, slot});
                }
            }
        }
        return out;
    }
};

TEST_F(TutorialDataTest, TheStoredNameDecidesTheNextTutorial)
{
    struct Case
    {
        const char* stored; // null: no key
        Type expected;
    };
    // Names must match exactly, so a small first letter or a trailing space falls back to the
    // first tutorial. NumTutorialTypes is a name of the enum but no tutorial, and reads as all
    // complete.
    const Case cases[] = {
        {nullptr, Type::RedButton},
        {"BlueButton", Type::BlueButton},
        {"Power", Type::Power},
        {"ColourChangeReminder", Type::ColourChangeReminder},
        {"AllTutorialsComplete", Type::AllTutorialsComplete},
        {"NumTutorialTypes", Type::AllTutorialsComplete},
        {"power", Type::RedButton},
        {"Power ", Type::RedButton},
        {"", Type::RedButton},
    };
    for (const Case& c : cases)
    {
        // Each row gets a new store; otherwise a key from an earlier row could remain.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        if (c.stored != nullptr)
        {
            Store().SetString(TutorialData::TUTORIAL_DATA_KEY, c.stored);
        }
        EXPECT_EQ(TutorialData().NextTutorial(), c.expected) << (c.stored ? c.stored : "(absent)");
    }
    SettingsStore::Install(std::make_unique<SettingsStore>());
    // 2 is the enum value of Power, yet the result is RedButton: a stored number is not taken as
    // an index.
    Store().SetInt(TutorialData::TUTORIAL_DATA_KEY, 2);
    EXPECT_EQ(TutorialData().NextTutorial(), Type::RedButton) << "a number is no name";
}

TEST_F(TutorialDataTest, OnlyTheNextTutorialsSlotOfTheFirstAreaIsPending)
{
    MakeGameData();
    const TutorialData& fresh = *Data().GetTutorialData();
    EXPECT_EQ(PendingLevels(fresh), (std::set<std::pair<int, int>>{{0, 0}}));

    Store().SetString(TutorialData::TUTORIAL_DATA_KEY, "Power");
    // A separate object is made after the key changes, and it picks up the new name. Power has the
    // value 2 and belongs to slot 2.
    const TutorialData power;
    EXPECT_EQ(PendingLevels(power), (std::set<std::pair<int, int>>{{0, 2}})) << "not slot 2 of area 1";
    EXPECT_FALSE(power.TutorialPendingForLevel(nullptr));

    LevelData standAlone;
    standAlone.Init(std::make_shared<SceneData>());
    EXPECT_FALSE(fresh.TutorialPendingForLevel(&standAlone)) << "a level outside the tree has no tutorial";
}

TEST_F(TutorialDataTest, MovingOnStoresEachNameAndSavesUntilAllAreDone)
{
    MakeGameData();
    TutorialData& tutorials = *Data().GetTutorialData();
    const char* names[] = {"BlueButton", "Power", "ColourChange", "ColourChangeReminder",
                           "AllTutorialsComplete"};
    // The value after each move is step + 1, so the list of names also fixes the order of the enum
    // from BlueButton on.
    for (int step = 0; step < 5; ++step)
    {
        tutorials.MoveToNextTutorial();
        EXPECT_EQ(static_cast<int>(tutorials.NextTutorial()), step + 1);
        EXPECT_EQ(Store().GetString(TutorialData::TUTORIAL_DATA_KEY), names[step]);
        EXPECT_FALSE(Store().HasUnsavedChanges()) << "saved at once";
        EXPECT_EQ(TutorialData().NextTutorial(), tutorials.NextTutorial()) << "reads back as the same value";
    }
    EXPECT_TRUE(PendingLevels(tutorials).empty());
    // This leaves an unsaved change in the store. If the sixth move saved anything, the flag
    // checked below would be cleared.
    Store().SetInt("marker", 1);
    tutorials.MoveToNextTutorial();
    EXPECT_EQ(tutorials.NextTutorial(), Type::AllTutorialsComplete);
    EXPECT_TRUE(Store().HasUnsavedChanges()) << "nothing left to move to: no write, no save";

    tutorials.Reset();
    EXPECT_EQ(tutorials.NextTutorial(), Type::RedButton);
    // An object made now would therefore read all tutorials as complete; only this one starts
    // again from the first.
    EXPECT_EQ(Store().GetString(TutorialData::TUTORIAL_DATA_KEY), "AllTutorialsComplete")
        << "Reset is in memory only";
}

class ContinueControllerTest : public DataTest
{
protected:
    // Each call adds a new component on a new object, which reads the stored count as a fresh
    // start of the game would.
    ContinueController& MakeController()
    {
        return *world.CreateObject("GameController")->AddComponent<ContinueController>();
    }
};

TEST_F(ContinueControllerTest, StartsWithThreeOrTheStoredCount)
{
    EXPECT_EQ(MakeController().NumContinues(), 3);
    Store().SetInt("NUM_CONTINUES", 1);
    EXPECT_EQ(MakeController().NumContinues(), 1);
}

TEST_F(ContinueControllerTest, EveryChangeIsStoredWithoutASaveAndAnnounced)
{
    ContinueController& controller = MakeController();
    int changes = 0;
    controller.NumContinuesChanged.Subscribe([&] { ++changes; });
    // Saving first clears earlier changes, so the unsaved flag checked later can only come from
    // the continues.
    Store().Save();
    for (int i = 0; i < 3; ++i)
    {
        controller.UseContinue();
    }
    EXPECT_EQ(controller.NumContinues(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt("NUM_CONTINUES", -1), 0);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(Store().HasUnsavedChanges()) << "continues do not force a save";
    // There is no floor at zero: the fourth use gives -1 and still counts as a change.
    // SetContinues below is the fifth.
    controller.UseContinue();
    EXPECT_EQ(controller.NumContinues(), -1) << "the count is the caller's to check";
    controller.SetContinues(5);
    EXPECT_EQ(Store().GetInt("NUM_CONTINUES"), 5);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(MakeController().NumContinues(), 5);
}

TEST_F(ContinueControllerTest, AfterAProgressResetTheStockIsThreeAgainOnTheNextStart)
{
    // The 0 is stored first, so without the reset the next controller would start with none.
    MakeController().SetContinues(0);
    MakeGameData().Reset();
    EXPECT_EQ(MakeController().NumContinues(), 3);
}

} // namespace
} // namespace tw
