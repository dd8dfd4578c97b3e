/*
 * Checks how the time left at a level's end becomes a stored best, and what is read back from it.
 * Times are kept as whole hundredths under the level's id, with a cache in front of the settings
 * store. Most tests drive the progress object of a full game data tree and watch its completion
 * event. The last one uses a store on disk and reopens its file to see what was really saved.
 */
#include "DataTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tw
{
namespace
{

using test::DataTest;
using Medal = LevelData::Medal;

class PlayerProgressTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The progress object comes from the game data, so the tree has to exist before the next
        // line. The subscription then counts completions for the whole test.
        MakeGameData();
        m_progress = Data().GetPlayerProgress();
        m_progress->OnLevelHasBeenCompleted.Subscribe(
            [this](LevelData&, float timeLeft)
            {
                ++m_completions;
                m_lastTimeLeft = timeLeft;
            });
    }

    PlayerProgress* m_progress = nullptr;
    int m_completions = 0;
    float m_lastTimeLeft = 0.0f;
};

TEST(PlayerProgressConversion, SecondsToHundredthsTruncateTowardZero)
{
    // 7.255 s is about 725.5 hundredths and gives 725, where rounding would give 726; -1.234 s
    // gives -123, where flooring would give -124. 0.01f lies just below a hundredth: multiplied by
    // 100 in float it rounds to 1, but cut from a double product it would be 0. Casting NaN or a
    // value beyond int is undefined in C++, so those rows pin down 0 and the largest int.
    const std::pair<float, int> cases[] = {
        {7.255f, 725},
        {7.25f, 725},
        {0.004f, 0},
        {0.01f, 1},
        {59.99f, 5999},
        {-0.004f, 0},
        {-1.234f, -123},
        {1.0e12f, std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [time, hundredths] : cases)
    {
        EXPECT_EQ(PlayerProgress::ConvertTimeToSerialisedTime(time), hundredths) << time;
    }
    EXPECT_FLOAT_EQ(PlayerProgress::ConvertSerialisedTimeToTime(725), 7.25f);
    EXPECT_EQ(PlayerProgress::ConvertSerialisedTimeToTime(0), 0.0f);
}

TEST_F(PlayerProgressTest, ABestTimeIsStoredInHundredthsAndOnlyStrictlyBetterOnesReplaceIt)
{
    LevelData& level = LevelAt(2, 3);
    m_progress->HandleOnLevelEnd(&level, 7.255f);
    EXPECT_EQ(Store().GetInt("02_03"), 725);
    // The record is rebuilt from the stored 725, so the last 0.005 s of the play is gone.
    EXPECT_FLOAT_EQ(m_progress->RecordTimeForLevel(level), 7.25f);
    EXPECT_EQ(m_completions, 1);

    // 7.25 s is also 725 hundredths, and an equal time does not count as better.
    m_progress->HandleOnLevelEnd(&level, 7.25f);
    EXPECT_EQ(Store().GetInt("02_03"), 725);
    EXPECT_EQ(m_completions, 2) << "a play that is no new best still completes";
    // The event carries the time of this play, not the record.
    EXPECT_FLOAT_EQ(m_lastTimeLeft, 7.25f);

    m_progress->HandleOnLevelEnd(&level, 3.0f);
    EXPECT_EQ(Store().GetInt("02_03"), 725) << "a worse time never lowers the best";
    m_progress->HandleOnLevelEnd(&level, 7.26f);
    EXPECT_EQ(Store().GetInt("02_03"), 726);
    EXPECT_FLOAT_EQ(m_progress->Load("02_03"), 7.26f) << "the cache follows a new best";
}

TEST_F(PlayerProgressTest, LessThanAHundredthLeftIsNoCompletionButStillRaisesTheEvent)
{
    // 0.004 s is 0 hundredths, which does not beat the 0 read for a level without a record, so no
    // key is written and the next level stays locked. The event depends on the raw time being
    // above zero.
    m_progress->HandleOnLevelEnd(&LevelAt(0, 0), 0.004f);
    EXPECT_FALSE(Store().HasKey("00_00"));
    EXPECT_FALSE(m_progress->LevelHasBeenCompleted(LevelAt(0, 0)));
    EXPECT_EQ(m_completions, 1);
    EXPECT_TRUE(LevelAt(0, 1).IsLocked());
}

TEST_F(PlayerProgressTest, ADeclinedContinueStoresNothingAndRaisesNothing)
{
    // Zero and negative times stop before the event, unlike the 0.004 s in the test above.
    for (float timeLeft : {0.0f, -0.5f})
    {
        m_progress->HandleOnLevelEnd(&LevelAt(0, 0), timeLeft);
    }
    EXPECT_FALSE(Store().HasKey("00_00"));
    EXPECT_EQ(m_completions, 0);
}

TEST_F(PlayerProgressTest, ALevelOutsideTheTreeStoresUnderTheEmptyKey)
{
    LevelData standAlone;
    // The level is built by hand and never joins the game data tree, yet ending it still raises
    // the event and stores 12.5 s as 1250.
    standAlone.Init(std::make_shared<SceneData>());
    m_progress->HandleOnLevelEnd(&standAlone, 12.5f);
    EXPECT_EQ(Store().GetInt(""), 1250);
    EXPECT_EQ(m_completions, 1);
}

TEST_F(PlayerProgressTest, ReadsAreCachedButTheStoreDecidesWhatIsBetter)
{
    Store().SetInt("04_01", 1000);
    EXPECT_FLOAT_EQ(m_progress->Load("04_01"), 10.0f);
    Store().SetInt("04_01", 2000); // changed behind the progress's back
    EXPECT_FLOAT_EQ(m_progress->Load("04_01"), 10.0f) << "a second read comes from the cache";
    // 1500 is compared with the 2000 in the store, not with the 1000 behind the cached 10 s.
    // Trusting the cache here would overwrite a better time.
    m_progress->SaveIfBest("04_01", 15.0f);
    EXPECT_EQ(Store().GetInt("04_01"), 2000) << "15 s beats the cache but not the store";
    m_progress->SaveIfBest("04_01", 20.5f);
    EXPECT_EQ(Store().GetInt("04_01"), 2050);
    EXPECT_FLOAT_EQ(m_progress->Load("04_01"), 20.5f);
}

TEST_F(PlayerProgressTest, MedalsComeFromTheBestTime)
{
    LevelData& level = LevelAt(1, 2);
    // Starting from Gold shows that the call overwrites the medal even when it returns false.
    Medal medal = Medal::Gold;
    EXPECT_FALSE(m_progress->CurrentMedalForLevel(level, medal));
    EXPECT_EQ(medal, Medal::NoMedal);
    // The stored time is no higher than the silver limit, so reaching the limit exactly is enough
    // for the medal.
    m_progress->SaveIfBest(level.SerialisationId(), level.GetSceneData()->SilverTimeLimit());
    EXPECT_TRUE(m_progress->CurrentMedalForLevel(level, medal));
    EXPECT_EQ(medal, Medal::Silver);
}

TEST_F(PlayerProgressTest, RangeQueries)
{
    const auto levels = Area(3).Levels();
    // Both ends of a range are inclusive, so 0 to -1 holds no level while 0 to 0 holds one.
    EXPECT_TRUE(m_progress->LevelRangeCompletedAndMeetsMedalRequirement(levels, 0, -1, Medal::Gold))
        << "an empty range is met";
    EXPECT_FALSE(m_progress->LevelRangeHasBeenCompleted(levels, 0, 1));
    m_progress->SaveIfBest("03_00", GoldTime(3, 0));
    m_progress->SaveIfBest("03_01", BronzeTime(3, 1));
    EXPECT_TRUE(m_progress->LevelRangeHasBeenCompleted(levels, 0, 1));
    EXPECT_TRUE(m_progress->LevelRangeCompletedAndMeetsMedalRequirement(levels, 0, 1, Medal::Bronze));
    // Slot 0 has gold but slot 1 only bronze; every level in the range must meet the medal.
    EXPECT_FALSE(m_progress->LevelRangeCompletedAndMeetsMedalRequirement(levels, 0, 1, Medal::Silver));
    EXPECT_TRUE(m_progress->LevelRangeCompletedAndMeetsMedalRequirement(levels, 0, 0, Medal::Gold));

    test::LogCapture log;
    // The last valid index is 5. A range reaching past the list is refused with an error instead
    // of being cut short.
    EXPECT_FALSE(m_progress->LevelRangeHasBeenCompleted(levels, 0, 6));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside a list of 6 levels"));
}

TEST_F(PlayerProgressTest, ResetDeletesEveryKeyClearsTheCacheAndAnnouncesIt)
{
    m_progress->HandleOnLevelEnd(&LevelAt(0, 0), 20.0f);
    // This read makes sure the time is cached, so the 0 after the reset shows that the cache was
    // emptied too.
    EXPECT_FLOAT_EQ(m_progress->Load("00_00"), 20.0f);
    Store().SetInt("NUM_CONTINUES", 1);
    Store().SetString("EQ_DEVICE", "Phone");
    Store().SetFloat("SFXVolume", 0.25f);
    int resets = 0;
    m_progress->OnProgressReset.Subscribe([&] { ++resets; });

    m_progress->Reset();
    EXPECT_EQ(resets, 1);
    for (const char* key : {"00_00", "NUM_CONTINUES", "EQ_DEVICE", "SFXVolume"})
    {
        EXPECT_FALSE(Store().HasKey(key)) << key;
    }
    EXPECT_EQ(m_progress->Load("00_00"), 0.0f) << "the cache went with the store";
    EXPECT_TRUE(LevelAt(0, 1).IsLocked());
}

// Round trips through a file-backed store: what SaveIfBest and Reset write is on disk at once.
TEST(PlayerProgressStore, NewBestsAndResetsAreSavedAtOnce)
{
    test::TempDir dir;
    const auto path = dir.Path() / "settings.db";
    SettingsStore::Install(SettingsStore::Open(path));
    ASSERT_TRUE(SettingsStore::Current().IsFileBacked());
    // This change is left unsaved on purpose, to see whether saving a best writes the whole store.
    SettingsStore::Current().SetString("NextTutorial", "Power");
    {
        PlayerProgress progress;
        progress.SaveIfBest("05_02", 33.339f);
        EXPECT_FALSE(SettingsStore::Current().HasUnsavedChanges()) << "a new best is saved at once";
        // A second store opened on the same path shows what is on disk, whatever the installed one
        // holds in memory.
        auto reopened = SettingsStore::Open(path);
        EXPECT_EQ(reopened->GetInt("05_02"), 3333);
        EXPECT_EQ(reopened->GetString("NextTutorial"), "Power")
            << "the save takes the store's other changes along";
        // 12 s is worse than 33.33 s, so nothing is written and no unsaved change is left.
        progress.SaveIfBest("05_02", 12.0f);
        EXPECT_FALSE(SettingsStore::Current().HasUnsavedChanges());

        // A new object starts with an empty cache, so its answer has to come from the store: 3333
        // hundredths.
        PlayerProgress later;
        EXPECT_FLOAT_EQ(later.Load("05_02"), 33.33f) << "a new run reads the stored best";

        progress.Reset();
        EXPECT_FALSE(SettingsStore::Current().HasUnsavedChanges()) << "a reset is saved at once";
        auto afterReset = SettingsStore::Open(path);
        EXPECT_FALSE(afterReset->HasKey("05_02"));
        EXPECT_FALSE(afterReset->HasKey("NextTutorial"));
    }
    // There is no fixture here to replace the store, so the test removes its own while the
    // temporary directory still exists.
    SettingsStore::Install(nullptr);
}

} // namespace
} // namespace tw
