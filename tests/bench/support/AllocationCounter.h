#pragma once

#include <cstdint>

namespace tw::bench
{

// Counts every call of the global operator new in a benchmark executable that links
// AllocationCounter.cpp (which replaces the global allocation functions).
std::uint64_t AllocationCount();

} // namespace tw::bench
