/*
 * Tests sequences, which place tweens, intervals and callbacks on one shared timeline and play
 * them as a single tween. Each test builds its sequence first and then advances the fixture's
 * service by hand, so the expected values follow from the exact seconds given. The fixture makes
 * tweens linear by default, which lets positions be read straight off the elapsed time. Children
 * are placed before the first update, because a sequence that has started refuses more.
 */
#include "TweenFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw::test
{
namespace
{

using Sequences = TweenFixture;

TEST_F(Sequences, AppendedTweensRunOneAfterAnotherFromWhereTheLastLeftOff)
{
    std::vector<std::string> order;
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f).OnComplete([&] { order.push_back("a"); }))
        .Append(TweenX(20.0f, 1.0f).OnComplete([&] { order.push_back("b"); }))
        .OnComplete([&] { order.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    Step(1.0f);
    // At 1.5 s the second tween is half-way from 10 to 20. Had it read its start value at
    // creation, when m_x was 0, the result would be 10.
    EXPECT_FLOAT_EQ(m_x, 15.0f) << "the second tween starts from the first one's end";
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    Step(1.0f);
    EXPECT_EQ(m_x, 20.0f);
    // A child's completion callback runs before that of the sequence, even when both fall due in
    // the same step.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, OneBigFrameCarriesLeftoverTimeIntoTheNextStep)
{
    int callbacks = 0;
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f))
        .AppendCallback(
            [&]
            {
                ++callbacks;
                EXPECT_EQ(m_x, 10.0f) << "the callback sees the first tween finished";
            })
        .AppendInterval(0.5f)
        .Append(TweenX(0.0f, 1.0f));
    Step(2.25f); // 1 s first tween, 0.5 s interval, 0.75 s into the last
    EXPECT_EQ(callbacks, 1);
    // The last tween starts at 1.5 s from 10 and has run 0.75 of its second towards 0, leaving
    // 2.5.
    EXPECT_FLOAT_EQ(m_x, 2.5f);
    EXPECT_FLOAT_EQ(s.Elapsed(), 2.25f);
}

TEST_F(Sequences, JoinAndInsertPlaceTweensInParallel)
{
    float z = 0.0f;
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f))
        .Join(TweenY(10.0f, 2.0f))  // with the x tween, from 0
        .Append(TweenX(0.0f, 1.0f)) // after the longest so far: from 2
        .Insert(0.5f, m_tweens.To([&] { return z; }, [&](float v) { z = v; }, 10.0f, 1.0f).SetDelay(0.5f));
    // The y tween ends at 2 s, so the second x tween runs from 2 s to 3 s and sets the total.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(1.5f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_FLOAT_EQ(m_y, 7.5f);
    // The tween's own delay is added to its place: 0.5 + 0.5 = 1 s is where it begins moving, so
    // 1.5 s is half-way.
    EXPECT_FLOAT_EQ(z, 5.0f) << "inserted at 0.5 s with a 0.5 s delay of its own";
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_EQ(m_y, 10.0f);
    EXPECT_EQ(z, 10.0f);
}

TEST_F(Sequences, IntervalsShiftWhatFollowsAndPrependedOnesShiftEverything)
{
    Tween s = m_tweens.CreateSequence();
    // Before the last call, x runs from 0 to 1 s, and the interval and the y tween from 1 to 2 s.
    // Prepending 0.5 s moves all of them, so y runs from 1.5 to 2.5 s. Join takes the start of the
    // item appended last, here the interval.
    s.Append(TweenX(10.0f, 1.0f)).AppendInterval(1.0f).Join(TweenY(10.0f, 1.0f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(0.5f);
    EXPECT_EQ(m_x, 0.0f);
    Step(1.0f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_FLOAT_EQ(m_y, 0.0f) << "joined to the interval, which starts at 1.5 s";
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
}

TEST_F(Sequences, RealTimeSequenceRunsWhileGameTimeStands)
{
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f)).Append(TweenY(10.0f, 1.0f)).SetUpdate(UpdateType::Real);
    // The first argument is scaled game time and the second real time. The update type is set on
    // the sequence alone, yet both children follow it.
    m_tweens.Update(0.0f, 1.5f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
}

TEST_F(Sequences, CallbacksAtTheSameTimeRunInTheOrderAdded)
{
    std::string calls;
    Tween s = m_tweens.CreateSequence();
    s.InsertCallback(0.0f, [&] { calls += "a"; })
        .InsertCallback(0.5f, [&] { calls += "c"; })
        .InsertCallback(0.0f, [&] { calls += "b"; })
        .AppendCallback([&] { calls += "d"; });
    // A step of zero length still counts as an update, so whatever is due at time 0 must run.
    m_tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(calls, "ab") << "callbacks at time 0 run on the first update";
    Step(0.5f);
    EXPECT_EQ(calls, "abcd");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, SequenceEaseWarpsTheTimeOfItsChildren)
{
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f)).Join(TweenY(10.0f, 1.0f).SetEase(Ease::InQuad)).SetEase(Ease::OutQuad);
    // Out-quad turns 0.5 into 1 - 0.5^2 = 0.75, and the children are placed at that time. The
    // in-quad child then applies its own ease on top: 0.75^2 = 0.5625.
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 7.5f);            // linear child at eased time 0.75
    EXPECT_FLOAT_EQ(m_y, 10.0f * 0.5625f); // in-quad child at eased time 0.75
}

TEST_F(Sequences, RestartLoopsRewindTheChildrenAndRunTheirCallbacksEachPass)
{
    int firstDone = 0;
    int callbacks = 0;
    int steps = 0;
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f).OnComplete([&] { ++firstDone; }))
        .Append(TweenX(20.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    // One pass lasts 2 s, so 4.5 s is two full passes and 0.5 s of the third. All callbacks of the
    // passes crossed in this one step must still run, and x starts again from 0, not from 20.
    Step(4.5f); // into the third pass, half-way through its first tween
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_EQ(firstDone, 2);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(steps, 2);
    Step(1.5f);
    EXPECT_EQ(m_x, 20.0f);
    EXPECT_EQ(firstDone, 3);
    EXPECT_EQ(callbacks, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoSequencePlaysItsChildrenBackOnOddPasses)
{
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f)).Append(TweenY(10.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // The forward pass takes 2 s, then 0.5 s of the way back undoes half of the y tween. The
    // children play in reverse order, so x stays at 10 until y is back at 0.
    Step(2.5f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_EQ(m_y, 0.0f);
    Step(0.5f);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, RewindRestoresTheEarliestStartOfEveryProperty)
{
    Tween s = m_tweens.CreateSequence();
    // Without this the sequence would die on completion, and the later Rewind and Restart would
    // have nothing to act on.
    s.Append(TweenX(10.0f, 1.0f)).Append(TweenX(20.0f, 1.0f)).SetAutoKill(false);
    Step(2.0f);
    EXPECT_EQ(m_x, 20.0f);
    s.Rewind();
    // Both children drive m_x, the first from 0 and the second from 10. Undone in the order they
    // were added, the second would write last and leave 10.
    EXPECT_EQ(m_x, 0.0f) << "going back applies the children latest first";
    s.Restart();
    Step(1.5f);
    EXPECT_FLOAT_EQ(m_x, 15.0f) << "start values are kept from the first run";
}

TEST_F(Sequences, NestedSequencesPlayAsOneChild)
{
    Tween inner = m_tweens.CreateSequence();
    inner.Append(TweenX(10.0f, 1.0f)).Append(TweenX(0.0f, 1.0f));
    Tween outer = m_tweens.CreateSequence();
    outer.Append(TweenY(10.0f, 1.0f)).Append(inner);
    // The inner sequence lasts 2 s and is placed after the 1 s y tween. At 1.5 s x is rising
    // through 5, and at 2.5 s it is falling through 5.
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    Step(1.5f);
    EXPECT_EQ(m_y, 10.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    Step(0.5f);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_FALSE(inner.IsActive()) << "children die with their sequence";
}

// A body that slides out while its control is held and back when released, reversing mid-run.
TEST_F(Sequences, PressAndReleaseReverseAPausedReplayableSequence)
{
    Tween s = m_tweens.CreateSequence();
    s.Insert(0.0f, TweenX(10.0f, 1.0f)).Insert(0.0f, TweenY(4.0f, 1.0f)).SetEase(Ease::InOutQuad);
    // Kept alive so it can be replayed, and paused so that nothing moves before the first press.
    s.SetAutoKill(false).Pause();
    int rewound = 0;
    s.OnRewind([&] { ++rewound; });

    // An idle sequence starts over, one on its way back turns round where it stands, and one
    // already going forwards is left alone. `release` is the mirror image.
    const auto press = [&]
    {
        if (!s.IsPlaying())
        {
            s.Restart();
        }
        else if (s.IsBackwards())
        {
            s.Flip();
        }
    };
    const auto release = [&]
    {
        if (!s.IsPlaying())
        {
            s.PlayBackwards();
        }
        else if (!s.IsBackwards())
        {
            s.Flip();
        }
    };

    Step(1.0f);
    EXPECT_EQ(m_x, 0.0f) << "paused at its start";
    press();
    Step(0.5f);
    // In-out-quad of 0.5 is 0.5, so x is 5.
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    release(); // half-way out: back from here
    Step(0.25f);
    // The flip goes back along the same timeline to 0.25 s, where in-out-quad gives 2 * 0.25^2 =
    // 0.125. That is 1.25 of 10 and 0.5 of 4.
    EXPECT_FLOAT_EQ(m_x, 1.25f);
    EXPECT_FLOAT_EQ(m_y, 0.5f);
    press(); // during the way back: out again
    Step(0.25f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    Step(1.0f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(m_y, 4.0f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
    release();
    Step(2.0f);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_EQ(m_y, 0.0f);
    // Only the arrival at the start while playing backwards counts. The Restart in the first press
    // adds nothing.
    EXPECT_EQ(rewound, 1);
}

// The level camera's move: rotation, position and field of view together, the whole eased.
TEST_F(Sequences, CameraPoseSequenceStartsAndEndsExactlyOnThePoses)
{
    struct Pose
    {
        Quaternion rotation;
        Vector3 position;
        float fov;
    };
    Pose camera{Quaternion::Euler(10, 20, 0), {1.1f, 2.2f, -3.3f}, 60.0f};
    // Copied before any tween runs, because the setters below write into `camera` itself.
    const Pose intro = camera;
    const Pose game{Quaternion::Euler(35, -40, 0), {0.3f, 7.7f, -9.1f}, 42.5f};
    int done = 0;
    Tween s = m_tweens.CreateSequence();
    s.Append(m_tweens.To([&] { return camera.rotation; }, [&](const Quaternion& q) { camera.rotation = q; },
                         game.rotation, 4.0f))
        .Join(m_tweens.To([&] { return camera.position; }, [&](const Vector3& p) { camera.position = p; },
                          game.position, 4.0f))
        .Join(m_tweens.To([&] { return camera.fov; }, [&](float f) { camera.fov = f; }, game.fov, 4.0f))
        .SetEase(Ease::OutQuad)
        .OnComplete([&] { ++done; });
    // The first update reads the start values and writes them back at eased time 0. The
    // comparisons are exact, so even a rounding error there would fail.
    m_tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(camera.rotation, intro.rotation);
    EXPECT_EQ(camera.position, intro.position);
    EXPECT_EQ(camera.fov, intro.fov);
    m_tweens.Update(0.0f, 1.0f);
    EXPECT_EQ(camera.fov, intro.fov) << "game time, not real time";
    // 240 frames of 1/60 s add up to the 4 s duration, apart from float rounding. The last write
    // must be the target itself, not an interpolated value close to it.
    Step(1.0f / 60.0f, 240);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(camera.rotation, game.rotation);
    EXPECT_EQ(camera.position, game.position);
    EXPECT_EQ(camera.fov, game.fov);
}

TEST_F(Sequences, ACallbackKillingItsSequenceStopsTheRestOfIt)
{
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f)).AppendCallback([&] { s.Kill(); }).Append(TweenY(10.0f, 1.0f));
    int completed = 0;
    s.OnComplete([&] { ++completed; });
    // The callback is due at 1 s, so without the kill the remaining 0.5 s of this step would move
    // y to 5.
    Step(1.5f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(m_y, 0.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(Sequences, FixedSequenceMovesItsChildrenOnlyInThePhysicsStep)
{
    Tween s = m_tweens.CreateSequence();
    s.Append(TweenX(10.0f, 1.0f)).Join(TweenY(5.0f, 1.0f)).SetUpdate(UpdateType::Fixed);
    // An ordinary update, with both scaled and real time advancing, must leave a fixed sequence
    // still.
    Step(0.5f);
    EXPECT_EQ(m_x, 0.0f);
    m_tweens.FixedUpdate(0.5f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_FLOAT_EQ(m_y, 2.5f);
}

TEST_F(Sequences, MisuseIsLoggedAndChangesNothing)
{
    LogCapture log;
    Tween plain = TweenX(1.0f, 1.0f);
    plain.Append(TweenY(1.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a sequence"));

    Tween s = m_tweens.CreateSequence();
    // An endless tween has no end from which a later item could be placed, so a sequence cannot
    // take it.
    Tween endless = TweenY(1.0f, 1.0f).SetLoops(-1);
    s.Append(endless);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "endless"));
    EXPECT_TRUE(endless.IsPlaying()) << "the refused tween plays on by itself";

    Tween child = TweenX(5.0f, 1.0f);
    // From here the child belongs to `s`. Another sequence may not take it, and it cannot be
    // killed separately: it is still active after the Kill below.
    s.Append(child);
    Tween other = m_tweens.CreateSequence();
    other.Append(child);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already inside a sequence"));
    child.Kill();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inside a sequence"));
    EXPECT_TRUE(child.IsActive());

    // The first step starts the sequence and so closes it to additions. Its duration stays at the
    // 1 s of the one child it accepted.
    Step(0.5f);
    s.Append(TweenY(2.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Append(Tween());
    EXPECT_GE(log.Errors(), 5);
}

} // namespace
} // namespace tw::test
