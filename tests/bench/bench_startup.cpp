// The game's own start: the tumbleworks binary on SDL's offscreen driver, from process start to
// its first presented frame (the time it logs at that frame), each in a fresh process with a data
// folder of its own.
//
//   game_first_frame_seconds             with Mesa's on-disk shader cache holding this build's
//                                        shaders, as on every launch after the first (goal < 0.3)
//   game_first_frame_cold_cache_seconds  with that cache off, as on a machine's first launch
//   level_peak_rss_mb                    peak resident memory of the game playing L01_05 (its
//                                        shipped replay) in a 1280x720 window on the offscreen
//                                        driver for 600 frames, music included (goal <= 150)
//
// A figure of -1 means the run failed or logged no first frame.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

double FirstFrame(const fs::path& dataDir, bool coldCache)
{
    const std::string command =
        std::string("SDL_VIDEODRIVER=offscreen ") + (coldCache ? "MESA_SHADER_CACHE_DISABLE=true " : "") +
        "'" + TUMBLEWORKS_BINARY + "' --frames 1 --data-dir '" + dataDir.string() + "' 2>&1";
    FILE* game = popen(command.c_str(), "r");
    if (!game)
    {
        return -1.0;
    }
    constexpr std::string_view MARK = "first frame presented ";
    double seconds = -1.0;
    char line[1024];
    while (std::fgets(line, sizeof(line), game))
    {
        const std::string_view text(line);
        if (const auto at = text.find(MARK); at != std::string_view::npos)
        {
            seconds = std::strtod(line + at + MARK.size(), nullptr);
        }
    }
    return pclose(game) == 0 ? seconds : -1.0;
}

// Runs the game on L01_05 and returns its peak resident set in megabytes, or -1.
double LevelPeakRssMb(const fs::path& dataDir)
{
    const pid_t child = fork();
    if (child < 0)
    {
        return -1.0;
    }
    if (child == 0)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        const std::string dir = dataDir.string();
        const std::string replay = std::string(TUMBLEWORKS_SOURCE_ASSETS) + "/Replays/L01_05.replay.json";
        execl(TUMBLEWORKS_BINARY, TUMBLEWORKS_BINARY, "--replay", replay.c_str(), "--size", "1280x720",
              "--frames", "600", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // The replay may not have ended by the last frame; only a crash spoils the figure.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
    {
        return -1.0;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main()
{
    const fs::path dataDir = fs::temp_directory_path() / "tumbleworks-bench-startup";
    const std::string path = dataDir.string();
    if (path.find('\'') != std::string::npos ||
        std::string_view(TUMBLEWORKS_BINARY).find('\'') != std::string_view::npos)
    {
        std::fprintf(stderr, "bench_startup: paths with quotes are not supported\n");
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    const double cold = FirstFrame(dataDir, true);
    FirstFrame(dataDir, false); // fills the shader cache
    std::printf("game_first_frame_seconds %.3f\n", FirstFrame(dataDir, false));
    std::printf("game_first_frame_cold_cache_seconds %.3f\n", cold);
    std::printf("level_peak_rss_mb %.1f\n", LevelPeakRssMb(dataDir));
    fs::remove_all(dataDir, ignored);
    return 0;
}
