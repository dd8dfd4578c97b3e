// The game's own start: the tumbleworks binary on SDL's offscreen driver, from process start to
// its first presented frame (the time it logs at that frame), each in a fresh process with a data
// folder of its own.
//
//   game_first_frame_seconds             with Mesa's on-disk shader cache holding this build's
//                                        shaders, as on every launch after the first (goal < 0.3)
//   game_first_frame_cold_cache_seconds  with that cache off, as on a machine's first launch
//
// A figure of -1 means the run failed or logged no first frame.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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
    fs::remove_all(dataDir, ignored);
    return 0;
}
