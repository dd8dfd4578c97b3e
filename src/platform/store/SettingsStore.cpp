/*
 * Holds settings in a map in memory and mirrors them to a SQLite file on request. Open fills the
 * map through Load, which checks an existing file read-only before opening it for writing; a
 * damaged file is moved aside and Load runs once more. Setters and DeleteKey change the map and
 * note the key in m_changedKeys, while DeleteAll raises m_clearOnSave; Save turns these two into
 * one transaction and resets them only after the commit. A store without m_database works the same
 * way in memory. Current and Install share one process-wide slot.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteConnection.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <sqlite3.h>
#include <system_error>

// The file holds one table, settings(key, value). The value column has no declared type, so
// SQLite keeps each value in the storage class it was written with (INTEGER, REAL or TEXT) and
// the type of every key survives a reopen. SQLite binds a NaN as NULL, so NULL reads back as a
// NaN float. Every statement binds its keys and values; no SQL text is ever built from them.

namespace tw
{
namespace
{
// The verdict of Check and Load. Only Damaged lets Open move the file, so a file that is merely
// locked or unreadable for now must come out as Failed.
enum class OpenResult
{
    Ok,
    Damaged, // the file is not a settings store: move it aside and start again
    Failed   // the file may be fine but cannot be used now (permissions, I/O, locked)
};

// Ties a prepared statement to a scope. It must be destroyed before its connection closes, so it
// is declared after the connection wherever both are local. After a failed prepare Get returns
// null and the destructor does nothing.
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

// Appends to the whole name instead of replacing the extension, as SQLite does for its companions:
// "settings.db" with "-wal" gives "settings.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix)
{
    return std::filesystem::path(path.string() + suffix);
}
} // namespace

namespace
{
using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Turns the storage class of the value back into the matching type of the map. A row that is
// skipped here stays in the file until its key is set again or a DeleteAll is saved, because Save
// touches changed keys only.
void ReadRow(sqlite3_stmt* row, const std::filesystem::path& path, Values& values)
{
    auto text = [row](int column)
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return std::string(data != nullptr ? data : "",
                           static_cast<size_t>(sqlite3_column_bytes(row, column)));
    };
    std::string key = text(0);
    switch (sqlite3_column_type(row, 1))
    {
    case SQLITE_INTEGER:
        // SQLite integers have 64 bits. With a 32-bit int, 3000000000 is reported and skipped
        // instead of wrapping to a negative number.
        if (const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        {
            values.insert_or_assign(std::move(key), static_cast<int>(value));
        }
        else
        {
            Log::Error(Concat(path.string(), ": ignoring key \"", key, "\": ", value, " is out of range"));
        }
        break;
    case SQLITE_FLOAT:
        // Every float fits a double exactly, so a value written by Save comes back unchanged; a
        // double written by other means is rounded to a float.
        values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 1)));
        break;
    case SQLITE_NULL:
        values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        break;
    case SQLITE_TEXT:
        values.insert_or_assign(std::move(key), text(1));
        break;
    default:
        Log::Error(
            Concat(path.string(), ": ignoring key \"", key, "\": its value is not an int, float or string"));
        break;
    }
}

// SQLITE_ERROR from our own fixed schema statements means the file holds a database that is not a
// settings store; elsewhere it is a plain failure.
OpenResult Classify(int result, bool schemaStep)
{
    // SQLITE_BUSY gives Failed whatever the step. SQLITE_ERROR depends on it: from the SELECT on a
    // table without a value column it means Damaged, from the integrity check it means Failed.
    const bool damaged =
        result == SQLITE_NOTADB || result == SQLITE_CORRUPT || (schemaStep && result == SQLITE_ERROR);
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
}

// Runs the integrity check on a read-only connection: a read-write one would checkpoint a damaged
// file and delete its WAL when it closes, destroying what we want to keep aside.
OpenResult Check(const std::filesystem::path& path, std::string& what)
{
    int result = SQLITE_OK;
    const std::unique_ptr<SqliteConnection> connection = SqliteConnection::OpenForReading(path, result, what);
    if (connection == nullptr)
    {
        return Classify(result, false);
    }
    OpenResult verdict = OpenResult::Ok;
    {
        Statement check(connection->Handle(), "PRAGMA integrity_check");
        // Only the first row is needed: an intact database gives the single row "ok", and any
        // other text is the first problem found.
        result = check.PrepareResult() == SQLITE_OK ? sqlite3_step(check.Get()) : check.PrepareResult();
        if (result == SQLITE_ROW)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            if (text == nullptr || std::string_view(text) != "ok")
            {
                what = Concat("integrity check: ", text != nullptr ? text : "no verdict");
                verdict = OpenResult::Damaged;
            }
            // The verdict is already made. Left at SQLITE_ROW, the result would enter the error
            // branch below and turn Damaged into Failed.
            result = SQLITE_OK;
        }
    }
    if (result != SQLITE_OK && result != SQLITE_DONE)
    {
        what = connection->ErrorMessage();
        verdict = Classify(result, false);
    }
    return verdict;
}

// Opens `path`, checks it and reads every value. On success `out` owns the connection.
OpenResult Load(const std::filesystem::path& path, std::unique_ptr<SqliteConnection>& out, Values& values,
                std::string& what)
{
    std::error_code error;
    if (std::filesystem::exists(path, error))
    {
        // A directory or other special file gives Failed, not Damaged, so Open does not rename it.
        if (!std::filesystem::is_regular_file(path, error))
        {
            what = "not a regular file";
            return OpenResult::Failed;
        }
        // Returning here keeps the read-write connection from ever being opened on a file that
        // failed the check.
        if (const OpenResult verdict = Check(path, what); verdict != OpenResult::Ok)
        {
            return verdict;
        }
    }
    int result = SQLITE_OK;
    std::unique_ptr<SqliteConnection> connection = SqliteConnection::OpenForWriting(path, result, what);
    if (connection == nullptr)
    {
        values.clear();
        return Classify(result, true);
    }
    // Clearing the map matters because Open passes in the store's own values: a half-read set
    // would otherwise mix with the second Load or stay in a memory-only store.
    auto fail = [&](int code)
    {
        what = connection->ErrorMessage();
        values.clear();
        return Classify(code, true);
    };
    result = connection->MakeDurable();
    if (result == SQLITE_OK)
    {
        result =
            connection->Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value)");
    }
    if (result != SQLITE_OK)
    {
        return fail(result);
    }

    // The CREATE above leaves an existing table alone, so one with other columns is first noticed
    // here, as an SQLITE_ERROR that Classify turns into Damaged. Declared after `connection`, the
    // statement is finalized first on every failing return.
    Statement select(connection->Handle(), "SELECT key, value FROM settings");
    if (select.PrepareResult() != SQLITE_OK)
    {
        return fail(select.PrepareResult());
    }
    while ((result = sqlite3_step(select.Get())) == SQLITE_ROW)
    {
        ReadRow(select.Get(), path, values);
    }
    if (result != SQLITE_DONE)
    {
        return fail(result);
    }
    // Handed over only after the last row was read, so a non-null `out` means a complete load.
    out = std::move(connection);
    return OpenResult::Ok;
}

// Renames the file and its WAL companions to "<path>.corrupt", "<path>.corrupt-wal" and
// "<path>.corrupt-shm", replacing an older set, so the three can still be opened together.
bool MoveAside(const std::filesystem::path& path, std::string& what)
{
    const std::filesystem::path target = WithSuffix(path, ".corrupt");
    // Companions of an older set go first. If the file now being moved has no WAL, a leftover
    // ".corrupt-wal" would otherwise sit beside a database it does not belong to.
    for (const char* companion : {"-wal", "-shm"})
    {
        std::error_code error;
        std::filesystem::remove(WithSuffix(target, companion), error);
    }
    // The main file comes first, so if it cannot be renamed nothing has been moved yet. A failure
    // on a companion leaves the earlier renames in place.
    for (const char* companion : {"", "-wal", "-shm"})
    {
        const std::filesystem::path from = WithSuffix(path, companion);
        std::error_code error;
        if (!std::filesystem::exists(from, error))
        {
            continue;
        }
        std::filesystem::rename(from, WithSuffix(target, companion), error);
        if (error)
        {
            what = Concat(from.string(), ": ", error.message());
            return false;
        }
    }
    return true;
}

// Returns the slot itself, not the store, so that Install can replace what it owns.
std::unique_ptr<SettingsStore>& CurrentSlot()
{
    // Touch the log first: statics are destroyed in reverse order, and the current store may
    // save and log from its destructor at exit.
    Log::Level();
    static std::unique_ptr<SettingsStore> s_current = std::make_unique<SettingsStore>();
    return s_current;
}

// Decides whether a Set is a change. The types must match too: int 1 and float 1.0 differ, so the
// key takes on the new type.
bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b)
{
    if (a.index() != b.index())
    {
        return false;
    }
    if (const float* f = std::get_if<float>(&a))
    {
        // Bitwise, so -0 replaces 0 and a NaN compares equal to itself.
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}
} // namespace

SettingsStore::SettingsStore() = default;

// A failed save is only logged here, and the changes are then lost; a caller that needs to know
// the outcome must call Save itself first.
SettingsStore::~SettingsStore()
{
    if (HasUnsavedChanges())
    {
        Save();
    }
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& path)
{
    auto store = std::make_unique<SettingsStore>();
    std::unique_ptr<SqliteConnection> db;
    std::string what;
    OpenResult result = Load(path, db, store->m_values, what);
    if (result == OpenResult::Damaged)
    {
        // Load has already released its connection when it returns Damaged, so the files are not
        // held open by this store while they are renamed.
        std::string moveError;
        if (!MoveAside(path, moveError))
        {
            Log::Error(Concat(path.string(), ": settings store is damaged (", what,
                              ") and cannot be moved aside (", moveError,
                              "); settings are kept in memory only"));
            return store;
        }
        Log::Error(Concat(path.string(), ": settings store is damaged (", what, "); moved it to ",
                          WithSuffix(path, ".corrupt").string(), " and started a fresh one"));
        // There is no third attempt: if this Load also reports Damaged, it is handled below like
        // Failed and the store stays in memory.
        result = Load(path, db, store->m_values, what);
    }
    if (result != OpenResult::Ok)
    {
        Log::Error(Concat(path.string(), ": cannot open the settings store (", what,
                          "); settings are kept in memory only"));
        return store;
    }
    // These two are set only on success; until then the store counts as memory-only.
    store->m_path = path;
    store->m_database = std::move(db);
    return store;
}

SettingsStore& SettingsStore::Current()
{
    return *CurrentSlot();
}

// A store passed in has already read its file. If the previous store uses the same file and still
// has unsaved changes, they are written only as it is destroyed here, and the new store does not
// see them. Save the old one before opening the new one.
void SettingsStore::Install(std::unique_ptr<SettingsStore> store)
{
    CurrentSlot() = store != nullptr ? std::move(store) : std::make_unique<SettingsStore>();
}

// The map's std::less<> compares a string_view with the stored keys directly, so no temporary
// string is built. The pointer holds until the key is deleted or the map is cleared.
const SettingsStore::Value* SettingsStore::Find(std::string_view key) const
{
    auto it = m_values.find(key);
    return it != m_values.end() ? &it->second : nullptr;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const Value* value = Find(key);
    const int* held = value != nullptr ? std::get_if<int>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* value = Find(key);
    const float* held = value != nullptr ? std::get_if<float>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* value = Find(key);
    const std::string* held = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return held != nullptr ? *held : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value)
{
    Put(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

// The string is built explicitly because a string_view does not convert to the variant by itself.
void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

// Setters end here. Setting 5 on a key that already holds int 5 returns before MarkChanged, so
// repeating a value causes no write; setting 5.0f replaces it and marks the key.
void SettingsStore::Put(std::string_view key, Value value)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
    {
        m_values.emplace(std::string(key), std::move(value));
    }
    else if (SameValue(it->second, value))
    {
        return;
    }
    else
    {
        it->second = std::move(value);
    }
    MarkChanged(key);
}

void SettingsStore::MarkChanged(std::string_view key)
{
    // Looking first avoids building a std::string for a key that is already marked.
    if (m_changedKeys.find(key) == m_changedKeys.end())
    {
        m_changedKeys.emplace(key);
    }
}

// The mark outlives the value: Save finds the key in m_changedKeys but not in the map, and so
// deletes its row. An unknown key is not marked and causes no write.
void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
    {
        return;
    }
    m_values.erase(it);
    MarkChanged(key);
}

// The pending keys can be dropped because the flag makes Save empty the whole table. Keys set
// afterwards are marked again and written after that deletion.
void SettingsStore::DeleteAll()
{
    m_values.clear();
    m_changedKeys.clear();
    m_clearOnSave = true;
}

namespace
{
// Resetting makes the statement ready for the next key, and clearing the bindings drops its
// pointers to this key and value.
bool Step(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

// The key is parameter 1 in both the upsert and the delete. The text is not copied, so it must
// stay unchanged until Step has run.
bool BindKey(sqlite3_stmt* statement, const std::string& key)
{
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// The bind call chosen here sets the storage class, which ReadRow later uses to restore the type.
bool BindValue(sqlite3_stmt* statement, const std::variant<int, float, std::string>& value)
{
    if (const int* i = std::get_if<int>(&value))
    {
        return sqlite3_bind_int(statement, 2, *i) == SQLITE_OK;
    }
    if (const float* f = std::get_if<float>(&value))
    {
        return sqlite3_bind_double(statement, 2, *f) == SQLITE_OK;
    }
    const std::string& s = std::get<std::string>(value);
    return sqlite3_bind_text64(statement, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}
} // namespace

bool SettingsStore::Save()
{
    if (!HasUnsavedChanges())
    {
        return true;
    }
    // With no file to write to, the marks are simply dropped and the values stay in the map.
    if (m_database == nullptr)
    {
        m_changedKeys.clear();
        m_clearOnSave = false;
        return true;
    }
    sqlite3* db = m_database->Handle();
    // A lambda, so that any failure leaves through one return and both statements are finalized
    // before the rollback below.
    auto write = [&]
    {
        // IMMEDIATE takes the write lock now, so a competing writer makes the save fail before
        // anything has been changed.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            return false;
        }
        // Must come before the upserts, or it would remove the keys set since DeleteAll.
        if (m_clearOnSave && sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            return false;
        }
        Statement upsert(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
        Statement erase(db, "DELETE FROM settings WHERE key = ?1");
        if (upsert.PrepareResult() != SQLITE_OK || erase.PrepareResult() != SQLITE_OK)
        {
            return false;
        }
        // With "a" deleted and "b" set to 2, "a" is not in the map and runs the delete, while "b"
        // runs the upsert. Deleting a row that was never saved succeeds and changes nothing.
        for (const std::string& key : m_changedKeys)
        {
            const Value* value = Find(key);
            sqlite3_stmt* statement = value != nullptr ? upsert.Get() : erase.Get();
            if (!BindKey(statement, key) || (value != nullptr && !BindValue(statement, *value)) ||
                !Step(statement))
            {
                return false;
            }
        }
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!write())
    {
        Log::Error(Concat(m_path.string(), ": cannot save the settings store: ", sqlite3_errmsg(db)));
        // Autocommit is off only while a transaction is open. After a failed BEGIN, or an error on
        // which SQLite rolled back by itself, there is nothing to undo. The message is logged
        // first because another call could replace it.
        if (!sqlite3_get_autocommit(db))
        {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    // Reached only after the commit; on failure the marks remain, so the next Save repeats the
    // whole set.
    m_changedKeys.clear();
    m_clearOnSave = false;
    return true;
}

} // namespace tw
