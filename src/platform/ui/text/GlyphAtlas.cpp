// Design note: distance fields, and which rasteriser makes them.
//
// UI text is drawn at many sizes (auto-sized labels, 18 to 100 unit headings, popups that scale
// in). Per-size coverage atlases are exact at the sizes they hold, but rasterise every glyph again
// for each size it is seen at, and a text between sizes is either blurry (the nearest size scaled)
// or rasterised anew every frame while it scales. A signed distance field rasterised once per glyph
// at BASE_SIZE serves every size: the shader turns distance into coverage with a ramp one screen
// pixel wide. bench_text measures the choice (best of five, this machine, Release):
//
//                                   outline SDF  bitmap SDF   our transform  same, 2x  bitmaps
//   CJK sentence (15 glyphs), ms    47 (FT sdf)  26 (FT bsdf) 1.2            3.7       0.06 per size
//   error vs FreeType at 18 px      1.7 %        1.4 %        2.6 %          2.3 %     0 (4.4 % from 48 px)
//                 at 100 px         0.7 %        0.8 %        1.2 %          1.1 %     0 (5.8 % from 48 px)
//   atlas, a line of each language  300 k texels, every size                         728 k for six sizes
//
// FreeType 2.12's own distance renderers ("sdf" from outlines, "bsdf" from bitmaps) are accurate but
// take 2-3 ms per CJK glyph: a Chinese screen would stall for a tenth of a second. So fields are
// made here from FreeType's antialiased coverage at BASE_SIZE by an exact Euclidean distance
// transform (DistanceField), forty times faster, within about one percent more error (unbiased:
// strokes keep their weight), and still better than any scaled bitmap above 12 pixels. Working
// from a bitmap twice as large gains little for three times the cost, so the transform works at
// BASE_SIZE.
//
// Glyphs are packed on shelves and stay. A 2048-texel atlas holds about 1100 CJK fields; when a
// text needs a glyph that no longer fits, the engine clears the atlas and lays that text out
// again, and the atlas generation tells every other text to do the same.

#include "platform/ui/text/GlyphAtlas.h"

#include "platform/ui/text/FontFile.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tw
{

GlyphAtlas::GlyphAtlas(int size) : m_pixels(static_cast<std::size_t>(size) * size), m_size(size)
{
    m_glyphs.reserve(2048);
}

void GlyphAtlas::Clear()
{
    m_glyphs.clear();
    m_pixels.Clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_full = false;
    ++m_version;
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
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0)
    {
        out.visible = false;
        return true;
    }
    m_field.Build(bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                  SPREAD, m_fieldTexels);
    const int w = static_cast<int>(bitmap.width) + 2 * SPREAD, h = static_cast<int>(bitmap.rows) + 2 * SPREAD;
    if (m_shelfX + w + PADDING > m_size)
    {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + PADDING;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + PADDING > m_size || w + PADDING > m_size)
    {
        m_full = true;
        return false;
    }
    const int x = m_shelfX + PADDING, y = m_shelfY + PADDING;
    for (int row = 0; row < h; ++row)
    {
        const std::uint8_t* src = m_fieldTexels.data() + static_cast<std::ptrdiff_t>(row) * w;
        std::copy(src, src + w, m_pixels.Data() + static_cast<std::ptrdiff_t>(y + row) * m_size + x);
    }
    m_shelfX += w + PADDING;
    m_shelfHeight = std::max(m_shelfHeight, h + PADDING);
    ++m_version;

    constexpr float EM = 1.0f / BASE_SIZE;
    out.visible = true;
    out.left = static_cast<float>(slot->bitmap_left - SPREAD) * EM;
    out.top = -static_cast<float>(slot->bitmap_top + SPREAD) * EM;
    out.width = static_cast<float>(w) * EM;
    out.height = static_cast<float>(h) * EM;
    const float texel = 1.0f / static_cast<float>(m_size);
    out.u0 = static_cast<float>(x) * texel;
    out.v0 = static_cast<float>(y) * texel;
    out.u1 = static_cast<float>(x + w) * texel;
    out.v1 = static_cast<float>(y + h) * texel;
    return true;
}

} // namespace tw
