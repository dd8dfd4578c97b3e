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
    // Room for `count` more items than are enabled now, so enabling them allocates nothing.
    static void Reserve(std::size_t count)
    {
        auto& items = Items();
        items.reserve(items.size() + count);
    }
    static std::vector<T*>& Items()
    {
        static std::vector<T*> s_items;
        return s_items;
    }
};

} // namespace tw
