/*
 * Holds an image's pixels on the CPU until a renderer has uploaded them, and can read them again
 * from the source file afterwards. Load either decodes a whole file or, for a raw image, records
 * only its size and starts in the released state. Pixels() turns a released texture back into a
 * held one, and Uploaded() releases it again where that was asked for. Both are const yet change
 * mutable members without a lock, so one texture must not go through them on two threads at once.
 */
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
#include <fstream>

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

namespace
{
constexpr std::size_t RAW_HEADER_SIZE = 16;

// Builds the value from the highest byte down, so the result does not depend on the processor's
// byte order: bytes 0, 1, 0, 0 give 256. The unsigned cast keeps a byte above 127 from being
// sign-extended into the upper bits.
std::uint32_t ReadLittle32(const char* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

// A raw image's size from its header; false, with `error` set, when the file is not one.
bool ReadRawHeader(std::ifstream& file, int& width, int& height, std::string& error)
{
    char header[RAW_HEADER_SIZE] = {};
    if (!file.read(header, RAW_HEADER_SIZE) || std::memcmp(header, Texture::RAW_MAGIC, 8) != 0)
    {
        error = "not a raw RGBA image (no header)";
        return false;
    }
    const std::uint32_t w = ReadLittle32(header + 8), h = ReadLittle32(header + 12);
    // The real length must equal what the header promises: a 2x2 image is exactly 16 + 2 * 2 * 4 =
    // 32 bytes. The limit of 16384 a side keeps the pixels within 2^30 bytes, and a failed tellg
    // gives -1, which as an unsigned number matches no accepted size.
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(file.tellg());
    if (w == 0 || h == 0 || w > 16384 || h > 16384 ||
        size != RAW_HEADER_SIZE + static_cast<std::uint64_t>(w) * h * 4)
    {
        error = Concat("the header's ", w, "x", h, " does not match the file's ", size, " bytes");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // Leaves the file at the first pixel, where Pixels() goes on reading.
    file.seekg(static_cast<std::streamoff>(RAW_HEADER_SIZE));
    return true;
}
} // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path)
{
    if (path.extension() == RAW_EXTENSION)
    {
        // Only the size is read now: the pixels come from the file when an upload wants them, and
        // go again after it.
        std::ifstream file(path, std::ios::binary);
        int width = 0, height = 0;
        std::string error = "cannot open file";
        if (!file || !ReadRawHeader(file, width, height, error))
        {
            Log::Error(Concat(path.string(), ": ", error));
            return nullptr;
        }
        auto texture = std::make_shared<Texture>();
        texture->m_width = width;
        texture->m_height = height;
        texture->m_source = path;
        // Released from the start, so the first call of Pixels() reads the file.
        texture->m_released = true;
        texture->m_releaseAfterUpload = true;
        return texture;
    }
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
    if (!m_released)
    {
        return m_pixels;
    }
    // Cleared before the read, so a failure is logged once and later calls return the empty
    // vector, until an Uploaded() that releases puts the texture back in the released state.
    m_released = false;
    if (m_source.extension() == RAW_EXTENSION)
    {
        std::ifstream file(m_source, std::ios::binary);
        int width = 0, height = 0;
        std::string error = "cannot open file";
        if (file && ReadRawHeader(file, width, height, error))
        {
            if (width != m_width || height != m_height)
            {
                error = "the image changed size since it was loaded; it is left out";
            }
            else
            {
                m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
                if (file.read(reinterpret_cast<char*>(m_pixels.data()),
                              static_cast<std::streamsize>(m_pixels.size())))
                {
                    return m_pixels;
                }
                m_pixels.clear();
                error = "cannot read the pixels";
            }
        }
        Log::Error(Concat(m_source.string(), ": ", error));
        return m_pixels;
    }
    // Decodes into a temporary texture and takes only its pixels; this object's id, version,
    // filter and GPU slot stay as they were.
    const std::shared_ptr<Texture> again = Load(m_source);
    if (again && again->m_width == m_width && again->m_height == m_height)
    {
        m_pixels = std::move(again->m_pixels);
    }
    else if (again)
    {
        Log::Error(Concat(m_source.string(), ": the image changed size since it was loaded; it is left out"));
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
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<std::uint8_t>().swap(m_pixels);
    }
}

std::shared_ptr<Texture> Texture::Decode(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    int w = 0, h = 0, channels = 0;
    // GL wants the first row at the bottom.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file holds, so w * h * 4 bytes come
    // back; `channels` receives the file's own count.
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

// A byte count that does not fit the size leaves the old image and version untouched; in the
// constructor that means a 0x0 texture without pixels.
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
