#pragma once

namespace tw
{

// Which font stack a text is drawn with. Each stack falls back, character by character, to faces
// that cover what its first face lacks (CJK, then DejaVu Sans).
enum class TextFace
{
    Display,  // headings, buttons, numbers: Comfortaa Bold
    Body,     // paragraphs, labels: Comfortaa Regular
    Icon,     // Material Icons: an icon's name ("pause") or its codepoint draws the icon
    Cjk,      // WenQuanYi Micro Hei first (Chinese, Japanese, Korean, and its own Latin)
    Fallback, // DejaVu Sans alone: the last font of every stack, shown by itself
    NumFaces
};

enum class TextHorizontalAlignment
{
    Left,
    Center,
    Right,
    NumAlignments
};

enum class TextVerticalAlignment
{
    Top,
    Middle,
    Bottom,
    NumAlignments
};

// How a text is laid out in its box. Sizes are in the caller's units (canvas units); the font size
// is the em size.
struct TextSettings
{
    TextFace face = TextFace::Body;
    float fontSize = 24.0f;
    // When set, the font size is the largest in [minSize, maxSize] at which the text fits the box
    // (wrapped when wrap is set); minSize when even that does not fit.
    bool autoSize = false;
    float minSize = 10.0f;
    float maxSize = 72.0f;
    TextHorizontalAlignment horizontal = TextHorizontalAlignment::Left;
    TextVerticalAlignment vertical = TextVerticalAlignment::Top;
    // Lines break at spaces and between CJK characters when they would pass the box's width;
    // "\n" always starts a new line.
    bool wrap = true;
    // A multiple of the font's own line height.
    float lineSpacing = 1.0f;
};

} // namespace tw
