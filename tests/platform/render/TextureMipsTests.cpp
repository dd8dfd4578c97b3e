#include "platform/render/TextureMips.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

std::vector<std::uint8_t> Texels(std::initializer_list<std::uint8_t> rgbaValues)
{
    return rgbaValues;
}

TEST(TextureMipsTest, HalvesInLinearLightAndSizesLikeGl)
{
    // Black and white average to half the light, which sRGB writes as 188, not 128; alpha
    // averages as it is.
    const auto checker = Texels({0, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 0, 0, 0, 255});
    const MipLevel grey = HalfSizeSrgb(checker.data(), 2, 2);
    ASSERT_EQ(grey.width, 1);
    ASSERT_EQ(grey.height, 1);
    EXPECT_EQ(grey.rgba, Texels({188, 188, 188, 128}));

    // A flat colour stays exactly itself.
    const std::vector<std::uint8_t> flat(4 * 4 * 4, 77);
    const MipLevel same = HalfSizeSrgb(flat.data(), 4, 4);
    EXPECT_EQ(same.rgba, std::vector<std::uint8_t>(2 * 2 * 4, 77));

    struct Size
    {
        int width, height, halfWidth, halfHeight;
    };
    for (const Size s : {Size{3, 3, 1, 1}, Size{5, 2, 2, 1}, Size{1, 4, 1, 2}, Size{7, 1, 3, 1}})
    {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.width * s.height * 4), 200);
        const MipLevel half = HalfSizeSrgb(pixels.data(), s.width, s.height);
        EXPECT_EQ(half.width, s.halfWidth) << s.width << "x" << s.height;
        EXPECT_EQ(half.height, s.halfHeight) << s.width << "x" << s.height;
        EXPECT_EQ(half.rgba,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(s.halfWidth * s.halfHeight * 4), 200))
            << s.width << "x" << s.height;
    }

    // A side of 1 averages along the other side only: a column of black over white.
    const auto column = Texels({0, 0, 0, 255, 255, 255, 255, 255});
    EXPECT_EQ(HalfSizeSrgb(column.data(), 1, 2).rgba, Texels({188, 188, 188, 255}));
}

} // namespace
} // namespace tw
