#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tw
{

ColliderDesc Collider::FullDesc() const
{
    ColliderDesc desc = Describe();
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

void Collider::OnEnable()
{
    m_system = PhysicsSystem::For(GetGameObject().GetWorld());
    if (m_system == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": collider in a world without physics"));
        return;
    }
    m_body = GetGameObject().GetComponentInParent<Rigidbody>();
    const BodyId body = m_body != nullptr ? m_body->EnsureBody() : BodyId{};
    m_id = m_system->Physics().CreateCollider(
        body, FullDesc(), m_material != nullptr ? m_material->Values() : PhysicsMaterial{});
    m_system->Physics().SetUserData(m_id, this);
    m_syncedChange = GetTransform().ChangeCount();
    m_system->Register(*this);
}

void Collider::OnDisable()
{
    if (m_system != nullptr)
    {
        m_system->Unregister(*this);
        m_system->Physics().DestroyCollider(m_id);
    }
    m_id = {};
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
    if (m_system != nullptr && m_system->Physics().IsValid(m_id))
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
    m_material = material;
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
