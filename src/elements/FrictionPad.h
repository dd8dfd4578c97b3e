#pragma once

#include "elements/InteractiveElement.h"
#include "platform/scene/AssetRef.h"

namespace tw
{

class PhysicMaterial;

// A surface that switches its physics material: m_activatedMaterial while its control is held,
// m_normalMaterial otherwise (the new material takes effect from the next physics step). A ball
// that collides with the pad while it is switched on plays "BallOnFrictionPad". The collider is the
// first collider on the pad's object, found at Awake.
class FrictionPad : public InteractiveElement
{
public:
    std::span<const ResourceEntry> AudioResources() const override;
    void OnControllingButtonPressed() override;
    void OnControllingButtonReleased() override;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeDescriptor<FrictionPad>& d);

private:
    void SetMaterial(const PhysicMaterial* material);
    bool IsSwitchedOn() const;

    AssetRef<PhysicMaterial> m_normalMaterial;
    AssetRef<PhysicMaterial> m_activatedMaterial;
    Ref<Component> m_collider; // the Collider (its Id() names the physics shape)
};

} // namespace tw
