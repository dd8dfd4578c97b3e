/*
 * A colour value type whose arithmetic works channel by channel, alpha included, and does not
 * clamp, so results may leave [0, 1].
 */
#pragma once

#include "platform/math/Mathf.h"

namespace tw
{

// RGBA, linear floats, usually in [0, 1].
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Differs from a default-constructed Color, which is opaque black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Scales alpha too: White() * 0.5f is half transparent. Follow with WithAlpha to dim a colour
    // but keep its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Exact float comparison, without tolerance.
    constexpr bool operator==(const Color&) const = default;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(const Color& x, const Color& y, float t)
    {
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }
    // Extrapolates outside 0..1: from Black to White, t = 1.5 gives 1.5 in r, g and b, where Lerp
    // stops at 1.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
    // Colour of a black body at `kelvin` (1000-40000 K), normalised so the brightest channel is 1.
    static Color FromTemperature(float kelvin);
};

} // namespace tw
