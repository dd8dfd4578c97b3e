/*
 * Keeps a string and its settings, has the text engine lay them out, and turns the resulting glyph
 * quads into mesh quads. Setters only mark the layout stale; the work happens in EnsureLayout,
 * reached from drawing through PopulateMesh or from a query through Layout(). Both share m_layout,
 * so a query followed by a draw at the same size and scale lays out once.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMeshBuilder.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

namespace tw
{
namespace
{
// Shared by all texts. It is set at the first layout and stays set.
bool s_anyLaidOut = false;
}

void Text::Describe(TypeDescriptor<Text>& d)
{
    d.Base<Graphic>();
    d.Field("m_text", &Text::m_text);
    d.Field("m_face", &Text::m_face);
    d.Field("m_fontSize", &Text::m_fontSize);
    d.Field("m_autoSize", &Text::m_autoSize);
    d.Field("m_minSize", &Text::m_minSize);
    d.Field("m_maxSize", &Text::m_maxSize);
    d.Field("m_horizontalAlignment", &Text::m_horizontalAlignment);
    d.Field("m_verticalAlignment", &Text::m_verticalAlignment);
    d.Field("m_wrap", &Text::m_wrap);
    d.Field("m_lineSpacing", &Text::m_lineSpacing);
}

bool Text::AnyLaidOut()
{
    return s_anyLaidOut;
}

void Text::SetText(std::string_view text)
{
    if (text != m_text)
    {
        m_text.assign(text);
        m_dirty = true;
    }
}

void Text::SetFace(TextFace face)
{
    // The old flag is or-ed in, so setting an unchanged value cannot cancel a pending layout. The
    // comparison has to precede the assignment; the setters below follow the same pattern.
    m_dirty = m_dirty || face != m_face;
    m_face = face;
}

void Text::SetFontSize(float size)
{
    m_dirty = m_dirty || size != m_fontSize;
    m_fontSize = size;
}

void Text::SetAutoSize(bool on, float minSize, float maxSize)
{
    m_dirty = m_dirty || on != m_autoSize || minSize != m_minSize || maxSize != m_maxSize;
    m_autoSize = on;
    m_minSize = minSize;
    m_maxSize = maxSize;
}

void Text::SetAlignment(TextHorizontalAlignment horizontal, TextVerticalAlignment vertical)
{
    m_dirty = m_dirty || horizontal != m_horizontalAlignment || vertical != m_verticalAlignment;
    m_horizontalAlignment = horizontal;
    m_verticalAlignment = vertical;
}

void Text::SetWrap(bool on)
{
    m_dirty = m_dirty || on != m_wrap;
    m_wrap = on;
}

void Text::SetLineSpacing(float spacing)
{
    m_dirty = m_dirty || spacing != m_lineSpacing;
    m_lineSpacing = spacing;
}

TextSettings Text::Settings() const
{
    TextSettings s;
    s.face = m_face;
    s.fontSize = m_fontSize;
    s.autoSize = m_autoSize;
    s.minSize = m_minSize;
    s.maxSize = m_maxSize;
    s.horizontal = m_horizontalAlignment;
    s.vertical = m_verticalAlignment;
    s.wrap = m_wrap;
    s.lineSpacing = m_lineSpacing;
    return s;
}

void Text::EnsureLayout(float width, float height, float pixelsPerUnit)
{
    // The key is the size and scale of the last layout, compared exactly. Position is not part of
    // it, so moving a text reuses its layout.
    if (!m_dirty && width == m_laidWidth && height == m_laidHeight && pixelsPerUnit == m_laidScale)
    {
        return;
    }
    TextEngine::Instance().Layout(m_text, Settings(), width, height, pixelsPerUnit, m_layout);
    s_anyLaidOut = true;
    m_dirty = false;
    m_laidWidth = width;
    m_laidHeight = height;
    m_laidScale = pixelsPerUnit;
    ++m_layoutCount;
}

const TextLayoutResult& Text::Layout()
{
    const RectTransform* rect = GetRectTransform();
    const Rect r = rect ? rect->GetRect() : Rect{};
    // Reuses the scale of the last layout, so that a query does not force a relayout at another
    // one. The initial -1 means none has happened yet, and only then is the canvas asked, with 1
    // as the fallback.
    float scale = m_laidScale;
    if (scale < 0.0f)
    {
        const Canvas* canvas = Canvas::Of(GetGameObject());
        scale = canvas ? canvas->ScaleFactor() : 1.0f;
    }
    EnsureLayout(r.width, r.height, scale);
    return m_layout;
}

void Text::PopulateMesh(UIMeshBuilder& builder, const Rect& rect)
{
    EnsureLayout(rect.width, rect.height, builder.PixelsPerUnit());
    const Color color = DrawColor();
    const float top = rect.YMax();
    for (const TextGlyphQuad& q : m_layout.quads)
    {
        // Layout y runs down from the top of the rectangle, while UI y runs up. With the top at
        // 100, a quad from y0 = 10 to y1 = 30 covers 70 to 90.
        const Rect local = Rect::MinMax(rect.x + q.x0, top - q.y1, rect.x + q.x1, top - q.y0);
        if (!builder.Visible(local))
        {
            continue;
        }
        // The v coordinates are swapped to match the flip: the quad's lower edge takes v1 and its
        // upper edge v0.
        builder.AddQuad(local, {q.u0, q.v1}, {q.u1, q.v0}, color, UIVertexMode::Glyph);
    }
}

} // namespace tw
