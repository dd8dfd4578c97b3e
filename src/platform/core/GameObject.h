#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace tw
{

class World;

// A scene object: name, active flag, layer (0-31), tag, static flag, transform and components.
// Created through World::CreateObject (or GameObject::Create for the current world); destroyed with
// Object::Destroy, which takes effect at the end of the frame for the object and its children.
class GameObject : public Object
{
public:
    static constexpr int NUM_LAYERS = 32;

    explicit GameObject(World& world, std::string name);
    ~GameObject() override;

    // Creates an object in the current world's active scene.
    static GameObject* Create(std::string name);

    World& GetWorld() const { return *m_world; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activating an object awakes and enables its components and those of its children that
    // become active; deactivating disables them and stops their routines.
    void SetActive(bool active);

    int Layer() const { return m_layer; }
    // Layers outside 0-31 are refused (logged).
    void SetLayer(int layer);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    bool IsStatic() const { return m_isStatic; }
    void SetStatic(bool isStatic) { m_isStatic = isStatic; }

    // Handle of the scene the object belongs to (World::DONT_DESTROY_ON_LOAD_SCENE for objects that
    // survive loads). Only root objects carry their own scene; children follow their root.
    int SceneHandle() const;
    void SetSceneHandle(int handle) { m_scene = handle; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T> T* GetComponent() const
    {
        for (const auto& c : m_components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
            {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
            {
                out.push_back(t);
            }
        }
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth-first over this object and its descendants; inactive ones only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (Transform* child : m_transform.Children())
        {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return;
        }
        GetComponents(out);
        for (Transform* child : m_transform.Children())
        {
            child->GetGameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const
    {
        for (const Transform* t = &m_transform; t; t = t->Parent())
        {
            if (T* c = t->GetGameObject().GetComponent<T>())
            {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Transform;
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    World* m_world;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_scene = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_isStatic = false;
};

} // namespace tw
