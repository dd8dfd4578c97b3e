/*
 * Converts coverage bytes to distance bytes in three stages. Build seeds two grids of squared
 * distances, one for each side of the edge, runs Transform over both, then subtracts their roots
 * and maps the result to 0..255. Transform hands columns and then rows to Transform1D through the
 * shared scratch arrays, so those must be sized first and one object cannot serve two threads at
 * once.
 */
#include "platform/ui/text/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{
// Finite on purpose: the difference of two true infinities would be NaN in the crossing formula.
// Crossings stay within about half this value, so -INF lies below them all.
constexpr float INF = 1e20f;
}

void DistanceField::Build(const std::uint8_t* coverage, int width, int height, int pitch, int spread,
                          std::vector<std::uint8_t>& out, int supersample)
{
    const int ss = std::max(supersample, 1);
    // With width 21, supersample 2 and spread 6, pad is 12 cells and w rounds 45 up to 46, giving
    // 23 output texels.
    const int pad = spread * ss;
    // The grid is padded to whole output texels.
    const int w = (width + 2 * pad + ss - 1) / ss * ss, h = (height + 2 * pad + ss - 1) / ss * ss;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Squared distances to the nearest inside (m_outside) and outside (m_inside) point.
    m_outside.assign(cells, INF);
    // Every cell starts as outside, so the padding and pixels of zero coverage need no write
    // below.
    m_inside.assign(cells, 0.0f);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float a = static_cast<float>(coverage[y * pitch + x]) / 255.0f;
            const std::size_t i = static_cast<std::size_t>(y + pad) * w + static_cast<std::size_t>(x + pad);
            if (a >= 1.0f)
            {
                m_outside[i] = 0;
                m_inside[i] = INF;
            }
            else if (a > 0.0f)
            {
                // The edge crosses this pixel: half covered puts it through the centre.
                const float outside = std::max(0.0f, 0.5f - a), inside = std::max(0.0f, a - 0.5f);
                // Coverage 0.25 seeds 0.0625 outside and 0 inside; 0.75 does the reverse.
                m_outside[i] = outside * outside;
                m_inside[i] = inside * inside;
            }
        }
    }
    const int longest = std::max(w, h);
    m_f.resize(static_cast<std::size_t>(longest));
    m_d.resize(static_cast<std::size_t>(longest));
    m_v.resize(static_cast<std::size_t>(longest));
    // One entry more than the others, because Transform1D writes the end of the last interval at
    // z[k + 1].
    m_z.resize(static_cast<std::size_t>(longest) + 1);
    Transform(m_outside, w, h);
    Transform(m_inside, w, h);
    // Each output texel averages the signed distances of its ss x ss grid cells.
    const int ow = w / ss, oh = h / ss;
    out.resize(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh));
    // Averages the ss * ss cells and maps pad cells to half the range, so spread must be at least
    // 1. With spread 6 and no supersampling, 3 texels outside gives 0.5 - 3/12 = 0.25, stored as
    // 64.
    const float scale = 0.5f / static_cast<float>(pad) / static_cast<float>(ss * ss);
    for (int oy = 0; oy < oh; ++oy)
    {
        for (int ox = 0; ox < ow; ++ox)
        {
            float sum = 0;
            for (int sy = 0; sy < ss; ++sy)
            {
                for (int sx = 0; sx < ss; ++sx)
                {
                    const std::size_t i =
                        static_cast<std::size_t>(oy * ss + sy) * w + static_cast<std::size_t>(ox * ss + sx);
                    sum += std::sqrt(m_outside[i]) - std::sqrt(m_inside[i]); // > 0 outside
                }
            }
            const float v = std::clamp(0.5f - sum * scale, 0.0f, 1.0f);
            out[static_cast<std::size_t>(oy) * ow + ox] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    }
    m_width = ow;
    m_height = oh;
}

// Squared distances add per axis, so two 1D passes suffice: a point 4 rows and 3 columns away
// gives 16 after the columns and 25 after the rows.
void DistanceField::Transform(std::vector<float>& grid, int width, int height)
{
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0; y < height; ++y)
        {
            m_f[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y) * width + x];
        }
        Transform1D(height);
        for (int y = 0; y < height; ++y)
        {
            grid[static_cast<std::size_t>(y) * width + x] = m_d[static_cast<std::size_t>(y)];
        }
    }
    for (int y = 0; y < height; ++y)
    {
        float* row = grid.data() + static_cast<std::size_t>(y) * width;
        std::copy(row, row + width, m_f.begin());
        Transform1D(width);
        std::copy(m_d.begin(), m_d.begin() + width, row);
    }
}

// The lower envelope of the parabolas (q - p)^2 + f(p): m_d[q] = min over p of them.
void DistanceField::Transform1D(int n)
{
    float* f = m_f.data();
    float* z = m_z.data();
    int* v = m_v.data();
    const auto intersection = [&](int q, int p)
    {
        // Where the two parabolas meet. Equal heights at 0 and 4 meet at 2; raising the one at 4
        // by 8 moves it to 3.
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    // Parabola v[k] is the lowest from z[k] to z[k + 1].
    int k = 0;
    v[0] = 0;
    z[0] = -INF;
    z[1] = INF;
    for (int q = 1; q < n; ++q)
    {
        float s = intersection(q, v[k]);
        while (s <= z[k]) // z[0] is -INF, so this stops at the first parabola
        {
            // The new parabola undercuts this one from the start of its interval, so it is lowest
            // nowhere and is dropped.
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = INF;
    }
    // Since q only grows, k never steps back, which keeps the scan linear.
    k = 0;
    for (int q = 0; q < n; ++q)
    {
        while (z[k + 1] < static_cast<float>(q))
        {
            ++k;
        }
        m_d[static_cast<std::size_t>(q)] = static_cast<float>((q - v[k]) * (q - v[k])) + f[v[k]];
    }
}

} // namespace tw
