/*
 * Hands out one persistent parent transform, creating its object on demand.
 */
#include "game/SingletonParent.h"

#include "platform/core/World.h"

namespace tw
{

Ref<GameObject> SingletonParent::s_object;

tw::Transform* SingletonParent::Transform()
{
    World& world = World::Current();
    GameObject* object = s_object.Get();
    // The world check matters when worlds follow one another: a parent left in another world must
    // not be reused.
    if (!object || object->IsDestroying() || &object->GetWorld() != &world)
    {
        object = world.CreateObject(OBJECT_NAME);
        world.DontDestroyOnLoad(*object);
        s_object = object;
    }
    return &object->GetTransform();
}

} // namespace tw
