#pragma once

#include "platform/ui/text/TextShaper.h"

#include <cstdint>
#include <vector>

namespace tw
{

// One line of shaped glyphs: [first, end) of the shaper's glyphs, its width in em without the
// spaces that hang at its end.
struct TextLine
{
    std::uint32_t first = 0, end = 0;
    float width = 0;
};

// Greedy line breaking of shaped text: a line ends at an explicit newline, or before the glyph
// that would pass the width, at the last break opportunity (after a space, between CJK
// characters); a word longer than a whole line is split where it overflows. Reuses its storage.
class TextLineBreaker
{
public:
    TextLineBreaker() { m_lines.reserve(16); }

    // maxWidth in em; 0 or less never wraps. False when some word had to be split.
    bool Break(const std::vector<ShapedGlyph>& glyphs, float maxWidth);
    const std::vector<TextLine>& Lines() const { return m_lines; }
    float WidestLine() const { return m_widest; }

private:
    void Emit(const std::vector<ShapedGlyph>& glyphs, std::uint32_t first, std::uint32_t end);

    std::vector<TextLine> m_lines;
    float m_widest = 0;
};

} // namespace tw
