#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string_view>

namespace tw
{

// Every scene change of the game goes through here (on the game controller's object), so work that
// must happen before a scene change can hook OnPreSceneLoad.
class LoadingController : public Component
{
public:
    // Raised once per Load, before the load is asked for.
    Event<void()> OnPreSceneLoad;

    // Raises OnPreSceneLoad, then asks this object's world to load the scene with that name (or
    // build index), replacing every object not kept across loads. Asked during a frame, the load
    // happens at the end of it. An unknown name or index is logged by the world and loads nothing
    // (OnPreSceneLoad has been raised all the same).
    void Load(std::string_view name);
    void Load(int index);
};

} // namespace tw
