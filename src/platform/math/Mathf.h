#pragma once

#include <algorithm>
#include <cmath>

namespace tw
{

// Scalar helpers shared by the vector types.
struct Mathf
{
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;
    static constexpr float EPSILON = 1e-6f;

    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static bool Approximately(float a, float b)
    {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
    }
    // Angle in degrees wrapped into [0, 360).
    static float Repeat360(float degrees)
    {
        float r = std::fmod(degrees, 360.0f);
        if (r < 0.0f)
        {
            r += 360.0f;
        }
        return r >= 360.0f ? 0.0f : r;
    }
    // Shortest signed difference b - a in degrees, in (-180, 180].
    static float DeltaAngle(float a, float b)
    {
        float d = Repeat360(b - a);
        return d > 180.0f ? d - 360.0f : d;
    }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        if (std::fabs(target - current) <= maxDelta)
        {
            return target;
        }
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
};

} // namespace tw
