/*
 * Filters messages by level and passes each one to stderr, the log file and the listener, in that
 * order. The settings live in one shared LogState, whose mutex is held for the whole of a Write.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace tw
{
namespace
{
struct LogState
{
    // Whole messages, one at a time, in the order they come (recursive: a listener may log).
    std::recursive_mutex mutex;
    LogLevel level = LogLevel::Info;
    bool echo = true;
    std::ofstream file;
    Log::Listener listener;
};

LogState& State()
{
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState s_state;
    return s_state;
}

const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    default:
        return "error";
    }
}
} // namespace

void Log::SetLevel(LogLevel level)
{
    State().level = level;
}

LogLevel Log::Level()
{
    return State().level;
}

bool Log::SetLevel(std::string_view name)
{
    // Relies on the levels being numbered from 0 without gaps. The match is exact: "warning" gives
    // level 1, "Warning" gives false.
    for (int i = 0; i < static_cast<int>(LogLevel::NumLevels); ++i)
    {
        if (name == LevelName(static_cast<LogLevel>(i)))
        {
            SetLevel(static_cast<LogLevel>(i));
            return true;
        }
    }
    return false;
}

bool Log::OpenFile(const std::filesystem::path& path)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Closing a stream with no open file sets its fail bit, hence the clear before opening.
    state.file.close();
    state.file.clear();
    state.file.open(path, std::ios::app);
    return state.file.is_open();
}

void Log::CloseFile()
{
    std::lock_guard lock(State().mutex);
    State().file.close();
}

void Log::SetEchoToStderr(bool echo)
{
    State().echo = echo;
}

void Log::SetListener(Listener listener)
{
    std::lock_guard lock(State().mutex);
    State().listener = std::move(listener);
}

const Log::Listener& Log::CurrentListener()
{
    // This refers to the stored listener itself, so copy it before calling SetListener if it is to
    // be put back.
    return State().listener;
}

void Log::Write(LogLevel level, std::string_view message)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (level < state.level)
    {
        return;
    }
    if (state.echo)
    {
        // A string_view need not end in a null, so the precision bounds what is printed.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (state.file.is_open())
    {
        state.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed per message, so the lines already written survive a crash of the process.
        state.file.flush();
    }
    if (state.listener)
    {
        state.listener(level, message);
    }
}

} // namespace tw
