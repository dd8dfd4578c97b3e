#pragma once

#include <string_view>

namespace tw
{

// The standard easing curves. Each maps normalised time t in [0, 1] to progress, 0 at t = 0 and
// 1 at t = 1; Back and Elastic overshoot in between.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    NumEases
};

class Easing
{
public:
    // Progress of `ease` at time t; t outside [0, 1] is clamped. NumEases reads as Linear.
    static float Evaluate(Ease ease, float t);
    // The same in double precision, for long timelines whose times must land exactly.
    static double EvaluatePrecise(Ease ease, double t);

    // "OutQuad" style name; "NumEases" for an out-of-range value.
    static std::string_view Name(Ease ease);

    // Accepts the name in any case, with or without separators and an "ease" prefix:
    // "OutQuad", "out-quad", "easeOutQuad" and "EASE_OUT_QUAD" all name Ease::OutQuad.
    // Returns false and leaves `out` unchanged for anything else.
    static bool TryParse(std::string_view name, Ease& out);
};

} // namespace tw
