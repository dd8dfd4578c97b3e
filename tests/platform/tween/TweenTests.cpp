/*
 * Tests single tweens: playback, killing and completing, direction, loops, and callbacks that
 * change the service while it is updating. Tweens are created through the service, which owns
 * them; the returned handle only refers to one and can go stale. Each test advances time by hand
 * and compares the driven values with results worked out from linear motion, unless it sets
 * another ease. Several callback tests also depend on tweens being advanced in the order they were
 * created.
 */
#include "TweenFixture.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tw::test
{
namespace
{

using TweenPlayback = TweenFixture;

TEST_F(TweenPlayback, RunsToTheEndThenCompletesOnceAndDies)
{
    int completed = 0;
    Tween t = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Step(0.25f);
    EXPECT_FLOAT_EQ(m_x, 2.5f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Step(0.75f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive()) << "auto-kill on completion";
    // Time goes on after the tween has died, to show that completion is not reported again.
    Step(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(TweenPlayback, StartValueIsReadWhenTheTweenFirstAdvances)
{
    // The handle is dropped at once. The tween keeps running because the service holds it.
    TweenX(10.0f, 1.0f);
    m_x = 6.0f; // moved after creation, before the first update
    Step(0.5f);
    // Half-way from 6 to 10 is 8. A start value read at creation would have given 5.
    EXPECT_FLOAT_EQ(m_x, 8.0f);
}

TEST_F(TweenPlayback, DefaultEaseIsOutQuadAndSettableForTheWholeService)
{
    // A separate service is needed because the fixture sets its own to linear.
    TweenService fresh;
    EXPECT_EQ(fresh.DefaultEase(), Ease::OutQuad);
    float v = 0.0f;
    fresh.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f);
    fresh.Update(0.5f, 0.5f);
    // Out-quad at 0.5 is 0.75, and in-quad, used for the second tween below, is 0.25.
    EXPECT_FLOAT_EQ(v, 7.5f);

    fresh.SetDefaultEase(Ease::InQuad);
    float w = 0.0f;
    fresh.To([&] { return w; }, [&](float x) { w = x; }, 10.0f, 1.0f);
    fresh.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(w, 2.5f);
}

TEST_F(TweenPlayback, EaseCanBeGivenByNameAndBadNamesKeepTheEase)
{
    TweenX(10.0f, 1.0f).SetEase("out-quad");
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 7.5f);

    LogCapture log;
    m_y = 0.0f;
    // The ease that is kept is the fixture's linear default, hence 5 at half time.
    TweenY(10.0f, 1.0f).SetEase("wobbly");
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_y, 5.0f) << "unknown ease leaves the tween linear";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "wobbly"));
}

TEST_F(TweenPlayback, DelayHoldsTheValueAndItsLeftoverTimeCounts)
{
    TweenX(10.0f, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(m_x, 0.0f);
    Step(0.5f); // 0.25 s of delay left, 0.25 s of play
    EXPECT_FLOAT_EQ(m_x, 2.5f);
}

TEST_F(TweenPlayback, ZeroDurationCompletesOnTheFirstUpdate)
{
    int completed = 0;
    Tween t = TweenX(4.0f, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(m_x, 0.0f) << "nothing happens before an update";
    // No time passes, yet the tween must reach its end: with a duration of zero there is no
    // progress to divide by it.
    m_tweens.Update(0.0f, 0.0f);
    EXPECT_EQ(m_x, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenPlayback, RelativeEndIsAnOffsetFromTheStart)
{
    m_x = 3.0f;
    // The end becomes 3 + 2 = 5. Taken as an absolute end, it would move x down to 2.
    TweenX(2.0f, 1.0f).SetRelative();
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
}

TEST_F(TweenPlayback, VectorsAndColoursInterpolatePerComponentAndEndExactly)
{
    Vector3 position{0.1f, 0.2f, 0.3f};
    const Vector3 target{0.7f, -1.3f, 2.9f};
    m_tweens.To([&] { return position; }, [&](const Vector3& v) { position = v; }, target, 1.0f);
    Vector2 anchored{0.0f, 10.0f};
    m_tweens.To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{10.0f, 0.0f}, 1.0f);
    Color colour = Color::White();
    m_tweens.To([&] { return colour; }, [&](const Color& c) { colour = c; }, Color::Clear(), 1.0f);

    Step(0.5f);
    // Each component moves by itself: half-way is (0.1 + 0.7) / 2 = 0.4 for x, (0.2 - 1.3) / 2 =
    // -0.55 for y and (0.3 + 2.9) / 2 = 1.6 for z. These decimals have no exact float form, hence
    // the tolerance.
    EXPECT_NEAR(position.x, 0.4f, 1e-6f);
    EXPECT_NEAR(position.y, -0.55f, 1e-6f);
    EXPECT_NEAR(position.z, 1.6f, 1e-6f);
    EXPECT_EQ(anchored, (Vector2{5.0f, 5.0f}));
    EXPECT_EQ(colour, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Step(0.5f);
    EXPECT_EQ(position, target) << "the end value is written exactly, not rounded";
    EXPECT_EQ(colour, Color::Clear());
}

TEST_F(TweenPlayback, QuaternionsSlerpAlongTheShortArc)
{
    Quaternion rotation = Quaternion::Identity();
    const Quaternion target = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    m_tweens.To([&] { return rotation; }, [&](const Quaternion& q) { rotation = q; }, target, 2.0f);
    Step(0.5f);
    // A quarter of the 2 s duration is a quarter of the 90 degrees, so 22.5. The angle between two
    // rotations is compared, not their components, and the tolerance is in degrees.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0.0f, 22.5f, 0.0f)), 0.0f, 0.05f);
    Step(1.5f);
    EXPECT_EQ(rotation, target);
}

TEST_F(TweenPlayback, ValueTweenCarriesItsOwnStart)
{
    float seen = -1.0f;
    m_tweens.Value(2.0f, 4.0f, 1.0f, [&](float v) { seen = v; });
    Step(0.25f);
    // There is no getter; the start of 2 is given in the call, so the -1 that `seen` holds
    // beforehand has no influence.
    EXPECT_FLOAT_EQ(seen, 2.5f);
}

TEST_F(TweenPlayback, RealTimeTweensRunAtTimeScaleZeroAndGameTimeTweensStand)
{
    Tween game = TweenX(10.0f, 1.0f);
    Tween real = TweenY(10.0f, 1.0f).SetUpdate(UpdateType::Real);
    float fixed = 0.0f;
    // A fixed tween is advanced by FixedUpdate alone, which in turn leaves the game-time and
    // real-time tweens where they are.
    m_tweens.To([&] { return fixed; }, [&](float v) { fixed = v; }, 10.0f, 1.0f).SetUpdate(UpdateType::Fixed);

    m_tweens.Update(0.0f, 0.5f); // the game is paused: scaled time 0, real time goes on
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
    EXPECT_EQ(fixed, 0.0f) << "physics tweens move only in the fixed step";
    EXPECT_FLOAT_EQ(game.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(real.Elapsed(), 0.5f);

    m_tweens.FixedUpdate(0.25f);
    EXPECT_FLOAT_EQ(fixed, 2.5f);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
}

TEST_F(TweenPlayback, DefaultUpdateTypeAppliesToNewTweens)
{
    // Set before the tween is created, since the default applies to new tweens.
    m_tweens.SetDefaultUpdateType(UpdateType::Real);
    TweenX(10.0f, 1.0f);
    m_tweens.Update(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
}

// --- kill and complete ---------------------------------------------------------------------------

using TweenKill = TweenFixture;

TEST_F(TweenKill, KillStopsWhereItStandsWithoutTheCompletionCallback)
{
    int completed = 0;
    Tween t = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Step(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(1.0f);
    // x stays at the half-way value: killing neither jumps to the end nor goes back to the start.
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenKill, KillWithCompleteJumpsToTheEndAndCallsBack)
{
    int completed = 0;
    Tween t = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; });
    Step(0.5f);
    // The argument asks for completion first, so the end value is written and the callback runs
    // before the tween dies.
    t.Kill(true);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenKill, CompleteJumpsToTheEndWithOrWithoutCallbacks)
{
    int completed = 0;
    int updated = 0;
    Tween quiet = TweenX(10.0f, 1.0f).OnComplete([&] { ++completed; }).SetDelay(5.0f);
    // Passing false leaves out the callback, but the end value is still written and auto-kill
    // still applies.
    quiet.Complete(false);
    EXPECT_EQ(m_x, 10.0f) << "completing skips the delay too";
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(quiet.IsActive());

    Tween loud =
        TweenY(3.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updated; });
    loud.Complete(true);
    EXPECT_EQ(m_y, 3.0f);
    EXPECT_EQ(completed, 1);
    // The jump counts as one update, so OnUpdate runs once although no time has passed.
    EXPECT_EQ(updated, 1);
    EXPECT_TRUE(loud.IsActive()) << "kept alive without auto-kill";
    EXPECT_TRUE(loud.IsComplete());
    EXPECT_FALSE(loud.IsPlaying());
    loud.Complete(true);
    EXPECT_EQ(completed, 1) << "completing a complete tween does nothing";
}

TEST_F(TweenKill, CompleteIgnoresEndlessLoops)
{
    Tween t = TweenX(10.0f, 1.0f).SetLoops(-1);
    Step(0.5f);
    // Endless loops have no end to jump to, so the tween stays where it is and keeps playing.
    t.Complete(true);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenKill, KillTargetKillsOnlyThatTargetsTweens)
{
    // Only the addresses of the owners are used, as identities; the driven values have nothing to
    // do with them.
    int ownerA = 0;
    int ownerB = 0;
    int completed = 0;
    TweenX(10.0f, 1.0f).SetTarget(&ownerA).OnComplete([&] { ++completed; });
    TweenY(10.0f, 1.0f).SetTarget(&ownerA).OnComplete([&] { ++completed; });
    float z = 0.0f;
    m_tweens.To([&] { return z; }, [&](float v) { z = v; }, 10.0f, 1.0f).SetTarget(&ownerB);
    Step(0.5f);
    EXPECT_TRUE(m_tweens.IsTweening(&ownerA));
    EXPECT_EQ(m_tweens.KillTarget(&ownerA), 2);
    EXPECT_FALSE(m_tweens.IsTweening(&ownerA));
    // A null target matches nothing and kills nothing, even though a tween is still running.
    EXPECT_EQ(m_tweens.KillTarget(nullptr), 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
    EXPECT_EQ(z, 10.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenKill, HandlesOfKilledTweensStayDeadWhenTheirSlotIsReused)
{
    Tween old = TweenX(10.0f, 1.0f);
    old.Kill();
    Tween reused = TweenY(10.0f, 1.0f); // likely the same slot
    EXPECT_FALSE(old.IsActive());
    // Both calls go through the old handle. If it looked at the slot alone, they would kill or
    // pause the tween that may now live there.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(reused.IsActive()) << "a stale handle cannot reach the new tween";
    EXPECT_TRUE(reused.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(); // harmless
}

// --- direction ------------------------------------------------------------------------------------

using TweenDirection = TweenFixture;

TEST_F(TweenDirection, FlipMidRunReversesFromWhereItStands)
{
    Tween t = TweenX(10.0f, 1.0f);
    Step(0.6f);
    t.Flip();
    EXPECT_TRUE(t.IsBackwards());
    // The tween stood at 0.6 s, so 0.2 s backwards leads to 0.4 s. The second flip and another 0.1
    // s lead to 0.5 s.
    Step(0.2f);
    EXPECT_FLOAT_EQ(m_x, 4.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.4f);
    t.Flip();
    Step(0.1f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
}

TEST_F(TweenDirection, BackwardsToTheStartRewindsAndPausesAndForwardsCompletesAgain)
{
    int completed = 0;
    int rewound = 0;
    Tween t = TweenX(10.0f, 1.0f).SetAutoKill(false).SetDelay(0.5f);
    t.OnComplete([&] { ++completed; }).OnRewind([&] { ++rewound; });
    // The 0.5 s delay and the 1 s duration together, so the end is reached exactly.
    Step(1.5f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsComplete());

    t.PlayBackwards();
    EXPECT_TRUE(t.IsPlaying());
    Step(0.25f);
    EXPECT_FLOAT_EQ(m_x, 7.5f) << "no delay when playing backwards";
    EXPECT_FALSE(t.IsComplete());
    // More than the 0.75 s that is left. The tween stops at the start and does not run on below
    // zero.
    Step(1.0f);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_EQ(rewound, 1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive()) << "reaching the start does not kill";

    t.PlayBackwards();
    EXPECT_FALSE(t.IsPlaying()) << "nothing to play backwards at the start";

    t.PlayForward();
    // One second is enough to reach the end, so the delay is not waited out a second time.
    Step(1.0f);
    EXPECT_EQ(m_x, 10.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenDirection, RestartRewindGotoPauseAndPlay)
{
    int rewound = 0;
    Tween t = TweenX(10.0f, 2.0f).SetAutoKill(false).SetDelay(1.0f).OnRewind([&] { ++rewound; });
    // The first second is the delay, so only one of the 2 s of play has passed.
    Step(2.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);

    t.Pause();
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    t.Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 7.5f);

    // Positions are counted from the end of the delay: 0.4 of 2 s is a fifth of the way, so 2. The
    // tween is left paused unless the second argument asks it to play.
    t.Goto(0.4f);
    EXPECT_FLOAT_EQ(m_x, 2.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(1.0f, true);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 7.5f);

    t.Restart(); // from the start, delay included
    EXPECT_EQ(m_x, 0.0f);
    Step(0.5f);
    EXPECT_EQ(m_x, 0.0f);
    // Together with the step before, 1.5 s have passed: 1 s of delay and 0.5 s of play, a quarter
    // of the way.
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_x, 2.5f);

    t.Rewind();
    EXPECT_EQ(m_x, 0.0f);
    // Just one call so far: neither the jumps with Goto nor the Restart above counted as a rewind.
    EXPECT_EQ(rewound, 1);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 2.5f) << "restart without the delay";
}

// --- loops ------------------------------------------------------------------------------------------

using TweenLoops = TweenFixture;

struct LoopCase
{
    const char* rule;
    LoopType type;
    // -1 means endless.
    int loops;
    Ease ease;
    float time;
    float expected;
    // Passes finished by `time`, checked against both the step callback and CompletedLoops.
    int stepsDone;
};

TEST_F(TweenLoops, EachLoopTypeFollowsItsRule)
{
    const LoopCase cases[] = {
        {"restart begins every pass at the start", LoopType::Restart, 3, Ease::Linear, 1.25f, 2.5f, 1},
        {"restart ends at the end", LoopType::Restart, 3, Ease::Linear, 3.0f, 10.0f, 3},
        {"yo-yo comes back on odd passes", LoopType::Yoyo, 4, Ease::Linear, 1.25f, 7.5f, 1},
        {"yo-yo mirrors the ease on the way back", LoopType::Yoyo, 4, Ease::OutQuad, 1.25f, 9.375f, 1},
        {"yo-yo goes out again on even passes", LoopType::Yoyo, 4, Ease::Linear, 2.25f, 2.5f, 2},
        {"an even number of yo-yo passes ends at the start", LoopType::Yoyo, 4, Ease::Linear, 4.0f, 0.0f, 4},
        {"an odd number of yo-yo passes ends at the end", LoopType::Yoyo, 3, Ease::Linear, 3.0f, 10.0f, 3},
        {"incremental adds the change again each pass", LoopType::Incremental, 3, Ease::Linear, 1.5f, 15.0f,
         1},
        {"incremental ends at start plus every change", LoopType::Incremental, 3, Ease::Linear, 3.0f, 30.0f,
         3},
        {"endless passes wrap", LoopType::Restart, -1, Ease::Linear, 10.25f, 2.5f, 10},
    };
    for (const LoopCase& c : cases)
    {
        // A service for each case keeps tweens of earlier cases, which auto-kill does not remove
        // here, from being advanced again.
        TweenService tweens;
        float v = 0.0f;
        int steps = 0;
        Tween t = tweens.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .SetAutoKill(false)
                      .OnStepComplete([&] { ++steps; });
        tweens.Update(c.time, c.time); // one big frame: every pass it crosses counts
        EXPECT_NEAR(v, c.expected, 1e-4f) << c.rule;
        EXPECT_EQ(steps, c.stepsDone) << c.rule;
        EXPECT_EQ(t.CompletedLoops(), c.stepsDone) << c.rule;
    }
}

TEST_F(TweenLoops, SmallFramesGiveTheSameAnswerAsOneBigFrame)
{
    int steps = 0;
    TweenX(10.0f, 1.0f).SetLoops(4, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 0.125 is exact in binary, so 18 frames make exactly 2.25 s: two passes done and a quarter of
    // the third, which runs forwards.
    Step(0.125f, 18); // 2.25 s
    EXPECT_NEAR(m_x, 2.5f, 1e-4f);
    EXPECT_EQ(steps, 2);
}

TEST_F(TweenLoops, FiniteLoopsCompleteOnceAfterTheLastPass)
{
    int steps = 0;
    int completed = 0;
    Tween t = TweenX(10.0f, 0.5f).SetLoops(2, LoopType::Yoyo);
    t.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    // By default the duration covers all passes, 2 * 0.5 s; false asks for one pass.
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    // Four frames are 1.2 s. The first pass ends inside the second frame and the last inside the
    // fourth, so no frame boundary falls on the end of a pass.
    Step(0.3f, 4);
    EXPECT_EQ(m_x, 0.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLoops, EndlessYoyoNeverCompletes)
{
    int completed = 0;
    Tween t = TweenX(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Step(0.25f, 4 * 25 + 1); // 25.25 s: pass 25 runs backwards
    // 25 passes are done, and pass 25, counted from 0, is odd and so runs backwards. A quarter
    // into it the position is 0.75.
    EXPECT_NEAR(m_x, 7.5f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 25);
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenLoops, IncrementalRotationKeepsTurningTheSameWay)
{
    Quaternion rotation = Quaternion::Identity();
    m_tweens
        .To([&] { return rotation; }, [&](const Quaternion& q) { rotation = q; }, Quaternion::Euler(0, 90, 0),
            1.0f)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental);
    Step(1.5f);
    // One full turn of 90 degrees and half of the next make 135. The later check is 2.5 * 90 =
    // 225, past the half turn, where a rotation aimed straight at its final end would take the
    // shorter way round.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, 135, 0)), 0.0f, 0.05f);
    Step(1.0f);
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, 225, 0)), 0.0f, 0.05f);
}

// --- callbacks that change the service ----------------------------------------------------------

using TweenCallbacks = TweenFixture;

TEST_F(TweenCallbacks, TweenCreatedInACallbackStartsOnTheNextUpdate)
{
    TweenX(1.0f, 0.5f).OnComplete([&] { TweenY(10.0f, 1.0f); });
    Step(0.5f);
    EXPECT_EQ(m_x, 1.0f);
    EXPECT_EQ(m_y, 0.0f) << "the new tween did not take this frame's time";
    // The new tween had taken no time so far, so this step puts it half-way.
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
}

TEST_F(TweenCallbacks, ChainedFadesPulseForeverWithoutGrowingThePool)
{
    // Each completed fade starts the next one towards the other end.
    int fades = 0;
    // Declared before it is assigned, so that the lambda can refer to it and hand itself on to
    // each new fade.
    std::function<void()> next;
    next = [&]
    {
        ++fades;
        // The fade just finished left x at 0 or 1, so comparing with 0.5 picks the opposite end.
        TweenX(m_x > 0.5f ? 0.0f : 1.0f, 0.25f).OnComplete(next);
    };
    TweenX(1.0f, 0.25f).OnComplete(next);
    // Read while the first fade exists. If finished tweens did not free their slots, 40 fades
    // would push this up.
    const int capacity = m_tweens.Capacity();
    Step(0.05f, 200); // 10 s
    // Each fade takes 0.25 s, five frames of 0.05 s, and the next one starts counting on the
    // following frame, so 200 frames hold 40 fades.
    EXPECT_EQ(fades, 40);
    EXPECT_EQ(m_tweens.ActiveCount(), 1);
    EXPECT_EQ(m_tweens.Capacity(), capacity);
}

TEST_F(TweenCallbacks, ATweenMayKillItselfOrOthersFromItsCallbacks)
{
    int completed = 0;
    // The callback captures this variable by reference, so it has to exist before the tween and is
    // filled in by the assignment below.
    Tween self;
    self = TweenX(10.0f, 1.0f)
               .OnUpdate(
                   [&]
                   {
                       if (m_x >= 5.0f)
                       {
                           self.Kill();
                       }
                   });
    self.OnComplete([&] { ++completed; });
    Tween later = TweenY(10.0f, 1.0f);
    // It also drives m_x, but its 10 s delay outlasts the test, so it never writes to it.
    TweenX(0.0f, 1.0f).SetDelay(10.0f); // a bystander
    // Created after `later`, so in the first step `later` moves to 5 before this setter kills it.
    Tween killer = m_tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { later.Kill(); });
    (void)killer;

    Step(0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f) << "`later` advanced before the killer ran";
    Step(0.5f);
    EXPECT_FLOAT_EQ(m_x, 5.0f);
    EXPECT_FLOAT_EQ(m_y, 5.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenCallbacks, KillingATweenBeforeItsTurnKeepsItFromAdvancing)
{
    Tween victim;
    TweenX(10.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
    // Created second, so its turn comes after the tween whose callback kills it. It is skipped in
    // that same update and y stays at 0.
    victim = TweenY(10.0f, 1.0f);
    Step(0.5f);
    EXPECT_EQ(m_y, 0.0f);
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenCallbacks, KillTargetAndKillAllFromInsideACallback)
{
    int owner = 0;
    TweenY(10.0f, 1.0f).SetTarget(&owner);
    // The y tween was created first and has already moved to 5 in this step when the callback
    // kills it.
    TweenX(10.0f, 0.5f).OnComplete([&] { m_tweens.KillTarget(&owner); });
    Step(0.5f);
    EXPECT_FALSE(m_tweens.IsTweening(&owner));
    EXPECT_FLOAT_EQ(m_y, 5.0f);

    // KillAll also covers the tween whose callback is running, so the service has to cope with
    // losing it in the middle of its own update.
    TweenX(0.0f, 1.0f).OnUpdate([&] { m_tweens.KillAll(); });
    TweenY(0.0f, 1.0f);
    Step(0.5f);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, CompletionCallbackMayRestartItsOwnTween)
{
    int passes = 0;
    Tween t;
    t = TweenX(10.0f, 1.0f)
            .OnComplete(
                [&]
                {
                    // The first two completions restart the tween and the third does not.
                    // Auto-kill therefore has to be decided after the callback returns, or the
                    // restart would act on a dead tween.
                    if (++passes < 3)
                    {
                        t.Restart();
                    }
                });
    // Eight half-second steps are 4 s, one more than the three passes need, which shows that no
    // fourth pass begins.
    Step(0.5f, 8);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(t.IsActive()) << "auto-kill applies once it is left complete";
}

TEST_F(TweenCallbacks, ACallbackMayReplaceItself)
{
    int first = 0;
    int second = 0;
    Tween t = TweenX(10.0f, 1.0f).SetLoops(3);
    t.OnStepComplete(
        [&]
        {
            ++first;
            // This replaces the callback that is running at this moment, so the service must keep
            // the running one alive until it returns.
            t.OnStepComplete([&] { ++second; });
        });
    // The first pass ends with the original callback, the second and third with its replacement.
    Step(1.0f, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

} // namespace
} // namespace tw::test
