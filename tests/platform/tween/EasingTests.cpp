/*
 * Checks the easing curves and the parsing of their names. A table of single points pins down each
 * curve's shape, while loops over the enum check rules that hold for whole groups of curves. These
 * loops cast integers to Ease, so they depend on the enum being contiguous, ending in NumEases,
 * and keeping its families in a fixed order.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

struct EasePoint
{
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions, not from our implementation.
const EasePoint EASE_POINTS[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
    {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(Easing, CurvesPassThroughKnownPoints)
{
    // InOutQuad shows why some curves have a point in each half: at 0.25 it is 2 * 0.25^2 = 0.125,
    // while at 0.75 the second branch gives 1 - 2 * 0.25^2 = 0.875.
    for (const EasePoint& p : EASE_POINTS)
    {
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-5f)
            << Easing::Name(p.ease) << " at t = " << p.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime)
{
    // NumEases serves as the count, so a curve added before it is covered here without any change.
    for (int i = 0; i < static_cast<int>(Ease::NumEases); ++i)
    {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << Easing::Name(ease);
        // Compared exactly, unlike the end points above: a time outside 0 to 1 must give the very
        // result of the nearest bound.
        EXPECT_EQ(Easing::Evaluate(ease, -2.0f), Easing::Evaluate(ease, 0.0f)) << Easing::Name(ease);
        EXPECT_EQ(Easing::Evaluate(ease, 3.0f), Easing::Evaluate(ease, 1.0f)) << Easing::Name(ease);
    }
}

TEST(Easing, InAndOutCurvesMirrorEachOther)
{
    // out(t) = 1 - in(1 - t) for every family.
    for (int i = static_cast<int>(Ease::InSine); i < static_cast<int>(Ease::NumEases); i += 3)
    {
        // The step of three relies on each family being declared as In, Out, InOut, starting at
        // InSine. Linear comes before that and has no partner; a curve inserted out of this
        // pattern would pair the wrong ones.
        const auto in = static_cast<Ease>(i);
        const auto out = static_cast<Ease>(i + 1);
        for (const float t : {0.1f, 0.37f, 0.5f, 0.8f})
        {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-5f)
                << Easing::Name(in) << " / " << Easing::Name(out) << " at " << t;
        }
    }
}

TEST(Easing, NamesRoundTripAndParseInEveryCommonSpelling)
{
    for (int i = 0; i < static_cast<int>(Ease::NumEases); ++i)
    {
        const auto ease = static_cast<Ease>(i);
        // No name parses to NumEases, so a TryParse that returned true without writing its output
        // would be caught.
        Ease parsed = Ease::NumEases;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(ease), parsed)) << Easing::Name(ease);
        EXPECT_EQ(parsed, ease);
    }
    struct Spelling
    {
        const char* text;
        Ease ease;
    };
    // Together these show that letter case, hyphens, underscores, spaces and a leading "ease" do
    // not matter.
    for (const Spelling& s : {Spelling{"out-quad", Ease::OutQuad}, Spelling{"easeInOutBack", Ease::InOutBack},
                              Spelling{"EASE_OUT_SINE", Ease::OutSine},
                              Spelling{"in out quad", Ease::InOutQuad}, Spelling{"linear", Ease::Linear}})
    {
        Ease parsed = Ease::NumEases;
        EXPECT_TRUE(Easing::TryParse(s.text, parsed)) << s.text;
        EXPECT_EQ(parsed, s.ease) << s.text;
    }
}

TEST(Easing, UnknownNamesAreRejectedAndLeaveTheOutputAlone)
{
    // The near misses include a bare prefix, a family without a direction, a doubled direction and
    // one letter too many, so neither a partial match nor a longer text may be accepted.
    for (const char* text :
         {"", "ease", "OutQuadd", "Quad", "InOutOutQuad", "out-quad-please-and-a-long-tail"})
    {
        // Starts as a real curve, so that overwriting it on failure would show.
        Ease parsed = Ease::InBounce;
        EXPECT_FALSE(Easing::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, Ease::InBounce) << text;
    }
}

} // namespace
} // namespace tw
