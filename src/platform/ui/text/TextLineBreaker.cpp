/*
 * Splits shaped glyphs into lines in one pass, remembering the latest break opportunity and the
 * pen position there. An overflowing line is closed at that point, or inside the word if there is
 * none. Lines and widest width are replaced on every call.
 */
#include "platform/ui/text/TextLineBreaker.h"

#include <algorithm>

namespace tw
{

bool TextLineBreaker::Break(const std::vector<ShapedGlyph>& glyphs, float maxWidth)
{
    m_lines.clear();
    m_widest = 0;
    if (glyphs.empty())
    {
        return true;
    }
    // A thousandth of an em of slack, so a text measured at a box's exact width fits in it.
    const float limit = maxWidth > 0 ? maxWidth + 1e-3f : 0.0f;
    bool whole = true;
    const auto count = static_cast<std::uint32_t>(glyphs.size());
    std::uint32_t lineStart = 0;
    std::uint32_t lastBreak = 0; // 0: none on this line (a line never breaks before its first glyph)
    float x = 0, xAtBreak = 0;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const ShapedGlyph& g = glyphs[k];
        if (g.hardBreak)
        {
            Emit(glyphs, lineStart, k);
            lineStart = k + 1;
            lastBreak = 0;
            x = 0;
            continue;
        }
        if (g.breakBefore && k > lineStart)
        {
            lastBreak = k;
            xAtBreak = x;
        }
        // Spaces do not trigger a wrap; they hang past the edge.
        if (limit > 0 && !g.space && k > lineStart && x + g.advance > limit)
        {
            if (lastBreak > lineStart)
            {
                Emit(glyphs, lineStart, lastBreak);
                lineStart = lastBreak;
                // Keeps the width of the glyphs carried over. With 1 em advances and width 4, "ab
                // cd" overflows at d, and c moves down with x = 1.
                x -= xAtBreak;
                lastBreak = 0;
            }
            // Requiring k > lineStart leaves a glyph wider than the limit alone on its line.
            if (k > lineStart && x + g.advance > limit)
            {
                Emit(glyphs, lineStart, k);
                lineStart = k;
                x = 0;
                whole = false;
            }
        }
        x += g.advance;
    }
    // A trailing newline yields an empty last line here.
    Emit(glyphs, lineStart, count);
    return whole;
}

void TextLineBreaker::Emit(const std::vector<ShapedGlyph>& glyphs, std::uint32_t first, std::uint32_t end)
{
    // Trailing spaces stay in the range but not in the width, so alignment ignores them.
    std::uint32_t inkEnd = end;
    while (inkEnd > first && glyphs[inkEnd - 1].space)
    {
        --inkEnd;
    }
    float width = 0;
    for (std::uint32_t k = first; k < inkEnd; ++k)
    {
        width += glyphs[k].advance;
    }
    m_lines.push_back({first, end, width});
    m_widest = std::max(m_widest, width);
}

} // namespace tw
