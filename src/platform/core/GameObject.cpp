/*
 * Ties a scene object's components and its active state to the World. Attach and activation report
 * components through ComponentAdded, while deactivation goes through DeactivateComponent.
 * SetActive and OnParentChanged share one refresh, which goes on to the components and children
 * only when the effective state has changed.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tw
{

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_transform(*this)
{
    m_name = std::move(name);
}

GameObject::~GameObject()
{
    // Components go first, while the object they point at still exists.
    m_components.clear();
}

GameObject* GameObject::Create(std::string name)
{
    return World::Current().CreateObject(std::move(name));
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= NUM_LAYERS)
    {
        Log::Error(Concat("GameObject '", m_name, "': layer ", layer, " is outside 0-31"));
        return;
    }
    m_layer = layer;
}

int GameObject::SceneHandle() const
{
    // A child's own m_scene may differ from its root's, so only the root's value counts.
    const Transform* t = &m_transform;
    while (t->Parent())
    {
        t = t->Parent();
    }
    return t->GetGameObject().m_scene;
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    // The owner is set before the World hears of the component.
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_world->ComponentAdded(c);
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
    {
        return;
    }
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged()
{
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_transform.Parent();
    // Only the parent's cached flag is read, so a parent must store its new state before its
    // children refresh.
    const bool now = m_activeSelf && (!parent || parent->GetGameObject().m_activeInHierarchy);
    if (now == m_activeInHierarchy)
    {
        return;
    }
    m_activeInHierarchy = now;
    const size_t count = m_components.size();
    // Components attached by a callback lie past count and were already reported by Attach; the
    // second bound covers a list that shrinks.
    for (size_t i = 0; i < count && i < m_components.size(); ++i)
    {
        Component& c = *m_components[i];
        if (now)
        {
            m_world->ComponentAdded(c);
        }
        else
        {
            m_world->DeactivateComponent(c);
        }
    }
    // A component's callback may have re-parented or destroyed children: walk a snapshot.
    const std::vector<Transform*> children = m_transform.Children();
    for (Transform* child : children)
    {
        child->GetGameObject().RefreshActiveInHierarchy();
    }
}

} // namespace tw
