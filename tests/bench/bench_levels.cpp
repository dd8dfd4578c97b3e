// Level simulation speed: each shipped level played headless by its replay, in-process
// through the game's own start-up (tw::Application with --headless --replay).
//
// Both clocks run from the level's first frame (OnLevelInit) to its last event (the end, success
// or failure): simulated seconds are the game clock's unscaled seconds, so the slow-motion finish
// counts as the time it takes on screen; wall-clock seconds are steady-clock seconds. Boot and
// asset loading stay out, so a level's figure does not depend on what earlier runs in this
// process have loaded already.
//
// Prints:
//   level_sim_speed_x_<scene>  simulated seconds per wall-clock second for that level
//   level_sim_speed_x          the minimum over the levels (goal: at least 50)
//   level_replays_unended      replays whose level never ended (expected: 0; not timed)
//   level_replays_mismatched   replays that ended otherwise than recorded (expected: 0; still timed)

#include "app/Application.h"
#include "app/CommandLine.h"
#include "bench/support/ShippedLevels.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int RUNS_PER_LEVEL = 3;

struct LevelRun
{
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    int exitCode = -1;
    bool ended = false;
};

LevelRun PlayReplay(const fs::path& replay, const fs::path& dataDir)
{
    using Clock = std::chrono::steady_clock;
    // Each run boots the game afresh, as a new process would.
    tw::GameController::ResetStatics();
    bool started = false;
    bool ended = false;
    double simulatedStart = 0.0;
    double simulatedEnd = 0.0;
    Clock::time_point wallStart;
    Clock::time_point wallEnd;
    tw::ScopedConnection onInit = tw::Level::OnLevelInit.Subscribe(
        [&](tw::Level&)
        {
            if (!started)
            {
                started = true;
                simulatedStart = tw::Time::RealtimeSinceStart();
                wallStart = Clock::now();
            }
        });
    auto record = [&](tw::Level&)
    {
        ended = true;
        simulatedEnd = std::max(simulatedEnd, tw::Time::RealtimeSinceStart());
        wallEnd = Clock::now();
    };
    tw::ScopedConnection onEnd = tw::Level::OnLevelEnd.Subscribe(record);
    tw::ScopedConnection onSuccess = tw::Level::OnLevelSuccess.Subscribe(record);
    tw::ScopedConnection onFail = tw::Level::OnLevelFail.Subscribe(record);

    tw::AppOptions options;
    options.headless = true;
    options.replay = replay.string();
    options.dataDir = dataDir.string();
    options.frames = 20000;
    options.logLevel = "error";

    LevelRun run;
    {
        tw::Application app(options);
        run.exitCode = app.Run();
    }
    run.ended = started && ended;
    if (run.ended)
    {
        run.simulatedSeconds = simulatedEnd - simulatedStart;
        run.wallSeconds = std::chrono::duration<double>(wallEnd - wallStart).count();
    }
    return run;
}

double Speed(const LevelRun& run)
{
    return run.ended && run.wallSeconds > 0.0 ? run.simulatedSeconds / run.wallSeconds : 0.0;
}

} // namespace

int main()
{
    const fs::path replays = fs::path(TUMBLEWORKS_SOURCE_ASSETS) / "Replays";
    const fs::path dataDir = fs::temp_directory_path() / "tw-bench-levels";
    fs::create_directories(dataDir);

    double minimum = std::numeric_limits<double>::infinity();
    int failed = 0;
    int mismatched = 0;
    int played = 0;
    for (const std::string& name : tw::bench::ShippedLevels(replays))
    {
        const char* level = name.c_str();
        const fs::path replay = replays / (name + std::string(tw::bench::REPLAY_EXTENSION));
        // A level takes a few hundredths of a second of wall-clock time: the median of a few runs.
        std::array<LevelRun, RUNS_PER_LEVEL> runs;
        for (LevelRun& r : runs)
        {
            r = PlayReplay(replay, dataDir);
        }
        std::sort(runs.begin(), runs.end(),
                  [](const LevelRun& a, const LevelRun& b) { return Speed(a) < Speed(b); });
        const LevelRun& run = runs[RUNS_PER_LEVEL / 2];
        ++played;
        if (!run.ended || run.simulatedSeconds <= 0.0 || run.wallSeconds <= 0.0)
        {
            std::fprintf(stderr, "bench_levels: %s: the level never ended\n", level);
            ++failed;
            continue;
        }
        if (run.exitCode != 0)
        {
            // Still a full level's worth of simulation; the content tests judge the outcome.
            std::fprintf(stderr, "bench_levels: %s: the replay did not end as recorded (exit %d)\n", level,
                         run.exitCode);
            ++mismatched;
        }
        const double speed = Speed(run);
        std::fprintf(stderr, "bench_levels: %s: %.2f simulated s in %.3f wall-clock s\n", level,
                     run.simulatedSeconds, run.wallSeconds);
        std::printf("level_sim_speed_x_%s %.1f\n", level, speed);
        std::fflush(stdout);
        minimum = std::min(minimum, speed);
    }
    std::printf("level_sim_speed_x %.1f\n", played > failed ? minimum : 0.0);
    std::printf("level_replays_unended %d\n", failed);
    std::printf("level_replays_mismatched %d\n", mismatched);
    std::error_code error;
    fs::remove_all(dataDir, error);
    return failed == 0 && played > 0 ? 0 : 1;
}
