/*
 * Lets a test assert on what the code under test logged. While an instance lives, the process-wide
 * log listener appends each message to its list, which the query methods search. The listener is a
 * single slot, so use one instance at a time.
 */
#pragma once

#include "platform/core/Log.h"

#include <string>
#include <vector>

namespace tw::test
{

// Records every log message while it lives and keeps stderr quiet; restores both on destruction.
class LogCapture
{
public:
    struct Entry
    {
        LogLevel level;
        std::string message;
    };

    LogCapture()
    {
        Log::SetEchoToStderr(false);
        Log::SetListener(
            [this](LogLevel level, std::string_view message) {
                // The view is copied into a string because the entry is kept after the call
                // returns.
                m_entries.push_back({level, std::string(message)});
            });
    }
    ~LogCapture()
    {
        Log::SetListener({});
        Log::SetEchoToStderr(true);
    }
    // The listener holds `this`, so a copy would not receive messages, yet its destructor would
    // still remove the listener.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    int Count(LogLevel level) const
    {
        int n = 0;
        for (const auto& e : m_entries)
        {
            n += e.level == level ? 1 : 0;
        }
        return n;
    }
    int Errors() const { return Count(LogLevel::Error); }
    // True when some message at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const
    {
        for (const auto& e : m_entries)
        {
            if (e.level == level && e.message.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

} // namespace tw::test
