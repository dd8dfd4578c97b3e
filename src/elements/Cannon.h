#pragma once

#include "elements/InteractiveElement.h"
#include "platform/core/Event.h"

namespace tw
{

class Ball;
class PowerMeter;
class TriggerVolume;

// Fires the ball lying in its breech. The last ball reported staying in m_loadedBallDetector is
// the loaded one. Holding the control charges a shot (the power meter shows the hold time against
// MAX_FIRING_TIME); releasing fires the loaded ball with a force from m_minFiringForce up to
// m_maxFiringForce by the hold time. Once the hold reaches MAX_FIRING_TIME a loaded ball fires at
// full force by itself and the charge starts again while the control stays held.
// A shot puts the ball at the muzzle, stops it and adds muzzle-forward x force once (as an
// acceleration over one physics step), then plays "Cannon".
class Cannon : public InteractiveElement
{
public:
    static constexpr float MAX_FIRING_TIME = 0.75f;

    Ball* LoadedBall() const;
    float FireTimer() const { return m_fireTimer; }
    bool IsPressed() const { return m_pressed; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;
    void CreateClickableChild() override;

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<Cannon>& d);

private:
    static void Fire(Ball& bullet, const GameObject& muzzle, float firingForce);
    static void Fire(Ref<Ball>& bullet, const GameObject& muzzle, float minForce, float maxForce, float& time,
                     float maxTime);
    static void UpdatePowerMeter(PowerMeter* meter, float current, float max);
    void HandleDetectorStay(Collider& collider);

    float m_maxFiringForce = 5000.0f;
    float m_minFiringForce = 2000.0f;
    Ref<GameObject> m_barrel;
    Ref<GameObject> m_muzzle;
    Ref<TriggerVolume> m_loadedBallDetector;
    Ref<PowerMeter> m_powerMeter;
    Ref<Ball> m_bullet;
    float m_fireTimer = 0.0f;
    bool m_pressed = false;
    ScopedConnection m_detectorConnection;
};

} // namespace tw
