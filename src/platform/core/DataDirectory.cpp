/*
 * Chooses the data directory, creates it and remembers the outcome in one process-wide state. Set
 * only records a choice and drops the remembered result; the next Get does the resolving and
 * creating.
 */
#include "platform/core/DataDirectory.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace tw
{
namespace
{
struct DataDirectoryState
{
    std::filesystem::path explicitDir;
    std::filesystem::path resolved;
    bool isResolved = false;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
DataDirectoryState& State()
{
    static DataDirectoryState s_state;
    return s_state;
}

std::optional<std::string> NonEmpty(const DataDirectory::EnvGetter& env, const char* name)
{
    // An empty `env` function counts as every variable being unset, since calling it would throw.
    auto value = env ? env(name) : std::nullopt;
    if (value && value->empty())
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

std::filesystem::path DataDirectory::Resolve(const std::filesystem::path& explicitDir, const EnvGetter& env)
{
    if (!explicitDir.empty())
    {
        return explicitDir;
    }
    // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    {
        return std::filesystem::path(*xdg) / APP_FOLDER;
    }
    if (auto home = NonEmpty(env, "HOME"))
    {
        return std::filesystem::path(*home) / ".local" / "share" / APP_FOLDER;
    }
    return {};
}

std::optional<std::string> DataDirectory::ProcessEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
    {
        return std::nullopt;
    }
    // Copied because later changes to the environment may invalidate the pointer from getenv.
    return std::string(value);
}

bool DataDirectory::Create(const std::filesystem::path& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
    {
        Log::Error(Concat(dir.string(), ": cannot create the data directory: ", error.message()));
        return false;
    }
    // With `error` passed, a failed query returns false instead of throwing and is refused here
    // too.
    if (!std::filesystem::is_directory(dir, error))
    {
        Log::Error(Concat(dir.string(), ": cannot use as the data directory: not a directory"));
        return false;
    }
    return true;
}

void DataDirectory::Set(const std::filesystem::path& dir)
{
    auto& state = State();
    state.explicitDir = dir;
    state.resolved.clear();
    state.isResolved = false;
}

const std::filesystem::path& DataDirectory::Get()
{
    auto& state = State();
    if (!state.isResolved)
    {
        // Marked before the attempt so that a failure is remembered as well: later calls return
        // the empty path without retrying or logging again.
        state.isResolved = true;
        state.resolved = Resolve(state.explicitDir, ProcessEnv);
        if (state.resolved.empty())
        {
            Log::Error("data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set; nothing is kept");
        }
        else if (!Create(state.resolved))
        {
            state.resolved.clear();
        }
    }
    // The reference is to the shared state, so a later Set empties the path a caller still holds
    // through it.
    return state.resolved;
}

} // namespace tw
