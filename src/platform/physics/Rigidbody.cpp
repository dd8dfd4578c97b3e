/*
 * Ties a scene component to a body in the physics world. EnsureBody finds the world's
 * PhysicsSystem, creates the body from the stored settings and registers the component; OnDestroy
 * undoes this. Setters for settings store the value and pass it on if there is a system, so values
 * set early reach the body through EnsureBody. Velocities, forces and moves are not stored here,
 * and are dropped while there is no system. Pose queries read the body when they can and the
 * transform otherwise.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void Rigidbody::Describe(TypeDescriptor<Rigidbody>& d)
{
    d.Field("m_mass", &Rigidbody::m_mass);
    d.Field("m_drag", &Rigidbody::m_drag);
    d.Field("m_angularDrag", &Rigidbody::m_angularDrag);
    d.Field("m_useGravity", &Rigidbody::m_useGravity);
    d.Field("m_isKinematic", &Rigidbody::m_isKinematic);
    d.Field("m_maxAngularVelocity", &Rigidbody::m_maxAngularVelocity);
    d.Field("m_constraints", &Rigidbody::m_constraints);
}

// Null before EnsureBody has found a system and again after OnDestroy, so callers test the result
// before use.
PhysicsWorld* Rigidbody::Physics() const
{
    return m_system != nullptr ? &m_system->Physics() : nullptr;
}

BodyId Rigidbody::EnsureBody()
{
    // A system that is already set also ends the call, so creation is not tried twice even if it
    // gave an empty id. When no system was found, m_system stays null and the next call looks, and
    // logs, again.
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
    BodyDesc desc;
    desc.pose = {GetTransform().Position(), GetTransform().Rotation()};
    desc.mass = m_mass;
    desc.drag = m_drag;
    desc.angularDrag = m_angularDrag;
    desc.useGravity = m_useGravity;
    desc.isKinematic = m_isKinematic;
    desc.maxAngularVelocity = m_maxAngularVelocity;
    desc.constraints = m_constraints;
    m_id = m_system->Physics().CreateBody(desc);
    // The world replaces bad values (a dynamic body without mass); keep what it chose.
    m_mass = m_system->Physics().Mass(m_id);
    m_system->Physics().SetUserData(m_id, this);
    // The body was just made from this transform, so its count is recorded as synced; otherwise
    // the next SyncTransform would set the same pose again.
    m_syncedChange = GetTransform().ChangeCount();
    m_system->Register(*this);
    return m_id;
}

// Compares change counts instead of poses. If the last synced count is 7 and two changes bring it
// to 9, one SetPose carries the final pose and 9 is stored.
void Rigidbody::SyncTransform()
{
    PhysicsWorld* p = Physics();
    const Transform& t = GetTransform();
    if (p != nullptr && t.ChangeCount() != m_syncedChange)
    {
        p->SetPose(m_id, {t.Position(), t.Rotation()});
        m_syncedChange = t.ChangeCount();
    }
}

void Rigidbody::Awake()
{
    EnsureBody();
}

// Switches only the body's part in the simulation. The body and its id last through disabling,
// until OnDestroy.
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

Rigidbody::~Rigidbody()
{
    // After OnDestroy m_system is null, so the component is not unregistered twice.
    if (m_system != nullptr)
    {
        m_system->Unregister(*this);
    }
}

// Unregisters before destroying the body, so the system does not hold a component whose body is
// gone. Clearing both the id and the system afterwards turns later calls into their no-body
// fallbacks; it also means another EnsureBody would create a new body.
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
    m_mass = mass;
    if (PhysicsWorld* p = Physics())
    {
        p->SetMass(m_id, mass);
        // The world may replace the value it is given, so Mass() reports what is in force. Without
        // a body the raw number stays until EnsureBody reads it back.
        m_mass = p->Mass(m_id);
    }
}

// Unlike mass, the value is not read back, so Drag() returns what was passed in. The setters below
// work the same way.
void Rigidbody::SetDrag(float drag)
{
    m_drag = drag;
    if (PhysicsWorld* p = Physics())
    {
        p->SetDrag(m_id, drag);
    }
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    m_angularDrag = angularDrag;
    if (PhysicsWorld* p = Physics())
    {
        p->SetAngularDrag(m_id, angularDrag);
    }
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_useGravity = useGravity;
    if (PhysicsWorld* p = Physics())
    {
        p->SetUseGravity(m_id, useGravity);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_isKinematic = kinematic;
    if (PhysicsWorld* p = Physics())
    {
        p->SetKinematic(m_id, kinematic);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond)
{
    m_maxAngularVelocity = radiansPerSecond;
    if (PhysicsWorld* p = Physics())
    {
        p->SetMaxAngularVelocity(m_id, radiansPerSecond);
    }
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    m_constraints = constraints;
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

// Without a system the velocity is lost, as there is no field to hold it until the body is
// created.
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

// Reads the body, not the transform, so a transform moved by game code does not show here until
// SyncTransform has run.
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

// Without a body there are no steps to blend, so alpha is ignored and the transform's pose is
// returned.
Pose Rigidbody::InterpolatedPose(float alpha) const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr ? p->InterpolatedPose(m_id, alpha)
                        : Pose{GetTransform().Position(), GetTransform().Rotation()};
}

// Does nothing without a system; the force is not saved for a body created later.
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

// False also when there is no body, so false does not prove that one is awake.
bool Rigidbody::IsSleeping() const
{
    const PhysicsWorld* p = Physics();
    return p != nullptr && p->IsSleeping(m_id);
}

} // namespace tw
