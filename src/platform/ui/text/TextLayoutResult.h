#pragma once

#include <vector>

namespace tw
{

// One glyph to draw: a quad in box-local units (origin at the box's top-left corner, y down) and
// its texels in the text atlas (0..1, v down from the atlas's first row). The quad covers the
// glyph's whole distance field, so it reaches a little past the glyph's ink.
struct TextGlyphQuad
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// What TextEngine::Layout produces. Keep one per text widget and pass it again on every relayout:
// its storage is reused, so a relayout whose glyphs are already in the atlas allocates nothing.
struct TextLayoutResult
{
    std::vector<TextGlyphQuad> quads;
    float fontSize = 0;        // the size used (the auto-size result, or the settings' size)
    float preferredWidth = 0;  // the widest line at that size (units)
    float preferredHeight = 0; // all lines at that size (units)
    int lineCount = 0;
    int missingGlyphs = 0; // characters no font of the stack covers (drawn as the last font's box)
};

} // namespace tw
