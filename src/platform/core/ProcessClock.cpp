/*
 * Works out the process's age by subtracting its start time, kept by the kernel in clock ticks
 * since boot, from the time since boot.
 */
#include "platform/core/ProcessClock.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace tw
{

double ProcessClock::SecondsSinceStart()
{
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it start at the third.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size())
    {
        return 0.0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Skips fields 3 to 21, which leaves the stream at field 22, the start time.
    for (int i = 3; i < 22 && fields >> field; ++i)
    {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
    {
        return 0.0;
    }
    timespec now{};
    // This clock also counts time spent suspended, as the start time does.
    clock_gettime(CLOCK_BOOTTIME, &now);
    // At 100 ticks per second, 12345 ticks give 123.45 s.
    const double started = static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double elapsed =
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
    return elapsed > 0.0 ? elapsed : 0.0;
}

} // namespace tw
