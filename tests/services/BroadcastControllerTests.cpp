/*
 * Drives the broadcast controller through setup, countdown, start, pause, errors and stop, against
 * either no platform or a simulated one. A fake panel stores the callbacks it is given, and the
 * test calls them in the player's place. The simulated platform's answers arrive when the world is
 * stepped, so the tests run a frame between a command and the check of its result. Events are
 * recorded as strings in the order they were raised, and the platform and broadcast system, being
 * process-wide, are reset around each test.
 */
#include "platform/core/World.h"
#include "platform/services/BroadcastPlatform.h"
#include "platform/services/SimulatedBroadcastPlatform.h"
#include "services/BroadcastController.h"
#include "services/BroadcastSystem.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using Operation = SimulatedBroadcastPlatform::Operation;

// Records what the controller asks of the panel and lets the test answer for the player.
class FakeBroadcastPanel : public Component, public IBroadcastPanel
{
public:
    // Nothing is answered here: the callbacks wait in the members until a test calls one, so it
    // can check the state while the question is still open.
    void ShowResumePopup(std::function<void()> onYes, std::function<void()> onNo) override
    {
        m_onYes = std::move(onYes);
        m_onNo = std::move(onNo);
        ++m_resumePopups;
    }
    void ShowCountdown(std::function<void()> onCountdownComplete) override
    {
        m_onCountdownComplete = std::move(onCountdownComplete);
        ++m_countdowns;
    }
    void ShowError(const Error& error) override { m_errors.push_back(error.Message()); }
    // Four different values, so that a swapped or lost coordinate shows up when the platform's
    // rectangle is compared.
    Rect FrontCameraRect() const override { return {11, 22, 33, 44}; }

    std::function<void()> m_onYes;
    std::function<void()> m_onNo;
    std::function<void()> m_onCountdownComplete;
    int m_resumePopups = 0;
    int m_countdowns = 0;
    std::vector<std::string> m_errors;
};

// A game-controller object with a BroadcastController over the given platform, a panel, and a
// record of the controller's events in order.
class BroadcastFixture : public ::testing::Test
{
protected:
    // The order matters: old broadcast state is cleared and the platform installed before the
    // controller is created, so that it starts out on this platform. The subscriptions come last,
    // so the list holds what happens from then on.
    void Build(std::unique_ptr<BroadcastPlatform> platform)
    {
        BroadcastSystem::ResetForNewRun();
        BroadcastPlatform::Install(std::move(platform));
        GameObject* object = world.CreateObject("GameController");
        controller = object->AddComponent<BroadcastController>();
        panel = world.CreateObject("BroadcastPanel")->AddComponent<FakeBroadcastPanel>();
        controller->SetPanel(panel);
        controller->OnStarted().Subscribe([this] { events.push_back("started"); });
        controller->OnStopped().Subscribe([this] { events.push_back("stopped"); });
        controller->OnBroadcastError().Subscribe(
            [this](const Result& result) {
                // A result without an error is recorded as "error ?", which no expectation lists,
                // so it fails the comparison instead of crashing the test.
                events.push_back("error " + (result.Error() ? result.Error()->Message() : std::string("?")));
            });
    }
    void TearDown() override
    {
        BroadcastPlatform::Install(nullptr);
        BroadcastSystem::ResetForNewRun();
    }
    void Frame() { world.Step(1.0f / 60.0f); }

    test::LogCapture log;
    World world;
    // Plain pointers to components that live in world, so they are valid only as long as it is.
    BroadcastController* controller = nullptr;
    FakeBroadcastPanel* panel = nullptr;
    std::vector<std::string> events;
};

void ExpectAllFlagsOff(const BroadcastController& c)
{
    EXPECT_FALSE(c.Available());
    EXPECT_FALSE(c.Broadcasting());
    EXPECT_FALSE(c.MicOn());
    EXPECT_FALSE(c.FrontCamOn());
    EXPECT_FALSE(c.Paused());
}

class UnsupportedBroadcastTest : public BroadcastFixture
{
protected:
    // A null platform stands for a system that cannot broadcast.
    void SetUp() override { Build(nullptr); }
};

TEST_F(UnsupportedBroadcastTest, StaysUnavailableThroughStartUpStartAndResume)
{
    ExpectAllFlagsOff(*controller);
    controller->StartBroadcast(0, 0, 100, 50);
    // Several frames more than the simulated platform needs for an answer, so a late one would be
    // noticed too.
    for (int i = 0; i < 5; ++i)
    {
        Frame();
    }
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    ExpectAllFlagsOff(*controller);
    EXPECT_TRUE(events.empty()) << "an unsupported platform never answers";
    EXPECT_EQ(panel->m_countdowns, 0);
    EXPECT_EQ(panel->m_resumePopups, 0);
    EXPECT_EQ(log.Errors(), 0);
}

class SimulatedBroadcastTest : public BroadcastFixture
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SimulatedBroadcastPlatform>();
        // Taken before ownership moves to BroadcastPlatform; valid until TearDown installs null
        // there.
        platform = owned.get();
        Build(std::move(owned));
    }
    // Set up, count down and start; the broadcast is running afterwards.
    void StartRunning()
    {
        // The first frame delivers the setup answer, which opens the countdown, and the second
        // delivers the start answer. The events are cleared at the end, so tests that use this do
        // not list "started".
        controller->StartBroadcast(5, 6, 7, 8);
        Frame();
        ASSERT_TRUE(panel->m_onCountdownComplete);
        panel->m_onCountdownComplete();
        Frame();
        ASSERT_TRUE(controller->Broadcasting());
        events.clear();
    }

    SimulatedBroadcastPlatform* platform = nullptr;
};

TEST_F(SimulatedBroadcastTest, StartCountsDownThenBroadcastsAndStopEndsIt)
{
    EXPECT_TRUE(controller->Available());
    controller->StartBroadcast(5, 6, 7, 8);
    // Checked before a frame has run: the rectangle is passed on at once, while the answer takes a
    // frame.
    EXPECT_EQ(platform->SetupRect(), Rect(5, 6, 7, 8)) << "the play button's rectangle goes to the platform";
    EXPECT_EQ(panel->m_countdowns, 0) << "the countdown waits for the setup answer";

    Frame();
    ASSERT_EQ(panel->m_countdowns, 1);
    EXPECT_EQ(platform->GetState(), SimulatedBroadcastPlatform::State::Ready)
        << "nothing starts before the countdown ends";
    panel->m_onCountdownComplete();
    EXPECT_FALSE(controller->Broadcasting()) << "broadcasting only once the platform confirms";

    Frame();
    EXPECT_TRUE(controller->Broadcasting());
    EXPECT_EQ(events, std::vector<std::string>{"started"});

    controller->StopBroadcast();
    Frame();
    EXPECT_FALSE(controller->Broadcasting());
    EXPECT_EQ(events, (std::vector<std::string>{"started", "stopped"}));
}

// The operation that fails and the complete list of events expected for it, in order.
struct FailureCase
{
    const char* rule;
    Operation failing;
    std::vector<std::string> events;
};

class BroadcastFailureTest : public SimulatedBroadcastTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(BroadcastFailureTest, FailedAnswersReachErrorSubscribers)
{
    const FailureCase& c = GetParam();
    SCOPED_TRACE(c.rule);
    // Set before the first command and meant for one operation, so with Start failing, the setup
    // before it still succeeds.
    platform->FailNext(c.failing, "6|no network");
    controller->StartBroadcast(0, 0, 1, 1);
    Frame();
    EXPECT_EQ(panel->m_countdowns, c.failing == Operation::Setup ? 0 : 1);
    // After a failed setup no countdown was shown and the callback is empty; calling an empty
    // std::function would throw.
    if (panel->m_onCountdownComplete)
    {
        panel->m_onCountdownComplete();
        Frame();
    }
    // Reached with a running broadcast in the Stop case alone. There the start gives "started",
    // and the failed stop gives "stopped" and then the error.
    if (controller->Broadcasting())
    {
        controller->StopBroadcast();
        Frame();
    }
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(controller->Broadcasting());
    EXPECT_TRUE(panel->m_errors.empty()) << "answers to commands are not shown in the panel";
}

const FailureCase FAILURE_CASES[] = {
    {"a failed setup shows no countdown", Operation::Setup, {"error no network"}},
    {"a failed start is no broadcast", Operation::Start, {"error no network"}},
    {"a failed stop still stops, then reports", Operation::Stop, {"started", "stopped", "error no network"}},
};

std::string FailingOperationName(const ::testing::TestParamInfo<FailureCase>& param)
{
    // Indexed by the value of Operation, so the names must keep the order of the enum. The rule
    // texts cannot serve as test names because they contain spaces.
    const char* names[] = {"Setup", "Start", "Stop"};
    return names[static_cast<int>(param.param.failing)];
}

INSTANTIATE_TEST_SUITE_P(Answers, BroadcastFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         FailingOperationName);

TEST_F(SimulatedBroadcastTest, APlatformErrorIsShownReportedAndReReadsTheState)
{
    StartRunning();
    // Nobody asked for this error, unlike the failed answers above, which is why it goes to the
    // panel as well as to the subscribers.
    platform->RaiseError("4|Connection lost");
    Frame();
    EXPECT_EQ(panel->m_errors, std::vector<std::string>{"Connection lost"});
    EXPECT_EQ(events, std::vector<std::string>{"error Connection lost"});
    EXPECT_FALSE(controller->Broadcasting()) << "the refresh sees that the broadcast ended";
    EXPECT_TRUE(controller->Available());
}

TEST_F(SimulatedBroadcastTest, ReturningFromTheBackgroundOffersResumeOrStop)
{
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_EQ(panel->m_resumePopups, 0) << "not broadcasting: only the flags are refreshed";

    StartRunning();
    world.SendApplicationPause(true);
    EXPECT_EQ(panel->m_resumePopups, 0) << "going to the background does nothing";
    world.SendApplicationPause(false);
    // The controller marks itself paused while the question is open, without passing that on to
    // the platform.
    EXPECT_TRUE(controller->Paused());
    EXPECT_FALSE(platform->IsPaused()) << "the platform is not asked to pause";
    ASSERT_EQ(panel->m_resumePopups, 1);

    panel->m_onYes();
    EXPECT_FALSE(controller->Paused());
    EXPECT_TRUE(controller->Broadcasting());

    // A second return without a new trip to the background in between is enough to ask again; the
    // callback used next is the one from this popup.
    world.SendApplicationPause(false);
    panel->m_onNo();
    Frame();
    EXPECT_FALSE(controller->Broadcasting());
    // "started" is missing because StartRunning cleared the list, and resuming with yes added no
    // event.
    EXPECT_EQ(events, std::vector<std::string>{"stopped"});
}

TEST_F(SimulatedBroadcastTest, PauseMicAndFrontCameraReachThePlatform)
{
    StartRunning();
    controller->PauseBroadcast();
    EXPECT_TRUE(controller->Paused());
    EXPECT_TRUE(platform->IsPaused());
    controller->ResumeBroadcast();
    EXPECT_FALSE(controller->Paused());
    EXPECT_FALSE(platform->IsPaused());

    controller->ToggleMic();
    EXPECT_TRUE(controller->MicOn());
    EXPECT_TRUE(platform->IsMicEnabled());
    controller->ToggleMic();
    EXPECT_FALSE(controller->MicOn());
    EXPECT_FALSE(platform->IsMicEnabled());

    controller->ToggleFrontCam();
    EXPECT_TRUE(controller->FrontCamOn());
    EXPECT_TRUE(platform->IsFrontCamEnabled());
    EXPECT_EQ(platform->FrontCamRect(), Rect(11, 22, 33, 44)) << "the picture goes where the panel says";
    controller->ToggleFrontCam();
    EXPECT_FALSE(controller->FrontCamOn());
    EXPECT_FALSE(platform->IsFrontCamEnabled());
}

TEST_F(SimulatedBroadcastTest, WithoutAPanelTheBroadcastStartsWithoutCountdown)
{
    controller->SetPanel(nullptr);
    controller->StartBroadcast(0, 0, 1, 1);
    // One frame for the setup answer, after which the start follows directly, and one for the
    // start answer.
    Frame();
    Frame();
    EXPECT_TRUE(controller->Broadcasting());
    platform->RaiseError("4|Connection lost");
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Connection lost")) << "errors are logged instead of shown";
}

TEST_F(SimulatedBroadcastTest, RefusesAPanelThatIsNotOne)
{
    // The controller is a component but does not implement IBroadcastPanel, so it compiles as an
    // argument and has to be refused at run time.
    controller->SetPanel(controller);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a broadcast panel"));
    controller->StartBroadcast(0, 0, 1, 1);
    Frame();
    EXPECT_EQ(panel->m_countdowns, 1) << "the earlier panel stays";
}

} // namespace
} // namespace tw
