#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw
{

// Glyphs of one font, rasterised by FreeType on first use into an 8-bit coverage atlas that the
// backend keeps as a texture. The font is the first file of the search list that opens: by default
// $TUMBLEWORKS_FONT, then DejaVu Sans where Debian's fonts-dejavu-core and other distributions put
// it. When none opens, the first use logs one error and every later query answers "not ready", so
// text is skipped and play goes on. Glyphs stay until the atlas is full; a glyph that no longer fits
// is logged once and left out. Looking up a glyph that is already there allocates nothing.
// Main thread only.
class FontAtlas
{
public:
    static constexpr int SIZE = 1024; // texels along a side
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 256;

    // A glyph's box from the pen position on the baseline (pixels, y down) and its place in the
    // atlas (0..1, v down from the first row).
    struct Glyph
    {
        float left = 0, top = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct LineMetrics
    {
        float ascender = 0; // baseline below the line's top
        float lineHeight = 0;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Replaces the files tried, in order; takes effect if no font has been opened yet.
    void SetSearchPaths(std::vector<std::string> paths);
    // Opens the font on first call; false when no file of the search list is a font.
    bool Ready();
    const std::string& FontPath() const { return m_fontPath; }

    // Pixel sizes are clamped to MIN_PIXEL_SIZE..MAX_PIXEL_SIZE. Null when the font is not ready or
    // the glyph does not fit.
    const Glyph* Find(char32_t codepoint, int pixelSize);
    LineMetrics Metrics(int pixelSize);

    // Atlas coverage, SIZE x SIZE bytes, rows from the top; the version changes with every glyph
    // added. The top-left 2x2 texels are fully covered, for solid rectangles.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::uint32_t Version() const { return m_version; }
    float SolidU() const { return 1.0f / SIZE; }
    float SolidV() const { return 1.0f / SIZE; }

private:
    struct Face;
    bool SelectSize(int pixelSize);

    std::vector<std::string> m_searchPaths;
    std::string m_fontPath;
    std::unique_ptr<Face> m_face;
    bool m_tried = false;
    bool m_fullReported = false;
    int m_selectedSize = 0;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<int, LineMetrics> m_metrics;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_version = 1;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    int m_shelfX = 4, m_shelfY = 0, m_shelfHeight = 4;
};

} // namespace tw
