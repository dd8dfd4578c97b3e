#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace tw
{

class SqliteConnection;

// The key-value settings store: ints, floats and strings by key, with defaults.
//
// Keys are arbitrary byte strings (the empty key and embedded NULs included). A key holds one value
// of one type; setting it with another type replaces the old value, and reading it as another type
// than the one it holds returns the default. Reads never touch the disk and do not allocate.
//
// Durability: every Set/Delete changes memory only. Save() writes all changes since the last
// successful Save in ONE SQLite transaction (WAL journal, synchronous=FULL): once it returns true
// they survive a crash or power loss; if the process dies before or during Save, the file holds
// exactly what the previous successful Save wrote. DeleteAll clears memory at once and the file
// at the next Save. The destructor saves when there are unsaved changes.
//
// Damaged files: Open checks the file with `PRAGMA integrity_check`. A file that is not a database,
// fails the check or is not a settings store is moved aside to "<path>.corrupt" (its -wal and -shm
// files to "<path>.corrupt-wal" and "<path>.corrupt-shm"), one error naming the file is logged and
// a fresh empty store is created in its place. When no file can be used at all the store keeps its
// values in memory only and says so in the log. Nothing here throws or aborts.
//
// Main thread only. Several processes may open the same file; the last Save of a key wins.
class SettingsStore
{
public:
    // The file name of the settings store inside the data directory.
    static constexpr const char* FILE_NAME = "settings.db";

    // An empty store that lives in memory only (tests, headless runs); Save() keeps nothing.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A store backed by the file at `path`, created when missing. Never null: see "Damaged files".
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& path);

    // The process-wide store. Returns the installed one, or else a default in-memory store that is
    // created on first use. The reference stays valid until the next Install.
    static SettingsStore& Current();
    // Makes `store` the current one (null restores a fresh in-memory default). The previous store
    // is destroyed, which saves it when it has unsaved changes.
    static void Install(std::unique_ptr<SettingsStore> store);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Returns a copy: the stored string may be replaced by the next SetString.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the unsaved changes; see "Durability". False (logged, changes kept for the next try)
    // when the write fails. An in-memory store just forgets that it had changes and returns true.
    bool Save();

    bool HasUnsavedChanges() const { return m_clearOnSave || !m_changedKeys.empty(); }
    // False for an in-memory store, including one that Open fell back to.
    bool IsFileBacked() const { return m_database != nullptr; }
    // The file this store was opened from; empty for an in-memory store.
    const std::filesystem::path& Path() const { return m_path; }

private:
    using Value = std::variant<int, float, std::string>;

    void Put(std::string_view key, Value value);
    void MarkChanged(std::string_view key);
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> m_values;
    // Keys set or deleted since the last Save; a key missing from m_values is deleted on Save.
    std::set<std::string, std::less<>> m_changedKeys;
    bool m_clearOnSave = false;
    std::filesystem::path m_path;
    std::unique_ptr<SqliteConnection> m_database;
};

} // namespace tw
