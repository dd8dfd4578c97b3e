/*
 * Reads single pixels out of a tightly packed RGBA8 image and saves the whole image as a PNG
 * through stb_image_write.
 */
#include "platform/render/PixelBuffer.h"

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tw
{

Color PixelBuffer::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return Color::Clear();
    }
    // Data does no range check of its own, so the test above must come first.
    const std::uint8_t* p = Data(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool PixelBuffer::WritePng(const std::filesystem::path& path) const
{
    // The writer reads height rows of width * 4 bytes, so a shorter vector would be read past its
    // end; a 2x2 image needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    {
        Log::Error(Concat(path.string(), ": no image to write"));
        return false;
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
    {
        Log::Error(Concat(path.string(), ": cannot write PNG"));
        return false;
    }
    return true;
}

} // namespace tw
