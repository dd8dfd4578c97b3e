/*
 * Opens one font file twice, through FreeType for rasterising and through HarfBuzz for glyph
 * lookup and metrics, and keeps both handles in one object. Open releases what it has acquired on
 * each early failure; once the object exists, its destructor owns both.
 */
#include "platform/ui/text/FontFile.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace tw
{

namespace
{
// One FreeType library for every face; FreeType faces of one library are used from one thread.
FT_Library SharedLibrary()
{
    // The initialiser runs once, so a failed start leaves null for good and every later Open
    // returns null.
    static FT_Library s_library = []
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
        {
            return static_cast<FT_Library>(nullptr);
        }
        return library;
    }();
    return s_library;
}
} // namespace

std::unique_ptr<FontFile> FontFile::Open(const std::string& path, int faceIndex)
{
    FT_Library library = SharedLibrary();
    if (!library || path.empty())
    {
        return nullptr;
    }
    FT_Face ftFace = nullptr;
    // A font with bitmaps only opens but is not scalable, which leaves a live face to release.
    if (FT_New_Face(library, path.c_str(), faceIndex, &ftFace) != 0 || !FT_IS_SCALABLE(ftFace))
    {
        if (ftFace)
        {
            FT_Done_Face(ftFace);
        }
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob)
    {
        FT_Done_Face(ftFace);
        return nullptr;
    }
    // The same face index as for FreeType, so that glyph numbers found here fit the other face.
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    // The face holds its own reference to the blob, as the font does to the face, so destroying
    // the font later frees the whole chain.
    hb_blob_destroy(blob);
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_ot_font_set_funcs(font);

    std::unique_ptr<FontFile> file(new FontFile());
    file->m_path = path;
    file->m_hbFont = font;
    file->m_ftFace = ftFace;
    // At least 1, as the metrics are divided by it.
    file->m_unitsPerEm = static_cast<float>(std::max<FT_UShort>(ftFace->units_per_EM, 1));
    // Font units: hb's default scale is the em size, so positions come out in font units.
    hb_font_extents_t extents{};
    // If the font gives no extents, the defaults in the class stay. The descender is negative, so
    // 800, -200 and a gap of 90 at 1000 units make a line height of 1.09.
    if (hb_font_get_h_extents(font, &extents))
    {
        file->m_ascender = static_cast<float>(extents.ascender) / file->m_unitsPerEm;
        file->m_descender = static_cast<float>(extents.descender) / file->m_unitsPerEm;
        file->m_lineHeight =
            static_cast<float>(extents.ascender - extents.descender + extents.line_gap) / file->m_unitsPerEm;
    }
    return file;
}

FontFile::~FontFile()
{
    if (m_hbFont)
    {
        hb_font_destroy(m_hbFont);
    }
    if (m_ftFace)
    {
        FT_Done_Face(m_ftFace);
    }
}

bool FontFile::Glyph(char32_t codepoint, std::uint32_t& glyph) const
{
    hb_codepoint_t g = 0;
    // On failure the caller's `glyph` is left untouched.
    if (!hb_font_get_nominal_glyph(m_hbFont, codepoint, &g))
    {
        return false;
    }
    glyph = g;
    return true;
}

} // namespace tw
