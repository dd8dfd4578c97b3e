/*
 * Steps a ParticleSimulation at a fixed rate and checks emission, the pool limit, playback state,
 * forces and start values. The cases begin from the quiet settings of Still, switch on what they
 * examine, and start particles with Play or Emit. Where time matters, Advance runs the clock, so
 * the expected counts and distances follow from plain arithmetic.
 */
#include "platform/render/ParticleSimulation.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

constexpr float DT = 1.0f / 60.0f;

// Neutral settings: nothing is emitted by itself, new particles have no speed and live one second,
// and the cycle repeats every second.
ParticleSettings Still()
{
    ParticleSettings s;
    s.startSpeed = {0, 0};
    s.startLifetime = {1, 1};
    s.emissionRate = 0;
    s.looping = true;
    s.duration = 1.0f;
    return s;
}

void Advance(ParticleSimulation& p, float seconds, const Matrix4x4& m = Matrix4x4::Identity())
{
    // Rounding instead of truncating keeps the step count right when the division lands just below
    // a whole number: 0.25 s gives 15 steps, 0.1 s gives 6.
    const int steps = static_cast<int>(std::lround(seconds / DT));
    for (int i = 0; i < steps; ++i)
    {
        p.Simulate(DT, m);
    }
}

TEST(ParticleSimulationTest, EmissionRateAndBurstsPerCycle)
{
    ParticleSettings s = Still();
    s.emissionRate = 30;
    // Ten seconds outlasts the 1.25 s run, so no particle dies and the live count equals the
    // number emitted.
    s.startLifetime = {10, 10};
    s.bursts = {{0.0f, 5}, {0.5f, 7}};
    ParticleSimulation p(s);
    EXPECT_EQ(p.ParticleCount(), 0) << "nothing before Play";
    p.Play();
    Advance(p, 0.25f);
    // Integer division makes this 5 + 7 = 12 where the exact figure is 12.5; the tolerance of 1
    // absorbs that and the step in which a particle appears.
    EXPECT_NEAR(p.ParticleCount(), 5 + 30 / 4, 1);
    Advance(p, 0.5f);
    EXPECT_NEAR(p.ParticleCount(), 5 + 7 + 30 * 3 / 4, 1);
    Advance(p, 0.5f); // into the next cycle: its first burst fires again
    EXPECT_NEAR(p.ParticleCount(), 5 + 7 + 5 + 30 * 5 / 4, 1);
}

TEST(ParticleSimulationTest, PoolCapsTheParticleCount)
{
    ParticleSettings s = Still();
    s.maxParticles = 16;
    s.startLifetime = {10, 10};
    s.bursts = {{0.0f, 100}};
    ParticleSimulation p(s);
    p.Play();
    Advance(p, 0.1f);
    EXPECT_EQ(p.ParticleCount(), 16);
}

TEST(ParticleSimulationTest, StopEndsEmissionAndParticlesFinishTheirLives)
{
    ParticleSettings s = Still();
    s.emissionRate = 60;
    s.startLifetime = {0.5f, 0.5f};
    ParticleSimulation p(s);
    p.Play();
    Advance(p, 1.0f);
    // At 60 per second and half a second of life, about 30 particles are alive at once, well above
    // the bound of 20.
    const int live = p.ParticleCount();
    EXPECT_GT(live, 20);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
    Advance(p, 0.25f);
    EXPECT_GT(p.ParticleCount(), 0);
    EXPECT_LT(p.ParticleCount(), live);
    // This makes 0.55 s since Stop, longer than the 0.5 s lifetime, so even the last particle
    // emitted has expired.
    Advance(p, 0.3f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSimulationTest, PlaybackTimeCountsWhilePlayingAndRestartsWithPlay)
{
    ParticleSimulation p(Still());
    p.Play();
    Advance(p, 0.5f);
    EXPECT_NEAR(p.TotalPlaybackTime(), 0.5f, 1e-4f);
    p.Play(); // already playing: no restart
    Advance(p, 0.75f);
    EXPECT_NEAR(p.TotalPlaybackTime(), 1.25f, 1e-4f);
    EXPECT_NEAR(p.Time(), 0.25f, 1e-3f) << "cycle clock wraps at the duration";
    p.Stop();
    Advance(p, 1.0f);
    EXPECT_NEAR(p.TotalPlaybackTime(), 1.25f, 1e-4f);
    p.Play();
    EXPECT_EQ(p.TotalPlaybackTime(), 0.0f);
}

TEST(ParticleSimulationTest, NonLoopingSystemStopsAfterItsDuration)
{
    ParticleSettings s = Still();
    s.looping = false;
    s.duration = 0.5f;
    ParticleSimulation p(s);
    p.Play();
    Advance(p, 0.6f);
    EXPECT_FALSE(p.IsPlaying());
}

TEST(ParticleSimulationTest, WorldForceOverLifetimeIgnoresTheEmitterRotation)
{
    for (ParticleSpace simulationSpace : {ParticleSpace::World, ParticleSpace::Local})
    {
        ParticleSettings s = Still();
        s.simulationSpace = simulationSpace;
        s.startLifetime = {5, 5};
        ParticleSimulation p(s);
        p.SetForceOverLifetime(true, {0, 4, 0}, ParticleSpace::World);
        const Matrix4x4 emitter = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 90), Vector3::One());
        p.Emit(1, emitter);
        Advance(p, 1.0f, emitter);
        // WorldPosition brings both simulation spaces into world coordinates, and subtracting the
        // emitter's origin leaves the displacement. Sixty semi-implicit steps give 4 * (60 * 61 /
        // 2) / 3600 = 2.03, inside the 0.1 tolerance. A force turned by the emitter would show up
        // in x instead.
        const Vector3 moved = p.WorldPosition(0, emitter) - Vector3(1, 2, 3);
        // x = a t^2 / 2 (semi-implicit Euler is a little ahead).
        EXPECT_NEAR(moved.y, 2.0f, 0.1f) << static_cast<int>(simulationSpace);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f) << static_cast<int>(simulationSpace);
    }
}

TEST(ParticleSimulationTest, LocalForceTurnsWithTheEmitter)
{
    ParticleSettings s = Still();
    s.startLifetime = {5, 5};
    ParticleSimulation p(s);
    p.SetForceOverLifetime(true, {0, 4, 0}, ParticleSpace::Local);
    const Matrix4x4 emitter = Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90)); // local +Y is world -X
    p.Emit(1, emitter);
    Advance(p, 1.0f, emitter);
    EXPECT_NEAR(p.WorldPosition(0, emitter).x, -2.0f, 0.1f);
}

TEST(ParticleSimulationTest, StartValuesStayInTheirRanges)
{
    ParticleSettings s = Still();
    s.startSize = {0.1f, 0.3f};
    s.startLifetime = {1, 2};
    s.startColor = {0.2f, 0.4f, 0.6f, 1};
    ParticleSimulation p(s);
    p.Emit(200, Matrix4x4::Identity());
    ASSERT_EQ(p.ParticleCount(), 200);
    // Both start outside the 0.1 to 0.3 size range, so the first particle replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < p.ParticleCount(); ++i)
    {
        const Particle& particle = p.Particles()[i];
        lo = std::min(lo, particle.size);
        hi = std::max(hi, particle.size);
        EXPECT_GE(particle.lifetime, 1.0f);
        EXPECT_LE(particle.lifetime, 2.0f);
        EXPECT_EQ(particle.color, s.startColor);
    }
    EXPECT_GE(lo, 0.1f);
    EXPECT_LE(hi, 0.3f);
    EXPECT_LT(hi - lo, 0.2f + 1e-6f);
    EXPECT_GT(hi - lo, 0.15f) << "sizes spread over the range";
}

} // namespace
} // namespace tw::test
