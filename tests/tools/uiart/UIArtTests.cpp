/*
 * Tests the generated UI sprite atlas by reading its pixels and its JSON description. The sheet is
 * built once in memory and shared; Find locates a sprite in it and At reads a pixel. On top of
 * these the tests check the layout, slicing borders, antialiasing and colour-blind patterns, and
 * that the asset build wrote the same description to disk. The last one draws the scan hint's
 * frames directly and follows the motion in them.
 */
#include "ARScanHintArt.h"
#include "UIArt.h"
#include "platform/ui/style/UILook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace tw::uiart
{
namespace
{

// Built on first use and then kept, so the tests share one sheet and must not depend on changing
// it.
const SpriteSheet& Sheet()
{
    static const SpriteSheet s_sheet = UIArt::Build();
    return s_sheet;
}

struct Rgba
{
    int r, g, b, a;
};

// Four bytes a pixel, row by row from the top: in a sheet 100 wide, pixel (3, 2) starts at (2 *
// 100 + 3) * 4 = 812. There is no range check, so callers stay inside a sprite's rect.
Rgba At(const SpriteSheet& sheet, int x, int y)
{
    const unsigned char* p = sheet.Rgba().data() + (static_cast<std::size_t>(y) * sheet.Width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Allows a difference of 2 in each channel, so rounding in the drawing does not count as a change
// of colour.
bool Same(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 &&
           std::abs(a.a - b.a) <= 2;
}

TEST(UIArt, TheSpriteListNamesEverySpriteInsideTheAtlas)
{
    const nlohmann::json json = nlohmann::json::parse(Sheet().Json());
    const int width = json.at("size").at(0), height = json.at("size").at(1);
    EXPECT_EQ(width, Sheet().Width());
    EXPECT_EQ(height, Sheet().Height());
    const char* required[] = {"Panel",       "PanelOutline",     "Button",     "ButtonPressed", "RoundButton",
                              "MedalBronze", "MedalSilver",      "MedalGold",  "MedalEmpty",    "Lock",
                              "Star",        "RedButton",        "BlueButton", "Shadow",        "Circle",
                              "Ring",        "GradientVertical", "Missing",    "FocusRing",     "White"};
    for (const char* name : required)
    {
        EXPECT_TRUE(json.at("sprites").contains(name)) << name;
    }
    std::vector<std::array<int, 4>> rects;
    for (const auto& [name, sprite] : json.at("sprites").items())
    {
        // Left, top, width and height in atlas pixels.
        const std::array<int, 4> rect = sprite.at("rect");
        const std::array<int, 4> border = sprite.at("border"); // left, bottom, right, top
        const std::array<float, 2> pivot = sprite.at("pivot");
        EXPECT_GE(rect[0], 0) << name;
        EXPECT_GE(rect[1], 0) << name;
        EXPECT_GT(rect[2], 0) << name;
        EXPECT_GT(rect[3], 0) << name;
        EXPECT_LE(rect[0] + rect[2], width) << name << " lies inside the atlas";
        EXPECT_LE(rect[1] + rect[3], height) << name << " lies inside the atlas";
        for (const int b : border)
        {
            EXPECT_GE(b, 0) << name;
        }
        EXPECT_LE(border[0] + border[2], rect[2]) << name << ": the left and right borders fit the width";
        EXPECT_LE(border[1] + border[3], rect[3]) << name << ": the bottom and top borders fit the height";
        EXPECT_TRUE(pivot[0] >= 0 && pivot[0] <= 1 && pivot[1] >= 0 && pivot[1] <= 1) << name;
        for (const std::array<int, 4>& other : rects)
        {
            // Two rects are apart when one ends before the other begins on either axis. Touching
            // is allowed: a sprite from 0 to 10 and one starting at 10 pass.
            const bool apart = rect[0] + rect[2] <= other[0] || other[0] + other[2] <= rect[0] ||
                               rect[1] + rect[3] <= other[1] || other[1] + other[3] <= rect[1];
            EXPECT_TRUE(apart) << name << " overlaps another sprite";
        }
        rects.push_back(rect);
    }
}

// Stretching a sliced sprite repeats its middle rows and columns, so they must all be alike:
// borders too small would stretch a rounded corner.
TEST(UIArt, SlicedSpritesStretchOnlyWhereTheyAreUniform)
{
    int sliced = 0;
    for (const SpriteSheet::Sprite& s : Sheet().Sprites())
    {
        const auto [l, b, r, t] = s.border;
        // A sprite without borders is not sliced, so it has no uniform part to check.
        if (l + b + r + t == 0)
        {
            continue;
        }
        ++sliced;
        const auto [x0, y0, w, h] = s.rect;
        EXPECT_TRUE(l + r < w || b + t < h) << s.name << " has a part that stretches";
        for (int y = 0; y < h; ++y)
        {
            // Column `l` is the first between the borders and serves as the reference. With a
            // width of 24 and borders of 10, columns 11 to 13 are compared with column 10.
            for (int x = l + 1; x < w - r; ++x)
            {
                ASSERT_TRUE(Same(At(Sheet(), x0 + x, y0 + y), At(Sheet(), x0 + l, y0 + y)))
                    << s.name << ": column " << x << " differs from column " << l << " at row " << y;
            }
        }
        // Rows count downwards, so the stretching part begins after the top border `t` and ends
        // before the bottom border `b`.
        for (int y = t + 1; y < h - b; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                ASSERT_TRUE(Same(At(Sheet(), x0 + x, y0 + y), At(Sheet(), x0 + x, y0 + t)))
                    << s.name << ": row " << y << " differs from row " << t << " at column " << x;
            }
        }
    }
    // Keeps the test from passing with nothing checked, should the borders go missing from the
    // sheet.
    EXPECT_GE(sliced, 5);
}

const SpriteSheet::Sprite& Find(const char* name)
{
    for (const SpriteSheet::Sprite& s : Sheet().Sprites())
    {
        if (s.name == name)
        {
            return s;
        }
    }
    // Throwing fails the running test with the missing name and spares callers a null check.
    throw std::runtime_error(name);
}

TEST(UIArt, EdgesAreAntialiasedAndCornersRounded)
{
    const SpriteSheet::Sprite& circle = Find("Circle");
    // The leftmost pixel of the middle row, where the outline only partly covers the pixel.
    const int cy = circle.rect[1] + circle.rect[3] / 2;
    const int edge = At(Sheet(), circle.rect[0], cy).a;
    EXPECT_GT(edge, 50) << "the circle's edge pixel is partly covered";
    EXPECT_LT(edge, 205);
    EXPECT_EQ(At(Sheet(), circle.rect[0] + circle.rect[2] / 2, cy).a, 255);
    const SpriteSheet::Sprite& panel = Find("Panel");
    EXPECT_EQ(At(Sheet(), panel.rect[0], panel.rect[1]).a, 0) << "the panel's corner is rounded off";
    EXPECT_EQ(At(Sheet(), panel.rect[0] + 48, panel.rect[1] + 48).a, 255);
    // Transparent texels carry the edge's colour, so filtering never darkens an edge.
    const Rgba corner = At(Sheet(), panel.rect[0], panel.rect[1]);
    // Out of 765, so the channels average above 200: the corner is fully transparent yet still
    // stores a light colour.
    EXPECT_GT(corner.r + corner.g + corner.b, 600);
}

// The RED control is marked with diagonal stripes and the BLUE one with dots, as the level's
// elements are, so colour-blind players tell them apart.
TEST(UIArt, ControlButtonsCarryTheElementsPatterns)
{
    // The share of sampled pixels that match the one 7 to the right and 7 up. Stripes along that
    // diagonal stay on the same colour, while dots often do not. Steps of 3 over an 80-pixel
    // square give 27 * 27 = 729 pairs.
    const auto diagonalAgreement = [](const SpriteSheet::Sprite& s)
    {
        // Half the width is used on both axes, so the face is taken as a square at the top of the
        // sprite.
        const int cx = s.rect[0] + s.rect[2] / 2, cy = s.rect[1] + s.rect[2] / 2;
        int same = 0, total = 0;
        for (int y = cy - 40; y < cy + 40; y += 3)
        {
            for (int x = cx - 40; x < cx + 40; x += 3)
            {
                same += Same(At(Sheet(), x, y), At(Sheet(), x + 7, y - 7)) ? 1 : 0;
                ++total;
            }
        }
        return static_cast<float>(same) / static_cast<float>(total);
    };
    // How often a line through the face changes between the mark and the base colour.
    const auto transitions = [](const SpriteSheet::Sprite& s, bool vertical)
    {
        const int cx = s.rect[0] + s.rect[2] / 2, cy = s.rect[1] + s.rect[2] / 2;
        std::vector<int> light;
        for (int k = -60; k <= 60; ++k)
        {
            const Rgba p = vertical ? At(Sheet(), cx, cy + k) : At(Sheet(), cx + k, cy);
            light.push_back(p.r + p.g + p.b);
        }
        // The threshold lies halfway between the darkest and lightest sums on the line, so it
        // needs no fixed colours: sums from 300 to 600 split at 450.
        const auto [lo, hi] = std::minmax_element(light.begin(), light.end());
        const int middle = (*lo + *hi) / 2;
        int count = 0;
        for (std::size_t k = 1; k < light.size(); ++k)
        {
            // A mark crossed from side to side counts twice, once going in and once coming out, so
            // the 4 required below means about two marks.
            count += (light[k] > middle) != (light[k - 1] > middle) ? 1 : 0;
        }
        return count;
    };
    const SpriteSheet::Sprite& red = Find("RedButton");
    const SpriteSheet::Sprite& blue = Find("BlueButton");
    const Rgba redCentre = At(Sheet(), red.rect[0] + 96, red.rect[1] + 96);
    const Rgba blueCentre = At(Sheet(), blue.rect[0] + 96, blue.rect[1] + 96);
    EXPECT_GT(redCentre.r, redCentre.b + 60);
    EXPECT_GT(blueCentre.b, blueCentre.r + 60);
    EXPECT_GT(diagonalAgreement(red), 0.8f) << "stripes run along the diagonal";
    EXPECT_GE(transitions(red, false), 4) << "and cross a horizontal line";
    EXPECT_LT(diagonalAgreement(blue), 0.8f) << "dots do not";
    EXPECT_GE(transitions(blue, false), 4) << "dots cross a row";
    EXPECT_GE(transitions(blue, true), 4) << "and a column";
}

TEST(UIArt, TheBuildWritesTheSheetTheToolDraws)
{
    // Opened in binary mode so the text is compared byte for byte. The PNG below is only checked
    // for being there.
    std::ifstream in(std::string(TUMBLEWORKS_BINARY_ASSETS) + "/UI/Sprites.json", std::ios::binary);
    ASSERT_TRUE(in) << "the asset build draws UI/Sprites.json";
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Sheet().Json());
    std::ifstream png(std::string(TUMBLEWORKS_BINARY_ASSETS) + "/UI/Sprites.png", std::ios::binary);
    EXPECT_TRUE(png);
}

// The AR setup's scanning hint: the phone sweeps across the floor and back, it finds more points
// as it goes, and the floor shows as found by its last frames.
TEST(UIArt, TheScanHintFramesSweepTheFloorAndFindIt)
{
    // Two measurements per frame: the mean x of the phone's white pixels, which gives its
    // position, and the number of accent-coloured pixels.
    std::vector<float> phoneX;
    std::vector<int> accentPixels;
    for (int i = 0; i < ARScanHintArt::FRAMES; ++i)
    {
        // Find throws if the frame is missing from the atlas, so this checks its presence as well
        // as its width.
        EXPECT_EQ(Find(ARScanHintArt::FrameName(i).c_str()).rect[2], ARScanHintArt::WIDTH) << "in the atlas";
        const SpriteImage frame = ARScanHintArt::Frame(i);
        float sumX = 0;
        int white = 0;
        int accent = 0;
        for (int y = 0; y < frame.Height(); ++y)
        {
            for (int x = 0; x < frame.Width(); ++x)
            {
                const Color c = frame.Pixel(x, y); // premultiplied
                // Only nearly opaque pixels are compared, since premultiplied colour is darkened
                // wherever alpha is lower.
                if (c.a > 0.99f && c.r > 0.95f && c.g > 0.95f && c.b > 0.95f)
                {
                    sumX += static_cast<float>(x), ++white; // the phone's white body
                }
                const Color a = UILook::ACCENT;
                if (c.a > 0.99f && std::abs(c.r - a.r) < 0.02f && std::abs(c.g - a.g) < 0.02f &&
                    std::abs(c.b - a.b) < 0.02f)
                {
                    ++accent; // found points and, once found, the floor's outline
                }
            }
        }
        // Also guards the division below, as a frame without white pixels ends the test here.
        ASSERT_GT(white, 100) << "frame " << i << " shows the phone";
        phoneX.push_back(sumX / static_cast<float>(white));
        accentPixels.push_back(accent);
    }
    const auto [left, right] = std::minmax_element(phoneX.begin(), phoneX.end());
    EXPECT_GT(*right - *left, 80.0f) << "the phone sweeps across most of the floor";
    // If frame 0 has the phone at x = 200, frame 3 must have it between 240 and 280, and frame 9
    // left of 160.
    EXPECT_LT(phoneX[3], phoneX[0] + 80.0f);
    EXPECT_GT(phoneX[3], phoneX[0] + 40.0f) << "first to the right";
    EXPECT_LT(phoneX[9], phoneX[0] - 40.0f) << "then to the left";
    EXPECT_GT(accentPixels[8], accentPixels[3]) << "the way back over the left half finds more";
    EXPECT_EQ(accentPixels.front(), 0) << "the loop starts with nothing found";
    EXPECT_GT(accentPixels.back(), 3 * accentPixels[3]) << "the whole floor lights up at the end";
}

} // namespace
} // namespace tw::uiart
