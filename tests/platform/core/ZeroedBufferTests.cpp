// A zeroed buffer reads as zeros everywhere, takes memory only for the pages written, and gives
// them back when cleared.
#include "platform/core/ZeroedBuffer.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace tw
{
namespace
{

// Pages of [data, data + size) that hold memory of their own: present and mapped by this process
// alone, read from /proc/self/pagemap (bits 63 and 56). Pages a read maps to the shared zero page
// are present but not exclusive, so they do not count. Counting per page, rather than reading the
// mapping's "Rss" in /proc/self/smaps, keeps neighbours out: the kernel may merge the buffer's
// mapping with an adjacent one whose pages come and go. -1 when pagemap cannot be read.
long OwnPages(const std::uint8_t* data, std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data) / page;
    const std::size_t count = (size + page - 1) / page;
    std::vector<std::uint64_t> entries(count);
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint64_t));
    const bool read = pagemap >= 0 && pread(pagemap, entries.data(), static_cast<std::size_t>(bytes),
                                            static_cast<off_t>(first * sizeof(std::uint64_t))) == bytes;
    if (pagemap >= 0)
    {
        close(pagemap);
    }
    if (!read)
    {
        return -1;
    }
    constexpr std::uint64_t PRESENT = 1ull << 63;
    constexpr std::uint64_t EXCLUSIVE = 1ull << 56;
    return std::count_if(entries.begin(), entries.end(),
                         [](std::uint64_t e) { return (e & PRESENT) && (e & EXCLUSIVE); });
}

bool AllZero(const ZeroedBuffer& buffer)
{
    const auto bytes = buffer.Bytes();
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(ZeroedBuffer, OnlyWrittenPagesTakeMemoryAndClearGivesThemBack)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    ZeroedBuffer buffer(256 * page);
    ASSERT_EQ(buffer.Size(), 256 * page);
    ASSERT_EQ(OwnPages(buffer.Data(), buffer.Size()), 0);
    EXPECT_TRUE(AllZero(buffer));
    EXPECT_EQ(OwnPages(buffer.Data(), buffer.Size()), 0) << "reading backs no page";

    buffer.Data()[3 * page + 7] = 200;
    buffer.Data()[200 * page] = 1;
    EXPECT_EQ(OwnPages(buffer.Data(), buffer.Size()), 2);
    EXPECT_EQ(buffer.Data()[3 * page + 7], 200);

    buffer.Clear();
    EXPECT_TRUE(AllZero(buffer));
    EXPECT_EQ(OwnPages(buffer.Data(), buffer.Size()), 0);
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
