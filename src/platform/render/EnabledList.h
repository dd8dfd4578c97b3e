#pragma once

#include <algorithm>
#include <vector>

namespace tw
{

// The enabled components of one type, in the order they were enabled, for the render system to
// walk each frame without searching the scene. Components add themselves in OnEnable and remove
// themselves in OnDisable and their destructor.
template <typename T> class EnabledList
{
public:
    static void Add(T* item)
    {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end())
        {
            items.push_back(item);
        }
    }
    static void Remove(T* item)
    {
        auto& items = Items();
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
    // Pools whose components are enabled and disabled during play (a ball pool, the strips of an
    // effect) add how many they hold, once, and take it back when they go. ReserveForPools, called
    // once the list has grown (after a scene load) or a pool was added, makes room for every pool
    // on top of what is enabled now, so enabling pooled components allocates nothing.
    static void AddPool(std::size_t count) { PoolSize() += count; }
    static void RemovePool(std::size_t count) { PoolSize() -= std::min(count, PoolSize()); }
    static void ReserveForPools()
    {
        auto& items = Items();
        items.reserve(items.size() + PoolSize());
    }
    static std::vector<T*>& Items()
    {
        static std::vector<T*> s_items;
        return s_items;
    }

private:
    static std::size_t& PoolSize()
    {
        static std::size_t s_pooled = 0;
        return s_pooled;
    }
};

} // namespace tw
