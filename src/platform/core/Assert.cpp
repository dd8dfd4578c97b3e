/*
 * Logs the broken condition with its message and source position, then aborts the process without
 * returning.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

#include <cstdlib>

namespace tw::detail
{

void AssertionFailed(const char* condition, const char* message, const char* file, int line)
{
    Log::Error(Concat(file, ":", line, ": internal invariant broken: ", condition, " (", message, ")"));
    std::abort();
}

} // namespace tw::detail
