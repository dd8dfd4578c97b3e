#pragma once

#include "platform/core/ZeroedBuffer.h"
#include "platform/ui/text/DistanceField.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace tw
{

class FontFile;

// A glyph in the atlas: its box relative to the pen on the baseline, in em (y down, so `top` is
// negative above the baseline), covering the whole distance field, and its texels (0..1, v down).
// Glyphs without ink (spaces) are not visible and have no texels.
struct AtlasGlyph
{
    float left = 0, top = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;
};

// The single-channel atlas of signed distance fields every UI text samples (design note in
// GlyphAtlas.cpp). Glyphs are added on first use and stay. Main thread only.
class GlyphAtlas
{
public:
    static constexpr int DEFAULT_SIZE = 2048; // texels along a side
    static constexpr int BASE_SIZE = 48;      // pixels per em the fields are rasterised at
    static constexpr int SPREAD = 6;          // texels from the edge at which the field reaches 0 or 1
    static constexpr int PADDING = 1;         // empty texels between neighbouring fields

    explicit GlyphAtlas(int size = DEFAULT_SIZE);

    // The glyph `glyph` of `file` (registered under `fileSlot`), rasterised on first call. Null
    // when it cannot be rasterised or does not fit; Full() then says which.
    const AtlasGlyph* Find(int fileSlot, const FontFile& file, std::uint32_t glyph);
    // True once a glyph did not fit, until Clear.
    bool Full() const { return m_full; }
    // Forgets every glyph and empties the texels (the version changes).
    void Clear();

    int Size() const { return m_size; }

    // Glyphs fill it from its first row on; the rows after theirs read as zeros and take no memory.
    std::span<const std::uint8_t> Pixels() const { return m_pixels.Bytes(); }
    std::uint32_t Version() const { return m_version; }
    // Texels holding glyphs so far (packing included), for measurements.
    std::int64_t UsedTexels() const { return static_cast<std::int64_t>(m_shelfY + m_shelfHeight) * m_size; }
    int GlyphCount() const { return static_cast<int>(m_glyphs.size()); }

private:
    bool Rasterise(const FontFile& file, std::uint32_t glyph, AtlasGlyph& out);

    DistanceField m_field;
    std::vector<std::uint8_t> m_fieldTexels;
    std::unordered_map<std::uint64_t, AtlasGlyph> m_glyphs;
    ZeroedBuffer m_pixels;
    std::uint32_t m_version = 1;
    int m_size;
    bool m_full = false;
    // Shelf packing: fields fill rows left to right; a row is as tall as its tallest field.
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

} // namespace tw
