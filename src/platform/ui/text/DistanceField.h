#pragma once

#include <cstdint>
#include <vector>

namespace tw
{

// Turns an antialiased coverage bitmap into a signed distance field, by the exact Euclidean
// distance transform of Felzenszwalb and Huttenlocher in linear time, with the edge placed inside
// partly covered pixels by their coverage (as Mapbox's TinySDF does). The field is `spread` texels
// larger than the bitmap on every side; it holds 128 on the edge, more inside, and reaches 0 and
// 255 at `spread` texels from the edge. Keeps its scratch buffers between calls.
class DistanceField
{
public:
    // coverage: width x height bytes, rows `pitch` bytes apart. out: (width + 2 spread) x
    // (height + 2 spread) bytes, rows from the top.
    void Build(const std::uint8_t* coverage, int width, int height, int pitch, int spread,
               std::vector<std::uint8_t>& out);

private:
    void Transform(std::vector<float>& grid, int width, int height);
    void Transform1D(int n);

    std::vector<float> m_outside, m_inside;
    std::vector<float> m_f, m_d, m_z;
    std::vector<int> m_v;
};

} // namespace tw
