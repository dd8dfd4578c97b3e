/*
 * Tests the broadcast layer through its cycle of commands and answers. Setup, start and stop each
 * queue a notification, and PollNotification both hands it over and applies its effect, so the
 * state is compared before and after Drain. Pausing, the microphone and the front camera switch in
 * the call and queue nothing. Refused commands, injected failures and unasked errors go through
 * the same queue.
 */
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "platform/services/UnsupportedBroadcastPlatform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using Type = BroadcastPlatform::NotificationType;
using State = SimulatedBroadcastPlatform::State;
using Operation = SimulatedBroadcastPlatform::Operation;

struct Delivered
{
    Type type;
    std::string errorData;
};

// Polls until the layer has nothing more to report and returns the answers in delivery order.
// Since delivery is what completes a setup, start or stop, tests also call this just to move the
// simulation on and drop the result.
std::vector<Delivered> Drain(BroadcastPlatform& platform)
{
    std::vector<Delivered> out;
    BroadcastPlatform::Notification n;
    while (platform.PollNotification(n))
    {
        out.push_back({n.type, n.errorData});
    }
    return out;
}

// Leaves the answers unpolled, so a caller can drain afterwards and see whether any command queued
// one. The microphone and front camera are not switched off again, so reading both as off later
// means the commands had no effect.
void ExerciseEveryCommand(BroadcastPlatform& platform)
{
    platform.Setup(1, 2, 3, 4);
    platform.StartBroadcasting();
    platform.PauseBroadcasting();
    platform.ResumeBroadcasting();
    platform.EnableMic();
    platform.EnableFrontCam(5, 6, 7, 8);
    platform.StopBroadcasting();
}

void ExpectNothingAvailable(BroadcastPlatform& platform)
{
    EXPECT_FALSE(platform.IsAvailable());
    EXPECT_FALSE(platform.IsBroadcasting());
    EXPECT_FALSE(platform.IsPaused());
    EXPECT_FALSE(platform.IsMicEnabled());
    EXPECT_FALSE(platform.IsFrontCamEnabled());
}

TEST(BroadcastPlatformTest, TheDefaultLayerIsUnsupportedAndSilent)
{
    // Installing null makes Current fall back to the unsupported layer, so the test does not
    // depend on what was installed earlier.
    BroadcastPlatform::Install(nullptr);
    BroadcastPlatform& platform = BroadcastPlatform::Current();
    EXPECT_NE(dynamic_cast<UnsupportedBroadcastPlatform*>(&platform), nullptr);
    ExerciseEveryCommand(platform);
    ExpectNothingAvailable(platform);
    EXPECT_TRUE(Drain(platform).empty()) << "an unsupported layer never reports anything";
}

TEST(BroadcastPlatformTest, AnUnavailableSimulationBehavesLikeTheUnsupportedLayer)
{
    SimulatedBroadcastPlatform platform;
    platform.SetAvailable(false);
    ExerciseEveryCommand(platform);
    ExpectNothingAvailable(platform);
    EXPECT_TRUE(Drain(platform).empty());
    EXPECT_EQ(platform.GetState(), State::Idle);
}

TEST(SimulatedBroadcastPlatformTest, AFullBroadcastAnswersEachCommandOnTheNextPoll)
{
    SimulatedBroadcastPlatform platform;
    platform.Setup(10, 20, 30, 40);
    EXPECT_EQ(platform.GetState(), State::SettingUp);
    EXPECT_EQ(platform.SetupRect(), Rect(10, 20, 30, 40));
    auto d = Drain(platform);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, Type::SetupComplete);
    EXPECT_EQ(d[0].errorData, "");
    EXPECT_EQ(platform.GetState(), State::Ready);

    platform.StartBroadcasting();
    EXPECT_FALSE(platform.IsBroadcasting()) << "starting takes until the answer is delivered";
    d = Drain(platform);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, Type::Started);
    EXPECT_TRUE(platform.IsBroadcasting());

    platform.PauseBroadcasting();
    EXPECT_TRUE(platform.IsPaused());
    platform.ResumeBroadcasting();
    EXPECT_FALSE(platform.IsPaused());
    // Pauses again so that the stop below starts from a paused broadcast; without this the final
    // IsPaused check would pass whatever the stop did.
    platform.PauseBroadcasting();

    platform.StopBroadcasting();
    d = Drain(platform);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, Type::Stopped);
    EXPECT_EQ(d[0].errorData, "");
    EXPECT_EQ(platform.GetState(), State::Idle);
    EXPECT_FALSE(platform.IsBroadcasting());
    EXPECT_FALSE(platform.IsPaused()) << "a stopped broadcast is not paused";
}

// Runs each refused command on a fresh platform: arrange brings it to the starting state, act
// issues the command, and the answer must have that command's notification type and the expected
// error code. The state is compared only after the refusal has been delivered, since delivery is
// when a state could change.
TEST(SimulatedBroadcastPlatformTest, CommandsInTheWrongStateAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* rule;
        void (*arrange)(SimulatedBroadcastPlatform&); // brings the platform into the state
        void (*act)(SimulatedBroadcastPlatform&);
        Type answer;
        int code;
    };
    // These lambdas capture nothing, which is what lets them convert to the plain function
    // pointers in Case. The drain after Setup is needed because the platform is Ready only once
    // that answer is delivered.
    auto toReady = [](SimulatedBroadcastPlatform& p)
    {
        p.Setup(0, 0, 1, 1);
        Drain(p);
    };
    auto toBroadcasting = [](SimulatedBroadcastPlatform& p)
    {
        p.Setup(0, 0, 1, 1);
        Drain(p);
        p.StartBroadcasting();
        Drain(p);
    };
    const Case cases[] = {
        {"start without setup", [](SimulatedBroadcastPlatform&) {},
         [](SimulatedBroadcastPlatform& p) { p.StartBroadcasting(); }, Type::Started,
         SimulatedBroadcastPlatform::ERROR_NOT_READY},
        {"start while broadcasting", toBroadcasting,
         [](SimulatedBroadcastPlatform& p) { p.StartBroadcasting(); }, Type::Started,
         SimulatedBroadcastPlatform::ERROR_NOT_READY},
        {"setup while broadcasting", toBroadcasting,
         [](SimulatedBroadcastPlatform& p) { p.Setup(0, 0, 1, 1); }, Type::SetupComplete,
         SimulatedBroadcastPlatform::ERROR_BUSY},
        {"stop while idle", [](SimulatedBroadcastPlatform&) {},
         [](SimulatedBroadcastPlatform& p) { p.StopBroadcasting(); }, Type::Stopped,
         SimulatedBroadcastPlatform::ERROR_NOT_BROADCASTING},
        {"stop while only set up", toReady, [](SimulatedBroadcastPlatform& p) { p.StopBroadcasting(); },
         Type::Stopped, SimulatedBroadcastPlatform::ERROR_NOT_BROADCASTING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        SimulatedBroadcastPlatform platform;
        c.arrange(platform);
        const State before = platform.GetState();
        c.act(platform);
        auto d = Drain(platform);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].type, c.answer);
        // Compares only what stands before the bar, so "7|no network" would give 7. Without a bar,
        // find returns npos and substr keeps the whole string, so empty error data still fails the
        // check.
        EXPECT_EQ(d[0].errorData.substr(0, d[0].errorData.find('|')), std::to_string(c.code));
        EXPECT_EQ(platform.GetState(), before);
    }
}

TEST(SimulatedBroadcastPlatformTest, InjectedFailuresAnswerOnceAndLeaveASaneState)
{
    SimulatedBroadcastPlatform platform;
    // FailNext applies to one answer of the named operation. The three kinds differ in where they
    // leave the state: a failed setup falls back to Idle, a failed start stays Ready, and a failed
    // stop goes to Idle just as a good one does.
    platform.FailNext(Operation::Setup, "7|no network");
    platform.Setup(0, 0, 1, 1);
    auto d = Drain(platform);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].errorData, "7|no network");
    EXPECT_EQ(platform.GetState(), State::Idle) << "a failed setup leaves nothing set up";

    platform.Setup(0, 0, 1, 1);
    EXPECT_EQ(Drain(platform)[0].errorData, "") << "the failure was for one answer only";

    platform.FailNext(Operation::Start, "8|denied");
    platform.StartBroadcasting();
    EXPECT_EQ(Drain(platform)[0].errorData, "8|denied");
    EXPECT_EQ(platform.GetState(), State::Ready) << "a failed start may be retried";

    platform.StartBroadcasting();
    Drain(platform);
    platform.FailNext(Operation::Stop, "9|upload cut short");
    platform.StopBroadcasting();
    EXPECT_EQ(Drain(platform)[0].errorData, "9|upload cut short");
    EXPECT_EQ(platform.GetState(), State::Idle) << "a failed stop still ends the broadcast";
}

TEST(SimulatedBroadcastPlatformTest, ASpontaneousErrorEndsARunningBroadcast)
{
    SimulatedBroadcastPlatform platform;
    platform.Setup(0, 0, 1, 1);
    platform.StartBroadcasting(); // refused: setup has not been answered yet
    platform.RaiseError("5|idle error");
    auto d = Drain(platform);
    // Three answers in queue order: the setup, the refused start and the raised error. The start
    // was judged when it was called, while the state was still SettingUp, so the setup answer
    // delivered ahead of it does not turn it into a success.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].type, Type::Started);
    EXPECT_NE(d[1].errorData, "");
    EXPECT_EQ(d[2].type, Type::Error);
    EXPECT_EQ(platform.GetState(), State::Ready) << "an error while nothing runs changes no state";

    platform.StartBroadcasting();
    Drain(platform);
    // Paused first, so the test also shows that a delivered error clears the pause along with the
    // broadcast.
    platform.PauseBroadcasting();
    platform.RaiseError("4|connection lost");
    EXPECT_TRUE(platform.IsBroadcasting()) << "the error takes effect when it is delivered";
    d = Drain(platform);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].type, Type::Error);
    EXPECT_EQ(d[0].errorData, "4|connection lost");
    EXPECT_FALSE(platform.IsBroadcasting());
    EXPECT_FALSE(platform.IsPaused());
}

TEST(SimulatedBroadcastPlatformTest, MicAndFrontCameraSwitchAtOnceInAnyState)
{
    // No setup is done, so the switches are used in Idle and must still keep their values,
    // including the camera rectangle.
    SimulatedBroadcastPlatform platform;
    platform.EnableMic();
    platform.EnableFrontCam(1, 2, 3, 4);
    EXPECT_TRUE(platform.IsMicEnabled());
    EXPECT_TRUE(platform.IsFrontCamEnabled());
    EXPECT_EQ(platform.FrontCamRect(), Rect(1, 2, 3, 4));
    platform.DisableMic();
    platform.DisableFrontCam();
    EXPECT_FALSE(platform.IsMicEnabled());
    EXPECT_FALSE(platform.IsFrontCamEnabled());
    EXPECT_TRUE(Drain(platform).empty()) << "switches are not answered";
}

} // namespace
} // namespace tw
