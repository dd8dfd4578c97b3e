#pragma once

#include "platform/math/Color.h"

namespace tw
{

// sRGB transfer function. Authored colours are sRGB; lighting happens in linear space.
struct ColorSpace
{
    static float ToLinear(float c);
    static float ToSrgb(float c);
    // Alpha is left as it is.
    static Color ToLinear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }
    static Color ToSrgb(const Color& c) { return {ToSrgb(c.r), ToSrgb(c.g), ToSrgb(c.b), c.a}; }
};

} // namespace tw
