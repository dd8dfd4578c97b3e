#pragma once

namespace tw
{

// How long this process has been running, from the kernel's record of its start (Linux; coarse:
// clock ticks, usually 10 ms). 0 where that record cannot be read.
class ProcessClock
{
public:
    static double SecondsSinceStart();
};

} // namespace tw
