#pragma once

#include "platform/ui/text/TextLayoutResult.h"
#include "platform/ui/text/TextSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class FontFile;
class GlyphAtlas;
class TextShaper;
class TextLineBreaker;

// Lays out UTF-8 text with FreeType and HarfBuzz into quads that sample one single-channel glyph
// atlas, and owns that atlas.
//
// Fonts: each TextFace is a stack of font files; every character is drawn by the first file of its
// face's stack that has it (Display and Body: Comfortaa, then WenQuanYi Micro Hei for Chinese,
// Japanese and Korean, then DejaVu Sans; Icon: Material Icons, then DejaVu Sans; Cjk: WenQuanYi
// Micro Hei, then DejaVu Sans; Fallback: DejaVu Sans alone, so a gallery can show each font). Files open on
// the first Layout. A file that does not open is logged once, with its path, and the next file of the stack
// serves; a character that no file has is drawn as the last file's missing-glyph box and counted in
// TextLayoutResult::missingGlyphs.
//
// Atlas: glyphs are rasterised on first use as signed distance fields (see GlyphAtlas.cpp), so one
// rasterisation serves every size. AtlasVersion changes whenever texels change; re-upload the
// texture then. When a text needs a glyph that no longer fits, the atlas is cleared (logged once)
// and that text laid out again; AtlasGeneration then changes, and every layout made before it is
// stale: lay those texts out again before drawing them.
//
// Allocation: Layout of a text whose glyphs are all in the atlas allocates nothing once `out` and
// the engine's scratch storage have grown to the text's length. Main thread only.
class TextEngine
{
public:
    // The font files of the stacks. Defaults() reads each from an environment variable when set
    // (TUMBLEWORKS_FONT_DISPLAY, _BODY, _CJK, _FALLBACK, _ICONS), else the Debian package's path.
    struct FontFiles
    {
        std::string display;
        std::string body;
        std::string cjk;
        std::string fallback;
        std::string icons;
        static FontFiles Defaults();
    };

    // The engine the UI uses, created with FontFiles::Defaults() on first call.
    static TextEngine& Instance();

    // atlasSize: texels along the atlas's side (tests use small ones).
    explicit TextEngine(FontFiles files = FontFiles::Defaults(), int atlasSize = 2048);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Lays `utf8` out in a box of boxWidth x boxHeight units and writes the result into `out`
    // (its previous contents are replaced, its storage reused). pixelsPerUnit is how many screen
    // pixels one unit covers; baselines and line starts are snapped to whole pixels with it (0: no
    // snapping). A box width of 0 or less never wraps; a box height of 0 or less never limits the
    // auto-size. Invalid UTF-8 bytes read as U+FFFD.
    void Layout(std::string_view utf8, const TextSettings& settings, float boxWidth, float boxHeight,
                float pixelsPerUnit, TextLayoutResult& out);

    // The atlas: AtlasWidth x AtlasHeight bytes, rows from the top. Distance-field texels hold
    // 0.5 (128) on a glyph's edge, more inside; AtlasSpread atlas texels from the edge the value
    // reaches 0 or 1. A shader draws coverage = clamp((texel - 0.5) / w + 0.5, 0, 1), where w is
    // the field's change over one screen pixel: (atlas texels per pixel) / (2 * AtlasSpread),
    // from fwidth of the texture coordinates (README.md). Not from fwidth(texel): that is about
    // 0 on the ridge of a stem thinner than a pixel, and the stem vanishes.
    int AtlasWidth() const;
    int AtlasHeight() const;
    const std::uint8_t* AtlasPixels() const;
    std::uint32_t AtlasVersion() const;
    std::uint32_t AtlasGeneration() const;
    bool AtlasIsDistanceField() const;
    float AtlasSpread() const;
    float AtlasEdgeValue() const { return 0.5f; }

    // The file that serves first for a face (empty when none of its stack opens).
    const std::string& PrimaryFontPath(TextFace face);
    // The Material Icons codepoint of an icon name ("pause", "settings", ...), 0 when unknown.
    // The Icon face also draws a name written as text, through the font's ligatures.
    static char32_t IconCodepoint(std::string_view name);

private:
    static constexpr int NUM_FILES = 5;
    static constexpr int MAX_STACK = 3;
    struct Stack
    {
        std::array<int, MAX_STACK> files{};
        int count = 0;
    };
    struct FaceMetrics
    {
        float ascender = 0.8f; // em
        float descender = -0.2f;
        float lineHeight = 1.2f;
    };

    void OpenFonts();
    // Lines of the shaped text at `size`; true when every line fits maxWidth without breaking a
    // word.
    bool BreakLines(float size, float boxWidth, bool wrap);
    bool Fits(float size, float boxWidth, float boxHeight, bool wrap);
    float LineAdvance(float size) const;
    void EmitQuads(const TextSettings& settings, float size, float boxWidth, float boxHeight,
                   float pixelsPerUnit, TextLayoutResult& out);

    FontFiles m_paths;
    bool m_opened = false;
    std::array<std::unique_ptr<FontFile>, NUM_FILES> m_files;
    std::array<Stack, static_cast<int>(TextFace::NumFaces)> m_stacks;
    std::array<FaceMetrics, static_cast<int>(TextFace::NumFaces)> m_metrics;
    std::array<std::string, static_cast<int>(TextFace::NumFaces)> m_primaryPaths;
    std::unique_ptr<GlyphAtlas> m_atlas;
    std::unique_ptr<TextShaper> m_shaper;
    std::unique_ptr<TextLineBreaker> m_lines;
    // The face and line spacing of the text being laid out.
    int m_face = 0;
    float m_lineSpacing = 1.0f;
    std::uint32_t m_generation = 1;
    bool m_atlasResetReported = false;
    bool m_atlasFullReported = false;
};

} // namespace tw
