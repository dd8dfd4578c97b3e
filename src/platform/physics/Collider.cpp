/*
 * Ties a collider component to its counterpart in the physics world. Enabling looks up the system
 * of the object's world, and Create then resolves the owning body, hands over the full description
 * and registers the component; disabling undoes this. m_id marks the state: it is none while no
 * physics collider exists, so teardown can run more than once. The trigger flag and the material
 * go straight to the physics world, other changes through Refresh.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// The pose is relative to the body when there is one, so m_body must be resolved before this runs.
// With an unrotated body at (5, 0, 0) and the collider at (5, 1, 0), the local position is (0, 1,
// 0); without a body the world pose is used.
ColliderDesc Collider::FullDesc() const
{
    ColliderDesc desc = DescribeShape();
    desc.isTrigger = m_isTrigger;
    desc.layer = GetGameObject().Layer();
    const Transform& t = GetTransform();
    if (m_body != nullptr)
    {
        const Transform& bodyTransform = m_body->GetTransform();
        const Quaternion inverse = Quaternion::Inverse(bodyTransform.Rotation());
        desc.localPose = {inverse * (t.Position() - bodyTransform.Position()), inverse * t.Rotation()};
    }
    else
    {
        desc.localPose = {t.Position(), t.Rotation()};
    }
    return desc;
}

void Collider::Describe(TypeDescriptor<Collider>& d)
{
    d.Field("m_isTrigger", &Collider::m_isTrigger);
    d.Field("m_material", &Collider::m_material);
}

void Collider::OnEnable()
{
    m_system = PhysicsSystem::For(GetGameObject().GetWorld());
    if (m_system == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": collider in a world without physics"));
        return;
    }
    Create();
}

void Collider::Create()
{
    if (!HasGeometry())
    {
        ReportMissingGeometry();
        return;
    }
    // The body found here is kept until the next Create, and FullDesc reads it below.
    m_body = GetGameObject().GetComponentInParent<Rigidbody>();
    const BodyId body = m_body != nullptr ? m_body->EnsureBody() : BodyId{};
    const PhysicMaterial* material = SharedMaterial();
    m_id = m_system->Physics().CreateCollider(body, FullDesc(),
                                              material != nullptr ? material->Values() : PhysicsMaterial{});
    m_system->Physics().SetUserData(m_id, this);
    // Marks the current pose as known, so the next FixedStep does not move a static collider that
    // has not changed.
    m_syncedChange = GetTransform().ChangeCount();
    m_system->Register(*this);
}

void Collider::OnDisable()
{
    if (m_system != nullptr && !m_id.IsNone())
    {
        m_system->Unregister(*this);
        m_system->Physics().DestroyCollider(m_id);
    }
    m_id = {};
}

Collider::~Collider()
{
    // Registered exactly while it has a collider in the world (see OnDisable).
    if (m_system != nullptr && !m_id.IsNone())
    {
        m_system->Unregister(*this);
    }
}

void Collider::OnDestroy()
{
    if (!m_id.IsNone())
    {
        OnDisable();
    }
}

void Collider::Refresh()
{
    if (m_system == nullptr || !IsActiveAndEnabled())
    {
        return;
    }
    if (m_id.IsNone())
    {
        // Geometry was missing when the component was enabled and may have arrived since.
        Create();
    }
    else if (!HasGeometry())
    {
        // m_system stays set, so a later Refresh can create the collider again.
        OnDisable();
    }
    else if (m_system->Physics().IsValid(m_id))
    {
        m_system->Physics().UpdateCollider(m_id, FullDesc());
    }
}

void Collider::SetIsTrigger(bool isTrigger)
{
    m_isTrigger = isTrigger;
    if (m_system != nullptr)
    {
        m_system->Physics().SetTrigger(m_id, isTrigger);
    }
}

void Collider::SetSharedMaterial(const PhysicMaterial* material)
{
    // Clears the loaded reference too; otherwise SharedMaterial() would fall back to it when
    // material is null.
    m_material = {};
    m_sharedMaterial = material;
    if (m_system != nullptr)
    {
        m_system->Physics().SetMaterial(m_id, material != nullptr ? material->Values() : PhysicsMaterial{});
    }
}

Bounds Collider::WorldBounds() const
{
    return m_system != nullptr ? m_system->Physics().ColliderBounds(m_id) : Bounds{};
}

} // namespace tw
