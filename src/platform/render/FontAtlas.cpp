/*
 * Rasterises glyphs on demand and packs them into one coverage image, row after row. The first
 * lookup that misses its cache opens the font through Ready, then sets the pixel size on the
 * shared FreeType face, which holds one size at a time. Find copies the rendered bitmap to the
 * current shelf and caches its box, so later lookups skip FreeType. The version number rises
 * whenever the pixels change, which tells a holder of the texture to upload again.
 */
#include "platform/render/FontAtlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tw
{

// Owns the FreeType handles. The face goes before the library it came from, and null checks let a
// half-opened one be destroyed.
struct FontAtlas::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        if (face)
        {
            FT_Done_Face(face);
        }
        if (library)
        {
            FT_Done_FreeType(library);
        }
    }
};

FontAtlas::FontAtlas()
{
    if (const char* env = std::getenv("TUMBLEWORKS_FONT"))
    {
        m_searchPaths.emplace_back(env);
    }
    m_searchPaths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    m_searchPaths.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
    m_searchPaths.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    m_searchPaths.emplace_back("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf");
    m_glyphs.reserve(512);
    m_metrics.reserve(16);
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::SetSearchPaths(std::vector<std::string> paths)
{
    m_searchPaths = std::move(paths);
}

bool FontAtlas::Ready()
{
    // The font is tried once, and a failure is remembered too, so a missing font is neither
    // searched for nor logged on every query.
    if (m_tried)
    {
        return m_face != nullptr;
    }
    m_tried = true;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0)
    {
        Log::Error("FontAtlas: FreeType does not start; text is not drawn");
        return false;
    }
    for (const std::string& path : m_searchPaths)
    {
        if (FT_New_Face(face->library, path.c_str(), 0, &face->face) == 0)
        {
            m_fontPath = path;
            break;
        }
        // Null after the loop means that no path opened.
        face->face = nullptr;
    }
    if (!face->face)
    {
        std::string tried;
        for (const std::string& path : m_searchPaths)
        {
            tried += tried.empty() ? path : ", " + path;
        }
        Log::Error(Concat("FontAtlas: no font found (tried ", tried.empty() ? "nothing" : tried,
                          "; set TUMBLEWORKS_FONT); text is not drawn"));
        return false;
    }
    m_face = std::move(face);
    m_pixels.assign(static_cast<std::size_t>(SIZE) * SIZE, 0);
    // SolidU and SolidV point at the corner shared by these four texels, so even a filtered read
    // gives full coverage. The shelf starts at x 4, clear of them.
    for (int y = 0; y < 2; ++y)
    {
        m_pixels[static_cast<std::size_t>(y) * SIZE] = 255;
        m_pixels[static_cast<std::size_t>(y) * SIZE + 1] = 255;
    }
    ++m_version;
    return true;
}

// Needs an open face, so callers check Ready first. The size is recorded only on success, and a
// failed one is tried again.
bool FontAtlas::SelectSize(int pixelSize)
{
    if (m_selectedSize == pixelSize)
    {
        return true;
    }
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        return false;
    }
    m_selectedSize = pixelSize;
    return true;
}

FontAtlas::LineMetrics FontAtlas::Metrics(int pixelSize)
{
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    if (const auto it = m_metrics.find(pixelSize); it != m_metrics.end())
    {
        return it->second;
    }
    if (!Ready() || !SelectSize(pixelSize))
    {
        return {};
    }
    const FT_Size_Metrics& m = m_face->face->size->metrics;
    // FreeType gives these in 1/64 pixel: an ascender of 1216 is 19 pixels.
    LineMetrics metrics{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.height) / 64.0f};
    m_metrics.emplace(pixelSize, metrics);
    return metrics;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint, int pixelSize)
{
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    // Size in the high 32 bits, codepoint in the low: 'A' (65) at 16 pixels is 0x1000000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (const auto it = m_glyphs.find(key); it != m_glyphs.end())
    {
        return &it->second;
    }
    // Failures are not cached, so the next lookup of the same glyph tries again.
    if (!Ready() || !SelectSize(pixelSize) || FT_Load_Char(m_face->face, codepoint, FT_LOAD_RENDER) != 0)
    {
        return nullptr;
    }
    const FT_GlyphSlot slot = m_face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    Glyph glyph;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // A glyph without a bitmap, such as a space, keeps only its advance and takes no atlas room.
    if (w > 0 && h > 0)
    {
        // One texel of space around each glyph keeps filtering from bleeding between them.
        if (m_shelfX + w + 1 > SIZE)
        {
            m_shelfX = 1;
            // The next shelf starts one texel below the tallest glyph of this one: a shelf at 0
            // with height 20 is followed by one at 21.
            m_shelfY += m_shelfHeight + 1;
            m_shelfHeight = 0;
        }
        // Only this glyph is refused; a smaller one may still fit later, so the atlas is not
        // closed.
        if (m_shelfY + h + 1 > SIZE || w + 2 > SIZE)
        {
            if (!m_fullReported)
            {
                Log::Error(Concat("FontAtlas: the glyph atlas is full; some text at ", pixelSize,
                                  " pixels is left out"));
                m_fullReported = true;
            }
            return nullptr;
        }
        for (int row = 0; row < h; ++row)
        {
            // Rows are pitch bytes apart, which can differ from the width, so they are copied one
            // by one.
            const std::uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::copy(src, src + w,
                      m_pixels.begin() + static_cast<std::ptrdiff_t>(m_shelfY + row) * SIZE + m_shelfX);
        }
        glyph.left = static_cast<float>(slot->bitmap_left);
        // FreeType measures the top upwards from the baseline and the box has y down: 12 above
        // becomes -12.
        glyph.top = -static_cast<float>(slot->bitmap_top);
        glyph.width = static_cast<float>(w);
        glyph.height = static_cast<float>(h);
        glyph.u0 = static_cast<float>(m_shelfX) / SIZE;
        glyph.v0 = static_cast<float>(m_shelfY) / SIZE;
        glyph.u1 = static_cast<float>(m_shelfX + w) / SIZE;
        glyph.v1 = static_cast<float>(m_shelfY + h) / SIZE;
        m_shelfX += w + 1;
        m_shelfHeight = std::max(m_shelfHeight, h);
        ++m_version;
    }
    // Growth of an unordered_map does not move its elements, so pointers handed out earlier stay
    // valid as glyphs are added.
    return &m_glyphs.emplace(key, glyph).first->second;
}

} // namespace tw
