#pragma once

#include "platform/render/GpuResource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw
{

enum class TextureFilter
{
    Point,
    Bilinear,
    Trilinear,
    NumFilters
};

// An RGBA8 image in sRGB, rows bottom-up as GL takes them. A RenderTexture is a Texture whose
// pixels live only on the GPU.
class Texture
{
public:
    Texture() = default;
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    virtual ~Texture() = default;

    // A raw image (RAW_EXTENSION): RAW_MAGIC, its width and height as little-endian 32-bit
    // numbers, then width x height RGBA8 pixels with rows bottom-up, as GL takes them. Nothing to
    // decode: an upload reads the pixels straight from the file.
    static constexpr const char* RAW_EXTENSION = ".rgba";
    static constexpr char RAW_MAGIC[9] = "TWRGBA01";

    // Reads a PNG (or any format stb_image knows), or only the size of a raw image, whose pixels
    // are read when an upload wants them and released after it (ReleasePixelsAfterUpload). Logs
    // "path: what is wrong" and returns null on failure.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // Decodes an image held in memory; `name` is used in the error message.
    static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size,
                                           const std::string& name);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels to upload. A texture whose pixels went with an upload (ReleasePixelsAfterUpload),
    // or a raw image not yet read, reads its file here; when the file has gone or changed, that is
    // logged and the pixels are none.
    const std::vector<std::uint8_t>& Pixels() const;
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // For a texture read from a file (Load): once a renderer has uploaded it (Uploaded), the CPU
    // copy is freed, and the file gives the pixels again should another upload want them (a second
    // GL context, an evicted cache slot). A large atlas then takes its memory once, on the GPU.
    // Textures made in code keep their pixels.
    void ReleasePixelsAfterUpload();
    // The renderers' call once the pixels are on the GPU.
    void Uploaded() const;
    // Whether the CPU copy is held now.
    bool HoldsPixels() const { return !m_released; }
    // Unique to this texture object: a cache key that a texture made where a freed one was does
    // not share.
    std::uint64_t Id() const { return m_id; }

    TextureFilter Filter() const { return m_filter; }
    void SetFilter(TextureFilter filter);
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool repeat);

    virtual bool IsRenderTexture() const { return false; }

    std::uint32_t Version() const { return m_version; }
    const GpuSlot& Gpu() const { return m_gpu; }

protected:
    static std::uint64_t NextId();

    int m_width = 0;
    int m_height = 0;
    mutable std::vector<std::uint8_t> m_pixels; // empty while released
    std::filesystem::path m_source;             // the file it was read from, if any
    bool m_releaseAfterUpload = false;
    mutable bool m_released = false;
    std::uint64_t m_id = NextId();
    TextureFilter m_filter = TextureFilter::Trilinear;
    bool m_repeat = true;
    std::uint32_t m_version = 1;
    GpuSlot m_gpu;
};

} // namespace tw
