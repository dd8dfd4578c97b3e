/*
 * Owns one SQLite handle for the lifetime of the object. Both public open functions go through
 * Open with their own flags, and an object is built only once the handle opened cleanly, so the
 * other methods use m_db without testing it.
 */
#include "platform/store/SqliteConnection.h"

#include <sqlite3.h>

namespace tw
{

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& path, int flags,
                                                         int& result, std::string& what)
{
    sqlite3* db = nullptr;
    result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK)
    {
        // Without a handle SQLite ran out of memory; its result code still names the failure.
        what = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        // SQLite usually hands back a handle even when opening fails, so it has to be closed here.
        // The message is copied into `what` first because its text belongs to the handle; closing
        // a null handle does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

std::unique_ptr<SqliteConnection> SqliteConnection::OpenForWriting(const std::filesystem::path& path,
                                                                   int& result, std::string& what)
{
    return Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, result, what);
}

std::unique_ptr<SqliteConnection> SqliteConnection::OpenForReading(const std::filesystem::path& path,
                                                                   int& result, std::string& what)
{
    return Open(path, SQLITE_OPEN_READONLY, result, what);
}

int SqliteConnection::MakeDurable()
{
    const int result = Exec("PRAGMA journal_mode=WAL");
    return result != SQLITE_OK ? result : Exec("PRAGMA synchronous=FULL");
}

int SqliteConnection::Exec(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

const char* SqliteConnection::ErrorMessage() const
{
    return sqlite3_errmsg(m_db);
}

} // namespace tw
