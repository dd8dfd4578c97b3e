#pragma once

#include <cstdint>
#include <vector>

namespace tw
{

// Turns an antialiased coverage bitmap into a signed distance field, by the exact Euclidean
// distance transform of Felzenszwalb and Huttenlocher in linear time, with the edge placed inside
// partly covered pixels by their coverage (as Mapbox's TinySDF does); from a supersampled bitmap,
// each field texel averages the distances of the pixels it covers. The field is `spread` texels
// larger than the bitmap on every side; it holds 128 on the edge, more inside, and reaches 0 and
// 255 at `spread` texels from the edge. Keeps its scratch buffers between calls.
class DistanceField
{
public:
    // coverage: width x height bytes, rows `pitch` bytes apart, `supersample` times the field's
    // resolution. out: Width() x Height() bytes, rows from the top: the bitmap with `spread` field
    // texels around it, (width / supersample + 2 spread) rounded up along each side.
    void Build(const std::uint8_t* coverage, int width, int height, int pitch, int spread,
               std::vector<std::uint8_t>& out, int supersample = 1);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void Transform(std::vector<float>& grid, int width, int height);
    void Transform1D(int n);

    std::vector<float> m_outside, m_inside;
    std::vector<float> m_f, m_d, m_z;
    std::vector<int> m_v;
    int m_width = 0, m_height = 0;
};

} // namespace tw
