/*
 * Checks that RecordingController runs the continuation given to StartRecording exactly once,
 * whether or not a recording comes about. Without a usable or switched-on recorder it runs inside
 * the call; otherwise it waits until a world step brings the platform's answer. Continuations
 * append a label to a shared list, so the tests can check both count and order. The later tests
 * add a Level and follow which of its events end a clip the controller started, as opposed to a
 * recording started on the platform itself.
 */
#include "level/Level.h"
#include "platform/core/World.h"
#include "platform/services/RecordingPlatform.h"
#include "platform/services/SimulatedRecordingPlatform.h"
#include "services/RecordingController.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

class RecordingControllerTest : public ::testing::Test
{
protected:
    // The platform is installed before the controller is created, so the controller finds it from
    // the start. Null stands for a platform that cannot record.
    void Build(std::unique_ptr<RecordingPlatform> platform)
    {
        RecordingPlatform::Install(std::move(platform));
        recording = world.CreateObject("GameController")->AddComponent<RecordingController>();
    }
    void TearDown() override { RecordingPlatform::Install(nullptr); }
    void Frame() { world.Step(1.0f / 60.0f); }
    // The callback keeps the bare pointer, not a copy of the text, so pass string literals or
    // something else that outlives the call.
    std::function<void()> Note(const char* what)
    {
        return [this, what]
        {
            calls.push_back(what);
        };
    }

    test::LogCapture log;
    World world;
    RecordingController* recording = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RecordingControllerTest, UnsupportedPlatformPassesStraightThrough)
{
    Build(nullptr);
    EXPECT_FALSE(recording->RecordingIsAvailableOnPlatform());
    recording->SetRecordingActive(true);
    EXPECT_FALSE(recording->RecordingActive()) << "never active where the platform cannot record";
    recording->ToggleRecordingActive();
    recording->ViewRecording();

    recording->StartRecording(Note("continue"));
    EXPECT_EQ(calls, std::vector<std::string>{"continue"}) << "the continuation runs in the same call";
    recording->StartRecording(nullptr); // an empty continuation is allowed
    // A further frame shows that nothing was also queued: the count stays at 1.
    Frame();
    EXPECT_EQ(calls.size(), 1u);
}

class SimulatedRecordingTest : public RecordingControllerTest
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SimulatedRecordingPlatform>();
        // Install takes ownership, so this raw pointer only lets the tests steer the simulation.
        // It must not be used once another platform is installed.
        platform = owned.get();
        Build(std::move(owned));
    }
    SimulatedRecordingPlatform* platform = nullptr;
};

TEST_F(SimulatedRecordingTest, SwitchedOffItStillPassesStraightThrough)
{
    EXPECT_TRUE(recording->RecordingIsAvailableOnPlatform());
    // Being available is not enough: recording starts switched off, and no start request may reach
    // the platform until it is switched on.
    EXPECT_FALSE(recording->RecordingActive());
    recording->StartRecording(Note("continue"));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(platform->StartPending());
}

TEST_F(SimulatedRecordingTest, SwitchedOnTheContinuationWaitsForTheRecordingToStart)
{
    recording->ToggleRecordingActive();
    ASSERT_TRUE(recording->RecordingActive());
    recording->StartRecording(Note("first"));
    recording->StartRecording(Note("second")); // e.g. a restart before the answer
    // The second start neither replaces the first continuation nor runs it early. Both wait for
    // the one frame that delivers the answer.
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}))
        << "each continuation runs once, in order";
    EXPECT_TRUE(platform->IsRecording());

    recording->StartRecording(Note("restart"));
    EXPECT_TRUE(platform->HasRecording()) << "a new start ends the previous recording";
    Frame();
    EXPECT_EQ(calls.back(), "restart");
    recording->StopRecording();
    recording->ViewRecording();
    EXPECT_EQ(platform->ViewCount(), 1);
}

TEST_F(SimulatedRecordingTest, AFailedStartStillLetsPlayGoOn)
{
    recording->SetRecordingActive(true);
    // The failure is reported as a warning only, and the continuation still runs, since play must
    // not depend on the recorder.
    platform->FailNextStart("3|disk full");
    recording->StartRecording(Note("continue"));
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"continue"});
    EXPECT_FALSE(platform->IsRecording());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disk full"));
}

TEST_F(SimulatedRecordingTest, APlatformThatGoesAwayDoesNotStallTheContinuation)
{
    recording->SetRecordingActive(true);
    recording->StartRecording(Note("continue"));
    // The platform goes away between the request and its answer. The waiting continuation must be
    // released on the next frame all the same.
    platform->SetAvailable(false);
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"continue"});
}

TEST_F(SimulatedRecordingTest, TheRecordingOfAnAttemptEndsWithTheLevelAndAWholeRunRecordingGoesOn)
{
    recording->SetRecordingActive(true);
    recording->StartRecording(Note("start"));
    Frame();
    ASSERT_TRUE(platform->IsRecording());
    Level* level = world.CreateObject("Level")->AddComponent<Level>();
    // No frame is stepped before the checks, so the clip has to stop within this call.
    level->HandleLevelEnd();
    EXPECT_FALSE(platform->IsRecording());
    EXPECT_TRUE(platform->HasRecording()) << "kept for viewing";

    platform->StartRecording(); // the whole run, started on the platform itself
    std::string answer;
    // The test collects the answer itself, so a recording is running that the controller never
    // asked for. That is why ClipRecording stays false and the level's end leaves it alone.
    ASSERT_TRUE(platform->PollStarted(answer));
    ASSERT_TRUE(platform->IsRecording());
    level->HandleLevelEnd();
    EXPECT_TRUE(platform->IsRecording()) << "not this controller's to stop";
    EXPECT_FALSE(recording->ClipRecording());

    recording->StartRecording(Note("next attempt"));
    EXPECT_EQ(calls.back(), "next attempt") << "the whole run already records it: at once";
    EXPECT_TRUE(platform->IsRecording());
    EXPECT_FALSE(platform->StartPending()) << "the whole-run recording is not cut for a clip";
}

TEST_F(SimulatedRecordingTest, LeavingAnAttemptForTheMenusEndsItsClipWhileARestartRecordsOn)
{
    Level* level = world.CreateObject("Level")->AddComponent<Level>();
    level->Reset(); // the level's own reset when its scene loads behind the intro
    recording->SetRecordingActive(true);
    recording->StartRecording(Note("start"));
    Frame();
    ASSERT_TRUE(recording->ClipRecording());
    // The end of a clip is decided on a frame, so without this step the check below would prove
    // nothing.
    Frame();
    EXPECT_TRUE(recording->ClipRecording()) << "a reset before the attempt's countdown leaves it be";

    level->StartCountdown();
    level->Restart(); // the HUD's restart: reset and a new countdown at once
    // Restart does its reset and its countdown before this frame, so by the time the controller
    // decides, a countdown has followed and the clip goes on.
    Frame();
    EXPECT_TRUE(recording->ClipRecording()) << "a restart records on";

    // The same reset, now with no countdown after it: still recording right after the call, ended
    // one frame later.
    level->Reset(); // pause, then back to the level select
    EXPECT_TRUE(platform->IsRecording()) << "ended on the next frame, once no countdown followed";
    Frame();
    EXPECT_FALSE(platform->IsRecording());
    EXPECT_TRUE(platform->HasRecording()) << "kept";
    EXPECT_TRUE(recording->RecordingActive()) << "still armed for the next start";
}

} // namespace
} // namespace tw
