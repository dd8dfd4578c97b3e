#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"

namespace tw
{

PhysicsWorld* Rigidbody::Physics() const
{
    return m_system != nullptr ? &m_system->Physics() : nullptr;
}

BodyId Rigidbody::EnsureBody()
{
    if (!m_id.IsNone() || m_system != nullptr)
    {
        return m_id;
    }
    m_system = PhysicsSystem::For(GetGameObject().GetWorld());
    if (m_system == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": rigid body in a world without physics"));
        return {};
    }
    m_desc.pose = {GetTransform().Position(), GetTransform().Rotation()};
    m_id = m_system->Physics().CreateBody(m_desc);
    m_system->Physics().SetUserData(m_id, this);
    m_syncedChange = GetTransform().ChangeCount();
    m_system->Register(*this);
    return m_id;
}

void Rigidbody::Awake()
{
    EnsureBody();
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* p = Physics())
    {
        p->SetBodyEnabled(m_id, true);
    }
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* p = Physics())
    {
        p->SetBodyEnabled(m_id, false);
    }
}

void Rigidbody::OnDestroy()
{
    if (m_system != nullptr)
    {
        m_system->Unregister(*this);
        m_system->Physics().DestroyBody(m_id);
    }
    m_id = {};
    m_system = nullptr;
}

void Rigidbody::SetMass(float mass)
{
    m_desc.mass = mass;
    if (PhysicsWorld* p = Physics())
    {
        p->SetMass(m_id, mass);
        m_desc.mass = p->Mass(m_id);
    }
}

void Rigidbody::SetDrag(float drag)
{
    m_desc.drag = drag;
    if (PhysicsWorld* p = Physics())
    {
        p->SetDrag(m_id, drag);
    }
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    m_desc.angularDrag = angularDrag;
    if (PhysicsWorld* p = Physics())
    {
        p->SetAngularDrag(m_id, angularDrag);
    }
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_desc.useGravity = useGravity;
    if (PhysicsWorld* p = Physics())
    {
        p->SetUseGravity(m_id, useGravity);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_desc.isKinematic = kinematic;
    if (PhysicsWorld* p = Physics())
    {
        p->SetKinematic(m_id, kinematic);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond)
{
    m_desc.maxAngularVelocity = radiansPerSecond;
    if (PhysicsWorld* p = Physics())
    {
        p->SetMaxAngularVelocity(m_id, radiansPerSecond);
    }
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    m_desc.constraints = constraints;
    if (PhysicsWorld* p = Physics())
    {
        p->SetConstraints(m_id, constraints);
    }
}

Vector3 Rigidbody::Velocity() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->Velocity(m_id) : Vector3{};
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    if (PhysicsWorld* p = Physics())
    {
        p->SetVelocity(m_id, velocity);
    }
}

Vector3 Rigidbody::AngularVelocity() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->AngularVelocity(m_id) : Vector3{};
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond)
{
    if (PhysicsWorld* p = Physics())
    {
        p->SetAngularVelocity(m_id, radiansPerSecond);
    }
}

Vector3 Rigidbody::Position() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->GetPose(m_id).position : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->GetPose(m_id).rotation : GetTransform().Rotation();
}

Pose Rigidbody::InterpolatedPose(float alpha) const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->InterpolatedPose(m_id, alpha)
                        : Pose{GetTransform().Position(), GetTransform().Rotation()};
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (PhysicsWorld* p = Physics())
    {
        p->AddForce(m_id, force, mode);
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode)
{
    if (PhysicsWorld* p = Physics())
    {
        p->AddRelativeForce(m_id, force, mode);
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (PhysicsWorld* p = Physics())
    {
        p->AddTorque(m_id, torque, mode);
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode)
{
    if (PhysicsWorld* p = Physics())
    {
        p->AddRelativeTorque(m_id, torque, mode);
    }
}

void Rigidbody::MovePosition(const Vector3& position)
{
    if (PhysicsWorld* p = Physics())
    {
        p->MovePosition(m_id, position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (PhysicsWorld* p = Physics())
    {
        p->MoveRotation(m_id, rotation);
    }
}

void Rigidbody::Sleep()
{
    if (PhysicsWorld* p = Physics())
    {
        p->Sleep(m_id);
    }
}

void Rigidbody::WakeUp()
{
    if (PhysicsWorld* p = Physics())
    {
        p->WakeUp(m_id);
    }
}

bool Rigidbody::IsSleeping() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr && p->IsSleeping(m_id);
}

} // namespace tw
