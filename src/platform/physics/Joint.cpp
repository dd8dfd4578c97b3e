/*
 * Manages the life of a joint in the physics world, whatever its kind. Build checks the
 * surroundings, readies both bodies and leaves the actual creation to the derived class's Create;
 * Remove takes the joint out and clears the id and world pointer. Setters go through Rebuild,
 * which runs Remove and then Build.
 */
#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void Joint::Describe(TypeDescriptor<Joint>& d)
{
    d.Field("m_connectedBody", &Joint::m_connectedBody);
    d.Field("m_anchor", &Joint::m_anchor);
    d.Field("m_axis", &Joint::m_axis);
}

Rigidbody* Joint::ConnectedBody() const
{
    return m_connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_connectedBody = body;
    Rebuild();
}

void Joint::SetAnchor(const Vector3& anchor)
{
    m_anchor = anchor;
    Rebuild();
}

void Joint::SetAxis(const Vector3& axis)
{
    m_axis = axis;
    Rebuild();
}

PhysicsWorld* Joint::Physics() const
{
    return m_physics;
}

void Joint::OnEnable()
{
    Build();
}

void Joint::OnDisable()
{
    Remove();
}

void Joint::OnDestroy()
{
    Remove();
}

void Joint::Rebuild()
{
    // Without an id there is nothing to replace; Build reads the stored settings when the
    // component is next enabled.
    if (!m_id.IsNone())
    {
        Remove();
        Build();
    }
}

void Joint::Build()
{
    PhysicsSystem* system = PhysicsSystem::For(GetGameObject().GetWorld());
    if (system == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": joint in a world without physics"));
        return;
    }
    Rigidbody* own = GetGameObject().GetComponent<Rigidbody>();
    if (own == nullptr)
    {
        Log::Error(Concat(GetGameObject().Name(), ": joint without a Rigidbody on its object; not created"));
        return;
    }
    // The joint takes its rest from the bodies' poses, so the body must exist and match its
    // transform first.
    own->EnsureBody();
    own->SyncTransform();
    BodyId connected;
    if (Rigidbody* other = m_connectedBody.Get())
    {
        if (other == own)
        {
            Log::Error(
                Concat(GetGameObject().Name(), ": joint connected to its own body; joined to the world"));
        }
        else
        {
            other->EnsureBody();
            other->SyncTransform();
            connected = other->Id();
        }
    }
    // Checked after EnsureBody, since without a body id there is nothing to attach the joint to.
    if (own->Id().IsNone())
    {
        return;
    }
    m_physics = &system->Physics();
    // An anchor of (0, 1, 0) under a scale of (2, 3, 2) is passed as (0, 3, 0).
    m_id = Create(*m_physics, own->Id(), connected, Vector3::Scale(m_anchor, GetTransform().LossyScale()));
}

void Joint::Remove()
{
    // The system (and its world) may be gone already when the scene is torn down.
    PhysicsSystem* system = PhysicsSystem::For(GetGameObject().GetWorld());
    // Also false on a second call, since m_physics is cleared below; OnDestroy after OnDisable
    // thus destroys nothing twice.
    if (m_physics != nullptr && system != nullptr && &system->Physics() == m_physics)
    {
        m_physics->DestroyJoint(m_id);
    }
    m_id = {};
    m_physics = nullptr;
}

} // namespace tw
