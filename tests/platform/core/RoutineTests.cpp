/*
 * Checks how a World runs coroutine routines owned by components. A routine runs to its first wait
 * inside StartRoutine, and World::Step then resumes it when that wait is over. The small routines
 * at the top write to a log or a counter that the tests read between steps. They hold references
 * to those variables, which must stay alive for as long as the routine can still be resumed.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

constexpr float FRAME = 1.0f / 60.0f;

struct Host : Component
{
};

Routine Steps(std::vector<std::string>& log)
{
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("next");
    co_await WaitForSeconds{0.5f};
    log.push_back("scaled");
    co_await WaitForSecondsRealtime{0.5f};
    log.push_back("real");
}

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
}

Routine Parent(std::vector<std::string>& log)
{
    log.push_back("parent");
    co_await Child(log);
    log.push_back("parent resumed");
}

// The flag is captured by reference, so a change made by the test is seen at the next poll.
Routine Waiter(bool& flag, int& resumed)
{
    co_await WaitUntil{[&flag]
                       {
                           return flag;
                       }};
    ++resumed;
}

// Has no end of its own; it stops only when something outside ends it, which the ownership test
// uses.
Routine Counter(int& ticks)
{
    for (;;)
    {
        ++ticks;
        co_await NextFrame{};
    }
}

struct RoutineFixture : ::testing::Test
{
    World world;
    // Built from world, so it must stay declared after it.
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(RoutineFixture, RunsAtOnceThenOncePerFrame)
{
    host->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "runs to its first wait when started";
    world.Step(FRAME);
    EXPECT_EQ(log.back(), "next");
    // The first step resumed the routine and began the 0.5 s wait. These 29 steps cover about
    // 0.483 s; the 30th, after the loop, completes it.
    for (int i = 0; i < 29; ++i)
    {
        world.Step(FRAME);
    }
    EXPECT_EQ(log.back(), "next") << "0.5 s is 30 frames";
    world.Step(FRAME);
    EXPECT_EQ(log.back(), "scaled");
}

TEST_F(RoutineFixture, ScaledWaitsStandStillAtTimeScaleZeroRealOnesDoNot)
{
    host->StartRoutine(Steps(log));
    world.Step(FRAME);
    Time::SetTimeScale(0.0f);
    // 120 steps are 2 s of real time, four times the wait, yet no scaled time passes.
    for (int i = 0; i < 120; ++i)
    {
        world.Step(FRAME);
    }
    EXPECT_EQ(log.back(), "next") << "scaled wait stands still";
    Time::SetTimeScale(1.0f);
    world.Step(1.0f); // a hitch completes a scaled wait in one frame
    EXPECT_EQ(log.back(), "scaled");
    Time::SetTimeScale(0.0f);
    // 0.5 s is 30 frames; the 31st leaves room for rounding in the summed frame times.
    for (int i = 0; i < 31; ++i)
    {
        world.Step(FRAME);
    }
    EXPECT_EQ(log.back(), "real") << "real-time waits run while the game stands still";
}

TEST_F(RoutineFixture, NestedRoutineResumesItsParent)
{
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    world.Step(FRAME);
    // The child's end and the parent's resumption fall in the same step, with no extra frame
    // between them.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "child done", "parent resumed"}));
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

TEST_F(RoutineFixture, WaitUntilPollsEveryFrame)
{
    bool flag = false;
    int resumed = 0;
    host->StartRoutine(Waiter(flag, resumed));
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(resumed, 0);
    flag = true;
    world.Step(FRAME);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineFixture, OwnerDestructionDeactivationAndStopEndRoutines)
{
    int a = 0, b = 0, c = 0;
    host->StartRoutine(Counter(a));
    Host* other = world.CreateObject("other")->AddComponent<Host>();
    other->StartRoutine(Counter(b));
    Host* third = world.CreateObject("third")->AddComponent<Host>();
    RoutineHandle h = third->StartRoutine(Counter(c));
    world.Step(FRAME);
    // One tick came from StartRoutine and one from the step.
    EXPECT_EQ(a, 2);
    // The three counters are ended in three ways: a by destroying its object, b by deactivating
    // its object, and c through its handle. All must stay at 2 over the following steps.
    Object::Destroy(&host->GetGameObject());
    other->GetGameObject().SetActive(false);
    third->StopRoutine(h);
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
    other->GetGameObject().SetActive(true);
    world.Step(FRAME);
    EXPECT_EQ(b, 2) << "a stopped routine does not come back when its object reactivates";
}

Routine StopsItself(Component& owner, int& after)
{
    co_await NextFrame{};
    owner.StopAllRoutines();
    ++after; // still runs to the next suspension point; the frame is freed afterwards
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineFixture, ARoutineMayStopItsOwnersRoutines)
{
    int after = 0;
    host->StartRoutine(StopsItself(*host, after));
    // The first step resumes the routine, which stops itself and still raises after to 1. The
    // second step must not resume it again, or after would be 2.
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.RunningRoutineCount(), 0);
}

} // namespace
} // namespace tw
