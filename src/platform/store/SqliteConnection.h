#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace tw
{

// One connection to an SQLite file, opened the way the settings store and the achievements table
// both need it: another process's save holds the write lock for a moment, so every connection
// waits up to BUSY_TIMEOUT_MS for it. Closed with the object. Main thread only.
class SqliteConnection
{
public:
    static constexpr int BUSY_TIMEOUT_MS = 2000;

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Read-write, creating the file when missing. Null on failure, with SQLite's result code in
    // `result` and its message in `what`.
    static std::unique_ptr<SqliteConnection> OpenForWriting(const std::filesystem::path& path, int& result,
                                                            std::string& what);
    // Read-only; the file must exist. Null on failure as above.
    static std::unique_ptr<SqliteConnection> OpenForReading(const std::filesystem::path& path, int& result,
                                                            std::string& what);

    // WAL journal and synchronous=FULL: once a transaction commits it survives a crash or power
    // loss, and one cut short leaves the previous state whole. SQLite's result code.
    int MakeDurable();
    // Runs statements without results; SQLite's result code.
    int Exec(const char* sql);
    const char* ErrorMessage() const;
    sqlite3* Handle() const { return m_db; }

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    static std::unique_ptr<SqliteConnection> Open(const std::filesystem::path& path, int flags, int& result,
                                                  std::string& what);

    sqlite3* m_db;
};

} // namespace tw
