// The local provider's achievements table in the settings store's file: whole records survive a
// kill, bad rows and a bad table are set aside without touching the settings.
#include "platform/store/AchievementTable.h"
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tw
{
namespace
{

// Works on one file in a temporary directory that the settings store and the achievement table
// share, so tests can damage one part and check the other.
class AchievementTableTest : public ::testing::Test
{
protected:
    // Runs SQL on the file directly, as a damaged program or a hand edit would.
    void Sql(const char* sql)
    {
        sqlite3* db = nullptr;
        // ASSERT returns from this method only, so a failed open skips the statement but lets the
        // calling test go on.
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    test::TempDir m_temp;
    std::filesystem::path m_path = m_temp.Path() / SettingsStore::FILE_NAME;
};

TEST_F(AchievementTableTest, RecordsLiveBesideTheSettingsAndSurviveTheirReset)
{
    auto store = SettingsStore::Open(m_path);
    store->SetInt("NUM_CONTINUES", 3);
    ASSERT_TRUE(store->Save());
    {
        auto table = AchievementTable::Open(m_path);
        ASSERT_TRUE(table->IsFileBacked());
        EXPECT_TRUE(table->Loaded().empty());
        EXPECT_TRUE(table->Write({"SPEEDSTER", 100.0, 1766620800}));
        EXPECT_TRUE(table->Write({"AREA_ONE", 0.0, 0}));
        EXPECT_TRUE(table->Write({"AREA_ONE", 37.5, 0})) << "a second write replaces the row";
    }
    store->DeleteAll();
    ASSERT_TRUE(store->Save());

    const auto records = AchievementTable::Open(m_path)->Loaded();
    ASSERT_EQ(records.size(), 2u) << "the progress reset deletes settings, not achievements";
    EXPECT_EQ(records[0].id, "AREA_ONE");
    EXPECT_EQ(records[0].percent, 37.5);
    EXPECT_EQ(records[0].unlockedAt, 0);
    EXPECT_EQ(records[1].id, "SPEEDSTER");
    EXPECT_EQ(records[1].unlockedAt, 1766620800);
    EXPECT_EQ(AchievementTable::ReadFile(m_path).size(), 2u);

    store.reset();
    test::LogCapture log;
    EXPECT_FALSE(SettingsStore::Open(m_path)->HasKey("NUM_CONTINUES"));
    EXPECT_EQ(log.Errors(), 0) << "the extra table does not make the settings store look damaged";
}

TEST_F(AchievementTableTest, ReadingAFileThatDoesNotExistCreatesNothing)
{
    test::LogCapture log;
    // A plain sqlite3_open may create a missing file, so reading has to avoid that; the file's
    // absence is checked right after.
    EXPECT_TRUE(AchievementTable::ReadFile(m_path).empty());
    EXPECT_FALSE(std::filesystem::exists(m_path));
    SettingsStore::Open(m_path)->Save();
    EXPECT_TRUE(AchievementTable::ReadFile(m_path).empty())
        << "a store without the table reads as no progress";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AchievementTableTest, DamagedRowsAreSkippedOneLineEachAndTheRestIsRead)
{
    AchievementTable::Open(m_path)->Write({"GOOD", 100.0, 5});
    // The values go in as name, percent and unlock time. The first seven rows each break one rule:
    // a percent that is text, over 100, negative or missing, a time that is text, an empty name
    // and a blob name. The eighth lacks only its time, which is allowed, so GOOD and NULL_TIME are
    // the two records left.
    Sql("INSERT INTO achievements VALUES ('TEXT_PERCENT', 'lots', 0);"
        "INSERT INTO achievements VALUES ('OVER', 150, 0);"
        "INSERT INTO achievements VALUES ('NEGATIVE', -1, 0);"
        "INSERT INTO achievements VALUES ('NO_PERCENT', NULL, 0);"
        "INSERT INTO achievements VALUES ('BAD_TIME', 10, 'yesterday');"
        "INSERT INTO achievements VALUES ('', 10, 0);"
        "INSERT INTO achievements VALUES (x'00ff', 10, 0);"
        "INSERT INTO achievements VALUES ('NULL_TIME', 25, NULL);");
    test::LogCapture log;
    const auto records = AchievementTable::Open(m_path)->Loaded();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "GOOD");
    EXPECT_EQ(records[1].id, "NULL_TIME");
    EXPECT_EQ(records[1].unlockedAt, 0) << "no unlock time reads as locked";
    EXPECT_EQ(log.Errors(), 7) << "one line per bad row";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ignoring achievement row \"TEXT_PERCENT\""));
}

TEST_F(AchievementTableTest, ATableOfAnotherShapeIsKeptAsideAndAFreshOneWorks)
{
    auto store = SettingsStore::Open(m_path);
    store->SetString("NextTutorial", "RedButton");
    ASSERT_TRUE(store->Save());
    // Creates a table with the expected name but other columns before the achievements code first
    // touches the file. Opening must move it out of the way under another name, so that the write
    // below lands in a new table.
    Sql("CREATE TABLE achievements (name TEXT, done INTEGER); INSERT INTO achievements VALUES ('x', 1);");

    test::LogCapture log;
    {
        auto table = AchievementTable::Open(m_path);
        EXPECT_TRUE(table->IsFileBacked());
        EXPECT_TRUE(table->Loaded().empty());
        EXPECT_TRUE(table->Write({"FIRST_GOLD", 100.0, 7}));
    }
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "achievements_damaged"));
    EXPECT_EQ(AchievementTable::ReadFile(m_path).size(), 1u);
    EXPECT_EQ(store->GetString("NextTutorial"), "RedButton");
    store.reset();
    EXPECT_EQ(SettingsStore::Open(m_path)->GetString("NextTutorial"), "RedButton")
        << "nothing else in the store is lost";
}

TEST_F(AchievementTableTest, AKillDuringWritesLeavesEveryRecordWhole)
{
    {
        // The block closes the store before the fork, because an SQLite connection must not be
        // carried into a child process.
        auto store = SettingsStore::Open(m_path);
        store->SetInt("NUM_CONTINUES", 2);
        ASSERT_TRUE(store->Save());
    }
    constexpr int IDS = 18;
    // The attempts share one file and wait 5, 15 and 25 ms after the child's first round, so the
    // kill lands at different points of the writing and each attempt also opens what the previous
    // one left behind.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        // The child never leaves this branch; it writes until the parent kills it, so it cannot go
        // on to run the rest of the test.
        if (pid == 0)
        {
            auto table = AchievementTable::Open(m_path);
            for (int round = 1;; ++round)
            {
                // Each record carries its round twice, so a torn write would show.
                for (int k = 0; k < IDS; ++k)
                {
                    // In round 137 the percent is 37 and the time 1137; the check further down
                    // takes 1137 - 1000 = 137, modulo 100, and gets 37 again. Values from two
                    // neighbouring rounds would disagree.
                    table->Write({"A" + std::to_string(k), static_cast<double>(round % 100), 1000 + round});
                }
                if (round == 1)
                {
                    // Signals the parent once all 18 rows have been written, so the record count
                    // can be checked whatever the kill interrupts.
                    const char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            }
        }
        // The parent must close its own write end, otherwise read would block forever if the child
        // died before sending its byte; with it closed, read returns 0.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + 10 * attempt));
        }
        // Kills and reaps the child before the assertion, since a failed ASSERT returns at once
        // and would leave the child writing.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(started) << "the child finished its first round of writes";

        test::LogCapture log;
        auto store = SettingsStore::Open(m_path);
        EXPECT_EQ(store->GetInt("NUM_CONTINUES", 0), 2) << "the settings are untouched";
        const auto records = AchievementTable::Open(m_path)->Loaded();
        EXPECT_EQ(records.size(), static_cast<size_t>(IDS)) << "every written record is there";
        for (const AchievementRecord& record : records)
        {
            EXPECT_EQ(static_cast<std::int64_t>(record.percent), (record.unlockedAt - 1000) % 100)
                << record.id << ": both values come from the same write";
        }
        EXPECT_EQ(log.Errors(), 0) << "the file opens clean";
    }
}

} // namespace
} // namespace tw
