#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct hb_buffer_t;

namespace tw
{

class FontFile;

// One glyph of shaped text, in em (multiply by the font size), and where a line may break.
struct ShapedGlyph
{
    std::uint32_t glyph = 0;
    int file = -1; // the font's slot in the engine (the atlas key)
    float advance = 0, xOffset = 0, yOffset = 0;
    std::uint32_t cluster = 0; // byte offset of the glyph's characters in the text
    bool space = false;        // a breaking space: hangs past the line's end
    bool breakBefore = false;  // a line may start with this glyph
    bool hardBreak = false;    // an explicit newline, not a glyph
    bool hidden = false;       // a control character: advance only, no ink (no font draws them)
};

// The fonts a text may be drawn with, first choice first.
struct FontChoice
{
    const FontFile* const* files = nullptr;
    const int* slots = nullptr;
    int count = 0;
};

// Splits text into runs by the first font of a stack that has each character (marks stay with
// their base, spaces and punctuation with the text around them), shapes each run with HarfBuzz
// (kerning, ligatures) and marks line-break opportunities. Reuses its storage: shaping allocates
// only while the text is longer than any before it.
class TextShaper
{
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Replaces Glyphs() with the shaped `utf8`; returns how many characters no font has.
    int Shape(std::string_view utf8, const FontChoice& fonts);
    const std::vector<ShapedGlyph>& Glyphs() const { return m_glyphs; }

private:
    void ShapeRun(std::string_view text, std::size_t start, std::size_t end, const FontChoice& fonts,
                  int choice);
    void MarkBreaks(std::string_view text, std::size_t firstGlyph, std::size_t paragraphStart);

    hb_buffer_t* m_buffer = nullptr;
    std::vector<ShapedGlyph> m_glyphs;
};

} // namespace tw
