// Frame rate of the shipped levels at their busiest, on SDL's offscreen driver (Mesa's software
// rasteriser), 1280x720, with the "Beautiful" preset at full render scale (dynamic resolution
// off): the game as it renders on this machine, every system of a real run included.
//
// Each level runs in a child process of this program, in two passes over its shipped replay:
//   1. headless, counting the live balls in every frame from the level's first frame: the busiest
//      second is the 60 frames with the most balls in them (the earliest such window on a tie);
//   2. with the real renderer: up to a second before that window the frames are drawn at the
//      least render scale with the "Simple" preset (a fast-forward that keeps the simulation the
//      one the replay recorded), then at full scale with "Beautiful"; the 60 frames of the window
//      are timed, from one frame's draw to the next, and the run stops.
//
//   level_fps_<scene>       frames per second over that level's busiest second
//   level_fps_min           the lowest of those (goal >= 60)
//   level_fps_min_level     the level it was measured on (a scene name)
//   level_fps_min_second    where that second starts, in seconds from the level's first frame
//   level_fps_min_balls     the live balls in that second's busiest frame
//   level_fps_min_cpu_ms_per_frame  processor time of the process per frame of that second, over
//                           every rasteriser thread: what the frame costs, steadier than the frame
//                           rate on a machine that is busy with other work
//   level_fps_unmeasured    levels whose busiest second could not be timed (expected 0)
//
// The machine's other work shows in these figures: they are wall-clock frame rates.
// TW_LEVEL_FPS_PRESET=Good (or Simple) times the windows with that preset instead, for reference.
//
// Each level's line on stderr also gives what its frames drew over that second (per frame: draw
// calls, meshes, triangles, exactly drawn spheres, particles, fragments shaded; and the enabled
// lights and shadow casters), to tell which content a frame's cost comes from. The fragment count
// is the driver's own, as exact as the frame: it tells a change of content by its shading work on
// a machine too busy for the frame rates to. Two switches take content out of the
// drawn run (never out of the simulation, so the replay keeps its path), to measure what it costs:
//   TW_LEVEL_FPS_HIDE=Name,Name      the objects of those names draw and light nothing (their
//                                    renderers, particle systems and lights, and their children's,
//                                    are switched off)
//   TW_LEVEL_FPS_NO_SHADOWS=Name,... those objects cast no shadows ("*": every object)

#include "app/Application.h"
#include "app/CommandLine.h"
#include "balls/BallController.h"
#include "bench/support/CpuClock.h"
#include "bench/support/ShippedLevels.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int WINDOW_FRAMES = 60;  // one second of play at the replay's fixed 1/60 s frames
constexpr int WARM_UP_FRAMES = 60; // full-scale frames before the window: render targets, caches
constexpr float SEEK_RENDER_SCALE = 0.05f;

// Counts the frames from the level's first one and the live balls at the end of each.
class FrameCounter final : public tw::WorldSystem
{
public:
    void EndOfFrame(tw::World&) override
    {
        const tw::BallController* balls = tw::BallController::Current();
        m_balls.push_back(balls ? balls->ActiveCount() : 0);
    }

    int Frames() const { return static_cast<int>(m_balls.size()); }
    const std::vector<int>& Balls() const { return m_balls; }

private:
    std::vector<int> m_balls;
};

// Runs the replay once; the counter joins the level's world on its first frame.
int RunLevel(tw::AppOptions options, FrameCounter& counter)
{
    tw::GameController::ResetStatics();
    bool joined = false;
    tw::ScopedConnection onInit = tw::Level::OnLevelInit.Subscribe(
        [&](tw::Level& level)
        {
            if (!joined)
            {
                joined = true;
                level.GetGameObject().GetWorld().AddSystem(&counter);
            }
        });
    tw::Application app(std::move(options));
    return app.Run();
}

// The names in a comma-separated list ("*" matches every name).
std::vector<std::string> NameList(const char* text)
{
    std::vector<std::string> names;
    for (std::string_view rest = text ? text : ""; !rest.empty();)
    {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        if (comma > 0)
        {
            names.emplace_back(rest.substr(0, comma));
        }
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return names;
}

bool Named(const tw::GameObject& object, const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return name == "*" || name == object.Name(); });
}

// Takes the named objects (with their children) out of the picture or out of the shadow map.
void ApplyContentSwitches(tw::World& world, const std::vector<std::string>& hide,
                          const std::vector<std::string>& noShadows)
{
    for (const auto& object : world.Objects())
    {
        if (!object || object->IsDestroying())
        {
            continue;
        }
        if (Named(*object, hide))
        {
            for (tw::MeshRenderer* renderer : object->GetComponentsInChildren<tw::MeshRenderer>(true))
            {
                renderer->SetEnabled(false);
            }
            for (tw::ParticleSystem* particles : object->GetComponentsInChildren<tw::ParticleSystem>(true))
            {
                particles->SetEnabled(false);
            }
            for (tw::Light* light : object->GetComponentsInChildren<tw::Light>(true))
            {
                light->SetEnabled(false);
            }
        }
        if (Named(*object, noShadows))
        {
            for (tw::MeshRenderer* renderer : object->GetComponentsInChildren<tw::MeshRenderer>(true))
            {
                renderer->SetCastShadows(false);
            }
        }
    }
}

// What the frames of a timed second drew, summed over its frames.
struct DrawnContent
{
    long drawCalls = 0;
    long instances = 0;
    long long triangles = 0;
    long exactSpheres = 0;
    long particles = 0;
    int lights = 0;
    int shadowCasters = 0;
    // Fragment shader runs over the second, every pass included (-1: the driver cannot count them).
    long long fragments = -1;

    void Add(const tw::RenderStats& stats)
    {
        drawCalls += stats.drawCalls;
        instances += stats.instances;
        triangles += stats.triangles;
        exactSpheres += stats.exactSpheres;
        particles += stats.particles;
    }

    void CountSources(const tw::World& world)
    {
        lights = 0;
        for (const tw::Light* light : world.FindObjectsOfType<tw::Light>())
        {
            lights += light->Enabled() ? 1 : 0;
        }
        shadowCasters = 0;
        for (const tw::MeshRenderer* renderer : world.FindObjectsOfType<tw::MeshRenderer>())
        {
            shadowCasters += renderer->Enabled() && renderer->CastShadows() ? 1 : 0;
        }
    }
};

struct Window
{
    int start = -1;
    int peakBalls = 0;
    long ballFrames = 0;
};

Window BusiestSecond(const std::vector<int>& balls)
{
    Window best;
    long sum = 0;
    for (int i = 0; i < static_cast<int>(balls.size()); ++i)
    {
        sum += balls[static_cast<std::size_t>(i)];
        if (i >= WINDOW_FRAMES)
        {
            sum -= balls[static_cast<std::size_t>(i - WINDOW_FRAMES)];
        }
        if (i + 1 >= WINDOW_FRAMES && sum > best.ballFrames)
        {
            best.start = i + 1 - WINDOW_FRAMES;
            best.ballFrames = sum;
        }
    }
    if (best.start >= 0)
    {
        const auto first = balls.begin() + best.start;
        best.peakBalls = *std::max_element(first, first + WINDOW_FRAMES);
    }
    return best;
}

// The child: both passes over one level; prints "fps start_frame peak_balls matched cpu_ms_per_frame" (fps -1
// when the window was not timed), then the window's draw calls, meshes, triangles, exact spheres, particles
// and fragments per frame, and its lights and shadow casters. The game's own log (on stderr) is the parent's
// to drop: the drawn run stops in the middle of the level, which the replay reports as an error.
int MeasureLevel(const std::string& level, const fs::path& replays, const fs::path& dataDir)
{
    tw::AppOptions options;
    options.replay = (replays / (level + std::string(tw::bench::REPLAY_EXTENSION))).string();
    options.dataDir = dataDir.string();
    options.frames = 20000;
    options.logLevel = "error";

    FrameCounter counted;
    options.headless = true;
    RunLevel(options, counted);
    const Window window = BusiestSecond(counted.Balls());
    if (window.start < 0)
    {
        std::printf("-1 -1 0 0 0 0 0 0 0 0 -1 0 0\n");
        return 1;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.headless = false;
    options.width = WIDTH;
    options.height = HEIGHT;
    FrameCounter drawn;
    // TW_LEVEL_FPS_PRESET names another preset to time the window with, for comparison.
    const char* asked = std::getenv("TW_LEVEL_FPS_PRESET");
    const std::string preset = asked && tw::QualitySettings::IndexOf(asked) >= 0 ? asked : "Beautiful";
    // Frames before the level's first one (the boot) count as frame 0 and are fast-forwarded too.
    const int warmUpFrom = std::max(1, window.start - WARM_UP_FRAMES);
    Clock::time_point windowStart;
    double cpuStart = 0.0;
    double seconds = -1.0;
    double cpuSeconds = 0.0;
    long ballFrames = 0;
    DrawnContent content;
    GLuint fragmentQuery = 0;
    const std::vector<std::string> hide = NameList(std::getenv("TW_LEVEL_FPS_HIDE"));
    const std::vector<std::string> noShadows = NameList(std::getenv("TW_LEVEL_FPS_NO_SHADOWS"));
    tw::ScopedConnection onOverlay = tw::RenderSystem::OnOverlay.Subscribe(
        [&](tw::World& world, tw::Renderer& renderer)
        {
            // The frame being drawn is the counter's next one (it counts at the end of frames).
            const int frame = drawn.Frames();
            const bool full = frame >= warmUpFrom;
            if (frame == warmUpFrom)
            {
                ApplyContentSwitches(world, hide, noShadows);
            }
            renderer.SetDynamicResolution(false);
            renderer.SetRenderScale(full ? 1.0f : SEEK_RENDER_SCALE);
            tw::QualitySettings::SetQualityLevel(full ? preset : "Simple");
            // Both ends of the window wait for the frames drawn so far, so the window's 60 frames
            // are timed with all of their rasterising and nothing of the frames before.
            if (frame == window.start)
            {
                glFinish();
                windowStart = Clock::now();
                cpuStart = tw::bench::ProcessCpuSeconds();
                content.CountSources(world);
                // The hook runs before the frame is drawn: the query spans the window's 60 frames.
                if (epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))
                {
                    glGenQueries(1, &fragmentQuery);
                    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragmentQuery);
                }
            }
            if (frame >= window.start && frame < window.start + WINDOW_FRAMES)
            {
                const tw::BallController* balls = tw::BallController::Current();
                ballFrames += balls ? balls->ActiveCount() : 0;
            }
            if (frame > window.start && frame <= window.start + WINDOW_FRAMES)
            {
                content.Add(renderer.Stats()); // what the frame before this one drew
            }
            if (frame == window.start + WINDOW_FRAMES)
            {
                if (fragmentQuery != 0)
                {
                    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
                }
                glFinish();
                seconds = std::chrono::duration<double>(Clock::now() - windowStart).count();
                cpuSeconds = tw::bench::ProcessCpuSeconds() - cpuStart;
                if (fragmentQuery != 0)
                {
                    GLuint64 fragments = 0;
                    glGetQueryObjectui64v(fragmentQuery, GL_QUERY_RESULT, &fragments);
                    glDeleteQueries(1, &fragmentQuery);
                    content.fragments = static_cast<long long>(fragments);
                }
                tw::Application::RequestQuit();
            }
        });
    RunLevel(options, drawn);
    // 0 when the drawn run went otherwise than the headless one (its window is then not the busiest).
    const int matched = ballFrames == window.ballFrames ? 1 : 0;
    std::printf("%.2f %d %d %d %.2f %ld %ld %lld %ld %ld %lld %d %d\n",
                seconds > 0.0 ? WINDOW_FRAMES / seconds : -1.0, window.start, window.peakBalls, matched,
                cpuSeconds * 1000.0 / WINDOW_FRAMES, content.drawCalls / WINDOW_FRAMES,
                content.instances / WINDOW_FRAMES, content.triangles / WINDOW_FRAMES,
                content.exactSpheres / WINDOW_FRAMES, content.particles / WINDOW_FRAMES,
                content.fragments < 0 ? -1 : content.fragments / WINDOW_FRAMES, content.lights,
                content.shadowCasters);
    return seconds > 0.0 ? 0 : 1;
}

struct Measured
{
    double fps = -1.0;
    int startFrame = -1;
    int peakBalls = 0;
    int matched = 0;
    double cpuMsPerFrame = 0.0;
    long drawCalls = 0;
    long instances = 0;
    long long triangles = 0;
    long exactSpheres = 0;
    long particles = 0;
    long long fragments = -1;
    int lights = 0;
    int shadowCasters = 0;
};

Measured MeasureInChild(const std::string& level)
{
    Measured measured;
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0 || std::string_view(self).find('\'') != std::string_view::npos ||
        level.find('\'') != std::string::npos)
    {
        return measured;
    }
    const std::string command = std::string("'") + self + "' --level '" + level + "' 2>/dev/null";
    if (FILE* child = popen(command.c_str(), "r"))
    {
        if (std::fscanf(child, "%lf %d %d %d %lf %ld %ld %lld %ld %ld %lld %d %d", &measured.fps,
                        &measured.startFrame, &measured.peakBalls, &measured.matched, &measured.cpuMsPerFrame,
                        &measured.drawCalls, &measured.instances, &measured.triangles, &measured.exactSpheres,
                        &measured.particles, &measured.fragments, &measured.lights,
                        &measured.shadowCasters) != 13)
        {
            measured = {};
        }
        pclose(child);
    }
    return measured;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path replays = fs::path(TUMBLEWORKS_SOURCE_ASSETS) / "Replays";
    if (argc == 3 && std::string_view(argv[1]) == "--level")
    {
        const fs::path dataDir =
            fs::temp_directory_path() / ("tw-bench-level-fps-" + std::to_string(getpid()));
        fs::create_directories(dataDir);
        const int status = MeasureLevel(argv[2], replays, dataDir);
        std::error_code error;
        fs::remove_all(dataDir, error);
        return status;
    }

    double minimum = std::numeric_limits<double>::infinity();
    std::string slowest = "none";
    Measured slowestRun;
    int unmeasured = 0;
    for (const std::string& level : tw::bench::ShippedLevels(replays))
    {
        const Measured run = MeasureInChild(level);
        if (run.fps <= 0.0)
        {
            std::fprintf(stderr, "bench_level_fps: %s: the busiest second was not timed\n", level.c_str());
            ++unmeasured;
            continue;
        }
        if (!run.matched)
        {
            std::fprintf(stderr, "bench_level_fps: %s: the drawn run left the headless one's path\n",
                         level.c_str());
        }
        std::fprintf(stderr,
                     "bench_level_fps: %s: %.1f fps (%.1f ms of processor time a frame) over the second "
                     "from %.2f s, up to %d balls; a frame drew %ld draw calls, %ld meshes, %lld triangles, "
                     "%ld exact spheres, %ld particles, %lld fragments; %d lights, %d shadow casters\n",
                     level.c_str(), run.fps, run.cpuMsPerFrame, run.startFrame / 60.0, run.peakBalls,
                     run.drawCalls, run.instances, run.triangles, run.exactSpheres, run.particles,
                     run.fragments, run.lights, run.shadowCasters);
        std::printf("level_fps_%s %.1f\n", level.c_str(), run.fps);
        std::fflush(stdout);
        if (run.fps < minimum)
        {
            minimum = run.fps;
            slowest = level;
            slowestRun = run;
        }
    }
    std::printf("level_fps_min %.1f\n", std::isfinite(minimum) ? minimum : -1.0);
    std::printf("level_fps_min_level %s\n", slowest.c_str());
    std::printf("level_fps_min_second %.2f\n", slowestRun.startFrame / 60.0);
    std::printf("level_fps_min_balls %d\n", slowestRun.peakBalls);
    std::printf("level_fps_min_cpu_ms_per_frame %.1f\n", slowestRun.cpuMsPerFrame);
    std::printf("level_fps_unmeasured %d\n", unmeasured);
    return unmeasured == 0 ? 0 : 1;
}
