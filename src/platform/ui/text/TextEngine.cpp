/*
 * Turns a UTF-8 string into positioned glyph quads over a shared atlas. Layout opens the fonts
 * once, shapes the text once, then breaks it into lines as often as the size search needs, and
 * finally emits quads. Shaped advances and line widths are in em, so trying another size needs no
 * new shaping. The shaper's glyphs, the breaker's lines, m_face and m_lineSpacing are scratch
 * state of the current text, so the steps must run in that order and Layout must not be entered
 * twice at once.
 */
#include "platform/ui/text/TextEngine.h"

#include "platform/core/Log.h"
#include "platform/ui/text/FontFile.h"
#include "platform/ui/text/GlyphAtlas.h"
#include "platform/ui/text/IconNames.h"
#include "platform/ui/text/TextLineBreaker.h"
#include "platform/ui/text/TextShaper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw
{

namespace
{
// Indices into m_files. The order must match FILE_ROLES and the paths array in OpenFonts.
enum FileSlot
{
    DISPLAY_FILE,
    BODY_FILE,
    CJK_FILE,
    FALLBACK_FILE,
    ICON_FILE
};

constexpr const char* FILE_ROLES[] = {"display", "body", "Chinese, Japanese and Korean", "fallback", "icon"};
// Indexed by TextFace, whose order differs from FileSlot: Icon is face 2 but file 4.
constexpr const char* FACE_NAMES[] = {"Display", "Body", "Icon", "Cjk", "Fallback"};

// A variable that is set but empty still replaces the fallback. The value is copied at once
// because getenv's storage may change later.
std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string(fallback);
}

// Rounds to the nearest whole screen pixel and converts back to units: 10.3 at 2 pixels per unit
// becomes round(20.6) / 2 = 10.5.
float Snap(float v, float pixelsPerUnit)
{
    return pixelsPerUnit > 0 ? std::round(v * pixelsPerUnit) / pixelsPerUnit : v;
}

// Sizes are clamped to what a screen can show; NaN reads as 0 (nothing drawn).
float SaneSize(float size)
{
    constexpr float LARGEST = 4096.0f;
    // The comparison is false for NaN, so it takes the 0 branch along with negative sizes;
    // infinity becomes 4096.
    return size > 0 ? std::min(size, LARGEST) : 0.0f;
}

// Relies on both alignment enums numbering their values 0, 1, 2 from left or top.
float AlignFactor(int alignment)
{
    return static_cast<float>(alignment) * 0.5f; // left/top 0, centre/middle 0.5, right/bottom 1
}
} // namespace

TextEngine::FontFiles TextEngine::FontFiles::Defaults()
{
    FontFiles files;
    files.display =
        FromEnvironment("TUMBLEWORKS_FONT_DISPLAY", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    files.body =
        FromEnvironment("TUMBLEWORKS_FONT_BODY", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");
    files.cjk = FromEnvironment("TUMBLEWORKS_FONT_CJK", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    files.fallback =
        FromEnvironment("TUMBLEWORKS_FONT_FALLBACK", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    files.icons =
        FromEnvironment("TUMBLEWORKS_FONT_ICONS",
                        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    return files;
}

TextEngine& TextEngine::Instance()
{
    // Built on the first call, so the environment variables are read then and later changes to
    // them have no effect.
    static TextEngine s_instance;
    return s_instance;
}

// Only stores the paths; no font is opened until OpenFonts runs.
TextEngine::TextEngine(FontFiles files, int atlasSize)
    : m_paths(std::move(files)), m_atlas(std::make_unique<GlyphAtlas>(std::clamp(atlasSize, 64, 8192))),
      m_shaper(std::make_unique<TextShaper>()), m_lines(std::make_unique<TextLineBreaker>())
{
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
TextEngine::~TextEngine() = default;

void TextEngine::OpenFonts()
{
    if (m_opened)
    {
        return;
    }
    // Set before the attempts, so a font that fails to open is neither retried nor logged again on
    // later layouts.
    m_opened = true;
    const std::string* paths[NUM_FILES] = {&m_paths.display, &m_paths.body, &m_paths.cjk, &m_paths.fallback,
                                           &m_paths.icons};
    for (int slot = 0; slot < NUM_FILES; ++slot)
    {
        m_files[slot] = FontFile::Open(*paths[slot]);
        if (!m_files[slot])
        {
            Log::Error(Concat("TextEngine: the ", FILE_ROLES[slot], " font '", *paths[slot],
                              "' does not open; the next font of its stack serves"));
        }
    }
    // One row per TextFace, in enum order, with files in order of preference; -1 marks an unused
    // place.
    const std::array<std::array<int, MAX_STACK>, static_cast<int>(TextFace::NumFaces)> wanted = {{
        {DISPLAY_FILE, CJK_FILE, FALLBACK_FILE},
        {BODY_FILE, CJK_FILE, FALLBACK_FILE},
        {ICON_FILE, FALLBACK_FILE, -1},
        {CJK_FILE, FALLBACK_FILE, -1},
        {FALLBACK_FILE, -1, -1},
    }};
    for (int face = 0; face < static_cast<int>(TextFace::NumFaces); ++face)
    {
        Stack& stack = m_stacks[face];
        for (const int slot : wanted[face])
        {
            if (slot >= 0 && m_files[slot])
            {
                // Failed files are left out without a gap: if the CJK file does not open, Display
                // becomes {DISPLAY_FILE, FALLBACK_FILE} with a count of 2.
                stack.files[stack.count++] = slot;
            }
        }
        if (stack.count == 0)
        {
            Log::Error(Concat("TextEngine: no font of the ", FACE_NAMES[face],
                              " stack opens; its texts are not drawn"));
            // Leaves the default metrics and an empty primary path; Layout sees the count of 0 and
            // returns without quads.
            continue;
        }
        // The first file that opened sets the line metrics for the whole face, so a fallback
        // character does not change the line height.
        const FontFile& primary = *m_files[stack.files[0]];
        m_primaryPaths[face] = primary.Path();
        m_metrics[face] = {primary.Ascender(), primary.Descender(), primary.LineHeight()};
    }
}

void TextEngine::Layout(std::string_view utf8, const TextSettings& settings, float boxWidth, float boxHeight,
                        float pixelsPerUnit, TextLayoutResult& out)
{
    OpenFonts();
    // Non-finite inputs become 0, which turns off the matching feature: wrapping, the height limit
    // or pixel snapping.
    boxWidth = std::isfinite(boxWidth) ? boxWidth : 0.0f;
    boxHeight = std::isfinite(boxHeight) ? boxHeight : 0.0f;
    pixelsPerUnit = std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 0.0f;
    out.quads.clear();
    out.fontSize = settings.fontSize;
    out.preferredWidth = out.preferredHeight = 0;
    out.lineCount = 0;
    out.missingGlyphs = 0;

    const int face = std::clamp(static_cast<int>(settings.face), 0, static_cast<int>(TextFace::NumFaces) - 1);
    const Stack& stack = m_stacks[face];
    std::array<const FontFile*, MAX_STACK> files{};
    for (int k = 0; k < stack.count; ++k)
    {
        files[k] = m_files[stack.files[k]].get();
    }
    // Two parallel arrays, the open fonts and their slots in m_files. EmitQuads later uses a
    // glyph's file number as such a slot.
    const FontChoice choice{files.data(), stack.files.data(), stack.count};
    out.missingGlyphs = m_shaper->Shape(utf8, choice);
    // Both members must be set before the first Fits call, because LineAdvance reads them.
    m_face = face;
    m_lineSpacing = settings.lineSpacing > 0 && settings.lineSpacing < 100 ? settings.lineSpacing : 1.0f;

    float size = SaneSize(settings.fontSize);
    if (settings.autoSize)
    {
        // Taking min and max here lets swapped limits still form a valid range.
        const float lo = std::min(SaneSize(settings.minSize), SaneSize(settings.maxSize));
        const float hi = std::max(SaneSize(settings.minSize), SaneSize(settings.maxSize));
        // The upper limit is tried first because the search below visits whole sizes only and
        // would miss a fractional maximum.
        if (Fits(hi, boxWidth, boxHeight, settings.wrap))
        {
            size = hi;
        }
        else
        {
            // The largest whole size in range that fits; fitting only shrinks as the size grows.
            int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
            // hi has just failed, so a whole hi need not be tried again: limits 10 and 72 search
            // 10 to 71, starting at 40.
            if (static_cast<float>(b) == hi)
            {
                --b;
            }
            // Stays the result when no whole size fits, even if the text overflows at this size
            // too.
            size = lo;
            while (a <= b)
            {
                const int mid = a + (b - a) / 2;
                if (Fits(static_cast<float>(mid), boxWidth, boxHeight, settings.wrap))
                {
                    size = static_cast<float>(mid);
                    a = mid + 1;
                }
                else
                {
                    b = mid - 1;
                }
            }
        }
    }
    out.fontSize = size;
    if (!(size > 0) || stack.count == 0)
    {
        return;
    }
    // Needed even after the search, whose last probe may have been a size that did not fit and
    // left its lines behind.
    BreakLines(size, boxWidth, settings.wrap);
    // Still full from a text that alone overflowed the atlas: no more clearing, or every layout
    // would clear it again.
    const bool wasFull = m_atlas->Full();
    EmitQuads(settings, size, boxWidth, boxHeight, pixelsPerUnit, out);
    if (m_atlas->Full() && !wasFull)
    {
        // Make room: start the atlas afresh with this text's glyphs; every other text sees the
        // generation change and lays itself out again.
        if (!m_atlasResetReported)
        {
            Log::Warning(Concat("TextEngine: the glyph atlas (", m_atlas->Size(), "x", m_atlas->Size(),
                                ") is full; it is cleared and every text is laid out again"));
            m_atlasResetReported = true;
        }
        m_atlas->Clear();
        ++m_generation;
        // The quads emitted so far point at texels that were just cleared. The shaped glyphs and
        // lines do not depend on the atlas, so only the quads are made again.
        out.quads.clear();
        EmitQuads(settings, size, boxWidth, boxHeight, pixelsPerUnit, out);
        if (m_atlas->Full() && !m_atlasFullReported)
        {
            Log::Error(Concat("TextEngine: one text needs more glyphs than the atlas (", m_atlas->Size(), "x",
                              m_atlas->Size(), ") holds; the rest are left out"));
            m_atlasFullReported = true;
        }
    }
}

bool TextEngine::BreakLines(float size, float boxWidth, bool wrap)
{
    // The breaker works in em: a 240-unit box at size 24 is 10 em wide. Callers rule out a size of
    // 0 before this division.
    const float maxWidth = wrap && boxWidth > 0 && std::isfinite(boxWidth) ? boxWidth / size : 0.0f;
    return m_lines->Break(m_shaper->Glyphs(), maxWidth);
}

bool TextEngine::Fits(float size, float boxWidth, float boxHeight, bool wrap)
{
    if (size <= 0)
    {
        return true;
    }
    // A size that would split a word is rejected even when the pieces fit. Without wrapping
    // nothing is split, and the width test below decides alone.
    const bool whole = BreakLines(size, boxWidth, wrap);
    // A thousandth of an em in units, matching the slack the breaker allows; a stricter test here
    // would refuse lines it had accepted.
    const float slack = 1e-3f * size;
    const float height = static_cast<float>(m_lines->Lines().size()) * LineAdvance(size);
    const bool widthFits = boxWidth <= 0 || m_lines->WidestLine() * size <= boxWidth + slack;
    const bool heightFits = boxHeight <= 0 || height <= boxHeight + slack;
    return whole && widthFits && heightFits;
}

float TextEngine::LineAdvance(float size) const
{
    return m_metrics[m_face].lineHeight * m_lineSpacing * size;
}

void TextEngine::EmitQuads(const TextSettings& settings, float size, float boxWidth, float boxHeight,
                           float pixelsPerUnit, TextLayoutResult& out)
{
    const std::vector<ShapedGlyph>& glyphs = m_shaper->Glyphs();
    const std::vector<TextLine>& lines = m_lines->Lines();
    const FaceMetrics& metrics = m_metrics[m_face];
    const float lineBox = LineAdvance(size);
    const float blockHeight = static_cast<float>(lines.size()) * lineBox;
    out.lineCount = static_cast<int>(lines.size());
    out.preferredWidth = m_lines->WidestLine() * size;
    out.preferredHeight = blockHeight;

    // Negative when the block is taller than the box: 40 units in a 20-unit box give -10 for
    // Middle, overflowing equally above and below.
    const float top = (boxHeight - blockHeight) * AlignFactor(static_cast<int>(settings.vertical));
    // The glyphs' own extent is centred in each line's box (half the leading above, half below).
    const float inkHeight = (metrics.ascender - metrics.descender) * size;
    // With ascender 0.8, descender -0.2, line height 1.2 and size 20, the line box is 24 and the
    // ink 20, so the baseline is top + 2 + 16.
    const float firstBaseline = top + (lineBox - inkHeight) * 0.5f + metrics.ascender * size;
    const float hAlign = AlignFactor(static_cast<int>(settings.horizontal));
    for (std::size_t li = 0; li < lines.size(); ++li)
    {
        const TextLine& line = lines[li];
        // Each baseline is snapped from its exact position, not from the previous snapped one, so
        // rounding errors do not add up down the text.
        const float baseline = Snap(firstBaseline + static_cast<float>(li) * lineBox, pixelsPerUnit);
        float pen = Snap((boxWidth - line.width * size) * hAlign, pixelsPerUnit);
        for (std::uint32_t k = line.first; k < line.end; ++k)
        {
            const ShapedGlyph& g = glyphs[k];
            if (g.hardBreak)
            {
                continue;
            }
            if (g.hidden)
            {
                // Takes up its width but needs no atlas lookup or quad.
                pen += g.advance * size;
                continue;
            }
            const AtlasGlyph* atlasGlyph = m_atlas->Find(g.file, *m_files[g.file], g.glyph);
            if (atlasGlyph && atlasGlyph->visible)
            {
                TextGlyphQuad q;
                q.x0 = pen + (g.xOffset + atlasGlyph->left) * size;
                // The shaper's y offset points up while box units run down, hence the minus sign;
                // the atlas offset is already downward.
                q.y0 = baseline + (-g.yOffset + atlasGlyph->top) * size;
                q.x1 = q.x0 + atlasGlyph->width * size;
                q.y1 = q.y0 + atlasGlyph->height * size;
                q.u0 = atlasGlyph->u0;
                q.v0 = atlasGlyph->v0;
                q.u1 = atlasGlyph->u1;
                q.v1 = atlasGlyph->v1;
                out.quads.push_back(q);
            }
            // Advances even when the glyph got no quad, so a glyph left out of the atlas does not
            // shift those after it.
            pen += g.advance * size;
        }
    }
}

int TextEngine::AtlasWidth() const
{
    return m_atlas->Size();
}

int TextEngine::AtlasHeight() const
{
    return m_atlas->Size();
}

std::uint32_t TextEngine::AtlasGeneration() const
{
    return m_generation;
}

const std::uint8_t* TextEngine::AtlasPixels() const
{
    return m_atlas->Pixels().data();
}

std::uint32_t TextEngine::AtlasVersion() const
{
    return m_atlas->Version();
}

bool TextEngine::AtlasIsDistanceField() const
{
    return true;
}

float TextEngine::AtlasSpread() const
{
    return static_cast<float>(GlyphAtlas::SPREAD);
}

const std::string& TextEngine::PrimaryFontPath(TextFace face)
{
    // Makes the path available before the first Layout.
    OpenFonts();
    return m_primaryPaths[std::clamp(static_cast<int>(face), 0, static_cast<int>(TextFace::NumFaces) - 1)];
}

char32_t TextEngine::IconCodepoint(std::string_view name)
{
    return IconNames::Codepoint(name);
}

} // namespace tw
