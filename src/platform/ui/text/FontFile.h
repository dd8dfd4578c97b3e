#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct hb_font_t;
struct FT_FaceRec_;

namespace tw
{

// One opened font file: its HarfBuzz font (for coverage and shaping, unhinted, in font units) and
// its FreeType face (for rasterising glyphs). Open returns null when the file is missing or not a
// font; the caller logs it.
class FontFile
{
public:
    static std::unique_ptr<FontFile> Open(const std::string& path, int faceIndex = 0);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::string& Path() const { return m_path; }
    hb_font_t* HbFont() const { return m_hbFont; }
    FT_FaceRec_* FtFace() const { return m_ftFace; }
    float UnitsPerEm() const { return m_unitsPerEm; }

    // The glyph the font maps `codepoint` to; false when it has none.
    bool Glyph(char32_t codepoint, std::uint32_t& glyph) const;
    bool Covers(char32_t codepoint) const
    {
        std::uint32_t glyph = 0;
        return Glyph(codepoint, glyph);
    }

    // Vertical metrics in em (ascender above the baseline positive, descender negative).
    float Ascender() const { return m_ascender; }
    float Descender() const { return m_descender; }
    float LineHeight() const { return m_lineHeight; }

private:
    FontFile() = default;

    std::string m_path;
    hb_font_t* m_hbFont = nullptr;
    FT_FaceRec_* m_ftFace = nullptr;
    float m_unitsPerEm = 1000.0f;
    float m_ascender = 0.8f, m_descender = -0.2f, m_lineHeight = 1.2f;
};

} // namespace tw
