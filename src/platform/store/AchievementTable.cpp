/*
 * Keeps achievement progress in one table of a SQLite file and hands the stored rows back when the
 * file is opened. Open prepares the connection and the table, then reads the rows through ReadRows
 * and ReadRow, which drops single bad rows; a table that cannot be read at all is set aside and
 * replaced. Write and DeleteAll go straight to the file and leave the loaded list as it was at
 * opening. A null m_database marks a memory-only table, for which both report success without
 * storing anything. ReadFile takes the same reading path over a read-only connection.
 */
#include "platform/store/AchievementTable.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteConnection.h"

#include <cmath>
#include <sqlite3.h>
#include <system_error>

// Like the settings table, the value columns carry no declared type, so a row written by hand or by
// a damaged program can hold anything; every value is checked as it is read. Statements bind their
// values; no SQL text is ever built from them.

namespace tw
{

namespace
{
// The column order here fixes the indexes 0, 1 and 2 that ReadRow uses.
constexpr const char* SELECT_ROWS = "SELECT id, percent, unlocked_at FROM achievements ORDER BY id";

// Owns one prepared statement for a scope. When preparing fails the handle stays null, which
// sqlite3_finalize accepts, so callers test PrepareResult before they step. Copying is deleted
// because two owners would finalize the same handle.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        m_result = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareResult() const { return m_result; }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result = SQLITE_OK;
};

// Reads one row into `out`; false (logged) for a row that is not a valid record.
bool ReadRow(sqlite3_stmt* row, const std::filesystem::path& path, AchievementRecord& out)
{
    // Types first: reading a value as text converts it, and its type is then no longer reported.
    const int idType = sqlite3_column_type(row, 0);
    const int percentType = sqlite3_column_type(row, 1);
    const int unlockedType = sqlite3_column_type(row, 2);
    const auto* idText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The byte count is passed along so that an id with an embedded NUL keeps its full length; a
    // NULL id gives an empty string, which the check below rejects.
    const std::string id(idText != nullptr ? idText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    auto reject = [&](const char* why)
    {
        Log::Error(Concat(path.string(), ": ignoring achievement row \"", id, "\": ", why));
        return false;
    };
    if (idType != SQLITE_TEXT || id.empty())
    {
        return reject("its id is not a name");
    }
    const double percent = sqlite3_column_double(row, 1);
    // The stored type is tested because sqlite3_column_double converts: a text '50' would arrive
    // here as 50.0 and pass the range test. An INTEGER 50 is accepted. isfinite is needed for NaN,
    // for which both range comparisons are false.
    if ((percentType != SQLITE_INTEGER && percentType != SQLITE_FLOAT) || !std::isfinite(percent) ||
        percent < 0.0 || percent > 100.0)
    {
        return reject("its progress is not a percentage");
    }
    const sqlite3_int64 unlockedAt = sqlite3_column_int64(row, 2);
    // NULL is accepted and means still locked; it becomes 0 below. A REAL such as 12.5 is rejected
    // rather than cut to 12.
    if ((unlockedType != SQLITE_INTEGER && unlockedType != SQLITE_NULL) || unlockedAt < 0)
    {
        return reject("its unlock time is not a time");
    }
    // `out` is filled only after all three checks, so a rejected row leaves it untouched.
    out.id = id;
    out.percent = percent;
    out.unlockedAt = unlockedType == SQLITE_NULL ? 0 : unlockedAt;
    return true;
}

// Reads every valid row; false when the table cannot be read with our columns.
bool ReadRows(sqlite3* db, const std::filesystem::path& path, std::vector<AchievementRecord>& out,
              std::string& what)
{
    // A table that lacks one of the three columns already fails here, at the prepare, before any
    // row is read.
    Statement select(db, SELECT_ROWS);
    if (select.PrepareResult() != SQLITE_OK)
    {
        what = sqlite3_errmsg(db);
        return false;
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(select.Get())) == SQLITE_ROW)
    {
        AchievementRecord record;
        if (ReadRow(select.Get(), path, record))
        {
            out.push_back(std::move(record));
        }
    }
    // The loop also ends on an error, and only SQLITE_DONE means that the last row was reached.
    // `out` may then hold the rows read before the error, so both callers clear it.
    if (result != SQLITE_DONE)
    {
        what = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// The error text is not returned; callers that report it ask sqlite3_errmsg before the next call
// on the connection replaces it.
bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Does the file hold a table of this name? (A missing table is not damage: nothing was stored yet.)
bool HasTable(sqlite3* db)
{
    Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'achievements'");
    return query.PrepareResult() == SQLITE_OK && sqlite3_step(query.Get()) == SQLITE_ROW;
}
} // namespace

AchievementTable::AchievementTable() = default;
AchievementTable::~AchievementTable() = default;

std::unique_ptr<AchievementTable> AchievementTable::Open(const std::filesystem::path& path)
{
    // Starts out memory-only. The path and connection are handed over at the very end, so every
    // early return gives a usable table without a file.
    auto table = std::make_unique<AchievementTable>();
    int result = SQLITE_OK;
    std::string failure;
    std::unique_ptr<SqliteConnection> database = SqliteConnection::OpenForWriting(path, result, failure);
    if (database == nullptr)
    {
        Log::Error(Concat(path.string(), ": cannot open the achievements (", failure,
                          "); achievements are kept in memory only"));
        return table;
    }
    sqlite3* db = database->Handle();
    // CREATE TABLE IF NOT EXISTS accepts an existing table whatever its columns are; ReadRows is
    // what finds out whether they fit.
    const bool ready =
        database->MakeDurable() == SQLITE_OK &&
        Exec(db,
             "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY NOT NULL, percent, unlocked_at)");
    std::string what;
    if (ready && !ReadRows(db, path, table->m_loaded, what))
    {
        // The table exists but is not ours to read: keep it aside and start a fresh one.
        table->m_loaded.clear();
        // One transaction covers all the steps, so the old table is never renamed without a new
        // one in its place. The older damaged copy is dropped first because a rename onto an
        // existing name fails. The chain stops at the first step that fails.
        const bool replaced =
            Exec(db, "BEGIN IMMEDIATE") && Exec(db, "DROP TABLE IF EXISTS achievements_damaged") &&
            Exec(db, "ALTER TABLE achievements RENAME TO achievements_damaged") &&
            Exec(db, "CREATE TABLE achievements (id TEXT PRIMARY KEY NOT NULL, percent, unlocked_at)") &&
            Exec(db, "COMMIT");
        if (!replaced)
        {
            // The result is ignored: if BEGIN itself failed there is no transaction, and ROLLBACK
            // merely returns an error.
            Exec(db, "ROLLBACK");
            Log::Error(Concat(path.string(), ": the achievements table is damaged (", what,
                              ") and cannot be replaced; achievements are kept in memory only"));
            return table;
        }
        Log::Error(Concat(path.string(), ": the achievements table is damaged (", what,
                          "); kept it as achievements_damaged and started a fresh one"));
    }
    else if (!ready)
    {
        Log::Error(Concat(path.string(), ": cannot use the achievements (", sqlite3_errmsg(db),
                          "); achievements are kept in memory only"));
        return table;
    }
    table->m_path = path;
    table->m_database = std::move(database);
    return table;
}

std::vector<AchievementRecord> AchievementTable::ReadFile(const std::filesystem::path& path)
{
    std::vector<AchievementRecord> records;
    std::error_code error;
    // The error_code overload does not throw; a missing path or a directory gives an empty list
    // without a log line.
    if (!std::filesystem::is_regular_file(path, error))
    {
        return records;
    }
    int result = SQLITE_OK;
    std::string what;
    const std::unique_ptr<SqliteConnection> database = SqliteConnection::OpenForReading(path, result, what);
    if (database == nullptr)
    {
        Log::Error(Concat(path.string(), ": cannot open the achievements (", what, ")"));
        return records;
    }
    if (HasTable(database->Handle()) && !ReadRows(database->Handle(), path, records, what))
    {
        Log::Error(Concat(path.string(), ": cannot read the achievements (", what, ")"));
        // All or nothing: rows read before the error are not passed on as if they were the whole
        // table.
        records.clear();
    }
    return records;
}

bool AchievementTable::DeleteAll()
{
    if (m_database == nullptr)
    {
        return true;
    }
    // Outside an explicit transaction SQLite runs a single statement as its own transaction, so
    // either all rows go or none.
    if (!Exec(m_database->Handle(), "DELETE FROM achievements"))
    {
        Log::Error(Concat(m_path.string(),
                          ": cannot reset the achievements: ", sqlite3_errmsg(m_database->Handle())));
        return false;
    }
    return true;
}

bool AchievementTable::Write(const AchievementRecord& record)
{
    if (m_database == nullptr)
    {
        return true;
    }
    sqlite3* db = m_database->Handle();
    // The values are not checked here. A record with an empty id or a percent outside 0 to 100
    // would be stored, but ReadRow would skip it at the next opening.
    Statement upsert(db,
                     "INSERT OR REPLACE INTO achievements (id, percent, unlocked_at) VALUES (?1, ?2, ?3)");
    // SQLITE_STATIC makes SQLite use the id's bytes in place without a copy. This holds because
    // `record` outlives `upsert`, which is finalized when this method returns.
    const bool written = upsert.PrepareResult() == SQLITE_OK &&
                         sqlite3_bind_text64(upsert.Get(), 1, record.id.data(), record.id.size(),
                                             SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
                         sqlite3_bind_double(upsert.Get(), 2, record.percent) == SQLITE_OK &&
                         sqlite3_bind_int64(upsert.Get(), 3, record.unlockedAt) == SQLITE_OK &&
                         sqlite3_step(upsert.Get()) == SQLITE_DONE;
    if (!written)
    {
        Log::Error(
            Concat(m_path.string(), ": cannot save achievement ", record.id, ": ", sqlite3_errmsg(db)));
    }
    return written;
}

} // namespace tw
