/*
 * Drives timers by stepping a world with fixed frame times and reads their elapsed time and
 * handler calls. A timer counts either game time, which follows the global time scale, or real
 * time, which ignores the scale but is capped per frame. Reset with arguments sets target, options
 * and handler and leaves the timer stopped, so StartTimer has to follow before a step counts.
 * Reset without arguments only rewinds. Delayed calls use a timer on an object of its own, which
 * goes away after firing.
 */
#include "game/Timer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

class TimerTest : public ::testing::Test
{
protected:
    // The object is called "owner" so that it does not mix with the "Timer" objects that delayed
    // calls create and the tests count.
    Timer* MakeTimer() { return world.CreateObject("owner")->AddComponent<Timer>(); }
    // Objects still being destroyed are counted too, so a result of 0 after a step means they have
    // really left the world.
    int CountObjectsNamed(const std::string& name) const
    {
        int n = 0;
        for (const auto& obj : world.Objects())
        {
            n += obj && obj->Name() == name ? 1 : 0;
        }
        return n;
    }

    World world;
};

TEST_F(TimerTest, NewTimerIsIdle)
{
    Timer* timer = MakeTimer();
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->Elapsed(), 0.0f);
    EXPECT_EQ(timer->Target(), 0.0f);
    world.Step(0.1f);
    EXPECT_EQ(timer->Elapsed(), 0.0f) << "an idle timer does not count";
}

TEST_F(TimerTest, ScaledDelayedCallStandsStillAtTimeScaleZeroWhileUnscaledFires)
{
    int scaledCalls = 0;
    int unscaledCalls = 0;
    Time::SetTimeScale(0.0f);
    // The flag selects game time. The shorter form on the next line leaves it out and runs on real
    // time.
    Timer::DelayedCall(0.5f, true, [&] { ++scaledCalls; });
    Timer::DelayedCall(0.5f, [&] { ++unscaledCalls; });
    for (int i = 0; i < 4; ++i)
    {
        world.Step(0.1f);
    }
    EXPECT_EQ(unscaledCalls, 0) << "0.4 s of real time is short of 0.5";
    world.Step(0.1f);
    EXPECT_EQ(unscaledCalls, 1) << "an unscaled call fires after 0.5 s of real time";
    for (int i = 0; i < 20; ++i)
    {
        world.Step(0.1f);
    }
    EXPECT_EQ(scaledCalls, 0) << "game time stands still at time scale 0";
    EXPECT_EQ(unscaledCalls, 1) << "a delayed call fires once";
    EXPECT_EQ(CountObjectsNamed("Timer"), 1)
        << "the finished call destroyed its object; the scaled one waits";

    Time::SetTimeScale(1.0f);
    // The 25 steps at scale 0 added nothing to the scaled call, so it starts from 0 here and needs
    // all five steps of 0.1 s to reach its 0.5 s.
    for (int i = 0; i < 5; ++i)
    {
        world.Step(0.1f);
    }
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(CountObjectsNamed("Timer"), 0);
}

TEST_F(TimerTest, HitchAdvancesAnUnscaledTimerByAtMostTheCap)
{
    Timer* unscaled = MakeTimer();
    // The arguments are the target in seconds, whether to destroy the object on finishing, whether
    // to follow the time scale, and the action to run.
    unscaled->Reset(10.0f, false, false, {});
    unscaled->StartTimer();
    Timer* scaled = MakeTimer();
    scaled->Reset(10.0f, false, true, {});
    scaled->StartTimer();
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(unscaled->Elapsed(), Timer::MAX_UNSCALED_FRAME_TIME)
        << "real time is cut to 0.2 s per frame";
    EXPECT_FLOAT_EQ(scaled->Elapsed(), 1.0f) << "scaled time is not cut";
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    // The first frame gave 0.2 after the cut, and this one adds its full 0.1, which is under the
    // cap: 0.3. The scaled timer goes from 1.0 to 1.05, as 0.1 s at scale 0.5 counts as 0.05.
    EXPECT_FLOAT_EQ(unscaled->Elapsed(), 0.3f) << "unscaled ignores the time scale";
    EXPECT_FLOAT_EQ(scaled->Elapsed(), 1.05f) << "scaled follows it";
}

TEST_F(TimerTest, ResetReplacesEveryHandler)
{
    Timer* timer = MakeTimer();
    std::vector<std::string> calls;
    timer->OnFinished.Subscribe([&] { calls.push_back("first"); });
    timer->OnFinished.Subscribe([&] { calls.push_back("second"); });
    timer->Reset(0.1f, false, false, [&] { calls.push_back("reset"); });
    timer->StartTimer();
    // One step of 0.1 s lands exactly on the target, so reaching it is enough; it need not be
    // exceeded.
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset"}));
    EXPECT_FALSE(timer->IsRunning()) << "stops on finishing";
    EXPECT_EQ(timer->GetGameObject().IsDestroying(), false) << "kept when not told to destroy";

    // Handlers can still be added and removed one by one.
    calls.clear();
    // Subscribed after the action that Reset installed, and therefore called after it, which the
    // expected order below relies on.
    Connection extra = timer->OnFinished.Subscribe([&] { calls.push_back("extra"); });
    // Rewinds the finished timer to 0 while keeping its target of 0.1, so a single step finishes
    // it again.
    timer->Reset();
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "extra"})) << "Reset() keeps the handlers";
    extra.Disconnect();
    calls.clear();
    // The extra handler is already disconnected, so the one left to remove is the "reset" action,
    // and the empty action must replace it with nothing.
    timer->Reset(0.1f, false, false, {});
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_TRUE(calls.empty()) << "an empty action leaves no handler";
}

TEST_F(TimerTest, StopContinuesAndResetStartsOver)
{
    Timer* timer = MakeTimer();
    timer->Reset(1.0f, false, false, {});
    timer->StartTimer();
    world.Step(0.1f);
    world.Step(0.1f);
    timer->StopTimer();
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0.2f) << "a stopped timer keeps its elapsed time";
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0.3f) << "StartTimer continues from it";
    timer->Reset();
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->Elapsed(), 0.0f);
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0.1f) << "after Reset() the count starts from 0";
    EXPECT_FLOAT_EQ(timer->Target(), 1.0f) << "Reset() keeps the target";
}

TEST_F(TimerTest, NonPositiveTargetFinishesOnTheFirstFrameAndHandlerMayRestart)
{
    Timer* timer = MakeTimer();
    int calls = 0;
    // The handler restarts the timer on calls 1 and 2 but not on call 3. A restart counts from the
    // next frame, not within the same one, so the four steps below yield calls 1, 2 and 3 and then
    // none.
    timer->Reset(0.0f, false, true,
                 [&]
                 {
                     ++calls;
                     if (calls < 3)
                     {
                         timer->StartTimer(); // running was cleared before the handler ran
                     }
                 });
    Time::SetTimeScale(0.0f);
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_EQ(calls, 1) << "target 0 finishes on the first frame even without time passing";
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(calls, 3) << "restarted from its handler twice, then left stopped";
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TimerTest, DestroyOnFinishedRemovesTheObjectAtTheEndOfTheFrame)
{
    Timer* timer = MakeTimer();
    Ref<GameObject> owner(&timer->GetGameObject());
    bool sawObjectInHandler = false;
    // The handler looks at the reference while it runs, which separates the two moments: the
    // object must still exist there and be gone once the step has returned. One step of 0.1 s is
    // enough to pass the target of 0.05.
    timer->Reset(0.05f, true, false, [&] { sawObjectInHandler = static_cast<bool>(owner); });
    timer->StartTimer();
    world.Step(0.1f);
    EXPECT_TRUE(sawObjectInHandler);
    EXPECT_FALSE(owner);
}

} // namespace
} // namespace tw
