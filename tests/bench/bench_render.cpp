// Renderer budgets on SDL's offscreen driver (Mesa's software rasteriser), 1280x720.
//
//   first_frame_seconds            process start to the first presented frame of the scene below:
//                                  SDL, window, GL context, shaders, meshes, one frame (goal < 0.3);
//                                  in a fresh process, with Mesa's on-disk shader cache holding
//                                  this build's shaders, as on every launch after the first
//   first_frame_cold_cache_seconds the same with that cache off, as on a machine's first launch:
//                                  the software rasteriser compiles every shader variant the
//                                  frame draws with
//   render_fps_128_balls           128 lit, shadowed balls in motion over a contraption, with the
//                                  "Beautiful" preset, FXAA and post effects on, and a text panel
//                                  over it (goal >= 60)
//   render_cpu_ms_per_frame        processor time of the process per frame of the same scene, over
//                                  every rasteriser thread: what the frame costs, and steadier than
//                                  frames per second on a machine that is busy with other work
//   render_fps_128_balls_good      the same with the "Good" preset, for reference
//   render_fps_128_balls_simple    the same with the "Simple" preset, for reference
//   render_fps_128_balls_2cores    the "Beautiful" scene as a small machine meets it: Mesa's software
//                                  rasteriser with two threads (LP_NUM_THREADS=2) and the process on
//                                  two CPUs, dynamic resolution on, after five seconds to settle
//                                  (goal >= 60)
//   render_scale_2cores            the render scale dynamic resolution settled at there (goal >= 0.6)
//   render_fps_128_balls_2cores_full_scale  the same at render scale 1, for reference
//   render_cpu_ms_per_frame_2cores processor time per frame of the two-core run with dynamic
//                                  resolution on (over both CPUs): steadier than its frame rate when
//                                  other work shares those CPUs; below 33 ms is what 60 frames a
//                                  second on two CPUs asks for
//   render_allocations_per_frame   heap allocations per steady-state frame (goal 0)
//   render_scale_drop_allocations  heap allocations over the frames in which dynamic resolution
//                                  first lowers the scale, step by step, from 1 to the preset's
//                                  least (goal 0: nothing is built in play); -1 when it never got
//                                  there
//   render_triangles_per_frame     triangles and draw calls of the first frame (shadow pass and
//   render_draw_calls_per_frame    camera), for reading the others
//   recording_frame_cost_ratio     frame time of the same scene while the desktop recorder makes a
//                                  clip of it (read-back ring, encoder thread) over the frame time
//                                  without, measured in alternating blocks (goal <= 1.15)
//   recording_allocations_per_frame heap allocations per steady-state frame while recording (goal 0)
//
// `bench_render --shot FILE [PRESET] [SCALE]` writes one picture of the scene instead, drawn with
// that preset at that fixed render scale, for looking at what a renderer change did.

#include "platform/core/ProcessClock.h"
#include "platform/render/GLFrameReadback.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/video/VideoRecordingPlatform.h"
#include "support/AllocationCounter.h"
#include "support/CpuClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace
{
using namespace tw;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int BALLS = 128;

// A contraption to roll balls over: a floor, walls, ramps, posts, rings (goals and portals) and
// a few glass panes; 128 balls circling through it.
struct Scene
{
    std::shared_ptr<Mesh> ball = MeshFactory::SphereWithLods(0.25f);
    std::shared_ptr<Mesh> box = MeshFactory::Box();
    std::shared_ptr<Mesh> post = MeshFactory::Cylinder(0.15f, 2.0f);
    std::shared_ptr<Mesh> ring = MeshFactory::TorusWithLods(0.6f, 0.08f);
    std::shared_ptr<Mesh> floor = MeshFactory::Plane(24, 16, 4);
    Material ballRed, ballBlue, wood, metal, ground, glowRing, glass;
    CameraData camera;
    LightData sun, lamp;
    std::vector<Matrix4x4> fixtures; // box transforms
    std::vector<Matrix4x4> posts;
    std::vector<Matrix4x4> rings;
    std::vector<Matrix4x4> panes;
    std::vector<Matrix4x4> balls = std::vector<Matrix4x4>(BALLS);
    int ballCount = BALLS;

    Scene()
    {
        ballRed.SetColor({0.85f, 0.18f, 0.15f, 1});
        ballRed.SetSmoothness(0.8f);
        ballBlue.SetColor({0.15f, 0.35f, 0.9f, 1});
        ballBlue.SetSmoothness(0.8f);
        wood.SetColor({0.75f, 0.55f, 0.35f, 1});
        wood.SetSmoothness(0.2f);
        metal.SetColor({0.7f, 0.72f, 0.75f, 1});
        ground.SetColor({0.55f, 0.6f, 0.55f, 1});
        ground.SetShader(*Shader::Find("Diffuse"));
        glowRing.SetColor({1.0f, 0.8f, 0.2f, 1});
        glowRing.SetEmission({0.6f, 0.4f, 0.05f, 1});
        glass.SetShader(*Shader::Find("Transparent"));
        glass.SetColor({0.6f, 0.85f, 1.0f, 0.35f});
        camera.position = {0, 9, -14};
        camera.rotation = Quaternion::Euler(32, 0, 0);
        camera.fieldOfView = 50;
        camera.backgroundColor = {0.55f, 0.7f, 0.85f, 1};
        camera.fxaa = true;
        camera.postEffects.enabled = true;
        sun.direction = Vector3(0.4f, -1.0f, 0.6f).Normalized();
        sun.castShadows = true;
        sun.intensity = 1.1f;
        sun.useColorTemperature = true;
        sun.colorTemperature = 5600;
        lamp.type = LightType::Point;
        lamp.position = {3, 2, 1};
        lamp.color = {1.0f, 0.6f, 0.3f, 1};
        lamp.intensity = 3;
        lamp.range = 6;
        for (int i = 0; i < 8; ++i)
        {
            const float x = -8.0f + static_cast<float>(i) * 2.3f;
            fixtures.push_back(Matrix4x4::TRS(
                {x, 1.0f + 0.2f * static_cast<float>(i % 3), static_cast<float>(i % 2) * 3 - 1},
                Quaternion::Euler(0, 0, i % 2 ? 15.0f : -15.0f), {2.2f, 0.2f, 1.2f}));
            posts.push_back(Matrix4x4::Translate({x, 1.0f, 4.0f}));
            rings.push_back(
                Matrix4x4::TRS({x + 1, 0.7f, -3.0f}, Quaternion::Euler(90, 0, 0), Vector3::One()));
        }
        fixtures.push_back(Matrix4x4::TRS({0, 0.5f, 8}, Quaternion::Identity(), {24, 1, 0.5f}));
        fixtures.push_back(Matrix4x4::TRS({-12, 0.5f, 0}, Quaternion::Identity(), {0.5f, 1, 16}));
        fixtures.push_back(Matrix4x4::TRS({12, 0.5f, 0}, Quaternion::Identity(), {0.5f, 1, 16}));
        for (int i = 0; i < 3; ++i)
        {
            panes.push_back(Matrix4x4::TRS({-4.0f + 4.0f * static_cast<float>(i), 1.5f, 2.0f},
                                           Quaternion::Identity(), {2.5f, 2.5f, 0.05f}));
        }
    }

    void Animate(float t)
    {
        for (int i = 0; i < BALLS; ++i)
        {
            const float a = static_cast<float>(i) * 0.37f + t * (0.4f + 0.002f * static_cast<float>(i));
            const float r = 2.0f + static_cast<float>(i % 16) * 0.55f;
            const float y = 0.25f + std::fabs(std::sin(t * 3.0f + static_cast<float>(i))) * 1.5f;
            balls[static_cast<std::size_t>(i)] =
                Matrix4x4::Translate({std::cos(a) * r, y, std::sin(a) * r * 0.6f});
        }
    }

    void Submit(Renderer& r) const
    {
        r.AddCamera(camera);
        r.AddLight(sun);
        r.AddLight(lamp);
        r.DrawMesh(*floor, ground, Matrix4x4::Identity());
        for (const Matrix4x4& m : fixtures)
        {
            r.DrawMesh(*box, wood, m);
        }
        for (const Matrix4x4& m : posts)
        {
            r.DrawMesh(*post, metal, m);
        }
        for (const Matrix4x4& m : rings)
        {
            r.DrawMesh(*ring, glowRing, m);
        }
        for (const Matrix4x4& m : panes)
        {
            r.DrawMesh(*box, glass, m);
        }
        for (int i = 0; i < ballCount; ++i)
        {
            r.DrawMesh(*ball, i % 2 ? ballRed : ballBlue, balls[static_cast<std::size_t>(i)]);
        }
        r.DrawRect({16, 16, 330, 44}, {0, 0, 0, 0.45f});
        r.DrawText(28, 24, "Balls 128    Time 0:42", 24, Color::White());
    }
};

// Draws one frame and tells the renderer how long it took (dynamic resolution reads that), or
// `reportedSeconds` when given.
void Frame(Renderer& renderer, Window& window, Scene& scene, float t, float reportedSeconds = -1.0f)
{
    const auto start = Clock::now();
    scene.Animate(t);
    renderer.BeginFrame();
    scene.Submit(renderer);
    renderer.EndFrame();
    window.SwapBuffers();
    glFinish();
    const float seconds = std::chrono::duration<float>(Clock::now() - start).count();
    renderer.ReportFrameTime(reportedSeconds >= 0.0f ? reportedSeconds : seconds, 60);
}

// Heap allocations while dynamic resolution takes the "Beautiful" scene from scale 1 down to the
// preset's least, a step at a time, as on a machine that falls behind: the frames that first draw
// at each scale, which must build nothing new. Dynamic resolution is on for a few frames at full
// scale first, as at the start of play.
std::uint64_t ScaleDropAllocations(Renderer& renderer, Window& window, Scene& scene, float& t)
{
    QualitySettings::SetQualityLevel("Beautiful");
    renderer.SetDynamicResolution(false);
    renderer.SetDynamicResolution(true);
    for (int i = 0; i < 10; ++i)
    {
        Frame(renderer, window, scene, t += 1.0f / 60.0f, 0.5f / 60.0f);
    }
    const std::uint64_t before = bench::AllocationCount();
    const float least = QualitySettings::Current().minRenderScale;
    for (int i = 0; i < 600 && renderer.Stats().renderScale > least + 0.001f; ++i)
    {
        Frame(renderer, window, scene, t += 1.0f / 60.0f, 1.1f / 60.0f); // a tenth over budget
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    renderer.SetDynamicResolution(false);
    return renderer.Stats().renderScale <= least + 0.001f ? allocations : ~0ull;
}

struct Speed
{
    double fps;
    double cpuMsPerFrame;
};

Speed MeasureFps(Renderer& renderer, Window& window, Scene& scene, const char* preset, float& t)
{
    QualitySettings::SetQualityLevel(preset);
    for (int i = 0; i < 20; ++i)
    {
        Frame(renderer, window, scene, t += 1.0f / 60.0f);
    }
    int frames = 0;
    const double cpuStart = bench::ProcessCpuSeconds();
    const auto start = Clock::now();
    double seconds = 0.0;
    while (seconds < 3.0)
    {
        Frame(renderer, window, scene, t += 1.0f / 60.0f);
        ++frames;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return {frames / seconds, (bench::ProcessCpuSeconds() - cpuStart) * 1000.0 / frames};
}

// The two-core run, in a child process started with LP_NUM_THREADS=2 on two CPUs: prints the frame
// rate with dynamic resolution on, the scale it settled at, the frame rate at full scale, and the
// processor milliseconds per frame with dynamic resolution on.
int TwoCores(Renderer& renderer, Window& window, Scene& scene)
{
    float t = 0.0f;
    QualitySettings::SetQualityLevel("Beautiful");
    renderer.SetDynamicResolution(true);
    const auto settle = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - settle).count() < 5.0)
    {
        Frame(renderer, window, scene, t += 1.0f / 60.0f);
    }
    const Speed dynamic = MeasureFps(renderer, window, scene, "Beautiful", t);
    const float scale = renderer.RenderScale();
    renderer.SetDynamicResolution(false);
    renderer.SetRenderScale(1.0f);
    const Speed full = MeasureFps(renderer, window, scene, "Beautiful", t);
    std::printf("%.1f %.2f %.1f %.1f\n", dynamic.fps, scale, full.fps, dynamic.cpuMsPerFrame);
    return 0;
}

} // namespace

// Runs this program on two CPUs with a two-thread rasteriser and prints its four figures.
void TwoCoreFigures()
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    double fps = -1.0, scale = -1.0, full = -1.0, cpu = -1.0;
    if (length > 0 && std::string_view(self).find('\'') == std::string_view::npos)
    {
        const std::string command = std::string("LP_NUM_THREADS=2 taskset -c 0,1 '") + self + "' --two-cores";
        if (FILE* child = popen(command.c_str(), "r"))
        {
            if (std::fscanf(child, "%lf %lf %lf %lf", &fps, &scale, &full, &cpu) != 4)
            {
                fps = scale = full = cpu = -1.0;
            }
            pclose(child);
        }
    }
    std::printf("render_fps_128_balls_2cores %.1f\n", fps);
    std::printf("render_scale_2cores %.2f\n", scale);
    std::printf("render_fps_128_balls_2cores_full_scale %.1f\n", full);
    std::printf("render_cpu_ms_per_frame_2cores %.1f\n", cpu);
}

// Runs this program again for its first frame alone and reads the seconds it reports; a negative
// value when that fails.
double FirstFrameOfChild(bool coldCache)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0 || std::string_view(self).find('\'') != std::string_view::npos)
    {
        return -1.0;
    }
    const std::string command =
        std::string(coldCache ? "MESA_SHADER_CACHE_DISABLE=true " : "") + "'" + self + "' --first-frame";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
    {
        return -1.0;
    }
    double seconds = -1.0;
    if (std::fscanf(child, "%lf", &seconds) != 1)
    {
        seconds = -1.0;
    }
    return pclose(child) == 0 ? seconds : -1.0;
}

// Frame time with and without a clip being recorded, in alternating blocks so that the machine's
// other work weighs on both alike; and the allocations of recorded frames.
void MeasureRecording(Renderer& renderer, Window& window, Scene& scene, float& t)
{
    char folder[] = "/tmp/tw-bench-recording-XXXXXX";
    if (mkdtemp(folder) == nullptr || !VideoRecordingPlatform::EncoderAvailable())
    {
        std::printf("recording_frame_cost_ratio -1\n");
        return;
    }
    QualitySettings::SetQualityLevel("Beautiful");
    double seconds[2] = {0.0, 0.0};
    std::uint64_t allocations = 0;
    int recordedFrames = 0;
    {
        VideoRecordingPlatform recorder(folder);
        GLFrameReadback readback;
        auto submit = [&recorder](const std::uint8_t* pixels, int width, int height)
        {
            recorder.SubmitFrame(pixels, width, height);
        };
        double lastFrame = 1.0 / 60.0;
        auto frame = [&](bool recording)
        {
            const auto start = Clock::now();
            scene.Animate(t += 1.0f / 60.0f);
            renderer.BeginFrame();
            scene.Submit(renderer);
            renderer.EndFrame();
            if (recording)
            {
                readback.Collect(submit);
                if (recorder.WantsFrame(static_cast<float>(lastFrame)))
                {
                    readback.Capture(window.Width(), window.Height());
                }
            }
            window.SwapBuffers();
            glFinish();
            lastFrame = std::chrono::duration<double>(Clock::now() - start).count();
            return lastFrame;
        };
        recorder.WaitUntilReady();
        recorder.StartRecording();
        for (int i = 0; i < 30; ++i)
        {
            frame(true);
            frame(false);
        }
        constexpr int BLOCK = 45;
        for (int block = 0; block < 8; ++block)
        {
            const bool recording = block % 2 == 1;
            for (int i = 0; i < BLOCK; ++i)
            {
                const std::uint64_t before = bench::AllocationCount();
                seconds[recording ? 1 : 0] += frame(recording);
                if (recording)
                {
                    allocations += bench::AllocationCount() - before;
                    ++recordedFrames;
                }
            }
        }
        readback.Collect(submit, true);
        recorder.FinishAndWait();
    }
    std::filesystem::remove_all(folder);
    std::printf("recording_frame_cost_ratio %.3f\n", seconds[0] > 0.0 ? seconds[1] / seconds[0] : -1.0);
    std::printf("recording_allocations_per_frame %g\n", static_cast<double>(allocations) / recordedFrames);
}

int main(int argc, char** argv)
{
    const double beforeMain = ProcessClock::SecondsSinceStart();
    const auto mainStart = Clock::now();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool firstFrameOnly = argc > 1 && std::string_view(argv[1]) == "--first-frame";
    const bool twoCores = argc > 1 && std::string_view(argv[1]) == "--two-cores";
    const bool shotOnly = argc > 2 && std::string_view(argv[1]) == "--shot";
    if (!firstFrameOnly && !twoCores && !shotOnly)
    {
        const double cold = FirstFrameOfChild(true);
        FirstFrameOfChild(false); // fills the shader cache
        std::printf("first_frame_seconds %.3f\n", FirstFrameOfChild(false));
        std::printf("first_frame_cold_cache_seconds %.3f\n", cold);
    }

    WindowSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.mode = WindowMode::Offscreen;
    settings.vsync = false;
    auto window = Window::Create(settings);
    if (!window)
    {
        return 1;
    }
    auto backend = GLRenderBackend::Create();
    if (!backend)
    {
        return 1;
    }
    {
        Renderer renderer(std::move(backend));
        renderer.SetScreenSize(window->Width(), window->Height());
        Scene scene;
        float t = 0.0f;
        Frame(renderer, *window, scene, t);
        if (firstFrameOnly)
        {
            std::printf("%.3f\n",
                        beforeMain + std::chrono::duration<double>(Clock::now() - mainStart).count());
            return 0;
        }
        if (twoCores)
        {
            return TwoCores(renderer, *window, scene);
        }
        if (shotOnly)
        {
            QualitySettings::SetQualityLevel(argc > 3 ? argv[3] : "Beautiful");
            renderer.SetRenderScale(argc > 4 ? std::strtof(argv[4], nullptr) : 1.0f);
            for (int i = 0; i < 3; ++i)
            {
                Frame(renderer, *window, scene, t);
            }
            PixelBuffer pixels;
            return renderer.ReadPixels(pixels) && pixels.WritePng(argv[2]) ? 0 : 1;
        }

        const RenderStats& stats = renderer.Stats();
        std::printf("render_triangles_per_frame %lld\n", stats.triangles);
        std::printf("render_draw_calls_per_frame %d\n", stats.drawCalls);

        const Speed beautiful = MeasureFps(renderer, *window, scene, "Beautiful", t);
        std::printf("render_fps_128_balls %.1f\n", beautiful.fps);
        std::printf("render_cpu_ms_per_frame %.1f\n", beautiful.cpuMsPerFrame);
        std::printf("render_fps_128_balls_good %.1f\n", MeasureFps(renderer, *window, scene, "Good", t).fps);
        std::printf("render_fps_128_balls_simple %.1f\n",
                    MeasureFps(renderer, *window, scene, "Simple", t).fps);
        TwoCoreFigures();

        QualitySettings::SetQualityLevel("Beautiful");
        for (int i = 0; i < 30; ++i)
        {
            Frame(renderer, *window, scene, t += 1.0f / 60.0f);
        }
        constexpr int FRAMES = 120;
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < FRAMES; ++i)
        {
            Frame(renderer, *window, scene, t += 1.0f / 60.0f);
        }
        const std::uint64_t allocations = bench::AllocationCount() - before;
        std::printf("render_allocations_per_frame %g\n", static_cast<double>(allocations) / FRAMES);
        const std::uint64_t dropAllocations = ScaleDropAllocations(renderer, *window, scene, t);
        std::printf("render_scale_drop_allocations %lld\n",
                    dropAllocations == ~0ull ? -1LL : static_cast<long long>(dropAllocations));
        renderer.SetRenderScale(1.0f);
        MeasureRecording(renderer, *window, scene, t);
        if (const char* shot = std::getenv("TW_RENDER_BENCH_SHOT"))
        {
            PixelBuffer pixels;
            renderer.BeginFrame();
            scene.Submit(renderer);
            renderer.EndFrame();
            if (renderer.ReadPixels(pixels))
            {
                pixels.WritePng(shot);
            }
        }
    }
    return 0;
}
