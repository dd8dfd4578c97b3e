/*
 * Feeds made-up frame times to the resolution controller and checks the scale it chooses. The load
 * is usually a function of the current scale, so the loop is closed: a lower scale makes the next
 * frame cheaper, which the controller then sees. Times are expressed in budgets of one sixtieth of
 * a second, and the tests read no clock.
 */
#include "platform/render/DynamicResolution.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace tw::test
{
namespace
{

constexpr float BUDGET = 1.0f / 60.0f;

// A frame's time as drawing would take it: a fixed part plus a part that grows with the pixel
// count (the scale squared), both in budgets, each allowed to change with the frame number.
using Load = std::function<float(float scale, int frame)>;

// Pixels(0.25f, 0.95f) costs 1.2 budgets at scale 1, 1.11 at 0.95 and 1.02 at 0.9, which is where
// the controller is expected to stay.
Load Pixels(float fixed, float atFullScale)
{
    return [=](float scale, int)
    {
        return BUDGET * (fixed + atFullScale * scale * scale);
    };
}

struct Outcome
{
    float final;
    float lowest;
    float highest;
    int changes;
    int changesInLastEightSeconds;
};

// Runs the controller from scale 1 and records its path. Lowest and highest include the starting
// scale, so a run with no change reports 1 for both.
Outcome Simulate(const Load& load, int frames, float minimum = 0.6f)
{
    DynamicResolution controller;
    controller.SetRange(minimum);
    controller.SetTargetFrameRate(60);
    controller.Reset(1.0f);
    Outcome run{1.0f, 1.0f, 1.0f, 0, 0};
    float seconds = 0.0f, total = 0.0f;
    std::vector<float> changeTimes;
    for (int f = 0; f < frames; ++f)
    {
        const float before = controller.Scale();
        // The frame is priced at the scale chosen after the one before it, as a real frame is
        // drawn before its time is known.
        const float t = load(before, f);
        total += t;
        const float after = controller.Update(t);
        if (after != before)
        {
            ++run.changes;
            changeTimes.push_back(total);
        }
        run.lowest = std::min(run.lowest, after);
        run.highest = std::max(run.highest, after);
        seconds = total;
    }
    for (float at : changeTimes)
    {
        run.changesInLastEightSeconds += at > seconds - 8.0f ? 1 : 0;
    }
    run.final = controller.Scale();
    return run;
}

TEST(DynamicResolutionTest, StepsTheScaleToHoldTheFrameRate)
{
    struct Case
    {
        const char* rule;
        Load load;
        int frames;
        float final;
        float lowest;
    };
    // The expected scales follow from the loads. The slope ends near 0.2 + 1.2 * s * s: 1.07
    // budgets at 0.85 but 0.97 at 0.8. In the recovery case 0.2 + 1.4 * s * s gives 1.10 at 0.8
    // and 0.99 at 0.75, so 0.75 is the lowest; the later load costs 0.6 at full scale.
    const Case cases[] = {
        {"steady at the budget: nothing moves", [](float, int) { return BUDGET * 0.98f; }, 600, 1.0f, 1.0f},
        {"steady and fast: never above 1", Pixels(0.1f, 0.3f), 600, 1.0f, 1.0f},
        {"a spike of two slow frames changes nothing",
         [](float, int f) { return f == 100 || f == 101 ? BUDGET * 4.0f : BUDGET * 0.9f; }, 600, 1.0f, 1.0f},
        {"too slow: straight down to the step that fits, and it stays", Pixels(0.25f, 0.95f), 600, 0.9f,
         0.9f},
        {"far too slow: down to the minimum and no lower", Pixels(1.5f, 2.0f), 600, 0.6f, 0.6f},
        {"a slow slope: down step by step as the load grows",
         [](float s, int f)
         { return BUDGET * (0.2f + (0.6f + 0.6f * static_cast<float>(f) / 1800.0f) * s * s); },
         1800, 0.8f, 0.8f},
        {"recovery: back up to 1 once the load is gone",
         [](float s, int f) { return BUDGET * (f < 300 ? 0.2f + 1.4f * s * s : 0.2f + 0.4f * s * s); }, 1200,
         1.0f, 0.75f},
    };
    for (const Case& c : cases)
    {
        const Outcome run = Simulate(c.load, c.frames);
        EXPECT_FLOAT_EQ(run.final, c.final) << c.rule;
        EXPECT_FLOAT_EQ(run.lowest, c.lowest) << c.rule;
        EXPECT_LE(run.highest, 1.0f) << c.rule;
    }
}

TEST(DynamicResolutionTest, SlowSlopeOnlyEverStepsDownAndRecoveryOnlyUp)
{
    // While the load grows, the scale never goes up; once it is gone, it climbs one step at a
    // time, at most one step per half second.
    DynamicResolution controller;
    controller.SetRange(0.5f);
    float previous = controller.Scale();
    for (int f = 0; f < 1800; ++f)
    {
        const float s = controller.Scale();
        // The load ends near 0.2 + 1.4 * s * s, or 1.10 budgets at 0.8, so the scale has to end
        // below 0.8, as asserted after the loop.
        controller.Update(BUDGET * (0.2f + (0.6f + 0.8f * static_cast<float>(f) / 1800.0f) * s * s));
        EXPECT_LE(controller.Scale(), previous) << "frame " << f;
        previous = controller.Scale();
    }
    ASSERT_LT(previous, 0.8f);
    // Starts high so that the first step up passes the check below. A half-budget frame lasts
    // 1/120 second, so 60 of them make half a second.
    int framesSinceStep = 1000;
    for (int f = 0; f < 1200; ++f)
    {
        controller.Update(BUDGET * 0.5f);
        ++framesSinceStep;
        if (controller.Scale() != previous)
        {
            EXPECT_NEAR(controller.Scale() - previous, DynamicResolution::STEP, 1e-5f);
            EXPECT_GE(framesSinceStep, 60) << "half a second of half-budget frames per step";
            framesSinceStep = 0;
        }
        previous = controller.Scale();
    }
    EXPECT_FLOAT_EQ(previous, 1.0f);
}

TEST(DynamicResolutionTest, AStepUpThatDoesNotHoldWaitsLongerBeforeTheNext)
{
    // At 0.8 the frames are quick enough to try 0.85, where they are too slow: without the growing
    // wait this would swap between the two scales every half second.
    const Load edge = [](float s, int)
    {
        // 0.825 lies midway between the steps 0.8 and 0.85, so rounding in the scale cannot pick
        // the wrong branch.
        return BUDGET * (s > 0.825f ? 1.1f : 0.75f);
    };
    const Outcome run = Simulate(edge, 60 * 40);
    EXPECT_GE(run.final, 0.8f);
    // Four steps down, then an up and a down for each of five tries, make 14 changes; 16 leaves a
    // little room.
    EXPECT_LE(run.changes, 16) << "four steps down to 0.8, then tries up after 0.5, 1, 2, 4 and 8 seconds";
    EXPECT_LE(run.changesInLastEightSeconds, 2);
}

TEST(DynamicResolutionTest, BadFrameTimesAndRangesAreSafe)
{
    DynamicResolution controller;
    controller.SetRange(0.6f);
    for (int i = 0; i < 20; ++i)
    {
        controller.Update(std::numeric_limits<float>::quiet_NaN());
        controller.Update(-1.0f);
        controller.Update(std::numeric_limits<float>::infinity());
    }
    EXPECT_FLOAT_EQ(controller.Scale(), 1.0f) << "non-finite and negative times are ignored";
    controller.SetRange(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(controller.Scale(), 1.0f) << "never above 1";
    controller.SetRange(-1.0f, 0.7f);
    EXPECT_FLOAT_EQ(controller.Scale(), 0.7f) << "a lower maximum pulls the scale in at once";
    EXPECT_GT(controller.Minimum(), 0.0f);
    // A rate of 0 gives no frame time to aim for, so the controller falls back to 60.
    controller.SetTargetFrameRate(0);
    EXPECT_EQ(controller.TargetFrameRate(), 60);
}

} // namespace
} // namespace tw::test
