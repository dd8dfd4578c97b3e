// A zeroed buffer reads as zeros everywhere, takes memory only for the pages written, and gives
// them back when cleared.
#include "platform/core/ZeroedBuffer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace tw
{
namespace
{

// Resident kilobytes of the mapping that holds `address` (its "Rss" in /proc/self/smaps, which
// leaves out the shared zero page that reads map), or -1.
long ResidentKb(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);)
    {
        std::uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2 && line.find(':') > 20)
        {
            inside = from <= at && at < to;
        }
        else if (inside && line.rfind("Rss:", 0) == 0)
        {
            return std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return -1;
}

bool AllZero(const ZeroedBuffer& buffer)
{
    const auto bytes = buffer.Bytes();
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(ZeroedBuffer, OnlyWrittenPagesTakeMemoryAndClearGivesThemBack)
{
    const auto pageKb = sysconf(_SC_PAGESIZE) / 1024;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    ZeroedBuffer buffer(256 * page);
    ASSERT_EQ(buffer.Size(), 256 * page);
    const long fresh = ResidentKb(buffer.Data());
    ASSERT_GE(fresh, 0);
    EXPECT_TRUE(AllZero(buffer));
    EXPECT_EQ(ResidentKb(buffer.Data()), fresh) << "reading backs no page";

    buffer.Data()[3 * page + 7] = 200;
    buffer.Data()[200 * page] = 1;
    EXPECT_EQ(ResidentKb(buffer.Data()), fresh + 2 * pageKb);
    EXPECT_EQ(buffer.Data()[3 * page + 7], 200);

    buffer.Clear();
    EXPECT_TRUE(AllZero(buffer));
    EXPECT_EQ(ResidentKb(buffer.Data()), fresh);
}

TEST(ZeroedBuffer, MovingHandsOverTheBytes)
{
    ZeroedBuffer first(10000);
    first.Data()[9999] = 5;
    ZeroedBuffer second(std::move(first));
    EXPECT_EQ(second.Size(), 10000u);
    EXPECT_EQ(second.Data()[9999], 5);
    first = std::move(second);
    EXPECT_EQ(first.Data()[9999], 5);
    EXPECT_EQ(second.Data(), nullptr);
}

} // namespace
} // namespace tw
