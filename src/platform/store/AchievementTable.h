#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw
{

class SqliteConnection;

// One achievement as the local game-services provider keeps it.
struct AchievementRecord
{
    std::string id;
    double percent = 0.0;        // 0 to 100
    std::int64_t unlockedAt = 0; // seconds since 1970-01-01 UTC when it first reached 100; 0 while locked
};

// The local provider's achievements, in their own table of the settings store's database file:
// achievements(id TEXT PRIMARY KEY, percent, unlocked_at). The settings table is left alone, so
// deleting every setting keeps the achievements; only DeleteAll (the developer options' reset of
// the player's progress) clears them.
//
// Durability: Write puts one record in ONE transaction (WAL journal, synchronous=FULL); once it
// returns true the record survives a crash, and a process killed during the write leaves the
// previous record whole.
//
// Bad data: a row whose id is not text, whose percent is not a number in [0, 100] or whose unlock
// time is not a whole number is skipped with one error line naming it, and the other rows are
// read. A table that cannot be read with these columns is renamed to "achievements_damaged"
// (replacing an older one), one error is logged and a fresh table is made; the settings table is
// never touched. When the file cannot be used at all the table lives in memory for this run.
//
// Main thread only. Opens its own connection to the file (SqliteConnection, opened like the
// settings store's); the settings store keeps its own.
class AchievementTable
{
public:
    static constexpr const char* TABLE_NAME = "achievements";

    // A table that lives in memory only (tests, runs without a data folder).
    AchievementTable();
    ~AchievementTable();
    AchievementTable(const AchievementTable&) = delete;
    AchievementTable& operator=(const AchievementTable&) = delete;

    // The table in the database file at `path` (the settings store's file), created when missing.
    // Never null: see "Bad data".
    static std::unique_ptr<AchievementTable> Open(const std::filesystem::path& path);
    // The records of the file at `path`, read without changing the file; empty when the file or
    // the table does not exist. Bad rows are skipped as above.
    static std::vector<AchievementRecord> ReadFile(const std::filesystem::path& path);

    // The records read when the table was opened, in id order.
    const std::vector<AchievementRecord>& Loaded() const { return m_loaded; }

    // Stores `record`, replacing the row of the same id. False (logged) when the write failed;
    // a memory-only table keeps nothing and returns true.
    bool Write(const AchievementRecord& record);
    // Removes every record in one transaction. False (logged) when the write failed; a
    // memory-only table returns true.
    bool DeleteAll();

    bool IsFileBacked() const { return m_database != nullptr; }

private:
    std::filesystem::path m_path;
    std::unique_ptr<SqliteConnection> m_database;
    std::vector<AchievementRecord> m_loaded;
};

} // namespace tw
