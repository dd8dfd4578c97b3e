#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/AssetRef.h"

#include <vector>

namespace tw
{

class Material;
class MeshRenderer;
class Timer;
template <typename T> class TypeDescriptor;

// A goal's row of lights. Dark after a reset; during the countdown the whole row blinks (on for
// the first half of each second) for ANIMATION_TIME seconds of game time; then the lights come on
// one by one, in list order, as balls are counted. The first counted ball ends the blink at once.
// Awake adds the animation timer and turns every light off.
class BallGoalLights : public Component
{
public:
    static constexpr float ANIMATION_TIME = 3.0f;

    // Every light off, the animation stopped with its elapsed time cleared, none counted.
    void Reset();
    void StartLightAnimation();
    // Lights the next light; nothing once every light is on. Stops a running blink first.
    void TurnOnNextLight();
    // Every light off and the blink stopped (its elapsed time stays).
    void StopAnimation();
    void TurnOn(MeshRenderer& lightMesh);
    void TurnOff(MeshRenderer& lightMesh);
    void Toggle(MeshRenderer& lightMesh);
    bool LightIsOn(const MeshRenderer& lightMesh) const;

    int NumLightsOn() const { return m_numLightsOn; }
    bool IsAnimating() const;
    const std::vector<Ref<MeshRenderer>>& LightMeshes() const { return m_lightMeshes; }

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<BallGoalLights>& d);

private:
    void TurnAll(bool on);

    std::vector<Ref<MeshRenderer>> m_lightMeshes;
    AssetRef<Material> m_onMaterial;
    AssetRef<Material> m_offMaterial;
    Ref<Timer> m_animationTimer;
    int m_numLightsOn = 0;
};

} // namespace tw
