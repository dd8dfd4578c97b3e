#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::bench
{

constexpr std::string_view REPLAY_EXTENSION = ".replay.json";

// Every level with a shipped replay in `replays`, by level name in order.
inline std::vector<std::string> ShippedLevels(const std::filesystem::path& replays)
{
    std::vector<std::string> levels;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(replays, error))
    {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(REPLAY_EXTENSION))
        {
            levels.push_back(file.substr(0, file.size() - REPLAY_EXTENSION.size()));
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

} // namespace tw::bench
