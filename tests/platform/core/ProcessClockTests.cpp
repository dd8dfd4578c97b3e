/*
 * Checks that the process clock is already positive when first read, starts with this process and
 * moves forward.
 */
#include "platform/core/ProcessClock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tw
{
namespace
{

TEST(ProcessClockTest, CountsFromThisProcessStartAndRuns)
{
    const double first = ProcessClock::SecondsSinceStart();
    EXPECT_GT(first, 0.0) << "the kernel's start record was read";
    // Machine uptime would normally be far above ten minutes.
    EXPECT_LT(first, 600.0) << "the start is this process's, not the machine's";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(ProcessClock::SecondsSinceStart(), first);
}

} // namespace
} // namespace tw
