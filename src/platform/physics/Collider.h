#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/AssetRef.h"

namespace tw
{

class PhysicMaterial;
class PhysicsSystem;
class Rigidbody;
template <typename T> class TypeDescriptor;

// Base of the collider components. A collider belongs to the nearest Rigidbody on its object or
// its parents, or is static when there is none. It exists in the physics world while enabled and
// active; its size follows the object's scale when it is enabled or when a property changes.
class Collider : public Component
{
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Null means the default material. The material must outlive the collider's use of it (assets
    // do: the asset cache keeps them).
    const PhysicMaterial* SharedMaterial() const
    {
        return m_sharedMaterial != nullptr ? m_sharedMaterial : m_material.Get();
    }
    void SetSharedMaterial(const PhysicMaterial* material);
    Rigidbody* AttachedRigidbody() const { return m_body; }
    Bounds WorldBounds() const;
    ColliderId Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A collider deleted without OnDestroy (its world torn down at once) still leaves its system.
    ~Collider() override;

    static void Describe(TypeDescriptor<Collider>& d);

protected:
    // The geometry in world units, with the object's scale folded in.
    virtual ColliderDesc DescribeShape() const = 0;
    // False when the collider has nothing to add to the world; enabling it then calls
    // ReportMissingGeometry, which logs why.
    virtual bool HasGeometry() const { return true; }
    virtual void ReportMissingGeometry() const {}
    // Re-creates the shape after a property changed; creates it when it was missing before.
    void Refresh();

private:
    friend class PhysicsSystem;
    ColliderDesc FullDesc() const;
    void Create();

    bool m_isTrigger = false;
    AssetRef<PhysicMaterial> m_material;
    const PhysicMaterial* m_sharedMaterial = nullptr;
    Rigidbody* m_body = nullptr;
    PhysicsSystem* m_system = nullptr;
    ColliderId m_id;
    uint32_t m_syncedChange = 0;
};

} // namespace tw
