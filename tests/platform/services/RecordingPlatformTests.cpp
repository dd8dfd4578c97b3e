/*
 * Checks the recording layer through its cycle of start, poll and stop. StartRecording leaves an
 * answer waiting, PollStarted delivers one answer per call and returns false when none is left,
 * and recording begins with the delivery of a successful answer. Stopping takes effect in the call
 * and leaves a recording that can be viewed.
 */
#include "platform/services/RecordingPlatform.h"
#include "platform/services/SimulatedRecordingPlatform.h"
#include "platform/services/UnsupportedRecordingPlatform.h"

#include <gtest/gtest.h>
#include <string>

namespace tw
{
namespace
{

TEST(RecordingPlatformTest, TheDefaultLayerIsUnsupportedAndSilent)
{
    // Null brings back the default layer, whatever was installed before.
    RecordingPlatform::Install(nullptr);
    RecordingPlatform& platform = RecordingPlatform::Current();
    EXPECT_NE(dynamic_cast<UnsupportedRecordingPlatform*>(&platform), nullptr);
    platform.StartRecording();
    std::string errorData;
    EXPECT_FALSE(platform.PollStarted(errorData));
    EXPECT_FALSE(platform.IsAvailable());
    EXPECT_FALSE(platform.IsRecording());
    EXPECT_FALSE(platform.HasRecording());
}

TEST(SimulatedRecordingPlatformTest, StartIsAnsweredOnTheNextPollThenStopKeepsTheRecording)
{
    SimulatedRecordingPlatform platform;
    platform.StartRecording();
    EXPECT_TRUE(platform.StartPending());
    EXPECT_FALSE(platform.IsRecording());
    // Filled on purpose, so the check below shows that a successful answer clears the string
    // instead of leaving it alone.
    std::string errorData = "stale";
    ASSERT_TRUE(platform.PollStarted(errorData));
    EXPECT_EQ(errorData, "");
    EXPECT_TRUE(platform.IsRecording());
    EXPECT_FALSE(platform.PollStarted(errorData));

    platform.ViewRecording();
    EXPECT_EQ(platform.ViewCount(), 0) << "nothing to view while recording";
    platform.StopRecording();
    EXPECT_FALSE(platform.IsRecording());
    EXPECT_TRUE(platform.HasRecording());
    platform.ViewRecording();
    EXPECT_EQ(platform.ViewCount(), 1);
}

TEST(SimulatedRecordingPlatformTest, ARefusedSecondStartDoesNotDisturbThePendingOne)
{
    SimulatedRecordingPlatform platform;
    platform.StartRecording();
    platform.StartRecording();
    std::string first;
    std::string second;
    ASSERT_TRUE(platform.PollStarted(first));
    // Answers come in the order of the calls: the first start succeeds with empty data, the second
    // is refused with error code 1 before the bar.
    ASSERT_TRUE(platform.PollStarted(second));
    EXPECT_EQ(first, "");
    EXPECT_EQ(second.substr(0, 2), "1|");
    EXPECT_TRUE(platform.IsRecording()) << "the refusal answers only the second start";
}

TEST(SimulatedRecordingPlatformTest, AFailedStartRecordsNothing)
{
    SimulatedRecordingPlatform platform;
    platform.FailNextStart("3|disk full");
    platform.StartRecording();
    std::string errorData;
    ASSERT_TRUE(platform.PollStarted(errorData));
    EXPECT_EQ(errorData, "3|disk full");
    EXPECT_FALSE(platform.IsRecording());
    EXPECT_FALSE(platform.StartPending());
}

} // namespace
} // namespace tw
