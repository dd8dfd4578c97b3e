/*
 * Simulates one emitter's particles in a fixed pool whose first m_count entries are the live ones.
 * Simulate ages and moves those, then, while playing, advances the cycle clock and emits from
 * bursts and from the steady rate. Both go through Emit to Spawn, which fills the next free entry
 * and drops the request when the pool is full. All random values come from one seeded generator,
 * so the same settings and the same calls give the same particles, and changing the order of the
 * draws changes them.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace tw
{

ParticleSimulation::ParticleSimulation(ParticleSettings settings)
{
    SetSettings(std::move(settings));
}

void ParticleSimulation::SetSettings(ParticleSettings settings)
{
    // A negative size becomes 0, which gives an empty pool where Spawn does nothing.
    settings.maxParticles = std::max(settings.maxParticles, 0);
    const bool resize = static_cast<std::size_t>(settings.maxParticles) != m_particles.size();
    m_settings = std::move(settings);
    // Restarts the random sequence on each call, even when live particles are kept. Seed 0 is
    // replaced because xorshift would stay at 0 for good.
    m_rng = m_settings.seed == 0 ? 1u : m_settings.seed;
    if (resize)
    {
        m_particles.assign(static_cast<std::size_t>(m_settings.maxParticles), Particle{});
        m_count = 0;
    }
}

void ParticleSimulation::SetForceOverLifetime(bool enabled, const Vector3& force, ParticleSpace space)
{
    m_settings.forceOverLifetimeEnabled = enabled;
    m_settings.forceOverLifetime = force;
    m_settings.forceSpace = space;
}

void ParticleSimulation::Play()
{
    // Calling Play while playing changes nothing; after a Stop it starts the clocks again, and
    // particles still alive are kept.
    if (!m_playing)
    {
        m_playing = true;
        m_time = 0.0f;
        m_totalTime = 0.0f;
        m_emitDebt = 0.0f;
    }
}

void ParticleSimulation::Stop(bool clear)
{
    m_playing = false;
    if (clear)
    {
        Clear();
    }
}

void ParticleSimulation::Clear()
{
    m_count = 0;
}

float ParticleSimulation::Random01()
{
    // xorshift32: cheap, deterministic per seed.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 gives a value from 0 up to but
    // not including 1.
    return static_cast<float>(m_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSimulation::Spawn(const Matrix4x4& emitterToWorld)
{
    if (m_count >= static_cast<int>(m_particles.size()))
    {
        return;
    }
    Vector3 dir;
    if (m_settings.shape == ParticleShape::Sphere)
    {
        // An even z with an even angle spreads directions evenly over the sphere's surface; an
        // even polar angle would crowd them at the poles.
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * 2.0f * Mathf::PI;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
    }
    else
    {
        const float cosMax = std::cos(Mathf::Clamp(m_settings.coneAngle, 0.0f, 180.0f) * Mathf::DEG_TO_RAD);
        // The same method limited to the cap around +Z: for 25 degrees z lies between about 0.906
        // and 1, and for 180 degrees the cap is the whole sphere.
        const float z = 1.0f - Random01() * (1.0f - cosMax);
        const float a = Random01() * 2.0f * Mathf::PI;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
    }
    Particle& p = m_particles[static_cast<std::size_t>(m_count++)];
    Vector3 localPos = dir * (m_settings.shapeRadius * Random01());
    const float speed = Pick(m_settings.startSpeed);
    if (m_settings.simulationSpace == ParticleSpace::World)
    {
        p.position = emitterToWorld.MultiplyPoint3x4(localPos);
        // Normalized after the transform, so the emitter's scale does not change the start speed.
        p.velocity = emitterToWorld.MultiplyVector(dir).Normalized() * speed;
    }
    else
    {
        p.position = localPos;
        p.velocity = dir * speed;
    }
    p.color = m_settings.startColor;
    p.size = Pick(m_settings.startSize);
    // Keeps the lifetime above zero whatever the range holds.
    p.lifetime = std::max(Pick(m_settings.startLifetime), 1e-3f);
    p.age = 0.0f;
}

void ParticleSimulation::Emit(int count, const Matrix4x4& emitterToWorld)
{
    for (int i = 0; i < count; ++i)
    {
        Spawn(emitterToWorld);
    }
}

void ParticleSimulation::Simulate(float deltaTime, const Matrix4x4& emitterToWorld)
{
    if (deltaTime <= 0.0f)
    {
        return;
    }
    // Age and move the live particles first, so new ones start at their spawn point.
    Vector3 accel = Vector3(0.0f, -9.81f, 0.0f) * m_settings.gravityModifier;
    if (m_settings.forceOverLifetimeEnabled)
    {
        accel += m_settings.forceOverLifetime;
    }
    Vector3 accelSim = accel;
    if (m_settings.simulationSpace == ParticleSpace::Local)
    {
        // Gravity is a world force; a world force on local particles goes through the inverse.
        Vector3 worldPart = Vector3(0.0f, -9.81f, 0.0f) * m_settings.gravityModifier;
        Vector3 localPart;
        if (m_settings.forceOverLifetimeEnabled)
        {
            (m_settings.forceSpace == ParticleSpace::World ? worldPart : localPart) +=
                m_settings.forceOverLifetime;
        }
        // Local particles are stored relative to the emitter, so world forces are turned into its
        // space, while a local force is already there and is added as it is.
        accelSim = emitterToWorld.Inverse().MultiplyVector(worldPart) + localPart;
    }
    else if (m_settings.forceOverLifetimeEnabled && m_settings.forceSpace == ParticleSpace::Local)
    {
        accelSim = Vector3(0.0f, -9.81f, 0.0f) * m_settings.gravityModifier +
                   emitterToWorld.MultiplyVector(m_settings.forceOverLifetime);
    }
    for (int i = 0; i < m_count;)
    {
        Particle& p = m_particles[static_cast<std::size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime)
        {
            // The last live particle fills the gap, so removal is cheap but the order changes. `i`
            // stays put because the particle moved here has not been stepped yet.
            p = m_particles[static_cast<std::size_t>(--m_count)];
            continue;
        }
        p.velocity += accelSim * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }

    // After Stop, live particles still move and age above, but nothing new is emitted.
    if (!m_playing)
    {
        return;
    }
    const float previous = m_time;
    m_time += deltaTime;
    m_totalTime += deltaTime;
    const float duration = std::max(m_settings.duration, 1e-3f);
    for (const ParticleBurst& burst : m_settings.bursts)
    {
        // A burst at time t fires when the cycle clock passes t (t = 0 fires on the first step).
        if ((burst.time >= previous && burst.time < m_time) || (previous == 0.0f && burst.time <= 0.0f))
        {
            Emit(burst.count, emitterToWorld);
        }
    }
    m_emitDebt += m_settings.emissionRate * deltaTime;
    // Whole particles are emitted and the fraction is carried over. At 10 per second and steps of
    // 0.016 s the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
    const int emitCount = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(emitCount);
    Emit(emitCount, emitterToWorld);
    if (m_time >= duration)
    {
        if (m_settings.looping)
        {
            // Keeps the overshoot: with a duration of 5, a clock at 5.02 wraps to 0.02. Bursts
            // before 0.02 fire below, and the next step starts its window at 0.02, so they do not
            // fire twice.
            m_time = std::fmod(m_time, duration);
            // Bursts of the new cycle that the wrapped clock already passed.
            for (const ParticleBurst& burst : m_settings.bursts)
            {
                if (burst.time < m_time)
                {
                    Emit(burst.count, emitterToWorld);
                }
            }
        }
        else
        {
            m_playing = false;
            m_time = duration;
        }
    }
}

Vector3 ParticleSimulation::WorldPosition(int index, const Matrix4x4& emitterToWorld) const
{
    // `index` is not checked; it must be from 0 to ParticleCount() - 1.
    const Vector3& p = m_particles[static_cast<std::size_t>(index)].position;
    return m_settings.simulationSpace == ParticleSpace::World ? p : emitterToWorld.MultiplyPoint3x4(p);
}

} // namespace tw
