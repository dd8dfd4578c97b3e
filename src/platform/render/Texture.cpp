#include "platform/render/Texture.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace tw
{

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
{
    SetPixels(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes)
    {
        Log::Error(Concat(path.string(), ": cannot open file"));
        return nullptr;
    }
    return Decode(bytes->data(), bytes->size(), path.string());
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    int w = 0, h = 0, channels = 0;
    // GL wants the first row at the bottom.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels)
    {
        Log::Error(Concat(name, ": cannot decode image (", stbi_failure_reason(), ")"));
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels,
                                   pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        Log::Error(
            Concat("Texture: ", rgba.size(), " bytes do not make a ", width, "x", height, " RGBA image"));
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    ++m_version;
}

void Texture::SetFilter(TextureFilter filter)
{
    m_filter = filter;
    ++m_version;
}

void Texture::SetRepeat(bool repeat)
{
    m_repeat = repeat;
    ++m_version;
}

} // namespace tw
