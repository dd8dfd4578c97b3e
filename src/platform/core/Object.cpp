#include "platform/core/Object.h"

#include "platform/core/World.h"

#include <vector>

namespace tw
{
namespace
{
// Slot map of live objects. Freed slots bump their generation so stale ids miss.
struct Registry
{
    struct Slot
    {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
};

Registry& GetRegistry()
{
    static Registry s_registry;
    return s_registry;
}
} // namespace

Object::Object()
{
    auto& r = GetRegistry();
    uint32_t index;
    if (!r.freeList.empty())
    {
        index = r.freeList.back();
        r.freeList.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    m_id = {index, r.slots[index].generation};
}

Object::~Object()
{
    auto& r = GetRegistry();
    auto& slot = r.slots[m_id.index];
    slot.object = nullptr;
    if (++slot.generation == 0)
    {
        slot.generation = 1;
    }
    r.freeList.push_back(m_id.index);
}

Object* Object::Resolve(ObjectId id)
{
    if (id.IsNone())
    {
        return nullptr;
    }
    const auto& r = GetRegistry();
    if (id.index >= r.slots.size())
    {
        return nullptr;
    }
    const auto& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void Object::Destroy(Object* object)
{
    if (object && World::HasCurrent())
    {
        World::Current().Destroy(object);
    }
}

} // namespace tw
