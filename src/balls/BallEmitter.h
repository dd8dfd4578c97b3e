#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/AssetRef.h"

#include <cstdint>

namespace tw
{

class CapsuleCollider;
class Material;
class PhysicMaterial;
class Timer;
template <typename T> class TypeDescriptor;

// A fixed spout that releases pool balls at a steady rate once gameplay has started. Balls leave
// from a random point of a horizontal disc at the bottom of the spout's capsule, with a fixed
// impulse. The level sets the rate and start delay on every reset (BallEmitterLevelData) and
// starts and stops the emitter. Both the delay and the interval run on scaled game time.
//
// States: idle (after Awake, Reset and StopEmitting) → waiting (StartEmitting; the start-delay
// timer runs) → emitting (the delay ended: one ball at once, then one whenever more than
// 1 / rate seconds have passed since the last, at most one per frame). A rate of 0 or less
// emits only the first ball.
//
// The random points come from a generator reseeded from the emitter's name and place on every
// Reset, so a level plays out the same on every attempt (recorded replays rely on it).
class BallEmitter : public Component
{
public:
    // Stores the rate and delay, readies the start-delay timer (not started) and goes idle.
    void Reset(float emissionRate, float emissionStartDelay);
    // Starts the start-delay timer from zero.
    void StartEmitting();
    // Goes idle and stops the start-delay timer with its elapsed time cleared.
    void StopEmitting();

    bool IsEmitting() const { return m_emitting; }
    float EmissionRate() const { return m_emissionRate; }
    float EmissionStartDelay() const { return m_emissionStartDelay; }
    const Vector3& EmissionRootPosition() const { return m_emissionRootPosition; }
    float EmissionRadius() const { return m_emissionRadius; }
    Timer* EmitterStartTimer() const;

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<BallEmitter>& d);

private:
    void OnEmissionStartDelayComplete();
    void EmitBall();
    // A uniformly random point of the unit disc.
    void RandomPointInUnitCircle(float& x, float& y);

    // Authored.
    Ref<Component> m_emitterShape; // a CapsuleCollider
    float m_shapeRadiusToEmissionRadiusRatio = 1.0f;
    AssetRef<Material> m_overrideRenderMaterial;
    AssetRef<PhysicMaterial> m_overrideBallPhysicsMaterial;
    float m_gravityModifer = 1.0f;
    Vector3 m_initialForceVector;

    Ref<Timer> m_emitterStartTimer;
    float m_emissionRate = 0.0f;
    float m_emissionStartDelay = 1.0f;
    Vector3 m_emissionRootPosition;
    float m_emissionRadius = 0.0f;
    float m_emissionTimer = 0.0f;
    bool m_emitting = false;
    std::uint32_t m_randomState = 1;
};

} // namespace tw
