/*
 * Rasterises distance-function shapes into a float image and converts the result to bytes. Each
 * Fill composites over what earlier calls left, so the order of calls is the order of layers, back
 * to front. Pixels stay premultiplied through Fill and Blur, which lets both add and scale whole
 * colours; StraightRgba divides the alpha out at the end and leaves the image unchanged.
 */
#include "SpriteImage.h"

#include <algorithm>
#include <cmath>

namespace tw::uiart
{

SpriteImage::SpriteImage(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Color::Clear())
{
}

void SpriteImage::Fill(const Distance& shape, const Paint& paint)
{
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance becomes coverage over one pixel: -0.5 or less is full, 0 on the edge is
            // half, +0.5 or more is none.
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage <= 0)
            {
                continue;
            }
            const Color c = paint(px, py);
            const float a = c.a * coverage;
            Color& dst = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            // Premultiplied "over". White at half coverage on a clear pixel stores 0.5 in all four
            // channels.
            dst = Color(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
        }
    }
}

void SpriteImage::Fill(const Distance& shape, const Color& color)
{
    Fill(shape, [&](float, float) { return color; });
}

// Sigma must be above zero, since the weights divide by its square.
void SpriteImage::Blur(float sigma)
{
    // Three sigmas hold nearly all of the curve: sigma 8 gives radius 24 and 49 weights.
    const int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
    {
        kernel[static_cast<std::size_t>(i + radius)] =
            std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        sum += kernel[static_cast<std::size_t>(i + radius)];
    }
    // Weights that sum to 1 leave evenly coloured areas unchanged.
    for (float& k : kernel)
    {
        k /= sum;
    }
    std::vector<Color> temp(m_pixels.size());
    const auto pass = [&](const std::vector<Color>& src, std::vector<Color>& dst, int dx, int dy)
    {
        for (int y = 0; y < m_height; ++y)
        {
            for (int x = 0; x < m_width; ++x)
            {
                Color acc = Color::Clear();
                for (int i = -radius; i <= radius; ++i)
                {
                    const int sx = x + i * dx, sy = y + i * dy;
                    // Samples outside the image count as clear and their weight is not shared out
                    // again, so content touching the border fades there.
                    if (sx >= 0 && sy >= 0 && sx < m_width && sy < m_height)
                    {
                        acc = acc + src[static_cast<std::size_t>(sy) * m_width + sx] *
                                        kernel[static_cast<std::size_t>(i + radius)];
                    }
                }
                dst[static_cast<std::size_t>(y) * m_width + x] = acc;
            }
        }
    };
    // Across into temp, then down into the image. A pass cannot work in place, because it would
    // read neighbours it had already blurred.
    pass(m_pixels, temp, 1, 0);
    pass(temp, m_pixels, 0, 1);
}

// Does no range check: x and y must lie inside the image.
Color SpriteImage::Pixel(int x, int y) const
{
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

std::vector<unsigned char> SpriteImage::StraightRgba() const
{
    const std::size_t count = m_pixels.size();
    std::vector<Color> straight(count, Color::Clear());
    std::vector<bool> known(count, false);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Color& p = m_pixels[i];
        // Below this alpha the division would magnify rounding noise, so the pixel takes its
        // colour from its neighbours instead.
        if (p.a > 1e-4f)
        {
            straight[i] = Color(p.r / p.a, p.g / p.a, p.b / p.a, p.a);
            known[i] = true;
        }
    }
    // Dilation carries the edge colour into all of the transparent surroundings.
    for (bool grew = true; grew;)
    {
        grew = false;
        // Growth is recorded in a copy, so each round adds a ring one pixel wide whatever the scan
        // order. The loop ends once a round adds nothing, which for a wholly clear image is the
        // first.
        std::vector<bool> next = known;
        for (int y = 0; y < m_height; ++y)
        {
            for (int x = 0; x < m_width; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y) * m_width + x;
                if (known[i])
                {
                    continue;
                }
                Color acc = Color::Clear();
                int n = 0;
                for (int oy = -1; oy <= 1; ++oy)
                {
                    for (int ox = -1; ox <= 1; ++ox)
                    {
                        const int sx = x + ox, sy = y + oy;
                        const std::size_t j = static_cast<std::size_t>(sy) * m_width + sx;
                        if (sx >= 0 && sy >= 0 && sx < m_width && sy < m_height && known[j])
                        {
                            acc = acc + straight[j];
                            ++n;
                        }
                    }
                }
                if (n > 0)
                {
                    straight[i] = Color(acc.r / n, acc.g / n, acc.b / n, 0);
                    next[i] = true;
                    grew = true;
                }
            }
        }
        known = std::move(next);
    }
    std::vector<unsigned char> bytes(count * 4);
    const auto byte = [](float v)
    {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t i = 0; i < count; ++i)
    {
        bytes[i * 4 + 0] = byte(straight[i].r);
        bytes[i * 4 + 1] = byte(straight[i].g);
        bytes[i * 4 + 2] = byte(straight[i].b);
        // Alpha comes from the image itself, so the dilated colours stay invisible.
        bytes[i * 4 + 3] = byte(m_pixels[i].a);
    }
    return bytes;
}

} // namespace tw::uiart
