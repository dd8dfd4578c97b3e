// The shipped replays on every build type: each replay is played headless by this (release)
// binary and by the debug and sanitizer binaries of the same tree, where they are built, with a
// hash of every body's state logged each second of play.
//
//   replay_cross_build_mismatches  replays whose result or body states differ between the release
//                                  binary and another build type's (goal 0); -1 when no other
//                                  build type's binary is built from these sources
//   replay_cross_build_compared    how many other build types took part

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The result and state-hash lines of one headless replay run.
std::string Play(const fs::path& binary, const fs::path& replay, const fs::path& dataDir)
{
    const std::string command = "'" + binary.string() +
                                "' --headless --frames 8000 --state-hashes --replay '" + replay.string() +
                                "' --data-dir '" + dataDir.string() + "' 2>&1";
    FILE* game = popen(command.c_str(), "r");
    if (!game)
    {
        return "could not start " + binary.string();
    }
    std::string lines;
    char line[1024];
    while (std::fgets(line, sizeof(line), game))
    {
        const std::string text(line);
        const size_t state = text.find("state step=");
        const size_t result = text.find("level ");
        if (state != std::string::npos)
        {
            lines += text.substr(state);
        }
        else if (result != std::string::npos && text.find("time_left=") != std::string::npos)
        {
            lines += text.substr(result);
        }
    }
    pclose(game);
    return lines;
}

fs::file_time_type NewestSource(const fs::path& sources)
{
    fs::file_time_type newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(sources))
    {
        if (entry.is_regular_file())
        {
            newest = std::max(newest, entry.last_write_time());
        }
    }
    return newest;
}

} // namespace

int main()
{
    const fs::path source = TUMBLEWORKS_SOURCE_DIR;
    const fs::path self = fs::canonical(TUMBLEWORKS_BINARY);
    const fs::file_time_type newest = NewestSource(source / "src");
    std::vector<fs::path> others;
    for (const char* preset : {"debug", "sanitize"})
    {
        const fs::path binary = source / "build" / preset / "src/app/tumbleworks";
        std::error_code error;
        if (fs::exists(binary, error) && fs::canonical(binary, error) != self &&
            fs::last_write_time(binary, error) >= newest)
        {
            others.push_back(binary);
        }
    }
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(source / "assets/Replays"))
    {
        if (entry.path().string().ends_with(".replay.json"))
        {
            replays.push_back(entry.path());
        }
    }
    std::sort(replays.begin(), replays.end());
    const fs::path dataDir = fs::temp_directory_path() / "tumbleworks-bench-replays";
    int mismatches = others.empty() ? -1 : 0;
    for (const fs::path& replay : replays)
    {
        if (others.empty())
        {
            break;
        }
        const std::string expected = Play(self, replay, dataDir);
        for (const fs::path& other : others)
        {
            if (Play(other, replay, dataDir) != expected)
            {
                std::fprintf(stderr, "bench_replays: %s differs between %s and %s\n",
                             replay.filename().c_str(), self.c_str(), other.c_str());
                ++mismatches;
                break;
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    std::printf("replay_cross_build_mismatches %d\n", mismatches);
    std::printf("replay_cross_build_compared %zu\n", others.size());
    return 0;
}
