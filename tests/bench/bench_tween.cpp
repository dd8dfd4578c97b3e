// Tween service budget: heap allocations per frame in steady state.
//
//   tween_allocations_per_frame   UI pulses that loop for ever, moves that finish and start the next
//                                 one from their completion callback, three-part camera-style
//                                 sequences rebuilt whenever they finish, real-time fades and
//                                 physics-step rotations (goal 0 after warm-up)
//   tween_update_ns_per_tween     cost of one tween's update, for reference

#include "platform/tween/TweenService.h"
#include "support/AllocationCounter.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace
{
using namespace tw;

// With a sequence counted as one tween plus its three parts, these add up to 64 + 32 + 8 * 4 + 16
// + 16 = 160 live tweens, below the 256 the service is built with.
constexpr int PULSES = 64;
constexpr int MOVERS = 32;
constexpr int SEQUENCES = 8;
constexpr int FADES = 16;
constexpr int BODIES = 16;
constexpr float FRAME = 1.0f / 60.0f;

// The tween lambdas keep raw pointers into these arrays, and the callbacks keep `this`, so a Scene
// must stay at one address once Build has run. The arrays never reallocate, which keeps the
// element pointers valid.
struct Scene
{
    TweenService tweens{256};
    std::array<float, PULSES> alpha{};
    std::array<Vector3, MOVERS> position{};
    std::array<float, FADES> fade{};
    std::array<Quaternion, BODIES> body{};
    struct Camera
    {
        Quaternion rotation;
        Vector3 position;
        float fov = 60.0f;
    };
    std::array<Camera, SEQUENCES> camera{};
    int finished = 0;

    // Picks the target from where the value now stands: from 0 it goes to 1, and the completion
    // callback calls Move again, which sends it back to 0. Durations run from 0.2 s to 0.51 s (i =
    // 31), so restarts spread over different frames.
    void Move(int i)
    {
        Vector3* p = &position[static_cast<std::size_t>(i)];
        const float x = p->x > 0.5f ? 0.0f : 1.0f;
        tweens.To([p] { return *p; }, [p](const Vector3& v) { *p = v; }, Vector3{x, x, x}, 0.2f + 0.01f * i)
            .SetEase(Ease::InOutQuad)
            .OnComplete([this, i] { Move(i); });
    }

    void Zoom(int i)
    {
        Camera* c = &camera[static_cast<std::size_t>(i)];
        // Flips between 60 and 40, so each rebuilt sequence has a real change to make. The same
        // number also serves as the yaw angle and the x position.
        const float fov = c->fov > 50.0f ? 40.0f : 60.0f;
        Tween s = tweens.CreateSequence();
        // Append places the rotation and the two Joins run beside it, so the whole sequence lasts
        // 0.5 s, not 1.5 s.
        s.Append(tweens.To([c] { return c->rotation; }, [c](const Quaternion& q) { c->rotation = q; },
                           Quaternion::Euler(0, fov, 0), 0.5f))
            .Join(tweens.To([c] { return c->position; }, [c](const Vector3& v) { c->position = v; },
                            Vector3{fov, 0, 0}, 0.5f))
            .Join(tweens.To([c] { return c->fov; }, [c](float f) { c->fov = f; }, fov, 0.5f))
            .SetEase(Ease::OutQuad)
            .OnComplete(
                [this, i]
                {
                    ++finished;
                    Zoom(i);
                });
    }

    void Fade(int i)
    {
        float* f = &fade[static_cast<std::size_t>(i)];
        tweens.To([f] { return *f; }, [f](float v) { *f = v; }, *f > 0.5f ? 0.0f : 1.0f, 0.3f)
            .SetUpdate(UpdateType::Real)
            .OnComplete([this, i] { Fade(i); });
    }

    void Build()
    {
        for (int i = 0; i < PULSES; ++i)
        {
            float* a = &alpha[static_cast<std::size_t>(i)];
            tweens.To([a] { return *a; }, [a](float v) { *a = v; }, 1.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < MOVERS; ++i)
        {
            Move(i);
        }
        for (int i = 0; i < SEQUENCES; ++i)
        {
            Zoom(i);
        }
        for (int i = 0; i < FADES; ++i)
        {
            Fade(i);
        }
        for (int i = 0; i < BODIES; ++i)
        {
            // A relative 90 degree turn with incremental loops carries on from where the last loop
            // ended. These are the tweens that FixedUpdate drives.
            Quaternion* q = &body[static_cast<std::size_t>(i)];
            tweens
                .To([q] { return *q; }, [q](const Quaternion& r) { *q = r; }, Quaternion::Euler(0, 90, 0),
                    1.0f)
                .SetRelative()
                .SetLoops(-1, LoopType::Incremental)
                .SetUpdate(UpdateType::Fixed);
        }
    }

    // One physics step per rendered frame, with scaled and real time advancing equally.
    void Frame()
    {
        tweens.FixedUpdate(FRAME);
        tweens.Update(FRAME, FRAME);
    }
};

} // namespace

int main()
{
    Scene scene;
    scene.Build();
    // 600 frames are 10 s of play, so even the slowest mover has restarted many times before
    // counting starts.
    for (int i = 0; i < 600; ++i) // warm-up: every pool slot and sequence has been used
    {
        scene.Frame();
    }
    constexpr int FRAMES = 1200;
    const std::uint64_t before = tw::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i)
    {
        scene.Frame();
    }
    const auto end = std::chrono::steady_clock::now();
    const std::uint64_t allocations = tw::bench::AllocationCount() - before;
    // Read once after the run and used as the divisor for all frames; the check below avoids
    // dividing by zero.
    const int perFrame = scene.tweens.ActiveCount();
    const double ns = std::chrono::duration<double, std::nano>(end - start).count();
    std::printf("tween_allocations_per_frame %.3f\n", static_cast<double>(allocations) / FRAMES);
    std::printf("tween_update_ns_per_tween %.1f\n", ns / FRAMES / (perFrame > 0 ? perFrame : 1));
    // Includes the sequences finished during warm-up.
    std::printf("tween_sequences_finished %d\n", scene.finished);
    return 0;
}
