/*
 * Checks a fixed-capacity buffer that drops its oldest value when full and reads back oldest first
 * as FIFO or newest first as LIFO. A table of cases fills buffers and reads each through its
 * enumerator, a range-for and the indexer, which must all agree on order and length. Further tests
 * cover indexes outside the values, Clear and the enumerators' state. That state differs by type:
 * LIFO enumerators share one position, while FIFO enumerators each keep their own.
 */
#include "util/CircularBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using IntBuffer = CircularBuffer<int>;

// An enumerator starts before the first value, so MoveNext has to succeed before Current is read.
// Asking for one also restarts a LIFO buffer's shared enumerator, so a reading in progress would
// lose its place.
std::vector<int> Enumerate(IntBuffer& buffer)
{
    std::vector<int> out;
    auto e = buffer.GetEnumerator();
    while (e.MoveNext())
    {
        out.push_back(e.Current());
    }
    return out;
}

// Takes the buffer as const, so range-for has to work without changing it.
std::vector<int> RangeFor(const IntBuffer& buffer)
{
    std::vector<int> out;
    for (int v : buffer)
    {
        out.push_back(v);
    }
    return out;
}

TEST(CircularBuffer, KeepsTheLastValuesInItsOrder)
{
    struct Case
    {
        IntBuffer::TYPE type;
        int capacity;
        std::vector<int> added;
        std::vector<int> expected;
        const char* rule;
    };
    // In the LIFO of 2, adding 5 to 9 pushes out 5, 6 and 7 in turn and leaves 9, 8. A capacity of
    // 0 behaves as 1, so adding 1 and then 2 leaves 2.
    const Case cases[] = {
        {IntBuffer::FIFO, 3, {1, 2, 3, 4}, {2, 3, 4}, "FIFO drops the oldest and reads oldest first"},
        {IntBuffer::LIFO, 3, {1, 2, 3, 4}, {4, 3, 2}, "LIFO drops the oldest and reads newest first"},
        {IntBuffer::FIFO, 3, {7}, {7}, "a part-filled FIFO reads what it has"},
        {IntBuffer::LIFO, 2, {5, 6, 7, 8, 9}, {9, 8}, "LIFO of 2 keeps the two newest"},
        {IntBuffer::FIFO, 0, {1, 2}, {2}, "a capacity below 1 keeps one value"},
        {IntBuffer::LIFO, 4, {}, {}, "an empty buffer enumerates nothing"},
    };
    for (const Case& c : cases)
    {
        IntBuffer buffer(c.capacity, c.type);
        for (int v : c.added)
        {
            buffer.Add(v);
        }
        EXPECT_EQ(Enumerate(buffer), c.expected) << c.rule;
        EXPECT_EQ(RangeFor(buffer), c.expected) << c.rule << " (range-for)";
        EXPECT_EQ(buffer.Count(), static_cast<int>(c.expected.size())) << c.rule;
        EXPECT_EQ(buffer.Full(), buffer.Count() == buffer.Capacity()) << c.rule;
        for (int i = 0; i < buffer.Count(); ++i)
        {
            // Index 0 is the first value in reading order, the newest for LIFO, and not a fixed
            // storage slot.
            EXPECT_EQ(buffer[i], c.expected[static_cast<size_t>(i)]) << c.rule << " index " << i;
        }
    }
}

TEST(CircularBuffer, FullAfterCapacityValuesAndIndexerOutsideGivesDefault)
{
    IntBuffer fifo(3, IntBuffer::FIFO);
    fifo.Add(1);
    fifo.Add(2);
    EXPECT_FALSE(fifo.Full());
    fifo.Add(3);
    // The fourth value overwrites 1, so the count stays at 3 and index 0 moves on to 2.
    fifo.Add(4);
    EXPECT_TRUE(fifo.Full());
    EXPECT_EQ(fifo.Count(), 3);
    EXPECT_EQ(fifo[0], 2);
    EXPECT_EQ(fifo[-1], 0);
    EXPECT_EQ(fifo[3], 0);

    CircularBuffer<const std::string*> pointers(2, CircularBuffer<const std::string*>::LIFO);
    const std::string s = "x";
    pointers.Add(&s);
    EXPECT_EQ(pointers[0], &s);
    // Index 1 lies within the capacity of 2 but beyond the one value added, so the limit is the
    // count, and the default for a pointer is null.
    EXPECT_EQ(pointers[1], nullptr);
}

TEST(CircularBuffer, ClearEmptiesButKeepsCapacityAndType)
{
    IntBuffer lifo(2, IntBuffer::LIFO);
    lifo.Add(1);
    lifo.Add(2);
    lifo.Clear();
    EXPECT_EQ(lifo.Count(), 0);
    EXPECT_TRUE(Enumerate(lifo).empty());
    // Three values after Clear show what survived it: 3 is dropped because the capacity is still
    // 2, and 5 comes before 4 because the type is still LIFO.
    lifo.Add(3);
    lifo.Add(4);
    lifo.Add(5);
    EXPECT_EQ(Enumerate(lifo), (std::vector<int>{5, 4}));
}

TEST(CircularBuffer, LifoHandsOutOneSharedEnumerator)
{
    IntBuffer lifo(3, IntBuffer::LIFO);
    for (int v : {1, 2, 3})
    {
        lifo.Add(v);
    }
    auto first = lifo.GetEnumerator();
    ASSERT_TRUE(first.MoveNext());
    ASSERT_TRUE(first.MoveNext());
    EXPECT_EQ(first.Current(), 2);
    // A second enumeration restarts the first: they are the same enumerator.
    auto second = lifo.GetEnumerator();
    EXPECT_EQ(first.Current(), 0) << "reset puts the shared enumerator before the newest value";
    ASSERT_TRUE(second.MoveNext());
    // Only second was advanced, yet first now reads the newest value, so both are handles on one
    // position.
    EXPECT_EQ(first.Current(), 3);

    // FIFO enumerators are independent.
    IntBuffer fifo(3, IntBuffer::FIFO);
    for (int v : {1, 2, 3})
    {
        fifo.Add(v);
    }
    // Two moves on one and one move on the other leave them at 2 and 1, which a shared position
    // could not do.
    auto a = fifo.GetEnumerator();
    a.MoveNext();
    a.MoveNext();
    auto b = fifo.GetEnumerator();
    b.MoveNext();
    EXPECT_EQ(a.Current(), 2);
    EXPECT_EQ(b.Current(), 1);
}

TEST(CircularBuffer, EnumeratorResetAndExhaustion)
{
    IntBuffer lifo(2, IntBuffer::LIFO);
    lifo.Add(1);
    lifo.Add(2);
    auto e = lifo.GetEnumerator();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_TRUE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext()) << "stays exhausted";
    // Reset returns to before the newest value, so the next MoveNext yields 2 again even after
    // exhaustion.
    e.Reset();
    EXPECT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 2);

    // One value in a capacity of 2: the enumerator ends after the values held and does not visit
    // the unused slot.
    IntBuffer fifo(2, IntBuffer::FIFO);
    fifo.Add(1);
    auto f = fifo.GetEnumerator();
    EXPECT_TRUE(f.MoveNext());
    EXPECT_FALSE(f.MoveNext());
    f.Reset();
    EXPECT_TRUE(f.MoveNext());
    EXPECT_EQ(f.Current(), 1);
}

} // namespace
} // namespace tw
