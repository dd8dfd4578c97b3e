#include "platform/physics/PhysicsAllocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <cstdlib>

namespace tw
{

namespace
{
std::atomic<uint64_t> s_allocations{0};
std::atomic<uint64_t> s_frees{0};

void* CountedAlloc(size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedFree(void* memory)
{
    if (memory != nullptr)
    {
        s_frees.fetch_add(1, std::memory_order_relaxed);
    }
    std::free(memory);
}
} // namespace

void PhysicsAllocator::Install()
{
    // Both the counted and Bullet's default functions sit on malloc/free, so blocks allocated
    // before installation can still be freed afterwards.
    static const bool s_installed = []
    {
        btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
        return true;
    }();
    (void)s_installed;
}

uint64_t PhysicsAllocator::AllocationCount()
{
    return s_allocations.load(std::memory_order_relaxed);
}

uint64_t PhysicsAllocator::FreeCount()
{
    return s_frees.load(std::memory_order_relaxed);
}

} // namespace tw
