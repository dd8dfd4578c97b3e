/*
 * Shared behaviour of drawable UI elements: it gives the object a rectangle if it has none, mixes
 * the element's colour with the state tint, and draws nothing until a subclass overrides
 * PopulateMesh.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMeshBuilder.h"

namespace tw
{

void Graphic::Describe(TypeDescriptor<Graphic>& d)
{
    d.Field("m_color", &Graphic::m_color);
    d.Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

void Graphic::Awake()
{
    if (!GetGameObject().GetComponent<RectTransform>())
    {
        GetGameObject().AddComponent<RectTransform>();
    }
}

Color Graphic::DrawColor() const
{
    return {m_color.r * m_stateTint.r, m_color.g * m_stateTint.g, m_color.b * m_stateTint.b,
            m_color.a * m_stateTint.a};
}

RectTransform* Graphic::GetRectTransform() const
{
    return GetGameObject().GetComponent<RectTransform>();
}

void Graphic::PopulateMesh(UIMeshBuilder&, const Rect&) {}

bool Graphic::HitTest(Vector2 localPoint, const Rect& rect) const
{
    // All four edges count as inside, so a point on a border shared by two rectangles hits both.
    return localPoint.x >= rect.XMin() && localPoint.x <= rect.XMax() && localPoint.y >= rect.YMin() &&
           localPoint.y <= rect.YMax();
}

} // namespace tw
