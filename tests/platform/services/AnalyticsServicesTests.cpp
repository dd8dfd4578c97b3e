/*
 * Checks how starting the analytics service behaves for a caller that polls for the answer.
 * InitializeAsync hands back an operation handle, and the service counts as up only after enough
 * IsCompleted calls on that operation; a failed start completes after the same number. The service
 * state is static and shared by the tests, so the fixture resets it before and after each one.
 */
#include "platform/services/AnalyticsServices.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

class AnalyticsServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { AnalyticsServices::ResetForNewRun(); }
    void TearDown() override { AnalyticsServices::ResetForNewRun(); }

    // Polls until completion; returns how many polls it took (capped).
    static int PollsUntilComplete(AnalyticsInitialization& op)
    {
        // Starts at 1 because the loop condition already polls once before the body runs. If the
        // third call is the first to return true, two false calls raise the count from 1 to 3.
        int polls = 1;
        while (!op.IsCompleted() && polls < 100)
        {
            ++polls;
        }
        return polls;
    }
};

TEST_F(AnalyticsServicesTest, CompletesSuccessfullyOnAFixedPoll)
{
    AnalyticsInitialization op = AnalyticsServices::InitializeAsync({"production"});
    EXPECT_EQ(op.GetStatus(), AnalyticsInitialization::Status::Running);
    EXPECT_FALSE(AnalyticsServices::IsInitialized()) << "nothing is up before the operation finishes";

    // GetStatus above does not count as a poll, otherwise the number measured here would fall one
    // short.
    EXPECT_EQ(PollsUntilComplete(op), AnalyticsInitialization::POLLS_TO_COMPLETE);
    EXPECT_TRUE(op.IsSucceeded());
    EXPECT_TRUE(op.IsCompleted()) << "a finished operation stays finished";
    EXPECT_TRUE(AnalyticsServices::IsInitialized());
    EXPECT_EQ(AnalyticsServices::EnvironmentName(), "production");
}

TEST_F(AnalyticsServicesTest, CopiesShareOneOperation)
{
    AnalyticsInitialization op = AnalyticsServices::InitializeAsync({"production"});
    AnalyticsInitialization copy = op;
    // Uses up all but the last poll through op, so the single poll on the copy is the one that
    // completes the operation.
    for (int i = 0; i < AnalyticsInitialization::POLLS_TO_COMPLETE - 1; ++i)
    {
        EXPECT_FALSE(op.IsCompleted());
    }
    EXPECT_TRUE(copy.IsCompleted()) << "polls through either handle count";
}

TEST_F(AnalyticsServicesTest, AnEmptyEnvironmentStillCompletesButFails)
{
    test::LogCapture log;
    AnalyticsInitialization op = AnalyticsServices::InitializeAsync({""});
    EXPECT_EQ(PollsUntilComplete(op), AnalyticsInitialization::POLLS_TO_COMPLETE)
        << "a waiting boot must move on after a failure too";
    EXPECT_EQ(op.GetStatus(), AnalyticsInitialization::Status::Failed);
    EXPECT_FALSE(op.FailureReason().empty());
    EXPECT_FALSE(AnalyticsServices::IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "environment name is empty"));

    AnalyticsInitialization retry = AnalyticsServices::InitializeAsync({"production"});
    PollsUntilComplete(retry);
    EXPECT_TRUE(AnalyticsServices::IsInitialized()) << "a later start may still succeed";
}

TEST_F(AnalyticsServicesTest, ARepeatedStartKeepsTheFirstEnvironment)
{
    AnalyticsInitialization first = AnalyticsServices::InitializeAsync({"production"});
    PollsUntilComplete(first);
    // An empty name fails on a service that is not up, so success here shows that the second start
    // answers for the running service and does not try the new name.
    AnalyticsInitialization second = AnalyticsServices::InitializeAsync({""});
    PollsUntilComplete(second);
    EXPECT_TRUE(second.IsSucceeded());
    EXPECT_EQ(AnalyticsServices::EnvironmentName(), "production");
}

TEST_F(AnalyticsServicesTest, AHandleWithoutOperationReadsAsFailed)
{
    AnalyticsInitialization none;
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.GetStatus(), AnalyticsInitialization::Status::Failed);
}

} // namespace
} // namespace tw
