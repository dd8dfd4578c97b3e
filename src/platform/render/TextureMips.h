#pragma once

#include <cstdint>
#include <vector>

namespace tw
{

// One level of a texture's mip chain: RGBA8 with sRGB colour and linear alpha, as textures hold.
struct MipLevel
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The level below `rgba`: half the size (rounded down, at least 1), each texel the average of the
// 2x2 texels over it in linear light (an odd last row or column is left out, as GL sizes levels;
// a side of 1 averages along the other only). Built on the processor so that no blit shader has
// to be compiled for it: a software rasteriser compiles one on every launch.
MipLevel HalfSizeSrgb(const std::uint8_t* rgba, int width, int height);

} // namespace tw
