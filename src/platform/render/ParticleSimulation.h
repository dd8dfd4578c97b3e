#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace tw
{

enum class ParticleSpace
{
    Local, // relative to the emitter, moving with it
    World,
    NumSpaces
};

enum class ParticleShape
{
    Sphere, // directions spread over the whole sphere
    Cone,   // around the emitter's +Z within `coneAngle` degrees
    NumShapes
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into each cycle
    int count = 10;
};

// A value picked uniformly between min and max for each new particle.
struct ParticleRange
{
    float min = 1.0f;
    float max = 1.0f;
};

struct ParticleSettings
{
    int maxParticles = 256;
    float duration = 5.0f; // one cycle; bursts repeat each cycle while looping
    bool looping = true;
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{2.0f, 2.0f};
    ParticleRange startSize{0.2f, 0.2f};
    Color startColor = Color::White(); // sRGB
    float emissionRate = 10.0f;        // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.0f;
    float shapeRadius = 0.0f; // particles start up to this far from the emitter
    ParticleSpace simulationSpace = ParticleSpace::World;
    float gravityModifier = 0.0f; // times world gravity (0, -9.81, 0)
    bool forceOverLifetimeEnabled = false;
    ParticleSpace forceSpace = ParticleSpace::World;
    Vector3 forceOverLifetime;     // acceleration, units per second squared
    bool fadeOut = true;           // alpha falls to 0 over each particle's life
    bool sizeOverLifetime = false; // size shrinks to 0 over each particle's life
    std::uint32_t seed = 1;
};

struct Particle
{
    Vector3 position; // in the simulation space
    Vector3 velocity;
    Color color;
    float size = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A pooled particle emitter. The pool holds `maxParticles` from construction (or the last
// SetSettings), and nothing is allocated while it plays. Simulate advances it by a frame time with
// the emitter's current local-to-world matrix. Stop ends emission; live particles finish their
// lives. Playback time is the time since Play, counted while playing.
class ParticleSimulation
{
public:
    explicit ParticleSimulation(ParticleSettings settings = {});

    const ParticleSettings& Settings() const { return m_settings; }
    // Replaces the settings; a different pool size clears the live particles.
    void SetSettings(ParticleSettings settings);
    // Force over lifetime on or off with a constant force in the given space.
    void SetForceOverLifetime(bool enabled, const Vector3& force, ParticleSpace space = ParticleSpace::World);
    void SetStartColor(const Color& color) { m_settings.startColor = color; }

    void Play();
    // Ends emission; with `clear`, the live particles vanish at once.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, playing or not (as far as the pool allows).
    void Emit(int count, const Matrix4x4& emitterToWorld);

    bool IsPlaying() const { return m_playing; }
    // Playing or still showing particles.
    bool IsAlive() const { return m_playing || m_count > 0; }
    float Time() const { return m_time; }
    float TotalPlaybackTime() const { return m_totalTime; }

    void Simulate(float deltaTime, const Matrix4x4& emitterToWorld);

    int ParticleCount() const { return m_count; }
    const Particle* Particles() const { return m_particles.data(); }
    // The position of a live particle in world space.
    Vector3 WorldPosition(int index, const Matrix4x4& emitterToWorld) const;

private:
    float Random01();
    float Pick(const ParticleRange& range) { return range.min + (range.max - range.min) * Random01(); }
    void Spawn(const Matrix4x4& emitterToWorld);

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    int m_count = 0;
    bool m_playing = false;
    float m_time = 0.0f;      // within the current cycle
    float m_totalTime = 0.0f; // since Play
    float m_emitDebt = 0.0f;  // fractional particles owed by the emission rate
    std::uint32_t m_rng = 1;
};

} // namespace tw
