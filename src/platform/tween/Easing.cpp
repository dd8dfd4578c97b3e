/*
 * Turns a curve and a time into progress, and converts between curves and their names. The public
 * evaluators clamp t to [0, 1] and pass it to one shared switch that works in double. Name and
 * TryParse share the NAMES table, whose index is the enum value. Nothing here keeps state between
 * calls.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw
{
namespace
{

constexpr double PI = 3.14159265358979323846;
constexpr double BACK_C1 = 1.70158;
constexpr double BACK_C2 = BACK_C1 * 1.525;
// One more than BACK_C1, so that InBack ends exactly at BACK_C3 - BACK_C1 = 1.
constexpr double BACK_C3 = BACK_C1 + 1.0;
constexpr double ELASTIC_C4 = 2.0 * PI / 3.0;
constexpr double ELASTIC_C5 = 2.0 * PI / 4.5;

// Indexed by the numeric value of Ease, so the order must match the enum. An enumerator added
// without a name here still compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<int>(Ease::NumEases)> NAMES = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

// Four parabolas with the same steepness, each shifted and raised so that neighbours meet at 1. At
// t = 2 / 2.75 the second piece gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one
// offset alone makes the curve jump.
double OutBounce(double t)
{
    constexpr double N1 = 7.5625;
    constexpr double D1 = 2.75;
    if (t < 1.0 / D1)
    {
        return N1 * t * t;
    }
    if (t < 2.0 / D1)
    {
        t -= 1.5 / D1;
        return N1 * t * t + 0.75;
    }
    if (t < 2.5 / D1)
    {
        t -= 2.25 / D1;
        return N1 * t * t + 0.9375;
    }
    t -= 2.625 / D1;
    return N1 * t * t + 0.984375;
}

// Expects t already clamped to [0, 1]: outside it the Circ curves would take the square root of a
// negative number.
double Evaluate(Ease ease, double t)
{
    switch (ease)
    {
    case Ease::Linear:
    case Ease::NumEases:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * PI / 2.0);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
        // The InOut power curves run the In curve at double speed and half height, then its mirror
        // image. Here t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
        // The leading factor is chosen so that both halves meet at 0.5.
        return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0 - std::pow(1.0 - t, 3.0);
    case Ease::InOutCubic:
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    case Ease::InQuart:
        return std::pow(t, 4.0);
    case Ease::OutQuart:
        return 1.0 - std::pow(1.0 - t, 4.0);
    case Ease::InOutQuart:
        return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
    case Ease::InQuint:
        return std::pow(t, 5.0);
    case Ease::OutQuint:
        return 1.0 - std::pow(1.0 - t, 5.0);
    case Ease::InOutQuint:
        return t < 0.5 ? 16.0 * std::pow(t, 5.0) : 1.0 - std::pow(-2.0 * t + 2.0, 5.0) / 2.0;
    case Ease::InExpo:
        // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
        // OutExpo pins its end for the same reason.
        return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
        return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t <= 0.0 || t >= 1.0)
        {
            return t <= 0.0 ? 0.0 : 1.0;
        }
        return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
        return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                       : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2.0)) + 1.0) / 2.0;
    case Ease::InBack:
        // Goes below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. Callers must
        // accept progress outside [0, 1].
        return BACK_C3 * t * t * t - BACK_C1 * t * t;
    case Ease::OutBack:
        return 1.0 + BACK_C3 * std::pow(t - 1.0, 3.0) + BACK_C1 * std::pow(t - 1.0, 2.0);
    case Ease::InOutBack:
        return t < 0.5
                   ? (std::pow(2.0 * t, 2.0) * ((BACK_C2 + 1.0) * 2.0 * t - BACK_C2)) / 2.0
                   : (std::pow(2.0 * t - 2.0, 2.0) * ((BACK_C2 + 1.0) * (2.0 * t - 2.0) + BACK_C2) + 2.0) /
                         2.0;
    case Ease::InElastic:
        // The decaying sine only comes close to its resting value at one end, so both ends are
        // returned exactly.
        if (t <= 0.0 || t >= 1.0)
        {
            return t <= 0.0 ? 0.0 : 1.0;
        }
        return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * ELASTIC_C4);
    case Ease::OutElastic:
        if (t <= 0.0 || t >= 1.0)
        {
            return t <= 0.0 ? 0.0 : 1.0;
        }
        return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * ELASTIC_C4) + 1.0;
    case Ease::InOutElastic:
        if (t <= 0.0 || t >= 1.0)
        {
            return t <= 0.0 ? 0.0 : 1.0;
        }
        return t < 0.5
                   ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * ELASTIC_C5)) / 2.0
                   : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * ELASTIC_C5)) / 2.0 +
                         1.0;
    case Ease::InBounce:
        // Derived from OutBounce by flipping time and value, so a change to the bounce shape
        // reaches all three Bounce curves.
        return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only by a value that is no enumerator; it then behaves as Linear.
    return t;
}

// Lower-case letters only, so that separators and case do not matter when names are compared.
bool EqualsLoose(std::string_view loose, std::string_view name)
{
    // Only `name` is lowered here; `loose` must already be lower case, as TryParse makes it.
    std::size_t i = 0;
    for (const char c : name)
    {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (i >= loose.size() || loose[i] != lower)
        {
            return false;
        }
        ++i;
    }
    // Rejects input that merely begins with the name: "inquadx" matches all 6 letters of InQuad
    // but has length 7.
    return i == loose.size();
}

} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    const double clamped = t < 0.0f ? 0.0 : (t > 1.0f ? 1.0 : static_cast<double>(t));
    return static_cast<float>(tw::Evaluate(ease, clamped));
}

double Easing::EvaluatePrecise(Ease ease, double t)
{
    return tw::Evaluate(ease, std::clamp(t, 0.0, 1.0));
}

std::string_view Easing::Name(Ease ease)
{
    const int i = static_cast<int>(ease);
    // The lower bound is tested before the cast to an unsigned index, where a negative value would
    // turn huge.
    return i >= 0 && i < static_cast<int>(Ease::NumEases) ? NAMES[static_cast<std::size_t>(i)] : "NumEases";
}

bool Easing::TryParse(std::string_view name, Ease& out)
{
    // Names are short; a fixed buffer keeps parsing free of allocations.
    std::array<char, 32> buffer{};
    std::size_t length = 0;
    for (const char c : name)
    {
        if (c == '-' || c == '_' || c == ' ')
        {
            continue;
        }
        // Separators are skipped before this test, so only kept characters count: the 33rd one
        // fails the parse instead of overrunning the buffer.
        if (length == buffer.size())
        {
            return false;
        }
        buffer[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view loose(buffer.data(), length);
    // The prefix is dropped only when something follows it, so "ease" alone stays whole and
    // matches no name.
    if (loose.size() > 4 && loose.substr(0, 4) == "ease")
    {
        loose.remove_prefix(4);
    }
    for (std::size_t i = 0; i < NAMES.size(); ++i)
    {
        if (EqualsLoose(loose, NAMES[i]))
        {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

} // namespace tw
