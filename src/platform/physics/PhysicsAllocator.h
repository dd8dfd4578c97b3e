#pragma once

#include <cstdint>

namespace tw
{

// Every allocation the physics library makes goes through this hook once a PhysicsWorld has been
// created (or Install has been called), so benchmarks can count them. Thread-safe counters.
class PhysicsAllocator
{
public:
    // Idempotent; PhysicsWorld calls it on construction.
    static void Install();
    static uint64_t AllocationCount();
    static uint64_t FreeCount();
};

} // namespace tw
