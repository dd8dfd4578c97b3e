/*
 * Shows a row of lights by swapping each mesh between an on and an off material. Two modes share
 * those meshes: a timed blink, which Update repaints while the timer runs, and a count, where
 * TurnOnNextLight lights the mesh at index m_numLightsOn. The timer's callback is StopAnimation,
 * so a blink that runs its full time ends dark.
 */
#include "balls/BallGoalLights.h"

#include "balls/LightRow.h"
#include "game/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

#include <cmath>

namespace tw
{

void BallGoalLights::Awake()
{
    Timer* timer = GetGameObject().AddComponent<Timer>();
    timer->Reset(ANIMATION_TIME, false, true, [this] { StopAnimation(); });
    m_animationTimer = timer;
    TurnAll(false);
}

void BallGoalLights::Update()
{
    const Timer* timer = m_animationTimer.Get();
    if (timer == nullptr || !timer->IsRunning())
    {
        return;
    }
    const float elapsed = timer->Elapsed();
    // Only the fraction of the elapsed seconds matters: 1.3 gives 0.3 and the row is lit, 1.7
    // gives 0.7 and it is dark.
    TurnAll(elapsed - std::floor(elapsed) <= 0.5f);
}

void BallGoalLights::Reset()
{
    TurnAll(false);
    if (Timer* timer = m_animationTimer.Get())
    {
        timer->Reset();
    }
    m_numLightsOn = 0;
}

void BallGoalLights::StartLightAnimation()
{
    if (Timer* timer = m_animationTimer.Get())
    {
        timer->StartTimer();
    }
}

void BallGoalLights::TurnOnNextLight()
{
    if (m_numLightsOn >= static_cast<int>(m_lightMeshes.size()))
    {
        return;
    }
    // The blink must end before the light is set: StopAnimation darkens the whole row, and a timer
    // left running would let Update repaint it next frame.
    if (IsAnimating())
    {
        StopAnimation();
    }
    ShowLightMaterial(m_lightMeshes[static_cast<size_t>(m_numLightsOn)].Get(), m_onMaterial);
    ++m_numLightsOn;
}

void BallGoalLights::StopAnimation()
{
    TurnAll(false);
    if (Timer* timer = m_animationTimer.Get())
    {
        timer->StopTimer();
    }
}

void BallGoalLights::TurnOn(MeshRenderer& lightMesh)
{
    ShowLightMaterial(&lightMesh, m_onMaterial);
}

void BallGoalLights::TurnOff(MeshRenderer& lightMesh)
{
    ShowLightMaterial(&lightMesh, m_offMaterial);
}

void BallGoalLights::Toggle(MeshRenderer& lightMesh)
{
    // A mesh showing anything other than the off material, even a third one, is turned off.
    if (lightMesh.SharedMaterial() == m_offMaterial.Get())
    {
        TurnOn(lightMesh);
    }
    else
    {
        TurnOff(lightMesh);
    }
}

bool BallGoalLights::LightIsOn(const MeshRenderer& lightMesh) const
{
    // Without the first test, an unset on material and a mesh with no material would compare equal
    // as null and count as lit.
    return m_onMaterial && lightMesh.SharedMaterial() == m_onMaterial.Get();
}

bool BallGoalLights::IsAnimating() const
{
    const Timer* timer = m_animationTimer.Get();
    return timer != nullptr && timer->IsRunning();
}

// Changes materials only; m_numLightsOn is left as it is, and Reset clears it separately.
void BallGoalLights::TurnAll(bool on)
{
    for (const Ref<MeshRenderer>& light : m_lightMeshes)
    {
        ShowLightMaterial(light.Get(), on ? m_onMaterial : m_offMaterial);
    }
}

void BallGoalLights::Describe(TypeDescriptor<BallGoalLights>& d)
{
    d.Field("m_lightMeshes", &BallGoalLights::m_lightMeshes);
    d.Field("m_onMaterial", &BallGoalLights::m_onMaterial);
    d.Field("m_offMaterial", &BallGoalLights::m_offMaterial);
}

} // namespace tw
