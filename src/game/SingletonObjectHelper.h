#pragma once

#include "platform/core/World.h"

#include <string>

namespace tw
{

class SingletonObjectHelper
{
public:
    // Creates a root object named `objName` in the current world's active scene and adds a T to
    // it (awoken by the time this returns, outside a load batch). Returns the new component.
    template <typename T> static T* CreateSingletonObject(std::string objName)
    {
        GameObject* object = World::Current().CreateObject(std::move(objName));
        return object->AddComponent<T>();
    }
};

} // namespace tw
