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

    // Reads a PNG (or any format stb_image knows). Logs "path: what is wrong" and returns null on
    // failure.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    // Decodes an image held in memory; `name` is used in the error message.
    static std::shared_ptr<Texture> Decode(const std::uint8_t* data, std::size_t size,
                                           const std::string& name);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    TextureFilter Filter() const { return m_filter; }
    void SetFilter(TextureFilter filter);
    bool Repeat() const { return m_repeat; }
    void SetRepeat(bool repeat);

    virtual bool IsRenderTexture() const { return false; }

    std::uint32_t Version() const { return m_version; }
    const GpuSlot& Gpu() const { return m_gpu; }

protected:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    TextureFilter m_filter = TextureFilter::Trilinear;
    bool m_repeat = true;
    std::uint32_t m_version = 1;
    GpuSlot m_gpu;
};

} // namespace tw
