#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tw
{

// The shared parent object under which singletons live, so they sit together in the hierarchy.
class SingletonParent
{
public:
    static constexpr const char* OBJECT_NAME = "Singletons";

    // The parent's transform. On first use (and again whenever the object has gone, for instance
    // with its world) creates a root object named "Singletons" in the current world and keeps it
    // across scene loads.
    static tw::Transform* Transform();

private:
    static Ref<GameObject> s_object; // the object whose transform is handed out
};

} // namespace tw
