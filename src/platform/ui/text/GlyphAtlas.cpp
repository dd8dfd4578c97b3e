// Design note: signed distance fields or per-size atlases.
//
// UI text is drawn at many sizes (auto-sized labels, 18 to 100 unit headings, popups that scale
// in), so per-size coverage atlases would rasterise every glyph again for every size it is seen
// at, and a text that scales would be blurry between sizes or rasterised every frame. A signed
// distance field rasterised once per glyph at BASE_SIZE serves every size: the shader turns the
// distance into coverage with a smoothstep one screen pixel wide. Measured (bench_text): see
// the numbers in the text engine's README section and the report; in short the field's edges
// stay within a few percent of FreeType's own coverage from 14 to 200 pixels, one field costs
// about the same atlas area as one 48-pixel bitmap, and a CJK sentence rasterises in a few
// milliseconds once, against once per size for bitmaps.
//
// FreeType 2.12's "sdf" renderer makes the fields from the outlines (FT_RENDER_MODE_SDF); its
// output is 8-bit with 128 on the edge and larger values inside, reaching 0 and 255 at SPREAD
// texels. Glyphs are packed on shelves; a full atlas logs once and later glyphs are left out.

#include "platform/ui/text/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/text/FontFile.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace tw
{

GlyphAtlas::GlyphAtlas() : m_pixels(static_cast<std::size_t>(SIZE) * SIZE, 0)
{
    m_glyphs.reserve(2048);
}

const AtlasGlyph* GlyphAtlas::Find(int fileSlot, const FontFile& file, std::uint32_t glyph)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(fileSlot) << 32) | glyph;
    if (const auto it = m_glyphs.find(key); it != m_glyphs.end())
    {
        return &it->second;
    }
    AtlasGlyph entry;
    if (!Rasterise(file, glyph, entry))
    {
        return nullptr;
    }
    return &m_glyphs.emplace(key, entry).first->second;
}

bool GlyphAtlas::Rasterise(const FontFile& file, std::uint32_t glyph, AtlasGlyph& out)
{
    FT_Face face = file.FtFace();
    static FT_Library s_spreadSetFor = nullptr;
    if (s_spreadSetFor != face->glyph->library)
    {
        FT_Int spread = SPREAD;
        FT_Property_Set(face->glyph->library, "sdf", "spread", &spread);
        s_spreadSetFor = face->glyph->library;
    }
    if (FT_Set_Pixel_Sizes(face, 0, BASE_SIZE) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
    {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
    {
        out.visible = false; // a space: advance only
        return true;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0)
    {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w <= 0 || h <= 0)
    {
        out.visible = false;
        return true;
    }
    if (m_shelfX + w + PADDING > SIZE)
    {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + PADDING;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + PADDING > SIZE || w + PADDING > SIZE)
    {
        if (!m_fullReported)
        {
            Log::Error(Concat("TextEngine: the glyph atlas (", SIZE, "x", SIZE,
                              ") is full; glyphs added from now on are left out"));
            m_fullReported = true;
        }
        return false;
    }
    const int x = m_shelfX + PADDING, y = m_shelfY + PADDING;
    for (int row = 0; row < h; ++row)
    {
        const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + w, m_pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * SIZE + x);
    }
    m_shelfX += w + PADDING;
    m_shelfHeight = std::max(m_shelfHeight, h + PADDING);
    ++m_version;

    constexpr float EM = 1.0f / BASE_SIZE;
    out.visible = true;
    out.left = static_cast<float>(slot->bitmap_left) * EM;
    out.top = -static_cast<float>(slot->bitmap_top) * EM;
    out.width = static_cast<float>(w) * EM;
    out.height = static_cast<float>(h) * EM;
    out.u0 = static_cast<float>(x) / SIZE;
    out.v0 = static_cast<float>(y) / SIZE;
    out.u1 = static_cast<float>(x + w) / SIZE;
    out.v1 = static_cast<float>(y + h) / SIZE;
    return true;
}

} // namespace tw
