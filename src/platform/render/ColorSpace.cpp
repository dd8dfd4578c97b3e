/*
 * Converts colour channels with the piecewise sRGB curve: linear near black, a power above.
 */
#include "platform/render/ColorSpace.h"

#include <cmath>

namespace tw
{

float ColorSpace::ToLinear(float c)
{
    if (c <= 0.04045f)
    {
        return c / 12.92f;
    }
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ColorSpace::ToSrgb(float c)
{
    // Negatives become 0; values above 1 are not clamped.
    if (c <= 0.0f)
    {
        return 0.0f;
    }
    if (c <= 0.0031308f)
    {
        return c * 12.92f;
    }
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

} // namespace tw
