#pragma once

#include "platform/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw
{

// RGBA8 pixels read back from a render target, rows top-down (as image files store them).
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Pixel (x, y) with y counted from the top; transparent black outside the image.
    Color At(int x, int y) const;
    const std::uint8_t* Data(int x, int y) const
    {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    // Writes a PNG; logs "path: what is wrong" and returns false on failure.
    bool WritePng(const std::filesystem::path& path) const;
};

} // namespace tw
