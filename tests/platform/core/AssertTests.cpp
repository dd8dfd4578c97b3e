/*
 * Checks that TW_ASSERT aborts with the condition, place and message when asserts are built in,
 * and leaves the condition unevaluated otherwise, so conditions must not have side effects the
 * program needs.
 */
#include "platform/core/Assert.h"

#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

#if defined(TUMBLEWORKS_ASSERTS)
TEST(AssertDeathTest, ABrokenInvariantLogsItsConditionAndPlaceAndAborts)
{
    // The statement runs in a child process, so the abort does not end the test run.
    EXPECT_DEATH(TW_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "AssertTests.cpp:[0-9]+: internal invariant broken: 1 \\+ 1 == 3 \\(arithmetic holds\\)");
}

TEST(AssertTest, AKeptInvariantCostsOneEvaluation)
{
    int evaluations = 0;
    TW_ASSERT(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}
#else
TEST(AssertTest, ReleaseBuildsNeverEvaluateTheCondition)
{
    int evaluations = 0;
    TW_ASSERT(++evaluations == 1, "not evaluated");
    EXPECT_EQ(evaluations, 0);
}
#endif

} // namespace
} // namespace tw::test
