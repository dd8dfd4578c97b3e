#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/text/TextLayoutResult.h"
#include "platform/ui/text/TextSettings.h"

#include <string>
#include <string_view>

namespace tw
{

// A text drawn by the text engine (shaping, font fallback, wrapping, auto-size) in its rectangle,
// in m_color. m_fontSize is in UI units (the em size); with m_autoSize the size is the largest in
// m_minSize..m_maxSize at which the text fits. The text is laid out again only when its string,
// its settings, its rectangle's size or its pixel scale change, so an unchanged text costs only
// its quads, and a text that changes every frame (a clock) allocates nothing once its glyphs are
// in the atlas and its string's capacity suffices.
class Text : public Graphic
{
public:
    static void Describe(TypeDescriptor<Text>& d);

    const std::string& Value() const { return m_text; }
    void SetText(std::string_view text);

    TextFace Face() const { return m_face; }
    void SetFace(TextFace face);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on, float minSize, float maxSize);
    float MinSize() const { return m_minSize; }
    float MaxSize() const { return m_maxSize; }
    TextHorizontalAlignment HorizontalAlignment() const { return m_horizontalAlignment; }
    TextVerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void SetAlignment(TextHorizontalAlignment horizontal, TextVerticalAlignment vertical);
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    TextSettings Settings() const;

    // Of the last layout (laid out now if needed, with the rectangle's size and the canvas scale).
    const TextLayoutResult& Layout();
    float ResolvedFontSize() { return Layout().fontSize; }
    int LineCount() { return Layout().lineCount; }
    int MissingGlyphs() { return Layout().missingGlyphs; }
    float PreferredWidth() const override { return m_layout.preferredWidth; }
    float PreferredHeight() const override { return m_layout.preferredHeight; }
    // Layouts done so far (tests and benchmarks check a text is not laid out needlessly).
    int LayoutCount() const { return m_layoutCount; }

    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;

    // Whether any text has been laid out (the UI then binds the glyph atlas).
    static bool AnyLaidOut();

private:
    void EnsureLayout(float width, float height, float pixelsPerUnit);

    std::string m_text;
    TextFace m_face = TextFace::Body;
    float m_fontSize = 24.0f;
    bool m_autoSize = false;
    float m_minSize = 10.0f;
    float m_maxSize = 72.0f;
    TextHorizontalAlignment m_horizontalAlignment = TextHorizontalAlignment::Left;
    TextVerticalAlignment m_verticalAlignment = TextVerticalAlignment::Top;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;

    TextLayoutResult m_layout;
    bool m_dirty = true;
    float m_laidWidth = -1.0f, m_laidHeight = -1.0f, m_laidScale = -1.0f;
    int m_layoutCount = 0;
};

} // namespace tw
