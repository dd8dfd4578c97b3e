#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw
{

// Where the game keeps what it writes: the settings store, replays, screenshots and the log.
// The first of these that is set wins:
//   1. the directory given with Set (main passes the `--data-dir DIR` flag),
//   2. $XDG_DATA_HOME/tumbleworks (only when XDG_DATA_HOME is an absolute path),
//   3. $HOME/.local/share/tumbleworks.
// Empty environment values count as unset. Main thread only; nothing here throws.
class DataDirectory
{
public:
    // Looks up one environment variable; nullopt when it is not set.
    using EnvGetter = std::function<std::optional<std::string>(const char* name)>;

    static constexpr const char* APP_FOLDER = "tumbleworks";

    // Chooses the directory without touching the file system. An empty path when neither an
    // explicit directory nor a usable environment variable exists.
    static std::filesystem::path Resolve(const std::filesystem::path& explicitDir, const EnvGetter& env);

    // The process environment, for Resolve.
    static std::optional<std::string> ProcessEnv(const char* name);

    // Makes `dir` exist (with its parents). False, with one logged error naming it, when it cannot
    // be created or exists as something other than a directory.
    static bool Create(const std::filesystem::path& dir);

    // Sets the explicit directory (empty clears it); the next Get resolves again.
    static void Set(const std::filesystem::path& dir);

    // The data directory, created on first use. Resolved once and then remembered until the next
    // Set. An empty path when none can be resolved or created (the error is logged once); callers
    // then keep their data in memory or skip writing it.
    static const std::filesystem::path& Get();
};

} // namespace tw
