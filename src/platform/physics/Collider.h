#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsTypes.h"

namespace tw
{

class PhysicMaterial;
class PhysicsSystem;
class Rigidbody;

// Base of the collider components. A collider belongs to the nearest Rigidbody on its object or
// its parents, or is static when there is none. It exists in the physics world while enabled and
// active; its size follows the object's scale when it is enabled or when a property changes.
class Collider : public Component
{
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Null means the default material.
    const PhysicMaterial* SharedMaterial() const { return m_material; }
    void SetSharedMaterial(const PhysicMaterial* material);
    Rigidbody* AttachedRigidbody() const { return m_body; }
    Bounds WorldBounds() const;
    ColliderId Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The geometry in world units, with the object's scale folded in.
    virtual ColliderDesc Describe() const = 0;
    // Re-creates the shape after a property changed.
    void Refresh();

private:
    friend class PhysicsSystem;
    ColliderDesc FullDesc() const;

    bool m_isTrigger = false;
    const PhysicMaterial* m_material = nullptr;
    Rigidbody* m_body = nullptr;
    PhysicsSystem* m_system = nullptr;
    ColliderId m_id;
    uint32_t m_syncedChange = 0;
};

} // namespace tw
