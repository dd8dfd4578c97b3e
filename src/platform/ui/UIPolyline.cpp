/*
 * Draws a point list as one capsule per segment, whose round ends overlap at shared points to form
 * the joins, and hit-tests the pointer against the same segments.
 */
#include "platform/ui/UIPolyline.h"

#include "platform/ui/UIMeshBuilder.h"

#include <algorithm>

namespace tw
{

void UIPolyline::Describe(TypeDescriptor<UIPolyline>& d)
{
    d.Base<Graphic>();
    d.Field("m_points", &UIPolyline::m_points);
    d.Field("m_lineWidth", &UIPolyline::m_lineWidth);
    d.Field("m_closed", &UIPolyline::m_closed);
}

void UIPolyline::PopulateMesh(UIMeshBuilder& builder, const Rect&)
{
    const Color color = DrawColor();
    const std::size_t n = m_points.size();
    if (n == 1)
    {
        builder.AddCapsule(m_points[0], m_points[0], m_lineWidth, color);
    }
    // Four points give 3 segments open and 4 closed. Two points stay at one, since closing them
    // would repeat it backwards.
    const std::size_t segments = n < 2 ? 0 : (m_closed && n > 2 ? n : n - 1);
    for (std::size_t i = 0; i < segments; ++i)
    {
        builder.AddCapsule(m_points[i], m_points[(i + 1) % n], m_lineWidth, color);
    }
}

bool UIPolyline::HitTest(Vector2 p, const Rect&) const
{
    const std::size_t n = m_points.size();
    const float half = m_lineWidth * 0.5f;
    const std::size_t segments = n < 2 ? n : (m_closed && n > 2 ? n : n - 1);
    for (std::size_t i = 0; i < segments; ++i)
    {
        const Vector2 a = m_points[i], b = m_points[(i + 1) % n];
        const Vector2 ab = b - a;
        const float len2 = ab.SqrMagnitude();
        // Projects p onto the segment and clamps to its ends. A single point pairs with itself, so
        // its zero length takes t = 0 and the test becomes a disc.
        const float t = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        if ((p - (a + ab * t)).SqrMagnitude() <= half * half)
        {
            return true;
        }
    }
    return false;
}

} // namespace tw
