#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace tw
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
    NumLevels
};

// The engine's log: three levels, written to stderr and, once OpenFile has been called, to a log
// file. Messages below the current level are dropped. Any thread may write (the start-up's
// worker does): each message goes out whole; the rest is set up from the main thread.
class Log
{
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "info", "warning" or "error"; false (level unchanged) for anything else.
    static bool SetLevel(std::string_view name);

    // Appends to the file from now on; false when it cannot be opened (stderr logging goes on).
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();

    // When false, nothing reaches stderr (the file and the listener still get every message).
    static void SetEchoToStderr(bool echo);

    // One extra receiver of every message at or above the current level (tests capture errors
    // with it). Setting a new listener replaces the old one; an empty function removes it.
    static void SetListener(Listener listener);
    // The listener set now (empty when none), so that a temporary one can pass messages on to it
    // and put it back.
    static const Listener& CurrentListener();

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
};

// Builds a message from any streamable values: Log::Error(Concat(path, ": ", what)).
template <typename... Args> std::string Concat(const Args&... args)
{
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

} // namespace tw
