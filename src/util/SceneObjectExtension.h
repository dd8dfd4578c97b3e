#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw
{

// Searching and re-parenting scene objects, and removing components by type. Main thread only.
class SceneObjectExtension
{
public:
    // Walks the direct children in order; a child named `name` is returned at once, otherwise (when
    // `recursive`) its own subtree is searched before the next child. Depth-first, first match wins,
    // so a deep match under an early child beats a shallow one under a later child. Null when none.
    static GameObject* FindChild(const GameObject& obj, std::string_view name, bool recursive);

    // The direct children in order; with `recursive` each child is followed at once by all of its
    // descendants (depth-first pre-order).
    static std::vector<GameObject*> GetChildren(const GameObject& obj, bool recursive);

    // Adds the offset to the world position.
    static void MoveBy(GameObject& obj, float x, float y, float z);
    static void MoveBy(GameObject& obj, const Vector3& moveAmount);

    // Makes `obj` a child of `newParent` (or of the behaviour's object); the child keeps its world
    // pose. A parent that would create a cycle is refused and logged by the transform.
    static void ParentTo(GameObject& obj, GameObject& newParent);
    static void ParentTo(GameObject& obj, const Component& newParent);

    // The parent's object; null for a root object.
    static GameObject* GetParent(const GameObject& obj);

    // The name with every "(Clone)" removed: "Magnet(Clone)" gives "Magnet".
    static std::string PreClonedName(const GameObject& obj);
    static std::string PreClonedName(std::string_view name);

    // Disables every component of type T on `obj`.
    template <typename T> static void DisableComponentsOfType(GameObject& obj)
    {
        for (T* component : obj.GetComponents<T>())
        {
            component->SetEnabled(false);
        }
    }

    // Destroys the first component of type T on `obj`, if any, at the end of the frame.
    template <typename T> static void RemoveComponent(GameObject& obj)
    {
        if (T* component = obj.GetComponent<T>())
        {
            obj.GetWorld().Destroy(component);
        }
    }

    // Destroys every component of type T on `obj` now (OnDisable and OnDestroy run before this
    // returns). Never call it from a callback of one of those components.
    template <typename T> static void RemoveComponentsOfType(GameObject& obj)
    {
        for (T* component : obj.GetComponents<T>())
        {
            obj.GetWorld().DestroyImmediate(component);
        }
    }
};

} // namespace tw
