/*
 * Searches, moves and re-parents scene objects through their Transforms, and strips clone markers
 * from names. The overloads funnel into one working version each, so a change to the Vector3
 * MoveBy, the GameObject ParentTo or the string_view PreClonedName reaches its sibling too.
 * FindChild and AppendChildren recurse, one call level per level of the hierarchy.
 */
#include "util/SceneObjectExtension.h"

namespace tw
{

namespace
{
void AppendChildren(const GameObject& obj, bool recursive, std::vector<GameObject*>& out)
{
    for (Transform* child : obj.GetTransform().Children())
    {
        // Adding the child before descending gives the pre-order: children A and B, with A1 under
        // A, come out as A, A1, B. The shared output vector saves building and joining one per
        // level.
        out.push_back(&child->GetGameObject());
        if (recursive)
        {
            AppendChildren(child->GetGameObject(), true, out);
        }
    }
}
} // namespace

GameObject* SceneObjectExtension::FindChild(const GameObject& obj, std::string_view name, bool recursive)
{
    for (Transform* child : obj.GetTransform().Children())
    {
        GameObject& childObject = child->GetGameObject();
        // Only descendants are compared; obj itself is not a candidate even when its name matches.
        if (childObject.Name() == name)
        {
            return &childObject;
        }
        if (recursive)
        {
            if (GameObject* found = FindChild(childObject, name, true))
            {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> SceneObjectExtension::GetChildren(const GameObject& obj, bool recursive)
{
    std::vector<GameObject*> out;
    AppendChildren(obj, recursive, out);
    return out;
}

void SceneObjectExtension::MoveBy(GameObject& obj, float x, float y, float z)
{
    MoveBy(obj, Vector3(x, y, z));
}

void SceneObjectExtension::MoveBy(GameObject& obj, const Vector3& moveAmount)
{
    Transform& transform = obj.GetTransform();
    transform.SetPosition(transform.Position() + moveAmount);
}

void SceneObjectExtension::ParentTo(GameObject& obj, GameObject& newParent)
{
    obj.GetTransform().SetParent(&newParent.GetTransform(), true);
}

void SceneObjectExtension::ParentTo(GameObject& obj, const Component& newParent)
{
    ParentTo(obj, newParent.GetGameObject());
}

GameObject* SceneObjectExtension::GetParent(const GameObject& obj)
{
    Transform* parent = obj.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

std::string SceneObjectExtension::PreClonedName(const GameObject& obj)
{
    return PreClonedName(obj.Name());
}

std::string SceneObjectExtension::PreClonedName(std::string_view name)
{
    static constexpr std::string_view CLONE = "(Clone)";
    std::string out;
    out.reserve(name.size());
    size_t from = 0;
    // Copies the text between markers in a single pass. For "Magnet(Clone)(Clone)" it appends
    // "Magnet", moves from to 13, appends nothing for the second marker and moves to 20, the end,
    // where substr still validly gives an empty tail. Text joined by a removal is not searched
    // again.
    for (size_t at = name.find(CLONE); at != std::string_view::npos; at = name.find(CLONE, from))
    {
        out.append(name.substr(from, at - from));
        from = at + CLONE.size();
    }
    out.append(name.substr(from));
    return out;
}

} // namespace tw
