/*
 * Makes the next smaller mip level of an sRGB image by averaging blocks of texels in linear light.
 * Colour bytes go through a lookup table to linear values, are summed and weighted, and are
 * converted back to sRGB; alpha is averaged as it is.
 */
#include "platform/render/TextureMips.h"

#include "platform/render/ColorSpace.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw
{
namespace
{

const std::array<float, 256>& LinearOfSrgb()
{
    // Built on the first call and shared by later ones, so each colour byte costs a lookup instead
    // of a conversion.
    static const std::array<float, 256> table = []
    {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
        {
            t[static_cast<std::size_t>(i)] = ColorSpace::ToLinear(static_cast<float>(i) / 255.0f);
        }
        return t;
    }();
    return table;
}

std::uint8_t ToByte(float unit)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

} // namespace

MipLevel HalfSizeSrgb(const std::uint8_t* rgba, int width, int height)
{
    const std::array<float, 256>& linear = LinearOfSrgb();
    MipLevel level;
    level.width = std::max(width / 2, 1);
    level.height = std::max(height / 2, 1);
    level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
    // A side of 1 has no second texel to read, so its span is 1. A 1x4 image becomes 1x2, each
    // texel the mean of 1 * 2 source texels with weight 0.5; a 5x3 image becomes 2x1 with weight
    // 0.25.
    const int spanX = width > 1 ? 2 : 1;
    const int spanY = height > 1 ? 2 : 1;
    const float weight = 1.0f / static_cast<float>(spanX * spanY);
    std::uint8_t* out = level.rgba.data();
    for (int y = 0; y < level.height; ++y)
    {
        for (int x = 0; x < level.width; ++x)
        {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < spanY; ++dy)
            {
                for (int dx = 0; dx < spanX; ++dx)
                {
                    const std::uint8_t* p =
                        rgba + (static_cast<std::size_t>(y * spanY + dy) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x * spanX + dx)) *
                                   4;
                    sum[0] += linear[p[0]];
                    sum[1] += linear[p[1]];
                    sum[2] += linear[p[2]];
                    sum[3] += static_cast<float>(p[3]) / 255.0f;
                }
            }
            for (int c = 0; c < 3; ++c)
            {
                *out++ = ToByte(ColorSpace::ToSrgb(sum[c] * weight));
            }
            *out++ = ToByte(sum[3] * weight);
        }
    }
    return level;
}

} // namespace tw
