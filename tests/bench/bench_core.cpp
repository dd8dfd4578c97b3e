// Engine core budget: heap allocations per frame in steady state.
//
//   allocations_per_frame   a headless scene of 200 objects whose components work every frame and
//                           every fixed step, routines included (goal 0 after warm-up)
//   frame_us_200_objects    for reference

#include "platform/core/World.h"
#include "support/AllocationCounter.h"

#include <chrono>
#include <cstdio>

namespace
{
using namespace tw;

// Steps a world of 200 spinning objects and reports heap allocations and wall time per step. Each
// Spinner turns its angle in the fixed step, then applies it and raises an event in Update, reads
// its position back in LateUpdate, and keeps a routine waiting and resuming. The main function
// steps the world unmeasured first, then reads the counter and clock around a longer run.
class Spinner : public Component
{
public:
    void FixedUpdate() override { m_angle += 90.0f * Time::DeltaTime(); }
    void Update() override
    {
        GetTransform().SetLocalRotation(Quaternion::Euler(0, m_angle, 0));
        m_moved.Raise(m_angle);
    }
    void LateUpdate() override { m_sum += GetTransform().Position().y; }
    void Start() override
    {
        m_connection = m_moved.Subscribe([this](float a) { m_last = a; });
        StartRoutine(Pulse());
    }

private:
    Routine Pulse()
    {
        // Never finishes by itself, so both kinds of wait keep recurring through the measured
        // steps.
        for (;;)
        {
            co_await WaitForSeconds{0.25f};
            m_pulses++;
            co_await NextFrame{};
        }
    }
    float m_angle = 0, m_last = 0, m_sum = 0;
    int m_pulses = 0;
    Event<void(float)> m_moved;
    // Declared after m_moved so that it is destroyed first, while the event still exists.
    ScopedConnection m_connection;
};
} // namespace

int main()
{
    World world;
    for (int i = 0; i < 200; ++i)
    {
        GameObject* object = world.CreateObject("Spinner");
        object->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        object->AddComponent<Spinner>();
    }
    constexpr float FRAME = 1.0f / 60.0f;
    // 120 steps are two simulated seconds, long enough for each routine to pass its 0.25 s wait
    // several times before counting starts.
    for (int i = 0; i < 120; ++i)
    {
        world.Step(FRAME);
    }
    constexpr int FRAMES = 600;
    const auto before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i)
    {
        world.Step(FRAME);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto allocations = bench::AllocationCount() - before;
    // The figure is for the whole scene: one allocation per object per step would print 200.
    std::printf("allocations_per_frame %g\n", static_cast<double>(allocations) / FRAMES);
    std::printf("frame_us_200_objects %.1f\n",
                std::chrono::duration<double, std::micro>(elapsed).count() / FRAMES);
    return 0;
}
