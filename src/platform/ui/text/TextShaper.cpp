/*
 * Turns a UTF-8 string into one flat glyph list, a paragraph at a time. Shape cuts each paragraph
 * into stretches served by one font and hands them to ShapeRun, which appends to m_glyphs through
 * the single reused HarfBuzz buffer. Once a paragraph's runs are in, MarkBreaks walks the glyphs
 * just added and reads the source text again through their cluster offsets. Those offsets
 * therefore have to count from the start of the whole text, not from the run or paragraph.
 */
#include "platform/ui/text/TextShaper.h"

#include "platform/ui/text/FontFile.h"
#include "platform/ui/text/TextCharClass.h"
#include "platform/ui/text/Utf8.h"

#include <hb.h>

namespace tw
{

TextShaper::TextShaper() : m_buffer(hb_buffer_create())
{
    m_glyphs.reserve(256);
    hb_buffer_pre_allocate(m_buffer, 256);
}

TextShaper::~TextShaper()
{
    hb_buffer_destroy(m_buffer);
}

int TextShaper::Shape(std::string_view text, const FontChoice& fonts)
{
    m_glyphs.clear();
    if (fonts.count <= 0)
    {
        return 0;
    }
    int missing = 0;
    std::size_t paragraphStart = 0;
    // The test is <= so that empty text and text ending in a newline still get a final, empty
    // pass, which leaves through the `last` break. For "a\n" the second pass starts at 2, equal to
    // the size, and adds nothing.
    while (paragraphStart <= text.size())
    {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        const bool last = paragraphEnd == std::string_view::npos;
        if (last)
        {
            paragraphEnd = text.size();
        }
        std::size_t contentEnd = paragraphEnd;
        // In a CRLF ending the carriage return is left out of the shaped range, so it yields no
        // glyph.
        if (contentEnd > paragraphStart && text[contentEnd - 1] == '\r')
        {
            --contentEnd;
        }
        const std::size_t firstGlyph = m_glyphs.size();
        int runChoice = -1;
        std::size_t runStart = paragraphStart;
        for (std::size_t i = paragraphStart; i < contentEnd;)
        {
            const std::size_t at = i;
            const char32_t c = utf8::Decode(text, i);
            int choice = -1;
            // A joining character stays in the current run even when that font lacks it, since
            // splitting there would part it from its base. A neutral one stays only if the font
            // covers it. At a paragraph's start there is no run to join, so both go through the
            // search.
            if (runChoice >= 0 &&
                (textchar::IsJoining(c) || (textchar::IsNeutral(c) && fonts.files[runChoice]->Covers(c))))
            {
                choice = runChoice;
            }
            else
            {
                for (int k = 0; k < fonts.count && choice < 0; ++k)
                {
                    if (fonts.files[k]->Covers(c))
                    {
                        choice = k;
                    }
                }
                if (choice < 0)
                {
                    // Nobody has it: the last font draws its missing-glyph box, and it is counted.
                    choice = fonts.count - 1;
                    // Control characters, joining characters and the zero-width space are not
                    // counted as missing, though they still go to the last font.
                    missing += (c >= 0x20 && !textchar::IsJoining(c) && c != 0x200B) ? 1 : 0;
                }
            }
            // Decode has already moved i past c, so the old run ends, and the new one starts, at
            // the saved offset `at`.
            if (choice != runChoice)
            {
                if (runChoice >= 0)
                {
                    ShapeRun(text, runStart, at, fonts, runChoice);
                }
                runChoice = choice;
                runStart = at;
            }
        }
        // runChoice is still -1 for an empty paragraph, which has no run to shape.
        if (runChoice >= 0)
        {
            ShapeRun(text, runStart, contentEnd, fonts, runChoice);
        }
        MarkBreaks(text, firstGlyph, paragraphStart);
        if (last)
        {
            break;
        }
        // The marker keeps file -1 and zero advance. It is added after MarkBreaks, and the next
        // paragraph's firstGlyph lies beyond it, so the break pass does not visit it.
        ShapedGlyph newline;
        newline.hardBreak = true;
        newline.cluster = static_cast<std::uint32_t>(paragraphEnd);
        m_glyphs.push_back(newline);
        paragraphStart = paragraphEnd + 1;
    }
    return missing;
}

void TextShaper::ShapeRun(std::string_view text, std::size_t start, std::size_t end, const FontChoice& fonts,
                          int choice)
{
    hb_buffer_clear_contents(m_buffer);
    // Passing the whole text with an offset and length lets HarfBuzz see the context around the
    // run and report clusters as offsets into the full text. In "ab\ncd" the second run has start
    // 3 and length 2, giving clusters 3 and 4.
    hb_buffer_add_utf8(m_buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(end - start));
    // Clearing the buffer also dropped the previous run's direction, script and language, so they
    // are derived again from this run's characters.
    hb_buffer_guess_segment_properties(m_buffer);
    const FontFile& file = *fonts.files[choice];
    hb_shape(file.HbFont(), m_buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, nullptr);
    // Converts positions to em: with 2048 units per em, an advance of 1024 becomes 0.5.
    const float em = 1.0f / file.UnitsPerEm();
    for (unsigned k = 0; k < count; ++k)
    {
        ShapedGlyph g;
        g.glyph = infos[k].codepoint;
        g.file = fonts.slots[choice];
        g.advance = static_cast<float>(positions[k].x_advance) * em;
        g.xOffset = static_cast<float>(positions[k].x_offset) * em;
        g.yOffset = static_cast<float>(positions[k].y_offset) * em;
        g.cluster = infos[k].cluster;
        m_glyphs.push_back(g);
    }
}

void TextShaper::MarkBreaks(std::string_view text, std::size_t firstGlyph, std::size_t paragraphStart)
{
    for (std::size_t k = firstGlyph; k < m_glyphs.size(); ++k)
    {
        ShapedGlyph& g = m_glyphs[k];
        // A copy, because Decode advances its argument and g.cluster must stay as it is.
        std::size_t at = g.cluster;
        const char32_t c = utf8::Decode(text, at);
        g.space = textchar::IsBreakingSpace(c);
        if (c < 0x20 || c == 0x7F)
        {
            // Fonts have no glyphs for control characters: a tab advances one em, the rest nothing.
            g.hidden = true;
            g.advance = c == '\t' ? 1.0f : 0.0f;
            g.xOffset = g.yOffset = 0;
        }
        // Several glyphs can share a cluster, such as a base and its mark; only the first may open
        // a line, so a break cannot fall inside the cluster.
        const bool clusterStart = k == firstGlyph || m_glyphs[k - 1].cluster != g.cluster;
        if (!clusterStart || g.cluster <= paragraphStart)
        {
            continue;
        }
        const char32_t before = utf8::Previous(text, g.cluster);
        if (g.space)
        {
            continue; // spaces hang at the end of the line they follow
        }
        // A break is allowed after a space, hyphen or zero-width space, or next to a CJK character
        // unless either neighbour forbids it. In "well-known" the k is marked because the
        // character before it is '-'.
        g.breakBefore = textchar::IsBreakingSpace(before) || before == '-' || before == 0x200B ||
                        ((textchar::IsCjk(c) || textchar::IsCjk(before)) && !textchar::NoBreakBefore(c) &&
                         !textchar::NoBreakAfter(before));
    }
}

} // namespace tw
