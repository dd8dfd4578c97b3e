/*
 * Draws a rounded rectangle or circle through AddRoundedRect and hit-tests the same outline, with
 * ShapeRect supplying the bounds to both.
 */
#include "platform/ui/UIShape.h"

#include "platform/ui/UIMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace tw
{

void UIShape::Describe(TypeDescriptor<UIShape>& d)
{
    d.Base<Graphic>();
    d.Field("m_shapeType", &UIShape::m_shapeType);
    d.Field("m_cornerRadius", &UIShape::m_cornerRadius);
    d.Field("m_borderWidth", &UIShape::m_borderWidth);
}

Rect UIShape::ShapeRect(const Rect& rect) const
{
    if (m_shapeType != ShapeType::Circle)
    {
        return rect;
    }
    // A 100 by 40 rectangle at the origin gives a 40 by 40 square at (30, 0).
    const float d = std::min(rect.width, rect.height);
    const Vector2 c = rect.Center();
    return {c.x - d * 0.5f, c.y - d * 0.5f, d, d};
}

void UIShape::PopulateMesh(UIMeshBuilder& builder, const Rect& rect)
{
    const Rect r = ShapeRect(rect);
    const float radius = m_shapeType == ShapeType::Circle ? r.width * 0.5f : m_cornerRadius;
    builder.AddRoundedRect(r, radius, m_borderWidth, DrawColor());
}

bool UIShape::HitTest(Vector2 p, const Rect& rect) const
{
    const Rect r = ShapeRect(rect);
    const float radius = std::min(m_shapeType == ShapeType::Circle ? r.width * 0.5f : m_cornerRadius,
                                  std::min(r.width, r.height) * 0.5f);
    const Vector2 c = r.Center();
    // Measures from the rectangle shrunk by the radius. For 100 by 40 with radius 10, a point (49,
    // 19) from the centre gives 9 and 9, a distance of 12.7, beyond 10: a miss in the cut corner.
    const float qx = std::fabs(p.x - c.x) - (r.width * 0.5f - radius);
    const float qy = std::fabs(p.y - c.y) - (r.height * 0.5f - radius);
    const float outside =
        std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius <= 0.0f;
}

} // namespace tw
