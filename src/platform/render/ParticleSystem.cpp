/*
 * Ties a ParticleSimulation to a scene object: Awake turns the authored fields into settings,
 * Update steps the simulation with the object's current matrix, and enabling or disabling keeps
 * the shared list of enabled systems up to date.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/EnabledList.h"

namespace tw
{

ParticleSystem::~ParticleSystem()
{
    // OnDisable removes the pointer too; repeating it here keeps the list from holding a destroyed
    // system.
    EnabledList<ParticleSystem>::Remove(this);
}

void ParticleSystem::Awake()
{
    ParticleSettings s;
    s.maxParticles = m_maxParticles;
    s.duration = m_duration;
    s.looping = m_looping;
    s.startLifetime = {m_startLifetime.x, m_startLifetime.y};
    s.startSpeed = {m_startSpeed.x, m_startSpeed.y};
    s.startSize = {m_startSize.x, m_startSize.y};
    s.startColor = m_startColor;
    s.emissionRate = m_emissionRate;
    if (m_burstCount > 0)
    {
        s.bursts.push_back({0.0f, m_burstCount});
    }
    s.shape = m_shape;
    s.coneAngle = m_coneAngle;
    s.shapeRadius = m_shapeRadius;
    s.simulationSpace = m_simulationSpace;
    s.gravityModifier = m_gravityModifier;
    s.fadeOut = m_fadeOut;
    s.sizeOverLifetime = m_sizeOverLifetime;
    // The multiplier is odd and the product wraps at 32 bits, so different indices give different
    // seeds; index 0 gives 1.
    s.seed = static_cast<std::uint32_t>(Id().index) * 2654435761u + 1u;
    m_simulation.SetSettings(std::move(s));
    // Playing comes after SetSettings so that the first cycle already uses the authored values.
    if (m_playOnAwake)
    {
        m_simulation.Play();
    }
}

void ParticleSystem::Emit(int count)
{
    m_simulation.Emit(count, GetTransform().LocalToWorldMatrix());
}

void ParticleSystem::Update()
{
    m_simulation.Simulate(Time::DeltaTime(), GetTransform().LocalToWorldMatrix());
}

void ParticleSystem::OnEnable()
{
    EnabledList<ParticleSystem>::Add(this);
}

void ParticleSystem::OnDisable()
{
    EnabledList<ParticleSystem>::Remove(this);
}

} // namespace tw
