/*
 * Answers questions about the UI tree without keeping any state between calls. FindPath walks down
 * one name at a time and PathOf climbs the parents to build such a path. ForEachActive is the
 * shared depth-first walk, on which ActiveTexts and FindClickableWithText are built. Questions
 * about screen positions go to the canvas or the current event system. Lookups take const objects
 * but return mutable pointers, so the caller can act on what was found.
 */
#include "ui/UITreeQuery.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "util/SceneObjectExtension.h"

namespace tw
{

GameObject* UITreeQuery::FindPath(const GameObject& root, std::string_view path, std::string& why)
{
    if (path.empty())
    {
        why = "an empty path";
        return nullptr;
    }
    const GameObject* at = &root;
    std::string walked;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        // Without a slash, substr takes the whole rest. "HUDScreen/Pause" gives "HUDScreen" and
        // leaves "Pause"; the next turn takes "Pause" and leaves nothing, which ends the loop.
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // An empty name comes from a leading or doubled slash and fails here. A single trailing
        // slash does no harm: "HUDScreen/" leaves an empty rest, so the loop ends at HUDScreen.
        GameObject* child = name.empty() ? nullptr : SceneObjectExtension::FindChild(*at, name, false);
        if (!child)
        {
            // For a missing Pause this reads "no object HUDScreen/Pause below HUDScreen"; at the
            // first level it names the UI root instead.
            why = Concat("no object ", walked.empty() ? "" : walked + "/", name, " below ",
                         walked.empty() ? "the UI root " + root.Name() : walked);
            return nullptr;
        }
        // Extended only after the child was found, so the message above ends at the last object
        // that exists.
        walked += (walked.empty() ? "" : "/") + std::string(name);
        at = child;
    }
    return const_cast<GameObject*>(at);
}

std::string UITreeQuery::PathOf(const GameObject& root, const GameObject& object)
{
    std::string path;
    // Climbs from the object and puts each name in front. If the object is not below root, the
    // climb ends at the top of its hierarchy and the path starts there. Siblings with the same
    // name get the same path.
    for (const Transform* t = &object.GetTransform(); t && t != &root.GetTransform(); t = t->Parent())
    {
        path = t->GetGameObject().Name() + (path.empty() ? "" : "/") + path;
    }
    return path;
}

bool UITreeQuery::IsBelow(const GameObject& object, const GameObject& ancestor)
{
    // The first test rules out the object itself, however IsChildOf treats that case.
    return &object != &ancestor && object.GetTransform().IsChildOf(ancestor.GetTransform());
}

bool UITreeQuery::IsClickable(const GameObject& object)
{
    // One component that takes presses is enough. A selectable is judged only as a selectable: if
    // it is disabled or not interactable, it is not tried as a pointer handler, but the object's
    // other components still are.
    for (const auto& component : object.Components())
    {
        if (const auto* selectable = dynamic_cast<const Selectable*>(component.get()))
        {
            if (selectable->Enabled() && selectable->IsInteractable())
            {
                return true;
            }
        }
        else if (const auto* handler = dynamic_cast<const IPointerHandler*>(component.get()))
        {
            if (component->Enabled() && handler->WantsPress())
            {
                return true;
            }
        }
    }
    return false;
}

std::optional<Vector2> UITreeQuery::ScreenCentre(const GameObject& object)
{
    const RectTransform* rect = object.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(object);
    // On an overlay canvas world coordinates are screen pixels; in other render modes the
    // rectangle's centre would not be a screen position.
    if (!rect || !canvas || canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay)
    {
        return std::nullopt;
    }
    return rect->WorldRect().Center();
}

GameObject* UITreeQuery::HitAt(World&, Vector2 screenPixels)
{
    const EventSystem* events = EventSystem::Current();
    Graphic* graphic = events ? events->Raycast(screenPixels) : nullptr;
    return graphic ? &graphic->GetGameObject() : nullptr;
}

std::optional<std::string> UITreeQuery::OwnText(const GameObject&)
{
    return std::nullopt;
}

std::vector<std::string> UITreeQuery::ActiveTexts(const GameObject& object)
{
    std::vector<std::string> texts;
    // An inactive object hides everything below it, so there is nothing to collect.
    if (!object.ActiveInHierarchy())
    {
        return texts;
    }
    if (auto own = OwnText(object))
    {
        texts.push_back(std::move(*own));
    }
    // This walk starts at the children, which is why the object itself is handled before it.
    ForEachActive(object,
                  [&texts](const GameObject& child, const std::string&)
                  {
                      if (auto text = OwnText(child))
                      {
                          texts.push_back(std::move(*text));
                      }
                  });
    return texts;
}

GameObject* UITreeQuery::FindClickableWithText(const GameObject& root, std::string_view text,
                                               std::string& why)
{
    const GameObject* found = nullptr;
    ForEachActive(root,
                  [&](const GameObject& object, const std::string&)
                  {
                      // The walk cannot be stopped from inside, so once something is found the
                      // remaining visits return at once and the first match in depth-first order
                      // stays. Root itself is not a candidate.
                      if (found || !IsClickable(object))
                      {
                          return;
                      }
                      for (const std::string& shown : ActiveTexts(object))
                      {
                          if (shown.find(text) != std::string::npos)
                          {
                              found = &object;
                              return;
                          }
                      }
                  });
    if (!found)
    {
        why = Concat("no active clickable shows \"", text, "\"");
    }
    return const_cast<GameObject*>(found);
}

void UITreeQuery::ForEachActive(const GameObject& root,
                                const std::function<void(const GameObject&, const std::string&)>& visit)
{
    // Held in a named std::function so that the lambda can call itself; the captured references
    // last only for this call.
    const std::function<void(const GameObject&, const std::string&)> walk =
        [&](const GameObject& parent, const std::string& prefix)
    {
        for (const Transform* child : parent.GetTransform().Children())
        {
            const GameObject& object = child->GetGameObject();
            // Skips the whole subtree. Under an inactive root nothing is visited at all.
            if (!object.ActiveInHierarchy())
            {
                continue;
            }
            const std::string path = prefix.empty() ? object.Name() : prefix + "/" + object.Name();
            // A parent is visited before its children, which receive its path as their prefix:
            // "HUDScreen", then "HUDScreen/Pause".
            visit(object, path);
            walk(object, path);
        }
    };
    walk(root, "");
}

} // namespace tw
