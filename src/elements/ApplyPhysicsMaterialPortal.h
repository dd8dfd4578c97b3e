#pragma once

#include "elements/InteractiveElement.h"
#include "platform/scene/AssetRef.h"

namespace tw
{

class PhysicMaterial;

// The speed-up portal. Every ball entering its trigger, whatever the control does, gets
// m_materialToApply as its collider's physics material, its velocity multiplied by
// m_ballVelocityMultiplier and its drag set to m_dragToApplyToBall, shows the bounce effect and
// plays "SpeedUpPortal". A ball keeps all of that until something else changes it.
//
// A portal with a rigid body on its object also moves: pressing pushes it up with
// m_movePortalUpForce (as an acceleration, every physics step) and releasing lets it sink back
// with half that. Press and release leave the activated state and colour alone, so the
// controller's release of everything (level end, failure, reset, resume) does not reach it: it
// keeps moving the way it last went until its colour's control changes.
class ApplyPhysicsMaterialPortal : public InteractiveElement
{
public:
    bool MovingUp() const { return m_movingUp; }

    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeDescriptor<ApplyPhysicsMaterialPortal>& d);

private:
    float m_movePortalUpForce = 100.0f;
    AssetRef<PhysicMaterial> m_materialToApply;
    float m_ballVelocityMultiplier = 1.5f;
    float m_dragToApplyToBall = 0.01f;
    float m_audioPitchModification = 0.0f;
    Ref<Component> m_rigidBody; // the Rigidbody (its Id() names the physics body, so no Ref<Rigidbody>)
    bool m_movingUp = false;
};

} // namespace tw
