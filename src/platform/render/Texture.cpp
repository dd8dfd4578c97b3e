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

#include <atomic>
#include <cstring>

namespace tw
{

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
{
    SetPixels(width, height, std::move(rgba));
}

std::uint64_t Texture::NextId()
{
    static std::atomic<std::uint64_t> s_next{1};
    return s_next++;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes)
    {
        Log::Error(Concat(path.string(), ": cannot open file"));
        return nullptr;
    }
    auto texture = Decode(bytes->data(), bytes->size(), path.string());
    if (texture)
    {
        texture->m_source = path;
    }
    return texture;
}

const std::vector<std::uint8_t>& Texture::Pixels() const
{
    if (m_released)
    {
        m_released = false;
        const std::shared_ptr<Texture> again = Load(m_source);
        if (again && again->m_width == m_width && again->m_height == m_height)
        {
            m_pixels = std::move(again->m_pixels);
        }
        else if (again)
        {
            Log::Error(
                Concat(m_source.string(), ": the image changed size since it was loaded; it is left out"));
        }
    }
    return m_pixels;
}

void Texture::ReleasePixelsAfterUpload()
{
    m_releaseAfterUpload = !m_source.empty();
}

void Texture::Uploaded() const
{
    if (m_releaseAfterUpload && !m_released)
    {
        m_released = true;
        std::vector<std::uint8_t>().swap(m_pixels);
    }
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
    m_released = false;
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
