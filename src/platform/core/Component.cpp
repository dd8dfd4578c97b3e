/*
 * Turns changes of a component's enabled flag into activation or OnDisable, and forwards its
 * routines to the world that runs them.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tw
{

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return m_gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !IsDestroying();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    // On an inactive object only the flag changes; no notification is sent.
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy())
    {
        return;
    }
    World& world = m_gameObject->GetWorld();
    if (enabled)
    {
        // A component that has not had Awake is not activated here, so OnEnable cannot precede
        // Awake through this path.
        if (m_awoken)
        {
            world.ActivateComponent(*this);
        }
    }
    else if (m_enableNotified)
    {
        // Cleared before the call, so code running inside OnDisable already sees the pair as
        // closed.
        m_enableNotified = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || IsDestroying())
    {
        return {};
    }
    return m_gameObject->GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle)
{
    if (m_gameObject && !handle.IsNone())
    {
        m_gameObject->GetWorld().StopRoutine(handle);
    }
    // Reset even without an object, so the caller's handle always ends up as none.
    handle = {};
}

void Component::StopAllRoutines()
{
    if (m_gameObject)
    {
        m_gameObject->GetWorld().StopRoutinesOf(*this);
    }
}

} // namespace tw
