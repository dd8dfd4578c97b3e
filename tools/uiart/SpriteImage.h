#pragma once

#include "platform/math/Color.h"

#include <functional>
#include <vector>

namespace tw::uiart
{

// A sprite being drawn: premultiplied RGBA floats, rows from the top, pixel centres at +0.5.
// Shapes are given as signed distance functions in pixels (negative inside), so their coverage
// is analytic: one pixel of ramp across every edge, at any size.
class SpriteImage
{
public:
    using Distance = std::function<float(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>; // straight alpha

    SpriteImage(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Composites `paint` over the image where `shape` covers it.
    void Fill(const Distance& shape, const Paint& paint);
    void Fill(const Distance& shape, const Color& color);
    // A separable Gaussian blur of the whole image (soft shadows).
    void Blur(float sigma);

    // Straight-alpha RGBA bytes. Fully transparent pixels take the colour of their nearest covered
    // neighbours, so filtering at a sprite's edge never darkens it.
    std::vector<unsigned char> StraightRgba() const;
    Color Pixel(int x, int y) const; // premultiplied

private:
    int m_width, m_height;
    std::vector<Color> m_pixels;
};

} // namespace tw::uiart
