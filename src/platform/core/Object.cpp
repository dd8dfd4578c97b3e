/*
 * Gives each Object an id in one process-wide slot map and turns ids back into pointers. The
 * constructor takes a slot and the destructor frees it, which makes older ids stale.
 */
#include "platform/core/Object.h"

#include "platform/core/Assert.h"
#include "platform/core/SlotMap.h"
#include "platform/core/World.h"

namespace tw
{
namespace
{
// Every live object by its id; a freed slot's generation changes, so stale ids miss.
using Registry = SlotMap<ObjectId, Object*>;

Registry& GetRegistry()
{
    static Registry s_registry;
    return s_registry;
}
} // namespace

Object::Object()
{
    Registry& registry = GetRegistry();
    m_id = registry.Insert();
    registry.At(m_id.index) = this;
}

Object::~Object()
{
    Registry& registry = GetRegistry();
    TW_ASSERT(registry.Contains(m_id) && registry.At(m_id.index) == this, "an object owns its registry slot");
    registry.At(m_id.index) = nullptr;
    registry.Erase(m_id);
}

Object* Object::Resolve(ObjectId id)
{
    // Get returns the address of the stored pointer, or null for a stale or none id.
    Object* const* object = GetRegistry().Get(id);
    return object != nullptr ? *object : nullptr;
}

void Object::Destroy(Object* object)
{
    // Without a current World the request is dropped.
    if (object && World::HasCurrent())
    {
        World::Current().Destroy(object);
    }
}

} // namespace tw
