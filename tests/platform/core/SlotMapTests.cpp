/*
 * Runs a slot map through inserts, erases and reservations to check that ReserveFree only adds
 * capacity. A map that reserved must hand out the same ids in the same order as one that did not,
 * and inserts covered by a reservation must leave Size() alone.
 */
#include "platform/core/SlotMap.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

struct TestId
{
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TestId&) const = default;
};
using Map = SlotMap<TestId, int, 4>;

// Takes `count` ids after freeing every other one of the first eight: the order a pool would see.
std::vector<TestId> Churn(Map& map, int reserve)
{
    std::vector<TestId> live;
    for (int i = 0; i < 8; ++i)
    {
        live.push_back(map.Insert());
    }
    for (int i = 0; i < 8; i += 2)
    {
        map.Erase(live[static_cast<size_t>(i)]);
    }
    if (reserve > 0)
    {
        map.ReserveFree(static_cast<uint32_t>(reserve));
    }
    std::vector<TestId> taken;
    // Four slots were freed above, so thirteen takes go past them by nine and compare fresh ids as
    // well as reused ones.
    for (int i = 0; i < 13; ++i)
    {
        taken.push_back(map.Insert());
    }
    return taken;
}

TEST(SlotMap, ReservingFreeSlotsChangesNoIdThatInsertHandsOut)
{
    Map plain;
    const std::vector<TestId> expected = Churn(plain, 0);
    for (int reserve : {1, 5, 9, 13, 20})
    {
        Map reserved;
        EXPECT_EQ(Churn(reserved, reserve), expected) << "reserving " << reserve;
    }
}

TEST(SlotMap, InsertsWithinTheReservationAddNoBlock)
{
    Map map;
    map.Insert();
    map.ReserveFree(9);
    const uint32_t size = map.Size();
    EXPECT_GE(size, 10u);
    for (int i = 0; i < 9; ++i)
    {
        map.Insert();
    }
    EXPECT_EQ(map.Size(), size) << "the reserved slots were enough";
    // Ten slots are in use here, so growth by the third insert means the reservation left at most
    // 12.
    map.Insert();
    map.Insert();
    map.Insert();
    EXPECT_GT(map.Size(), size) << "past them the map grows as before";
}

} // namespace
} // namespace tw
