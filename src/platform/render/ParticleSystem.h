#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// A pooled particle emitter on a scene object. The authored fields become the simulation's
// settings at Awake; it then plays on its own when `m_playOnAwake` is set. It advances in Update
// with the scaled frame time and is drawn (camera-facing quads, instanced) while enabled and
// active. Stop ends emission and lets live particles finish.
class ParticleSystem : public Component
{
public:
    ~ParticleSystem() override;

    void Play() { m_simulation.Play(); }
    void Stop(bool clear = false) { m_simulation.Stop(clear); }
    void Clear() { m_simulation.Clear(); }
    void Emit(int count);
    bool IsPlaying() const { return m_simulation.IsPlaying(); }
    bool IsAlive() const { return m_simulation.IsAlive(); }
    // Seconds since Play while playing.
    float Time() const { return m_simulation.TotalPlaybackTime(); }
    int ParticleCount() const { return m_simulation.ParticleCount(); }
    void SetStartColor(const Color& c) { m_simulation.SetStartColor(c); }
    Color StartColor() const { return m_simulation.Settings().startColor; }
    // Constant force over each particle's life, in world or local space.
    void SetForceOverLifetime(bool enabled, const Vector3& force, ParticleSpace space = ParticleSpace::World)
    {
        m_simulation.SetForceOverLifetime(enabled, force, space);
    }

    const ParticleSimulation& Simulation() const { return m_simulation; }
    ParticleSimulation& Simulation() { return m_simulation; }
    const Material* GetMaterial() const { return m_material.Get(); }
    void SetMaterial(std::shared_ptr<Material> m) { m_material = AssetRef<Material>("", std::move(m)); }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<ParticleSystem>& d)
    {
        d.Field("m_maxParticles", &ParticleSystem::m_maxParticles);
        d.Field("m_duration", &ParticleSystem::m_duration);
        d.Field("m_looping", &ParticleSystem::m_looping);
        d.Field("m_playOnAwake", &ParticleSystem::m_playOnAwake);
        d.Field("m_startLifetime", &ParticleSystem::m_startLifetime);
        d.Field("m_startSpeed", &ParticleSystem::m_startSpeed);
        d.Field("m_startSize", &ParticleSystem::m_startSize);
        d.Field("m_startColor", &ParticleSystem::m_startColor);
        d.Field("m_emissionRate", &ParticleSystem::m_emissionRate);
        d.Field("m_burstCount", &ParticleSystem::m_burstCount);
        d.Field("m_shape", &ParticleSystem::m_shape);
        d.Field("m_coneAngle", &ParticleSystem::m_coneAngle);
        d.Field("m_shapeRadius", &ParticleSystem::m_shapeRadius);
        d.Field("m_simulationSpace", &ParticleSystem::m_simulationSpace);
        d.Field("m_gravityModifier", &ParticleSystem::m_gravityModifier);
        d.Field("m_fadeOut", &ParticleSystem::m_fadeOut);
        d.Field("m_sizeOverLifetime", &ParticleSystem::m_sizeOverLifetime);
        d.Field("m_material", &ParticleSystem::m_material);
    }

private:
    ParticleSimulation m_simulation;
    int m_maxParticles = 128;
    float m_duration = 5.0f;
    bool m_looping = true;
    bool m_playOnAwake = true;
    Vector2 m_startLifetime{1.0f, 1.0f}; // min, max
    Vector2 m_startSpeed{2.0f, 2.0f};
    Vector2 m_startSize{0.2f, 0.2f};
    Color m_startColor = Color::White();
    float m_emissionRate = 10.0f;
    int m_burstCount = 0; // particles at the start of each cycle
    ParticleShape m_shape = ParticleShape::Cone;
    float m_coneAngle = 25.0f;
    float m_shapeRadius = 0.0f;
    ParticleSpace m_simulationSpace = ParticleSpace::World;
    float m_gravityModifier = 0.0f;
    bool m_fadeOut = true;
    bool m_sizeOverLifetime = false;
    AssetRef<Material> m_material;
};

} // namespace tw
